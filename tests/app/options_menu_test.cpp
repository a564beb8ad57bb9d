// The options menu on its first visit, over the title: its rows, the pointer, the name entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "app/menu_screen.h"
#include "support/program_run.h"
#include "support/recording_sink.h"

namespace {

using machine::Key;
using machine::Screen;
using testing_support::ms;
using testing_support::ProgramRun;
namespace keys = testing_support::keys;

const std::array<std::string, 5> recordLines{
    "123 \xAF"
    "PAUL      05\xFA"
    "03\xFA"
    "87",
    "042 \xAF"
    "Zo\x82       24\xFA"
    "12\xFA"
    "99",
    "000 \xAF"
    "          01\xFA"
    "01\xFA"
    "00",
    "999 \xAF"
    "ABCDEFGHI 31\xFA"
    "12\xFA"
    "86",
    "007 \xAF"
    " x y z    15\xFA"
    "08\xFA"
    "87",
};

// One run of the program that looks at its first menu: keys and pictures at program times.
class MenuRun {
 public:
  MenuRun() { run.installRecords(testing_support::recordsFileBytes(40, recordLines)); }

  // The screen as it will stand at `time`.
  const Screen& shotAt(machine::Time time) {
    shots_.push_back(std::make_unique<Screen>());
    Screen* shot = shots_.back().get();
    run.at(time, [this, shot] { *shot = run.m.screen; });
    last_ = std::max(last_, time);
    return *shot;
  }
  // The keys one after another, 60 ms apart from `from` on; the screen once the menu has
  // handled the last of them.
  const Screen& after(const std::vector<Key>& sequence, machine::Time from = ms(100)) {
    machine::Time t = from;
    for (const Key& key : sequence) {
      run.press(t, key);
      t += ms(60);
    }
    return shotAt(t);
  }
  // Closes the window after everything scheduled and runs the program.
  void finish() {
    run.closeAt(last_ + ms(500));
    EXPECT_EQ(run.run(), 0);
  }

  ProgramRun run;

