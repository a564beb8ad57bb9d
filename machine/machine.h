// The machine as the game sees it: every service under the name the game's rules give it.
//
// A Machine is made once per run over a host's clock (the window's or the page's real clock,
// or the headless virtual one) and lives until the program ends. It owns the screen, the text grid,
// the keyboard buffer, the tone queue with its music settings, the random generator and the
// files. Failing operations throw machine::Failure with the error number.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "machine/conversions.h"
#include "machine/failure.h"
#include "machine/files.h"
#include "machine/host.h"
#include "machine/keyboard.h"
#include "machine/music.h"
#include "machine/random.h"
#include "machine/screen.h"
#include "machine/text_grid.h"
#include "machine/tone_queue.h"

namespace machine {

class Machine : public InputSink {
 public:
  // `font` is the character set the program prints with (the machine has none of its own).
  Machine(Clock& clock, const Font& font, std::filesystem::path directory = ".");

  // --- program services
  // Stops the sound, drops the queue, closes every file and ends the program with `status`.
  [[noreturn]] void endProgram(int status = 0);

  // --- screen
  void setGraphicsMode();
  void setPalette(int background, int palette) { screen.setPalette(background, palette); }
  void setDisplayEnabled(bool on) { screen.setDisplayEnabled(on); }
  void clearScreen() { text.clearScreen(); }
  void locate(int row, int column) { text.locate(row, column); }
  void printText(std::string_view s) { text.printText(s); }
  void printLine(std::string_view s) { text.printLine(s); }
  void printAt(int row, int column, std::string_view s) { text.printAt(row, column, s); }
  void tabTo(int column) { text.tabTo(column); }
  int cursorRow() const { return text.cursorRow(); }
  int cursorColumn() const { return text.cursorColumn(); }
  void drawLine(int x1, int y1, int x2, int y2, int colour) {
    screen.drawLine(x1, y1, x2, y2, colour);
  }
  void drawLineTo(int x2, int y2, int colour) { screen.drawLineTo(x2, y2, colour); }
  void drawBox(int x1, int y1, int x2, int y2, int colour) {
    screen.drawBox(x1, y1, x2, y2, colour);
  }
  void fillBox(int x1, int y1, int x2, int y2, int colour) {
    screen.fillBox(x1, y1, x2, y2, colour);
  }
  void drawEllipse(int cx, int cy, int radius, int colour, double aspect) {
    screen.drawEllipse(cx, cy, radius, colour, aspect);
  }
  void putSprite(int x, int y, const Sprite& s, SpriteAction a) { screen.putSprite(x, y, s, a); }
  int pixelColour(int x, int y) const { return screen.pixelColour(x, y); }

  // --- clock and random
  // The time of day as the status row prints it; the reading is kept for waitForPoll, the
  // text for the next reading of the same second.
  const std::string& clockText() const {
    clockRead_ = clock_.localTime();
    const int second = clockSecond(clockRead_);
    if (second != clockSecond_) {
      clockSecond_ = second;
      clockText_ = clockTextOfSecond(second);
    }
    return clockText_;
  }
  std::string dateText() const { return machine::dateText(clock_.localTime()); }
  void seedRandom(int n) { random.seed(static_cast<std::int16_t>(n)); }
  double randomUnit() { return random.unit(); }

  // --- keyboard and sound
  std::string readKey() { return keyboard.readKey(); }
  void readKey(std::string& into) { keyboard.readKey(into); }
  // readKey until it returns nothing, every key dropped (before the game waits for an answer).
  void emptyKeyboard() {
    while (!readKey().empty()) {
    }
  }
  // playTone(frequency, clock ticks): error 5 below 37 Hz; 0 ticks silences and empties.
  void playTone(int frequency, double ticks);
  void beep() { tones.play(800, 128); }
  void playMusic(std::string_view musicText) { music.play(musicText); }

  // --- files
  void openForReading(const std::string& name) { files.openForReading(name); }
  std::string readChars(int count) { return files.readChars(count); }
  void openForWriting(const std::string& name) { files.openForWriting(name); }
  void writeText(std::string_view s) { files.writeText(s); }
  void writeLineEnd() { files.writeLineEnd(); }
  void closeFiles() { files.closeFiles(); }

  // --- waiting (all of it goes through the clock)
  Time now() const { return clock_.now(); }
  void waitUntil(Time until) { clock_.waitUntil(until); }
  // Between two polls of a key wait that polls every `quantum` until `limit`: on to the first
  // poll at which a key may wait or, with `clockShown`, the clock text last read would
  // change. The polls in between would have seen and printed nothing new.
  void waitForPoll(Time quantum, Time limit, bool clockShown) {
    clock_.waitForPoll(quantum, limit, clockShown ? &clockRead_ : nullptr);
  }

  // InputSink: keys from the host.
  void keyPressed(Key key) override { keyboard.press(key); }

  Screen screen;
  TextGrid text;
  Keyboard keyboard;
  ToneQueue tones;
  MusicPlayer music;
  Random random;
  Files files;

 private:
  Clock& clock_;
  mutable LocalTime clockRead_;   // the last reading of clockText
  mutable int clockSecond_ = -1;  // and the second it showed, in the text kept
  mutable std::string clockText_;
};

}  // namespace machine
