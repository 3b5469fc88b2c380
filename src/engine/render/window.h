#pragma once

#include <string>
#include <vector>

/// The program's one window and its OpenGL ES 3.0 context. The game also runs without one; then nothing is drawn.
namespace Window {

struct Settings {
  std::string title;
  int width = 1280;
  int height = 720;
  /// For pictures only: needs no display, and the screen is a texture of exactly the size asked for.
  bool offScreen = false;
};

/// Throws, with the reason, when there is no window or no context to be had.
void Open(const Settings& settings);
/// The context stays, with all that was uploaded to it, for the next window to go on with.
void Close();
/// Closes the window and lets its context go: for the program's end, or to start over on another display.
void Release();
bool IsOpen();
bool IsOffScreen();

/// Shows the finished frame and waits for the display.
void Present();
/// Converts the window coordinates of pointer events to screen pixels.
float PixelsPerPoint();

}  // namespace Window

struct Resolution {
  int width = 0;
  int height = 0;
  bool operator==(const Resolution&) const = default;
};

/// The pixels that the game draws on: the window's, or a virtual 1280x720 screen without one.
namespace Screen {

int width();
int height();
bool fullScreen();
void SetResolution(int width, int height, bool fullScreen);

/// The display's own size, and the sizes it supports from the smallest to the largest.
Resolution currentResolution();
std::vector<Resolution> resolutions();

}  // namespace Screen
