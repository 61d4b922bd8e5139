// The art bundle (platform/art_pack.h).
#include "platform/art_pack.h"

namespace plat {

std::optional<ArtFiles> readArtPack(std::string_view pack) {
  ArtFiles files;
  while (!pack.empty()) {
    const size_t nameEnd = pack.find('\0');
    const size_t lengthEnd = nameEnd == std::string_view::npos ? nameEnd : pack.find('\0', nameEnd + 1);
    if (lengthEnd == std::string_view::npos) return std::nullopt;
    const std::string_view digits = pack.substr(nameEnd + 1, lengthEnd - nameEnd - 1);
    size_t length = 0;
    bool number = !digits.empty() && digits.size() <= 9;  // below a gigabyte: no overflow
    for (char c : digits) {
      number = number && c >= '0' && c <= '9';
      length = length * 10 + static_cast<size_t>(c - '0');
    }
    if (!number || length > pack.size() - lengthEnd - 1) return std::nullopt;
    files.emplace_back(std::string(pack.substr(0, nameEnd)), std::string(pack.substr(lengthEnd + 1, length)));
    pack.remove_prefix(lengthEnd + 1 + length);
  }
  return files;
}

std::string writeArtPack(const ArtFiles& files) {
  std::string out;
  for (const auto& [name, content] : files) {
    out += name;
    out += '\0';
    out += std::to_string(content.size());
    out += '\0';
    out += content;
  }
  return out;
}

}  // namespace plat
