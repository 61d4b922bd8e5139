// The two puzzles solved by arranging pieces.
//
// The tile wheel (Symbol221_733, close-up "f14"): eight tiles on a ring of eight slots around a
// hub, the hub empty at the start. A press on a slot slides its tile into the one empty slot
// if that is a neighbour; a tile with no empty neighbour, and the empty slot, do nothing. With
// every tile in its own slot it opens, but only once the flower row is finished (`MatDone`).
//
// The flower row (the swap stage of xcgcgxcgSymbol70_731, close-up "f12", frame "a3"; its dial
// stage comes before): two picks on neighbouring positions swap their pieces. With every piece
// in its place, and the row's clue seen (`MatClue`), the row is finished (`MatDone`).
//
// Places are recognised by overlap: a tile or piece is on a slot or position when its marker
// `dd` overlaps it. Tile places, piece places and picks belong to one stay in the view.
#include <array>
#include <memory>

#include "puzzles/puzzle_clips.h"
#include "puzzles/puzzles.h"

namespace escape {

namespace {

using S = GameState;
using plat::Clip;
using plat::PointerEventType;
using plat::TweenProp;
using namespace frame_rows;
using namespace puzzle;

constexpr const char* kMarker = "dd";

// ---- the tile wheel ---------------------------------------------------------------------------

struct TileWheel {
  const char* cls;
  const char* wheel;  // the child holding slots and tiles
  const char* slot;   // slots 1 .. 9, the hub last
  const char* tile;   // tiles 1 .. 8; tile k belongs in slot k
  int hub;
  // arr: the slots a tile may move to from each slot, in the order they are tried (0: none).
  std::array<std::array<int, 8>, 10> neighbours;
  double slideMs;
  bool S::*condition;  // the wheel opens only once this is true
  bool S::*done;
  double delayMs;      // from the solving slide's end to the open animation
  const char* opens;
  const char* open;
};

const TileWheel kWheel{"Symbol221_733", "mainclip", "hit", "mc", 9,
                       {{{},
                         {2, 8, 9}, {1, 3, 9}, {2, 4, 9}, {3, 5, 9}, {4, 6, 9}, {5, 7, 9}, {6, 8, 9}, {1, 7, 9},
                         {1, 2, 3, 4, 5, 6, 7, 8}}},
                       500, &S::MatDone, &S::Mat_Done, 500, "a2", "a3"};
constexpr int kTiles = 8;
constexpr const char* kSlotHandler = "puzzelfun_1";

struct WheelPlaces {
  std::array<bool, 10> occupied{};  // id, by slot
};

// The first tile, in number order, whose marker overlaps the slot.
Clip* tileOn(Clip& wheel, Clip& slot) {
  for (int k = 1; k <= kTiles; ++k) {
    Clip* tile = numberedChild(&wheel, kWheel.tile, k);
    if (tile && overlaps(tile->child(kMarker), &slot)) return tile;
  }
  return nullptr;
}

void forEachSlot(Clip& wheel, const std::function<void(Clip&, int)>& fn) {
  for (int n = 1; n <= kWheel.hub; ++n)
    if (Clip* slot = numberedChild(&wheel, kWheel.slot, n)) fn(*slot, n);
}

// puzzelend: the test after every slide.
void wheelSlid(const Controls& c, Clip& puzzle, Clip& wheel) {
  int home = 0;
  for (int k = 1; k <= kTiles; ++k) {
    Clip* tile = numberedChild(&wheel, kWheel.tile, k);
    home += tile && overlaps(tile->child(kMarker), numberedChild(&wheel, kWheel.slot, k));
  }
  if (home != kTiles || !(c.s.*kWheel.condition)) return;
  c.lock();
  c.s.*kWheel.done = true;
  c.sound(Cue::Solve);
  forEachSlot(wheel, [](Clip& slot, int) { disarm(slot, PointerEventType::Press, kSlotHandler); });
  c.stage.after(puzzle, kWheel.delayMs, [&puzzle] { puzzle.gotoAndPlay(std::string_view(kWheel.opens)); });
}

// puzzelfun_1 and movefun: the tile of slot `n` slides into an empty neighbour, if it has one.
void wheelPress(const Controls& c, Clip& puzzle, Clip& wheel, WheelPlaces& places, Clip& slot, int n) {
  Clip* tile = tileOn(wheel, slot);
  if (!tile) return;  // the empty slot
  for (int k : kWheel.neighbours[n]) {
    if (k == 0) break;
    if (places.occupied[k]) continue;
    Clip* to = numberedChild(&wheel, kWheel.slot, k);
    if (!to) continue;
    places.occupied[k] = true;
    places.occupied[n] = false;
    c.sound(Cue::Press);
    c.stage.tween(*tile, TweenProp::X, to->x, kWheel.slideMs);
    c.stage.tween(*tile, TweenProp::Y, to->y, kWheel.slideMs, plat::Ease::Default,
                  [c, &puzzle, &wheel] { wheelSlid(c, puzzle, wheel); });
    return;  // one empty slot: at most one tile moves
  }
}

void wheelEntry(const Controls& c, Clip& puzzle) {
  if (enteredSolved(puzzle, c.s.*kWheel.done, kWheel.open)) return;
  Clip* wheel = puzzle.child(kWheel.wheel);
  if (!wheel) return;
  wheel->stop();
  auto places = std::make_shared<WheelPlaces>();
  for (int k = 1; k <= kTiles; ++k)
    if (Clip* tile = numberedChild(wheel, kWheel.tile, k)) tile->gotoAndStop(1);
  forEachSlot(*wheel, [&](Clip& slot, int n) {
    places->occupied[n] = n != kWheel.hub;
    slot.gotoAndStop(1);
    arm(slot, PointerEventType::Press, kSlotHandler, [c, &puzzle, wheel, places, n](Clip& pressed) {
      wheelPress(c, puzzle, *wheel, *places, pressed, n);
    });
  });
}

// ---- the flower row ---------------------------------------------------------------------------

struct FlowerRow {
  const char* cls;
  int frame;              // the swap board ("a3")
  const char* finished;   // the finished row's label
  const char* position;   // positions 1 .. 8, each with a marker
  const char* piece;      // pieces 1 .. 8; piece k belongs on position k
  // possibleArray: the positions next to each position, a straight row, not a ring (0: none).
  std::array<std::array<int, 2>, 9> neighbours;
  double swapMs;
  double glowMs;          // how long a pair stays lit after its second pick
  bool S::*clue;
  bool S::*done;
};

const FlowerRow kRow{"xcgcgxcgSymbol70_731", 16, "a4", "hit", "s",
                     {{{}, {2}, {1, 3}, {2, 4}, {3, 5}, {4, 6}, {5, 7}, {6, 8}, {7}}},
                     500, 200, &S::MatClue, &S::MatDone};
constexpr int kPieces = 8;
constexpr const char* kPickHandler = "swap_fun";

// The highlight of a picked piece: yellow, fully opaque, a small blur, strong.
constexpr plat::Glow kPickedGlow{true, {1, 1, 0, 1}, 2, 5};

struct Picks {
  int clipCount = 0;   // picks of the pair so far (0 or 1)
  int first = 0;       // the first pick's position
  Clip* piece1 = nullptr;
  Clip* piece2 = nullptr;
  plat::TimerId unlight = 0;  // the pending end of a pair's light
};

bool nextTo(int a, int b) {
  for (int k : kRow.neighbours[a])
    if (k == b) return true;
  return false;
}

Clip* pieceOn(Clip& board, Clip& position) {
  for (int k = 1; k <= kPieces; ++k) {
    Clip* piece = numberedChild(&board, kRow.piece, k);
    if (piece && overlaps(piece->child(kMarker), &position)) return piece;
  }
  return nullptr;
}

void unlightPair(Picks& p) {
  for (Clip* piece : {p.piece1, p.piece2})
    if (piece) piece->glow.on = false;
}

// tweenEndFun: the test after every swap.
void rowSwapped(const Controls& c, Clip& board, Picks& p) {
  ownInput(board, true);
  unlightPair(p);
  p.piece1 = p.piece2 = nullptr;
  int home = 0;
  for (int k = 1; k <= kPieces; ++k) {
    Clip* position = numberedChild(&board, kRow.position, k);
    home += position && overlaps(numberedChild(&board, kRow.piece, k), position->child(kMarker));
  }
  if (home != kPieces || !(c.s.*kRow.clue)) return;
  c.s.*kRow.done = true;
  c.sound(Cue::Solve);
  for (int k = 1; k <= kPieces; ++k)
    if (Clip* position = numberedChild(&board, kRow.position, k)) disarm(*position, PointerEventType::Click, kPickHandler);
}

// swap_fun. A new first pick puts out the last pair's light at once, so that what is lit is
// always what is picked.
void rowPick(const Controls& c, Clip& board, const std::shared_ptr<Picks>& picks, Clip& position, int n) {
  Picks& p = *picks;
  ++p.clipCount;
  Clip* piece = pieceOn(board, position);
  if (p.clipCount == 1) {
    c.stage.cancel(p.unlight);
    unlightPair(p);
    p.first = n;
    p.piece1 = piece;
    p.piece2 = nullptr;
    if (piece) piece->glow = kPickedGlow;
    return;
  }
  p.clipCount = 0;
  p.piece2 = piece;
  if (piece) piece->glow = kPickedGlow;
  if (nextTo(p.first, n) && p.piece1 && p.piece2 && p.piece1 != p.piece2) {
    ownInput(board, false);
    c.sound(Cue::Press);
    Clip &a = *p.piece1, &b = *p.piece2;
    const double ax = a.x, ay = a.y, bx = b.x, by = b.y;
    c.stage.tween(a, TweenProp::X, bx, kRow.swapMs);
    c.stage.tween(a, TweenProp::Y, by, kRow.swapMs);
    c.stage.tween(b, TweenProp::X, ax, kRow.swapMs);
    c.stage.tween(b, TweenProp::Y, ay, kRow.swapMs, plat::Ease::Default,
                  [c, &board, picks] { rowSwapped(c, board, *picks); });
  }
  p.unlight = c.stage.after(board, kRow.glowMs, [picks] {
    picks->unlight = 0;
    unlightPair(*picks);
  });
}

void rowEntry(const Controls& c, Clip& board) {
  board.stop();
  if (c.s.*kRow.done) {
    board.gotoAndStop(std::string_view(kRow.finished));
    return;
  }
  // The picks live as long as the board's positions, whose handlers hold them.
  auto picks = std::make_shared<Picks>();
  for (int k = 1; k <= kPieces; ++k) {
    if (Clip* piece = numberedChild(&board, kRow.piece, k)) {
      piece->gotoAndStop(1);
      piece->tabEnabled = false;
    }
    if (Clip* position = numberedChild(&board, kRow.position, k)) {
      position->gotoAndStop(1);
      arm(*position, PointerEventType::Click, kPickHandler,
          [c, &board, picks, k](Clip& picked) { rowPick(c, board, picks, picked, k); });
    }
  }
}

// The frames with nothing to decide: the wheel's open animation locks input and unlocks it
// near its end, its open frame offers square1.
const StateViewRow kArrangementFrames[] = {
    {kWheel.cls, "f14", "", {input(2, InputStep::Lock, "a2"), input(11, InputStep::Unlock), offers(12, "a3")}},
};

}  // namespace

void registerArrangements(const Controls& c, Inventory& items) {
  registerStateViews(c.stage, c.s, items.frameControls(), kArrangementFrames, "the tile wheel");
  c.stage.addScript(kWheel.cls, 1, [c](Clip& puzzle) { wheelEntry(c, puzzle); }, "the tile wheel");
  c.stage.addScript(kRow.cls, kRow.frame, [c](Clip& board) { rowEntry(c, board); }, "the flower row");
}

}  // namespace escape
