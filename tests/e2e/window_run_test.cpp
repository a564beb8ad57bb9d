// The real windowed program under Xvfb: keys sent with xdotool, screenshots of the window
// taken with ImageMagick's import, sound through SDL's disk audio driver, and a game played
// in the window and recorded, then replayed headless. Skipped where Xvfb or the tools are
// not installed. They wait for what they look for, never for a fixed time.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include "e2e_support.h"
#include "game/record_value.h"
#include "hosts/picture_area.h"
#include "hosts/sdl/settings.h"
#include "support/screen_reading.h"
#include "support/test_support.h"
#include "window_keymap.h"

namespace {

using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

bool menuShown(const machine::Screen::Pixels& p) {
  return e2e::rowShows(p, 12, 5, "OPTIONS       MEILLEURS SCORES");
}

class WindowRun : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"Xvfb", "xdotool", "import"}) {
      if (!e2e::installed(tool)) GTEST_SKIP() << tool << " is not installed";
    }
    display_.emplace();
    if (!display_->ready()) GTEST_SKIP() << "Xvfb did not start";
    e2e::copyShippedRecords(dir.path());
  }

  e2e::Launch launch(std::vector<std::string> args, e2e::Environment more = {}) {
    e2e::Launch l{std::move(args), dir.path(), display_->env()};
    l.env.emplace_back("SDL_VIDEODRIVER", std::nullopt);
    // A home of its own: the player's settings and pictures are never touched.
    l.env.emplace_back("HOME", home.path().string());
    for (const char* v : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_PICTURES_DIR"}) {
      l.env.emplace_back(v, std::nullopt);
    }
    l.env.insert(l.env.end(), more.begin(), more.end());
    return l;
  }

  // The id of the game's window once it is mapped.
  std::string findWindow() {
    const e2e::Result r =
        e2e::run(launch({"xdotool", "search", "--sync", "--onlyvisible", "--name", "^DURLO$"}),
                 std::chrono::seconds(30));
    EXPECT_EQ(r.status, 0) << r.err;
    return r.out.substr(0, r.out.find('\n'));
  }

  void xdotool(std::vector<std::string> args) {
    args.insert(args.begin(), "xdotool");
    const e2e::Result r = e2e::run(launch(args), std::chrono::seconds(20));
    EXPECT_EQ(r.status, 0) << r.err;
  }

  struct WindowPicture {
    int width = 0, height = 0;
    machine::Screen::Pixels picture{};  // sampled back to 320 × 200 colour numbers
    std::vector<unsigned char> rgb;     // the window's own pixels, three bytes each
  };

  // A screenshot of the window, read back through the 4:3 area to the game's picture; with
  // `onScreen`, what the screen shows there (another window over it included), not what the
  // X server asks of the window alone.
  std::optional<WindowPicture> screenshot(const std::string& window, bool onScreen = false) {
    const auto file = dir.path() / "window.ppm";
    std::vector<std::string> import{"import", "-window", window, "-depth", "8"};
    if (onScreen) import.emplace_back("-screen");
    import.push_back("ppm:" + file.string());
    const e2e::Result r = e2e::run(launch(import), std::chrono::seconds(20));
    if (r.status != 0) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    WindowPicture p;
    in >> magic >> p.width >> p.height >> maxValue;
    in.get();
    if (magic != "P6" || maxValue != 255 || p.width <= 0 || p.height <= 0) return std::nullopt;
    std::vector<unsigned char> rgb(static_cast<std::size_t>(p.width * p.height * 3));
    in.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
    if (!in) return std::nullopt;
    p.rgb = rgb;
    const hosts::Rectangle area = hosts::pictureArea(p.width, p.height);
    for (int y = 0; y < machine::Screen::height; ++y) {
      for (int x = 0; x < machine::Screen::width; ++x) {
        const int wx = area.x + static_cast<int>((x + 0.5) * area.width / machine::Screen::width);
        const int wy = area.y + static_cast<int>((y + 0.5) * area.height / machine::Screen::height);
        const unsigned char* c = &rgb[static_cast<std::size_t>((wy * p.width + wx) * 3)];
        int best = 0, bestDistance = 1 << 30;
        for (int k = 0; k < 4; ++k) {
          const machine::Rgb pc = machine::cgaPalette0[static_cast<std::size_t>(k)];
          const int d = (c[0] - pc.red) * (c[0] - pc.red) + (c[1] - pc.green) * (c[1] - pc.green) +
                        (c[2] - pc.blue) * (c[2] - pc.blue);
          if (d < bestDistance) bestDistance = d, best = k;
        }
        p.picture[static_cast<std::size_t>(y * machine::Screen::width + x)] =
            static_cast<std::uint8_t>(best);
      }
    }
    return p;
  }

  // Waits until a screenshot of the window satisfies `condition`.
  template <class Condition>
  bool windowShows(const std::string& window, Condition condition, bool onScreen = false) {
    return e2e::waitFor(
        [&] {
          const auto shot = screenshot(window, onScreen);
          return shot && condition(shot->picture);
        },
        std::chrono::seconds(40));
  }

  // The game's window once it shows the title and its menu; empty (the test failed) if it
  // never does.
  std::string menuWindow() {
    const std::string window = findWindow();
    if (window.empty() || windowShows(window, menuShown)) return window;
    ADD_FAILURE() << "the title and the menu never appear";
    return "";
  }

  // The window's title, as the window manager reads it.
  std::string title(const std::string& window) {
    const e2e::Result r = e2e::run(launch({"xdotool", "getwindowname", window}));
    return r.out.substr(0, r.out.find('\n'));
  }

  std::filesystem::path settingsFile() const {
    return home.path() / ".config" / "durlo" / "durlo.conf";
  }
  std::filesystem::path pictures() const { return home.path() / "Pictures"; }
  void usePicturesFolder() {
    std::filesystem::create_directories(home.path() / ".config");
    writeFile(home.path() / ".config" / "user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Pictures\"\n");
  }

  std::optional<e2e::VirtualDisplay> display_;
  TempDir dir;
  TempDir home;
};

