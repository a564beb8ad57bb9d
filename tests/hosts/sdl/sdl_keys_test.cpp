// The window's keys as the PC keyboard gives them, from SDL events made by hand (no display
// needed).
#include "hosts/sdl/sdl_keys.h"

#include <gtest/gtest.h>

#include <cstring>

#include "machine/pc_keys.h"

namespace {

using hosts::sdl::SdlKeys;
using machine::Key;
using machine::pc::HostCommand;

SDL_Event keyDown(SDL_Scancode scancode, SDL_Keycode sym = SDLK_UNKNOWN, Uint16 mod = KMOD_NONE,
                  Uint32 timestamp = 1000, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.timestamp = timestamp;
  e.key.repeat = repeat;
  e.key.keysym.scancode = scancode;
  e.key.keysym.sym = sym;
  e.key.keysym.mod = mod;
  return e;
}

SDL_Event text(const char* utf8, Uint32 timestamp = 1000) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  e.text.timestamp = timestamp;
  std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
  return e;
}

// The keys a sequence of events gives.
std::vector<Key> keysOf(SdlKeys& keys, std::initializer_list<SDL_Event> events) {
  std::vector<Key> out;
  for (const SDL_Event& e : events) {
    const auto t = keys.translate(e);
    out.insert(out.end(), t.keys.begin(), t.keys.end());
  }
  return out;
}

TEST(WindowKeys, SteeringAndEditingKeysGiveTheirPcPairs) {
  struct Case {
    SDL_Scancode scancode;
    Uint16 mod;
    Key key;
  };
  const Case cases[] = {
      {SDL_SCANCODE_UP, KMOD_NONE, {0, 72}},
      {SDL_SCANCODE_DOWN, KMOD_NONE, {0, 80}},
      {SDL_SCANCODE_LEFT, KMOD_NONE, {0, 75}},
      {SDL_SCANCODE_RIGHT, KMOD_NONE, {0, 77}},
      {SDL_SCANCODE_PAGEUP, KMOD_NONE, {0, 73}},
      {SDL_SCANCODE_PAGEDOWN, KMOD_NONE, {0, 81}},
      {SDL_SCANCODE_HOME, KMOD_NONE, {0, 71}},
      {SDL_SCANCODE_END, KMOD_NONE, {0, 79}},
      {SDL_SCANCODE_INSERT, KMOD_NONE, {0, 82}},
      {SDL_SCANCODE_DELETE, KMOD_NONE, {0, 83}},
      {SDL_SCANCODE_F1, KMOD_NONE, {0, 59}},
      {SDL_SCANCODE_F10, KMOD_NONE, {0, 68}},
      {SDL_SCANCODE_F1, KMOD_LSHIFT, {0, 84}},
      {SDL_SCANCODE_F1, KMOD_LCTRL, {0, 94}},
      {SDL_SCANCODE_F1, KMOD_LALT, {0, 104}},
      {SDL_SCANCODE_RETURN, KMOD_NONE, {13, 28}},
      {SDL_SCANCODE_KP_ENTER, KMOD_NONE, {13, 28}},
      {SDL_SCANCODE_BACKSPACE, KMOD_NONE, {8, 14}},
      {SDL_SCANCODE_TAB, KMOD_NONE, {9, 15}},
      {SDL_SCANCODE_TAB, KMOD_LSHIFT, {0, 15}},
      {SDL_SCANCODE_ESCAPE, KMOD_NONE, {27, 1}},
      {SDL_SCANCODE_LEFT, KMOD_LCTRL, {0, 115}},
      // The keypad: arrows and pages with Num Lock off, digits with it on; Shift swaps them.
      {SDL_SCANCODE_KP_8, KMOD_NONE, {0, 72}},
      {SDL_SCANCODE_KP_4, KMOD_NONE, {0, 75}},
      {SDL_SCANCODE_KP_6, KMOD_NONE, {0, 77}},
      {SDL_SCANCODE_KP_2, KMOD_NONE, {0, 80}},
      {SDL_SCANCODE_KP_9, KMOD_NONE, {0, 73}},
      {SDL_SCANCODE_KP_PERIOD, KMOD_NONE, {0, 83}},
      {SDL_SCANCODE_KP_8, KMOD_NUM, {'8', 72}},
      {SDL_SCANCODE_KP_5, KMOD_NUM, {'5', 76}},
      {SDL_SCANCODE_KP_2, KMOD_NUM, {'2', 80}},
      {SDL_SCANCODE_KP_8, KMOD_NUM | KMOD_LSHIFT, {0, 72}},
      {SDL_SCANCODE_KP_8, KMOD_LSHIFT, {'8', 72}},
      {SDL_SCANCODE_KP_PLUS, KMOD_NONE, {'+', 78}},
      {SDL_SCANCODE_PAUSE, KMOD_LCTRL, machine::breakKey},
      {SDL_SCANCODE_SCROLLLOCK, KMOD_RCTRL, machine::breakKey},
  };
  for (const Case& c : cases) {
    SdlKeys keys;
    const auto t = keys.translate(keyDown(c.scancode, SDLK_UNKNOWN, c.mod));
    ASSERT_EQ(t.keys.size(), 1u) << SDL_GetScancodeName(c.scancode) << " mod " << c.mod;
    EXPECT_EQ(t.keys[0], c.key) << SDL_GetScancodeName(c.scancode) << " mod " << c.mod;
    EXPECT_EQ(t.command, HostCommand::none);
  }
  SdlKeys keys;
  EXPECT_TRUE(keys.translate(keyDown(SDL_SCANCODE_KP_5)).keys.empty())
      << "keypad 5 without Num Lock";
}

