#pragma once

/// Counts the messages of a frame. Nothing counts one at present, so the count stays 0.
class NetworkMonitor {
 public:
  /// The count of the frame now ending, which starts again at 0.
  static int Tick();
  static void SendMessage();

  static inline int counterThisFrame = 0;
};
