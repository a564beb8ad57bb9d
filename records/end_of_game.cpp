#include "records/end_of_game.h"

#include "assets/sounds.h"
#include "game/pace.h"
#include "game/record_value.h"
#include "game/status_row.h"
#include "records/records_file.h"

namespace records {

namespace {

constexpr int highestStoredScore = 999;  // the record line has three places for the score

// The player's name without its trailing blanks, as the result message shows it.
std::string trimmedName(const std::string& name) {
  std::string trimmed = name;
  while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
  return trimmed;
}

// " PERDU ! " or " BRAVO ! " with the name, at the cursor, on one line.
void printResult(game::Program& p, std::string_view verdict) {
  p.m.printText(verdict);
  p.m.printText(trimmedName(p.state.playerName));
  p.m.printLine(" ");
}

// The pause on the result, with the clock running; a key pressed now ends it early and is
// dropped. Each pass prints the clock and polls the keyboard; the machine sleeps through the
// passes that would find no key and print the same time.
void resultWait(game::Program& p) {
  const int passes = 1201 + 3 * p.state.speedFactor;
  const machine::Time end = p.m.now() + passes * game::resultPass;
  for (;;) {
    game::showClock(p);
    if (!p.m.readKey().empty()) return;
    p.m.waitForPoll(game::resultPass, end, true);
    if (p.m.now() >= end) return;
  }
}

}  // namespace

// After the death animation or the time-up sound: the verdict, a new record line if earned,
// then the pause before the menu.
void endGame(game::Program& p) {
  game::State& s = p.state;
  p.m.locate(22, 5);
  if (beatsRecord(p)) {
    storeNewRecord(p);
  } else {
    printResult(p, " PERDU ! ");
    assets::playLossTone(p.m);
  }
  s.gameInProgress = false;
  p.m.emptyKeyboard();
  s.timeLeft = 0;
  resultWait(p);
}

// A score above the option's record: the message, the line in memory (the file is written
// when the player leaves) and the beep. The line is kept before the beep, which may wait for
// the last tones of the game: a window closed meanwhile must not lose it.
void storeNewRecord(game::Program& p) {
  printResult(p, " BRAVO ! ");
  p.state.recordLines[p.state.gameOption] = newRecordLine(p);
  assets::playRecordBeep(p.m);
}

bool beatsRecord(const game::Program& p) {
  return p.state.score > game::recordValue(p.state.recordLines[p.state.gameOption]);
}

// Score with leading zeros (999 for a score that does not fit, so that a record is never
// stored as less than it was), " »", the name as typed, and the date as day·month·year.
std::string newRecordLine(const game::Program& p) {
  const int score = p.state.score;
  const std::string scoreText =
      score > highestStoredScore
          ? machine::numberText(highestStoredScore).substr(1)
          : machine::rightText("00" + machine::numberText(score).substr(1), 3);
  const std::string date = p.m.dateText();  // mm-dd-yyyy
  return scoreText + " \xAF" + p.state.playerName + " " + machine::midText(date, 4, 2) + "\xFA" +
         machine::midText(date, 1, 2) + "\xFA" + machine::midText(date, 9, 2);
}

}  // namespace records
