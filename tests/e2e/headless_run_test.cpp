// Whole runs of the built program, headless, with key scripts: its pictures against golden
// pictures made by the program and looked at by a person, its sound log against the tunes
// as written, and its exit statuses and messages.
//
// To make the golden pictures again after a deliberate change of a picture:
//     DURLO_UPDATE_GOLDEN=1 build/debug/tests/test_e2e --gtest_filter='HeadlessRun.Golden*'
// then look at every changed file under tests/e2e/golden/ before committing it.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "e2e_support.h"
#include "support/records_text.h"
#include "support/test_support.h"

namespace {

using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

// The fixed clock and date of every scripted run, so that the clock digits and the random
// sequence (seeded from the seconds) are the same on every machine.
const std::vector<std::string> fixedClock{"--clock", "13:05:07", "--date", "03-05-1987"};

class HeadlessRun : public ::testing::Test {
 protected:
  void SetUp() override { e2e::copyShippedRecords(dir.path()); }

  // Runs the script in the temporary directory with the fixed clock.
  e2e::Result durlo(const std::string& script, std::vector<std::string> more = {}) {
    writeFile(dir.path() / "keys.txt", script);
    std::vector<std::string> args{e2e::binary(), "--headless", "--keys", "keys.txt"};
    args.insert(args.end(), fixedClock.begin(), fixedClock.end());
    args.insert(args.end(), more.begin(), more.end());
    return e2e::run({args, dir.path()});
  }

  machine::Screen::Pixels shot(const std::string& name) {
    const auto picture = e2e::readShot(dir.path() / name);
    EXPECT_TRUE(picture) << "no shot " << name;
    return picture.value_or(machine::Screen::Pixels{});
  }

  // The shot against its golden picture (made anew with DURLO_UPDATE_GOLDEN=1).
  void expectGolden(const std::string& name) {
    const std::filesystem::path made = dir.path() / name;
    const std::filesystem::path golden = e2e::goldenDir() / name;
    const auto actual = e2e::readShot(made);
    ASSERT_TRUE(actual) << "the run wrote no shot " << name;
    if (const char* update = std::getenv("DURLO_UPDATE_GOLDEN"); update && *update == '1') {
      std::filesystem::copy_file(made, golden, std::filesystem::copy_options::overwrite_existing);
      return;
    }
    const auto expected = e2e::readShot(golden);
    ASSERT_TRUE(expected) << "no golden picture " << golden << " (DURLO_UPDATE_GOLDEN=1 makes it)";
    int differing = 0;
    int first = -1;
    for (std::size_t i = 0; i < actual->size(); ++i) {
      if ((*actual)[i] != (*expected)[i]) {
        if (first < 0) first = static_cast<int>(i);
        ++differing;
      }
    }
    if (differing > 0) {
      const auto kept = testing_support::outputPath(name);
      std::filesystem::copy_file(made, kept, std::filesystem::copy_options::overwrite_existing);
      ADD_FAILURE() << name << ": " << differing << " pixels differ, the first at ("
                    << first % machine::Screen::width << ", " << first / machine::Screen::width
                    << "); the picture made is " << kept;
    }
  }

