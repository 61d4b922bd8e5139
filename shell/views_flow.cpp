// The scripts of the views (frames 4 to 49): each stops the main timeline, sets up the arrows
// of its row, and wires what the view offers. Room view "main" also runs the shell's entry
// steps and, on its first entry in a game, the one-time set-up.
#include "scene/fade.h"
#include "scene/hotspots.h"
#include "scene/state_views.h"
#include "scene/views.h"
#include "shell/ads.h"

namespace escape {

using plat::PointerEventType;

void Ads::viewFrame(plat::Clip& main, int frame) {
  main.stop();
  const std::string label = viewLabel(frame);
  const ViewRow* view = findView(label);
  if (label == "main") {
    if (plat::Clip* w = onMain("watch_vid")) w->visible = false;
    bind(onMain("walk_btn"), PointerEventType::Click, "walk_fun", [this] { walk_fun(); }, std::nullopt);
    bindRateButton(onMain("rateBtn"));
    s.DragClip = false;
    coomonfunscalls();
  }
  setUpArrows(main, *view, [this](Arrow a) { arrowPressed(a); });
  if (view->kind == ViewKind::Room) {
    wireHotspots(main, label, s, [this](const std::string& to) {
      cue(Cue::Fade);
      fadeMove(to);
    });
    wireRoomItems(main, label, s, [this](const RoomItemRow& row, plat::Clip& object) {
      for (const PickupRow& p : pickupTable())
        if (p.item == row.item && !p.cls) items.take(p, object);  // stone1Fun, bookFun, jugFun
    });
  } else {
    if (markClueSeen(label, s)) cue(Cue::Clue);
    // The close-up shows its room around its object: the room items there are shown as in
    // the room (gone once taken) and are not taken from here.
    wireRoomItems(main, roomOfCloseUp(label), s, {});
  }
}

void Ads::arrowPressed(Arrow arrow) {
  if (const char* to = arrowTarget(arrow, mainTimeline().currentLabel())) fadeMove(to);
}

void Ads::fadeMove(const std::string& label) { escape::fadeMove(stage_, label); }
void Ads::DisabledFunc() { lockInput(mainTimeline()); }
void Ads::EnabledFunc() { unlockInput(mainTimeline()); }

void Ads::registerSceneClips() {
  registerStateViews(stage_, s, FrameControls{[this] { DisabledFunc(); }, [this] { EnabledFunc(); }, {}, {}});
  // A copy of a pickup that lies in a room (in the close-ups of that room, around their
  // objects) shows its object while it is there, and offers nothing.
  for (const PickupRow& row : pickupTable()) {
    if (!row.cls || !findView(row.view) || findView(row.view)->kind != ViewKind::Room) continue;
    for (const std::string& copy : copiesOf(stage_.library(), row.cls))
      stage_.addScript(copy, row.frame, [this, &row](plat::Clip& clip) {
        if (plat::Clip* object = clip.child(row.object); object && s.*row.taken == 1) object->visible = false;
      }, "the copy of a pickup " + copy);
  }
}

}  // namespace escape
