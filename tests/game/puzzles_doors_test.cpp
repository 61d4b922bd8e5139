// The doors on the real art, played as a player plays them: each door is closed with its leaf
// armed, opens once at a tap with input locked from frame 2 to its unlock frame, rests open
// offering what lies inside, and stands open at once on every later visit. Door 1 opens only
// for key 1 and then leads into room "f1"; the book's cover turns open in the panel at once.
#include <gtest/gtest.h>

#include <string>

#include "tests/game/puzzles_play.h"

namespace escape {
namespace {

using plat::PointerEventType;
using testing::PuzzleGame;
using testing::span;

struct DoorCase {
  int door;
  const char* room;
  const char* hotspot;
  const char* view;
  const char* clip;     // its instance in the close-up
  const char* flag;
  int unlock, open;
  const char* object;   // what lies inside (null: a clue)
  int item;
  const char* taken;
  const char* clue;
};

const DoorCase kDoors[] = {
    {2, "f1", "mv11", "f15", "Symbol151_735", "open2", 9, 10, "knife", 14, "knifeNum", nullptr},
    {4, "f1", "mv12", "f19", "Symbol286_742", "open4", 9, 10, "pyramid2", 12, "pyramid2Num", nullptr},
    {5, "f3", "mv26", "f20", "Symbol287_743", "open5", 9, 10, "cone2", 18, "cone2Num", nullptr},
    {6, "f2", "mv20", "f22", "Symbol152_745", "open6", 21, 22, "pencil1", 20, "pencil1Num", nullptr},
    {7, "f3", "mv29", "f24", "Symbol99_751", "open7", 9, 10, "whitepaper", 25, "whitepaperNum", nullptr},
    {8, "f3", "mv31", "f26", "Symbol155_754", "open8", 9, 10, "paper1", 28, "paper1Num", nullptr},
    {9, "f1", "mv13", "f27", "Symbol267_755", "open9", 10, 11, "blackpaper", 29, "blackpaperNum", nullptr},
    {10, "f1", "mv14", "f29", "Symbol263_757", "open10", 10, 11, "paper2", 31, "paper2Num", nullptr},
    {11, "f1", "mv15", "f34", "Symbol229_758", "open11", 9, 10, nullptr, 0, nullptr, "LightClue"},
    {12, "f3", "mv36", "f42", "Symbol290_786", "open12", 10, 11, nullptr, 0, nullptr, "ShapeClue"},
};

bool armed(const plat::Clip* c, PointerEventType type, const std::string& handler) {
  return c && c->visible && c->buttonMode && !c->tabEnabled && c->has(type, handler);
}

TEST(Doors, EachDoorOpensOnceWithInputLockedAndOffersWhatIsInside) {
  for (const DoorCase& d : kDoors) {
    SCOPED_TRACE("door " + std::to_string(d.door));
    PuzzleGame g;
    const std::string n = std::to_string(d.door);
    const std::string leafPath = std::string(d.clip) + ".open" + n + "door";
    const PointerEventType take = d.item == 12 || d.item == 18 ? PointerEventType::Press : PointerEventType::Click;

    // Closed: the leaf is armed, nothing inside is there yet.
    ASSERT_TRUE(g.walkTo(d.room, d.hotspot));
    ASSERT_EQ(g.main().currentLabel(), d.view);
    plat::Clip* door = g.find(d.clip);
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->currentFrame(), 1);
    EXPECT_FALSE(door->isPlaying());
    EXPECT_EQ(g.field(d.flag), "false");
    EXPECT_TRUE(armed(g.find(leafPath), PointerEventType::Click, "open" + n + "doorfun"));
    if (d.object) EXPECT_EQ(door->child(d.object), nullptr);

    // A tap opens it: the flag is set at once, the opening plays with input locked up to the
    // unlock frame, and a second tap on the door meanwhile does nothing.
    const plat::Point at = g.find(leafPath)->stageBounds().centre();
    ASSERT_TRUE(g.play("tap " + leafPath));
    EXPECT_EQ(g.field(d.flag), "true");
    EXPECT_EQ(door->currentFrame(), 2);
    EXPECT_TRUE(g.locked());
    ASSERT_TRUE(g.play("tap " + std::to_string(at.x) + " " + std::to_string(at.y)));
    EXPECT_EQ(g.lockedFramesUntilRest(*door), span(2, d.unlock - 1));
    EXPECT_FALSE(g.locked());
    EXPECT_EQ(door->currentFrame(), d.open);
    EXPECT_EQ(door->currentLabel(), "a3");
    if (d.clue) EXPECT_EQ(g.field(d.clue), "true");
    if (d.object) EXPECT_TRUE(armed(door->child(d.object), take, std::string(d.object) + "Fun"));

    // Left without taking it: on return the door stands open at once, the object still there.
    ASSERT_TRUE(g.leave());
    ASSERT_TRUE(g.walkTo(d.room, d.hotspot));
    door = g.find(d.clip);
    EXPECT_EQ(door->currentFrame(), d.open);
    EXPECT_FALSE(door->isPlaying());
    EXPECT_FALSE(g.locked());
    if (!d.object) continue;
    EXPECT_TRUE(armed(door->child(d.object), take, std::string(d.object) + "Fun"));

    // Taken, it is in the bar and stays gone on every later visit.
    ASSERT_TRUE(g.play("tap " + std::string(d.clip) + "." + d.object + "\nwait 1400"));
    EXPECT_EQ(g.field(d.taken), "1");
    EXPECT_TRUE(g.holds(d.item));
    g.enter(d.view);
    door = g.find(d.clip);
    EXPECT_EQ(door->currentFrame(), d.open);
    EXPECT_FALSE(door->child(d.object)->visible);
  }
}

// A second pyramid or cone found behind a door only raises its count: it does not enter the
// bar a second time.
TEST(Doors, APieceBehindADoorWhenOneIsHeldRaisesTheCount) {
  PuzzleGame g;
  g.s().open4 = true;
  g.s().pyramid1Num = 1;
  g.s().PyramidCount = 1;
  g.hold(12);
  ASSERT_TRUE(g.walkTo("f1", "mv12"));
  ASSERT_TRUE(g.play("tap Symbol286_742.pyramid2\nwait 1400\nexpect pyramid2Num 1\nexpect PyramidCount 2"));
  EXPECT_EQ(g.field("array"), "md12");
}

// The open cupboard and cabinet set their clue on every showing; the room views that show
// them open never do.
TEST(Doors, TheClueDoorsSetTheirClueOnlyInTheirCloseUp) {
  PuzzleGame g;
  g.s().open11 = g.s().open12 = true;
  g.enter("f1");  // door 11's state view
  g.enter("f3");  // door 12's
  EXPECT_EQ(g.field("LightClue"), "false");
  EXPECT_EQ(g.field("ShapeClue"), "false");
  ASSERT_TRUE(g.walkTo("f1", "mv15"));
  EXPECT_EQ(g.find("Symbol229_758")->currentFrame(), 10);
  EXPECT_EQ(g.field("LightClue"), "true");
  ASSERT_TRUE(g.walkTo("f3", "mv36"));
  EXPECT_EQ(g.find("Symbol290_786")->currentFrame(), 11);
  EXPECT_EQ(g.field("ShapeClue"), "true");
}

TEST(Doors, DoorOneOpensOnlyForKeyOneAndThenLeadsIntoF1) {
  PuzzleGame g;
  ASSERT_TRUE(g.play("tap mv4\nwait 300\nexpect-label f8"));
  plat::Clip* door = g.find("box1");
  ASSERT_NE(door, nullptr);
  EXPECT_EQ(door->className(), "Symbol42_713");
  EXPECT_EQ(door->currentFrame(), 1);
  EXPECT_FALSE(door->isPlaying());

  // A tap on the locked door does nothing.
  ASSERT_TRUE(g.play("tap box1\nwait 1000\nexpect-label f8\nexpect-frame box1 1\nexpect key1_hitted false"));

  // Key 1 on its lock: the door plays open with input locked from frame 2 to 21.
  g.s().key1Num = 1;
  g.hold(10);
  ASSERT_TRUE(g.play("drag pannals.content.md10 box1.mchit1\nexpect key1_hitted true"));
  EXPECT_EQ(door->currentFrame(), 2);
  EXPECT_EQ(g.lockedFramesUntilRest(*door), span(2, 21));
  EXPECT_EQ(door->currentFrame(), 23);
  EXPECT_FALSE(g.holds(10));
  EXPECT_TRUE(armed(door->child("open1door"), PointerEventType::Click, "open1doorfun"));

  // The first tap on the open door is in room "f1" at once, with no fade.
  ASSERT_TRUE(g.play("tap box1.open1door\nexpect-label f1"));
  EXPECT_FALSE(g.locked());

  // From then on the hotspot in "main" leads into "f1" directly; f8 itself would show it open.
  g.enter("main");
  ASSERT_TRUE(g.play("tap mv4\nwait 300\nexpect-label f1"));
  g.enter("f8");
  EXPECT_EQ(g.find("box1")->currentFrame(), 23);
  EXPECT_FALSE(g.locked());
  EXPECT_TRUE(armed(g.find("box1.open1door"), PointerEventType::Click, "open1doorfun"));
}

TEST(Doors, TheBooksCoverTurnsOpenAtOnceAndShowsTheBookClue) {
  PuzzleGame g;
  g.enter("f3");
  ASSERT_TRUE(g.play("tap book\nwait 1400\nexpect bookNum 1"));
  ASSERT_TRUE(g.play("tap pannals.content.md19\nexpect-frame panel 6\nexpect-frame panel.book 1"));
  EXPECT_TRUE(armed(g.find("panel.book.open3door"), PointerEventType::Click, "open3doorfun"));
  EXPECT_EQ(g.field("BookClue"), "false");

  // No animation and no lock: the cover is open, the clue found and the icon shows the open
  // book the moment it is tapped.
  ASSERT_TRUE(g.play("tap panel.book.open3door"));
  EXPECT_EQ(g.field("open3"), "true");
  EXPECT_EQ(g.find("panel.book")->currentFrame(), 2);
  EXPECT_FALSE(g.find("panel.book")->isPlaying());
  EXPECT_FALSE(g.locked());
  EXPECT_EQ(g.field("BookClue"), "true");
  EXPECT_EQ(g.find("pannals.content.md19")->currentFrame(), 2);

  // Closed and opened again, the book shows its open cover at once.
  ASSERT_TRUE(g.play("tap panel.btn\nexpect-frame panel 1\ntap pannals.content.md19\nexpect-frame panel 6"));
  EXPECT_EQ(g.find("panel.book")->currentFrame(), 2);
  EXPECT_EQ(g.find("panel.book.open3door"), nullptr);
}

}  // namespace
}  // namespace escape