  TempDir dir;
};

struct LogEntry {
  long start;
  int frequency;
  int units;
  std::string mode;
  bool operator==(const LogEntry&) const = default;
};

std::vector<LogEntry> readSoundLog(const std::filesystem::path& path) {
  std::vector<LogEntry> entries;
  std::istringstream in(readFile(path));
  LogEntry e;
  while (in >> e.start >> e.frequency >> e.units >> e.mode) entries.push_back(e);
  return entries;
}

// The first place where `wanted` (frequency, units, mode) stands in the log, in a row.
std::ptrdiff_t find(const std::vector<LogEntry>& log, const std::vector<LogEntry>& wanted) {
  for (std::size_t i = 0; i + wanted.size() <= log.size(); ++i) {
    bool same = true;
    for (std::size_t k = 0; k < wanted.size() && same; ++k) {
      same = log[i + k].frequency == wanted[k].frequency && log[i + k].units == wanted[k].units &&
             log[i + k].mode == wanted[k].mode;
    }
    if (same) return static_cast<std::ptrdiff_t>(i);
  }
  return -1;
}

// Option 1, started at 1 s; the snake turned up after the start tune runs into the frame.
const std::string gameScript =
    "1000 key Enter\n"
    "2900 shot field.png\n"
    "3100 key Up\n"
    "5540 shot death.png\n"
    "8500 shot message.png\n"
    "11500 shot menu.png\n"
    "+500 close\n";

TEST_F(HeadlessRun, GoldenTitleWithTheFirstMenu) {
  const e2e::Result r = durlo("500 shot title_menu.png\n");
  EXPECT_EQ(r.status, 0) << r.err;
  expectGolden("title_menu.png");
  const auto picture = shot("title_menu.png");
  EXPECT_TRUE(e2e::rowShows(picture, 12, 5, "OPTIONS       MEILLEURS SCORES"));
  EXPECT_TRUE(e2e::rowShows(picture, 24, 1, "ZAMBOR k."));
  EXPECT_TRUE(e2e::rowShows(picture, 24, 31, "13:05:07"));
}

TEST_F(HeadlessRun, GoldenFieldOfEachOptionAtTheEndOfItsStartTune) {
  for (int option = 1; option <= 5; ++option) {
    SCOPED_TRACE(option);
    std::string script;
    for (int k = 1; k < option; ++k) script += std::to_string(200 + 100 * k) + " key Down\n";
    const std::string name = "field_" + std::to_string(option) + ".png";
    script += "1000 key Enter\n2900 shot " + name + "\n+100 close\n";
    const e2e::Result r = durlo(script);
    EXPECT_EQ(r.status, 0) << r.err;
    expectGolden(name);
    EXPECT_TRUE(e2e::cellShows(shot(name), 24, 28, static_cast<std::uint8_t>('0' + option)));
  }
}

TEST_F(HeadlessRun, GoldenDeathEndOfGameMessageAndTheMenuAfterAGame) {
  const e2e::Result r = durlo(gameScript);
  EXPECT_EQ(r.status, 0) << r.err;
  expectGolden("death.png");
  expectGolden("message.png");
  expectGolden("menu.png");
  EXPECT_TRUE(e2e::rowShows(shot("message.png"), 22, 5, " PERDU ! "));
  const auto menu = shot("menu.png");
  EXPECT_TRUE(e2e::rowShows(menu, 21, 10, "Votre nom:"));
  EXPECT_TRUE(e2e::rowShows(menu, 24, 2, "SCORE"));
}

TEST_F(HeadlessRun, GoldenErrorScreenOfAMissingRecordsFile) {
  std::filesystem::remove(dir.path() / "durlo.rec");
  const e2e::Result r = durlo("300 shot missing_records.png\n400 key Enter\n");
  EXPECT_EQ(r.status, 1) << "the error handler ends the program with 1";
  EXPECT_EQ(r.err, "durlo: error 53: there is no durlo.rec in " +
                       std::filesystem::canonical(dir.path()).string() +
                       "; start durlo in the folder of its records file, or name that folder "
                       "with --records-dir DIR\n");
  expectGolden("missing_records.png");
  const auto picture = shot("missing_records.png");
  EXPECT_TRUE(e2e::rowShows(picture, 12, 1, "ERREUR !"));
  EXPECT_TRUE(e2e::rowShows(picture, 13, 1, "Fichier DURLO.REC absent"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "durlo.rec"));
}

TEST_F(HeadlessRun, SoundLogHoldsTheStartTuneAndTheDeathTones) {
  const e2e::Result r = durlo(gameScript, {"--sound-log", "sound.log"});
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<LogEntry> log = readSoundLog(dir.path() / "sound.log");
  ASSERT_FALSE(log.empty());
  const std::vector<LogEntry> tune{{0, 523, 102, "fg"}, {0, 0, 34, "fg"},    {0, 523, 205, "fg"},
                                   {0, 0, 68, "fg"},    {0, 587, 102, "fg"}, {0, 0, 34, "fg"},
                                   {0, 784, 102, "fg"}, {0, 0, 34, "fg"},    {0, 659, 102, "fg"},
                                   {0, 0, 34, "fg"},    {0, 784, 102, "fg"}, {0, 0, 34, "fg"},
                                   {0, 523, 205, "fg"}, {0, 0, 68, "fg"}};
  const std::ptrdiff_t t = find(log, tune);
  ASSERT_EQ(t, 0) << "the start tune is the first sound of the run";
  for (std::size_t k = 1; k < tune.size(); ++k) {
    EXPECT_EQ(log[k].start, log[k - 1].start + log[k - 1].units) << "the tune plays without gaps";
  }
  std::vector<LogEntry> death;
  for (int i = 1; i <= 31; ++i) death.push_back({0, 80 * i, 32, "fg"});
  const std::ptrdiff_t d = find(log, death);
  ASSERT_GT(d, t) << "the 31 rising death tones follow";
  for (std::size_t k = 1; k < death.size(); ++k) {
    const LogEntry& before = log[static_cast<std::size_t>(d) + k - 1];
    EXPECT_GE(log[static_cast<std::size_t>(d) + k].start, before.start + before.units);
  }
  // Then the loss tone of the end of game.
  ASSERT_LT(static_cast<std::size_t>(d) + 31, log.size());
  EXPECT_EQ(log[static_cast<std::size_t>(d) + 31],
            (LogEntry{log[static_cast<std::size_t>(d) + 31].start, 99, 256, "fg"}));
}

TEST_F(HeadlessRun, TwoRunsOfOneScriptGiveTheSameBytes) {
  std::vector<std::string> pictures, logs;
  for (int run = 0; run < 2; ++run) {
    const e2e::Result r = durlo(gameScript, {"--sound-log", "sound.log"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::string all;
    for (const char* name : {"field.png", "death.png", "message.png", "menu.png"}) {
      all += readFile(dir.path() / name);
      std::filesystem::remove(dir.path() / name);
    }
    pictures.push_back(all);
    logs.push_back(readFile(dir.path() / "sound.log"));
  }
  EXPECT_EQ(pictures[0], pictures[1]);
  EXPECT_EQ(logs[0], logs[1]);
  EXPECT_FALSE(logs[0].empty());
}

TEST_F(HeadlessRun, QuitEntryEndsWithZeroAndWritesNothingWithoutARecord) {
  const std::string before = readFile(dir.path() / "durlo.rec");
  const e2e::Result r = durlo("500 key Up\n600 key Enter\n");  // entry 1 -> "F fin"
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(readFile(dir.path() / "durlo.rec"), before);
}

TEST_F(HeadlessRun, ClosingDuringARecordGameKeepsTheRecord) {
  // Option 5 scores on its own; its shipped record is 0, so the first point beats it.
  const std::string before = readFile(dir.path() / "durlo.rec");
  const e2e::Result r = durlo("300 key Up\n400 key Up\n500 key Enter\n6000 close\n");
  EXPECT_EQ(r.status, 0) << r.err;
  const std::string after = readFile(dir.path() / "durlo.rec");
  ASSERT_EQ(after.size(), 128u);
  EXPECT_NE(after, before);
  // Option 5's line: its score, " »", nine blanks, " 05·03·87".
  const std::string line5 = after.substr(1 + 4 * 23, 23);
  EXPECT_NE(line5.substr(0, 3), "000");
  EXPECT_EQ(line5.substr(3),
            " \xAF          05\xFA"
            "03\xFA"
            "87");
}

TEST_F(HeadlessRun, RecordingAHeadlessRunReplaysAsTheSameRun) {
  const e2e::Result first = durlo("1000 key Enter\n+2100 type 8H\n3500 key 0:80\n9000 close\n",
                                  {"--record", "session.keys", "--sound-log", "first.log"});
  ASSERT_EQ(first.status, 0) << first.err;
  const std::string recording = readFile(dir.path() / "session.keys");
  EXPECT_TRUE(recording.starts_with("# durlo keys, clock 13:05:07, date 03-05-1987\n"))
      << recording;
  EXPECT_NE(recording.find(" key 56:9\n"), std::string::npos) << recording;  // "8" as a raw pair
  EXPECT_TRUE(recording.ends_with("9000 close\n")) << recording;
  // Replayed without --clock or --date: the recording's first line gives them.
  const e2e::Result again =
      e2e::run({{e2e::binary(), "--headless", "--keys", "session.keys", "--sound-log", "again.log"},
                dir.path()});
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(readFile(dir.path() / "again.log"), readFile(dir.path() / "first.log"));
}

TEST(CommandLineOfTheProgram, BadOptionsAndScriptsStopBeforeTheStart) {
  struct Case {
    std::vector<std::string> args;
    std::string script;  // written to keys.txt when not empty
    int status;
    std::string says;  // on the first line of standard error
  };
  const Case cases[] = {
      {{"--bogus"}, "", 2, "durlo: unknown option '--bogus'"},
      {{"--scale", "0"}, "", 2, "durlo: --scale takes a whole number from 1 to 12, not '0'"},
      {{"--headless"}, "", 2, "durlo: --headless needs --keys FILE"},
      {{"--clock", "10:00:00"}, "", 2, "virtual clock of --headless runs"},
      {{"--headless", "--keys", "absent.txt"}, "", 2, "durlo: absent.txt: cannot read it"},
      {{"--headless", "--keys", "keys.txt"},
       "100 key Enter\n+10 jump\n",
       2,
       "durlo: keys.txt:2: unknown action 'jump'"},
      {{"--headless", "--keys", "keys.txt"},
       "# x\n\n100 key Upp\n",
       2,
       "durlo: keys.txt:3: unknown key name 'Upp'"},
      {{"--headless", "--keys", "keys.txt"},
       "100 key Up\n50 key Down\n",
       2,
       "durlo: keys.txt:2: the time 50 ms comes before"},
      {{"--headless", "--keys", "keys.txt", "--sound-log", "no/such/dir/s.log"},
       "100 close\n",
       2,
       "durlo: cannot write the sound log no/such/dir/s.log"},
      {{"--headless", "--keys", "keys.txt", "--record", "no/such/dir/r.keys"},
       "100 close\n",
       2,
       "durlo: cannot write no/such/dir/r.keys"},
      {{"--headless", "--keys", "keys.txt", "--sound-log", "keys.txt"},
       "100 close\n",
       2,
       "durlo: --sound-log keys.txt names the key script; it would be written over"},
      {{"--headless", "--keys", "keys.txt", "--record", "./keys.txt"},
       "100 close\n",
       2,
       "names the key script"},
      {{"--headless", "--keys", "keys.txt", "--record", "link.keys"},
       "100 close\n",
       2,
       "durlo: --record link.keys names the key script"},
      {{"--headless", "--keys", "keys.txt", "--sound-log", "out", "--record", "./out"},
       "100 close\n",
       2,
       "durlo: --record ./out names the sound log's file"},
      {{"--headless", "--keys", "keys.txt", "--sound-log", "durlo.rec"},
       "100 close\n",
       2,
       "durlo: --sound-log durlo.rec names the records file; it would be written over"},
      {{"--headless", "--keys", "keys.txt", "--record", "durlo.rec"},
       "100 close\n",
       2,
       "durlo: --record durlo.rec names the records file"},
      {{"--headless", "--keys", "keys.txt", "--records-dir", "recs", "--sound-log",
        "recs/durlo.rec"},
       "100 close\n",
       2,
       "recs/durlo.rec names the records file"},
      {{"--headless", "--keys", "keys.txt", "--record", "x.png"},
       "100 shot x.png\n+100 close\n",
       2,
       "durlo: the shot x.png of line 1 names the recording's file; it would be written over"},
      {{"--headless", "--keys", "keys.txt"},
       "0 shot durlo.rec\n",
       2,
       "durlo: keys.txt:1: a shot is a PNG picture, its name ending in .png, not 'durlo.rec'"},
      {{"--headless", "--keys", "keys.txt"},
       "10 shot keys.txt\n",
       2,
       "durlo: keys.txt:1: a shot is a PNG picture"},
      {{"--headless", "--keys", "."}, "", 2, "durlo: .: not a regular file"},
      {{"--headless", "--keys", "/dev/zero"}, "", 2, "durlo: /dev/zero: not a regular file"},
      {{"--headless", "--keys", "keys.txt"},
       "100 shot /tmp/durlo-shot.png\n",
       2,
       "durlo: keys.txt:1: a shot's file name is relative to the folder of the run"},
      {{"--headless", "--keys", "keys.txt"},
       "100 shot ../../durlo-shot.png\n",
       2,
       "durlo: keys.txt:1: a shot stays inside the folder of the run"},
      {{"--headless", "--keys", "keys.txt"},
       "100 key \x1B]0;x\x07\n",
       2,
       "durlo: keys.txt:1: unknown key name '\\x1B]0;x\\x07'"},
      {{"--headless", "--keys", "keys.txt", "--records-dir", "no/such/dir"},
       "100 close\n",
       2,
       "durlo: cannot play in the records folder no/such/dir: No such file"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    e2e::copyShippedRecords(dir.path());
    if (!c.script.empty()) writeFile(dir.path() / "keys.txt", c.script);
    std::filesystem::create_symlink("keys.txt", dir.path() / "link.keys");
    std::filesystem::create_directory(dir.path() / "recs");
    e2e::copyShippedRecords(dir.path() / "recs");
    std::vector<std::string> args{e2e::binary()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const e2e::Result r = e2e::run({args, dir.path()});
    SCOPED_TRACE(c.says);
    EXPECT_EQ(r.status, c.status);
    const std::string firstLine = r.err.substr(0, r.err.find('\n'));
    EXPECT_NE(firstLine.find(c.says), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "durlo-0001.png"));
    if (!c.script.empty()) {
      EXPECT_EQ(readFile(dir.path() / "keys.txt"), c.script);
    }
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "out"));
    for (const auto& folder : {dir.path(), dir.path() / "recs"}) {
      EXPECT_EQ(readFile(folder / "durlo.rec"), testing_support::shippedRecords());
    }
  }
}

// A shot goes into the run's folder or below it, and no symbolic link on the way takes it
// elsewhere: a replay someone else wrote, run among the player's files, writes none of them.
TEST(CommandLineOfTheProgram, AShotThroughASymbolicLinkIsRefusedAndTheRunGoesOn) {
  TempDir dir, elsewhere;
  e2e::copyShippedRecords(dir.path());
  std::filesystem::create_directory(dir.path() / "sub");
  e2e::copyShippedRecords(dir.path() / "sub");
  std::filesystem::create_symlink(elsewhere.path(), dir.path() / "sub" / "out");
  writeFile(elsewhere.path() / "x.png", "the player's");
  std::filesystem::create_symlink(elsewhere.path() / "x.png", dir.path() / "link.png");
  writeFile(dir.path() / "keys.txt",
            "300 shot sub/out/x.png\n+10 shot link.png\n+10 shot sub/fine.png\n+10 close\n");
  const e2e::Result r = e2e::run(
      {{e2e::binary(), "--headless", "--keys", "keys.txt", "--records-dir", "sub"}, dir.path()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err,
            "durlo: cannot write the picture sub/out/x.png: sub/out is a symbolic link\n"
            "durlo: cannot write the picture link.png: link.png is a symbolic link\n");
  EXPECT_EQ(readFile(elsewhere.path() / "x.png"), "the player's");
  EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "link.png"));
  EXPECT_TRUE(e2e::readShot(dir.path() / "sub" / "fine.png")) << "the shots that may be, are";
}

// A sound log or recording that is not whole is no success, though the game itself ran.
TEST(CommandLineOfTheProgram, OutputsThatCannotBeWrittenWholeEndWithStatusThree) {
  for (const char* flag : {"--sound-log", "--record"}) {
    TempDir dir;
    e2e::copyShippedRecords(dir.path());
    writeFile(dir.path() / "keys.txt", "1000 key Enter\n+3000 close\n");
    std::vector<std::string> args{e2e::binary(), "--headless", "--keys",
                                  "keys.txt",    flag,         "/dev/full"};
    args.insert(args.end(), fixedClock.begin(), fixedClock.end());
    const e2e::Result r = e2e::run({args, dir.path()});
    SCOPED_TRACE(flag);
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.err.find("could not be written whole"), std::string::npos) << r.err;
  }
}

