// The game state: every field of a running game, under the names the rest of the game uses.
//
// `GameState` holds the progress of a game (items taken, collection counters, clues seen,
// puzzles solved, doors opened, items used) and, beside it, the inventory, clock, control and
// advert fields of the controller. `MyVar` holds the process-wide flags of the hint flow and
// the network watch. Fields are read and written directly by name; there are no accessors.
//
// Each field has one reset path (the `Reset` column of stateFields()):
//   Game   - back to its initial value at launch and on every replay (resetvaribl);
//   Launch - set by the start-up frame only; a replay keeps it;
//   Never  - keeps whatever it last held.
// The progress flags are listed once, in the lists below, which make both the members and the
// rows of the field table, so a field can never be in one and missing from the other.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "platform/clip.h"
#include "platform/services.h"
#include "platform/stage.h"

namespace escape {

// Item-taken flags: int, 0 (not taken) or 1 (taken).
#define ESCAPE_TAKEN_FLAGS(X)                                                                   \
  X(ropeNum) X(stick1Num) X(shovelNum) X(hammerNum) X(bucketNum) X(hookNum) X(stone1Num)        \
  X(keyboxNum) X(axeNum) X(key1Num) X(key2Num) X(knifeNum) X(ladderNum) X(ladder1Num)           \
  X(binocularNum) X(bookNum) X(pencil1Num) X(jugNum) X(num7Num) X(num9Num) X(num5Num)           \
  X(whitepaperNum) X(stone2Num) X(lidNum) X(paper1Num) X(blackpaperNum) X(num2Num)              \
  X(paper2Num) X(clockhandNum) X(num1Num) X(numsNum) X(card1Num) X(round1Num) X(lock1Num)       \
  X(fruitsticksNum) X(longstickNum) X(applesNum) X(key3Num) X(turnerNum) X(pyramid1Num)         \
  X(pyramid2Num) X(pyramid3Num) X(square1Num) X(square2Num) X(square3Num) X(cone1Num)           \
  X(cone2Num) X(cone3Num) X(circle1Num) X(circle2Num) X(circle3Num) X(fruitstick1Num)           \
  X(fruitstick2Num) X(redapple1Num) X(redapple2Num) X(greenapple1Num) X(greenapple2Num)

// Collection counters: int, the pieces of one kind held in the bar now.
#define ESCAPE_COUNTERS(X)                                                                      \
  X(PyramidCount) X(SquareCount) X(ConeCount) X(CircleCount) X(FruitstickCount)                 \
  X(RedappleCount) X(GreenappleCount)

// Clue flags: bool, true once the clue has been seen.
#define ESCAPE_CLUE_FLAGS(X)                                                                    \
  X(FlowerClue) X(MatClue) X(BabyClue) X(BookClue) X(SymbolClue) X(LetterClue) X(NumberClue)    \
  X(CardClue) X(LightClue) X(BinocularClue) X(TimeClue) X(AppleClue) X(ShapeClue)

// Solved flags: bool. `MatDone` (the swap puzzle) and `Mat_Done` (the tile puzzle) differ.
#define ESCAPE_SOLVED_FLAGS(X)                                                                  \
  X(FlowerDone) X(MatDone) X(Mat_Done) X(Spot_Done) X(BookDone) X(SymbolDone)                   \
  X(LetterNumberDone) X(CardDone) X(BabyDone) X(LightDone) X(BinocularDone) X(TimeDone)         \
  X(AppleDone) X(ShapeDone)

// Door flags: bool, true once the door or lid has been opened.
#define ESCAPE_DOOR_FLAGS(X)                                                                    \
  X(open2) X(open3) X(open4) X(open5) X(open6) X(open7) X(open8) X(open9) X(open10) X(open11)   \
  X(open12)

// Used-item flags: bool, true once the item has been used on its target.
#define ESCAPE_USED_FLAGS(X)                                                                    \
  X(rope1_hitted) X(bucket_hitted) X(hook_hitted) X(stone1_hitted) X(shovel_hitted)             \
  X(hammer_hitted) X(key1_hitted) X(key2_hitted) X(axe_hitted) X(ladder_hitted)                 \
  X(ladder1_hitted) X(jug_hitted) X(whitepaper_hitted) X(pencil1_hitted) X(paper2_hitted)       \
  X(lid_hitted) X(num1_hitted) X(num2_hitted) X(num3_hitted) X(num4_hitted) X(num5_hitted)      \
  X(Nums_hitted) X(binocular_hitted) X(round1_hitted) X(blackpaper_hitted) X(clockhand_hitted)  \
  X(fruitstick1_hitted) X(fruitstick2_hitted) X(Fruitsticks_hitted) X(rope2_hitted)             \
  X(longstick_hitted) X(apple1_hitted) X(apple2_hitted) X(apple3_hitted) X(apple4_hitted)       \
  X(Apples_hitted) X(knife_hitted) X(shape1_hitted) X(shape2_hitted) X(shape3_hitted)           \
  X(shape4_hitted) X(shape5_hitted) X(shape6_hitted) X(shape7_hitted) X(shape8_hitted)          \
  X(shape9_hitted) X(shape10_hitted) X(shape11_hitted) X(shape12_hitted) X(lock1_hitted)        \
  X(Shapes_hitted) X(key3_hitted) X(rope3_hitted) X(turner_hitted)

#define ESCAPE_DECLARE_INT(name) int name = 0;
#define ESCAPE_DECLARE_BOOL(name) bool name = false;

// A clip the state refers to. Weak, because the clip lives in the display tree and may be
// removed with its frame (an icon of a finished game, say); lock() before use.
using ClipRef = std::weak_ptr<plat::Clip>;

struct GameState {
  // ---- progress (reset at launch and on replay) ----------------------------------------------
  ESCAPE_TAKEN_FLAGS(ESCAPE_DECLARE_INT)
  ESCAPE_COUNTERS(ESCAPE_DECLARE_INT)
  ESCAPE_CLUE_FLAGS(ESCAPE_DECLARE_BOOL)
  ESCAPE_SOLVED_FLAGS(ESCAPE_DECLARE_BOOL)
  ESCAPE_DOOR_FLAGS(ESCAPE_DECLARE_BOOL)
  ESCAPE_USED_FLAGS(ESCAPE_DECLARE_BOOL)
  int total = 46;  // inventory icons "md1" to "md46"; bounds every loop over them

