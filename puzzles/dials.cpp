// The dial puzzles and the clue clips: the tables and the rules that read them.
#include "puzzles/dials.h"

#include <string>

#include "puzzles/puzzles.h"

namespace escape {

namespace {

using S = GameState;
using T = TakeAway;
using plat::PointerEventType;
using namespace frame_rows;

constexpr const char* kDialHandler = "FunCall";
constexpr double kSolveDelayMs = 200;

constexpr DialTarget at(const char* dial, int frame, int alsoFrame = 0) {
  return DialTarget{dial, {frame, alsoFrame}};
}

const DialPuzzleRow kDialPuzzles[] = {
    {"card", "Symbol101_764", "f31", "CardFun", "CardFunDone", "round1Fun",
     {at("d1", 4), at("d2", 3), at("d3", 2), at("d4", 1, 5)},
     {&S::CardClue}, {T::Card}, &S::CardDone, 10, 11, 37},
    {"symbol", "Symbol113_752", "f25", "SymbolFun", "SymbolFunDone", "lidFun",
     {at("d1", 1, 5), at("d2", 3), at("d3", 2), at("d4", 4)},
     {&S::SymbolClue}, {T::Stone}, &S::SymbolDone, 9, 10, 27},
    // Both papers are needed; the number paper leaves the bar first, then the letter paper.
    {"letter and number", "Symbol144_756", "f28", "LetterNumberFun", "LetterNumberFunDone", "clockhandFun",
     {at("d1", 7), at("d2", 8), at("d3", 5), at("d4", 1, 10), at("d5", 9)},
     {&S::LetterClue, &S::NumberClue}, {T::Number, T::Letter}, &S::LetterNumberDone, 9, 10, 32},
    {"apple", "Symbol156_784", "f41", "AppleFun", "AppleFunDone", "pyramid3Fun",
     {at("d1", 4), at("d2", 1, 5), at("d3", 2), at("d4", 3)},
     {&S::AppleClue}, {T::Apples}, &S::AppleDone, 11, 12, 12},
    // The light clue is the cupboard of door 11: nothing to take away.
    {"light", "Symbol224_767", "f35", "LightFun", "LightFunDone", "cone3Fun",
     {at("d1", 4), at("d2", 6), at("d3", 3), at("d4", 2), at("d5", 8)},
     {&S::LightClue}, {}, &S::LightDone, 9, 10, 18},
    {"binocular", "Symbol236_774", "f37", "BinocularFun", "BinocularFunDone", "lock1Fun",
     {at("d1", 4), at("d2", 5), at("d3", 1, 6), at("d4", 2), at("d5", 3)},
     {&S::BinocularClue}, {T::Binocular}, &S::BinocularDone, 9, 10, 38},
    {"book", "Symbol82_741", "f18", "BookFun", "BookFunDone", "cone1Fun",
     {at("d1", 5), at("d2", 6), at("d3", 7), at("d4", 3)},
     {&S::BookClue}, {T::Book}, &S::BookDone, 12, 13, 18},
    // The flower box's dials: solved, it opens onto the mat's swap board ("a3").
    {"flower", "xcgcgxcgSymbol70_731", "f12", "FlowerFun", "FlowerFunDone", nullptr,
     {at("d1", 3, 7), at("d2", 4, 6), at("d3", 4, 6), at("d4", 3, 7), at("d5", 4, 6)},
     {&S::FlowerClue}, {}, &S::FlowerDone, 15, 0, 0},
};

constexpr StateFrame lock(int frame, const char* label = nullptr) {
  return input(frame, InputStep::Lock, label);
}
constexpr StateFrame unlock(int frame) { return input(frame, InputStep::Unlock); }
// A resting frame that goes on to `to` when `flag` is true, setting a bar icon first.
constexpr StateFrame rests(int frame, const char* label, IconFrame icon, bool S::*flag = nullptr,
                           const char* to = nullptr) {
  return StateFrame{.frame = frame, .label = label, .icon = icon, .when = flag, .next = to};
}

const ShapeMarker kNumberSlots[] = {{"nu1", &S::num1_hitted}, {"nu2", &S::num2_hitted},
                                    {"nu3", &S::num3_hitted}, {"nu4", &S::num4_hitted},
                                    {"nu5", &S::num5_hitted}};
const MarkerSet kNumberSet{"", kNumberSlots};
const ShapeMarker kAppleSlots[] = {{"ra1", &S::apple1_hitted}, {"ra2", &S::apple2_hitted},
                                   {"ra3", &S::apple3_hitted}, {"ra4", &S::apple4_hitted}};
const MarkerSet kAppleSet{"", kAppleSlots};

const ClueClipRow kClueClips[] = {
    // The card, inspected: the clue is the card itself.
    {"Symbol88_202", "panel 4", &S::CardClue, 1, 0, {StateFrame{.frame = 1}}},
    // The stone: the white paper laid on it, then the pencil's rubbing.
    {"Symbol70_219", "panel 8", &S::SymbolClue, 28, 0,
     {StateFrame{.frame = 1, .label = "a1", .when = &S::whitepaper_hitted, .next = "a3"}, lock(2, "a2"),
      unlock(6), rests(7, "a3", {26, 2}, &S::pencil1_hitted, "a5"), lock(8, "a4"), unlock(27),
      rests(28, "a5", {26, 3})}},
    // The letter paper under the second paper.
    {"Symbol142_229", "panel 10", &S::LetterClue, 9, 0,
     {first(&S::paper2_hitted, "a3"), lock(2, "a2"), unlock(8), rests(9, "a3", {28, 2})}},
    // The number paper with its five pieces.
    {"Symbol127_185", "panel 3", &S::NumberClue, 9, 0,
     {StateFrame{.frame = 1, .markers = &kNumberSet, .when = &S::Nums_hitted, .next = "a3"}, lock(2, "a2"),
      unlock(8), rests(9, "a3", {35, 2})}},
    // The apple set: four apples placed, then cut by the knife.
    {"Symbol92_223", "panel 9", &S::AppleClue, 69, 0,
     {StateFrame{.frame = 1, .markers = &kAppleSet, .when = &S::Apples_hitted, .next = "a2"},
      then(2, "a2", &S::knife_hitted, "a4"), lock(3, "a3"), unlock(68), rests(69, "a4", {44, 2})}},
    // The round piece laid in "f30", then the black paper over it.
    {"Symbol96_759", "f30", &S::TimeClue, 99, 0,
     {StateFrame{.frame = 1, .label = "a1", .when = &S::round1_hitted, .next = "a3"}, lock(2, "a2"),
      unlock(6), then(7, "a3", &S::blackpaper_hitted, "a5"), lock(8, "a4"), unlock(98), rest(99, "a5")}},
    // The view through the binocular from "f36": played again with every use.
    {"Symbol164_768", "f36", &S::BinocularClue, 148, 1,
     {StateFrame{.frame = 1}, lock(2, "a2"), unlock(147), StateFrame{.frame = 148}}},
};

bool onTarget(const DialTarget& t, int frame) {
  return frame == t.frames[0] || (t.frames[1] && frame == t.frames[1]);
}

// The rule of one dial puzzle, over its row and the controller's services.
struct DialRule {
  const DialPuzzleRow& p;
  GameState& s;
  Inventory& items;
  std::function<void()> lock;
  plat::SoundBank* sounds;