TEST_F(WindowRun, KeysSentToTheWindowStartOptionThree) {
  e2e::Process game(launch({e2e::binary(), "--mute"}));
  const std::string window = menuWindow();
  ASSERT_FALSE(window.empty());
  const auto first = screenshot(window);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->width, 960);
  EXPECT_EQ(first->height, 720);
  xdotool({"windowfocus", "--sync", window});
  xdotool({"key", "--delay", "40", "Down", "Down", "Return"});
  EXPECT_TRUE(windowShows(window, [](const machine::Screen::Pixels& p) {
    return e2e::rowShows(p, 24, 21, "OPTION") && e2e::cellShows(p, 24, 28, '3');
  })) << "the status row of option 3";
  game.signal(SIGTERM);
  const e2e::Result r = game.wait(std::chrono::seconds(20));
  EXPECT_EQ(r.status, 0) << "SIGTERM closes the game like the window's close button: " << r.err;
}

// What the window system keeps for the window, which comes after the first picture: the
// smallest size a player can give it and the icon of the task bar.
TEST_F(WindowRun, TheWindowKeepsItsSmallestSizeAndIcon) {
  if (!e2e::installed("xprop")) GTEST_SKIP() << "xprop is not installed";
  e2e::Process game(launch({e2e::binary(), "--mute"}));
  const std::string window = menuWindow();
  ASSERT_FALSE(window.empty());
  std::string properties;
  EXPECT_TRUE(e2e::waitFor([&] {
    properties = e2e::run(launch({"xprop", "-id", window, "WM_NORMAL_HINTS", "_NET_WM_ICON"})).out;
    return properties.find("minimum size: 320 by 240") != std::string::npos &&
           properties.find("Icon (64 x 64)") != std::string::npos;
  })) << properties;
  game.signal(SIGTERM);
  EXPECT_EQ(game.wait(std::chrono::seconds(20)).status, 0);
}

// The X server goes away while a game of option 5 is past its record (a logout with the game
// open), or Ctrl+\\ asks the game to quit: the window closes as the player's close does, and
// the record is kept.
TEST_F(WindowRun, LosingTheXServerOrSigquitKeepsTheRecordOfTheGameInProgress) {
  for (const bool serverLost : {true, false}) {
    SCOPED_TRACE(serverLost ? "the X server lost" : "SIGQUIT");
    if (!display_) display_.emplace();
    ASSERT_TRUE(display_->ready());
    e2e::copyShippedRecords(dir.path());
    e2e::Process game(launch({e2e::binary(), "--mute"}));
    const std::string window = menuWindow();
    ASSERT_FALSE(window.empty());
    xdotool({"windowfocus", "--sync", window});
    xdotool({"key", "--delay", "40", "Down", "Down", "Down", "Down", "Return"});
    // Option 5's shipped record is 000: any point passes it.
    EXPECT_TRUE(windowShows(window, [](const machine::Screen::Pixels& p) {
      machine::Screen screen;
      for (int y = 0; y < machine::Screen::height; ++y) {
        for (int x = 0; x < machine::Screen::width; ++x) {
          screen.setPixel(x, y, p[static_cast<std::size_t>(y * machine::Screen::width + x)]);
        }
      }
      return e2e::cellShows(p, 24, 28, '5') && testing_support::bigDigitsShown(screen, 54) > 0;
    })) << "a point in a game of option 5";
    if (serverLost) {
      display_->stop();
    } else {
      game.signal(SIGQUIT);
    }
    const e2e::Result r = game.wait(std::chrono::seconds(20));
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string bytes = readFile(dir.path() / "durlo.rec");
    ASSERT_EQ(bytes.size(), 128u);
    EXPECT_GT(game::recordValue(bytes.substr(1 + 4 * 23, 23)), 0) << "option 5's new record";
    display_.reset();
  }
}

// Docks match the window to its launcher by the class the desktop entry names.
TEST_F(WindowRun, TheWindowsClassIsTheOneTheDesktopEntryNames) {
  if (!e2e::installed("xprop")) GTEST_SKIP() << "xprop is not installed";
  std::istringstream entry(readFile(e2e::sourceDir() / "data" / "durlo.desktop.in"));
  std::string wmClass;
  for (std::string line; std::getline(entry, line);) {
    if (line.starts_with("StartupWMClass=")) wmClass = line.substr(line.find('=') + 1);
  }
  ASSERT_FALSE(wmClass.empty()) << "the desktop entry names no window class";
  e2e::Process game(launch({e2e::binary(), "--mute"}));
  const std::string window = menuWindow();
  ASSERT_FALSE(window.empty());
  const std::string property = e2e::run(launch({"xprop", "-id", window, "WM_CLASS"})).out;
  EXPECT_NE(property.find(", \"" + wmClass + "\"\n"), std::string::npos) << property;
  game.signal(SIGTERM);
  EXPECT_EQ(game.wait(std::chrono::seconds(20)).status, 0);
}

