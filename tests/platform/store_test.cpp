// The key-value store: texts and the values beside them, bad data kept aside, failed writes reported.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>

#include <nlohmann/json.hpp>

#include "platform/store.h"

namespace plat {
namespace {

namespace fs = std::filesystem;

// A store filled as a medium fills one, from its text.
struct Loaded : MemoryStore {
  explicit Loaded(const std::string& text) { load(text); }
};

TEST(Store, BooleansAreTrueAndFalseAsTextsOrAsJsonLiterals) {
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

  // As read from a medium: the text and the JSON literal alike.
  const std::pair<const char*, std::optional<bool>> read[] = {
      {R"({"adFree": true})", true},      {R"({"adFree": false})", false},
      {R"({"adFree": "true"})", true},    {R"({"adFree": 1})", std::nullopt},
      {R"({"adFree": null})", std::nullopt}, {R"({"adFree": ["true"]})", std::nullopt},
  };
  for (const auto& [text, expected] : read) {
    Loaded loaded(text);
    EXPECT_EQ(loaded.getBool("adFree"), expected) << text;
  }
  Loaded literal(R"({"adFree": true})");
  EXPECT_FALSE(literal.get("adFree")) << "a literal is no text";
  literal.set("adFree", "false");  // a text replaces a value of any kind
  EXPECT_EQ(literal.getBool("adFree"), false);
  EXPECT_TRUE(literal.contents().others.empty());
}

TEST(Store, EncodeDecodeRoundTripAndBadData) {
  std::map<std::string, std::string> values{{"a", "1"}, {"quote\"d", "line\nbreak"}, {"empty", ""}};
  EXPECT_EQ(Store::decode(Store::encode(values))->texts, values);
  EXPECT_EQ(Store::decode(Store::encode(Store::Contents{})), Store::Contents{});
  // Anything but one JSON object and nothing else reads as missing.
  for (const char* bad : {"", "   ", "{", "[]", "\"text\"", "42", "null", "{\"a\": \"1\"} trailing", "\xff\xfe",
                          "{\"a\": \"1\"} // note", "/* note */ {\"a\": \"1\"}", "{\"a\": \"1\"}{}", "{\"a\": \"1\",}",
                          "{\"adFree\": \"true\", \"k\": \"bad \xff byte\"}", "{\"adFree\": \"tr"})
    EXPECT_FALSE(Store::decode(bad)) << bad;
  EXPECT_FALSE(Store::decode(std::string(1000000, '[')));
  const std::string deep = std::string(1000000, '[') + std::string(1000000, ']');
  auto withDeep = Store::decode("{\"deep\": " + deep + ", \"k\": \"v\"}");
  ASSERT_TRUE(withDeep);
  EXPECT_EQ(withDeep->texts.at("k"), "v");
  EXPECT_EQ(withDeep->others.at("deep"), deep);
  // Values that are not texts are kept as they were written, spaces and number forms included.
  auto mixed = Store::decode(R"({"s": "yes", "n": 1.50, "b": true, "o": { "a" : [1, "}]\""] }, "z": null, "e": -2E+3})");
  ASSERT_TRUE(mixed);
  EXPECT_EQ(mixed->texts, (std::map<std::string, std::string>{{"s", "yes"}}));
  EXPECT_EQ(mixed->others, (std::map<std::string, std::string>{
      {"n", "1.50"}, {"b", "true"}, {"o", R"({ "a" : [1, "}]\""] })"}, {"z", "null"}, {"e", "-2E+3"}}));
  EXPECT_EQ(Store::decode(Store::encode(*mixed)), mixed);
  // The last of a key given twice counts, whatever its kind.
  auto twice = Store::decode(R"({"k": "text", "k": 5, "j": 5, "j": "text"})");
  ASSERT_TRUE(twice);
  EXPECT_EQ(twice->texts, (std::map<std::string, std::string>{{"j", "text"}}));
  EXPECT_EQ(twice->others, (std::map<std::string, std::string>{{"k", "5"}}));
  // Bytes that are not UTF-8 are written with replacement characters rather than failing.
  EXPECT_TRUE(Store::decode(Store::encode(std::map<std::string, std::string>{{"k", "bad \xff byte"}})));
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
  EXPECT_EQ(Store::decode(s.lastWritten)->texts, s.values());
  s.failWrites = true;
  s.set("k", "w");
  EXPECT_FALSE(s.write());
  EXPECT_EQ(Store::decode(s.lastWritten)->texts.at("k"), "v");  // the refused write left the old content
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

// A file that cannot be read reads as empty; the first write keeps it aside, byte for byte,
// under a name of its own (never over an earlier one), and says so.
TEST_F(FileStoreTest, AnUnreadableFileIsKeptAsideBeforeAFreshOneIsWritten) {
  const std::string damaged[] = {
      R"({"adFree": "tr)",                                  // cut short
      "{\"adFree\": \"true\", \"name\": \"caf\xe9\"}",  // one bad byte in another key
      R"({"adFree": "true"} // bought)",                    // a comment
      R"({"adFree": "true"}x)",                             // trailing bytes
      std::string("\0\0\0", 3), "   ", R"(["true"])",
  };
  for (size_t n = 0; n < std::size(damaged); ++n) {
    put(damaged[n]);
    FileStore s(file.string());
    EXPECT_TRUE(s.values().empty()) << n;
    EXPECT_FALSE(s.getBool("adFree")) << n;
    s.setBool("adFree", false);
    ASSERT_TRUE(s.write()) << n;
    const fs::path aside = file.string() + ".unreadable" + (n == 0 ? "" : "-" + std::to_string(n + 1));
    std::ifstream kept(aside, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), damaged[n]) << n;
    ASSERT_EQ(s.notes().size(), 1u) << n;
    EXPECT_NE(s.notes()[0].find("kept as " + aside.string()), std::string::npos) << s.notes()[0];
    EXPECT_EQ(FileStore(file.string()).getBool("adFree"), false) << n;
    EXPECT_TRUE(FileStore(file.string()).notes().empty()) << "the fresh file reads";
  }
  // A file that holds nothing has nothing to keep.
  put("");
  FileStore empty(file.string());
  empty.set("k", "v");
  ASSERT_TRUE(empty.write());
  EXPECT_TRUE(empty.notes().empty());
  EXPECT_FALSE(fs::exists(file.string() + ".unreadable-" + std::to_string(std::size(damaged) + 1)));
}

