/*
 * Runs formatsFloatingPoint over a table of printf formats, expecting true just where a conversion
 * takes a floating-point argument.
 */
#include "hosts/web/printf_format.h"

#include <gtest/gtest.h>

namespace hosts::web {
namespace {

TEST(PageFormat, AFloatingPointConversionIsRecognisedAndNothingElse) {
  struct Case {
    const char* format;
    bool floating;
  };
  for (const Case& c : {
           // A doubled percent sign is literal text, so "%%f" converts nothing, while "%%%g" is a
           // literal percent and then a real %g.
           Case{"", false},
           Case{"%s: %d", false},
           Case{"\\x%02X", false},
           Case{"%lld %zu %c %p %%f", false},
           Case{"100%", false},
           Case{"%f", true},
           Case{"%.3f", true},
           Case{"value %-+ #12.4Lg.", true},
           Case{"%s %e", true},
           Case{"%A", true},
           Case{"%%%g", true},
           Case{"%*.*F", true},
       }) {
    EXPECT_EQ(formatsFloatingPoint(c.format), c.floating) << c.format;
  }
}

}  // namespace
}  // namespace hosts::web