  // Frame 1: the dials rest on frame 1; a solved puzzle shows its reward frame at once.
  void firstFrame(plat::Clip& clip) const {
    clip.stop();
    forDials(clip, [](plat::Clip& d) { d.gotoAndStop(1); });
    if (s.*p.done) {
      clip.gotoAndStop(std::string_view("a3"));
      return;
    }
    armDials(clip);
  }

  // The arm operation (CardFun ...): every dial pressable, turned by FunCall.
  void armDials(plat::Clip& clip) const {
    forDials(clip, [this, &clip](plat::Clip& d) {
      d.tabEnabled = false;
      d.buttonMode = true;
      d.on(PointerEventType::Click, kDialHandler, [rule = *this, puzzle = &clip](plat::PointerEvent& e) {
        rule.FunCall(*puzzle, *e.currentTarget);
      });
    });
  }

  // FunCall: the pressed dial turns one frame on, then the test runs. A dial on its last frame
  // goes round to its first, so a player who turned past a symbol can turn on to it again
  // without leaving the view.
  void FunCall(plat::Clip& clip, plat::Clip& Fclip) const {
    if (Fclip.currentFrame() >= Fclip.totalFrames()) Fclip.gotoAndStop(1);
    else Fclip.nextFrame();
    test(clip);
  }