// The terminal that started the game closed: the window closes as for SIGTERM.
TEST_F(WindowRun, HangingUpClosesTheGameLikeTheCloseButton) {
  e2e::Process game(launch({e2e::binary(), "--mute"}));
  const std::string window = menuWindow();
  ASSERT_FALSE(window.empty());
  game.signal(SIGHUP);
  const e2e::Result r = game.wait(std::chrono::seconds(20));
  EXPECT_EQ(r.status, 0) << r.err;
}

// Black outside the 4:3 area of a window of `width` × `height`, as a screenshot shows it.
bool barsAreBlack(const std::filesystem::path& ppm) {
  std::ifstream in(ppm, std::ios::binary);
  std::string magic;
  int width = 0, height = 0, maxValue = 0;
  in >> magic >> width >> height >> maxValue;
  in.get();
  std::vector<unsigned char> rgb(static_cast<std::size_t>(width * height * 3));
  in.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
  const hosts::Rectangle area = hosts::pictureArea(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool inside =
          x >= area.x && x < area.x + area.width && y >= area.y && y < area.y + area.height;
      const auto i = static_cast<std::size_t>((y * width + x) * 3);
      if (!inside && (rgb[i] | rgb[i + 1] | rgb[i + 2]) != 0) return false;
    }
  }
  return true;
}

// The pictures of two screenshots differ outside the status row's clock (row 24, columns
// 31-38), which runs on the title too.
int differingOutsideTheClock(const machine::Screen::Pixels& a, const machine::Screen::Pixels& b) {
  int differing = 0;
  for (int y = 0; y < machine::Screen::height; ++y) {
    for (int x = 0; x < machine::Screen::width; ++x) {
      const bool clockCell = y >= 184 && y < 192 && x >= 240 && x < 304;
      const auto i = static_cast<std::size_t>(y * machine::Screen::width + x);
      if (!clockCell && a[i] != b[i]) ++differing;
    }
  }
  return differing;
}

// Another client's window mapped over the game's and taken away again: the X server keeps no
// copy of what it covered, so the game must draw the whole picture again, on its own drawing
// path (the window's pixels without a graphics processor) as on SDL's software renderer.
class OnEachRenderer : public WindowRun, public ::testing::WithParamInterface<const char*> {
 protected:
  // The environment that picks the drawing path: the default one, or SDL's named renderer.
  // SDL shows its software renderer's frames through OpenGL, here Mesa's llvmpipe, whose
  // compiler registers its unwinding tables under the unwinder's lock: AddressSanitizer's
  // slow unwinding of every allocation (the asan preset's) would wait on that lock for ever,
  // so the sanitized game unwinds the fast way there, where the allocations Mesa keeps until
  // it is unloaded can no longer be told from the game's: the leak check is the other runs'.
  e2e::Environment renderer() const {
    if (*GetParam() == '\0') return {};
    return {{"SDL_RENDER_DRIVER", GetParam()},
            {"ASAN_OPTIONS", "fast_unwind_on_malloc=1:detect_leaks=0"}};
  }
};

TEST_P(OnEachRenderer, TheWindowIsDrawnWholeAgainOnceUncovered) {
  if (!e2e::installed("xmessage")) GTEST_SKIP() << "xmessage is not installed";
  e2e::Process game(launch({e2e::binary(), "--mute", "--scale", "2"}, renderer()));
  const std::string window = menuWindow();
  ASSERT_FALSE(window.empty());
  xdotool({"windowmove", "--sync", window, "0", "0"});
  std::optional<WindowPicture> before;
  ASSERT_TRUE(windowShows(
      window,
      [&](const machine::Screen::Pixels& p) {
        before = screenshot(window, true);
        return before && menuShown(p) && differingOutsideTheClock(p, before->picture) == 0;
      },
      true));
  {
    e2e::Process cover(
        launch({"xmessage", "-geometry", "600x400+20+20", "-bg", "white", "covering the game"}));
    ASSERT_TRUE(windowShows(
        window,
        [&](const machine::Screen::Pixels& p) {
          return differingOutsideTheClock(p, before->picture) > 10000;
        },
        true))
        << "the other window covers the game's";
    cover.signal(SIGTERM);
    cover.wait(std::chrono::seconds(20));
  }
  int differing = -1;
  EXPECT_TRUE(windowShows(window,
                          [&](const machine::Screen::Pixels& p) {
                            differing = differingOutsideTheClock(p, before->picture);
                            return differing == 0;
                          }))
      << differing << " pixels of the game's picture are not drawn again";
  game.signal(SIGTERM);
  EXPECT_EQ(game.wait(std::chrono::seconds(20)).status, 0);
}

// (Full screen needs a window manager to honour it, which the test display has not.)
TEST_F(WindowRun, AnyWindowShapeKeepsThePictureAt4To3WithBlackBars) {
  e2e::Process game(launch({e2e::binary(), "--mute", "--scale", "2"}));
  const std::string window = menuWindow();
  ASSERT_FALSE(window.empty());
  {
    const auto shot = screenshot(window);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width, 640);
    EXPECT_EQ(shot->height, 480);
  }
  // Screenshots show what is on the screen: the window goes to its top-left corner.
  xdotool({"windowmove", "--sync", window, "0", "0"});
  // Wider than 4:3: bars left and right; then taller: bars above and below.
  for (const auto& [width, height] : {std::pair{1100, 500}, std::pair{500, 700}}) {
    SCOPED_TRACE(width);
    xdotool({"windowsize", "--sync", window, std::to_string(width), std::to_string(height)});
    EXPECT_TRUE(windowShows(window, [&](const machine::Screen::Pixels& p) {
      const auto shot = screenshot(window);
      return shot && shot->width == width && shot->height == height && menuShown(p) &&
             barsAreBlack(dir.path() / "window.ppm");
    }));
  }
  game.signal(SIGTERM);
  EXPECT_EQ(game.wait(std::chrono::seconds(20)).status, 0);
}

