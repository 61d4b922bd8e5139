// A vertical scrolling list over four sibling clips: `content` (what scrolls), `mask` (the
// window it is seen through), `track` (the scroll bar) and `slider` (its handle).
//
//  - Building the list masks `content` with `mask` and remembers content's y as the top
//    position (scroll 0). Scrolling by S puts content at that y minus S.
//  - The scroll range is how far the content reaches below the mask's bottom edge. Only the
//    visible children of `content` whose horizontal extent meets the mask's count: things
//    parked beside the window do not lengthen the list. Call refresh() when the content
//    changes; the slider is hidden while everything fits.
//  - Pressing the slider and moving the pointer drags it along the track, and the content
//    follows (the slider's top goes from the track's top to its bottom). Pressing the track
//    beside the slider centres the slider on the pointer and drags it from there. The drag
//    ends at the next pointer release anywhere on the stage.
//  - The list holds its clips weakly: when they leave the tree the list does nothing.
//    Destroying the list takes its handlers off the clips and the stage; a new list over the
//    same clips may be built before the old one goes.
#pragma once
#include <memory>

#include "platform/clip.h"

namespace plat {

class ScrollList {
 public:
  ScrollList(Clip& content, Clip& mask, Clip& track, Clip& slider);
  ~ScrollList();
  ScrollList(const ScrollList&) = delete;
  ScrollList& operator=(const ScrollList&) = delete;

  void refresh();               // measure the content again, keep the scroll in range
  void scrollTo(double offset); // distance from the top, clamped to [0, maxScroll()]
  double scroll() const;
  double maxScroll() const;
  bool dragging() const;

  struct State;  // shared with the handlers, which outlive nothing they point at

 private:
  std::shared_ptr<State> state_;
};

}  // namespace plat
