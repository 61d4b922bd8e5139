// The twelve doors: the table and the one rule that reads it.
#include "puzzles/doors.h"

#include <string>

#include "puzzles/puzzles.h"

namespace escape {

namespace {

using S = GameState;
using plat::PointerEventType;

constexpr IconFrame kNoIcon{};

// Rows by door number.
const DoorRow kDoors[] = {
    // Door 1 waits for key 1 on its lock; open, it leads into room "f1" with no fade.
    {1, "Symbol42_713", "f8", &S::key1_hitted, "open1Fun", "open1door", "open1doorfun", false, 22, 23,
     0, nullptr, kNoIcon, "f1"},
    {2, "Symbol151_735", "f15", &S::open2, "open2doorFun", "open2door", "open2doorfun", true, 9, 10,
     14, nullptr, kNoIcon, nullptr},
    // The book's cover: turned open at once, it shows the book clue and the bar shows it open.
    {3, "Symbol268_209", "panel 6", &S::open3, "open3doorFun", "open3door", "open3doorfun", true, 0, 2,
     0, &S::BookClue, IconFrame{19, 2}, nullptr},
    {4, "Symbol286_742", "f19", &S::open4, "open4doorFun", "open4door", "open4doorfun", true, 9, 10,
     12, nullptr, kNoIcon, nullptr},
    {5, "Symbol287_743", "f20", &S::open5, "open5doorFun", "open5door", "open5doorfun", true, 9, 10,
     18, nullptr, kNoIcon, nullptr},
    {6, "Symbol152_745", "f22", &S::open6, "open6doorFun", "open6door", "open6doorfun", true, 21, 22,
     20, nullptr, kNoIcon, nullptr},
    {7, "Symbol99_751", "f24", &S::open7, "open7doorFun", "open7door", "open7doorfun", true, 9, 10,
     25, nullptr, kNoIcon, nullptr},
    {8, "Symbol155_754", "f26", &S::open8, "open8doorFun", "open8door", "open8doorfun", true, 9, 10,
     28, nullptr, kNoIcon, nullptr},
    {9, "Symbol267_755", "f27", &S::open9, "open9doorFun", "open9door", "open9doorfun", true, 10, 11,
     29, nullptr, kNoIcon, nullptr},
    {10, "Symbol263_757", "f29", &S::open10, "open10doorFun", "open10door", "open10doorfun", true, 10, 11,
     31, nullptr, kNoIcon, nullptr},
    // The cupboard and the cabinet hold clues, not objects.
    {11, "Symbol229_758", "f34", &S::open11, "open11doorFun", "open11door", "open11doorfun", true, 9, 10,
     0, &S::LightClue, kNoIcon, nullptr},
    {12, "Symbol290_786", "f42", &S::open12, "open12doorFun", "open12door", "open12doorfun", true, 10, 11,
     0, &S::ShapeClue, kNoIcon, nullptr},
};

// The arm operation: the leaf leaves the focus order, becomes pressable and takes the click,
// which removes itself before `opened` runs.
template <class Opened>
void armLeaf(plat::Clip& door, const DoorRow& d, Opened opened) {
  plat::Clip* leaf = door.child(d.leaf);
  if (!leaf) return;  // the art test makes sure every leaf is placed
  leaf->tabEnabled = false;
  leaf->buttonMode = true;
  leaf->on(PointerEventType::Click, d.handler, [&d, opened](plat::PointerEvent& e) {
    e.currentTarget->off(PointerEventType::Click, d.handler);
    if (plat::Clip* door = e.currentTarget->parent()) opened(*door);
  });
}

}  // namespace

std::span<const DoorRow> doorTable() { return kDoors; }

void registerDoors(const Controls& c, Inventory& items) {
  plat::Stage& stage = c.stage;
  GameState& s = c.s;
  const FrameControls frames = items.frameControls();
  auto toMain = [c](const char* view) { c.main().gotoAndStop(std::string_view(view)); };

  for (const DoorRow& d : kDoors) {
    const std::string by = std::string("the door ") + std::to_string(d.door);

    // Frame 1, on every showing: open doors stand open at once; a closed one is armed.
    plat::SoundBank* sounds = c.sounds;
    stage.addScript(d.cls, 1, [&d, &s, sounds](plat::Clip& door) {
      door.stop();
      if (s.*d.flag) {
        door.gotoAndStop(d.openFrame);
        return;
      }
      if (!d.opensByClick) return;  // only the key opens door 1
      armLeaf(door, d, [&d, &s, sounds](plat::Clip& opening) {
        s.*d.flag = true;
        if (d.unlockFrame) {
          opening.gotoAndPlay(std::string_view("a2"));
        } else {
          playCue(sounds, Cue::Open);  // turned open at once
          opening.gotoAndStop(d.openFrame);
        }
      });
    }, by);

    // The opening plays with input locked, and is heard from its first frame (door 1's too,
    // which key 1 plays).
    if (d.unlockFrame) {
      const StateFrame lock = frame_rows::input(2, InputStep::Lock, "a2");
      const StateFrame unlock = frame_rows::input(d.unlockFrame, InputStep::Unlock);
      stage.addScript(d.cls, 2, [lock, &s, frames, sounds](plat::Clip& door) {
        playCue(sounds, Cue::Open);
        runStateFrame(lock, door, s, frames);
      }, by);
      stage.addScript(d.cls, d.unlockFrame,
                      [unlock, &s, frames](plat::Clip& door) { runStateFrame(unlock, door, s, frames); }, by);
    }

    // The open frame: rests, offers what lies inside, sets its clue and icon; door 1 arms the
    // way on.
    const StateFrame open{.frame = d.openFrame, .icon = d.icon, .offer = d.item != 0};
    stage.addScript(d.cls, d.openFrame, [open, &d, &s, frames, toMain, sounds](plat::Clip& door) {
      runStateFrame(open, door, s, frames);
      if (d.clue && !(s.*d.clue)) playCue(sounds, Cue::Clue);
      if (d.clue) s.*d.clue = true;
      if (d.leadsTo) armLeaf(door, d, [&d, toMain](plat::Clip&) { toMain(d.leadsTo); });
    }, by);
  }
}

}  // namespace escape
