#include "hosts/sdl/sdl_keys.h"

#include <algorithm>

#include "machine/cp437.h"
#include "machine/pc_keys.h"

namespace hosts::sdl {
namespace {

// How long text that the system types for a key may lag behind the key itself.
constexpr std::uint32_t textLagMs = 100;

// The character a key types on the US layout, by its position; 0 for other keys.
char usCharacter(SDL_Scancode sc) {
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
    return static_cast<char>('a' + (sc - SDL_SCANCODE_A));
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
    return static_cast<char>('1' + (sc - SDL_SCANCODE_1));
  switch (sc) {
    case SDL_SCANCODE_0:
      return '0';
    case SDL_SCANCODE_SPACE:
      return ' ';
    case SDL_SCANCODE_MINUS:
      return '-';
    case SDL_SCANCODE_EQUALS:
      return '=';
    case SDL_SCANCODE_LEFTBRACKET:
      return '[';
    case SDL_SCANCODE_RIGHTBRACKET:
      return ']';
    case SDL_SCANCODE_BACKSLASH:
    case SDL_SCANCODE_NONUSHASH:
      return '\\';
    case SDL_SCANCODE_SEMICOLON:
      return ';';
    case SDL_SCANCODE_APOSTROPHE:
      return '\'';
    case SDL_SCANCODE_GRAVE:
      return '`';
    case SDL_SCANCODE_COMMA:
      return ',';
    case SDL_SCANCODE_PERIOD:
      return '.';
    case SDL_SCANCODE_SLASH:
      return '/';
    default:
      return 0;
  }
}

struct KeypadKey {
  SDL_Scancode scancode;
  char character;           // with Num Lock on
  machine::Key navigation;  // with Num Lock off ({0, 0}: none)
};
constexpr KeypadKey keypad[] = {
    {SDL_SCANCODE_KP_7, '7', machine::pc::home},
    {SDL_SCANCODE_KP_8, '8', machine::pc::up},
    {SDL_SCANCODE_KP_9, '9', machine::pc::pageUp},
    {SDL_SCANCODE_KP_4, '4', machine::pc::left},
    {SDL_SCANCODE_KP_5, '5', {0, 0}},
    {SDL_SCANCODE_KP_6, '6', machine::pc::right},
    {SDL_SCANCODE_KP_1, '1', machine::pc::end},
    {SDL_SCANCODE_KP_2, '2', machine::pc::down},
    {SDL_SCANCODE_KP_3, '3', machine::pc::pageDown},
    {SDL_SCANCODE_KP_0, '0', machine::pc::insert},
    {SDL_SCANCODE_KP_PERIOD, '.', machine::pc::del},
};

struct NavigationKey {
  SDL_Scancode scancode;
  machine::Key key;
  std::uint8_t withCtrl;  // scan code with Ctrl held (0: the same as without)
};
constexpr NavigationKey navigation[] = {
    {SDL_SCANCODE_UP, machine::pc::up, 0},
    {SDL_SCANCODE_DOWN, machine::pc::down, 0},
    {SDL_SCANCODE_LEFT, machine::pc::left, 115},
    {SDL_SCANCODE_RIGHT, machine::pc::right, 116},
    {SDL_SCANCODE_HOME, machine::pc::home, 119},
    {SDL_SCANCODE_END, machine::pc::end, 117},
    {SDL_SCANCODE_PAGEUP, machine::pc::pageUp, 132},
    {SDL_SCANCODE_PAGEDOWN, machine::pc::pageDown, 118},
    {SDL_SCANCODE_INSERT, machine::pc::insert, 0},
    {SDL_SCANCODE_DELETE, machine::pc::del, 0},
};

}  // namespace

std::uint8_t pcScanCode(SDL_Scancode sc) {
  if (const char c = usCharacter(sc))
    return machine::pc::scanOfCharacter(static_cast<std::uint8_t>(c));
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F10)
    return static_cast<std::uint8_t>(59 + (sc - SDL_SCANCODE_F1));
  for (const KeypadKey& k : keypad) {
    if (k.scancode == sc)
      return static_cast<std::uint8_t>(sc == SDL_SCANCODE_KP_5 ? 76 : k.navigation.scan);
  }
  for (const NavigationKey& k : navigation) {
    if (k.scancode == sc) return k.key.scan;
  }
  switch (sc) {
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return machine::pc::enter.scan;
    case SDL_SCANCODE_ESCAPE:
      return machine::pc::escape.scan;
    case SDL_SCANCODE_BACKSPACE:
      return machine::pc::backspace.scan;
    case SDL_SCANCODE_TAB:
      return machine::pc::tab.scan;
    case SDL_SCANCODE_KP_MINUS:
      return 74;
    case SDL_SCANCODE_KP_PLUS:
      return 78;
    case SDL_SCANCODE_KP_MULTIPLY:
      return 55;
    case SDL_SCANCODE_KP_DIVIDE:
      return 53;
    case SDL_SCANCODE_NONUSBACKSLASH:
      return 86;
    case SDL_SCANCODE_F11:
      return 87;
    case SDL_SCANCODE_F12:
      return 88;
    default:
      return 0;
  }
}