TEST_F(WindowRun, DiskAudioPlaysTheStartTunesFirstNoteAt523Hz) {
  writeFile(dir.path() / "keys.txt", "300 key Enter\n+2600 close\n");
  const auto raw = dir.path() / "audio.raw";
  const e2e::Result r =
      e2e::run(launch({e2e::binary(), "--keys", "keys.txt"},
                      {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", raw.string()}}),
               std::chrono::seconds(60));
  ASSERT_EQ(r.status, 0) << r.err;
  // Float samples, one channel, at the 48 kHz the game asks for.
  const std::string bytes = readFile(raw);
  std::vector<float> samples(bytes.size() / sizeof(float));
  std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
  ASSERT_GT(samples.size(), 48000u) << "about three seconds were written";
  float loudest = 0;
  for (float s : samples) loudest = std::max(loudest, std::abs(s));
  EXPECT_GT(loudest, 0.1f);
  EXPECT_LT(loudest, 0.5f) << "the volume stays well below clipping";
  std::size_t onset = 0;
  while (onset < samples.size() && std::abs(samples[onset]) < 0.02f) ++onset;
  ASSERT_LT(onset, samples.size());
  // The first note lasts 102 units (175 ms). Its pitch is the median distance between rising
  // zero crossings over 150 ms, so that a slow machine whose device skipped a few milliseconds
  // still measures the note and not the gap.
  const std::size_t span = 48000 * 150 / 1000;
  ASSERT_LT(onset + span, samples.size());
  std::vector<std::size_t> rising;
  for (std::size_t i = onset + 1; i < onset + span; ++i) {
    if (samples[i - 1] < 0 && samples[i] >= 0) rising.push_back(i);
  }
  ASSERT_GT(rising.size(), 40u) << "the note sounds for most of its length";
  std::vector<std::size_t> periods;
  for (std::size_t k = 1; k < rising.size(); ++k) periods.push_back(rising[k] - rising[k - 1]);
  std::nth_element(periods.begin(),
                   periods.begin() + static_cast<std::ptrdiff_t>(periods.size() / 2),
                   periods.end());
  const std::size_t crossings = rising.size();
  const double frequency = 48000.0 / static_cast<double>(periods[periods.size() / 2]);
  EXPECT_NEAR(frequency, 523, 8) << crossings << " rising crossings";
}

// Without a sound device the game plays on silent, and says so once.
TEST_F(WindowRun, WithoutASoundDeviceItIsToldInOneLineAndTheGamePlaysOn) {
  writeFile(dir.path() / "keys.txt", "300 key Enter\n+2600 close\n");
  const e2e::Result r = e2e::run(
      launch({e2e::binary(), "--keys", "keys.txt"}, {{"SDL_AUDIODRIVER", "no-such-driver"}}),
      std::chrono::seconds(60));
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.err.starts_with("durlo: no sound device (")) << r.err;
  EXPECT_TRUE(r.err.ends_with("); the game plays without sound\n")) << r.err;
  EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}

// How many pixels of the window's bottom left corner (a quarter of its width, its lowest
// twentieth) differ between two screenshots of the same size.
int cornerChanges(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b,
                  int width, int height) {
  int changed = 0;
  for (int y = height - height / 20; y < height; ++y) {
    for (int x = 0; x < width / 4; ++x) {
      const auto i = static_cast<std::size_t>((y * width + x) * 3);
      if (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2]) ++changed;
    }
  }
  return changed;
}

// A notice of the window's own (here the sound switched off) is seen inside the window, over
// its bottom left corner, for a few seconds; the player's screenshot never has it.
TEST_P(OnEachRenderer, ANoticeIsShownInsideTheWindowForAFewSecondsAndNotInTheScreenshot) {
  usePicturesFolder();
  e2e::Process game(launch({e2e::binary(), "--mute", "--scale", "2"}, renderer()));
  const std::string window = menuWindow();
  ASSERT_FALSE(window.empty());
  const auto before = screenshot(window);
  ASSERT_TRUE(before);
  xdotool({"windowfocus", "--sync", window});
  xdotool({"key", "alt+End", "F12"});
  EXPECT_TRUE(e2e::waitFor([&] {
    const auto now = screenshot(window);
    return now && now->width == before->width &&
           cornerChanges(now->rgb, before->rgb, now->width, now->height) > 100;
  })) << "the notice in the window";
  // The name is claimed first and the whole picture renamed over it: waited for whole.
  std::optional<machine::Screen::Pixels> shot;
  ASSERT_TRUE(e2e::waitFor(
      [&] { return (shot = e2e::readPlayerView(pictures() / "durlo-0001.png")).has_value(); }));
  EXPECT_EQ(differingOutsideTheClock(*shot, before->picture), 0) << "no notice in the screenshot";
  EXPECT_TRUE(e2e::waitFor([&] {
    const auto now = screenshot(window);
    return now && cornerChanges(now->rgb, before->rgb, now->width, now->height) == 0 &&
           differingOutsideTheClock(now->picture, before->picture) == 0;
  })) << "the window shows the game's picture alone again";
  game.signal(SIGTERM);
  EXPECT_EQ(game.wait(std::chrono::seconds(20)).status, 0);
}

