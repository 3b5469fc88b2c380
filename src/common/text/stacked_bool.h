#pragma once

#include <algorithm>

/// A truth value that several users can veto: it reads true again only when every false has been taken back.
class StackedBool {
 public:
  bool Value() const { return _count == 0; }
  void SetValue(bool value) { _count = value ? std::max(_count - 1, 0) : _count + 1; }
  void Reset() { _count = 0; }

 private:
  int _count = 0;
};
