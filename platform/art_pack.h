// The art bundle the web build ships in one file: each art file as its name, a NUL, the length
// of its content in bytes (decimal), a NUL, and the content, which is JSON text or the binary
// form (platform/art_binary.h). apps/web/assemble.mjs writes it with the texts, tools/art_pack
// turns the texts into the binary form, and the page hands it to the game in one piece.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace plat {

using ArtFiles = std::vector<std::pair<std::string, std::string>>;  // name, content

// The files in bundle order; nothing when the bundle is cut short or a length is unreadable.
std::optional<ArtFiles> readArtPack(std::string_view pack);
std::string writeArtPack(const ArtFiles& files);

}  // namespace plat