// Starts the game controller service, when the system has one; the controllers plugged in
// come as events.
void SdlKeys::startControllers() {
  if (!controllersStarted_) controllersStarted_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

// Lets go of the controllers.
SdlKeys::~SdlKeys() {
  for (SDL_GameController* c : controllers_) SDL_GameControllerClose(c);
  if (controllersStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Keys and window commands of one event; controllers plugged in or out are followed.
Translation SdlKeys::translate(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN: {
      Translation t = keyDown(event.key);
      if (event.key.repeat != 0) {
        if (t.typesText) repeatText_ = event.key.timestamp;
        return {{}, t.command};  // only the volume keys go on while held
      }
      return t;
    }
    case SDL_TEXTINPUT:
      return textInput(event.text);
    case SDL_CONTROLLERBUTTONDOWN:
      return controllerButton(event.cbutton);
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* c = SDL_GameControllerOpen(event.cdevice.which))
        controllers_.push_back(c);
      return {};
    case SDL_CONTROLLERDEVICEREMOVED:
      std::erase_if(controllers_, [&](SDL_GameController* c) {
        const bool gone =
            SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == event.cdevice.which;
        if (gone) SDL_GameControllerClose(c);
        return gone;
      });
      return {};
    default:
      return {};
  }
}

// Forgets what is too old to belong to the text coming now.
void SdlKeys::expire(std::deque<Pending>& queue, std::uint32_t now) {
  while (!queue.empty() && now - queue.front().timestamp > textLagMs) queue.pop_front();
}

// A key pressed (or repeated while held).
Translation SdlKeys::keyDown(const SDL_KeyboardEvent& e) {
  Translation t;
  const SDL_Scancode sc = e.keysym.scancode;
  const SDL_Keycode sym = e.keysym.sym;
  const unsigned mod = e.keysym.mod;
  const bool shift = (mod & KMOD_SHIFT) != 0;
  const bool ctrl = (mod & KMOD_CTRL) != 0;
  // Right Alt is AltGr on most layouts, which types characters.
  const bool alt = (mod & KMOD_LALT) != 0 && !ctrl;
  const bool first = e.repeat == 0;
  const std::uint8_t scan = pcScanCode(sc);
  auto key = [&](int code, int scanCode) {
    t.keys.push_back({static_cast<std::uint8_t>(code), static_cast<std::uint8_t>(scanCode)});
  };
  auto typedAlso = [&](char c) { swallow_.push_back({static_cast<std::uint8_t>(c), e.timestamp}); };

  // The window's own keys never reach the game.
  if ((sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER) && (mod & KMOD_ALT) != 0) {
    if (first) t.command = WindowCommand::toggleFullscreen;
    return t;
  }
  if (sc == SDL_SCANCODE_F11) {
    if (first) t.command = WindowCommand::toggleFullscreen;
    return t;
  }
  if (sc == SDL_SCANCODE_PRINTSCREEN || sc == SDL_SCANCODE_F12) {
    if (first) t.command = WindowCommand::screenshot;
    return t;
  }
  if ((mod & KMOD_ALT) != 0 && !ctrl) {
    const WindowCommand sound = sc == SDL_SCANCODE_UP     ? WindowCommand::volumeUp
                                : sc == SDL_SCANCODE_DOWN ? WindowCommand::volumeDown
                                : sc == SDL_SCANCODE_END  ? WindowCommand::toggleMute
                                                          : WindowCommand::none;
    if (sound != WindowCommand::none) {
      // Held, the volume goes on changing; the sound switch does not flicker.
      if (first || sound != WindowCommand::toggleMute) t.command = sound;
      return t;
    }
  }
  if (ctrl && (sc == SDL_SCANCODE_PAUSE || sc == SDL_SCANCODE_SCROLLLOCK || sym == SDLK_CANCEL)) {
    t.keys.push_back(machine::breakKey);
    return t;
  }

  for (const NavigationKey& k : navigation) {
    if (k.scancode == sc) {
      key(0, ctrl && k.withCtrl ? k.withCtrl : k.key.scan);
      return t;
    }
  }
  for (const KeypadKey& k : keypad) {
    if (k.scancode != sc) continue;
    if (((mod & KMOD_NUM) != 0) != shift) {
      key(k.character, scan);
      typedAlso(k.character);
    } else if (k.navigation.scan != 0) {
      key(0, k.navigation.scan);
    }
    return t;
  }
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F10) {
    key(0, scan + (alt ? 45 : ctrl ? 35 : shift ? 25 : 0));
    return t;
  }
  switch (sc) {
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      key(ctrl ? 10 : 13, scan);
      return t;
    case SDL_SCANCODE_BACKSPACE:
      key(ctrl ? 127 : 8, scan);
      return t;
    case SDL_SCANCODE_TAB:
      key(shift ? 0 : 9, scan);
      return t;
    case SDL_SCANCODE_ESCAPE:
      key(27, scan);
      return t;
    case SDL_SCANCODE_KP_PLUS:
      key('+', scan);
      typedAlso('+');
      return t;
    case SDL_SCANCODE_KP_MINUS:
      key('-', scan);
      typedAlso('-');
      return t;
    case SDL_SCANCODE_KP_MULTIPLY:
      key('*', scan);
      typedAlso('*');
      return t;
    case SDL_SCANCODE_KP_DIVIDE:
      key('/', scan);
      typedAlso('/');
      return t;
    default:
      break;
  }

  // Letters by the layout's own letters; Ctrl gives the control codes, Alt extended keys.
  const bool letter = sym >= SDLK_a && sym <= SDLK_z;
  const auto symChar = static_cast<char>(
      letter || (sym >= SDLK_0 && sym <= SDLK_9) || sym == '-' || sym == '=' ? sym : 0);
  if (ctrl && !(mod & KMOD_ALT)) {
    if (letter) key(sym - SDLK_a + 1, machine::pc::scanOfCharacter(static_cast<std::uint8_t>(sym)));
    if (sym == '[') key(27, scan);
    if (sym == '\\') key(28, scan);
    if (sym == ']') key(29, scan);
    return t;
  }
  if (alt && symChar != 0) {
    if (letter) {
      key(0, machine::pc::scanOfCharacter(static_cast<std::uint8_t>(sym)));
    } else if (sym == '-' || sym == '=') {
      key(0, sym == '-' ? 130 : 131);
    } else {
      key(0, sym == '0' ? 129 : 120 + (sym - '1'));
    }
    typedAlso(symChar);
    typedAlso(static_cast<char>(letter ? symChar - 32 : symChar));
    return t;
  }
  // A key that types: its character comes with the text input that follows.
  if (scan != 0) {
    lastTextKey_ = Pending{scan, e.timestamp};
    t.typesText = true;
  }
  return t;
}

