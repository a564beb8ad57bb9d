/*
 * Checks the way of a key script from text to delivered keys, and of a recorded session to text
 * and back. parseKeyScript turns text into events with absolute times or throws a KeyScriptError
 * that carries a line number; readKeyScript does the same for a file, once its kind and size are
 * accepted. scheduleScript puts the events on a clock, and waiting on that clock is what delivers
 * them. KeyRecorder works the other way, writing keys as a script that must parse to the same
 * events. The limits on time, size and event count are tried on both sides of the boundary.
 */
#include "key_scripts/key_script.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "hosts/virtual_clock.h"
#include "key_scripts/key_recorder.h"
#include "key_scripts/script_schedule.h"
#include "key_scripts/script_time.h"
#include "machine/failure.h"
#include "machine/pc_keys.h"
#include "support/test_support.h"

namespace {

using key_scripts::KeyScript;
using key_scripts::KeyScriptError;
using key_scripts::ScriptEvent;
using machine::fromMilliseconds;
using machine::Key;
using Action = ScriptEvent::Action;

// Notes the clock's time with every key, so a test can check when a key came as well as which. It
// keeps a reference, so the clock must outlive it.
struct Recorded : machine::InputSink {
  explicit Recorded(const machine::Clock& c) : clock(c) {}
  void keyPressed(Key key) override { keys.push_back({clock.now(), key}); }
  const machine::Clock& clock;
  std::vector<std::pair<machine::Time, Key>> keys;
};

TEST(KeyScript, ReadsTimesActionsAndKeysAsWritten) {
  // The text mixes what a hand-edited file may hold: a byte order mark, both kinds of line end, a
  // blank line, indentation, and a space at the end of a type line, which counts as typed.
  const KeyScript s = key_scripts::parseKeyScript(
      "\xEF\xBB\xBF# a demonstration\r\n"
      "\r\n"
      "  100 key Down\r\n"
      "+50 key enter\n"
      "+0 key H\n"
      "200 key 0:72\n"
      "200 key \xC3\xA9\n"
      "+10 type a \xC2\xBB \n"
      "300 shot my shot.png\n"
      "+1000 close\n");
  ASSERT_EQ(s.events.size(), 11u);
  // Relative times count from the event before: 100 + 50 gives 150, +0 stays at 150, and 200 + 10
  // gives 210. The type line becomes four keys at one moment, a, space, » and space, so 5 key
  // lines and 4 characters make 9 entries. The é and the » get scan code 0.
  const std::vector<std::pair<std::int64_t, Key>> keys{
      {100, {0, 80}},   {150, {13, 28}},  {150, {'H', 35}}, {200, {0, 72}},  {200, {130, 0}},
      {210, {'a', 30}}, {210, {' ', 57}}, {210, {175, 0}},  {210, {' ', 57}}};
  for (std::size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(s.events[i].action, Action::key) << i;
    EXPECT_EQ(s.events[i].at, fromMilliseconds(keys[i].first)) << i;
    EXPECT_EQ(s.events[i].key, keys[i].second) << i;
  }
  EXPECT_EQ(s.events[9].action, Action::shot);
  EXPECT_EQ(s.events[9].file, "my shot.png");
  EXPECT_EQ(s.events[9].line, 9);
  EXPECT_EQ(s.events[10].action, Action::close);
  EXPECT_EQ(s.events[10].at, fromMilliseconds(1300));
  EXPECT_TRUE(s.closes());
  EXPECT_FALSE(s.recordedStart);
}

TEST(KeyScript, MalformedLinesNameTheirLineAndWhatIsWrong) {
  struct Case {
    const char* text;
    int line;
    const char* says;
  };
  const Case cases[] = {
      {"abc key Up", 1, "starts with its time"},
      {"+x key Up", 1, "starts with its time"},
      {"100", 1, "an action follows"},
      {"100 jump", 1, "unknown action 'jump'"},
      {"100 key", 1, "key needs a key name"},
      {"100 key Upp", 1, "unknown key name 'Upp'"},
      {"100 key Up Down", 1, "one key a line"},
      {"100 key 256:0", 1, "out of range"},
      {"100 key 1:x", 1, "CODE:SCAN"},
      {"100 key \xE2\x82\xAC", 1, "no code-page-437 character"},
      {"100 type", 1, "type needs a text"},
      {"100 type a\xE2\x82\xAC", 1, "'\xE2\x82\xAC' has no code-page-437"},
      {"100 type \xFF", 1, "not valid UTF-8"},
      {"100 type \xC0\xAF", 1, "not valid UTF-8"},
      {"100 shot", 1, "shot needs a file name"},
      {"100 close now", 1, "close takes no argument"},
      {"100 close\n200 key Up", 2, "after the close of line 1"},
      {"200 key Up\n100 key Down", 2, "comes before the previous event's 200"},
      {"1000000000000 key Up", 1, "too late"},
      {"86400001 key Up", 1, "the time 86400001 ms is too late"},
      {"86000000 key Up\n+400001 key Down", 2, "too late"},
      {"100 shot /tmp/x.png", 1, "relative to the folder of the run, not '/tmp/x.png'"},
      {"100 shot ../x.png", 1, "'../x.png' leaves it"},
      {"100 shot pictures/../../x.png", 1, "leaves it"},
      {"100 shot pictures/..", 1, "leaves it"},
      {"100 shot durlo.rec", 1,
       "a shot is a PNG picture, its name ending in .png, not 'durlo.rec'"},
      {"100 shot self.keys", 1, "ending in .png, not 'self.keys'"},
      {"100 shot .bashrc", 1, "ending in .png"},
      {"100 shot out/.png", 1, "ending in .png"},
      {"100 shot x.png/", 1, "ending in .png"},
      {"100 shot \x1B[2J.png", 1, "no control codes, as '\\x1B[2J.png'"},
      {"\n# comment\n\n100 jump", 4, "unknown action"},
      {"# durlo keys, clock 25:00:00, date 01-01-1987", 1, "first line reads"},
      {"# durlo keys, clock 13:00:00, date 02-30-1987", 1, "first line reads"},
  };
  for (const Case& c : cases) {
    try {
      key_scripts::parseKeyScript(c.text);
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const KeyScriptError& e) {
      EXPECT_EQ(e.line(), c.line) << c.text;
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos)
          << c.text << " -> " << e.what();
    }
  }
}

