// The art's JSON reader beside a general JSON library: wherever the library takes a text (with
// comments), the reader gives the very document the library's parser reports (every value of
// the same kind, every number to the bit, every string to the byte, keys in the same order);
// where the library refuses a text, so does the reader, and says where.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/art_binary.h"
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

void describeFloat(double d, std::string& out) {
  uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  out += "f" + std::to_string(bits);
}

// The library parser's events written out as `describe` writes a document.
struct Described {
  using json = nlohmann::json;
  std::string out;
  int open = 0;
  bool value() {
    if (open > 0) out += ",";
    return true;
  }
  bool null() { return out += "null", value(); }
  bool boolean(bool v) { return out += v ? "true" : "false", value(); }
  bool number_integer(json::number_integer_t v) { return out += "i" + std::to_string(v), value(); }
  bool number_unsigned(json::number_unsigned_t v) { return out += "u" + std::to_string(v), value(); }
  bool number_float(json::number_float_t v, const std::string&) { return describeFloat(v, out), value(); }
  bool string(std::string& v) { return out += "s" + std::to_string(v.size()) + ":" + v, value(); }
  bool binary(json::binary_t&) { return false; }
  bool start_object(size_t) { return out += "{", ++open, true; }
  bool start_array(size_t) { return out += "[", ++open, true; }
  bool end_object() { return out += "}", --open, value(); }
  bool end_array() { return out += "]", --open, value(); }
  bool key(std::string& k) { return out += "k" + std::to_string(k.size()) + ":" + k + "=", true; }
  bool parse_error(size_t, const std::string&, const nlohmann::json::exception&) { return false; }
};

// The reader and the library agree on the text: both refuse it, or both read the same
// document. The reader alone refuses a key given twice and nesting deeper than the art needs.
void compare(const std::string& text, const std::string& what) {
  Described library;
  const bool parsed = nlohmann::json::sax_parse(text, &library, nlohmann::json::input_format_t::json, true, true);
  std::string mine, error;
  try {
    Document doc = readDocument("t.json", text);
    describe(doc.root, mine);
    if (!mine.empty() && mine.back() == ',') mine.pop_back();
  } catch (const LoadError& e) {
    error = e.message;
  }
  if (!parsed) {
    EXPECT_NE(error, "") << what << ": the reader took a text the library refuses";
    return;
  }
  if (error.find("appears twice") != std::string::npos || error.find("nested more than") != std::string::npos) return;
  ASSERT_EQ(error, "") << what << ": the reader refused a text the library takes";
  if (!library.out.empty() && library.out.back() == ',') library.out.pop_back();
  ASSERT_EQ(mine, library.out) << what;
}

// Every escape JSON has, in keys and in values, alone and between plain text.
TEST(ArtReaders, GiveTheSameDocumentForEveryEscape) {
  const char* escapes[] = {"\\\"", "\\\\", "\\/", "\\b", "\\f", "\\n", "\\r", "\\t", "\\u0041", "\\u00e9", "\\u20ac",
                           "\\ud83d\\ude00", "\\u0000"};
  for (const char* e : escapes)
    for (const std::string& s : {std::string(e), "a" + std::string(e) + "b", std::string(e) + e, "x" + std::string(e)}) {
      compare("{\"" + s + "\": \"" + s + "\", \"list\": [\"" + s + "\"]}", s);
    }
  // And the escapes JSON does not have, and surrogates apart.
  for (const char* bad : {"\\x41", "\\u12", "\\u12G4", "\\ud83d", "\\ud83dx", "\\ud83d\\u0041", "\\ude00", "\\"})
    compare("[\"" + std::string(bad) + "\"]", bad);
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
    for (int i = 0; i < 40; ++i) {
      seed = seed * 1664525u + 1013904223u;
      compare(good.substr(0, seed % (good.size() + 1)), path.string() + " cut");
      std::string bad = good;
      bad[seed % bad.size()] = replacements[(seed >> 16) % (sizeof replacements - 1)];
      compare(bad, path.string() + " changed at " + std::to_string(seed % good.size()));
    }
  }
}