// Whether a process has a handler of its own for `number` (its status in /proc says so).
bool catches(pid_t pid, int number) {
  std::istringstream status(readFile("/proc/" + std::to_string(pid) + "/status"));
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("SigCgt:")) {
      return (std::stoull(line.substr(7), nullptr, 16) >> (number - 1) & 1) != 0;
    }
  }
  return false;
}

// A stop signal, the closing of the terminal included, ends a run as the window's close does.
TEST_F(HeadlessRun, StopSignalsEndTheRunThroughTheClose) {
  writeFile(dir.path() / "keys.txt", "86400000 close\n");  // a whole day in the menu
  for (const int number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(strsignal(number));
    std::vector<std::string> args{e2e::binary(), "--headless", "--keys", "keys.txt"};
    args.insert(args.end(), fixedClock.begin(), fixedClock.end());
    e2e::Process game({args, dir.path()});
    ASSERT_TRUE(e2e::waitFor([&] { return catches(game.pid(), number); }));
    game.signal(number);
    const e2e::Result r = game.wait(std::chrono::seconds(10));
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.status, 0) << r.err;
  }
}

// The play command keeps the records in the player's data folder and takes the files the
// player names from the folder it was started in. The data folder is the game's own: an
// absolute XDG_DATA_HOME, else ~/.local/share (a relative one is ignored, as the game ignores
// it, and no records file is made wherever the command was started).
TEST(PlayCommand, PlaysInTheDataFolderWithTheFilesNamedFromWhereItStarted) {
  const struct {
    const char* name;
    std::optional<std::string> dataHome;  // nothing: unset; "/" first: below the test's folder
    const char* data;                     // the records' folder, below the test's folder
  } cases[] = {
      {"unset", std::nullopt, "home/.local/share/durlo"},
      {"empty", "", "home/.local/share/durlo"},
      {"relative", "rel", "home/.local/share/durlo"},
      {"absolute", "/data", "data/durlo"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const auto player = dir.path() / "player";
    const auto data = dir.path() / c.data;
    std::filesystem::create_directories(player / "pictures");
    writeFile(player / "keys.txt", "1000 key Enter\n2900 shot pictures/field.png\n+100 close\n");
    // The launcher as installed: beside the game, the shipped records where it looks for them.
    const auto bin = dir.path() / "bin";
    std::filesystem::create_directories(bin);
    std::string launcher = readFile(e2e::sourceDir() / "data/durlo-play.in");
    const std::string from = "@DURLO_RECORDS_FROM_BIN@";
    launcher.replace(launcher.find(from), from.size(), "durlo.rec");
    const auto play = bin / "durlo-play";
    writeFile(play, launcher);
    std::filesystem::permissions(play, std::filesystem::perms::owner_all);
    std::filesystem::create_symlink(e2e::binary(), bin / "durlo");
    e2e::copyShippedRecords(bin);
    std::vector<std::string> args{play.string(), "--headless", "--keys",   "keys.txt",
                                  "--sound-log", "sound.log",  "--record", "again.keys"};
    args.insert(args.end(), fixedClock.begin(), fixedClock.end());
    std::optional<std::string> dataHome = c.dataHome;
    if (dataHome && dataHome->starts_with('/')) dataHome = dir.path().string() + *dataHome;
    const e2e::Result r = e2e::run(
        {args, player, {{"HOME", (dir.path() / "home").string()}, {"XDG_DATA_HOME", dataHome}}});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(e2e::readShot(player / "pictures/field.png"));
    EXPECT_FALSE(readFile(player / "sound.log").empty());
    EXPECT_TRUE(readFile(player / "again.keys").starts_with("# durlo keys"));
    EXPECT_EQ(readFile(data / "durlo.rec"), readFile(e2e::sourceDir() / "data/durlo.rec"));
    EXPECT_FALSE(std::filesystem::exists(data / "sound.log"));
    EXPECT_FALSE(std::filesystem::exists(data / "pictures"));
    EXPECT_FALSE(std::filesystem::exists(player / "rel")) << "no records where it started";
  }
}

TEST(CommandLineOfTheProgram, HelpAndVersionGoToStandardOutput) {
  for (const char* asked : {"--help", "-h"}) {
    const e2e::Result help = e2e::run({{e2e::binary(), asked}});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.starts_with("usage: durlo")) << help.out;
    EXPECT_NE(help.out.find("--sound-log FILE"), std::string::npos);
    EXPECT_NE(help.out.find("3 when\nthe game ran but its sound log or recording could not be "
                            "written whole"),
              std::string::npos)
        << help.out;
  }
  for (const char* asked : {"--version", "-v"}) {
    const e2e::Result version = e2e::run({{e2e::binary(), asked}});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "durlo " DURLO_VERSION "\n");
  }
}