TEST(KeyScript, TheLastDayOfProgramTimeAndShotsBelowTheFolderAreAccepted) {
  // 86400000 ms is 24 * 60 * 60 * 1000, the last time allowed. a/../b.png goes up but not above
  // the starting folder, and its name is kept as written.
  const KeyScript s = key_scripts::parseKeyScript(
      "100 shot pictures/field.png\n+0 shot a/../b.png\n86400000 close\n");
  ASSERT_EQ(s.events.size(), 3u);
  EXPECT_EQ(s.events[0].file, "pictures/field.png");
  EXPECT_EQ(s.events[1].file, "a/../b.png");
  EXPECT_EQ(s.events[2].at, fromMilliseconds(86'400'000));
}

// What a message quotes of a script cannot act on the terminal, and stays short.
TEST(KeyScript, MessagesQuoteTheScriptsTextEscapedAndCut) {
  struct Case {
    std::string text;
    std::string says;
  };
  // The length 11 keeps the NUL, which would end a plain C string after A. A backslash is escaped
  // too, so script text cannot pass for one of the message's own escapes. The literal after 9B is
  // split because a following 2 would be read as another hex digit. Printable é stays as it is.
  const Case cases[] = {
      {"100 key \x1B]0;owned\x07", "'\\x1B]0;owned\\x07'"},
      {std::string("100 key A\0B", 11), "'A\\x00B'"},
      {"100 key \xC2\x9B"
       "2J",
       "'\\xC2\\x9B2J'"},  // the one-byte CSI, in UTF-8
      {"100 key a\\b", "'a\\x5Cb'"},
      {"100 jump\xFF", "'jump\\xFF'"},
      {"100 key \xC3\xA9t\xC3\xA9", "'\xC3\xA9t\xC3\xA9'"},
      {"100 key " + std::string(1'000'000, 'x'), "'" + std::string(40, 'x') + "...'"},
  };
  for (const Case& c : cases) {
    try {
      key_scripts::parseKeyScript(c.text);
      ADD_FAILURE() << "accepted: " << c.says;
    } catch (const KeyScriptError& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find(c.says), std::string::npos) << c.says << " -> " << what;
      EXPECT_LT(what.size(), 120u) << c.says;
      EXPECT_TRUE(std::none_of(what.begin(), what.end(), [](char b) {
        return static_cast<unsigned char>(b) < 0x20;
      })) << c.says;
    }
  }
}

