#pragma once

/// An object put down at a late stage of its template's chain, which must apply at once all that the stages before
/// it would have brought.
class IPrefabCatchup {
 public:
  virtual void OnPrefabCatchup() = 0;

 protected:
  ~IPrefabCatchup() = default;
};