// Text typed through the system's layout, in code page 437.
Translation SdlKeys::textInput(const SDL_TextInputEvent& e) {
  Translation t;
  expire(swallow_, e.timestamp);
  if (repeatText_ && e.timestamp - *repeatText_ <= textLagMs) {
    repeatText_.reset();
    return t;
  }
  repeatText_.reset();
  const std::string codes = machine::utf8ToCp437(e.text);
  if (codes.size() == 1) {
    const auto match = std::find_if(swallow_.begin(), swallow_.end(), [&](const Pending& p) {
      return p.value == static_cast<std::uint8_t>(codes[0]);
    });
    if (match != swallow_.end()) {
      swallow_.erase(match);
      return t;
    }
  }
  const bool recent = lastTextKey_ && e.timestamp - lastTextKey_->timestamp <= textLagMs;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const auto code = static_cast<std::uint8_t>(codes[i]);
    t.keys.push_back(
        {code, i == 0 && recent ? lastTextKey_->value : machine::pc::scanOfCharacter(code)});
  }
  lastTextKey_.reset();
  return t;
}

// A controller button as the key it stands for.
Translation SdlKeys::controllerButton(const SDL_ControllerButtonEvent& button) {
  Translation t;
  switch (button.button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      t.keys.push_back(machine::pc::up);
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      t.keys.push_back(machine::pc::down);
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      t.keys.push_back(machine::pc::left);
      break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      t.keys.push_back(machine::pc::right);
      break;
    case SDL_CONTROLLER_BUTTON_A:
    case SDL_CONTROLLER_BUTTON_START:
      t.keys.push_back(machine::pc::enter);
      break;
    case SDL_CONTROLLER_BUTTON_B:
      t.keys.push_back(machine::pc::backspace);
      break;
    default:
      break;
  }
  return t;
}

}  // namespace hosts::sdl
