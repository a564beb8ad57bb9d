#include "machine/cp437.h"

#include <gtest/gtest.h>

#include "machine/pc_keys.h"

namespace {

TEST(TypedText, BecomesCodePage437AndLosesWhatItLacks) {
  struct Case {
    const char* utf8;
    const char* cp437;
  };
  const Case cases[] = {
      {"Paul 8", "Paul 8"},
      {"H\xC3\xA9l\xC3\xA8ne", "H\x82l\x8Ane"},                  // é è
      {"\xC2\xAB\xC2\xBB\xC2\xB7", "\xAE\xAF\xFA"},              // « » ·
      {"\xE2\x96\x88\xE2\x96\x80\xE2\x8C\x82", "\xDB\xDF\x7F"},  // █ ▀ ⌂
      {"\xC2\xA0", "\xFF"},                                      // no-break space
      {"a\xE2\x82\xAC"
       "b",
       "ab"},                // € is not in the code page
      {"\xE2\x99\xAA", ""},  // ♪ is the glyph of code 13, which only Enter types
      {"\t\r\x1B", ""},      // control codes come from keys, not from text
      {"a\xFF"
       "b\xC3",
       "ab"},                    // broken UTF-8 loses only itself
      {"\xF0\x9F\x90\x8D", ""},  // a snake emoji
  };
  for (const Case& c : cases) EXPECT_EQ(machine::utf8ToCp437(c.utf8), c.cp437) << c.utf8;
}

TEST(TextForTheTerminal, ShowsEachCodeAsTheScreenDrawsIt) {
  EXPECT_EQ(machine::cp437ToUtf8("Fichier DURLO.REC absent"), "Fichier DURLO.REC absent");
  EXPECT_EQ(machine::cp437ToUtf8("H\x82l\x8Ane \xAE\xDB\x7F\xFF"),
            "H\xC3\xA9l\xC3\xA8ne \xC2\xAB\xE2\x96\x88\xE2\x8C\x82\xC2\xA0");
  EXPECT_EQ(machine::cp437ToUtf8(std::string("a\x1B]\x07\0b", 6)), "a?]??b");
  // Every printable code comes back through the typed-text conversion.
  for (int code = 32; code < 256; ++code) {
    const std::string one(1, static_cast<char>(code));
    EXPECT_EQ(machine::utf8ToCp437(machine::cp437ToUtf8(one)), one) << code;
  }
}

TEST(TypedText, EachCharacterPairsWithItsKeyOnTheUsLayout) {
  using machine::pc::scanOfCharacter;
  EXPECT_EQ(scanOfCharacter('a'), 30);
  EXPECT_EQ(scanOfCharacter('A'), 30);
  EXPECT_EQ(scanOfCharacter('1'), 2);
  EXPECT_EQ(scanOfCharacter('!'), 2);
  EXPECT_EQ(scanOfCharacter('*'), 9);
  EXPECT_EQ(scanOfCharacter(' '), 57);
  EXPECT_EQ(scanOfCharacter('\\'), 43);
  EXPECT_EQ(scanOfCharacter('/'), 53);
  EXPECT_EQ(scanOfCharacter(13), 28);
  EXPECT_EQ(scanOfCharacter(130), 0);
  EXPECT_EQ(machine::pc::keyNamed("pgdn"), machine::pc::pageDown);
  EXPECT_EQ(machine::pc::keyNamed("F10"), (machine::Key{0, 68}));
  EXPECT_FALSE(machine::pc::keyNamed("F11"));
}

}  // namespace
