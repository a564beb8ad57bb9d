#include "game/food.h"

#include "assets/sounds.h"
#include "game/status_row.h"

namespace game {

namespace {

Int randomCellIndex(machine::Machine& m, int count) {
  return static_cast<Int>(machine::roundDown(count * m.randomUnit()));
}

}  // namespace

void spawnFood(Program& p) {
  State& s = p.state;
  machine::Machine& m = p.m;
  const bool special = s.gameOption == 5;
  if (randomCellIndex(m, 5) != 0 || (s.foodCount > 9 && !special)) return;
  // The number of tries is fixed before the first; in int, as score + 1 may pass 16 bits.
  const int attempts = s.score + 1;
  for (int attempt = 0; attempt < attempts; ++attempt) {
    s.candidateX = static_cast<Int>(randomCellIndex(m, 39) * 8 + 5);
    s.candidateY = static_cast<Int>(randomCellIndex(m, 28) * 6 + 4);
    // The centre of the item falls on the cell's probe point.
    if (m.pixelColour(s.candidateX + 2, s.candidateY + 2) == 0) {
      m.putSprite(s.candidateX, s.candidateY, p.sprites->food, machine::SpriteAction::xorAction);
      ++s.foodCount;
      break;
    }
  }
  if (special) addPoint(p);
}

void eatFood(State& s) {
  --s.foodCount;
  s.growthPending += 3;
}

void addPoint(Program& p) {
  State& s = p.state;
  // At the highest score the point is not counted; it sounds as an ordinary point, and the
  // fanfare, which greets a score that has just grown past the record, does not play.
  if (s.score == maxScore) {
    assets::playEatingTone(p.m);
    return;
  }
  ++s.score;
  drawScoreDigits(p, s.score, scoreFieldX);
  if (s.recordScore < s.score) {
    assets::playRecordFanfare(p.m);
    s.recordsChanged = 1;
    s.recordScore = recordPassedScore;
  } else {
    assets::playEatingTone(p.m);
  }
}

}  // namespace game
