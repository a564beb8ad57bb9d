// The window: the 320 × 200 picture on a 4:3 area, sharply scaled.
//
// Checklist of what it implements:
// - a window titled "DURLO" of scale × 320 by scale × 240 pixels, resizable, or desktop full
//   screen; the picture keeps 4:3 with black bars, whatever the window's shape;
// - shows what it is given at once: when to show it is the clock's business;
// - sharp scaling: the picture is enlarged by the largest whole factor that fits each axis,
//   nearest-neighbour, into an intermediate texture, which is then filtered linearly to the
//   final size, so that pixels stay crisp and even at any size;
// - black while the display is switched off;
// - the picture fits the window's pixels as the window system has them, which SDL can get
//   wrong (an X server without a window manager refuses full screen silently);
// - on a software OpenGL (llvmpipe and the like), which would cost the processor dearly, it
//   scales on the processor straight into the window's pixels and sends only the rows that
//   changed, unless SDL_RENDER_DRIVER asks for one of SDL's renderers;
// - drawn whole again after anything that may have lost its pixels (losesPicture);
// - SDL's video starts without what the first picture does not need (video_start.h): the
//   input method opens right after it (input_method.h);
// - a notice of the window's own over its bottom left corner (hosts/sdl/window_notice.h),
//   on every drawing path, never in the game's picture.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>

#include "hosts/sdl/input_method.h"
#include "hosts/sdl/sdl_drawable.h"
#include "hosts/sdl/sharp_scaler.h"
#include "hosts/sdl/window_notice.h"
#include "machine/host.h"

namespace hosts::sdl {

// There is no display to open a window on (no X11 or Wayland session, or it fails).
class NoDisplay : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct WindowSettings {
  int scale = 3;
  bool fullscreen = false;
  int width = 0, height = 0;  // the window's size, when given instead of the scale
};

class SdlWindow : public machine::Display {
 public:
  explicit SdlWindow(const WindowSettings& settings);
  ~SdlWindow() override;
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Sets what the window system keeps for the window (its smallest size, 320 × 240, and its
  // largest, the largest scale's or the screen's) and opens its input method once the first
  // picture is shown.
  void finishOpening();
  // The window's icon, `width` × `height` pixels of three bytes (red, green, blue), rows
  // from the top.
  void setIcon(std::span<const std::uint8_t> rgb, int width, int height);
  // Shows the picture (black while the display is off).
  void present(const machine::Screen& screen) override;
  // Full screen on or off, asked of the window system with the next picture: a burst of
  // toggles is asked once.
  void toggleFullscreen() override;
  // Whether the player asked for full screen.
  bool fullscreen() const;
  // The size of the window when it is neither full screen nor maximised, in the desktop's
  // units (the last such size while it is).
  std::pair<int, int> windowedSize();
  void setTitle(const std::string& title);
  // The characters the notices are written in; without them there are none in the window.
  void useFont(const machine::Font& font) { font_ = &font; }
  // Shows `text` over the window's bottom left corner until the next notice (none: "").
  void showNotice(const std::string& text);
  // Whether the window system could put the window in full screen: on X11, only a window
  // manager does.
  bool fullscreenPossible();
  // The display's refresh period in nanoseconds.
  std::int64_t refreshPeriod() const;
  const std::string& rendererName() const { return rendererName_; }
  // The window's connection to the window system (sdl_drawable.h).
  WindowSystemConnection connection() const { return windowSystemConnection(window_); }
  // Losing the window system ends the run with `endRun` where it stands (window_system_loss.h).
  void endRunOnLoss(std::function<int()> endRun);

 private:
  void release();
  void createRenderer();
  void createTextures();
  void presentOnSurface(const machine::Screen& screen);
  void fitNotice(int height);
  void dropNoticeTexture();
  Rectangle noticeOnSurface(SDL_Surface* surface, PixelSize shown);
  void renderNotice(PixelSize shown);
  void useRendererAfterAll();
  void applyFullscreen();
  PixelSize largestSize() const;
  bool withinLargestSize();
  PixelSize shownSize(int width, int height);
  static int watch(void* self, SDL_Event* event);
  InputMethod inputMethod_;  // opened after the first picture
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* picture_ = nullptr;  // 320 × 200
  SDL_Texture* sharp_ = nullptr;    // the picture enlarged by whole factors
  int sharpX_ = 0, sharpY_ = 0;     // its factors
  bool onSurface_ = false;          // drawing into the window's pixels, without a renderer
  bool surfaceStale_ = true;        // the window's pixels need drawing whole
  bool texturesLost_ = false;       // the renderer's device was reset
  bool sizeStale_ = true;           // the window system's size is to be asked again
  bool wantsFullscreen_ = false;    // as the player last asked
  std::optional<PixelSize> windowSystemSize_;
  SharpScaler scaler_;
  std::pair<int, int> windowedSize_;
  std::string rendererName_;
  const machine::Font* font_ = nullptr;
  std::string noticeText_;
  NoticeImage notice_;                    // noticeText_ at the window's present scale
  SDL_Texture* noticeTexture_ = nullptr;  // notice_, for a renderer
};

// Whether a window event means the picture has to be shown again, and drawn whole (resized,
// uncovered, shown, restored, the renderer's contents lost).
bool losesPicture(const SDL_Event& event);

}  // namespace hosts::sdl