// Numbers of every kind and size, as the library reads them.
TEST(ArtReaders, GiveTheSameNumbers) {
  for (const char* n : {"0", "-0", "7", "-7", "18446744073709551615", "18446744073709551616", "-9223372036854775808",
                        "-9223372036854775809", "123456789012345678901234", "0.1", "1.5e3", "1E-7", "2e+2", "0.000001",
                        "1e308", "4.9e-324", "1e-400", "123456789012345678.5", "3.14159265358979323846264338",
                        "1e999", "-1e999", "01", "1.", ".5", "+1", "-", "1e", "1e+", "--1", "0x10", "1.5.2"})
    compare(std::string("[") + n + "]", n);
}

// A fault is named with its line and column.
TEST(ArtReaders, FaultsSayWhereAndWhat) {
  struct Row { const char* text; const char* fault; };
  const Row rows[] = {
      {"", "line 1, column 1: there is no value"},
      {"{\"a\": 1,}", "line 1, column 9: a key (a string in quotes) is expected"},
      {"[1 2]", "line 1, column 4: a comma or ']' is expected"},
      {"{\"a\" 1}", "line 1, column 6: a colon is expected after the key"},
      {"{\"a\": tru}", "line 1, column 7: not a value (true, false and null are the only words)"},
      {"[\n\n  \"abc", "line 3, column 3: a string is not closed"},
      {"[\"a\tb\"]", "line 1, column 4: a string holds a control character"},
      {"[\"\\ud800\"]", "line 1, column 3: a high surrogate without the low one after it"},
      {"[\"\xff\"]", "line 1, column 3: a string holds bytes that are not UTF-8"},
      {"[1,\n 1e999]", "line 2, column 2: a number too large for a double"},
      {"[1] /* open", "line 1, column 5: a comment is not closed"},
      {"{} x", "line 1, column 4: there is more after the value"},
      {"[1,", "line 1, column 4: a value is missing"},
  };
  for (const Row& row : rows) {
    try {
      readDocument("t.json", row.text);
      ADD_FAILURE() << row.text << ": read";
    } catch (const LoadError& e) {
      EXPECT_NE(e.message.find(std::string("t.json: not valid JSON: ") + row.fault), std::string::npos) << e.message;
    }
  }
  // A store's text is plain JSON: no comments.
  EXPECT_TRUE(isJson("{\"a\": [1, \"x\"], \"a\": 2}"));
  EXPECT_FALSE(isJson("{\"a\": 1} // note"));
  EXPECT_EQ(readJsonString("\"caf\\u00e9\\n\""), std::optional<std::string>("caf\xc3\xa9\n"));
  EXPECT_EQ(readJsonString("\"open"), std::nullopt);
}

// ---- the binary form ----------------------------------------------------------------------------

std::string described(const Value& v) {
  std::string out;
  describe(v, out);
  return out;
}

std::vector<std::string> artTexts() {
  std::vector<std::string> texts;
  for (const char* dir : {ART_DIR, FIXTURE_DIR})
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
      if (e.path().extension() == ".json") {
        std::ifstream in(e.path(), std::ios::binary);
        texts.emplace_back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      }
  return texts;
}

// Whatever the JSON reader takes, written in the binary form and read back, is the very same
// document (every kind, bit and byte, keys in order), and written again the same bytes: every
// art file, every number form, every escape, and the deepest nesting the reader takes.
TEST(ArtBinary, GivesBackTheDocumentOfTheText) {
  std::vector<std::string> texts = artTexts();
  ASSERT_GT(texts.size(), 10u);
  for (const char* n : {"0", "-0", "7", "-7", "18446744073709551615", "18446744073709551616", "-9223372036854775808",
                        "-9223372036854775809", "0.1", "-0.0", "1.5e3", "1E-7", "0.000001", "1e308", "4.9e-324",
                        "123456789012345678.5", "3.14159265358979323846264338", "-8.577708763999663", "1e22", "1e23",
                        "999999999999999.9", "0.1234567890123456789", "12.5", "-28.25"})
    texts.push_back(std::string("[") + n + "]");
  texts.push_back(R"({"a\u00e9\ud83d\ude00": "x\"\\\n\u0000y", "": "", "list": ["", "a", "a"], "o": {}, "e": []})");
  size_t deepest = 0;
  for (size_t depth = 90; depth < 110; ++depth) {
    const std::string nested = std::string(depth, '[') + "0" + std::string(depth, ']');
    try {
      readDocument("t.json", nested);
      deepest = depth;
      texts.push_back(nested);
    } catch (const LoadError&) {
    }
  }
  ASSERT_GE(deepest, 90u);
  for (const std::string& text : texts) {
    const Document doc = readDocument("t.json", text);
    const std::string bytes = writeBinaryDocument(doc.root);
    ASSERT_TRUE(isBinaryDocument(bytes));
    const Document back = readDocument("t.json", bytes);
    ASSERT_EQ(described(back.root), described(doc.root)) << text.substr(0, 80);
    EXPECT_EQ(writeBinaryDocument(back.root), bytes) << text.substr(0, 80);
  }
}

