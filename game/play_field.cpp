#include "game/play_field.h"

namespace game {

namespace {

// Option 2's time gauge: a band of colours 2, 3, 2 over the frame's bottom edge, x 2..315.
void drawTimeGauge(Program& p) {
  machine::Machine& m = p.m;
  m.drawLine(2, 173, 315, 173, 2);
  m.drawLine(2, 174, 315, 174, 3);
  m.drawLine(2, 175, 315, 175, 2);
  p.state.timeLeft = 314;
  p.state.timeTick = 0;
}

// Option 4's three walls, each a colour-3 core between colour-2 edges; where lines cross the
// later one wins, so the order matters.
void drawWalls(machine::Machine& m) {
  // Wall A's edges: the bar along row 11 and its hook down into column 11.
  m.drawLine(3, 71, 96, 71, 2);
  m.drawLineTo(96, 80, 2);
  m.drawLineTo(94, 80, 2);
  m.drawLineTo(94, 73, 2);
  m.drawLineTo(3, 73, 2);
  // Wall B's edges, open at the bottom once its core is drawn.
  m.drawBox(94, 94, 96, 171, 2);
  // Wall C, the free bar: core, then the box that closes it.
  m.drawLine(215, 89, 215, 133, 3);
  m.drawBox(214, 88, 216, 134, 2);
  // The cores of walls A and B.
  m.drawLine(3, 72, 95, 72, 3);
  m.drawLineTo(95, 79, 3);
  m.drawLine(95, 95, 95, 171, 3);
}

}  // namespace

void drawPlayField(Program& p) {
  machine::Machine& m = p.m;
  m.clearScreen();
  m.drawBox(0, 0, 319, 174, 1);    // outer frame, on the probe points just outside the grid
  m.drawBox(2, 2, 317, 172, 1);    // inner frame
  m.drawBox(0, 176, 319, 199, 1);  // status box
  switch (p.state.gameOption) {
    case 2:
      drawTimeGauge(p);
      break;
    case 4:
      drawWalls(m);
      break;
    default:
      break;
  }
}

}  // namespace game
