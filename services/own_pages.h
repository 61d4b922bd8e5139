// The pages shipped with the game (pages/ in the source tree, beside index.html on the web site)
// are opened by addresses relative to the game: a plain file name ending ".html". The front ends
// open such an address from where the game itself comes from; the build settings are checked
// against the same form (services/settings_check.cpp).
#pragma once
#include <string_view>

namespace escape {

// A file name of letters, digits, '-', '_' and '.', not starting with '.', ending ".html": no
// scheme, no host, no way up or out of the game's folder.
constexpr bool isOwnPage(std::string_view t) {
  if (t.size() <= 5 || !t.ends_with(".html") || t.starts_with(".")) return false;
  for (char c : t) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                    c == '_' || c == '.';
    if (!ok) return false;
  }
  return true;
}

}  // namespace escape
