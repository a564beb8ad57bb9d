// The page's vsnprintf, the C library's formatting into a buffer, is the library's own for
// whole numbers and texts only (Emscripten's vsniprintf). What reaches it in the page is the
// C++ library's messages ("%s", "%d") and the key scripts' escapes ("\x%02X"), and the full
// one would bring in printf's floating-point formatting and its 128-bit arithmetic. Nothing in
// the page may format a floating-point number through printf (std::to_string of a double
// among them): such a call stops the page with a line naming its format.
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include "hosts/web/printf_format.h"

extern "C" {
int vsniprintf(char* text, std::size_t size, const char* format, va_list arguments);
// What every call of vsnprintf in the page's program calls instead (the link's
// --wrap=vsnprintf).
int __wrap_vsnprintf(char* text, std::size_t size, const char* format, va_list arguments);
}

int __wrap_vsnprintf(char* text, std::size_t size, const char* format, va_list arguments) {
  if (hosts::web::formatsFloatingPoint(format)) {
    std::fputs("durlo: the page cannot print a floating-point number (format \"", stderr);
    std::fputs(format, stderr);
    std::fputs("\")\n", stderr);
    std::abort();
  }
  return vsniprintf(text, size, format, arguments);
}
