// The items of a game: the bar and its flights, the counted kinds, the pickups and take-aways,
// the inspection panel and the drag with its drop rules. A module over the game state and the
// controller's few services (inventory/controls.h); the controller `Ads` keeps the operation
// names as one-line entries that call in here.
//
// The operations live in files by subject:
//   inventory/bar.cpp       the bar `pannals`: set-up, taking an item (subtakeInv) and its flights,
//                           the re-layout (funloop), the removal step, the scrolling list
//   inventory/counters.cpp  the counted kinds: text, lower, raise, the showcase flight, pieces
//   inventory/pickups.cpp   offering and taking objects, the containers, the take-away rows
//   inventory/panel.cpp     pressing an icon: inspection or drag; closing the panel, made items
//   inventory/drops.cpp     the release of a drag: the drop rules, their endings and checks
//
// Clips are reached by their instance names: `pannals` (`content`, `contentMask`, `track`,
// `slider`), the icons "md" N and slot markers "nn" K in `content`, `called`, `panel` with
// `btn` and `box1`, `WhiteTween`, and the view's `box1`.
#pragma once
#include <memory>
#include <string>

#include "inventory/controls.h"
#include "inventory/counters.h"
#include "inventory/drop_rules.h"
#include "inventory/pickups.h"
#include "platform/scroll_list.h"

namespace escape {

// The drop handler's id on the stage and the icons' press handler's id.
inline constexpr const char* kDropHandler = "hitfunscheck";
inline constexpr const char* kIconHandler = "pannalscontentclicks";

// Positions that carry meaning (the controller's coordinates).
inline constexpr double kShowcaseX = 450, kShowcaseY = 217;   // a new item, three times its size
inline constexpr double kPieceShowX = 470, kPieceShowY = 230; // a further counted piece
inline constexpr double kBarEntryX = 40, kBarEntryY = 110;    // every flight into the bar ends here
inline constexpr double kNewIconY = 74.2;                     // a new icon's height in `content`
inline constexpr double kParkLeft = -500, kParkRight = 1500;  // outside the visible area
// A dragged picture rides this far above the point it follows, so the finger does not hide it.
inline constexpr double kDragLift = 46;
inline constexpr double kPanelOpenX = 523, kPanelOpenY = 233, kPanelParkX = 1500, kPanelParkY = 230;

class Inventory {
 public:
  explicit Inventory(Controls controls);
  ~Inventory();

  // Frame scripts of the bar, the icons, the flying picture, the panel, the slots, the
  // containers and the pickups' frames.
  void registerScripts();
  const Controls& controls() const { return c_; }
  // What the frame rows of the containers and puzzles need: the input lock, the offer of the
  // pickup table, and the frame of a bar icon.
  FrameControls frameControls();

  // ---- the bar --------------------------------------------------------------------------
  void inventrys();           // set-up of the icons and the panel's close button, once a game
  void subtakeInv(int n);     // takes item n into the bar with its flight
  void funloop();             // lays every held icon out in its slot
  // The removal step: parks the icon at `parkX`, takes it out of the order list, lays out.
  void removeFromBar(plat::Clip& icon, double parkX);
  plat::Clip* icon(int n) const;
  plat::ScrollList* scrollList() const { return scroll_.get(); }

  // ---- the counted kinds ----------------------------------------------------------------
  void showCount(const CountedKind& k);  // the kind's text operation
  void lowerCount(const CountedKind& k);
  void raiseCount(const CountedKind& k);
  void showcaseFlight(const CountedKind& k);

  // ---- pickups ---------------------------------------------------------------------------
  void offer(plat::Clip& clip, int frame);    // what the pickup table places on this frame
  void take(const PickupRow& row, plat::Clip& object);
  void takeAway(TakeAway op);
  void endOfGame();           // the item part of the teardown: icons inert, drop handler off

  // ---- the panel and the drag -------------------------------------------------------------
  void pannalscontentclicks(plat::Clip& icon);
  void btncloserfuns();
  void showPieces(Pieces p);  // NumVis, FruitstickVis, AppleVis
  void hitfunscheck();
  void coomonremo();          // the consume ending
  void allhidefun();          // the return flight
  void quietEnding();
  void showobjects();
  void RopeFun();
  void BinocularFun();
  void runCheck(Check c);     // NumFun, Fruitstick_Fun, Apple_Fun, Allhitted_Fun

 private:
  plat::Clip* content() const;
  plat::Clip* called() const { return c_.onMain("called"); }
  // A flight of `called`: to (x, y) at `scale` in `ms`, then `done`. One picture makes every
  // flight, so a flight that starts while another is under way lands that one first: its
  // end (the bar laid out and input unlocked, the icons shown again) must never be lost.
  void fly(double x, double y, double scale, double ms, plat::Ease ease, std::function<void()> done);
  void landFlight();
  void zoomfun1();
  void zoomfun2();
  void forloop2();
  bool matches(const DropRule& r, plat::Clip*& target, plat::Clip*& slot) const;
  void apply(const DropRule& r, plat::Clip& target, plat::Clip* slot);
  void endDrag();  // pointer shown, picture let go, drop handler off
  void liftPicture(double dy);  // the picture's drawing raised above `called`'s origin

  Controls c_;
  GameState& s;
  std::unique_ptr<plat::ScrollList> scroll_;
  std::function<void()> landing_;  // the end of the flight under way, if any
};

}  // namespace escape