TEST(WindowKeys, TypedTextComesInCodePage437WithTheScanCodeOfItsKey) {
  SdlKeys keys;
  // "é" on a French layout: the key of "2" on the US layout, then the text.
  EXPECT_EQ(keysOf(keys, {keyDown(SDL_SCANCODE_2, SDLK_2), text("\xC3\xA9")}),
            (std::vector<Key>{{130, 3}}));
  EXPECT_EQ(keysOf(keys, {keyDown(SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT), text("A")}),
            (std::vector<Key>{{'A', 30}}));
  EXPECT_EQ(keysOf(keys, {keyDown(SDL_SCANCODE_SPACE, ' '), text(" ")}),
            (std::vector<Key>{{' ', 57}}));
  // What the code page lacks is dropped; text without a key of its own gets its US key.
  EXPECT_TRUE(keysOf(keys, {keyDown(SDL_SCANCODE_E, SDLK_e), text("\xE2\x82\xAC")}).empty());
  EXPECT_EQ(keysOf(keys, {text("h", 5000)}), (std::vector<Key>{{'h', 35}}));
  // A keypad digit is taken from the key; the text the system also types is not doubled.
  EXPECT_EQ(keysOf(keys, {keyDown(SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM), text("8")}),
            (std::vector<Key>{{'8', 72}}));
}

