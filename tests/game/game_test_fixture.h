// What the game's tests share: a program over the headless machine, ready for any option, with
// a record of every tone and helpers that read the screen by cells and sprites.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/sprites.h"
#include "game/main_loop.h"
#include "game/play_field.h"
#include "game/state.h"
#include "support/recording_sink.h"
#include "support/screen_reading.h"
#include "support/test_support.h"

namespace game_test {

// A record line of the records file's layout holding `value` (000 to 999).
inline std::string recordLine(int value) {
  std::string digits = std::to_string(value);
  digits.insert(0, 3 - digits.size(), '0');
  return digits +
         " \xAF"
         "PAUL      05\xFA"
         "03\xFA"
         "87";
}

inline constexpr machine::Key upArrow{0, 72}, leftArrow{0, 75}, rightArrow{0, 77}, downArrow{0, 80};

class GameTest : public ::testing::Test {
 protected:
  GameTest() {
    hm.m.tones.addSink(&tones);
    hm.m.seedRandom(7);
    p.state.speedFactor = 40;
    for (int option = 1; option <= 5; ++option) p.state.recordLines[option] = recordLine(999);
  }

  // The play field of `option` and the game's set-up, as the program runs them.
  void startGame(int option) {
    p.state.gameOption = static_cast<game::Int>(option);
    game::drawPlayField(p);
    game::setUpGame(p);
  }
  void press(machine::Key key) { hm.m.keyPressed(key); }

  int pixel(int x, int y) const { return hm.m.pixelColour(x, y); }
  int probe(int i, int j) const {
    const game::Point at = game::probePoint(i, j);
    return pixel(at.x, at.y);
  }
  // True when the rectangle of `sprite` at (x, y) holds exactly the sprite's pixels.
  bool shows(int x, int y, const machine::Sprite& sprite) const {
    return testing_support::showsSprite(hm.m.screen, x, y, sprite);
  }
  bool cellShows(int i, int j, const machine::Sprite& sprite) const {
    const game::Point at = game::cellOrigin(i, j);
    return shows(at.x, at.y, sprite);
  }
  // The cell (i, j) of the head or the tail.
  game::Point headCell() const { return {(p.state.headX - 4) / 8, (p.state.headY - 4) / 6}; }
  game::Point tailCell() const { return {(p.state.tailX - 4) / 8, (p.state.tailY - 4) / 6}; }
  std::vector<int> pathCodes() const {
    std::vector<int> codes;
    for (const char c : p.state.pathString) codes.push_back(static_cast<unsigned char>(c));
    return codes;
  }
  const assets::SpriteSet& sprites() const { return *p.sprites; }

  testing_support::HeadlessMachine hm;
  game::Program p{hm.m, {}, &assets::spriteSet()};
  testing_support::RecordingSink tones;  // every entry of the tone timeline
};

}  // namespace game_test
