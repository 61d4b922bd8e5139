// The two keypads of 24 cells.
//
// The grid keypad (Symbol25copy4_766, close-up "f33") opens when exactly its eight right cells
// have been pressed, once each, in any order, while its clue has been seen. A wrong or extra
// press spoils the attempt until the view is entered again; there is no reset button.
//
// The path keypad (Symbol192_787, `box1` of "f43") is first the shape board: its frame 1 shows
// the placed pieces in `box2` and goes on to the keypad ("a2") once all are placed. The keypad
// opens when all 24 cells of `mainclip` are pressed in the order of the path clue; a pressed
// cell glows, a wrong press spoils the attempt until the reset button or a new entry.
//
// Each keypad is one table read by its own rule; the frames that only stop, lock, unlock or
// offer the reward are frame rows of the state-view kind. Presses and counts belong to one stay
// in the view: each entry starts a fresh attempt.
#include <array>
#include <memory>

#include "puzzles/puzzle_clips.h"
#include "puzzles/puzzles.h"

namespace escape {

namespace {

using S = GameState;
using plat::Clip;
using plat::PointerEventType;
using namespace frame_rows;
using namespace puzzle;

struct GridKeypad {
  const char* cls;
  const char* cell;          // the cells: cell prefix and 1 .. cells
  int cells;
  std::array<int, 8> right;  // Arr: the cells that open it
  bool S::*clue;
  bool S::*done;
  double delayMs;            // from the solving press to the open animation
  const char* opens;         // the open animation's first label
  const char* open;          // the open frame, with the reward
};

const GridKeypad kGrid{"Symbol25copy4_766", "d", 24, {8, 9, 10, 11, 13, 14, 15, 16},
                       &S::BabyClue, &S::BabyDone, 200, "a2", "a3"};

struct PathKeypad {
  const char* cls;
  const char* grid;           // the child holding the cells
  const char* cell;           // cell prefix, cells 1 .. 24
  std::array<int, 24> order;  // arr: entry k is the cell of the (k+1)-th press
  const char* reset;          // the reset button: frame 1 idle, a press animation from frame 2
  double resetMs;             // the button's press animation, then it is idle again
  bool S::*clue;
  bool S::*done;
  double delayMs;
  const char* keypad;         // the keypad's label (the shape board is frame 1)
  const char* opens;
  const char* open;
};

const PathKeypad kPath{"Symbol192_787", "mainclip", "c",
                       {16, 17, 22, 21, 20, 15, 11, 12, 7, 6, 1, 2, 3, 4, 5, 10, 14, 19, 24, 23, 18, 13, 9, 8},
                       "lkresetbtn", 300, &S::ShapeClue, &S::ShapeDone, 500, "a2", "a3", "a4"};

// The highlight of a pressed path cell: white, fully opaque, a small blur, strong.
constexpr plat::Glow kPressedGlow{true, {1, 1, 1, 1}, 2, 5};

constexpr const char* kCellHandler = "num_fun";
constexpr const char* kResetHandler = "btn_fun";

// The frames with nothing to decide: the open animations lock input and unlock it near their
// end, the open frames offer the rewards (square3, key3), the shape board follows its pieces.
std::span<const StateViewRow> keypadFrames() {
  static const StateViewRow rows[] = {
      {kGrid.cls, "f33", "",
       {input(2, InputStep::Lock, "a2"), input(9, InputStep::Unlock), offers(10, "a3")}},
      {kPath.cls, "f43", "",
       {StateFrame{.frame = 1, .markers = &shapeMarkerSet(), .when = &S::Shapes_hitted, .next = "a2"},
        input(3, InputStep::Lock, "a3"), input(9, InputStep::Unlock), offers(10, "a4")}},
      // The reset button's press ends back on its idle look.
      {"ResetButton", "f43", "", {rest(6, nullptr)}},
  };
  return rows;
}

// ---- the grid keypad ------------------------------------------------------------------------

struct GridAttempt {
  int count = 0;               // Count: presses so far
  int right = 0;               // CrtCount: presses that counted as right
  std::array<bool, 25> click{};  // Click, by cell number: counted as right once
};

bool isRightCell(int n) {
  for (int r : kGrid.right)
    if (r == n) return true;
  return false;
}

void gridSolved(const Controls& c, Clip& pad) {
  c.lock();
  c.s.*kGrid.done = true;
  c.sound(Cue::Solve);
  for (int n = 1; n <= kGrid.cells; ++n)
    if (Clip* cell = numberedChild(&pad, kGrid.cell, n)) disarm(*cell, PointerEventType::Click, kCellHandler);
  c.stage.after(pad, kGrid.delayMs, [&pad] { pad.gotoAndPlay(std::string_view(kGrid.opens)); });
}

// num_fun and check_fun.
void gridPress(const Controls& c, Clip& pad, GridAttempt& at, Clip& cell, int n) {
  cell.nextFrame();  // the pressed look
  ++at.count;
  if (isRightCell(n) && !at.click[n]) {
    at.click[n] = true;
    ++at.right;
  }
  if (at.count == int(kGrid.right.size()) && at.right == int(kGrid.right.size()) && c.s.*kGrid.clue)
    gridSolved(c, pad);
}

void gridEntry(const Controls& c, Clip& pad) {
  if (enteredSolved(pad, c.s.*kGrid.done, kGrid.open)) return;
  auto at = std::make_shared<GridAttempt>();
  for (int n = 1; n <= kGrid.cells; ++n) {
    Clip* cell = numberedChild(&pad, kGrid.cell, n);
    if (!cell) continue;
    cell->gotoAndStop(1);
    arm(*cell, PointerEventType::Click, kCellHandler,
        [c, &pad, at, n](Clip& pressed) { gridPress(c, pad, *at, pressed, n); });
  }
}

// ---- the path keypad ------------------------------------------------------------------------

struct PathAttempt {
  int presses = 0;  // MCount
  int right = 0;    // CrtMCount: presses that matched their place in the order
};

void forEachPathCell(Clip& board, const std::function<void(Clip&, int)>& fn) {
  Clip* grid = board.child(kPath.grid);
  for (int n = 1; n <= int(kPath.order.size()); ++n)
    if (Clip* cell = numberedChild(grid, kPath.cell, n)) fn(*cell, n);
}

void pathSolved(const Controls& c, Clip& board) {
  c.lock();
  c.s.*kPath.done = true;
  c.sound(Cue::Solve);
  forEachPathCell(board, [](Clip& cell, int) { disarm(cell, PointerEventType::Click, kCellHandler); });
  if (Clip* reset = board.child(kPath.reset)) disarm(*reset, PointerEventType::Click, kResetHandler);
  c.stage.after(board, kPath.delayMs, [&board] { board.gotoAndPlay(std::string_view(kPath.opens)); });
}

// num_fun and check_fun. Presses past the last of the order keep counting and never match.
void pathPress(const Controls& c, Clip& board, PathAttempt& at, Clip& cell, int n) {
  cell.glow = kPressedGlow;
  ++at.presses;
  if (at.presses <= int(kPath.order.size()) && kPath.order[at.presses - 1] == n) ++at.right;
  if (at.presses == int(kPath.order.size()) && at.right == at.presses && c.s.*kPath.clue) pathSolved(c, board);
}

// btn_fun: both counts start again at once, and so do the glows, so that a cell pressed while
// the button still plays shows that it counts in the new attempt.
void pathReset(const Controls& c, Clip& board, PathAttempt& at, Clip& button) {
  c.sound(Cue::Press);
  button.gotoAndPlay(2);
  at.presses = at.right = 0;
  forEachPathCell(board, [](Clip& cell, int) { cell.glow.on = false; });
  c.stage.after(button, kPath.resetMs, [&button] { button.gotoAndStop(1); });
}

void pathEntry(const Controls& c, Clip& board) {
  if (enteredSolved(board, c.s.*kPath.done, kPath.open)) return;
  auto at = std::make_shared<PathAttempt>();
  if (Clip* grid = board.child(kPath.grid)) grid->stop();
  forEachPathCell(board, [&](Clip& cell, int n) {
    cell.gotoAndStop(1);
    arm(cell, PointerEventType::Click, kCellHandler,
        [c, &board, at, n](Clip& pressed) { pathPress(c, board, *at, pressed, n); });
  });
  if (Clip* reset = board.child(kPath.reset)) {
    reset->gotoAndStop(1);
    arm(*reset, PointerEventType::Click, kResetHandler,
        [c, &board, at](Clip& button) { pathReset(c, board, *at, button); });
  }
}

}  // namespace

void registerKeypads(const Controls& c, Inventory& items) {
  registerStateViews(c.stage, c.s, items.frameControls(), keypadFrames(), "the keypads");
  c.stage.addScript(kGrid.cls, 1, [c](Clip& pad) { gridEntry(c, pad); }, "the grid keypad");
  c.stage.addScript(kPath.cls, std::string_view(kPath.keypad), [c](Clip& board) { pathEntry(c, board); },
                    "the path keypad");
}

}  // namespace escape