// The desktop's repeats of a held key give nothing, nor the text they type: the clock
// repeats the key at the PC's own rate.
TEST(WindowKeys, TheSystemsRepeatsOfAHeldKeyGiveNothing) {
  struct Case {
    const char* what;
    std::vector<SDL_Event> press, repeat;
    std::vector<Key> pressed;
    bool typesText;
  };
  const Case cases[] = {
      {"an arrow",
       {keyDown(SDL_SCANCODE_DOWN)},
       {keyDown(SDL_SCANCODE_DOWN, 0, 0, 1030, 1)},
       {machine::pc::down},
       false},
      {"a letter",
       {keyDown(SDL_SCANCODE_A, SDLK_a), text("a")},
       {keyDown(SDL_SCANCODE_A, SDLK_a, 0, 1030, 1), text("a", 1030)},
       {{'a', 30}},
       true},
      {"a keypad digit",
       {keyDown(SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM), text("8")},
       {keyDown(SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM, 1030, 1), text("8", 1030)},
       {{'8', 72}},
       false},
      {"Ctrl+letter",
       {keyDown(SDL_SCANCODE_B, SDLK_b, KMOD_LCTRL)},
       {keyDown(SDL_SCANCODE_B, SDLK_b, KMOD_LCTRL, 1030, 1)},
       {{2, 48}},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SdlKeys keys;
    std::vector<Key> pressed;
    bool typesText = false;
    for (const SDL_Event& e : c.press) {
      const auto t = keys.translate(e);
      pressed.insert(pressed.end(), t.keys.begin(), t.keys.end());
      typesText = typesText || t.typesText;
    }
    EXPECT_EQ(pressed, c.pressed);
    EXPECT_EQ(typesText, c.typesText);
    for (int i = 0; i < 3; ++i) {
      for (const SDL_Event& e : c.repeat) {
        const auto t = keys.translate(e);
        EXPECT_TRUE(t.keys.empty());
        EXPECT_FALSE(t.typesText);
      }
    }
    // Text typed after the repeats is typed again.
    EXPECT_EQ(keysOf(keys, {keyDown(SDL_SCANCODE_Z, SDLK_z, 0, 2000), text("z", 2000)}),
              (std::vector<Key>{{'z', 44}}));
  }
}

TEST(WindowKeys, CtrlAndAltLettersFollowTheLayoutsLetters) {
  SdlKeys keys;
  // On a French layout the key of US "q" types "a": Ctrl gives code 1, Alt the scan of A.
  EXPECT_EQ(keysOf(keys, {keyDown(SDL_SCANCODE_Q, SDLK_a, KMOD_LCTRL)}),
            (std::vector<Key>{{1, 30}}));
  EXPECT_EQ(keysOf(keys, {keyDown(SDL_SCANCODE_M, SDLK_m, KMOD_LALT), text("m")}),
            (std::vector<Key>{{0, 50}}));  // Alt+M, which steers down
  EXPECT_EQ(keysOf(keys, {keyDown(SDL_SCANCODE_1, SDLK_1, KMOD_LALT)}),
            (std::vector<Key>{{0, 120}}));
  // AltGr types characters.
  EXPECT_EQ(keysOf(keys, {keyDown(SDL_SCANCODE_0, SDLK_0, KMOD_RALT), text("@")}),
            (std::vector<Key>{{'@', 11}}));
}

TEST(WindowKeys, TheWindowsOwnKeysNeverReachTheGame) {
  struct Case {
    SDL_Scancode scancode;
    Uint16 mod;
    machine::pc::HostCommand command;
    bool repeats = false;  // held down
  };
  const Case cases[] = {
      {SDL_SCANCODE_RETURN, KMOD_LALT, HostCommand::toggleFullscreen},
      {SDL_SCANCODE_KP_ENTER, KMOD_RALT, HostCommand::toggleFullscreen},
      {SDL_SCANCODE_F11, KMOD_NONE, HostCommand::toggleFullscreen},
      {SDL_SCANCODE_F12, KMOD_NONE, HostCommand::screenshot},
      {SDL_SCANCODE_PRINTSCREEN, KMOD_NONE, HostCommand::screenshot},
      // Alt with a grey arrow or End: the PC gives the game nothing it reads for them.
      {SDL_SCANCODE_UP, KMOD_LALT, HostCommand::volumeUp, true},
      {SDL_SCANCODE_DOWN, KMOD_LALT, HostCommand::volumeDown, true},
      {SDL_SCANCODE_DOWN, KMOD_RALT, HostCommand::volumeDown, true},
      {SDL_SCANCODE_END, KMOD_LALT, HostCommand::toggleMute},
  };
  for (const Case& c : cases) {
    SdlKeys keys;
    const auto t = keys.translate(keyDown(c.scancode, SDLK_UNKNOWN, c.mod));
    EXPECT_TRUE(t.keys.empty()) << SDL_GetScancodeName(c.scancode);
    EXPECT_EQ(t.command, c.command) << SDL_GetScancodeName(c.scancode);
    // Held down, only the volume goes on changing.
    const auto held = keys.translate(keyDown(c.scancode, SDLK_UNKNOWN, c.mod, 1500, 1));
    EXPECT_EQ(held.command, c.repeats ? c.command : HostCommand::none);
    EXPECT_TRUE(held.keys.empty());
  }
}

TEST(WindowKeys, TheSoundKeysWithoutAltOrWithCtrlAreTheGames) {
  // Without Alt, or with Ctrl as well, they are the game's keys as before.
  SdlKeys keys;
  EXPECT_EQ(keysOf(keys, {keyDown(SDL_SCANCODE_UP)}), (std::vector<Key>{machine::pc::up}));
  EXPECT_EQ(keysOf(keys, {keyDown(SDL_SCANCODE_END, SDLK_UNKNOWN, KMOD_LALT | KMOD_LCTRL)}),
            (std::vector<Key>{{0, 117}}));
}

TEST(WindowKeys, AGameControllerSteersAndStarts) {
  SdlKeys keys;
  const auto button = [&](SDL_GameControllerButton b) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.button = static_cast<Uint8>(b);
    return keys.translate(e).keys;
  };
  EXPECT_EQ(button(SDL_CONTROLLER_BUTTON_DPAD_UP), std::vector<Key>{machine::pc::up});
  EXPECT_EQ(button(SDL_CONTROLLER_BUTTON_DPAD_LEFT), std::vector<Key>{machine::pc::left});
  EXPECT_EQ(button(SDL_CONTROLLER_BUTTON_A), std::vector<Key>{machine::pc::enter});
  EXPECT_EQ(button(SDL_CONTROLLER_BUTTON_START), std::vector<Key>{machine::pc::enter});
  EXPECT_EQ(button(SDL_CONTROLLER_BUTTON_B), std::vector<Key>{machine::pc::backspace});
  EXPECT_TRUE(button(SDL_CONTROLLER_BUTTON_X).empty());
}

}  // namespace

// The controller service starts after the first picture: a controller plugged in then (SDL's
// virtual one) is opened as it comes and steers.
TEST(WindowKeys, AControllerPluggedInOnceTheServiceStartedLateSteers) {
  SdlKeys keys;
  keys.startControllers();
  SDL_VirtualJoystickDesc pad{};
  pad.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  pad.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  pad.naxes = SDL_CONTROLLER_AXIS_MAX;
  pad.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  pad.name = "virtual pad";
  const int index = SDL_JoystickAttachVirtualEx(&pad);
  ASSERT_GE(index, 0) << SDL_GetError();
  SDL_Joystick* stick = SDL_JoystickOpen(index);
  ASSERT_NE(stick, nullptr) << SDL_GetError();
  // Every event SDL has for it, through the keys, and the keys they give.
  const auto drain = [&] {
    std::vector<Key> out;
    SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
      const auto t = keys.translate(e);
      out.insert(out.end(), t.keys.begin(), t.keys.end());
    }
    return out;
  };
  drain();  // plugged in: opened as a game controller
  ASSERT_EQ(SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_DPAD_UP, 1), 0);
  EXPECT_EQ(drain(), std::vector<Key>{machine::pc::up});
  SDL_JoystickClose(stick);
  SDL_JoystickDetachVirtual(index);
  drain();
}