// Only a regular file of a size a script can have is read; nothing else blocks or grows.
TEST(KeyScript, FilesThatAreNoScriptsAreRefusedUnread) {
  testing_support::TempDir dir;
  const auto fifo = dir.path() / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const auto large = dir.path() / "large.keys";
  testing_support::writeFile(large, "100 close\n");
  // Growing the file fills it with zero bytes, so it goes one byte over the limit without 16 MiB
  // of text being written.
  std::filesystem::resize_file(large, key_scripts::largestScriptBytes + 1);
  const std::pair<std::filesystem::path, const char*> cases[] = {
      {dir.path(), "not a regular file"},
      {"/dev/zero", "not a regular file"},
      {fifo, "not a regular file"},
      {large, "larger than a key script can be (16 MiB)"},
      {dir.path() / "absent.keys", "cannot read it: No such file"},
  };
  for (const auto& [path, says] : cases) {
    try {
      key_scripts::readKeyScript(path);
      ADD_FAILURE() << "read: " << path;
    } catch (const KeyScriptError& e) {
      EXPECT_EQ(e.line(), 0) << path;
      EXPECT_NE(std::string(e.what()).find(says), std::string::npos) << path << " -> " << e.what();
    }
  }
  // One byte less and the size is allowed, so the error has to come from the parser.
  std::filesystem::resize_file(large, key_scripts::largestScriptBytes);
  EXPECT_THROW(key_scripts::readKeyScript(large), KeyScriptError)
      << "a NUL-filled line is malformed";
}

