#include "hosts/sdl/sdl_window.h"

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "app/command_line.h"
#include "hosts/picture_area.h"
#include "hosts/sdl/video_start.h"
#include "hosts/sdl/window_system_loss.h"
#include "machine/screen.h"

namespace hosts::sdl {
namespace {

constexpr int pictureWidth = machine::Screen::width;
constexpr int pictureHeight = machine::Screen::height;

bool isSet(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

// An OpenGL renderer that draws on the processor, with threads of its own.
bool isSoftwareOpenGl(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0) return false;
  const std::string_view name = info.name;
  if (!name.starts_with("opengl")) return false;
  using GetString = const unsigned char* (*)(unsigned int);
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!getString) return false;
  constexpr unsigned int glRenderer = 0x1F01;
  const unsigned char* text = getString(glRenderer);
  if (!text) return false;
  const std::string_view gl = reinterpret_cast<const char*>(text);
  for (std::string_view soft : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast", "SWR"}) {
    if (gl.find(soft) != std::string_view::npos) return true;
  }
  return false;
}

// Whether the machine has a graphics processor's device node (Linux DRM, NVIDIA). Other
// systems are taken to have one; the OpenGL check below still catches a software renderer.
bool hasGraphicsDevice() {
#if defined(__linux__)
  std::error_code ignored;
  for (const char* node : {"/dev/dri", "/dev/nvidiactl"}) {
    if (std::filesystem::exists(node, ignored)) return true;
  }
  return false;
#else
  return true;
#endif
}

// SDL's video on the desktop session the environment names. Left to itself, SDL would fall
// back on drivers that show nothing when no display answers; only SDL_VIDEODRIVER (a player
// or a test that asks by name) gets those. SDL looks for the desktop's session bus as it
// starts: where none can be found, it is not looked for (the D-Bus library would fork to run
// a dbus-launch that is not there).
void startVideo(InputMethod& inputMethod) {
  const InputMethod::Deferral later(inputMethod);
  std::optional<ScopedVariable> noBus;
  if (!sessionBusPossible(processEnvironment())) {
    noBus.emplace("DBUS_SESSION_BUS_ADDRESS", "disabled:");
  }
  if (isSet("SDL_VIDEODRIVER")) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw NoDisplay(SDL_GetError());
    return;
  }
  for (const auto& [variable, driver] :
       {std::pair{"DISPLAY", "x11"}, {"WAYLAND_DISPLAY", "wayland"}}) {
    if (!isSet(variable)) continue;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, driver);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return;
  }
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  throw NoDisplay("no X11 or Wayland display answers");
}

// The window's scale, made smaller when the window would not fit the screen's usable area
// (without the desktop's panels), which the player is told.
int fittingScale(int asked) {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return asked;
  const int fits = std::max(1, std::min(usable.w / 320, usable.h / 240));
  if (asked <= fits) return asked;
  std::fprintf(stderr, "durlo: --scale %d does not fit the screen's %d x %d pixels; using %d\n",
               asked, usable.w, usable.h, fits);
  return fits;
}

// A size the window was left at, made smaller when it would not fit the screen's usable area
// now (the player may have moved to a smaller screen).
std::pair<int, int> fittingSize(int width, int height) {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return {width, height};
  return {std::clamp(width, 320, std::max(320, usable.w)),
          std::clamp(height, 240, std::max(240, usable.h))};
}

}  // namespace

// Opens the window of the game, or says why there is no display for it.
SdlWindow::SdlWindow(const WindowSettings& settings) {
  if (!isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY") && !isSet("SDL_VIDEODRIVER")) {
    throw NoDisplay("no X11 or Wayland session");
  }
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_APP_NAME, "DURLO");
  startVideo(inputMethod_);
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  wantsFullscreen_ = settings.fullscreen;
  if (settings.width > 0 && settings.height > 0) {
    windowedSize_ = fittingSize(settings.width, settings.height);
  } else {
    const int scale = fittingScale(settings.scale);
    windowedSize_ = {scale * 320, scale * 240};
  }
  const auto [width, height] = windowedSize_;
  window_ = SDL_CreateWindow("DURLO", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                             flags);
  if (!window_) {
    const std::string reason = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw NoDisplay(reason);
  }
  SDL_AddEventWatch(&SdlWindow::watch, this);
  if (settings.fullscreen) SDL_ShowCursor(SDL_DISABLE);
  try {
    createRenderer();
    if (renderer_) createTextures();
  } catch (...) {
    release();
    throw;
  }
}

