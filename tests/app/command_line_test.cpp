/*
 * Checks how a list of arguments becomes an Options value, or a CommandLineError whose text tells
 * the user what is wrong. Each test goes through one helper, and nothing is run with the options.
 * The accepted cases look at the resulting fields, while the refused ones look for a piece of the
 * message.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

app::Options parse(std::vector<std::string_view> args) {
  return app::parseCommandLine(args);
}

TEST(CommandLine, NoArgumentsIsThePlainGameInAWindow) {
  const app::Options o = parse({});
  EXPECT_FALSE(o.scale) << "the settings' size, or 3";
  EXPECT_FALSE(o.headless || o.fullscreen || o.mute || o.help || o.version);
  EXPECT_FALSE(o.keys || o.record || o.soundLog || o.clock || o.date);
}

TEST(CommandLine, ReadsEveryOptionInBothSpellings) {
  // Both ways of giving a value are mixed here, joined by an equals sign and as the next argument.
  const app::Options o =
      parse({"--scale=4", "--fullscreen", "--mute", "--headless", "--keys", "k.txt", "--clock",
             "13:05:07", "--date=03-05-1987", "--sound-log", "s.log", "--record=r.keys"});
  EXPECT_EQ(o.scale, 4);
  EXPECT_TRUE(o.fullscreen && o.mute && o.headless);
  EXPECT_EQ(*o.keys, "k.txt");
  EXPECT_EQ(o.clock->hour, 13);
  EXPECT_EQ(o.clock->second, 7);
  EXPECT_EQ(o.date->year, 1987);
  EXPECT_EQ(o.date->month, 3);
  EXPECT_EQ(*o.soundLog, "s.log");
  EXPECT_EQ(*o.record, "r.keys");
  // The same --headless without --keys is refused in the table of bad options below; --help lifts
  // that demand.
  EXPECT_TRUE(parse({"--headless", "--help"}).help);  // help needs nothing else
  EXPECT_TRUE(parse({"-h"}).help);
  EXPECT_TRUE(parse({"-v"}).version);
}

TEST(CommandLine, BadOptionsAndValuesSayWhy) {
  struct Case {
    std::vector<std::string_view> args;
    const char* says;
  };
  // Each row has one fault, so the rows for a bad time or date also give --headless and --keys.
  // The values sit just outside their ranges: 0 and 13 around 1 to 12, and 24:00:00 one second
  // after 23:59:59.
  const Case cases[] = {
      {{"--scale", "0"}, "--scale takes a whole number from 1 to 12, not '0'"},
      {{"--scale", "13"}, "not '13'"},
      {{"--scale", "2x"}, "not '2x'"},
      {{"--scale"}, "--scale needs a value"},
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"-x"}, "unknown option '-x'"},
      {{"-hv"}, "unknown option '-hv'"},
      {{"game.bas"}, "unexpected argument 'game.bas'"},
      {{"--mute=yes"}, "--mute takes no value"},
      {{"--headless"}, "--headless needs --keys FILE"},
      {{"--keys", ""}, "--keys needs a file name"},
      {{"--headless", "--keys", "k", "--clock", "24:00:00"},
       "--clock takes a time of day hh:mm:ss"},
      {{"--headless", "--keys", "k", "--date", "02-30-1987"}, "--date takes a calendar date"},
      {{"--clock", "12:00:00"}, "virtual clock of --headless runs"},
  };
  for (const Case& c : cases) {
    try {
      // A row that is wrongly accepted is reported by the next line, and the loop goes on to the
      // remaining rows.
      parse(c.args);
      ADD_FAILURE() << "accepted: " << c.says;
    } catch (const app::CommandLineError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
    }
  }
}

}  // namespace
