// Writing JSON text: strings and numbers as a general JSON writer spells them, so that what the
// store writes and what a message prints of a value read the same as they always have.
#pragma once
#include <string>
#include <string_view>

namespace plat {

// A string in quotes: the quote and the backslash escaped, the short control escapes, other
// control characters as \u00xx, everything else (UTF-8 included) as it is. Bytes that are not
// well-formed UTF-8 become U+FFFD: one for each byte that cannot start a sequence, one for a
// sequence broken off (the byte that broke it starts again), one for a sequence the text cuts.
void appendJsonString(std::string& out, std::string_view s);

// A double as the shortest digits that read back to it: "1.5", "10000000000.0" (a whole value
// keeps a ".0"), "0.001", "1.2345678901234568e+21"; the point moves into an exponent beyond 15
// digits before it or 4 zeros after it.
void appendJsonNumber(std::string& out, double v);

}  // namespace plat
