/*
 * Turns messages into single bounded lines on stderr, and moves whole files in and out of memory.
 * report sends its text through printable, which has escapeInto copy it one character at a time:
 * once for the whole text and, when that proves too long, again for a shorter start and for the
 * tail. The file functions print nothing; they leave the path and the system's reason in error for
 * the caller to report.
 */
#include "apps/cli/messages.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <unistd.h>

#include "platform/utf8.h"

namespace cli {

namespace {

// Characters that print as nothing or rearrange the line around them.
bool invisible(uint32_t c) {
  return c == 0xFEFF || (c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E) ||
         (c >= 0x2060 && c <= 0x2069) || (c >= 0x80 && c <= 0x9F);
}

uint32_t codePoint(const char* at, size_t n) {
  const auto* u = reinterpret_cast<const unsigned char*>(at);
  if (n == 1) return u[0];
  // The shift masks off the marker bits of the lead byte, and each later byte adds six bits: E2 80
  // 8B gives 2, then 0x80, then 0x200B.
  uint32_t c = u[0] & (0xFF >> (n + 1));
  for (size_t i = 1; i < n; ++i) c = (c << 6) | (u[i] & 0x3F);
  return c;
}

// Escapes from `at` until `to`, or until `into` holds `limit` bytes; returns where it stopped.
const char* escapeInto(const char* at, const char* to, std::string& into, size_t limit) {
  // The limit is tested before each character, so no escape is split and the result may run a few
  // bytes past it.
  while (at < to && into.size() < limit) {
    size_t n = plat::utf8SequenceLength(at, to);
    char buf[16];
    uint32_t c = n ? codePoint(at, n) : 0;
    // A byte that starts no valid sequence is escaped alone and counted as length 1, or the loop
    // would never advance.
    if (n == 0) std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned char>(*at)), into += buf, n = 1;
    else if (c == '\n') into += "\\n";
    else if (c == '\t') into += "\\t";
    else if (c == '\r') into += "\\r";
    else if (c < 0x20 || c == 0x7F) std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned>(c)), into += buf;
    else if (invisible(c)) std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(c)), into += buf;
    else into.append(at, n);
    at += n;
  }
  return at;
}

}  // namespace

std::string printable(std::string_view text) {
  const char* begin = text.data();
  const char* end = begin + text.size();
  std::string out;
  const char* stop = escapeInto(begin, end, out, kMaxMessage);
  if (stop == end) return out;
  // Too long: the start, how much is left out, and the end (its last bytes, from the first
  // byte of a character).
  out.clear();
  // With plain letters, 1000 bytes keep the first 450 and the last 100, and 450 are reported as
  // left out. The count is in bytes of the source, not of the escaped text.
  stop = escapeInto(begin, end, out, kMaxMessage * 3 / 4);
  const char* tail = end - std::min<size_t>(kMaxMessage / 6, static_cast<size_t>(end - stop));
  while (tail > stop && (static_cast<unsigned char>(*tail) & 0xC0) == 0x80) --tail;
  std::string last;
  escapeInto(tail, end, last, SIZE_MAX);
  return out + " ... (" + std::to_string(tail - stop) + " bytes left out) ... " + last;
}

void report(std::string_view message) { std::cerr << "escape-room: " << printable(message) << "\n"; }

std::string lastError() { return std::strerror(errno); }

bool readFile(const std::string& path, std::string& out, std::string& error) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot read " + path + ": " + lastError();
    return false;
  }
  out.clear();
  char buf[65536];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n > 0) { out.append(buf, static_cast<size_t>(n)); continue; }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = "cannot read " + path + ": " + lastError();  // a folder: "Is a directory"
      ::close(fd);
      return false;
    }
    break;
  }
  ::close(fd);
  return true;
}

bool writeFile(const std::string& path, const std::string& text, std::string& error) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    error = "cannot write " + path + ": " + lastError();
    return false;
  }
  bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  // The reason is saved before fclose, which can change errno. fclose also writes out what is
  // still buffered, so a full disk may show only there.
  int why = ok ? 0 : errno;
  if (std::fclose(f) != 0 && ok) {
    ok = false;
    why = errno;
  }
  if (!ok) error = "cannot write " + path + ": " + std::strerror(why);
  return ok;
}

}  // namespace cli
