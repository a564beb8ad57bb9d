#include "app/options_menu.h"

#include <array>

#include "game/main_loop.h"
#include "game/pace.h"

namespace app {

namespace {

constexpr int nameLength = 9;
constexpr int quitEntry = 6;
constexpr int backspace = 8, tab = 9, enter = 13;
constexpr int leftArrow = 75, rightArrow = 77, upArrow = 72, downArrow = 80;

// Codes that act on the screen when printed instead of showing a glyph: the bell, line ends,
// clearing the screen, moving the text cursor (Tab and Enter have their own meaning here). A
// name holding one would act each time the menu shows it, on every later start once saved.
constexpr bool actsWhenPrinted(int code) {
  return code == 7 || code == 10 || code == 12 || code == 28 || code == 29;
}

// The label of each game option in front of its record line, 15 characters each.
constexpr std::array<const char*, 5> entryTexts{
    "  1  facile  : ", "  2  limit\x82  : ", "  3  rapide  : ", "  4  born\x82   : ",
    "  5  sp\x82"
    "cial : "};

// Rows 12 to 21: the list of options with their records, the header, the name's label, and
// the three green brackets on each side.
void drawMenu(game::Program& p) {
  machine::Machine& m = p.m;
  const std::string emptyRow = machine::blanks(40);
  m.locate(13, 1);
  m.printText(emptyRow);
  for (int option = 1; option <= 5; ++option) {
    m.printText(entryTexts[option - 1]);
    m.printText(p.state.recordLines[option]);
    m.printText("  ");
  }
  m.printText("  F  fin" + machine::blanks(32));
  m.printText(emptyRow);
  m.locate(12, 1);
  m.printText("    OPTIONS       MEILLEURS SCORES      ");
  m.locate(21, 1);
  m.printText("         Votre nom:                     ");
  for (int k = 1; k <= 5; k += 2) {
    m.drawLine(24, 88 + k, k, 88 + k, 1);
    m.drawLineTo(k, 166 - k, 1);
    m.drawLineTo(56, 166 - k, 1);
    m.drawLine(296, 88 + k, 319 - k, 88 + k, 1);
    m.drawLineTo(319 - k, 166 - k, 1);
    m.drawLineTo(248, 166 - k, 1);
  }
}

// The arrow at the selected entry; drawn twice at one place it disappears again.
void togglePointer(game::Program& p) {
  p.m.putSprite(7, 8 * p.state.gameOption + 94, p.sprites->menuArrow,
                machine::SpriteAction::xorAction);
}

// The mark under the character of the name being edited; drawn twice it disappears.
void toggleNameCursor(game::Program& p) {
  p.m.putSprite(8 * p.state.namePos + 153, 168, p.sprites->nameCursor,
                machine::SpriteAction::xorAction);
}

// The name after its label, the row under it blanked up to the cursor's place (which erases
// the old cursor), and the cursor.
void showName(game::Program& p) {
  machine::Machine& m = p.m;
  m.locate(21, 21);
  m.printLine(p.state.playerName);
  m.tabTo(p.state.namePos + 20);
  m.printLine("   ");
  toggleNameCursor(p);
}

// Polls the keyboard, with the clock running between polls, until a key comes. The machine
// sleeps through the polls that would find no key and print the same time.
void waitForKey(game::Program& p) {
  game::State& s = p.state;
  for (;;) {
    s.menuKey = p.m.readKey();
    game::timeStep(p);
    if (!s.menuKey.empty()) break;
    p.m.waitForPoll(game::pollQuantum, machine::noLimit, true);
  }
  s.scanCode = static_cast<game::Int>(static_cast<unsigned char>(s.menuKey.back()));
}

// What the menu does next after a key.
enum class Next { showName, showPointerAndName, waitForKey, leave };

// Arrows move the pointer or the name cursor, Backspace, Tab and the other characters edit the
// name (a code that acts when printed is dropped), Enter leaves the menu.
Next handleKey(game::Program& p) {
  game::State& s = p.state;
  const int code = static_cast<unsigned char>(s.menuKey.front());
  if (code == 0) {
    if (s.scanCode == leftArrow) {
      s.namePos = static_cast<game::Int>((s.namePos + 7) % nameLength + 1);
      return Next::showName;
    }
    if (s.scanCode == rightArrow) {
      s.namePos = static_cast<game::Int>(s.namePos % nameLength + 1);
      if (s.namePos == 1) {  // the cursor left at the ninth place is not under the blanking
        p.m.locate(22, 29);
        p.m.printLine("  ");
      }
      return Next::showName;
    }
    togglePointer(p);
    const int step = s.scanCode == downArrow ? 1 : s.scanCode == upArrow ? -1 : 0;
    s.gameOption = static_cast<game::Int>((s.gameOption + step + 5) % quitEntry + 1);
    return Next::showPointerAndName;
  }
  switch (code) {
    case backspace:
      if (s.namePos == 1) return Next::waitForKey;
      --s.namePos;
      machine::replaceAt(s.playerName, s.namePos, " ");
      return Next::showName;
    case tab:
      toggleNameCursor(p);
      s.playerName = machine::blanks(nameLength);
      s.namePos = 1;
      return Next::showName;
    case enter:
      return Next::leave;
    default:
      if (actsWhenPrinted(code)) return Next::waitForKey;  // dropped, as the menu's unused keys
      machine::replaceAt(s.playerName, s.namePos, s.menuKey);
      if (s.namePos < nameLength) ++s.namePos;
      return Next::showName;
  }
}

}  // namespace

// One visit of the menu: drawn over whatever the screen shows, then keys until Enter.
void runOptionsMenu(game::Program& p) {
  drawMenu(p);
  p.m.emptyKeyboard();
  p.state.namePos = 1;
  Next next = Next::showPointerAndName;
  for (;;) {
    if (next == Next::showPointerAndName) togglePointer(p);
    if (next != Next::waitForKey) showName(p);
    waitForKey(p);
    next = handleKey(p);
    if (next == Next::leave) return;
  }
}

}  // namespace app