 private:
  std::vector<std::unique_ptr<Screen>> shots_;
  machine::Time last_ = ms(100);
};

std::vector<Key> typed(std::string_view text) {
  std::vector<Key> sequence;
  for (char c : text) sequence.push_back(keys::character(c));
  return sequence;
}

std::vector<Key> operator+(std::vector<Key> a, const std::vector<Key>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::vector<Key> repeated(Key key, int times) {
  return std::vector<Key>(times, key);
}

TEST(OptionsMenu, FirstVisitShowsTheOptionsTheirRecordsAndABlankName) {
  MenuRun visit;
  const Screen& menu = visit.shotAt(ms(50));
  visit.finish();
  EXPECT_TRUE(
      testing_support::showsMenuRows(menu, testing_support::menuRows(recordLines, "         ")));
  EXPECT_TRUE(testing_support::bracketsDrawn(menu));
  EXPECT_EQ(testing_support::pointerEntry(menu), 1);
  EXPECT_EQ(testing_support::cursorPlace(menu), 1);
}

TEST(OptionsMenu, ArrowsMoveThePointerOverTheSixEntriesAndWrap) {
  struct Case {
    std::vector<Key> sequence;
    int entry;
  };
  const std::vector<Case> cases{
      {{}, 1},
      {{keys::down}, 2},
      {repeated(keys::down, 2), 3},
      {repeated(keys::down, 3), 4},
      {repeated(keys::down, 4), 5},
      {repeated(keys::down, 5), 6},
      {repeated(keys::down, 6), 1},  // Down on the quit entry goes back to the first
      {{keys::up}, 6},               // Up on the first entry goes to the quit entry
      {repeated(keys::up, 2), 5},
      {{keys::down, keys::down, keys::up}, 2},
  };
  for (const Case& c : cases) {
    MenuRun visit;
    const Screen& menu = visit.after(c.sequence);
    visit.finish();
    SCOPED_TRACE(testing::Message() << c.sequence.size() << " keys, entry " << c.entry);
    EXPECT_EQ(testing_support::pointerEntry(menu), c.entry);
    EXPECT_TRUE(
        testing_support::showsMenuRows(menu, testing_support::menuRows(recordLines, "         ")));
    EXPECT_EQ(testing_support::cursorPlace(menu), 1);
  }
}

TEST(OptionsMenu, OtherExtendedKeysChangeNothing) {
  MenuRun visit;
  const Screen& before = visit.after({keys::down, keys::down, keys::character('A')});
  std::vector<const Screen*> afterEach;
  machine::Time t = ms(400);
  for (Key key : {keys::f1, keys::home, keys::del, keys::pgDn, Key{0, 0}, Key{0, 255}}) {
    afterEach.push_back(&visit.after({key}, t));
    t += ms(100);
  }
  visit.finish();
  const auto clockFree = [](const Screen& s) {
    Screen copy = s;
    copy.fillBox(240, 184, 303, 191, 0);  // the clock runs meanwhile
    return copy.pixels();
  };
  for (const Screen* after : afterEach) {
    EXPECT_EQ(clockFree(*after), clockFree(before));
  }
  EXPECT_EQ(testing_support::pointerEntry(before), 3);
  EXPECT_EQ(testing_support::cursorPlace(before), 2);
}

TEST(OptionsMenu, NameEntryFollowsTheEditingKeys) {
  struct Case {
    const char* what;
    std::vector<Key> sequence;
    std::string name;
    int place;
  };
  const std::vector<Case> cases{
      {"one letter", typed("P"), "P        ", 2},
      {"nine letters fill the name", typed("ABCDEFGHI"), "ABCDEFGHI", 9},
      {"a tenth replaces the ninth", typed("ABCDEFGHIJ"), "ABCDEFGHJ", 9},
      {"F and f are letters like others", typed("Ff"), "Ff       ", 3},
      {"digits and blanks", typed("1 2"), "1 2      ", 4},
      {"Escape is stored like any character", {keys::escape}, "\x1B        ", 2},
      {"Backspace at the first place does nothing", {keys::backspace}, "         ", 1},
      {"Backspace blanks the character before the cursor",
       typed("AB") + std::vector{keys::backspace}, "A        ", 2},
      {"Backspace leaves the characters right of it",
       typed("ABC") + std::vector{keys::left, keys::left, keys::backspace}, " BC      ", 1},
      {"Tab blanks the name wherever the cursor is",
       typed("ABCDE") + std::vector{keys::left, keys::left, keys::tab}, "         ", 1},
      {"Left at the first place goes to the ninth", {keys::left}, "         ", 9},
      {"a letter at the ninth place", {keys::left, keys::character('X')}, "        X", 9},
      {"Right at the ninth place goes to the first", {keys::left, keys::right}, "         ", 1},
      {"Right wraps after a full name", typed("ABCDEFGHI") + std::vector{keys::right}, "ABCDEFGHI",
       1},
      {"Left and Right move without changing the name",
       typed("AB") + std::vector{keys::left, keys::left, keys::right}, "AB       ", 2},
      {"typing after moving back overwrites",
       typed("ABC") + std::vector{keys::left, keys::left} + typed("x"), "AxC      ", 3},
  };
  for (const Case& c : cases) {
    MenuRun visit;
    const Screen& menu = visit.after(c.sequence);
    visit.finish();
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(testing_support::showsName(menu, c.name));
    EXPECT_EQ(testing_support::cursorPlace(menu), c.place);
    EXPECT_EQ(testing_support::pointerEntry(menu), 1);
    EXPECT_TRUE(
        testing_support::showsMenuRows(menu, testing_support::menuRows(recordLines, c.name)));
  }
}

// A green mark in the name's first cell, where printing never draws green, tells whether the
// menu showed the name again after a key: it does after every key but Backspace at the first
// place, which waits for the next key as it is.
TEST(OptionsMenu, BackspaceAtTheFirstPlaceDoesNotShowTheNameAgain) {
  struct Case {
    const char* what;
    std::vector<Key> before;  // then the mark, then `key`
    Key key;
    bool shownAgain;
  };
  const std::vector<Case> cases{
      {"Backspace at the first place", {}, keys::backspace, false},
      {"Backspace after moving back to it", typed("A") + std::vector{keys::left}, keys::backspace,
       false},
      {"Backspace at the second place", typed("A"), keys::backspace, true},
      {"Right at the first place", {}, keys::right, true},
      {"a letter", {}, keys::character('B'), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MenuRun visit;
    visit.after(c.before);
    const machine::Time markAt = ms(100) + ms(60) * static_cast<int>(c.before.size()) + ms(30);
    visit.run.at(markAt, [&visit] { visit.run.m.screen.setPixel(160, 160, 1); });
    const Screen& menu = visit.after({c.key}, markAt + ms(30));
    visit.finish();
    EXPECT_EQ(menu.pixelColour(160, 160) == 1, !c.shownAgain);
  }
}

TEST(OptionsMenu, CursorStandsUnderEachOfTheNinePlaces) {
  MenuRun visit;
  std::vector<const Screen*> places;
  machine::Time t = ms(100);
  places.push_back(&visit.after({}, t));
  for (int p = 2; p <= 9; ++p) {
    t += ms(100);
    places.push_back(&visit.after({keys::right}, t));
  }
  visit.finish();
  for (int p = 1; p <= 9; ++p) {
    const Screen& s = *places[static_cast<std::size_t>(p - 1)];
    EXPECT_TRUE(testing_support::showsSprite(s, 153 + 8 * p, 168, assets::spriteSet().nameCursor))
        << "place " << p << " at x = " << 153 + 8 * p;
    EXPECT_EQ(testing_support::cursorPlace(s), p);
  }
}

TEST(OptionsMenu, KeysTypedBeforeTheMenuIsDrawnAreDropped) {
  MenuRun visit;
  for (Key key : {keys::character('X'), keys::down, keys::character('Y'), keys::tab}) {
    visit.run.m.keyPressed(key);
  }
  const Screen& menu = visit.after({});
  visit.finish();
  EXPECT_TRUE(testing_support::showsName(menu, "         "));
  EXPECT_EQ(testing_support::pointerEntry(menu), 1);
  EXPECT_EQ(testing_support::cursorPlace(menu), 1);
}

TEST(OptionsMenu, TheClockRunsWhileTheMenuWaits) {
  MenuRun visit;
  const Screen& early = visit.shotAt(ms(100));
  const Screen& later = visit.shotAt(ms(2100));
  visit.finish();
  EXPECT_TRUE(testing_support::showsText(early, 24, 31, "13:05:07"));
  EXPECT_TRUE(testing_support::showsText(later, 24, 31, "13:05:09"));
}

// Every code the name entry takes prints as one glyph; every code that acts when printed (a
// beep, a line end, clearing, moving the cursor) is dropped, and the cursor stays where it was.
TEST(OptionsMenu, TheNameTakesNoCodeThatActsWhenPrinted) {
  // What the machine's printing does with a code: a glyph in its cell and the cursor one
  // column on, or something else.
  const auto printsAsGlyph = [](int code) {
    testing_support::HeadlessMachine h;
    testing_support::RecordingSink sound;
    h.m.tones.addSink(&sound);
    h.m.setGraphicsMode();
    h.m.locate(5, 5);
    h.m.printText("A");
    h.m.locate(5, 5);
    h.m.printText(std::string(1, static_cast<char>(code)));
    return sound.entries.empty() && h.m.cursorRow() == 5 && h.m.cursorColumn() == 6 &&
           testing_support::showsText(h.m.screen, 5, 5, std::string(1, static_cast<char>(code)));
  };
  MenuRun visit;
  std::vector<std::pair<int, const Screen*>> shots;
  machine::Time t = ms(100);
  for (int code = 1; code <= 255; ++code) {
    if (code == 8 || code == 9 || code == 13) continue;  // Backspace, Tab and Enter edit or leave
    shots.emplace_back(code, &visit.after({Key{static_cast<std::uint8_t>(code), 0}}, t));
    visit.after({keys::tab}, t + ms(60));
    t += ms(200);
  }
  visit.finish();
  for (const auto& [code, menu] : shots) {
    SCOPED_TRACE(testing::Message() << "code " << code);
    const bool glyph = printsAsGlyph(code);
    const std::string name =
        glyph ? std::string(1, static_cast<char>(code)) + "        " : "         ";
    EXPECT_TRUE(testing_support::showsName(*menu, name));
    EXPECT_EQ(testing_support::cursorPlace(*menu), glyph ? 2 : 1);
    EXPECT_TRUE(
        testing_support::showsMenuRows(*menu, testing_support::menuRows(recordLines, name)));
  }
}

// A records file whose line already holds such a code prints it as the machine does: a bell
// in a name rings each time the menu is drawn.
TEST(OptionsMenu, ARecordLineHoldingACodeThatActsStillPrintsAsTheMachinePrintsIt) {
  ProgramRun run;
  std::array<std::string, 5> lines = recordLines;
  lines[1][6] = '\x07';
  run.installRecords(testing_support::recordsFileBytes(40, lines));
  testing_support::RecordingSink sound;
  run.m.tones.addSink(&sound);
  run.closeAt(ms(500));
  EXPECT_EQ(run.run(), 0);
  const auto rings = std::count_if(sound.entries.begin(), sound.entries.end(),
                                   [](const machine::ToneEntry& e) { return e.frequency == 800; });
  EXPECT_EQ(rings, 1);
}

}  // namespace
