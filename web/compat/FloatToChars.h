#pragma once

// Forced into every source of the page's build. The C++ library emscripten
// ships with has std::to_chars for whole numbers only; the SVG writer needs
// it for fixed-point doubles. This gives that one form, with the same digits:
// printf rounds exactly as to_chars does, and the page's C library uses the
// "C" locale, so the point is always a point.

#include <charconv>
#include <version>

#if !defined(__cpp_lib_to_chars)
#include <cstdio>
#include <system_error>

namespace std {

inline to_chars_result to_chars(char* first, char* last, double value, chars_format format, int precision)
{
    if (format != chars_format::fixed || precision < 0) return {last, errc::invalid_argument};
    const int size = std::snprintf(nullptr, 0, "%.*f", precision, value);
    if (size < 0 || size > last - first) return {last, errc::value_too_large};
    // snprintf writes a terminating zero, which may not fit behind the digits.
    char spare[400];
    if (static_cast<std::size_t>(size) >= sizeof spare) return {last, errc::value_too_large};
    std::snprintf(spare, sizeof spare, "%.*f", precision, value);
    for (int i = 0; i < size; ++i) first[i] = spare[i];
    return {first + size, errc{}};
}

}  // namespace std
#endif
