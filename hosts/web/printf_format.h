// What the page's vsnprintf can format: whole numbers, characters and texts only
// (integer_printf.cpp). A floating-point conversion would call formatting the page does not
// link; it is recognised beforehand so the page stops with a line that names the format.
#pragma once

#include <cstring>

namespace hosts::web {

// Whether `format` holds a floating-point conversion (%a, %e, %f, %g, either case), flags,
// width, precision and length letters skipped; "%%" is a plain percent sign.
inline bool formatsFloatingPoint(const char* format) {
  for (const char* at = std::strchr(format, '%'); at; at = std::strchr(at, '%')) {
    ++at;
    at += std::strspn(at, "-+ #0123456789.*'$hlLjztq");
    if (*at == '\0') return false;
    if (std::strchr("aAeEfFgG", *at)) return true;
    ++at;
  }
  return false;
}

}  // namespace hosts::web
