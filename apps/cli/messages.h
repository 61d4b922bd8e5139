// What the runner prints about a fault: one line a message, bounded, with nothing in it that a
// terminal would hide or act on. Paths, class names and scenario lines come from files and
// command lines anyone may hand the runner.
#pragma once
#include <string>
#include <string_view>

namespace cli {

// About the longest message printed, in bytes: a longer one keeps its start and its end.
inline constexpr size_t kMaxMessage = 600;

// `text` made printable on one line: control bytes as \n, \t, \r or \xNN, bytes that are not
// UTF-8 as \xNN, and the invisible characters that change how a line reads (the byte-order
// mark, zero-width and direction marks, the line and paragraph separators) as \uXXXX; a text
// longer than kMaxMessage keeps its start and its last bytes and says how much was left out.
std::string printable(std::string_view text);

// Prints "escape-room: MESSAGE" on stderr, made printable.
void report(std::string_view message);

// The reason of the last failed system call, as text ("No such file or directory").
std::string lastError();

// A whole file into `out`; false with "cannot read PATH: REASON" in `error`.
bool readFile(const std::string& path, std::string& out, std::string& error);
// `text` into the file at `path` (made or replaced); false with "cannot write PATH: REASON".
bool writeFile(const std::string& path, const std::string& text, std::string& error);

}  // namespace cli
