#include "scene/state_views.h"

namespace escape {

namespace {

using S = GameState;
using namespace frame_rows;

const ShapeMarker kShapeMarkers[] = {
    {"sh1", &S::shape1_hitted},   {"sh2", &S::shape2_hitted},   {"sh3", &S::shape3_hitted},
    {"sh4", &S::shape4_hitted},   {"sh5", &S::shape5_hitted},   {"sh6", &S::shape6_hitted},
    {"sh7", &S::shape7_hitted},   {"sh8", &S::shape8_hitted},   {"sh9", &S::shape9_hitted},
    {"sh10", &S::shape10_hitted}, {"sh11", &S::shape11_hitted}, {"sh12", &S::shape12_hitted},
    {"lk1", &S::lock1_hitted},
};
const MarkerSet kShapeSet{kShapeMarkerHolder, kShapeMarkers};

const StateViewRow kStateViews[] = {
    // ---- with states ------------------------------------------------------------------
    {"khjkhjlhjl_79", "main", "Symbol16copy2_709",  // the well
     {first(&S::rope1_hitted, "a2"), then(2, "a2", &S::bucket_hitted, "a3"),
      then(3, "a3", &S::hook_hitted, "a5"), then(16, "a5", &S::stone1_hitted, "a7"),
      holds(28, "a7", "keybox", &S::keyboxNum)}},
    {"hklkhljkl_70", "main", "Symbol53_712",  // the hammer's box
     {first(&S::shovel_hitted, "a3"), holds(25, "a3", "hammer", &S::hammerNum)}},
    {"kkjkjk_74", "main", "Symbol42_713",  // door 1
     {first(&S::key1_hitted, "a3"), rest(23, "a3")}},
    {"hlhlhkl_57", "main", "Symbol91_782",  // the apple place
     {first(&S::longstick_hitted, "a3"),
      StateFrame{.frame = 28, .label = "a3",
                 .hide = {{{"redapple1", &S::redapple1Num}, {"redapple2", &S::redapple2Num},
                           {"greenapple1", &S::greenapple1Num}, {"greenapple2", &S::greenapple2Num}}}}}},
    {"hlhil_408", "f1", "Symbol120copy_718",  // the key box of the spot puzzle
     {first(&S::Spot_Done, "a3"), holds(10, "a3", "key2", &S::key2Num)}},
    {"nk_411", "f1", "xcgcgxcgSymbol70_731",  // the flower-and-mat puzzle
     {first(&S::FlowerDone, "a3"), then(16, "a3", &S::MatDone, "a4"), rest(17, "a4")}},
    {"gkgujk_259", "f1", "Symbol151_735",  // door 2
     {first(&S::open2, "a3"), holds(10, "a3", "knife", &S::knifeNum)}},
    {"jjhlhk_269", "f1", "Symbol286_742",  // door 4
     {first(&S::open4, "a3"), holds(10, "a3", "pyramid2", &S::pyramid2Num)}},
    {"hhlhk_277", "f1", "Symbol267_755",  // door 9
     {first(&S::open9, "a3"), holds(11, "a3", "blackpaper", &S::blackpaperNum)}},
    {"hklhklhkl_263", "f1", "Symbol263_757",  // door 10
     {first(&S::open10, "a3"), holds(11, "a3", "paper2", &S::paper2Num)}},
    {"fjhgjkghk_284", "f1", "Symbol229_758",  // door 11 (its clue flag comes only from the close-up)
     {first(&S::open11, "a3"), rest(10, "a3")}},
    {"j_290", "f1", "Symbol192_787",  // the shape board and path keypad
     {StateFrame{.frame = 1, .markers = &kShapeSet, .when = &S::Shapes_hitted, .next = "a2"},
      then(2, "a2", &S::ShapeDone, "a4"), holds(10, "a4", "key3", &S::key3Num)}},
    {"sdzgfsgfd_461", "f2", "Symbol76_730",  // the pyramid's box
     {first(&S::key2_hitted, "a3"), holds(25, "a3", "pyramid1", &S::pyramid1Num)}},
    {"hlkhl_508", "f2", "Symbol221_733",  // the tile puzzle
     {first(&S::Mat_Done, "a3"), holds(12, "a3", "square1", &S::square1Num)}},
    {"ryti_464", "f2", "Symbol82_741",  // the book dial puzzle
     {first(&S::BookDone, "a3"), holds(13, "a3", "cone1", &S::cone1Num)}},
    {"fhjfhjghk_486", "f2", "Symbol152_745",  // door 6
     {first(&S::open6, "a3"), holds(22, "a3", "pencil1", &S::pencil1Num)}},
    {"hkhlkhl_449", "f2", "Symbol236_774",  // the binocular dial puzzle
     {first(&S::BinocularDone, "a3"), holds(10, "a3", "lock1", &S::lock1Num)}},
    {"gkjklh_457", "f2", "Symbol277_788",  // the turner's box
     {first(&S::key3_hitted, "a3"), holds(25, "a3", "turner", &S::turnerNum)}},
    {"fjfjhj_495", "f2", "Symbol279_789",  // the exit: shows its state, never ends the game
     {first(&S::rope3_hitted, "a3"), then(7, "a3", &S::turner_hitted, "a5"), rest(24, "a5")}},
    {"jkihl_598", "f3", "Symbol287_743",  // door 5
     {first(&S::open5, "a3"), holds(10, "a3", "cone2", &S::cone2Num)}},
    {"klk_583", "f3", "Symbol122_746",  // the jug place
     {first(&S::jug_hitted, "a3"), rest(46, "a3")}},
    {"hljkjklj_572", "f3", "Symbol99_751",  // door 7
     {first(&S::open7, "a3"), holds(10, "a3", "whitepaper", &S::whitepaperNum)}},
    {"hklkjljkl_563", "f3", "Symbol113_752",  // the symbol dial puzzle
     {first(&S::SymbolDone, "a3"), holds(10, "a3", "lid", &S::lidNum)}},
    {"gkhjklhj_560", "f3", "Symbol155_754",  // door 8
     {first(&S::open8, "a3"), holds(10, "a3", "paper1", &S::paper1Num)}},
    {"ghkjgkj_556", "f3", "Symbol144_756",  // the letter-and-number dial puzzle
     {first(&S::LetterNumberDone, "a3"), holds(10, "a3", "clockhand", &S::clockhandNum)}},
    {"hkl_534", "f3", "Symbol96_759",  // the time clue (its clue flag comes only from the close-up)
     {first(&S::round1_hitted, "a3"), then(7, "a3", &S::blackpaper_hitted, "a5"), rest(29, "a5")}},
    {"jkljkjkljkl_540", "f3", "Symbol101_764",  // the card dial puzzle
     {first(&S::CardDone, "a3"), holds(11, "a3", "round1", &S::round1Num)}},
    {"asdrasr_609", "f3", "Symbol290_786",  // door 12 (its clue flag comes only from the close-up)
     {first(&S::open12, "a3"), rest(11, "a3")}},
    {"hlkhjlhk_694", "f4", "Symbol25copy4_766",  // the grid keypad
     {first(&S::BabyDone, "a3"), holds(10, "a3", "square3", &S::square3Num)}},
    {"bk_616", "f4", "Symbol224_767",  // the light dial puzzle
     {first(&S::LightDone, "a3"), holds(10, "a3", "cone3", &S::cone3Num)}},
    {"k_658", "f4", "Symbol109copy_775",  // the clock
     {first(&S::clockhand_hitted, "a2"), then(2, "a2", &S::TimeDone, "a4"),
      holds(16, "a4", "circle2", &S::circle2Num)}},
    {"klik_667", "f4", "Symbol112_779",  // the lid place
     {first(&S::lid_hitted, "a3"), rest(14, "a3")}},
    {"Timeline_622", "f4", "Symbol156_784",  // the apple dial puzzle
     {first(&S::AppleDone, "a3"), holds(12, "a3", "pyramid3", &S::pyramid3Num)}},

    // ---- item only: the item lying where its close-up offers it -------------------------
    {"hklkjkj_38", "main", "hlhkl_710", {only("shovel", &S::shovelNum)}},
    {"hlhklk_49", "main", "hlhklhkl_737", {only("rope", &S::ropeNum)}},
    {"ghkgk_47", "main", "Symbol256_736", {only("stick1", &S::stick1Num)}},
    {"ljk_55", "main", "Symbol262_740", {only("binocular", &S::binocularNum)}},
    {"k_605", "f3", "hlkhljk_744", {only("square2", &S::square2Num)}},
    {"Timeline_589", "f3", "Symbol272_749", {only("num7", &S::num7Num)}},
    {"lkl_587", "f3", "awwet_748", {only("num9", &S::num9Num)}},
    {"Symbol273_591", "f3", "hgkj_750", {only("num5", &S::num5Num)}},
    {"l_669", "f4", "fjhgk_780", {only("circle1", &S::circle1Num)}},
    {"kl_671", "f4", "klj_781", {only("num1", &S::num1Num)}},

    // ---- the four single apples: they are the apples of the apple place's state view ----
    {"Symbol60_705", "main", "", {only("", &S::redapple1Num)}},
    {"Symbol61_706", "main", "", {only("", &S::redapple2Num)}},
    {"Symbol66_707", "main", "", {only("", &S::greenapple2Num)}},
    {"Symbol67_708", "main", "", {only("", &S::greenapple1Num)}},

    // ---- drop targets without handlers, standing in close-ups ---------------------------
    // The ladder place plays on to its last frame, loops to frame 1 and stops on "a2".
    {"Symbol57_739", "f17", "", {first(&S::ladder1_hitted, "a2")}},
    {"Symbol122_746", "f23", "",  // the jug place
     {first(&S::jug_hitted, "a3"), input(2, InputStep::Lock), input(45, InputStep::Unlock),
      rest(46, "a3")}},
    {"Symbol112_779", "f39", "",  // the lid place
     {first(&S::lid_hitted, "a3"), input(4, InputStep::Lock), input(13, InputStep::Unlock),
      rest(14, "a3")}},
};


}  // namespace

std::span<const StateViewRow> stateViewTable() { return kStateViews; }
std::span<const ShapeMarker> shapeMarkerTable() { return kShapeMarkers; }
const MarkerSet& shapeMarkerSet() { return kShapeSet; }

void runStateFrame(const StateFrame& f, plat::Clip& clip, const GameState& state,
                   const FrameControls& controls) {
  if (f.stop) clip.stop();
  if (f.input == InputStep::Lock && controls.disable) controls.disable();
  if (f.input == InputStep::Unlock && controls.enable) controls.enable();
  if (f.markers) {
    plat::Clip* holder = *f.markers->holder ? clip.child(f.markers->holder) : &clip;
    for (const ShapeMarker& m : holder ? f.markers->markers : std::span<const ShapeMarker>{}) {
      // A marker is a two-frame clip created playing: one not yet placed is stopped on its
      // empty frame too, or it would flicker between empty and placed.
      plat::Clip* marker = holder->child(m.child);
      if (marker) marker->gotoAndStop(state.*m.placed ? 2 : 1);
    }
  }
  for (const HideWhenTaken& h : f.hide) {
    if (!h.taken || state.*h.taken != 1) continue;
    plat::Clip* item = *h.child ? clip.child(h.child) : &clip;
    if (item) item->visible = false;
  }
  if (f.icon.item && controls.iconFrame && !(f.icon.whileNotTaken && state.*f.icon.whileNotTaken == 1))
    controls.iconFrame(f.icon.item, f.icon.frame);
  if (f.offer && controls.offer) controls.offer(clip, f.frame);
  // Last: the jump runs the target frame's script at once, which carries the chain on.
  if (f.when && state.*f.when) clip.gotoAndStop(std::string_view(f.next));
}

std::vector<std::string> copiesOf(const plat::Library& library, const std::string& cls) {
  std::vector<std::string> out;
  const std::string prefix = cls + "~";
  const auto& classes = library.classes();
  for (auto it = classes.lower_bound(prefix); it != classes.end() && it->first.starts_with(prefix); ++it)
    out.push_back(it->first);
  return out;
}

void registerStateViews(plat::Stage& stage, const GameState& state, FrameControls controls,
                        std::span<const StateViewRow> rows, const char* by) {
  for (const StateViewRow& row : rows) {
    for (const StateFrame& f : row.frames) {
      if (f.frame == 0) break;  // the unused tail of the row
      stage.addScript(row.cls, f.frame, [&f, &state, controls](plat::Clip& clip) {
        runStateFrame(f, clip, state, controls);
      }, std::string(by) + " " + row.cls);
      // A copy only shows the state: it never locks input, offers or sets an icon.
      for (const std::string& copy : copiesOf(stage.library(), row.cls))
        stage.addScript(copy, f.frame, [&f, &state](plat::Clip& clip) {
          runStateFrame(f, clip, state, FrameControls{});
        }, std::string(by) + " " + copy);
    }
  }
}

}  // namespace escape
