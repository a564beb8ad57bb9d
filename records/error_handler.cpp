#include "records/error_handler.h"

#include "assets/sounds.h"
#include "game/pace.h"

namespace records {

namespace {

constexpr int fileNotFound = 53, writeProtected = 70, notReady = 71;

// The report itself: the beep, "ERREUR !" and the line that names the records file.
void report(machine::Machine& m, int number) {
  assets::playErrorBeep(m);
  m.locate(12, 1);
  m.printLine("ERREUR !");
  if (number == fileNotFound) m.printLine("Fichier DURLO.REC absent");
  if (number == writeProtected || number == notReady) {
    m.printLine("Fichier DURLO.REC inaccessible");
  }
}

// Waits until the player presses a key, which is dropped; the clock is not shown meanwhile.
void waitForKey(machine::Machine& m) {
  while (m.readKey().empty()) m.waitFor(game::pollQuantum);
}

}  // namespace

// Any failure of the run ends here: the report, a key, the end of the program. A second
// failure while reporting, or the window closed during the wait, ends it at once.
void handleError(game::Program& p, int number) {
  machine::Machine& m = p.m;
  try {
    report(m, number);
    waitForKey(m);
  } catch (const machine::Failure&) {
  } catch (const machine::CloseRequest&) {
  }
  m.endProgram(1);
}

}  // namespace records