INSTANTIATE_TEST_SUITE_P(WindowRun, OnEachRenderer, ::testing::Values("", "software"),
                         [](const auto& renderer) {
                           return std::string(*renderer.param ? renderer.param : "default");
                         });

// A sound switched off in an earlier run is told at the start; full screen that no window
// manager can give is told, not left to guess.
TEST_F(WindowRun, ASavedMuteAndARefusedFullScreenAreTold) {
  std::filesystem::create_directories(settingsFile().parent_path());
  writeFile(settingsFile(), "mute = yes\n");
  e2e::Process game(launch({e2e::binary(), "--scale", "2"}));
  // Found by its class: the title is the notice's at first.
  const e2e::Result found =
      e2e::run(launch({"xdotool", "search", "--sync", "--onlyvisible", "--classname", "durlo"}),
               std::chrono::seconds(30));
  const std::string window = found.out.substr(0, found.out.find('\n'));
  ASSERT_FALSE(window.empty()) << found.err;
  EXPECT_TRUE(e2e::waitFor([&] { return title(window) == "DURLO \u2014 volume 100, sound off"; }))
      << title(window);
  ASSERT_TRUE(windowShows(window, menuShown));
  xdotool({"windowfocus", "--sync", window});
  xdotool({"key", "F11"});
  EXPECT_TRUE(e2e::waitFor([&] {
    return title(window) == "DURLO \u2014 no full screen without a window manager";
  })) << title(window);
  game.signal(SIGTERM);
  EXPECT_EQ(game.wait(std::chrono::seconds(20)).status, 0);
}

// On an X server without a window manager, full screen is refused silently, though SDL
// takes it as done: the picture still fits the window, there and back.
TEST_F(WindowRun, FullScreenWithoutAWindowManagerKeepsThePictureWhole) {
  e2e::Process game(launch({e2e::binary(), "--mute", "--scale", "2"}));
  const std::string window = menuWindow();
  ASSERT_FALSE(window.empty());
  xdotool({"windowfocus", "--sync", window});
  // A letter typed after each toggle shows in the name once the toggle is done.
  std::string name;
  for (const char* letter : {"q", "w"}) {
    SCOPED_TRACE(name.empty() ? "full screen" : "back in the window");
    xdotool({"key", "F11", letter});
    name += letter;
    EXPECT_TRUE(windowShows(window, [&](const machine::Screen::Pixels& p) {
      return menuShown(p) && e2e::rowShows(p, 21, 10, "Votre nom:") &&
             e2e::rowShows(p, 21, 21, name);
    })) << "the whole picture, with the name typed after the toggle";
  }
  game.signal(SIGTERM);
  EXPECT_EQ(game.wait(std::chrono::seconds(20)).status, 0);
}

// Without a window manager to hold it, the window is given any size: one past the largest
// (the largest scale's, 3840 x 2880) is brought back to it, and the game goes on.
TEST_F(WindowRun, AWindowMadeHugeIsBroughtBackToTheLargestSize) {
  e2e::Process game(launch({e2e::binary(), "--mute"}));
  const std::string window = menuWindow();
  ASSERT_FALSE(window.empty());
  xdotool({"windowsize", window, "32767", "32767"});
  std::string geometry;
  EXPECT_TRUE(e2e::waitFor([&] {
    geometry = e2e::run(launch({"xdotool", "getwindowgeometry", window})).out;
    return geometry.find("Geometry: 3840x2880") != std::string::npos;
  })) << geometry;
  // Back on the screen, it shows the game as before.
  xdotool({"windowsize", window, "960", "720"});
  EXPECT_TRUE(windowShows(window, menuShown));
  game.signal(SIGTERM);
  EXPECT_EQ(game.wait(std::chrono::seconds(20)).status, 0);
}

