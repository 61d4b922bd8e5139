// The key-value store: values as texts, bad data reads as missing, failed writes are reported.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/store.h"

namespace plat {
namespace {

namespace fs = std::filesystem;

TEST(Store, BooleansAreTheTextsTrueAndFalseOnly) {
  MemoryStore s;
  s.setBool("adFree", false);
  EXPECT_EQ(s.getBool("adFree"), false);
  EXPECT_EQ(s.get("adFree"), "false");
  s.setBool("adFree", true);
  EXPECT_EQ(s.getBool("adFree"), true);
  for (const char* other : {"1", "0", "TRUE", "yes", "", " true"}) {
    s.set("flag", other);
    EXPECT_FALSE(s.getBool("flag")) << other;
  }
  EXPECT_FALSE(s.get("missing"));
  EXPECT_FALSE(s.getBool("missing"));
}

TEST(Store, EncodeDecodeRoundTripAndBadData) {
  std::map<std::string, std::string> values{{"a", "1"}, {"quote\"d", "line\nbreak"}, {"empty", ""}};
  EXPECT_EQ(Store::decode(Store::encode(values)), values);
  EXPECT_EQ(Store::decode(Store::encode({})), (std::map<std::string, std::string>{}));
  // Anything but a JSON object reads as missing; inside one, a value that is not a text does.
  for (const char* bad : {"", "   ", "{", "[]", "\"text\"", "42", "null", "{\"a\": \"1\"} trailing", "\xff\xfe"})
    EXPECT_FALSE(Store::decode(bad)) << bad;
  EXPECT_FALSE(Store::decode(std::string(1000000, '[')));
  EXPECT_EQ(Store::decode("{\"deep\": " + std::string(1000000, '[') + std::string(1000000, ']') + ", \"k\": \"v\"}")->at("k"), "v");
  auto mixed = Store::decode(R"({"s": "yes", "n": 1, "b": true, "o": {}, "z": null})");
  ASSERT_TRUE(mixed);
  EXPECT_EQ(*mixed, (std::map<std::string, std::string>{{"s", "yes"}}));
  // Bytes that are not UTF-8 are written with replacement characters rather than failing.
  EXPECT_TRUE(Store::decode(Store::encode({{"k", "bad \xff byte"}})));
}

// Stores written by earlier builds and by this one read alike: the text is what the general
// JSON writer makes of the same values, byte for byte, escapes and UTF-8 included.
TEST(Store, EncodingIsTheGeneralJsonWritersText) {
  const std::vector<std::map<std::string, std::string>> cases = {
      {},
      {{"a", "1"}, {"b", "two words"}},
      {{"quote\"d", "back\\slash"}, {"ctl", std::string("\b\f\n\r\t\x01\x1f\x7f", 8)}, {"nul", std::string("a\0b", 3)}},
      {{"utf8", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x94\x91"}, {"slash", "a/b"}},
      {{"bad", "lone \xff byte"}, {"cut", "\xe2\x82"}, {"surrogate", "\xed\xa0\x80"}, {"overlong", "\xc0\xaf"}},
  };
  for (const auto& values : cases) {
    nlohmann::json obj = nlohmann::json::object();
    for (const auto& [k, v] : values) obj[k] = v;
    EXPECT_EQ(Store::encode(values), obj.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  }
}

TEST(Store, MemoryWritesAndRefusals) {
  MemoryStore s;
  s.set("k", "v");
  EXPECT_TRUE(s.write());
  EXPECT_EQ(Store::decode(s.lastWritten), s.values());
  s.failWrites = true;
  s.set("k", "w");
  EXPECT_FALSE(s.write());
  EXPECT_EQ(Store::decode(s.lastWritten)->at("k"), "v");  // the refused write left the old content
  EXPECT_EQ(s.get("k"), "w");                             // and the values in memory stand
}

class FileStoreTest : public ::testing::Test {
 protected:
  fs::path dir = fs::temp_directory_path() / ("store_test_" + std::to_string(::getpid()));
  fs::path file = dir / "adFreeQVR.json";
  void SetUp() override {
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir, ec);
  }
  void put(const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
};

TEST_F(FileStoreTest, WrittenValuesComeBackInTheNextRun) {
  {
    FileStore s(file.string());
    EXPECT_TRUE(s.values().empty());  // a missing file is an empty store
    s.setBool("adFree", false);
    s.set("name", "x");
    EXPECT_TRUE(s.write());
  }
  FileStore again(file.string());
  EXPECT_EQ(again.getBool("adFree"), false);
  EXPECT_EQ(again.get("name"), "x");
  EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
}

TEST_F(FileStoreTest, BadFilesReadAsEmpty) {
  for (const std::string& bad : {std::string(""), std::string("not json"), std::string("{\"adFree\": "),
                                 std::string("[\"true\"]"), std::string("\0\0\0", 3)}) {
    put(bad);
    FileStore s(file.string());
    EXPECT_TRUE(s.values().empty()) << bad;
    s.setBool("adFree", false);
    EXPECT_TRUE(s.write()) << bad;  // and a write repairs it
    EXPECT_EQ(FileStore(file.string()).getBool("adFree"), false);
  }
  fs::remove(file);
  fs::create_directory(file);  // a folder where the file should be cannot be read...
  FileStore s(file.string());
  EXPECT_TRUE(s.values().empty());
  s.set("k", "v");
  EXPECT_FALSE(s.write());     // ...nor replaced
}

TEST_F(FileStoreTest, AFailedWriteIsReportedAndKeepsTheOldFile) {
  FileStore missingFolder((dir / "no" / "such" / "folder.json").string());
  missingFolder.set("k", "v");
  EXPECT_FALSE(missingFolder.write());

  put(R"({"adFree": "false"})");
  FileStore s(file.string());
  s.setBool("adFree", true);
  fs::create_directory(file.string() + ".tmp");  // the new content cannot be written beside it
  EXPECT_FALSE(s.write());
  EXPECT_EQ(FileStore(file.string()).getBool("adFree"), false);
}

}  // namespace
}  // namespace plat
