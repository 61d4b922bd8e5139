// The frame scripts of the item system: the bar's scrolling list, the clips that rest on their
// frame 1 until code moves them, the containers and the frames that offer an object.
#include "inventory/inventory.h"
#include "inventory/items.h"

namespace escape {

namespace {

// Clips created playing that must rest until the game moves them: the flying picture, the
// panel, and the two-frame slots of the panel's clips and of the shape board.
const char* const kResting[] = {
    "called", "InspectionPanel",
    "NumberSlot1", "NumberSlot2", "NumberSlot3", "NumberSlot4", "NumberSlot5",
    "FruitStickSlot1", "FruitStickSlot2",
    "AppleSlot1", "AppleSlot2", "AppleSlot3", "AppleSlot4",
    "ShapeSlotSquare", "ShapeSlotCone", "ShapeSlotPyramid", "ShapeSlotCircle", "LockSlot",
};

}  // namespace

FrameControls Inventory::frameControls() {
  return FrameControls{c_.lock, c_.unlock, [this](plat::Clip& clip, int frame) { offer(clip, frame); },
                       [this](int n, int frame) {
                         if (plat::Clip* ic = icon(n)) ic->gotoAndStop(frame);
                       }};
}

void Inventory::registerScripts() {
  plat::Stage& st = c_.stage;
  st.addScript("ScrollPanel", 1, [this](plat::Clip& bar) {
    bar.stop();
    plat::Clip *content = bar.child("content"), *mask = bar.child("contentMask"),
               *track = bar.child("track"), *slider = bar.child("slider");
    scroll_.reset();
    if (content && mask && track && slider) scroll_ = std::make_unique<plat::ScrollList>(*content, *mask, *track, *slider);
  }, "the bar's scrolling list");

  auto rest = [](plat::Clip& c) { c.stop(); };
  for (const char* cls : kResting) st.addScript(cls, 1, rest, "the resting clips of the items");
  // Icons with later looks or a count's pulse rest on their plain look.
  for (int n = 1; n <= kItems; ++n) {
    const std::string cls = "ItemIcon" + std::to_string(n);
    if (const plat::ClipClass* c = st.library().findClass(cls); c && c->frames > 1)
      st.addScript(cls, 1, rest, "the bar icons");
  }

  registerStateViews(st, s, frameControls(), containerTable(), "the container");

  // Every other frame that offers an object: the clip rests there and offers it. A table that
  // scripts such a frame itself (a door's open frame) offers from its own row instead.
  for (const PickupRow& row : pickupTable()) {
    if (!row.cls || st.script(row.cls, row.frame)) continue;
    st.addScript(row.cls, row.frame, [this](plat::Clip& c) {
      c.stop();
      offer(c, c.currentFrame());
    }, std::string("the pickup of ") + row.object);
  }
}

}  // namespace escape
