#include "app/error_handler.h"

#include <cstdio>
#include <string_view>

#include "assets/sounds.h"
#include "game/pace.h"
#include "machine/cp437.h"

namespace app {

namespace {

constexpr int fileNotFound = 53, writeProtected = 70, notReady = 71;

// The line under "ERREUR !" that names the records file, if the failure concerns it.
std::string_view secondLine(int number) {
  if (number == fileNotFound) return "Fichier DURLO.REC absent";
  if (number == writeProtected || number == notReady) return "Fichier DURLO.REC inaccessible";
  return {};
}

// The report itself: the beep, "ERREUR !" and the line that names the records file; the
// terminal that started the game is told which file and why, for runs nobody watches.
void report(machine::Machine& m, const machine::Failure& failure) {
  const std::string_view second = secondLine(failure.number());
  std::fprintf(stderr, "%s\n", failureLine(failure).c_str());
  assets::playErrorBeep(m);
  m.locate(12, 1);
  m.printLine("ERREUR !");
  if (!second.empty()) m.printLine(second);
}

// Waits until the player presses a key, which is dropped; the clock is not shown meanwhile.
void waitForKey(machine::Machine& m) {
  while (m.readKey().empty()) m.waitForPoll(game::pollQuantum, machine::noLimit, false);
}

}  // namespace

std::string failureLine(const machine::Failure& failure) {
  const int number = failure.number();
  std::string line = "durlo: error " + std::to_string(number);
  if (failure.detail().empty()) {
    const std::string_view second = secondLine(number);
    if (!second.empty()) line += ": " + machine::cp437ToUtf8(second);
    return line;
  }
  line += ": " + failure.detail();
  if (failure.writing()) {
    line += "; the records of this run are not saved";
  } else if (number == fileNotFound) {
    line +=
        "; start durlo in the folder of its records file, or name that folder with "
        "--records-dir DIR";
  }
  return line;
}

// Any failure of the run ends here: the report, a key, the end of the program. A second
// failure while reporting, or the window closed during the wait, ends it at once. It
// catches: out of line (the page catches only in functions it names).
[[gnu::noinline]] void handleError(game::Program& p, const machine::Failure& failure) {
  machine::Machine& m = p.m;
  try {
    report(m, failure);
    waitForKey(m);
  } catch (const machine::Failure&) {
  } catch (const machine::CloseRequest&) {
  }
  m.endProgram(1);
}

}  // namespace app
