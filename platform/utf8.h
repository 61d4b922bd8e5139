// Well-formed UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF. The art reader
// checks its strings with it, the store its texts before writing them itself.
#pragma once
#include <cstddef>
#include <string_view>

namespace plat {

// Length of the well-formed UTF-8 sequence that starts at `at` (before `end`), 0 if none does.
inline size_t utf8SequenceLength(const char* at, const char* end) {
  auto in = [&](size_t i, unsigned lo, unsigned hi) {
    return at + i < end && static_cast<unsigned char>(at[i]) >= lo && static_cast<unsigned char>(at[i]) <= hi;
  };
  if (at >= end) return 0;
  unsigned c = static_cast<unsigned char>(*at);
  if (c < 0x80) return 1;
  if (c >= 0xC2 && c <= 0xDF) return in(1, 0x80, 0xBF) ? 2 : 0;
  if (c == 0xE0) return in(1, 0xA0, 0xBF) && in(2, 0x80, 0xBF) ? 3 : 0;
  if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) return in(1, 0x80, 0xBF) && in(2, 0x80, 0xBF) ? 3 : 0;
  if (c == 0xED) return in(1, 0x80, 0x9F) && in(2, 0x80, 0xBF) ? 3 : 0;
  if (c == 0xF0) return in(1, 0x90, 0xBF) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
  if (c >= 0xF1 && c <= 0xF3) return in(1, 0x80, 0xBF) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
  if (c == 0xF4) return in(1, 0x80, 0x8F) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
  return 0;
}

inline bool wellFormedUtf8(std::string_view s) {
  for (const char *at = s.data(), *end = at + s.size(); at < end;) {
    size_t n = utf8SequenceLength(at, end);
    if (n == 0) return false;
    at += n;
  }
  return true;
}

}  // namespace plat
