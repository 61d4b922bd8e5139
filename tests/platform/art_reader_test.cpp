// The art's two JSON readers side by side: wherever the quick reader takes a text, it must
// give the very document the JSON library's parser gives (every value of the same kind, every
// number to the bit, every string to the byte, keys in the same order); where the parser
// refuses a text, the quick reader must decline it.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/art_value.h"
#include "platform/library.h"

namespace plat::art {
namespace {

// A document written out with every kind and bit it holds.
void describe(const Value& v, std::string& out) {
  switch (v.type()) {
    case Value::Type::Null: out += "null"; break;
    case Value::Type::Boolean: out += v.boolean() ? "true" : "false"; break;
    case Value::Type::Unsigned: out += "u" + std::to_string(v.unsignedValue()); break;
    case Value::Type::Integer: out += "i" + std::to_string(v.integerValue()); break;
    case Value::Type::Float: {
      double d = v.number();
      uint64_t bits;
      std::memcpy(&bits, &d, sizeof bits);
      out += "f" + std::to_string(bits);
      break;
    }
    case Value::Type::String: out += "s" + std::to_string(v.string().size()) + ":" + std::string(v.string()); break;
    case Value::Type::Array:
      out += "[";
      for (const Value& item : v.items()) describe(item, out), out += ",";
      out += "]";
      break;
    case Value::Type::Object:
      out += "{";
      for (const Member& m : v.members()) {
        out += "k" + std::to_string(m.key.size()) + ":" + std::string(m.key) + "=";
        describe(m.value, out);
        out += ",";
      }
      out += "}";
      break;
  }
}

// "quick declined", or the two documents when both read the text; a failure when they differ.
void compare(const std::string& text, const std::string& what) {
  std::string library, quick;
  bool parsed = true;
  Document byLibrary;
  try {
    byLibrary = readDocument("t.json", text, Reader::JsonLibrary);
    describe(byLibrary.root, library);
  } catch (const LoadError&) {
    parsed = false;
  }
  Document byQuick;
  if (!readQuickly(text, byQuick)) return;  // declined: the parser reads it, whatever it says
  ASSERT_TRUE(parsed) << what << ": the quick reader took a text the parser refuses";
  describe(byQuick.root, quick);
  ASSERT_EQ(quick, library) << what;
}

// Every escape JSON has, in keys and in values, alone and between plain text.
TEST(ArtReaders, GiveTheSameDocumentForEveryEscape) {
  const char* escapes[] = {"\\\"", "\\\\", "\\/", "\\b", "\\f", "\\n", "\\r", "\\t", "\\u0041", "\\u00e9", "\\u20ac",
                           "\\ud83d\\ude00", "\\u0000"};
  int taken = 0;
  for (const char* e : escapes)
    for (const std::string& s : {std::string(e), "a" + std::string(e) + "b", std::string(e) + e, "x" + std::string(e)}) {
      compare("{\"" + s + "\": \"" + s + "\", \"list\": [\"" + s + "\"]}", s);
      Document d;
      taken += readQuickly("[\"" + s + "\"]", d);
    }
  EXPECT_GE(taken, 8 * 4) << "the quick reader takes the short escapes itself";
}

// Every art file of the game and of the fixture, whole, cut anywhere and with bytes changed.
TEST(ArtReaders, GiveTheSameDocumentForEveryArtFileWholeAndDamaged) {
  std::vector<std::filesystem::path> files;
  for (const char* dir : {ART_DIR, FIXTURE_DIR})
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
      if (e.path().extension() == ".json") files.push_back(e.path());
  ASSERT_GT(files.size(), 10u);
  uint32_t seed = 99;
  const char replacements[] = "{}[]\",:0-9.eE+\\u/*\n";
  for (const auto& path : files) {
    std::ifstream in(path, std::ios::binary);
    const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    compare(good, path.string());
    Document d;
    EXPECT_TRUE(readQuickly(good, d)) << path << ": the art is written in the plain JSON the quick reader takes";
    for (int i = 0; i < 40; ++i) {
      seed = seed * 1664525u + 1013904223u;
      compare(good.substr(0, seed % (good.size() + 1)), path.string() + " cut");
      std::string bad = good;
      bad[seed % bad.size()] = replacements[(seed >> 16) % (sizeof replacements - 1)];
      compare(bad, path.string() + " changed at " + std::to_string(seed % good.size()));
    }
  }
}

// The switch: the whole art loads through the parser alone to the same classes and drawings.
TEST(ArtReaders, TheArtLoadsTheSameThroughTheParserAlone) {
  std::vector<std::pair<std::string, std::string>> sources;
  for (const auto& e : std::filesystem::recursive_directory_iterator(ART_DIR))
    if (e.path().extension() == ".json") {
      std::ifstream in(e.path(), std::ios::binary);
      sources.emplace_back(e.path().filename().string(), std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    }
  Library::Result quick = Library::load(sources), parser = Library::load(sources, true);
  ASSERT_EQ(quick.error, "");
  ASSERT_EQ(parser.error, "");
  ASSERT_EQ(quick.library->classes().size(), parser.library->classes().size());
  ASSERT_EQ(quick.library->drawings().size(), parser.library->drawings().size());
  for (const auto& [name, d] : quick.library->drawings()) {
    const Drawing* other = parser.library->findDrawing(name);
    ASSERT_NE(other, nullptr) << name;
    ASSERT_EQ(d.shapes.size(), other->shapes.size()) << name;
    for (size_t i = 0; i < d.shapes.size(); ++i) {
      EXPECT_EQ(d.shapes[i].text, other->shapes[i].text) << name;
      EXPECT_EQ(d.shapes[i].path.cmds.size(), other->shapes[i].path.cmds.size()) << name;
      EXPECT_EQ(std::memcmp(&d.bounds, &other->bounds, sizeof d.bounds), 0) << name;
    }
  }
  // And a fault reads the same both ways.
  std::string bad = R"({"classes": {"C": {"frames": 0}}})";
  EXPECT_EQ(Library::load({{"a.json", bad}}).error, Library::load({{"a.json", bad}}, true).error);
}

}  // namespace
}  // namespace plat::art