// What the window system keeps for the window but the first picture need not wait for: the
// smallest size a player can give it, and the input method.
void SdlWindow::finishOpening() {
  inputMethod_.open(window_);
  SDL_SetWindowMinimumSize(window_, 320, 240);
  const PixelSize largest = largestSize();
  SDL_SetWindowMaximumSize(window_, largest.width, largest.height);
}

// The largest scale's window, or the whole of the window's screen when that is larger (full
// screen on a very large one).
PixelSize SdlWindow::largestSize() const {
  PixelSize largest{app::largestScale * pictureWidth, app::largestScale * 240};
  SDL_Rect screen;
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display >= 0 && SDL_GetDisplayBounds(display, &screen) == 0) {
    largest.width = std::max(largest.width, screen.w);
    largest.height = std::max(largest.height, screen.h);
  }
  return largest;
}

// A window made larger than the largest size (without a window manager to hold it to its
// largest, anyone may give it any size) is brought back to it; until it is, nothing is drawn,
// as its pixels alone could take gigabytes. True when the window is within the size.
bool SdlWindow::withinLargestSize() {
  int width = 0, height = 0;
  SDL_GetWindowSize(window_, &width, &height);
  const PixelSize largest = largestSize();
  if (width <= largest.width && height <= largest.height) return true;
  SDL_SetWindowSize(window_, std::min(width, largest.width), std::min(height, largest.height));
  sizeStale_ = surfaceStale_ = true;
  return false;
}

void SdlWindow::endRunOnLoss(std::function<int()> endRun) {
  endRunOnWindowSystemLoss(window_, std::move(endRun));
}

// Closes the window at the end of the program.
SdlWindow::~SdlWindow() {
  release();
}

// Everything the window holds, in the order SDL wants it back.
void SdlWindow::release() {
  inputMethod_.close();
  SDL_DelEventWatch(&SdlWindow::watch, this);
  dropNoticeTexture();
  if (sharp_) SDL_DestroyTexture(sharp_);
  if (picture_) SDL_DestroyTexture(picture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  sharp_ = picture_ = nullptr;
  renderer_ = nullptr;
  if (window_) {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  window_ = nullptr;
}

// A graphics processor's renderer, or the window's own pixels when there is none.
void SdlWindow::createRenderer() {
  if (isSet("SDL_RENDER_DRIVER")) {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_TARGETTEXTURE);
  } else {
    // Without a graphics processor's device there is nothing to accelerate: starting OpenGL
    // only to find it runs on the processor costs tens of megabytes and milliseconds.
    if (hasGraphicsDevice()) {
      renderer_ =
          SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    }
    if (!renderer_ || isSoftwareOpenGl(renderer_)) {
      // No graphics processor: the window's own pixels, which SDL must not show through
      // OpenGL either.
      if (renderer_) SDL_DestroyRenderer(renderer_);
      renderer_ = nullptr;
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
      onSurface_ = true;
      rendererName_ = "window surface, scaled on the processor";
      return;
    }
  }
  if (!renderer_) {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  }
  if (!renderer_) throw NoDisplay(SDL_GetError());
  SDL_RendererInfo info;
  rendererName_ = SDL_GetRendererInfo(renderer_, &info) == 0 ? info.name : "unknown";
}

// The window's pixels cannot be had (or are not 32-bit): one of SDL's renderers after all.
void SdlWindow::useRendererAfterAll() {
  onSurface_ = false;
  SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_TARGETTEXTURE);
  if (!renderer_) throw NoDisplay(SDL_GetError());
  SDL_RendererInfo info;
  rendererName_ = SDL_GetRendererInfo(renderer_, &info) == 0 ? info.name : "unknown";
  createTextures();
}