// The window's input method opens once the window shows: a name typed then takes a dead key's
// letter (the compose table's) and a letter the keyboard's layout gives beyond Latin-1, in the
// player's locale and in the C one, each once, the Greek letter with its key's scan code (its
// text comes after the key, as with SDL's own input method), and still does after the
// keyboard went to another window and came back. Where the input method XMODIFIERS names is
// not to be had (no such server), the keys type their own characters, as SDL's text without one.
TEST_F(WindowRun, ANameTakesADeadKeysLetterAndALayoutsOwnLetter) {
  if (!e2e::installed("xmessage")) GTEST_SKIP() << "xmessage is not installed";
  // A French keyboard's dead circumflex, where the US one has '[', and a Greek letter on the Q
  // key: the keyboard's own keys, read the same however late the game reads them.
  ASSERT_TRUE(
      e2e::mapKeys(display_->name(), {{"bracketleft", "dead_circumflex"}, {"q", "Greek_alpha"}}));
  const auto nameShows = [](std::string name) {
    name.resize(9, ' ');
    return [name](const machine::Screen::Pixels& p) { return e2e::rowShows(p, 21, 21, name); };
  };
  struct Case {
    const char* locale;
    std::optional<std::string> modifiers;
    std::string typed, typedAgain;
  };
  const std::string composed =
      "a\x88\xE0"
      "b";
  const Case cases[] = {
      {"C.UTF-8", std::nullopt, composed, composed + "\x93"},
      {"C", std::nullopt, composed, composed + "\x93"},
      {"C.UTF-8", "@im=absent", "a^eb", "a^eb^o"},  // the dead key's own character
  };
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.locale) + " " + c.modifiers.value_or("(no XMODIFIERS)"));
    const std::string recording = "name" + std::to_string(++run) + ".keys";
    e2e::Process game(launch(
        {e2e::binary(), "--mute", "--record", recording},
        {{"LC_ALL", c.locale}, {"XMODIFIERS", c.modifiers}, {"SDL_IM_MODULE", std::nullopt}}));
    const std::string window = menuWindow();
    ASSERT_FALSE(window.empty());
    xdotool({"windowfocus", "--sync", window});
    xdotool({"key", "--delay", "40", "a", "dead_circumflex", "e", "Greek_alpha", "b"});
    EXPECT_TRUE(windowShows(window, nameShows(c.typed))) << "a, dead circumflex, e, alpha, b";
    e2e::Process other(launch({"xmessage", "-title", "elsewhere", "elsewhere"}));
    const e2e::Result found =
        e2e::run(launch({"xdotool", "search", "--sync", "--onlyvisible", "--name", "^elsewhere$"}),
                 std::chrono::seconds(30));
    ASSERT_EQ(found.status, 0) << found.err;
    xdotool({"windowfocus", "--sync", found.out.substr(0, found.out.find('\n'))});
    xdotool({"windowfocus", "--sync", window});
    xdotool({"key", "--delay", "40", "dead_circumflex", "o"});
    EXPECT_TRUE(windowShows(window, nameShows(c.typedAgain)))
        << "dead circumflex, o, typed once the window had the keyboard again";
    other.signal(SIGTERM);
    other.wait(std::chrono::seconds(20));
    game.signal(SIGTERM);
    EXPECT_EQ(game.wait(std::chrono::seconds(20)).status, 0);
    const std::string keys = readFile(dir.path() / recording);
    EXPECT_EQ(keys.find(" key 224:16\n") != std::string::npos,
              c.typed.find('\xE0') != std::string::npos)
        << "alpha comes with the scan code of its key, Q\n"
        << keys;
  }
}

// Full screen asked again and again of an X server without a window manager, which never
// grants it: the toggles are asked once a picture, and the game still closes at once.
TEST_F(WindowRun, ABurstOfFullScreenTogglesHoldsNothingUp) {
  e2e::Process game(launch({e2e::binary(), "--mute"}));
  const std::string window = menuWindow();
  ASSERT_FALSE(window.empty());
  xdotool({"windowfocus", "--sync", window});
  std::vector<std::string> keys{"key", "--delay", "1"};
  keys.insert(keys.end(), 301, "F11");
  keys.push_back("q");
  xdotool(keys);
  EXPECT_TRUE(windowShows(window, [](const machine::Screen::Pixels& p) {
    return e2e::rowShows(p, 21, 21, "q");
  })) << "the key typed after the toggles";
  game.signal(SIGTERM);
  const e2e::Result r = game.wait(std::chrono::seconds(10));
  EXPECT_FALSE(r.timedOut);
  EXPECT_EQ(r.status, 0) << r.err;
}

// A scale too large for the screen (1280 x 1024 here) is limited to what fits, and said.
TEST_F(WindowRun, AScaleLargerThanTheScreenIsLimitedToIt) {
  e2e::Process game(launch({e2e::binary(), "--mute", "--scale", "12"}));
  const std::string window = menuWindow();
  ASSERT_FALSE(window.empty());
  const auto shot = screenshot(window);
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->width, 1280);
  EXPECT_EQ(shot->height, 960);
  game.signal(SIGTERM);
  const e2e::Result r = game.wait(std::chrono::seconds(20));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "durlo: --scale 12 does not fit the screen's 1280 x 1024 pixels; using 4\n");
}

// The program times of the keys a recording holds, in milliseconds.
std::vector<long> recordedKeyTimes(const std::filesystem::path& recording) {
  std::istringstream in(readFile(recording));
  std::vector<long> times;
  for (std::string line; std::getline(in, line);) {
    if (line.find(" key ") != std::string::npos) times.push_back(std::stol(line));
  }
  return times;
}

// A held key repeats at the PC keyboard's rate, whatever the X server's: half a second after
// the press, then every 92 ms, as the recording's program times show.
TEST_F(WindowRun, AHeldKeyRepeatsAtThePcKeyboardsRate) {
  e2e::Process game(launch({e2e::binary(), "--mute", "--record", "held.keys"}));
  const std::string window = menuWindow();
  ASSERT_FALSE(window.empty());
  xdotool({"windowfocus", "--sync", window});
  xdotool({"keydown", "Down"});
  const bool repeated =
      e2e::waitFor([&] { return recordedKeyTimes(dir.path() / "held.keys").size() >= 6; });
  xdotool({"keyup", "Down"});
  ASSERT_TRUE(repeated) << readFile(dir.path() / "held.keys");
  game.signal(SIGTERM);
  ASSERT_EQ(game.wait(std::chrono::seconds(20)).status, 0);
  const std::vector<long> times = recordedKeyTimes(dir.path() / "held.keys");
  ASSERT_GE(times.size(), 6u);
  EXPECT_EQ(times[1] - times[0], 500);
  for (std::size_t i = 2; i < times.size(); ++i) EXPECT_EQ(times[i] - times[i - 1], 92) << i;
}

