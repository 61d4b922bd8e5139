// art-pack BUNDLE: rewrites the web build's art bundle (platform/art_pack.h) in place, each
// file that the loader reads without a fault as its document in the binary form
// (platform/art_binary.h), so that the page reads no JSON as it starts. A file that does not
// read is kept as it is, so that the game's loader names its fault as it would in the text.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "platform/art_binary.h"
#include "platform/art_pack.h"
#include "platform/art_value.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: art-pack BUNDLE\n";
    return 2;
  }
  const std::string path = argv[1];
  std::ifstream in(path, std::ios::binary);
  const std::string pack((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) {
    std::cerr << "art-pack: cannot read " << path << "\n";
    return 1;
  }
  std::optional<plat::ArtFiles> files = plat::readArtPack(pack);
  if (!files) {
    std::cerr << "art-pack: " << path << ": the art bundle is cut short\n";
    return 1;
  }
  size_t text = 0, binary = 0, kept = 0;
  for (auto& [name, content] : *files) {
    text += content.size();
    try {
      const plat::art::Document doc = plat::art::readDocument(name, content);
      content = plat::art::writeBinaryDocument(doc.root);
    } catch (const plat::art::LoadError& e) {
      std::cerr << "art-pack: kept as text: " << e.message << "\n";
      ++kept;
    }
    binary += content.size();
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << plat::writeArtPack(*files);
  out.close();
  if (!out) {
    std::cerr << "art-pack: cannot write " << path << "\n";
    return 1;
  }
  std::printf("art bundle: %zu files, %zu bytes of text as %zu bytes%s\n", files->size(), text, binary,
              kept ? " (some kept as text)" : "");
  return 0;
}