// Bytes that are not a document the writer made are refused with the byte where the fault is,
// and no damage makes the reader go outside its bytes: a real file's bytes cut anywhere and
// changed anywhere either read or are refused (the sanitizers watch the reads).
TEST(ArtBinary, RefusesDamagedBytesAndSaysWhere) {
  const std::string m(kBinaryMagic);
  auto b = [](std::initializer_list<int> bytes) {
    std::string s;
    for (int c : bytes) s += static_cast<char>(c);
    return s;
  };
  std::string deep;
  for (int i = 0; i <= static_cast<int>(DocumentBuilder::kMaxDepth); ++i) deep += b({8, 1});
  deep = m + b({0, static_cast<int>(deep.size() + 1) % 128 | 128, static_cast<int>(deep.size() + 1) / 128}) + deep + b({0});
  struct Row { std::string bytes; const char* fault; };
  const Row rows[] = {
      {m, "it is cut short (byte 5)"},
      {m + b({0}), "it is cut short (byte 6)"},
      {m + b({0, 5, 0}), "it is cut short (byte 7)"},                // more values than bytes
      {m + b({0, 1, 10}), "an unknown kind of value (byte 7)"},
      {m + b({1, 2, 0xff, 0xfe, 2, 7, 0}), "a string holds bytes that are not UTF-8 (byte 7)"},
      {m + b({0, 2, 7, 0}), "a string that is not in its table (byte 9)"},
      {m + b({0, 2, 8, 5}), "it is cut short (byte 9)"},             // five items, no byte for them
      {m + b({0, 3, 9, 2, 0}), "it is cut short (byte 9)"},
      {m + b({0, 2, 0, 0}), "bytes follow the document (byte 8)"},
      {m + b({0, 1, 0, 5}), "bytes follow the numbers (byte 8)"},
      {m + b({0, 1, 5, 0, 0}), "it is cut short (byte 8)"},          // a double of two bytes
      {m + b({0, 1, 6, 23, 2}), "a decimal out of range (byte 10)"},
      {m + b({0, 1, 6, 1, 0xfe, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x03}), "a decimal out of range (byte 17)"},
      {m + b({0, 1, 5, 0, 0, 0, 0, 0, 0, 0xf0, 0x7f}), "a number that is not finite (byte 16)"},
      {m + b({0, 1, 3, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x02}), "a number too large (byte 18)"},
      {deep, "values are nested more than 100 deep"},
  };
  for (const Row& row : rows) {
    try {
      readDocument("t.json", row.bytes);
      ADD_FAILURE() << row.fault << ": read";
    } catch (const LoadError& e) {
      const std::string where = row.bytes == deep ? "t.json: " : "t.json: not a valid art document: ";
      EXPECT_EQ(e.message, where + row.fault);
    }
  }

  std::string largest;
  for (const std::string& text : artTexts())
    if (text.size() > largest.size()) largest = text;
  const std::string good = writeBinaryDocument(readDocument("t.json", largest).root);
  EXPECT_LT(good.size(), largest.size()) << "the binary form is the smaller";
  uint32_t seed = 7;
  for (int i = 0; i < 400; ++i) {
    seed = seed * 1664525u + 1013904223u;
    for (std::string bytes : {good.substr(0, seed % good.size()), good}) {
      if (bytes.size() == good.size()) bytes[kBinaryMagic.size() + seed % (good.size() - kBinaryMagic.size())] ^= static_cast<char>(1 + (seed >> 24) % 255);
      try {
        readDocument("t.json", bytes);
      } catch (const LoadError& e) {
        EXPECT_EQ(e.message.rfind("t.json: ", 0), 0u) << e.message;
      }
    }
  }
}

}  // namespace
}  // namespace plat::art
