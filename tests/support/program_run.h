// A whole run of the program on the virtual clock, in a temporary directory, driven by keys
// and looks at the screen scheduled at program times.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/program.h"
#include "machine/time.h"
#include "support/keys.h"
#include "support/records_text.h"
#include "support/test_support.h"

namespace testing_support {

// Milliseconds of program time.
constexpr machine::Time ms(std::int64_t n) {
  return machine::fromMilliseconds(n);
}

class ProgramRun {
 public:
  // How long a run may last before it counts as stuck.
  static constexpr machine::Time longestRun = machine::fromMilliseconds(30 * 60 * 1000);

  explicit ProgramRun(machine::LocalTime start = {1987, 3, 5, 13, 5, 7, 0}) : h(start) {}

  std::filesystem::path recordsPath() const { return h.dir.path() / "durlo.rec"; }
  void installRecords(const std::string& bytes) { writeFile(recordsPath(), bytes); }

  // Something that happens when program time reaches `time`.
  void at(machine::Time time, std::function<void()> action) {
    h.clock.schedule(time, std::move(action));
  }
  void press(machine::Time time, machine::Key key) {
    at(time, [this, key] { h.m.keyPressed(key); });
  }
  // One key per character, `spacing` apart; returns the time after the last.
  machine::Time type(machine::Time time, std::string_view text, machine::Time spacing = ms(50)) {
    for (char c : text) {
      press(time, keys::character(c));
      time += spacing;
    }
    return time;
  }
  // The action runs in the first wait, from `from` on, in which the condition holds; the
  // condition is looked at every 5 ms of program time.
  void when(std::function<bool()> condition, std::function<void()> action, machine::Time from = 0) {
    auto watch = std::make_shared<Watch>(Watch{std::move(condition), std::move(action)});
    at(from, [this, watch] { look(watch); });
  }
  // The player closes the window at that time.
  void closeAt(machine::Time time) {
    at(time, [] { throw machine::CloseRequest(); });
  }

  // Runs the program to its end and returns its exit status.
  int run() {
    at(longestRun, [] {
      ADD_FAILURE() << "the program was still running after 30 minutes of program time";
      throw machine::CloseRequest();
    });
    return app::runProgram(h.m);
  }

  HeadlessMachine h;
  machine::Machine& m = h.m;

 private:
  struct Watch {
    std::function<bool()> condition;
    std::function<void()> action;
  };
  void look(const std::shared_ptr<Watch>& watch) {
    if (watch->condition()) {
      watch->action();
      return;
    }
    at(h.clock.now() + ms(5), [this, watch] { look(watch); });
  }
};

}  // namespace testing_support
