#include "engine/render/window.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr Resolution SmallestWindow{640, 360};
constexpr Resolution VirtualDisplay{1920, 1080};

struct State {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool holdsLibrary = false;
  bool offScreen = false;
  Resolution virtualSize{1280, 720};
  bool virtualFullScreen = false;
} state;

bool OnDisplay() { return state.window && !state.offScreen; }

[[noreturn]] void Fail(const std::string& what) {
  const std::string reason = SDL_GetError();
  Window::Release();
  throw std::runtime_error(what + ": " + reason);
}

Resolution Size() {
  Resolution size = state.virtualSize;
  if (OnDisplay()) SDL_GL_GetDrawableSize(state.window, &size.width, &size.height);
  return {std::max(size.width, 1), std::max(size.height, 1)};
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HEARTHWARD_CHECKS_LEAKS 1
#endif
#endif

// The leak checker looks at memory when the program ends, after the GL driver has been unloaded: what the driver kept
// for its lifetime then lies unreferenced, in a library that it can no longer name. A checked build keeps the driver's
// libraries loaded, so that their memory stays theirs.
void KeepGlDriverLoaded() {
#ifdef HEARTHWARD_CHECKS_LEAKS
  std::vector<std::string> driver;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* found) {
        const std::string_view path = info->dlpi_name;
        if (path.find("/dri/") != path.npos || path.find("mesa") != path.npos || path.find("gallium") != path.npos ||
            path.find("libglapi") != path.npos) {
          static_cast<std::vector<std::string>*>(found)->emplace_back(path);
        }
        return 0;
      },
      &driver);
  for (const std::string& library : driver) dlopen(library.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}

}  // namespace

void Window::Open(const Settings& settings) {
  if (state.window) Close();
  state.offScreen = settings.offScreen;
  state.virtualSize = {settings.width, settings.height};
  // What was uploaded lives in the context, which outlives a closed window: a window opened after it goes on with it,
  // on the display that it has, shown or not.
  const bool resumes = state.context != nullptr;
  if (!resumes) {
    if (settings.offScreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) Fail("Cannot open the display");
    // Held until the context is let go: the display's driver would otherwise go with the last window, and the context
    // with it.
    if (SDL_GL_LoadLibrary(nullptr) != 0) Fail("Cannot load OpenGL ES 3.0");
    state.holdsLibrary = true;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  }
  const Uint32 look = settings.offScreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  state.window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  settings.width, settings.height, SDL_WINDOW_OPENGL | look);
  if (!state.window) Fail("Cannot open a window for OpenGL ES 3.0");
  if (resumes) {
    if (SDL_GL_MakeCurrent(state.window, state.context) != 0) Fail("Cannot draw on in the new window");
  } else {
    state.context = SDL_GL_CreateContext(state.window);
    if (!state.context) Fail("Cannot create an OpenGL ES 3.0 context");
    KeepGlDriverLoaded();
  }

  if (settings.offScreen) return;
  SDL_SetWindowMinimumSize(state.window, SmallestWindow.width, SmallestWindow.height);
  SDL_GL_SetSwapInterval(1);
}

void Window::Close() {
  if (!state.window) return;
  SDL_GL_MakeCurrent(state.window, nullptr);
  SDL_DestroyWindow(state.window);
  state.window = nullptr;
  state.offScreen = false;
}

void Window::Release() {
  Close();
  if (state.context) SDL_GL_DeleteContext(state.context);
  if (state.holdsLibrary) SDL_GL_UnloadLibrary();
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  state = {};
}

bool Window::IsOpen() { return state.window && state.context; }

bool Window::IsOffScreen() { return state.offScreen; }

void Window::Present() {
  if (OnDisplay()) SDL_GL_SwapWindow(state.window);
}

float Window::PixelsPerPoint() {
  if (!OnDisplay()) return 1.f;
  int points = 0;
  SDL_GetWindowSize(state.window, &points, nullptr);
  return float(Screen::width()) / float(std::max(points, 1));
}

int Screen::width() { return Size().width; }

int Screen::height() { return Size().height; }

bool Screen::fullScreen() {
  return OnDisplay() ? (SDL_GetWindowFlags(state.window) & SDL_WINDOW_FULLSCREEN) != 0 : state.virtualFullScreen;
}

void Screen::SetResolution(int width, int height, bool fullScreen) {
  state.virtualSize = {width, height};
  state.virtualFullScreen = fullScreen;
  if (!OnDisplay()) return;

  // Full screen keeps the desktop's mode, which is the one that shows whole pixels on a flat panel.
  SDL_SetWindowFullscreen(state.window, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  if (fullScreen) return;
  const float pixelsPerPoint = Window::PixelsPerPoint();
  SDL_SetWindowSize(state.window, int(float(width) / pixelsPerPoint), int(float(height) / pixelsPerPoint));
  SDL_SetWindowPosition(state.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

Resolution Screen::currentResolution() {
  SDL_DisplayMode mode;
  if (!OnDisplay() || SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(state.window), &mode) != 0) {
    return VirtualDisplay;
  }
  return {mode.w, mode.h};
}

std::vector<Resolution> Screen::resolutions() {
  std::vector<Resolution> sizes;
  if (OnDisplay()) {
    const int display = SDL_GetWindowDisplayIndex(state.window);
    for (int i = SDL_GetNumDisplayModes(display) - 1; i >= 0; --i) {
      SDL_DisplayMode mode;
      if (SDL_GetDisplayMode(display, i, &mode) == 0) sizes.push_back({mode.w, mode.h});
    }
    sizes.erase(std::unique(sizes.begin(), sizes.end()), sizes.end());
  }
  if (sizes.empty()) sizes.push_back(currentResolution());
  return sizes;
}
