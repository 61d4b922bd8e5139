/*
 * Decides which objects of a room can be clicked, by checking constant tables against the game
 * state. wireHotspots and wireRoomItems pick the rows of one room, find the matching children of
 * the main timeline and attach or withhold click handlers. Whether a hotspot is live is settled at
 * wiring time, so a later change of state shows only when the room is wired again. The click
 * handlers keep references to the table rows, and those of the hotspots also to the game state,
 * which must therefore outlive them. roomOfCloseUp and markClueSeen answer for the close-up side
 * from the same kind of table.
 */
#include "scene/hotspots.h"

#include <algorithm>

namespace escape {

namespace {

using S = GameState;

// Unused slots stay null and are skipped by `holds`, so a row may list one to four fields.
constexpr InertWhen taken(int S::*a, int S::*b = nullptr, int S::*c = nullptr, int S::*d = nullptr) {
  return InertWhen{{a, b, c, d}, nullptr};
}
constexpr InertWhen solved(bool S::*done) { return InertWhen{{}, done}; }
constexpr InertWhen never() { return InertWhen{}; }

// Rows in the house's order. Each room view's script wires the rows of its own label.
const HotspotRow kHotspots[] = {
    {"mv1", "main", "f5", taken(&S::keyboxNum)},
    {"mv2", "main", "f6", taken(&S::shovelNum)},
    {"mv3", "main", "f7", taken(&S::hammerNum)},
    // The first door: once key 1 has opened it, the same hotspot leads into room "f1".
    {"mv4", "main", "f8", never(), &S::key1_hitted, "f1"},
    {"mv5", "main", "f16", taken(&S::ropeNum, &S::stick1Num)},
    {"mv6", "main", "f17", taken(&S::binocularNum)},
    {"mv7", "main", "f36", solved(&S::BinocularDone)},
    {"mv8", "main", "f40",
     taken(&S::redapple1Num, &S::redapple2Num, &S::greenapple1Num, &S::greenapple2Num)},
    {"mv9", "f1", "f9", taken(&S::key2Num)},
    {"mv_9", "f1", "f9", solved(&S::Spot_Done)},
    {"mv10", "f1", "f12", solved(&S::Mat_Done)},
    {"mv11", "f1", "f15", taken(&S::knifeNum)},
    {"mv12", "f1", "f19", taken(&S::pyramid2Num)},
    {"mv13", "f1", "f27", taken(&S::blackpaperNum)},
    {"mv14", "f1", "f29", taken(&S::paper2Num)},
    {"mv15", "f1", "f34", solved(&S::LightDone)},
    {"mv16", "f1", "f43", taken(&S::key3Num)},
    {"mv17", "f2", "f10", taken(&S::pyramid1Num)},
    {"mv18", "f2", "f14", taken(&S::square1Num)},
    {"mv19", "f2", "f18", taken(&S::cone1Num)},
    {"mv20", "f2", "f22", taken(&S::pencil1Num)},
    {"mv21", "f2", "f37", taken(&S::lock1Num)},
    {"mv22", "f2", "f44", taken(&S::turnerNum)},
    {"mv23", "f2", "f45", never()},
    {"mv24", "f3", "f11", solved(&S::FlowerDone)},
    {"mv25", "f3", "f13", solved(&S::MatDone)},
    {"mv26", "f3", "f20", taken(&S::cone2Num)},
    {"mv27", "f3", "f21", taken(&S::square2Num)},
    {"mv28", "f3", "f23", taken(&S::num7Num, &S::num9Num, &S::num5Num)},
    {"mv29", "f3", "f24", taken(&S::whitepaperNum)},
    {"mv30", "f3", "f25", taken(&S::lidNum)},
    {"mv31", "f3", "f26", taken(&S::paper1Num)},
    {"mv32", "f3", "f28", taken(&S::clockhandNum)},
    {"mv33", "f3", "f30", solved(&S::TimeDone)},
    {"mv34", "f3", "f31", taken(&S::round1Num)},
    {"mv35", "f3", "f32", solved(&S::BabyDone)},
    {"mv36", "f3", "f42", solved(&S::ShapeDone)},
    {"mv37", "f4", "f33", taken(&S::square3Num)},
    {"mv38", "f4", "f35", taken(&S::cone3Num)},
    {"mv39", "f4", "f38", taken(&S::circle2Num)},
    {"mv40", "f4", "f39", taken(&S::circle1Num, &S::num1Num)},
    {"mv41", "f4", "f41", taken(&S::pyramid3Num)},
};

const RoomItemRow kRoomItems[] = {
    {"stone1", "main", &S::stone1Num, 7, "stone1Fun"},
    {"book", "f3", &S::bookNum, 19, "bookFun"},
    {"jug", "f4", &S::jugNum, 21, "jugFun"},
};

const ClueViewRow kClueViews[] = {
    {"f11", &S::FlowerClue},
    {"f13", &S::MatClue},
    {"f32", &S::BabyClue},
};

}  // namespace

bool InertWhen::holds(const GameState& s) const {
  // A solved flag decides alone: when `done` is set, the taken fields are not looked at.
  if (done) return s.*done;
  bool any = false;
  for (int S::*f : taken) {
    if (!f) continue;
    // One field that is not exactly 1 keeps the hotspot live. For "mv5", ropeNum 1 and stick1Num 0
    // give false at the second field; both at 1 give true.
    if (s.*f != 1) return false;
    any = true;
  }
  return any;  // no field at all: never inert
}

std::span<const HotspotRow> hotspotTable() { return kHotspots; }
std::span<const ClueViewRow> clueViewTable() { return kClueViews; }

std::string_view roomOfCloseUp(std::string_view closeUp) {
  // The first match wins. "f9" has two rows, but both lie in "f1", so their order does not matter.
  // Only `opens` is compared, so the second target of "mv4" is not found here.
  for (const HotspotRow& row : kHotspots)
    if (closeUp == row.opens) return row.room;
  return {};
}

void wireHotspots(plat::Clip& mainTimeline, std::string_view room, GameState& state,
                  const FadeMove& fade) {
  for (const HotspotRow& row : kHotspots) {
    if (room != row.room) continue;
    plat::Clip* spot = mainTimeline.child(row.name);
    if (!spot) continue;  // the art test makes sure every hotspot is placed
    spot->tabEnabled = false;
    const std::string id = row.handlerId();
    if (row.inert.holds(state)) {
      spot->buttonMode = false;
      // Takes off a handler that an earlier wiring may have left on this clip under the same id.
      spot->off(plat::PointerEventType::Click, id);
      continue;
    }
    spot->buttonMode = true;
    spot->on(plat::PointerEventType::Click, id,
             [&row, &state, fade, id](plat::PointerEvent& e) {
               // Detached first, so a second click during the fade cannot start a second
               // move; the target is read now, at the click.
               e.currentTarget->off(plat::PointerEventType::Click, id);
               // For "mv4" this gives "f8" while key1_hitted is false and "f1" once it is true,
               // even if the flag changed after the room was wired.
               fade(row.target(state));
             });
  }
}

std::span<const RoomItemRow> roomItemTable() { return kRoomItems; }

void wireRoomItems(plat::Clip& mainTimeline, std::string_view room, const GameState& state,
                   const TakeRoomItem& take) {
  for (const RoomItemRow& row : kRoomItems) {
    if (room != row.room) continue;
    plat::Clip* object = mainTimeline.child(row.name);
    if (!object) continue;
    if (state.*row.taken == 1) {
      object->visible = false;
      continue;
    }
    object->tabEnabled = false;
    if (!take) continue;  // no pickup to hand the item to: shown, not takeable
    object->buttonMode = true;
    // Unlike a hotspot, this handler does not detach itself; what becomes of the object after the
    // click is up to `take`.
    object->on(plat::PointerEventType::Click, row.handler,
               [&row, take](plat::PointerEvent& e) { take(row, *e.currentTarget); });
  }
}

bool markClueSeen(std::string_view closeUp, GameState& state) {
  bool found = false;
  for (const ClueViewRow& row : kClueViews)
    if (closeUp == row.closeUp) {
      // The flag must be read before it is set, or the result would always be false. With
      // FlowerClue false, "f11" returns true on the first call and false on the next.
      found = found || !(state.*row.clue);
      state.*row.clue = true;
    }
  return found;
}

}  // namespace escape
