// The hotspots of the room views: invisible clips laid over an object of a room that open the
// close-up of that object by a fade move. Each room view wires its hotspots afresh on every
// entry: a hotspot is live (pressable, with its click handler) while its close-up still has
// something to do, and inert once what the close-up serves is used up.
//
// One table (kHotspots, rows in the house's order) and one rule (wireHotspots). The close-up
// side lives here too: the three clue views set their flag on every entry (kClueViews), and a
// close-up's way back is the room view of the hotspot that opens it (roomOfCloseUp).
#pragma once
#include <array>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "platform/clip.h"
#include "shell/game_state.h"

namespace escape {

// When a hotspot goes inert: every listed taken flag is 1, or the solved flag is true.
// A row with neither is never inert (the first door, the exit).
struct InertWhen {
  std::array<int GameState::*, 4> taken{};
  bool GameState::* done = nullptr;
  bool holds(const GameState& s) const;
};

struct HotspotRow {
  const char* name;    // instance on the room view's frame: "mv1"
  const char* room;    // room view label
  const char* opens;   // close-up label
  InertWhen inert;
  // A hotspot that chooses its target at click time: `opensOnceTrue` while `once` is true.
  bool GameState::* once = nullptr;
  const char* opensOnceTrue = nullptr;

  const char* target(const GameState& s) const { return once && s.*once ? opensOnceTrue : opens; }
  std::string handlerId() const { return std::string(name) + "Fun"; }
};

std::span<const HotspotRow> hotspotTable();

// The room view that holds the hotspot opening `closeUp` ("" when no hotspot opens it). The
// down arrow of every close-up leads there.
std::string_view roomOfCloseUp(std::string_view closeUp);

// A fade move to a view label (the controller's, shared with the arrows).
using FadeMove = std::function<void(const std::string& label)>;

// The hotspot part of a room view's frame script: for every hotspot of `room` found on the
// main timeline, keep it out of the focus order, then leave it inert (not pressable, no
// handler) or make it live: pressable, and on click it detaches its own handler and fades to
// its target, read at the moment of the click.
void wireHotspots(plat::Clip& mainTimeline, std::string_view room, GameState& state,
                  const FadeMove& fade);

// The objects lying in the open that the room views themselves wire (the other pickups of a
// room wire themselves). On entry: hidden once taken; otherwise out of the focus order,
// pressable, and a click hands the row to `take` (the pickup: field, hiding, the bar). With no
// `take`, taken items are still hidden and the others shown but not pressable.
struct RoomItemRow {
  const char* name;  // instance on the room view's frame
  const char* room;
  int GameState::* taken;
  int item;          // item number
  const char* handler;
};
std::span<const RoomItemRow> roomItemTable();
using TakeRoomItem = std::function<void(const RoomItemRow& row, plat::Clip& object)>;
void wireRoomItems(plat::Clip& mainTimeline, std::string_view room, const GameState& state,
                   const TakeRoomItem& take);

// Close-ups that are a puzzle's clue set its clue flag each time they are shown.
struct ClueViewRow {
  const char* closeUp;
  bool GameState::* clue;
};
std::span<const ClueViewRow> clueViewTable();
// Sets the clue flag of a close-up that shows a clue; true when the flag was not set before.
bool markClueSeen(std::string_view closeUp, GameState& state);

}  // namespace escape
