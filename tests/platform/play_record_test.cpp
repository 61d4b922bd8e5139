// The play record's stored form: every kind of entry reads back as it was written, and a
// record of another build, cut short or damaged is refused with its reason.
#include <gtest/gtest.h>

#include <bit>
#include <cstdio>

#include "platform/play_record.h"

namespace plat {
namespace {

using Kind = PlayEntry::Kind;
constexpr uint64_t kBuild = 0x1234abcd5678ef90ULL;

PlayEntry pointer(Kind k, double x, double y) { return {k, 0, x, y, {}}; }
PlayEntry text(Kind k, std::string t) { return {k, 0, 0, 0, std::move(t)}; }

// The entries as a reader gives them back: frames as runs, a pointer at its point.
const std::vector<PlayEntry> kEvery = {
    text(Kind::StoreOpened, "adFreeQVR {\"adFree\":\"false\"}"),
    text(Kind::Network, "wlan0=1 eth%200=0"),
    text(Kind::Architecture, "ARM"),
    {Kind::Frames, 525},
    pointer(Kind::Down, 320, 262),
    {Kind::Frames, 1},
    pointer(Kind::Up, 320, 262),               // where it was: one byte
    pointer(Kind::Down, 41.5625, 110.0625),    // on the 1/16 grid, back to the left
    pointer(Kind::Move, 41.5625, 110.0625),    // a move to where it is still counts
    pointer(Kind::Move, -100, 600),            // off the stage
    pointer(Kind::Up, 1.0 / 3, 2.7),           // off the grid: exact
    pointer(Kind::Down, 1e12, -1e12),          // far off the grid's range
    {Kind::Step, 0, 6.666666666666667, 0, {}},
    {Kind::Outside, 3},
    text(Kind::Service, "push token TOKEN"),
    text(Kind::Service, "a;b%c\"d\\e \x01\xc3\xa9"),  // bytes the stored form escapes
    text(Kind::Set, "score 50"),
    {Kind::Continued},
    text(Kind::CanContinue, "1"),
    text(Kind::CanContinue, "0"),
    text(Kind::Network, "-"),
    text(Kind::Network, ""),
    {Kind::Frames, 180000},  // an hour at rest
};

PlayRecord recordOf(const std::vector<PlayEntry>& entries) {
  PlayRecord r(kBuild);
  for (const PlayEntry& e : entries) r.add(e);
  return r;
}

// A stored record around `body`, with its check and length right.
std::string withBody(const std::string& body) {
  uint64_t h = 0xcbf29ce484222325ULL;
  for (char c : body) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
  char check[20];
  std::snprintf(check, sizeof check, "%016llx", static_cast<unsigned long long>(h));
  return "R1.1234abcd5678ef90.0000000000000000." + std::string(check) + "." + std::to_string(body.size()) + ":" + body;
}

TEST(PlayRecord, EveryEntryReadsBackAsItWasWritten) {
  const std::string stored = recordOf(kEvery).text(0xfeedULL);
  // Printable ASCII with no quote and no backslash: it goes into a JSON store as it is.
  for (char c : stored) EXPECT_TRUE(c >= ' ' && c <= '~' && c != '"' && c != '\\') << int(c);
  std::string why;
  std::optional<PlayRecord::Read> read = PlayRecord::read(stored, kBuild, why);
  ASSERT_TRUE(read) << why;
  EXPECT_EQ(read->endHash, 0xfeedULL);
  ASSERT_EQ(read->entries.size(), kEvery.size());
  for (size_t i = 0; i < kEvery.size(); ++i) {
    EXPECT_EQ(read->entries[i], kEvery[i]) << "entry " << i;
    // the exact points, to the bit
    EXPECT_EQ(std::bit_cast<uint64_t>(read->entries[i].x), std::bit_cast<uint64_t>(kEvery[i].x)) << i;
  }
  // Written again from what was read, it is the same text.
  EXPECT_EQ(recordOf(read->entries).text(0xfeedULL), stored);
}

TEST(PlayRecord, FramesPassingJoinIntoOneRunUntilAnotherEntry) {
  PlayRecord r(kBuild);
  for (int i = 0; i < 3000; ++i) r.frame();
  r.add(pointer(Kind::Down, 100, 100));
  r.frame();
  r.add(pointer(Kind::Up, 100, 100));
  std::string why;
  auto read = PlayRecord::read(r.text(0), kBuild, why);
  ASSERT_TRUE(read) << why;
  ASSERT_EQ(read->entries.size(), 4u);
  EXPECT_EQ(read->entries[0].n, 3000u);
  EXPECT_EQ(read->entries[2].n, 1u);
  // a minute at rest, then a tap: a few bytes
  EXPECT_LE(r.entries().size(), 16u) << r.entries();
}

TEST(PlayRecord, ARecordThatCannotBeReplayedIsRefusedWithItsReason) {
  const std::string good = recordOf(kEvery).text(7);
  const size_t body = good.find(':') + 1;
  std::string flipped = good;
  flipped[body + 20] = flipped[body + 20] == 'a' ? 'b' : 'a';
  struct Case {
    const char* what;
    std::string text;
    uint64_t build;
    const char* why;
  };
  const Case cases[] = {
      {"another build", good, kBuild + 1, "it was written by another build"},
      {"cut short", good.substr(0, good.size() - 5), kBuild, "it is cut short"},
      {"cut in its heading", good.substr(0, 12), kBuild, "it is damaged: its heading"},
      {"a byte changed", flipped, kBuild, "it is damaged: its entries do not match their check"},
      {"bytes added", good + ",", kBuild, "it is damaged: its entries do not match"},
      {"an unknown mark", withBody(",|"), kBuild, "it is damaged: an unknown mark '|'"},
      {"runs no writer makes", withBody(".x2,"), kBuild, "it is damaged: two runs of frames in a row"},
      // the longest run a reader takes (2^40 frames), well beyond any game played
      {"years of frames", withBody(".vvvvvvvw1"), kBuild, "it is damaged: it holds more time than a game is played"},
      {"longer than kept", withBody(std::string(PlayRecord::kMaxBytes + 20, ',')), kBuild,
       "it is damaged: it is longer than a record is kept"},
      {"not a record", "{\"adFree\":true}", kBuild, "it is not a play record"},
      {"another format", "R2." + good.substr(3), kBuild, "it is of another format"},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_FALSE(PlayRecord::read(c.text, c.build, why)) << c.what;
    EXPECT_NE(why.find(c.why), std::string::npos) << c.what << ": " << why;
  }
}

TEST(PlayRecord, EntriesCutOffInsideANumberOrATextAreDamage) {
  // A body whose check matches but that ends inside an entry.
  for (const std::string body : {std::string(".v"), std::string("$abc"), std::string("(1"), std::string("?a%4")}) {
    std::string why;
    EXPECT_FALSE(PlayRecord::read(withBody(body), kBuild, why)) << body;
    EXPECT_NE(why.find("it is damaged"), std::string::npos) << body << ": " << why;
  }
}

TEST(PlayRecord, ARecordStopsGrowingAtItsBound) {
  PlayRecord r(kBuild);
  for (int i = 0; !r.full() && i < 1000000; ++i) {
    r.add(pointer(Kind::Down, (i * 37) % 800, (i * 91) % 480));
    r.frame();
    r.add(pointer(Kind::Up, (i * 37) % 800, (i * 91) % 480));
  }
  EXPECT_TRUE(r.full());
  const size_t size = r.entries().size();
  EXPECT_LE(size, PlayRecord::kMaxBytes + 8);
  r.add(pointer(Kind::Down, 1, 1));
  r.frame();
  EXPECT_EQ(r.entries().size(), size);
}

}  // namespace
}  // namespace plat