// Shows the screen through the window's pixels: only the rows that changed are sent.
void SdlWindow::presentOnSurface(const machine::Screen& screen) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  const auto byteShift = [](int shift) { return shift == 0 || shift == 8 || shift == 16; };
  if (!surface || surface->format->BytesPerPixel != 4 || !byteShift(surface->format->Rshift) ||
      !byteShift(surface->format->Gshift) || !byteShift(surface->format->Bshift)) {
    useRendererAfterAll();
    present(screen);
    return;
  }
  const PixelLayout layout{surface->format->Rshift, surface->format->Gshift,
                           surface->format->Bshift};
  const PixelSize shown = shownSize(surface->w, surface->h);
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  const std::vector<Band> bands =
      scaler_.draw(screen, static_cast<std::uint32_t*>(surface->pixels), surface->pitch / 4,
                   shown.width, shown.height, layout, surfaceStale_);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  surfaceStale_ = false;
  if (bands.empty()) return;
  std::vector<SDL_Rect> rects;
  for (const Band& b : bands) rects.push_back({0, b.y, shown.width, b.height});
  if (const Rectangle n = noticeOnSurface(surface, shown); n.width > 0) {
    rects.push_back({n.x, n.y, n.width, n.height});
  }
  SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
}

// The notice at the scale of a window `height` pixels tall; empty when there is none (or no
// font).
void SdlWindow::fitNotice(int height) {
  const int scale = noticeScale(height);
  const bool wanted = !noticeText_.empty() && font_;
  if (wanted != notice_.empty() && (!wanted || notice_.scale == scale)) return;
  dropNoticeTexture();
  notice_ = wanted ? noticeImage(noticeText_, *font_, scale) : NoticeImage{};
}

void SdlWindow::dropNoticeTexture() {
  if (noticeTexture_) SDL_DestroyTexture(noticeTexture_);
  noticeTexture_ = nullptr;
}

// Writes the notice over the window's pixels, which the rows just drawn may have covered;
// the part of the window it took (empty without a notice).
Rectangle SdlWindow::noticeOnSurface(SDL_Surface* surface, PixelSize shown) {
  fitNotice(shown.height);
  if (notice_.empty()) return {};
  const Rectangle place = noticePlace(notice_, shown.width, shown.height);
  const SDL_PixelFormat& f = *surface->format;
  const auto colour = [&f](std::uint32_t rgb) {
    return (rgb >> 16 & 0xFF) << f.Rshift | (rgb >> 8 & 0xFF) << f.Gshift |
           (rgb & 0xFF) << f.Bshift;
  };
  const std::uint32_t text = colour(noticeText), box = colour(noticeBox);
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  for (int y = 0; y < place.height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface->pixels) +
                                                 (place.y + y) * surface->pitch) +
                place.x;
    for (int x = 0; x < place.width; ++x) {
      row[x] = notice_.text[static_cast<std::size_t>(y * notice_.width + x)] ? text : box;
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  return place;
}

// A new notice, or none: the window is drawn whole again at its next picture, which the
// wait is asked for as after an exposure.
void SdlWindow::showNotice(const std::string& text) {
  if (text == noticeText_) return;
  noticeText_ = text;
  notice_ = {};  // made again, or dropped, at the next picture
  dropNoticeTexture();
  SDL_Event exposed{};
  exposed.type = SDL_WINDOWEVENT;
  exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
  exposed.window.windowID = SDL_GetWindowID(window_);
  SDL_PushEvent(&exposed);
}

// The picture's texture; the enlarged one follows the window's size when presenting.
void SdlWindow::createTextures() {
  if (picture_) SDL_DestroyTexture(picture_);
  picture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                               pictureWidth, pictureHeight);
  if (!picture_) throw NoDisplay(SDL_GetError());
  SDL_SetTextureScaleMode(picture_, SDL_ScaleModeNearest);
  if (sharp_) SDL_DestroyTexture(sharp_);
  sharp_ = nullptr;
  sharpX_ = sharpY_ = 0;
  dropNoticeTexture();
}

