#include "game/main_loop.h"

#include "assets/sounds.h"
#include "game/food.h"
#include "game/key_rule.h"
#include "game/pace.h"
#include "game/record_value.h"
#include "game/snake.h"
#include "game/status_row.h"

namespace game {

namespace {

constexpr int deathBlinks = 31;

// A counted pause: its steps × pauseStep of program time from the moment it begins, as one
// wait until that deadline.
void countedPause(Program& p, int steps) {
  const machine::Time start = p.m.now();
  p.m.waitUntil(start + steps * pauseStep);
}

// The code a tick steers by: the last character of " " and the key's text, so 32 without a
// key and the scan code of an extended key.
Int keyCodeOf(const std::string& keyText) {
  return static_cast<Int>(keyText.empty() ? ' ' : static_cast<unsigned char>(keyText.back()));
}

// The head blinks 31 times where it was before the fatal move, with a rising tone and a
// shortening pause, and is left visible.
void deathAnimation(Program& p) {
  const State& s = p.state;
  assets::startDeathTones(p.m);
  for (int i = 1; i <= deathBlinks; ++i) {
    assets::playDeathTone(p.m, i);
    drawHead(p, s.headX, s.headY, s.headDirection);
    countedPause(p, countSteps(0, 9 * s.speedFactor - 30 * i + 1400));
    showClock(p);
  }
}

}  // namespace

void setUpGame(Program& p) {
  State& s = p.state;
  s.gameInProgress = true;
  resetSnake(s);
  s.foodCount = 0;
  s.aliveFlag = 1;
  s.growthPending = 0;
  s.keyText.clear();
  s.keyCode = 0;
  // The record goes through score for the moment: drawn into the record field, then kept.
  s.score = recordValue(s.recordLines[static_cast<std::size_t>(s.gameOption)]);
  drawStatusRow(p);
  drawScoreDigits(p, s.score, recordFieldX);
  s.recordScore = s.score;
  s.score = 0;
  drawScoreDigits(p, s.score, scoreFieldX);
  drawStartingSnake(p);
  timeStep(p);
  assets::playStartTune(p.m);
}

bool runTick(Program& p) {
  State& s = p.state;
  p.m.readKey(s.keyText);
  s.keyCode = keyCodeOf(s.keyText);
  const Int move = keyMove(s.keyCode);
  moveHead(p, move == straightOn ? s.headDirection : move);
  if (s.aliveFlag == 0) return false;
  spawnFood(p);
  timeStep(p);
  countedPause(p, tickPauseSteps(s.gameOption, s.speedFactor));
  if (s.growthPending > 0) {
    --s.growthPending;
    addPoint(p);
  } else {
    tailStep(p);
  }
  return s.aliveFlag != 0;
}

void playEndSequence(Program& p) {
  State& s = p.state;
  if (s.timeLeft == 0 && s.gameOption == 2) {
    assets::playTimeUpSound(p.m);
  } else {
    deathAnimation(p);
  }
  s.gameInProgress = false;
}

void playGame(Program& p) {
  setUpGame(p);
  while (runTick(p)) {
  }
  playEndSequence(p);
}

void timeStep(Program& p) {
  State& s = p.state;
  if (s.timeLeft != 0) {
    s.timeTick = static_cast<Int>((s.timeTick + 1) % 8);
    if (s.timeTick == 0) {
      --s.timeLeft;
      s.aliveFlag = s.timeLeft;  // the game ends when the gauge is spent
      // The gauge's new end column at timeLeft + 2; the column right of it looks spent.
      p.m.putSprite(s.timeLeft + 2, 173, p.sprites->smallMark, machine::SpriteAction::overwrite);
      assets::playGaugeStepTone(p.m);
    }
  }
  showClock(p);
}

}  // namespace game