TEST_F(WindowRun, AGameRecordedInTheWindowReplaysHeadlessAsTheSameGame) {
  e2e::Process game(
      launch({e2e::binary(), "--mute", "--record", "session.keys", "--sound-log", "window.log"}));
  const std::string window = menuWindow();
  ASSERT_FALSE(window.empty());
  xdotool({"windowfocus", "--sync", window});
  // Option 5 scores on its own and its shipped record is 0: a record game, without aiming.
  xdotool({"key", "--delay", "40", "Down", "Down", "Down", "Down", "Return"});
  ASSERT_TRUE(windowShows(window, [](const machine::Screen::Pixels& p) {
    return e2e::rowShows(p, 21, 10, "Votre nom:") && e2e::rowShows(p, 24, 2, "SCORE");
  })) << "the menu comes back over the finished game";
  xdotool({"key", "F12"});
  ASSERT_TRUE(e2e::waitFor([&] { return title(window) == "DURLO \u2014 saved durlo-0001.png"; }));
  const auto screenshotFile = home.path() / ".local/share/durlo/durlo-0001.png";
  xdotool({"key", "--delay", "40", "Down", "Return"});  // "F fin"
  const e2e::Result r = game.wait(std::chrono::seconds(30));
  ASSERT_EQ(r.status, 0) << r.err;

  // The replay, in a directory of its own, with a shot just before the first key after the
  // game (the window's screenshot was taken while the menu waited for it).
  TempDir replay;
  e2e::copyShippedRecords(replay.path());
  std::istringstream recorded(readFile(dir.path() / "session.keys"));
  std::string line, script;
  int keys = 0;
  while (std::getline(recorded, line)) {
    if (line.find(" key ") != std::string::npos && ++keys == 6) {
      script += line.substr(0, line.find(' ')) + " shot replay.png\n";
    }
    script += line + "\n";
  }
  ASSERT_GE(keys, 7) << readFile(dir.path() / "session.keys");
  writeFile(replay.path() / "session.keys", script);
  const e2e::Result again = e2e::run(
      {{e2e::binary(), "--headless", "--keys", "session.keys", "--sound-log", "replay.log"},
       replay.path()});
  ASSERT_EQ(again.status, 0) << again.err;

  EXPECT_EQ(readFile(replay.path() / "replay.log"), readFile(dir.path() / "window.log"));
  EXPECT_FALSE(readFile(dir.path() / "window.log").empty());
  const std::string records = readFile(dir.path() / "durlo.rec");
  EXPECT_EQ(readFile(replay.path() / "durlo.rec"), records);
  EXPECT_NE(records, readFile(e2e::sourceDir() / "data" / "durlo.rec")) << "the record was stored";
  const auto inWindow = e2e::readPlayerView(screenshotFile);
  const auto replayed = e2e::readShot(replay.path() / "replay.png");
  ASSERT_TRUE(inWindow && replayed);
  int differing = 0;
  for (int y = 0; y < machine::Screen::height; ++y) {
    for (int x = 0; x < machine::Screen::width; ++x) {
      const bool clockCell = y >= 184 && y < 192 && x >= 240 && x < 304;  // row 24, columns 31-38
      const auto i = static_cast<std::size_t>(y * machine::Screen::width + x);
      if (!clockCell && (*inWindow)[i] != (*replayed)[i]) ++differing;
    }
  }
  EXPECT_EQ(differing, 0) << "the pictures differ outside the clock";
}

TEST_F(WindowRun, F12SavesThePlayersViewInThePicturesFolderAndTheTitleSaysSo) {
  usePicturesFolder();
  e2e::Process game(launch({e2e::binary(), "--mute"}));
  const std::string window = menuWindow();
  ASSERT_FALSE(window.empty());
  xdotool({"windowfocus", "--sync", window});
  xdotool({"key", "F12"});
  EXPECT_TRUE(e2e::waitFor([&] { return title(window) == "DURLO \u2014 saved durlo-0001.png"; }))
      << title(window);
  const auto shot = e2e::readPlayerView(pictures() / "durlo-0001.png");
  ASSERT_TRUE(shot) << "a 1600 x 1200 picture of 5 x 6 blocks in the palette colours";
  EXPECT_TRUE(menuShown(*shot));
  EXPECT_TRUE(e2e::waitFor([&] { return title(window) == "DURLO"; }))
      << "the title comes back after a few seconds";
  game.signal(SIGTERM);
  const e2e::Result r = game.wait(std::chrono::seconds(20));
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(
      r.err.find("durlo: screenshot saved as " + (pictures() / "durlo-0001.png").string() + "\n"),
      std::string::npos)
      << r.err;
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "durlo-0001.png")) << "not beside the game";
}