// A bad command line is one line and where to look, not the whole help.
TEST(CommandLineOfTheProgram, ABadOptionIsOneLineAndThePointerToTheHelp) {
  const e2e::Result r = e2e::run({{e2e::binary(), "--bogus"}});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "durlo: unknown option '--bogus'\nTry 'durlo --help' for more information.\n");
}

// Only a window run loads the window host and SDL with it: the dynamic loader's own report of
// the files it opens says which libraries each run loaded.
TEST(CommandLineOfTheProgram, OnlyAWindowRunLoadsSdl) {
  testing_support::TempDir dir;
  e2e::copyShippedRecords(dir.path());
  writeFile(dir.path() / "quit.keys", "100 close\n");
  const e2e::Environment loaderReport{
      {"LD_DEBUG", "files"}, {"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}};
  const auto loadsSdl = [&](std::vector<std::string> args) {
    args.insert(args.begin(), e2e::binary());
    const e2e::Result r = e2e::run({args, dir.path(), loaderReport});
    return r.err.find("libSDL2") != std::string::npos;
  };
  EXPECT_FALSE(loadsSdl({"--version"}));
  EXPECT_FALSE(loadsSdl({"--help"}));
  EXPECT_FALSE(loadsSdl({"--headless", "--keys", "quit.keys"}));
  EXPECT_TRUE(loadsSdl({"--keys", "quit.keys"}));  // a window, which finds no display
}

// No session to show a window in, or one that does not answer: no window that nobody sees.
TEST(CommandLineOfTheProgram, WithoutADisplayItSaysSoInOneLineAndSuggestsHeadless) {
  const std::pair<const char*, e2e::Environment> cases[] = {
      {"no session", {{"DISPLAY", std::nullopt}}},
      {"a server that does not answer", {{"DISPLAY", ":4711"}}},
  };
  for (const auto& [what, environment] : cases) {
    SCOPED_TRACE(what);
    TempDir dir;
    e2e::copyShippedRecords(dir.path());
    e2e::Environment env{{"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", std::nullopt}};
    env.insert(env.end(), environment.begin(), environment.end());
    const e2e::Result r = e2e::run({{e2e::binary()}, dir.path(), env}, std::chrono::seconds(20));
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.err.find("durlo: no display to open a window on"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
  }
}

}  // namespace
