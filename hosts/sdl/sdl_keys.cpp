#include "hosts/sdl/sdl_keys.h"

#include <algorithm>
#include <utility>

#include "machine/cp437.h"
#include "machine/pc_keyboard.h"
#include "machine/pc_keys.h"

namespace hosts::sdl {
namespace {

using machine::pc::Position;

// How long text that the system types for a key may lag behind the key itself.
constexpr std::uint32_t textLagMs = 100;

// The key's place on the PC keyboard, by SDL's position of it.
Position positionOf(SDL_Scancode sc) {
  const auto from = [](Position first, int steps) {
    return static_cast<Position>(static_cast<int>(first) + steps);
  };
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return from(Position::a, sc - SDL_SCANCODE_A);
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_0)
    return from(Position::digit1, sc - SDL_SCANCODE_1);
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
    return from(Position::f1, sc - SDL_SCANCODE_F1);
  if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9)
    return from(Position::keypad1, sc - SDL_SCANCODE_KP_1);
  struct Named {
    SDL_Scancode scancode;
    Position position;
  };
  static constexpr Named named[] = {
      {SDL_SCANCODE_SPACE, Position::space},
      {SDL_SCANCODE_MINUS, Position::minus},
      {SDL_SCANCODE_EQUALS, Position::equals},
      {SDL_SCANCODE_LEFTBRACKET, Position::leftBracket},
      {SDL_SCANCODE_RIGHTBRACKET, Position::rightBracket},
      {SDL_SCANCODE_BACKSLASH, Position::backslash},
      {SDL_SCANCODE_NONUSHASH, Position::backslash},
      {SDL_SCANCODE_SEMICOLON, Position::semicolon},
      {SDL_SCANCODE_APOSTROPHE, Position::apostrophe},
      {SDL_SCANCODE_GRAVE, Position::grave},
      {SDL_SCANCODE_COMMA, Position::comma},
      {SDL_SCANCODE_PERIOD, Position::period},
      {SDL_SCANCODE_SLASH, Position::slash},
      {SDL_SCANCODE_NONUSBACKSLASH, Position::intlBackslash},
      {SDL_SCANCODE_RETURN, Position::enter},
      {SDL_SCANCODE_BACKSPACE, Position::backspace},
      {SDL_SCANCODE_TAB, Position::tab},
      {SDL_SCANCODE_ESCAPE, Position::escape},
      {SDL_SCANCODE_UP, Position::up},
      {SDL_SCANCODE_DOWN, Position::down},
      {SDL_SCANCODE_LEFT, Position::left},
      {SDL_SCANCODE_RIGHT, Position::right},
      {SDL_SCANCODE_HOME, Position::home},
      {SDL_SCANCODE_END, Position::end},
      {SDL_SCANCODE_PAGEUP, Position::pageUp},
      {SDL_SCANCODE_PAGEDOWN, Position::pageDown},
      {SDL_SCANCODE_INSERT, Position::insert},
      {SDL_SCANCODE_DELETE, Position::del},
      {SDL_SCANCODE_KP_0, Position::keypad0},
      {SDL_SCANCODE_KP_PERIOD, Position::keypadPeriod},
      {SDL_SCANCODE_KP_ENTER, Position::keypadEnter},
      {SDL_SCANCODE_KP_PLUS, Position::keypadPlus},
      {SDL_SCANCODE_KP_MINUS, Position::keypadMinus},
      {SDL_SCANCODE_KP_MULTIPLY, Position::keypadMultiply},
      {SDL_SCANCODE_KP_DIVIDE, Position::keypadDivide},
      {SDL_SCANCODE_PAUSE, Position::pause},
      {SDL_SCANCODE_SCROLLLOCK, Position::scrollLock},
      {SDL_SCANCODE_PRINTSCREEN, Position::printScreen},
  };
  for (const Named& n : named) {
    if (n.scancode == sc) return n.position;
  }
  return Position::none;
}

// A key going down as the PC keyboard's rules read it.
machine::pc::KeyDown pcKeyDown(const SDL_KeyboardEvent& e) {
  const unsigned mod = e.keysym.mod;
  const SDL_Keycode sym = e.keysym.sym;
  machine::pc::KeyDown k;
  // Some systems report Ctrl+Pause as a key of its own, Cancel.
  k.position = sym == SDLK_CANCEL ? Position::pause : positionOf(e.keysym.scancode);
  if ((mod & KMOD_SHIFT) != 0) k.modifiers |= machine::pc::shiftHeld;
  if ((mod & KMOD_CTRL) != 0) k.modifiers |= machine::pc::ctrlHeld;
  if ((mod & KMOD_ALT) != 0) k.modifiers |= machine::pc::altHeld;
  // Right Alt is AltGr on most layouts, which types characters.
  if ((mod & KMOD_ALT) != 0 && (mod & KMOD_LALT) == 0) k.modifiers |= machine::pc::altGraphHeld;
  k.symbol = sym >= 32 && sym < 127 ? static_cast<char>(sym) : 0;
  k.keypadTypes = ((mod & KMOD_NUM) != 0) != ((mod & KMOD_SHIFT) != 0);
  k.repeat = e.repeat != 0;
  return k;
}

// A controller button as the PC keyboard's rules name it.
machine::pc::ControllerButton controllerButtonOf(std::uint8_t button) {
  using B = machine::pc::ControllerButton;
  static constexpr std::pair<SDL_GameControllerButton, B> buttons[] = {
      {SDL_CONTROLLER_BUTTON_DPAD_UP, B::up},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, B::down},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, B::left},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, B::right},
      {SDL_CONTROLLER_BUTTON_A, B::a},
      {SDL_CONTROLLER_BUTTON_B, B::b},
      {SDL_CONTROLLER_BUTTON_START, B::start},
  };
  for (const auto& [sdl, pc] : buttons) {
    if (sdl == button) return pc;
  }
  return B::other;
}

}  // namespace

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
    case SDL_KEYDOWN:
      return keyDown(event.key);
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

// A key pressed (or repeated while held): what the PC's rules make of it, and the text the
// system will type for it.
Translation SdlKeys::keyDown(const SDL_KeyboardEvent& e) {
  machine::pc::KeyMeaning m = machine::pc::meaningOf(pcKeyDown(e));
  for (const char c : m.typedAlso) swallow_.push_back({static_cast<std::uint8_t>(c), e.timestamp});
  if (m.typesText) {
    lastTextKey_ = Pending{machine::pc::scanCode(positionOf(e.keysym.scancode)), e.timestamp};
    if (e.repeat != 0) repeatText_ = e.timestamp;
  }
  return {std::move(m.keys), m.command, m.typesText && e.repeat == 0};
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
  if (const auto key = machine::pc::controllerKey(controllerButtonOf(button.button)))
    t.keys.push_back(*key);
  return t;
}

}  // namespace hosts::sdl
