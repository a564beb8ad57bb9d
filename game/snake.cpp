#include "game/snake.h"

#include <array>

#include "game/food.h"
#include "game/play_field.h"

namespace game {

namespace {

using assets::SpriteSet;
using machine::SpriteAction;
using Piece = machine::Sprite SpriteSet::*;

// The step from a cell's top-left pixel to its neighbour's, by direction code.
struct Step {
  int dx, dy;
};
constexpr std::array<Step, 4> steps{{{0, -6}, {8, 0}, {-8, 0}, {0, 6}}};

// Head sprites overhang their cell by a row above (up, right, left) or a column on the left
// (up, down).
struct HeadPiece {
  Piece sprite;
  int dx, dy;
};
constexpr std::array<HeadPiece, 4> heads{{{&SpriteSet::headUp, -1, -1},
                                          {&SpriteSet::headRight, 0, -1},
                                          {&SpriteSet::headLeft, 0, -1},
                                          {&SpriteSet::headDown, -1, 0}}};

// The piece left in the cell the head leaves, by the head's direction before the move (rows)
// and the move (columns). A reversal always collides, so it has no piece.
constexpr std::array<std::array<Piece, 4>, 4> bodyPieces{{
    {&SpriteSet::bodyVertical, &SpriteSet::cornerRightDown, &SpriteSet::cornerLeftDown, nullptr},
    {&SpriteSet::cornerUpLeft, &SpriteSet::bodyHorizontal, nullptr, &SpriteSet::cornerLeftDown},
    {&SpriteSet::cornerUpRight, nullptr, &SpriteSet::bodyHorizontal, &SpriteSet::cornerRightDown},
    {nullptr, &SpriteSet::cornerUpRight, &SpriteSet::cornerUpLeft, &SpriteSet::bodyVertical},
}};

// The tail piece drawn for the tail's next link.
constexpr std::array<Piece, 4> tails{&SpriteSet::tailUp, &SpriteSet::tailRight,
                                     &SpriteSet::tailLeft, &SpriteSet::tailDown};

constexpr Point firstCell = cellOrigin(0, 0);
constexpr Point lastCell = cellOrigin(38, 27);

const Step& stepOf(Int direction) {
  return steps[static_cast<std::size_t>(direction)];
}

bool insideGrid(int x, int y) {
  return x >= firstCell.x && x <= lastCell.x && y >= firstCell.y && y <= lastCell.y;
}

int code(char c) {
  return static_cast<unsigned char>(c);
}

// Clears the old head: the overhang pixels its sprite lit outside the cell, then the cell.
void eraseHead(Program& p, int x, int y, Int direction) {
  machine::Machine& m = p.m;
  if (direction == down) {
    m.drawLine(x - 1, y, x - 1, y + 1, 0);
  } else {
    m.drawLine(x, y - 1, x + 7, y - 1, 0);
  }
  if (direction == up) m.drawLine(x - 1, y + 4, x - 1, y + 5, 0);
  m.putSprite(x, y, p.sprites->blankCell, SpriteAction::overwrite);
}

}  // namespace

void resetSnake(State& s) {
  s.headX = 180;
  s.headY = 70;
  s.tailX = 196;
  s.tailY = 70;
  s.headDirection = left;
  s.tailDirection = left;
  // One character of code 32: slot 2 holds the body's link (left), slots 0 and 1 count as
  // read, slot 3 is the next to be written.
  s.pathString = std::string(1, static_cast<char>(32));
  s.appendUnit = 64;
  s.decodeUnit = 16;
}

void drawStartingSnake(Program& p) {
  const SpriteSet& sprites = *p.sprites;
  const State& s = p.state;
  drawHead(p, s.headX, s.headY, s.headDirection);
  p.m.putSprite(s.headX + 8, s.headY, sprites.bodyHorizontal, SpriteAction::xorAction);
  p.m.putSprite(s.tailX, s.tailY, sprites.tailLeft, SpriteAction::xorAction);
}

void drawHead(Program& p, int x, int y, Int direction) {
  const HeadPiece& head = heads[static_cast<std::size_t>(direction)];
  p.m.putSprite(x + head.dx, y + head.dy, p.sprites->*head.sprite, SpriteAction::xorAction);
}

void recordLink(State& s, Int direction) {
  std::string& path = s.pathString;
  path.front() = static_cast<char>(code(path.front()) + direction * s.appendUnit);
  s.appendUnit *= 4;
  if (s.appendUnit > 64) {
    s.appendUnit = 1;
    path.insert(path.begin(), static_cast<char>(0));
  }
}

Int nextLink(State& s) {
  std::string& path = s.pathString;
  const auto link = static_cast<Int>(code(path.back()) / s.decodeUnit % 4);
  s.decodeUnit *= 4;
  if (s.decodeUnit > 64) {
    s.decodeUnit = 1;
    path.pop_back();
  }
  return link;
}

void moveHead(Program& p, Int direction) {
  State& s = p.state;
  const int x = s.headX, y = s.headY;
  const Step& step = stepOf(direction);
  const int targetX = x + step.dx, targetY = y + step.dy;
  // The target's probe point, 3 right of and 2 below its top-left pixel.
  const int probeColour = p.m.pixelColour(targetX + 3, targetY + 2);

  eraseHead(p, x, y, s.headDirection);

  // Judged in this order: the grid's bounds first, whatever the probe point reads (under
  // option 2 the gauge's end column reads like food below the last row).
  const bool food = probeColour == 2 && s.gameOption != 5;
  if (!insideGrid(targetX, targetY) || (probeColour != 0 && !food)) {
    s.aliveFlag = 0;
    return;
  }
  if (food) eatFood(s);

  recordLink(s, direction);
  const Piece piece =
      bodyPieces[static_cast<std::size_t>(s.headDirection)][static_cast<std::size_t>(direction)];
  if (piece != nullptr) p.m.putSprite(x, y, p.sprites->*piece, SpriteAction::xorAction);
  s.headX = static_cast<Int>(targetX);
  s.headY = static_cast<Int>(targetY);
  drawHead(p, targetX, targetY, direction);
  s.headDirection = direction;
}

void tailStep(Program& p) {
  State& s = p.state;
  p.m.putSprite(s.tailX, s.tailY, p.sprites->blankCell, SpriteAction::overwrite);
  const Step& step = stepOf(s.tailDirection);
  s.tailX = static_cast<Int>(s.tailX + step.dx);
  s.tailY = static_cast<Int>(s.tailY + step.dy);
  s.tailDirection = nextLink(s);
  p.m.putSprite(s.tailX, s.tailY, p.sprites->*tails[static_cast<std::size_t>(s.tailDirection)],
                SpriteAction::overwrite);
}

}  // namespace game
