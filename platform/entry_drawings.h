// The drawings a frame of a class shows when the frame is entered fresh, each with where it
// stands: every placement on the frame at its transform there, a placed class at its own frame
// 1 in turn, as the timeline creates them. A front end prepares what a view will need from
// these before the player goes there (the frame scripts are not run, so it is what the art
// places, not every state a script may give the view).
#pragma once
#include <vector>

#include "platform/geometry.h"
#include "platform/library.h"

namespace plat {

struct PlacedDrawing {
  const Drawing* drawing;
  Matrix toClass;  // the drawing's coordinates to the class's
};

// In drawing order; placements of alpha 0 or scale 0 draw nothing and are left out.
std::vector<PlacedDrawing> drawingsOnEntry(const Library& library, const ClipClass& cls, int frame);

}  // namespace plat