  // ---- inventory and selection -----------------------------------------------------------
  std::vector<ClipRef> array;  // icons now in the bar, newest first
  bool coomonboo = false;      // a press on an icon is being handled
  bool abcdefgh = false;       // a drop was just accepted; further drops wait
  bool DragClip = false;       // the inspection panel shows an item
  ClipRef anothermov;          // the icon pressed last
  ClipRef dummymovieclip;      // the dragged copy of that icon
  int ans = 0;                 // picture frame of the pressed icon
  int valx = 0, valy = 0;      // pointer position at the press
  int i = 0, a = 0;            // loop indexes, no meaning between operations

  // ---- play clock and score ----------------------------------------------------------------
  int timerunss = 0;           // seconds of play counted
  int score = 0;               // 7 points per counted second
  std::string min, sec;        // the two-digit texts last shown
  plat::TimerId gid = 0;       // the repeating play-clock timer (0: none)

  // ---- control ---------------------------------------------------------------------------
  bool once = false;           // the one-time set-up of this game has run
  bool gametimeStart = false;  // from leaving the instructions page until the final page
  bool gametimePause = false;  // paused
  bool gameStatus = false;     // the game is over (end animation, final page)
  int timeCnt = 0;             // seconds left until the next advert break
  plat::TimerId tInt = 0;      // the repeating advert-countdown timer (0: none)
  bool timedeactive = false;   // in the background during play
  bool timeback = false;       // a video advert is on screen (from its show until its close)
  bool adStatus = false;       // the break animation is frozen by going to the background
  bool hasWifi = false;        // verdict of the last network check

  // ---- adverts -----------------------------------------------------------------------------
  bool adFree = false;         // copy of the persisted flag
  std::optional<plat::VideoAdNetwork::Advert> interstitialVideoAd;  // last advert of our zones
  std::string zoneStr;         // zone of the last video-advert event
  bool RequestFilled = false;  // a video advert is loaded and ready
};

// Process-wide flags of the hint flow and the network watch; all false until `reset_fun`.
struct MyVar {
  bool Hint_clicked = false;   // the hint dialog is open
  bool yes_Clicked = false;    // its yes button was clicked
  bool no_Clicked = false;     // its no button was clicked
  bool screenDismiss = false;  // a hint video was watched and closed in this game
  bool monopen = false;        // play has begun
  bool monVal = false;         // offline since play began
  void reset_fun() { *this = MyVar{}; }
};

// ---- the field table: names, types and reset paths ------------------------------------------

enum class Reset { Game, Launch, Never };

struct StateField {
  const char* name;
  std::variant<int GameState::*, bool GameState::*, std::string GameState::*> member;
  Reset reset;
  int initial = 0;  // ints and bools (0 = false); texts start empty
};

// Every scalar field of GameState (the clip references, the timer handles, `array` and the
// video advert handle are read by readField only).
std::span<const StateField> stateFields();

struct FlagField {
  const char* name;
  bool MyVar::* member;
};
std::span<const FlagField> myVarFields();

// The replay: every field of the Game path back to its initial value, and a new empty bar.
void resetvaribl(GameState& s);
// The start-up frame: the Game and Launch paths.
void resetAtLaunch(GameState& s);

// By name, as text ("true", "false", "12", "01"); false when there is no such field.
bool readField(const GameState& s, const MyVar& v, const std::string& name, std::string& out);
// Test set-up: false with a message for an unknown or read-only field or a bad value.
bool writeField(GameState& s, MyVar& v, const std::string& name, const std::string& value,
                std::string& error);
uint64_t hashState(const GameState& s, const MyVar& v);

}  // namespace escape
