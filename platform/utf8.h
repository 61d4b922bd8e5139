// Well-formed UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF. The art reader
// checks its strings with it, the store its texts before writing them itself.
#pragma once
#include <cstddef>
#include <string_view>

namespace plat {

// The UTF-8 sequence that starts at `at` (before `end`): how long its first byte says it is
// (0 for a byte that starts none), and how many of its bytes are well formed before it breaks
// off or the text ends (the whole length when it is whole).
struct Utf8Start {
  size_t length, wellFormed;
};
inline Utf8Start utf8Start(const char* at, const char* end) {
  if (at >= end) return {0, 0};
  const unsigned c = static_cast<unsigned char>(*at);
  if (c < 0x80) return {1, 1};
  unsigned lo = 0x80, hi = 0xBF;  // the second byte's range
  size_t length = 0;
  if (c >= 0xC2 && c <= 0xDF) length = 2;
  else if (c == 0xE0) length = 3, lo = 0xA0;
  else if (c == 0xED) length = 3, hi = 0x9F;  // no surrogates
  else if (c >= 0xE1 && c <= 0xEF) length = 3;
  else if (c == 0xF0) length = 4, lo = 0x90;
  else if (c == 0xF4) length = 4, hi = 0x8F;  // nothing past U+10FFFF
  else if (c >= 0xF1 && c <= 0xF3) length = 4;
  if (length == 0) return {0, 0};  // a continuation byte, an overlong lead, or past F4
  size_t n = 1;
  for (; n < length && at + n < end; ++n) {
    const unsigned b = static_cast<unsigned char>(at[n]);
    if (n == 1 ? (b < lo || b > hi) : (b < 0x80 || b > 0xBF)) break;
  }
  return {length, n};
}

// Length of the well-formed UTF-8 sequence that starts at `at` (before `end`), 0 if none does.
inline size_t utf8SequenceLength(const char* at, const char* end) {
  const Utf8Start s = utf8Start(at, end);
  return s.length != 0 && s.wellFormed == s.length ? s.length : 0;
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