// The icon the desktop shows for the window.
void SdlWindow::setIcon(std::span<const std::uint8_t> rgb, int width, int height) {
  std::vector<std::uint32_t> argb(static_cast<std::size_t>(width * height));
  if (rgb.size() < argb.size() * 3) return;
  for (std::size_t i = 0; i < argb.size(); ++i) {
    argb[i] = 0xFF000000u | std::uint32_t{rgb[3 * i]} << 16 | std::uint32_t{rgb[3 * i + 1]} << 8 |
              rgb[3 * i + 2];
  }
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(argb.data(), width, height, 32, width * 4,
                                                         SDL_PIXELFORMAT_ARGB8888);
  if (!icon) return;
  SDL_SetWindowIcon(window_, icon);
  SDL_FreeSurface(icon);
}

// Shows the screen: enlarged by whole factors, then filtered to its 4:3 area.
void SdlWindow::present(const machine::Screen& screen) {
  applyFullscreen();
  if (!withinLargestSize()) return;
  if (onSurface_) {
    presentOnSurface(screen);
    return;
  }
  if (texturesLost_) {
    texturesLost_ = false;
    createTextures();
  }
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  int width = 0, height = 0;
  SDL_GetRendererOutputSize(renderer_, &width, &height);
  const PixelSize shown = shownSize(width, height);
  if (screen.displayEnabled()) {
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(picture_, nullptr, &pixels, &pitch) == 0) {
      std::uint32_t colours[4];
      for (int i = 0; i < 4; ++i) {
        const machine::Rgb c = screen.palette()[static_cast<std::size_t>(i)];
        colours[i] =
            0xFF000000u | std::uint32_t{c.red} << 16 | std::uint32_t{c.green} << 8 | c.blue;
      }
      const auto& source = screen.pixels();
      for (int y = 0; y < pictureHeight; ++y) {
        auto* row =
            reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) + y * pitch);
        const std::uint8_t* from = source.data() + y * pictureWidth;
        for (int x = 0; x < pictureWidth; ++x) row[x] = colours[from[x] & 3];
      }
      SDL_UnlockTexture(picture_);
    }
    const Rectangle picture = pictureArea(shown.width, shown.height);
    const SDL_Rect area{picture.x, picture.y, picture.width, picture.height};
    const int factorX = std::max(1, area.w / pictureWidth);
    const int factorY = std::max(1, area.h / pictureHeight);
    if (!sharp_ || factorX != sharpX_ || factorY != sharpY_) {
      if (sharp_) SDL_DestroyTexture(sharp_);
      sharp_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                 pictureWidth * factorX, pictureHeight * factorY);
      if (sharp_) SDL_SetTextureScaleMode(sharp_, SDL_ScaleModeLinear);
      sharpX_ = factorX;
      sharpY_ = factorY;
    }
    if (sharp_ && SDL_SetRenderTarget(renderer_, sharp_) == 0) {
      SDL_RenderCopy(renderer_, picture_, nullptr, nullptr);
      SDL_SetRenderTarget(renderer_, nullptr);
      SDL_RenderCopy(renderer_, sharp_, nullptr, &area);
    } else {
      SDL_RenderCopy(renderer_, picture_, nullptr, &area);
    }
  }
  renderNotice(shown);
  SDL_RenderPresent(renderer_);
}