TEST(KeyScript, ARecordingReadsBackAsTheSameKeysAndStart) {
  testing_support::TempDir dir;
  const auto path = dir.path() / "session.keys";
  const machine::LocalTime start{1987, 3, 5, 13, 5, 7, 620'000'000};  // shows 13:05:08
  // Times pass through nextScriptTime so that they are ones a script can hold; a raw 123456 might
  // not come back equal after being written. The two keys at one moment check that their order is
  // kept.
  const std::vector<std::pair<machine::Time, Key>> keys{
      {key_scripts::nextScriptTime(0), {0, 80}},
      {key_scripts::nextScriptTime(123'456), {13, 28}},
      {key_scripts::nextScriptTime(123'456), {'a', 30}},
      {key_scripts::nextScriptTime(9'999'999), machine::breakKey}};
  {
    key_scripts::KeyRecorder recorder(path, start);
    for (const auto& [at, key] : keys) recorder.key(at, key);
    recorder.close(key_scripts::nextScriptTime(20'000'000));
    recorder.key(30'000'000, {0, 72});  // after the close: not written
    EXPECT_FALSE(recorder.failed());
  }
  const std::string text = testing_support::readFile(path);
  // The month comes first: 03-05 is the fifth of March.
  EXPECT_TRUE(text.starts_with("# durlo keys, clock 13:05:08, date 03-05-1987\n")) << text;
  const KeyScript s = key_scripts::readKeyScript(path);
  ASSERT_TRUE(s.recordedStart);
  EXPECT_EQ(s.recordedStart->hour, 13);
  EXPECT_EQ(s.recordedStart->second, 8);
  EXPECT_EQ(s.recordedStart->day, 5);
  // The close adds one event; the key sent after it adds none.
  ASSERT_EQ(s.events.size(), keys.size() + 1);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(s.events[i].at, keys[i].first) << i;
    EXPECT_EQ(s.events[i].key, keys[i].second) << i;
  }
  EXPECT_EQ(s.events.back().action, Action::close);
  EXPECT_EQ(s.events.back().at, key_scripts::nextScriptTime(20'000'000));
}

// Line by line, a killed run keeps every key it recorded; in blocks (a file in memory), the
// lines arrive by the close, the same bytes.
TEST(KeyScript, ARecordingReachesItsFileLineByLineOrInBlocksWithTheSameBytes) {
  testing_support::TempDir dir;
  const machine::LocalTime start{1987, 3, 5, 13, 5, 7, 0};
  std::string written[2];
  for (const auto flush :
       {key_scripts::KeyRecorder::Flush::eachLine, key_scripts::KeyRecorder::Flush::inBlocks}) {
    const auto path = dir.path() / (flush == key_scripts::KeyRecorder::Flush::eachLine ? "a" : "b");
    key_scripts::KeyRecorder recorder(path, start, flush);
    recorder.key(key_scripts::nextScriptTime(1'000), {13, 28});
    // Read while the recorder is still open, which is where the two modes differ: one short line
    // is there already or still held back.
    const std::string meanwhile = testing_support::readFile(path);
    if (flush == key_scripts::KeyRecorder::Flush::eachLine) {
      EXPECT_TRUE(meanwhile.ends_with(" key 13:28\n")) << meanwhile;
    } else {
      EXPECT_EQ(meanwhile, "");
    }
    recorder.close(key_scripts::nextScriptTime(2'000));
    written[flush == key_scripts::KeyRecorder::Flush::eachLine ? 0 : 1] =
        testing_support::readFile(path);
  }
  EXPECT_EQ(written[0], written[1]);
  EXPECT_TRUE(written[1].ends_with(" close\n")) << written[1];
}

TEST(KeyScript, ScheduledScriptsDeliverKeysShotsAndTheClose) {
  hosts::VirtualClock clock;
  Recorded sink(clock);
  std::vector<std::pair<machine::Time, std::string>> shots;
  const KeyScript s = key_scripts::parseKeyScript("10 key Up\n10 shot a.png\n+5 key Down\n");
  key_scripts::scheduleScript(
      s, clock, sink,
      [&](const std::string& f) {
        shots.push_back({clock.now(), f});
      },
      true);
  // The keys and the shot come during this wait, which runs through 10, 10 and 10 + 5 ms in turn.
  clock.waitUntil(fromMilliseconds(100));
  ASSERT_EQ(sink.keys.size(), 2u);
  EXPECT_EQ(sink.keys[0], (std::pair{fromMilliseconds(10), machine::pc::up}));
  EXPECT_EQ(shots,
            (std::vector<std::pair<machine::Time, std::string>>{{fromMilliseconds(10), "a.png"}}));
  // No close in the script: the window closes a minute after its last event.
  clock.waitUntil(fromMilliseconds(15) + key_scripts::automaticCloseDelay - 1);
  // The close arrives as an exception out of the wait. The last event is at 15 ms, so the wait to
  // one tick before the delay's end must pass quietly and the next tick throws.
  EXPECT_THROW(clock.waitUntil(fromMilliseconds(15) + key_scripts::automaticCloseDelay),
               machine::CloseRequest);
}

// What a script may cost is counted in events: keys, typed characters and shots alike. Up to
// the number a script is whole; one event more is refused at the line that passes it.
TEST(KeyScript, AScriptOfMoreEventsThanItCanHaveIsRefusedAtItsLine) {
  const std::size_t most = key_scripts::largestScriptEvents;
  const std::string typed(most - 2, 'a');
  struct Case {
    std::string text;
    int line;  // 0: accepted, with `most` events
  };
  const Case cases[] = {
      {"0 type " + typed + "\n1 key Up\n2 shot x.png\n", 0},
      {"0 type " + typed + "\n1 key Up\n2 shot x.png\n3 close\n", 4},
      {"0 type " + typed + "\xC3\xA9\xC3\xA9\xC3\xA9\n", 1},
      {"0 type " + typed + "\n1 type abc\n", 2},
      {"0 type " + std::string(16 << 20, 'a') + "\n", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    try {
      const key_scripts::KeyScript script = key_scripts::parseKeyScript(c.text);
      EXPECT_EQ(c.line, 0) << "accepted";
      EXPECT_EQ(script.events.size(), most);
    } catch (const KeyScriptError& e) {
      EXPECT_EQ(e.line(), c.line);
      EXPECT_NE(std::string(e.what()).find("more than 500000 events"), std::string::npos)
          << e.what();
    }
  }
}

}  // namespace
