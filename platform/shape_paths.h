// Outlines of the library's basic shapes, and the finishing steps every shape goes through
// (flattening, bounds, baking in a transform). Used by the library loader.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/geometry.h"
#include "platform/library.h"

namespace plat {

Path rectPath(double x, double y, double w, double h);
Path roundRectPath(double x, double y, double w, double h, double radius);
Path ellipsePath(double cx, double cy, double rx, double ry);
Path polylinePath(const std::vector<Point>& points, bool close);
// SVG path data into a path, as parseSvgPath, reading the data where it lies.
bool readSvgPath(std::string_view d, Path& out, std::string& error);

// Fills in the outline (the path flattened) and the bounds (stroke included) of a shape.
void finishShape(Shape& shape);
// The shape as it looks through `m`: paths and gradients move with it, stroke widths, text
// sizes and radial radii scale by the transform's mean scale (sqrt of |det|). A text box stays
// axis-aligned: it becomes the bounding box of the transformed box.
Shape transformShape(const Shape& shape, const Matrix& m);

}  // namespace plat