// The notice over the renderer's picture, from a texture made once for each notice.
void SdlWindow::renderNotice(PixelSize shown) {
  fitNotice(shown.height);
  if (notice_.empty()) return;
  if (!noticeTexture_) {
    std::vector<std::uint32_t> argb(notice_.text.size());
    for (std::size_t i = 0; i < argb.size(); ++i) {
      argb[i] = 0xFF000000u | (notice_.text[i] ? noticeText : noticeBox);
    }
    noticeTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_STATIC, notice_.width, notice_.height);
    if (!noticeTexture_) return;
    SDL_UpdateTexture(noticeTexture_, nullptr, argb.data(), notice_.width * 4);
  }
  const Rectangle place = noticePlace(notice_, shown.width, shown.height);
  const SDL_Rect source{0, 0, place.width, place.height};
  const SDL_Rect target{place.x, place.y, place.width, place.height};
  SDL_RenderCopy(renderer_, noticeTexture_, &source, &target);
}

// Alt+Enter and F11: desktop full screen on or off, asked of the window system with the next
// picture. A change of full screen can cost the window system a tenth of a second (more
// without a window manager, which never answers it); the toggles of one burst of keys are
// asked once, as where they end.
void SdlWindow::toggleFullscreen() {
  wantsFullscreen_ = !wantsFullscreen_;
}

// Full screen as the player last asked it (no pointer in full screen).
void SdlWindow::applyFullscreen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (full == wantsFullscreen_) return;
  SDL_SetWindowFullscreen(window_, wantsFullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  SDL_ShowCursor(wantsFullscreen_ ? SDL_DISABLE : SDL_ENABLE);
  sizeStale_ = surfaceStale_ = true;
}

// The part of SDL's `width` × `height` pixels that the window really shows.
PixelSize SdlWindow::shownSize(int width, int height) {
  if (sizeStale_) {
    windowSystemSize_ = windowSystemSize(window_);
    sizeStale_ = false;
  }
  if (!windowSystemSize_) return {width, height};
  return {std::clamp(windowSystemSize_->width, 1, std::max(width, 1)),
          std::clamp(windowSystemSize_->height, 1, std::max(height, 1))};
}

bool SdlWindow::fullscreenPossible() {
  return windowManagerRuns(window_);
}

bool SdlWindow::fullscreen() const {
  return wantsFullscreen_;
}

// The size a player gave the window, not the one full screen or maximising gave it.
std::pair<int, int> SdlWindow::windowedSize() {
  if ((SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)) == 0) {
    SDL_GetWindowSize(window_, &windowedSize_.first, &windowedSize_.second);
  }
  return windowedSize_;
}

// The title as written, in UTF-8: X11 converts a title through the character set of the C
// library's locale, which stays "C" (seven bits) in the game, so for the moment of the change
// it is UTF-8; nothing else of the program sees it.
void SdlWindow::setTitle(const std::string& title) {
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  const std::string saved = current ? current : "C";
  const bool utf8 = std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr;
  SDL_SetWindowTitle(window_, title.c_str());
  if (utf8) std::setlocale(LC_CTYPE, saved.c_str());
}

// Notes a reset of the renderer's device as SDL reports it (the textures are made again
// before the next picture), a change of the window's size (asked again), and every event
// after which the window system may have lost the window's pixels (uncovered, restored, given
// a frame by a new window manager): the next picture is drawn whole, not only the rows that
// changed since the last one.
int SdlWindow::watch(void* self, SDL_Event* event) {
  auto* window = static_cast<SdlWindow*>(self);
  if (event->type == SDL_RENDER_DEVICE_RESET && window->renderer_) window->texturesLost_ = true;
  if (event->type == SDL_WINDOWEVENT && (event->window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                                         event->window.event == SDL_WINDOWEVENT_RESIZED)) {
    window->sizeStale_ = true;
  }
  if (losesPicture(*event)) window->surfaceStale_ = true;
  return 0;
}

// Resizing, uncovering, showing and lost renderer contents mean drawing the picture again.
bool losesPicture(const SDL_Event& event) {
  switch (event.type) {
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
          return true;
        default:
          return false;
      }
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      return true;
    default:
      return false;
  }
}

// The period of the display's refresh, 60 Hz when it does not say.
std::int64_t SdlWindow::refreshPeriod() const {
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(window_);
  int rate = 60;
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
    rate = mode.refresh_rate;
  }
  return 1'000'000'000 / rate;
}

}  // namespace hosts::sdl
