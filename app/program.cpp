#include "app/program.h"

#include <array>
#include <cstdio>
#include <string>
#include <utility>

#include "app/error_handler.h"
#include "app/options_menu.h"
#include "app/title_screen.h"
#include "assets/sprites.h"
#include "game/main_loop.h"
#include "game/play_field.h"
#include "game/state.h"
#include "records/end_of_game.h"
#include "records/records_file.h"
#include "records/records_merge.h"

namespace app {

namespace {

// The stages of a run; each hands over to the next, and only the quit entry leaves the cycle.
enum class Stage { optionsMenu, playField, game, endOfGame, quit };

// Everything between installing the error handler and the first menu: screen, random seed,
// the player's choices, the records, the sprites and the title.
void startUp(game::Program& p) {
  machine::Machine& m = p.m;
  m.setGraphicsMode();
  m.setPalette(0, 0);
  m.seedRandom(static_cast<int>(machine::textValue(machine::rightText(m.clockText(), 2))));
  p.state.gameOption = 1;
  p.state.playerName = machine::blanks(9);
  records::loadRecords(p);
  p.sprites = &assets::spriteSet();
  drawTitleScreen(p);
}

// Start-up, then menu, play field, game and end of game in turn, any number of times, until
// the quit entry saves the records and ends the program.
[[noreturn]] void runStages(game::Program& p) {
  startUp(p);
  Stage stage = Stage::optionsMenu;
  for (;;) {
    switch (stage) {
      case Stage::optionsMenu:
        runOptionsMenu(p);
        stage = Stage::playField;
        break;
      case Stage::playField:
        game::drawPlayField(p);
        stage = p.state.gameOption == 6 ? Stage::quit : Stage::game;
        break;
      case Stage::game:
        game::playGame(p);
        stage = Stage::endOfGame;
        break;
      case Stage::endOfGame:
        records::endGame(p);
        stage = Stage::optionsMenu;
        break;
      case Stage::quit:
        records::saveRecords(p);
        p.m.endProgram(0);
    }
  }
}

// Whether a close now keeps records: when any was passed in the run, this game's included,
// even when the close comes during its record fanfare, before the game noted the record. The
// line of a game that is beating its record goes into `lines`.
bool closeKeepsRecords(const game::Program& p, std::array<std::string, 6>& lines) {
  bool passed = p.state.recordsChanged != 0;
  if (p.state.gameInProgress && records::beatsRecord(p)) {
    lines[p.state.gameOption] = records::newRecordLine(p);
    passed = true;
  }
  return passed;
}

// The window was closed: the records are written if a close keeps them. Nothing here waits.
void keepRecordsOfTheRun(game::Program& p) {
  if (closeKeepsRecords(p, p.state.recordLines)) records::writeRecordsFile(p);
}

// The terminal's line of a save that failed at the close: which file, why, and that the
// records of the run are lost.
void tellRecordsLost(const machine::Failure& failure) {
  std::fprintf(stderr, "%s\n", failureLine(failure).c_str());
}

// The close, then the end of the program. Like every function that catches, it stays out of
// line: the page catches only in functions it names (hosts/web/CMakeLists.txt).
[[noreturn, gnu::noinline]] void closeProgram(game::Program& p) {
  int status = 0;
  try {
    keepRecordsOfTheRun(p);
  } catch (const machine::Failure& failure) {
    tellRecordsLost(failure);
    status = 1;
  }
  p.m.endProgram(status);
}

// For closeProgramNow and recordsToKeep: the program between its start-up and its end (not
// while the error handler ends it), and the status it ended with, or will.
game::Program* running = nullptr;
int endedWith = 0;

}  // namespace

// The close where it stands (native runs only: the page has no such end).
int closeProgramNow() {
  game::Program* const p = std::exchange(running, nullptr);
  if (!p) return endedWith;
  endedWith = 0;
  try {
    keepRecordsOfTheRun(*p);
  } catch (const machine::Failure& failure) {
    tellRecordsLost(failure);
    endedWith = 1;
  }
  return endedWith;
}

// The program from its first step to its end: a failure anywhere in the stages reaches the
// error handler with its number, and every way out passes through endProgram. It catches:
// out of line.
[[gnu::noinline]] int runProgram(machine::Machine& m) {
  game::Program p{m, {}, nullptr};
  running = &p;
  struct Ended {
    ~Ended() { running = nullptr; }
  } ended;
  int status = 1;
  try {
    try {
      runStages(p);
    } catch (const machine::Failure& failure) {
      running = nullptr;  // a run the error handler ends keeps nothing
      endedWith = 1;
      app::handleError(p, failure);
    } catch (const machine::CloseRequest&) {
      closeProgram(p);
    }
  } catch (const machine::ProgramEnd& end) {
    status = end.status();
  }
  endedWith = status;
  return status;
}

std::optional<std::string> recordsToKeep() {
  if (!running) return std::nullopt;
  game::State state = running->state;
  if (!closeKeepsRecords(*running, state.recordLines)) return std::nullopt;
  return records::recordsFileImage(state);
}

}  // namespace app