TEST_F(WindowRun, SettingsChangedInTheWindowStayAndTheCommandLineOnlyWinsForItsRun) {
  {
    e2e::Process game(launch({e2e::binary(), "--mute"}));
    const std::string window = menuWindow();
    ASSERT_FALSE(window.empty());
    xdotool({"windowfocus", "--sync", window});
    xdotool({"key", "--delay", "40", "alt+Down", "alt+Down"});
    ASSERT_TRUE(e2e::waitFor([&] {
      return readFile(settingsFile()).find("volume = 80") != std::string::npos;
    })) << "a change is written at once";
    xdotool({"windowsize", "--sync", window, "800", "600"});
    game.signal(SIGTERM);
    ASSERT_EQ(game.wait(std::chrono::seconds(20)).status, 0);
  }
  const hosts::sdl::Settings stored = hosts::sdl::parseSettings(readFile(settingsFile()));
  EXPECT_EQ(stored.volume, 80);
  EXPECT_FALSE(stored.mute) << "--mute is the run's, not the file's";
  EXPECT_EQ(stored.windowSize, (hosts::sdl::WindowSize{800, 600}))
      << "the size, when the game ended";
  {
    // The next start opens the window the player left.
    e2e::Process game(launch({e2e::binary(), "--mute"}));
    const std::string window = menuWindow();
    ASSERT_FALSE(window.empty());
    {
      const auto shot = screenshot(window);
      ASSERT_TRUE(shot);
      EXPECT_EQ(shot->width, 800);
      EXPECT_EQ(shot->height, 600);
    }
    game.signal(SIGTERM);
    EXPECT_EQ(game.wait(std::chrono::seconds(20)).status, 0);
  }
  {
    e2e::Process game(launch({e2e::binary(), "--scale", "1"}));
    const std::string window = menuWindow();
    ASSERT_FALSE(window.empty());
    EXPECT_EQ(screenshot(window)->width, 320);
    xdotool({"windowfocus", "--sync", window});
    xdotool({"key", "alt+End"});
    ASSERT_TRUE(e2e::waitFor([&] { return title(window) == "DURLO \u2014 volume 80, sound off"; }))
        << title(window);
    game.signal(SIGTERM);
    EXPECT_EQ(game.wait(std::chrono::seconds(20)).status, 0);
  }
  const hosts::sdl::Settings last = hosts::sdl::parseSettings(readFile(settingsFile()));
  EXPECT_TRUE(last.mute) << "switched off in the window";
  EXPECT_EQ(last.windowSize, (hosts::sdl::WindowSize{800, 600})) << "--scale 1 was that run's only";
}

// Started where there is no durlo.rec, the window plays in the player's data folder, which
// gets the shipped records file on the first run, as durlo-play does.
TEST_F(WindowRun, WithoutARecordsFileHereTheGamePlaysInThePlayersDataFolder) {
  std::filesystem::remove(dir.path() / "durlo.rec");
  const auto data = home.path() / ".local/share/durlo";
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    e2e::Process game(launch({e2e::binary(), "--mute"}));
    ASSERT_FALSE(menuWindow().empty()) << "the game starts";
    game.signal(SIGTERM);
    const e2e::Result r = game.wait(std::chrono::seconds(20));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, run == 1
                         ? "durlo: your records are kept in " + (data / "durlo.rec").string() + "\n"
                         : "");
  }
  EXPECT_EQ(readFile(data / "durlo.rec"), readFile(e2e::sourceDir() / "data" / "durlo.rec"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "durlo.rec")) << "none made where it started";
}

TEST_F(WindowRun, ADamagedSettingsFileIsOneLineAndTheGameStarts) {
  std::filesystem::create_directories(settingsFile().parent_path());
  writeFile(settingsFile(), "volume = loud\nwindow-size = 640x480\n");
  e2e::Process game(launch({e2e::binary(), "--mute"}));
  const std::string window = menuWindow();
  ASSERT_FALSE(window.empty());
  EXPECT_EQ(screenshot(window)->width, 640) << "the good line still counts";
  game.signal(SIGTERM);
  const e2e::Result r = game.wait(std::chrono::seconds(20));
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "durlo: " + settingsFile().string() +
                       ": line 1: volume takes a whole number from 0 to 100, not 'loud'; the "
                       "default is used there\n");
  EXPECT_EQ(readFile(settingsFile()), "volume = loud\nwindow-size = 640x480\n")
      << "nothing changed, nothing written";
  // A headless run reads no settings: not a word about them.
  writeFile(dir.path() / "keys.txt", "100 close\n");
  const e2e::Result headless =
      e2e::run(launch({e2e::binary(), "--headless", "--keys", "keys.txt"}));
  EXPECT_EQ(headless.status, 0);
  EXPECT_EQ(headless.err, "");
}

// The loudest sample of a run on SDL's disk audio driver, and its sound log.
struct Heard {
  float loudest = 0;
  std::string log;
};

TEST_F(WindowRun, TheVolumeScalesTheLevelAndNothingElseOfTheSound) {
  writeFile(dir.path() / "keys.txt", "300 key Enter\n+2600 close\n");
  std::filesystem::create_directories(settingsFile().parent_path());
  const auto hear = [&](const std::string& settings) {
    writeFile(settingsFile(), settings);
    const auto raw = dir.path() / "audio.raw";
    std::filesystem::remove(raw);
    const e2e::Result r =
        e2e::run(launch({e2e::binary(), "--keys", "keys.txt", "--sound-log", "sound.log"},
                        {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", raw.string()}}),
                 std::chrono::seconds(60));
    EXPECT_EQ(r.status, 0) << r.err;
    // Muted, the device sleeps and SDL's disk driver writes no file at all.
    const std::string bytes = std::filesystem::exists(raw) ? readFile(raw) : std::string();
    std::vector<float> samples(bytes.size() / sizeof(float));
    if (!samples.empty()) std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    Heard heard;
    for (float sample : samples) heard.loudest = std::max(heard.loudest, std::abs(sample));
    heard.log = readFile(dir.path() / "sound.log");
    return heard;
  };
  const Heard full = hear("volume = 100\n");
  const Heard half = hear("volume = 50\n");
  const Heard muted = hear("volume = 100\nmute = yes\n");
  ASSERT_GT(full.loudest, 0.1f);
  EXPECT_NEAR(half.loudest / full.loudest, 0.5, 0.02);
  EXPECT_EQ(muted.loudest, 0.0f);
  EXPECT_FALSE(full.log.empty());
  EXPECT_EQ(half.log, full.log) << "the same tones at the same program times";
  EXPECT_EQ(muted.log, full.log);
}

}  // namespace