  // The test (CardFunDone ...): every dial on a target and every clue found.
  void test(plat::Clip& clip) const {
    for (const DialTarget& t : p.dials) {
      if (!t.dial) break;
      plat::Clip* d = clip.child(t.dial);
      if (!d || !onTarget(t, d->currentFrame())) return;
    }
    for (bool S::*clue : p.clues)
      if (clue && !(s.*clue)) return;
    solve(clip);
  }

  void solve(plat::Clip& clip) const {
    for (TakeAway op : p.removes)
      if (op != TakeAway::None) items.takeAway(op);
    lock();
    s.*p.done = true;
    playCue(sounds, Cue::Solve);
    forDials(clip, [](plat::Clip& d) {
      d.buttonMode = false;
      d.off(PointerEventType::Click, kDialHandler);
    });
    plat::Clip* puzzle = &clip;  // the delay is the clip's own: it goes if the clip goes
    clip.stage().after(clip, kSolveDelayMs, [puzzle] { puzzle->gotoAndPlay(std::string_view("a2")); });
  }

  template <class F>
  void forDials(plat::Clip& clip, F f) const {
    for (const DialTarget& t : p.dials) {
      if (!t.dial) break;
      if (plat::Clip* d = clip.child(t.dial)) f(*d);
    }
  }
};

}  // namespace

std::span<const DialPuzzleRow> dialPuzzleTable() { return kDialPuzzles; }
std::span<const ClueClipRow> clueClipTable() { return kClueClips; }

void registerDialPuzzles(const Controls& c, Inventory& items) {
  plat::Stage& stage = c.stage;
  GameState& s = c.s;
  const FrameControls frames = items.frameControls();
  auto add = [&stage, &s, frames](const char* cls, const StateFrame& f, const std::string& by) {
    stage.addScript(cls, f.frame, [f, &s, frames](plat::Clip& clip) { runStateFrame(f, clip, s, frames); }, by);
  };

  for (const DialPuzzleRow& p : kDialPuzzles) {
    const std::string by = std::string("the ") + p.name + " dials";
    const DialRule rule{p, s, items, c.lock, c.sounds};
    stage.addScript(p.cls, 1, [rule](plat::Clip& clip) { rule.firstFrame(clip); }, by);
    add(p.cls, lock(2, "a2"), by);
    add(p.cls, unlock(p.unlockFrame), by);
    if (p.rewardFrame) add(p.cls, offers(p.rewardFrame, "a3"), by);
  }

  for (const ClueClipRow& row : kClueClips) {
    const std::string by = std::string("the clue clip ") + row.cls;
    for (const StateFrame& f : row.frames) {
      if (f.frame == 0) break;
      if (f.frame != row.clueFrame) {
        add(row.cls, f, by);
        continue;
      }
      // The end of the clue's last animation: the flag is set before the frame moves on.
      stage.addScript(row.cls, f.frame, [&row, &f, &s, frames, sounds = c.sounds](plat::Clip& clip) {
        if (!(s.*row.clue)) playCue(sounds, Cue::Clue);
        s.*row.clue = true;
        runStateFrame(f, clip, s, frames);
        if (row.backTo) clip.gotoAndStop(row.backTo);
      }, by);
    }
  }
}

}  // namespace escape
