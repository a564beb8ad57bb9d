/*
 * Joins the parts over one clock; the break key and an ended program both silence the same tone
 * queue.
 */
#include "machine/machine.h"

namespace machine {

Machine::Machine(Clock& clock, const Font& font, std::filesystem::path directory)
    : text(screen, font, [this] { beep(); }),
      keyboard([this] { tones.stop(); }),
      tones(clock),
      music(tones),
      files(std::move(directory)),
      clock_(clock) {}

void Machine::endProgram(int status) {
  tones.stop();
  files.abandon();
  throw ProgramEnd(status);
}

void Machine::setGraphicsMode() {
  screen.setDisplayEnabled(true);
  text.clearScreen();
}

void Machine::playTone(int frequency, double ticks) {
  // Checked before the duration, so 36 Hz raises error 5 even with 0 ticks.
  if (frequency < 37) raise(5);
  const int units = ticksToUnits(ticks);
  if (units == 0) {
    tones.stop();
    return;
  }
  tones.play(frequency, units);
}

}  // namespace machine
