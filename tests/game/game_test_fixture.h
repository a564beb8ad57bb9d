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
#include "support/headless_program.h"
#include "support/keys.h"
#include "support/recording_sink.h"
#include "support/screen_reading.h"
#include "support/test_support.h"

namespace game_test {

using testing_support::recordLine;
namespace keys = testing_support::keys;

class GameTest : public ::testing::Test, protected testing_support::HeadlessProgram {
 protected:
  GameTest() { hm.m.tones.addSink(&tones); }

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

  testing_support::RecordingSink tones;  // every entry of the tone timeline
};

}  // namespace game_test