// When the unreadable file cannot be moved aside, nothing is written over it.
TEST_F(FileStoreTest, AnUnreadableFileThatCannotBeKeptAsideIsNotWrittenOver) {
  put(R"({"adFree": "true")");
  FileStore s(file.string());
  std::ofstream(file.string() + ".unreadable") << "earlier";
  for (int n = 2; n <= 100; ++n) std::ofstream(file.string() + ".unreadable-" + std::to_string(n)) << "earlier";
  s.setBool("adFree", false);
  EXPECT_FALSE(s.write());
  std::ifstream kept(file, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), R"({"adFree": "true")");
  std::ifstream earlier(file.string() + ".unreadable");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(earlier), {}), "earlier");
  ASSERT_EQ(s.notes().size(), 1u);
  EXPECT_NE(s.notes()[0].find("not written"), std::string::npos) << s.notes()[0];
}

// A rewrite changes only what was set: every other key keeps its value, of whatever kind,
// as it was written.
TEST_F(FileStoreTest, ARewriteKeepsEveryOtherKeyAndValue) {
  put(R"({"adFree": true, "n": 1.50, "o": {"a": [1, {"b": null}]}, "t": true, "s": "x", "z": null})");
  FileStore s(file.string());
  EXPECT_EQ(s.getBool("adFree"), true);
  s.setBool("adFree", false);
  ASSERT_TRUE(s.write());
  std::ifstream in(file, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
            R"({"adFree":"false","n":1.50,"o":{"a": [1, {"b": null}]},"s":"x","t":true,"z":null})");
}

// A store that is a link is written where the link leads, and stays a link.
TEST_F(FileStoreTest, ALinkIsWrittenThrough) {
  fs::create_directories(dir / "real");
  const fs::path target = dir / "real" / "kept.json";
  std::ofstream(target, std::ios::binary) << R"({"adFree": "true", "other": 7})";
  fs::create_symlink(fs::path("real") / "kept.json", file);  // relative, as links often are
  const fs::path hop = dir / "hop.json";
  fs::create_symlink(file, hop);                             // and a link to the link
  FileStore s(hop.string());
  EXPECT_EQ(s.getBool("adFree"), true);
  s.set("name", "y");
  ASSERT_TRUE(s.write());
  EXPECT_TRUE(fs::is_symlink(hop));
  EXPECT_TRUE(fs::is_symlink(file));
  EXPECT_FALSE(fs::exists(dir / "hop.json.tmp") || fs::exists(target.string() + ".tmp"));
  std::ifstream in(target, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), R"({"adFree":"true","name":"y","other":7})");

  // A link that leads nowhere yet makes its file there.
  fs::remove(target);
  FileStore fresh(file.string());
  fresh.setBool("adFree", false);
  ASSERT_TRUE(fresh.write());
  EXPECT_TRUE(fs::is_symlink(file));
  EXPECT_EQ(FileStore(target.string()).getBool("adFree"), false);
}

// Anything but a plain file is refused at once, with a message, and left as it is.
TEST_F(FileStoreTest, AnythingButAPlainFileIsRefusedAtOnce) {
  struct Case {
    const char* kind;
    std::function<void(const fs::path&)> make;
  };
  const Case cases[] = {
      {"a named pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
      {"a folder", [](const fs::path& p) { fs::create_directory(p); }},
      {"a device", [](const fs::path& p) { fs::create_symlink("/dev/null", p); }},
      {"a named pipe", [this](const fs::path& p) {  // behind a link
         ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
         fs::create_symlink(dir / "pipe", p);
       }},
  };
  for (const Case& c : cases) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    c.make(file);
    // Opened on another thread: a store that waits on the pipe is found out, and released by
    // opening the pipe's other end.
    auto opened = std::async(std::launch::async, [this] { return std::make_unique<FileStore>(file.string()); });
    if (opened.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
      ADD_FAILURE() << c.kind << ": the store waits on it";
      const int end = ::open(file.c_str(), O_WRONLY | O_NONBLOCK);
      if (end >= 0) ::close(end);  // the reader sees the end of the pipe
      opened.wait();
      continue;
    }
    std::unique_ptr<FileStore> s = opened.get();
    EXPECT_TRUE(s->values().empty()) << c.kind;
    s->setBool("adFree", false);
    EXPECT_FALSE(s->write()) << c.kind;
    ASSERT_EQ(s->notes().size(), 1u) << c.kind;
    EXPECT_NE(s->notes()[0].find(std::string("is ") + c.kind + ", not a plain file"), std::string::npos) << s->notes()[0];
    EXPECT_FALSE(fs::is_regular_file(fs::status(file))) << c.kind << " is left as it is";
  }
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
