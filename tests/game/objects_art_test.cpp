// The object art against the names the game's code addresses: every clip class of the
// close-ups, the inspection panel and the bar with its frame count, labels and instance names,
// the dials' accepted frames, and the clock's start angles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/library.h"
#include "platform/stage.h"
#include "tests/game/art_library.h"

namespace {

// A child that must stand on `frame`; a dotted name reaches into the child's class (at its
// frame 1). `minFrames` > 0: the child's class needs at least that many frames.
struct ChildAt {
  std::string path;
  int frame = 1;
  int minFrames = 0;
};

struct ClassRow {
  std::string cls;
  int frames;  // exact frame count (the last named frame is the last frame)
  std::vector<std::pair<std::string, int>> labels;
  std::vector<ChildAt> children;
};

// Children named by a prefix and numbers first..last, all on one frame.
std::vector<ChildAt> numbered(const std::string& prefix, int first, int last, int frame, int minFrames = 0,
                              const std::string& suffix = "") {
  std::vector<ChildAt> out;
  for (int i = first; i <= last; ++i) out.push_back({prefix + std::to_string(i) + suffix, frame, minFrames});
  return out;
}
std::vector<ChildAt> operator+(std::vector<ChildAt> a, const std::vector<ChildAt>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Doors 2 and 4 to 12: (class, door number, open frame, object inside or "").
struct DoorRow {
  const char* cls;
  int number, open;
  const char* inside;
};
const DoorRow kDoors[] = {
    {"Symbol151_735", 2, 10, "knife"},      {"Symbol286_742", 4, 10, "pyramid2"},
    {"Symbol287_743", 5, 10, "cone2"},      {"Symbol152_745", 6, 22, "pencil1"},
    {"Symbol99_751", 7, 10, "whitepaper"},  {"Symbol155_754", 8, 10, "paper1"},
    {"Symbol267_755", 9, 11, "blackpaper"}, {"Symbol263_757", 10, 11, "paper2"},
    {"Symbol229_758", 11, 10, ""},          {"Symbol290_786", 12, 11, ""},
};

// Dial puzzles: (class, reward frame, reward child, accepted frames of each dial).
struct DialRow {
  const char* cls;
  int reward;
  const char* child;
  std::vector<std::vector<int>> accepted;
};
const std::vector<DialRow>& dialTable() {
  static const std::vector<DialRow> t = {
      {"Symbol101_764", 11, "round1", {{4}, {3}, {2}, {1, 5}}},
      {"Symbol113_752", 10, "lid", {{1, 5}, {3}, {2}, {4}}},
      {"Symbol144_756", 10, "clockhand", {{7}, {8}, {5}, {1, 10}, {9}}},
      {"Symbol156_784", 12, "pyramid3", {{4}, {1, 5}, {2}, {3}}},
      {"Symbol224_767", 10, "cone3", {{4}, {6}, {3}, {2}, {8}}},
      {"Symbol236_774", 10, "lock1", {{4}, {5}, {1, 6}, {2}, {3}}},
      {"Symbol82_741", 13, "cone1", {{5}, {6}, {7}, {3}}},
      {"xcgcgxcgSymbol70_731", 16, "", {{3, 7}, {4, 6}, {4, 6}, {3, 7}, {4, 6}}},
  };
  return t;
}

// One frame-and-label table for every class the game's code drives.
std::vector<ClassRow> classTable() {
  std::vector<ClassRow> t = {
      // containers
      {"Symbol16copy2_709", 28, {{"a1", 1}, {"a2", 2}, {"a3", 3}, {"a4", 4}, {"a5", 16}, {"a6", 17}, {"a7", 28}},
       {{"mchit1", 1}, {"mchit1", 16}, {"keybox", 28}}},
      {"Symbol53_712", 25, {{"a2", 2}, {"a3", 25}}, {{"mchit1", 1}, {"hammer", 25}}},
      {"Symbol103_182", 47, {{"a2", 2}, {"a3", 47}}, {{"mchit1", 1}, {"key1", 47}}},
      {"Symbol50_203", 53, {{"a1", 1}, {"a2", 2}, {"a3", 38}, {"a4", 39}, {"a5", 53}},
       {{"mchit1", 1}, {"mchit1", 38}, {"ladder1", 53}}},
      {"Symbol63_213", 11, {{"a2", 2}, {"a3", 10}, {"a4", 11}},
       {{"mchit1", 1}, {"mchit1", 10}, {"fs1", 1, 2}, {"fs2", 1, 2}, {"longstick", 11}}},
      {"Symbol76_730", 25, {{"a2", 2}, {"a3", 25}}, {{"mchit1", 1}, {"pyramid1", 25}}},
      {"Symbol91_782", 28, {{"a2", 2}, {"a3", 28}},
       {{"mchit1", 1}, {"redapple1", 28}, {"redapple2", 28}, {"greenapple1", 28}, {"greenapple2", 28}}},
      {"Symbol277_788", 25, {{"a2", 2}, {"a3", 25}}, {{"mchit1", 1}, {"turner", 25}}},
      // door 1, the book's cover, the exit
      {"Symbol42_713", 23, {{"a2", 2}, {"a3", 23}}, {{"mchit1", 1}, {"open1door", 23}}},
      {"Symbol268_209", 2, {}, {{"open3door", 1}}},
      {"Symbol279_789", 50, {{"a1", 1}, {"a2", 2}, {"a3", 7}, {"a4", 8}, {"a5", 24}}, {{"mchit1", 1}, {"mchit1", 7}}},
      // arrangements
      {"xcgcgxcgSymbol70_731", 17, {{"a2", 2}, {"a3", 16}, {"a4", 17}},
       numbered("d", 1, 5, 1, 7) + numbered("hit", 1, 8, 16) + numbered("s", 1, 8, 16) +
           numbered("hit", 1, 8, 16, 0, ".dd") + numbered("s", 1, 8, 16, 0, ".dd")},
      {"Symbol221_733", 12, {{"a2", 2}, {"a3", 12}},
       numbered("mainclip.hit", 1, 9, 1) + numbered("mainclip.mc", 1, 8, 1) +
           numbered("mainclip.mc", 1, 8, 1, 0, ".dd") + std::vector<ChildAt>{{"square1", 12}}},
      // keypads
      {"Symbol25copy4_766", 10, {{"a2", 2}, {"a3", 10}}, numbered("d", 1, 24, 1, 2) + std::vector<ChildAt>{{"square3", 10}}},
      {"Symbol192_787", 10, {{"a2", 2}, {"a3", 3}, {"a4", 10}},
       numbered("box2.sh", 1, 12, 1, 2) + numbered("mainclip.c", 1, 24, 2) +
           std::vector<ChildAt>{{"mchit1", 1}, {"box2.lk1", 1, 2}, {"lkresetbtn", 2, 2}, {"key3", 10}}},
      // clock and spots
      {"Symbol109copy_775", 16, {{"a2", 2}, {"a3", 3}, {"a4", 16}}, {{"mchit1", 1}, {"r1", 2}, {"r2", 2}, {"circle2", 16}}},
      {"Symbol28copy_717", 1, {}, numbered("s", 1, 5, 1, 11) + std::vector<ChildAt>{{"spotmv", 1}, {"box", 1}}},
      {"Symbol120copy_718", 14, {{"a2", 2}, {"a3", 14}}, {{"key2", 14}}},
      // clue clips
      {"Symbol88_202", 1, {}, {}},
      {"Symbol70_219", 28, {{"a1", 1}, {"a2", 2}, {"a3", 7}, {"a4", 8}, {"a5", 28}}, {{"mchit1", 1}, {"mchit1", 7}}},
      {"Symbol142_229", 9, {{"a2", 2}, {"a3", 9}}, {{"mchit1", 1}}},
      {"Symbol127_185", 9, {{"a2", 2}, {"a3", 9}}, numbered("nu", 1, 5, 1, 2) + numbered("nu", 1, 5, 9) +
                                                        std::vector<ChildAt>{{"mchit1", 1}}},
      {"Symbol92_223", 69, {{"a2", 2}, {"a3", 3}, {"a4", 69}}, numbered("ra", 1, 4, 1, 2) + numbered("ra", 1, 4, 69) +
                                                                  std::vector<ChildAt>{{"mchit1", 1}, {"mchit1", 2}}},
      {"Symbol96_759", 99, {{"a1", 1}, {"a2", 2}, {"a3", 7}, {"a4", 8}, {"a5", 99}}, {{"mchit1", 1}, {"mchit1", 7}}},
      {"Symbol164_768", 148, {{"a2", 2}}, {{"mchit1", 1}}},
      // the inspection panel and the flying picture
      {"InspectionPanel", 10, {}, {
           {"btn", 1}, {"btn", 10}, {"box1", 2}, {"box1", 3}, {"box1", 5}, {"box1", 7}, {"box1", 8}, {"box1", 9}, {"box1", 10}}},
      {"called", 46, {}, {}},
      {"ItemIcon2", 3, {}, {}},
      {"ItemIcon8", 2, {}, {}},
      {"ItemIcon19", 2, {}, {}},
      {"ItemIcon26", 3, {}, {}},
      {"ItemIcon28", 2, {}, {}},
      {"ItemIcon35", 2, {}, numbered("nu", 1, 5, 1) + numbered("nu", 1, 5, 2)},
      {"ItemIcon40", 3, {}, numbered("fs", 1, 2, 1) + numbered("fs", 1, 2, 2) + numbered("fs", 1, 2, 3)},
      {"ItemIcon44", 2, {}, numbered("ra", 1, 4, 1) + numbered("ra", 1, 4, 2)},
  };
  for (const DoorRow& d : kDoors) {
    std::string door = "open" + std::to_string(d.number) + "door";
    ClassRow row{d.cls, d.open, {{"a2", 2}, {"a3", d.open}}, {{door, 1}}};
    if (d.inside[0]) row.children.push_back({d.inside, d.open});
    t.push_back(row);
  }
  for (const DialRow& d : dialTable()) {
    if (d.child[0] == 0) continue;  // the flower board has its own row
    ClassRow row{d.cls, d.reward, {{"a2", 2}, {"a3", d.reward}}, {{d.child, d.reward}}};
    int most = 0;
    for (const auto& acc : d.accepted) most = std::max(most, *std::max_element(acc.begin(), acc.end()));
    row.children = row.children + numbered("d", 1, int(d.accepted.size()), 1, most);
    t.push_back(row);
  }
  // pickups of the close-ups, one item child each
  for (auto [cls, child] : {std::pair{"hlhkl_710", "shovel"}, {"hlhklhkl_737", "rope"}, {"Symbol256_736", "stick1"},
                            {"Symbol262_740", "binocular"}, {"hlkhljk_744", "square2"}, {"Symbol272_749", "num7"},
                            {"awwet_748", "num9"}, {"hgkj_750", "num5"}, {"fjhgk_780", "circle1"}, {"klj_781", "num1"}})
    t.push_back({cls, 1, {}, {{child, 1}}});
  // counted kinds: the count text on every frame, and the frames of their animation
  for (int n : {12, 13, 18, 34, 39, 42, 43}) {
    ClassRow row{"ItemIcon" + std::to_string(n), 0, {}, {}};
    row.children = {{"txt", 1}, {"txt.stext", 1}, {"txt", 2}};
    t.push_back(row);
  }
  return t;
}

class ObjectsArt : public escape::ArtLibraryTest {
 protected:
  // Follows a dotted path from class `c` on `frame` (inner steps at frame 1).
  static const plat::Placement* reach(const plat::ClipClass& c, const std::string& path, int frame) {
    const plat::ClipClass* at = &c;
    std::stringstream parts(path);
    std::string part;
    const plat::Placement* p = nullptr;
    while (std::getline(parts, part, '.')) {
      if (!at) return nullptr;
      p = placed(*at, part, frame);
      if (!p) return nullptr;
      at = p->kind == plat::Placement::Kind::Class ? lib->findClass(p->ref) : nullptr;
      frame = 1;
    }
    return p;
  }
  // The drawings a class shows on `frame` (what a player sees of it there).
  static std::set<std::string> shown(const plat::ClipClass& c, int frame) {
    std::set<std::string> refs;
    for (const auto& layer : c.layers)
      for (const plat::Placement& p : layer)
        if (p.spans(frame)) refs.insert(p.ref + (p.kind == plat::Placement::Kind::Text ? ":" + p.textValue : ""));
    return refs;
  }

  static void check(const ClassRow& row) {
    SCOPED_TRACE(row.cls);
    const plat::ClipClass* c = lib->findClass(row.cls);
    ASSERT_NE(c, nullptr) << "no class " << row.cls;
    if (row.frames) {
      EXPECT_EQ(c->frames, row.frames);
    }
    for (auto [label, frame] : row.labels) EXPECT_EQ(c->frameOf(label), frame) << "label " << label;
    if (!row.labels.empty()) {
      EXPECT_EQ(c->labels.size(), row.labels.size()) << "no labels beyond the named ones";
    }
    for (const ChildAt& ch : row.children) {
      const plat::Placement* p = reach(*c, ch.path, ch.frame);
      ASSERT_NE(p, nullptr) << ch.path << " on frame " << ch.frame;
      // A drop target or marker drawn as an area: it must have one to be touched at all.
      if (p->kind == plat::Placement::Kind::Drawing) {
        const plat::Drawing* area = lib->findDrawing(p->ref);
        ASSERT_NE(area, nullptr) << ch.path;
        EXPECT_TRUE(area->bounds.w > 0 && area->bounds.h > 0) << ch.path << " has no area";
      }
      if (ch.minFrames) {
        const plat::ClipClass* inner = lib->findClass(p->ref);
        ASSERT_NE(inner, nullptr) << ch.path << " must be a clip";
        EXPECT_GE(inner->frames, ch.minFrames) << ch.path;
      }
    }
  }

};

TEST_F(ObjectsArt, EveryClassHasItsFramesLabelsAndChildren) {
  for (const ClassRow& row : classTable()) check(row);
}

// A dial shows its symbol on every frame: the accepted frames of a dial look alike, and no
// other frame shows the accepted symbol (a player who sees it set is right).
TEST_F(ObjectsArt, EachDialShowsItsTargetSymbolExactlyOnItsAcceptedFrames) {
  for (const DialRow& d : dialTable()) {
    const plat::ClipClass* puzzle = lib->findClass(d.cls);
    ASSERT_NE(puzzle, nullptr) << d.cls;
    for (size_t i = 0; i < d.accepted.size(); ++i) {
      std::string name = "d" + std::to_string(i + 1);
      SCOPED_TRACE(std::string(d.cls) + "." + name);
      const plat::Placement* p = placed(*puzzle, name, 1);
      ASSERT_NE(p, nullptr);
      const plat::ClipClass* dial = lib->findClass(p->ref);
      ASSERT_NE(dial, nullptr);
      const std::set<std::string> target = shown(*dial, d.accepted[i][0]);
      for (int f = 1; f <= dial->frames; ++f) {
        bool accepted = std::find(d.accepted[i].begin(), d.accepted[i].end(), f) != d.accepted[i].end();
        EXPECT_EQ(shown(*dial, f) == target, accepted) << "frame " << f;
      }
    }
  }
}

// A symbol as a player sees it: the drawing, or the text of a text field, at its place.
struct Seen {
  double x, y;
  std::string what;
};

// Every drawing and text a class shows on `frame`, nested clips at their frame 1, at their
// place in the class (enough to read symbols off a picture in reading order).
void collectSeen(const plat::Library& lib, const plat::ClipClass& c, int frame, double ox, double oy,
                 std::vector<Seen>& out) {
  for (const auto& layer : c.layers)
    for (const plat::Placement& p : layer) {
      if (!p.spans(frame)) continue;
      plat::Keyframe k = p.at(frame);
      if (p.kind == plat::Placement::Kind::Class) {
        if (const plat::ClipClass* inner = lib.findClass(p.ref)) collectSeen(lib, *inner, 1, ox + k.x, oy + k.y, out);
      } else {
        // a drawing's copy for the scale it is drawn at (NAME~S) shows the drawing NAME
        out.push_back({ox + k.x, oy + k.y, p.kind == plat::Placement::Kind::Text ? "text " + p.textValue : p.ref.substr(0, p.ref.find('~'))});
      }
    }
}

// Where each dial puzzle's clue is shown, in its final state.
struct ClueRow {
  const char* puzzle;
  const char* holder;
  int frame;
};
const ClueRow kClues[] = {
    {"Symbol101_764", "Symbol88_202", 1},          // the card, inspected
    {"Symbol113_752", "Symbol70_219", 28},         // the stone after the rubbing
    {"Symbol156_784", "Symbol92_223", 69},         // the apples after the knife
    {"Symbol224_767", "Symbol229_758", 10},        // door 11 open
    {"Symbol236_774", "Symbol164_768", 80},        // the view through the binoculars
    {"Symbol82_741", "Symbol268_209", 2},          // the book's cover open
    {"xcgcgxcgSymbol70_731", "FlowerCluePicture", 1},
};

// Each clue picture shows, in reading order, exactly the symbols the dials must be set to.
TEST_F(ObjectsArt, EachDialCluePictureShowsTheTargetSymbolsInOrder) {
  for (const ClueRow& row : kClues) {
    SCOPED_TRACE(row.puzzle);
    const DialRow* dials = nullptr;
    for (const DialRow& d : dialTable())
      if (std::string(d.cls) == row.puzzle) dials = &d;
    ASSERT_NE(dials, nullptr);
    const plat::ClipClass* puzzle = lib->findClass(row.puzzle);
    const plat::ClipClass* holder = lib->findClass(row.holder);
    ASSERT_TRUE(puzzle && holder);

    // The symbol a dial shows on a frame: what it shows there beyond what it shows on every frame.
    std::vector<std::string> wanted;
    std::set<std::string> alphabet;
    for (size_t i = 0; i < dials->accepted.size(); ++i) {
      const plat::ClipClass* dial = lib->findClass(placed(*puzzle, "d" + std::to_string(i + 1), 1)->ref);
      ASSERT_NE(dial, nullptr);
      std::map<std::string, int> count;
      for (int f = 1; f <= dial->frames; ++f) {
        std::vector<Seen> seen;
        collectSeen(*lib, *dial, f, 0, 0, seen);
        for (const Seen& s : seen) ++count[s.what];
      }
      std::vector<Seen> target;
      collectSeen(*lib, *dial, dials->accepted[i][0], 0, 0, target);
      std::vector<std::string> symbol;
      for (const Seen& s : target)
        if (count[s.what] < dial->frames) symbol.push_back(s.what);
      ASSERT_EQ(symbol.size(), 1u) << "d" << i + 1 << " shows one symbol";
      wanted.push_back(symbol[0]);
      for (const auto& [what, n] : count)
        if (n < dial->frames) alphabet.insert(what);
    }
    std::vector<Seen> clue;
    collectSeen(*lib, *holder, row.frame, 0, 0, clue);
    std::erase_if(clue, [&](const Seen& s) { return !alphabet.count(s.what); });
    std::sort(clue.begin(), clue.end(), [](const Seen& a, const Seen& b) {
      return std::lround(a.y / 20) != std::lround(b.y / 20) ? a.y < b.y : a.x < b.x;
    });
    std::vector<std::string> shownOrder;
    for (const Seen& s : clue) shownOrder.push_back(s.what);
    EXPECT_EQ(shownOrder, wanted) << "clue in " << row.holder;
  }
}

// The grid keypad's clue draws the keypad cell for cell, and stars exactly the eight cells
// that open it.
TEST_F(ObjectsArt, TheGridCluePictureStarsTheEightRightCellsWhereTheKeypadHasThem) {
  const std::set<int> right = {8, 9, 10, 11, 13, 14, 15, 16};
  const plat::ClipClass* keypad = lib->findClass("Symbol25copy4_766");
  const plat::ClipClass* clue = lib->findClass("GridCluePicture");
  ASSERT_TRUE(keypad && clue);
  std::vector<Seen> seen;
  collectSeen(*lib, *clue, 1, 0, 0, seen);
  for (int n = 1; n <= 24; ++n) {
    const plat::Placement* cell = placed(*keypad, "d" + std::to_string(n), 1);
    ASSERT_NE(cell, nullptr);
    std::vector<std::string> here;
    for (const Seen& s : seen)
      if (std::hypot(s.x - cell->keys.front().x, s.y - cell->keys.front().y) < 1) here.push_back(s.what);
    ASSERT_EQ(here.size(), 1u) << "the clue draws one cell where d" << n << " is";
    EXPECT_EQ(here[0] == "gridclue_on", right.count(n) == 1) << "cell " << n;
  }
}

// Door 12 shows the path keypad's order: its k-th step mark sits where the keypad has the
// k-th cell of the order, and each step is one cell up, down, left or right of the one before.
TEST_F(ObjectsArt, ThePathClueMarksTheKeypadCellsInTheOrderOfThePresses) {
  const int order[24] = {16, 17, 22, 21, 20, 15, 11, 12, 7, 6, 1, 2, 3, 4, 5, 10, 14, 19, 24, 23, 18, 13, 9, 8};
  const plat::ClipClass* board = lib->findClass("Symbol192_787");
  const plat::ClipClass* grid = lib->findClass(placed(*board, "mainclip", 2)->ref);
  const plat::ClipClass* door = lib->findClass("Symbol290_786");
  ASSERT_TRUE(grid && door);
  std::vector<Seen> seen;
  collectSeen(*lib, *door, door->frames, 0, 0, seen);
  std::vector<Seen> steps;
  for (const Seen& s : seen)
    if (s.what == "pathclue_step") steps.push_back(s);
  ASSERT_EQ(steps.size(), 24u);
  // the clue may be drawn smaller than the keypad: compare in cell units from the first step
  const plat::Keyframe first = placed(*grid, "c" + std::to_string(order[0]), 1)->keys.front();
  const plat::Keyframe second = placed(*grid, "c" + std::to_string(order[1]), 1)->keys.front();
  double cell = std::hypot(second.x - first.x, second.y - first.y);
  double clueCell = std::hypot(steps[1].x - steps[0].x, steps[1].y - steps[0].y);
  ASSERT_GT(cell, 0);
  ASSERT_GT(clueCell, 0);
  for (int k = 0; k < 24; ++k) {
    const plat::Keyframe c = placed(*grid, "c" + std::to_string(order[k]), 1)->keys.front();
    EXPECT_NEAR((c.x - first.x) / cell, (steps[k].x - steps[0].x) / clueCell, 1e-6) << "step " << k + 1;
    EXPECT_NEAR((c.y - first.y) / cell, (steps[k].y - steps[0].y) / clueCell, 1e-6) << "step " << k + 1;
    if (k) {
      EXPECT_NEAR(std::hypot(steps[k].x - steps[k - 1].x, steps[k].y - steps[k - 1].y), clueCell, 1e-6) << "step " << k + 1;
    }
  }
}

// The clock's hands reach their accepted angles in whole 30-degree turns and do not start there.
TEST_F(ObjectsArt, TheClockHandsStartWholeTurnsAwayFromTheTime) {
  const plat::ClipClass* clock = lib->findClass("Symbol109copy_775");
  ASSERT_NE(clock, nullptr);
  for (auto [hand, target] : {std::pair{"r1", 45.79930114746094}, {"r2", 13.195587158203125}}) {
    const plat::Placement* p = placed(*clock, hand, 2);
    ASSERT_NE(p, nullptr) << hand;
    double steps = (target - p->keys.front().rotation) / 30.0;
    EXPECT_NEAR(steps, std::round(steps), 1e-6) << hand;
    int turns = ((int(std::lround(steps)) % 12) + 12) % 12;
    EXPECT_NE(turns, 0) << hand << " starts on its target";
  }
}

// The tile wheel starts with the hub empty, every tile on a ring slot, and not solved; the
// flower row starts out of order.
TEST_F(ObjectsArt, TheArrangementsStartUnsolvedWithTheHubEmpty) {
  const plat::ClipClass* wheel = lib->findClass(reach(*lib->findClass("Symbol221_733"), "mainclip", 1)->ref);
  ASSERT_NE(wheel, nullptr);
  auto at = [](const plat::Placement* p) { return std::pair{p->keys.front().x, p->keys.front().y}; };
  int home = 0;
  std::set<int> used;
  for (int k = 1; k <= 8; ++k) {
    auto tile = at(placed(*wheel, "mc" + std::to_string(k), 1));
    int slot = 0;
    for (int s = 1; s <= 9; ++s)
      if (std::hypot(tile.first - at(placed(*wheel, "hit" + std::to_string(s), 1)).first,
                     tile.second - at(placed(*wheel, "hit" + std::to_string(s), 1)).second) < 1) slot = s;
    ASSERT_GE(slot, 1) << "mc" << k << " stands on no slot";
    EXPECT_NE(slot, 9) << "the hub starts empty";
    EXPECT_TRUE(used.insert(slot).second) << "two tiles on slot " << slot;
    home += slot == k;
  }
  EXPECT_LT(home, 8);

  const plat::ClipClass* board = lib->findClass("xcgcgxcgSymbol70_731");
  int inPlace = 0;
  for (int k = 1; k <= 8; ++k)
    inPlace += placed(*board, "s" + std::to_string(k), 16)->keys.front().x ==
               placed(*board, "hit" + std::to_string(k), 16)->keys.front().x;
  EXPECT_LT(inPlace, 8);
}

// A tap where a player sees a pressable thing reaches it: no invisible area (a drop target,
// a marker, a backdrop) lies over it, and the pieces under the swap positions let taps through.
struct TapRow {
  std::string cls;
  int frame;
  std::vector<std::string> targets;
  std::string inner = "";  // a child sent to `innerFrame` first (the key box inside the spots)
  int innerFrame = 0;
};

std::vector<TapRow> tapTable() {
  std::vector<TapRow> t = {
      {"Symbol25copy4_766", 1, {}}, {"Symbol192_787", 2, {"lkresetbtn"}}, {"xcgcgxcgSymbol70_731", 1, {}},
      {"xcgcgxcgSymbol70_731", 16, {}}, {"Symbol221_733", 1, {}}, {"Symbol28copy_717", 1, {"s1", "s2", "s3", "s4", "s5"}},
      {"Symbol28copy_717", 1, {"box.key2"}, "box", 14}, {"Symbol42_713", 23, {"open1door"}},
      {"Symbol16copy2_709", 28, {"keybox"}}, {"Symbol53_712", 25, {"hammer"}}, {"Symbol76_730", 25, {"pyramid1"}},
      {"Symbol277_788", 25, {"turner"}}, {"Symbol103_182", 47, {"key1"}}, {"Symbol50_203", 53, {"ladder1"}},
      {"Symbol63_213", 11, {"longstick"}}, {"Symbol91_782", 28, {"redapple1", "redapple2", "greenapple1", "greenapple2"}},
      {"Symbol221_733", 12, {"square1"}}, {"Symbol25copy4_766", 10, {"square3"}}, {"Symbol192_787", 10, {"key3"}},
      {"Symbol109copy_775", 16, {"circle2"}}, {"Symbol268_209", 1, {"open3door"}}, {"InspectionPanel", 2, {"btn"}},
  };
  for (int n = 1; n <= 24; ++n) {
    t[0].targets.push_back("d" + std::to_string(n));
    t[1].targets.push_back("mainclip.c" + std::to_string(n));
  }
  for (int n = 1; n <= 5; ++n) t[2].targets.push_back("d" + std::to_string(n));
  for (int n = 1; n <= 8; ++n) t[3].targets.push_back("hit" + std::to_string(n));
  for (int n = 1; n <= 9; ++n) t[4].targets.push_back("mainclip.hit" + std::to_string(n));
  for (const DoorRow& d : kDoors) {
    t.push_back({d.cls, 1, {"open" + std::to_string(d.number) + "door"}});
    if (d.inside[0]) t.push_back({d.cls, d.open, {d.inside}});
  }
  for (const DialRow& d : dialTable()) {
    if (d.child[0] == 0) continue;
    TapRow dials{d.cls, 1, {}};
    for (size_t i = 1; i <= d.accepted.size(); ++i) dials.targets.push_back("d" + std::to_string(i));
    t.push_back(dials);
    t.push_back({d.cls, d.reward, {d.child}});
  }
  for (auto [cls, child] : {std::pair{"hlhkl_710", "shovel"}, {"hlhklhkl_737", "rope"}, {"Symbol256_736", "stick1"},
                            {"Symbol262_740", "binocular"}, {"hlkhljk_744", "square2"}, {"Symbol272_749", "num7"},
                            {"awwet_748", "num9"}, {"hgkj_750", "num5"}, {"fjhgk_780", "circle1"}, {"klj_781", "num1"}})
    t.push_back({cls, 1, {child}});
  return t;
}

TEST_F(ObjectsArt, ATapOnEachPressableThingReachesIt) {
  for (const TapRow& row : tapTable()) {
    SCOPED_TRACE(row.cls + " frame " + std::to_string(row.frame));
    plat::Stage stage(lib, row.cls);
    ASSERT_TRUE(stage.start());
    stage.root().x = plat::Stage::kWidth / 2;
    stage.root().y = plat::Stage::kHeight / 2;
    stage.root().gotoAndStop(row.frame);
    if (!row.inner.empty()) stage.root().find(row.inner)->gotoAndStop(row.innerFrame);
    for (const std::string& path : row.targets) {
      plat::Clip* target = stage.root().find(path);
      ASSERT_NE(target, nullptr) << path;
      plat::Rect b = target->stageBounds();
      plat::Point centre{b.x + b.w / 2, b.y + b.h / 2};
      plat::Clip* hit = stage.hitTest(centre);
      EXPECT_EQ(hit, target) << path << " is covered by " << (hit ? hit->path() : std::string("nothing"));
      EXPECT_GE(std::min(b.w, b.h), 44 - 1e-6) << path << " is too small to touch";
    }
  }
}

}  // namespace
