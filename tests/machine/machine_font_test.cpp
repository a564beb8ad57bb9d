#include <gtest/gtest.h>

#include "hosts/virtual_clock.h"
#include "machine/machine.h"

namespace {

// The machine prints with the character set it was given: a font whose every glyph is a
// frame shows frames, whatever the codes.
TEST(MachineFont, TextIsPrintedWithTheFontTheMachineWasGiven) {
  machine::Font frames{};
  for (auto& glyph : frames) glyph = {0xFF, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0xFF};
  hosts::VirtualClock clock;
  machine::Machine m(clock, frames);
  m.locate(3, 5);
  m.printText("A\xAE");
  for (int column = 5; column <= 6; ++column) {
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        const bool edge = x == 0 || x == 7 || y == 0 || y == 7;
        EXPECT_EQ(m.pixelColour(8 * (column - 1) + x, 16 + y), edge ? 3 : 0)
            << "column " << column << ", pixel " << x << ", " << y;
      }
    }
  }
}

}  // namespace
