#pragma once

/// Told when the screen splits or merges, once registered with the camera marshaller.
class ISPlitscreenListener {
 public:
  virtual void OnSplitscreenChange(bool isSplitscreen) = 0;

 protected:
  ~ISPlitscreenListener() = default;
};
