// Plain 2D geometry shared by the clip library, the display tree, hit testing and the canvases.
#pragma once
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace plat {

struct Point {
  double x = 0, y = 0;
};

// An axis-aligned rectangle. An empty rectangle (no point added yet) has w < 0.
struct Rect {
  double x = 0, y = 0, w = -1, h = -1;
  bool empty() const { return w < 0 || h < 0; }
  double right() const { return x + w; }
  double bottom() const { return y + h; }
  Point centre() const { return {x + w / 2, y + h / 2}; }
  // Where a finger acts on the rectangle: the whole point nearest its centre when that lies
  // inside, else the centre. Whole points survive a touch's trip through a browser (which
  // passes touch positions as single-precision numbers) and back exactly.
  Point touchPoint() const {
    Point c = centre(), whole{std::round(c.x), std::round(c.y)};
    return contains(whole) ? whole : c;
  }
  bool contains(Point p) const { return !empty() && p.x >= x && p.x <= right() && p.y >= y && p.y <= bottom(); }
  void add(Point p) {
    if (empty()) { x = p.x; y = p.y; w = 0; h = 0; return; }
    double r = std::max(right(), p.x), b = std::max(bottom(), p.y);
    x = std::min(x, p.x); y = std::min(y, p.y); w = r - x; h = b - y;
  }
  void add(const Rect& o) {
    if (o.empty()) return;
    add(Point{o.x, o.y}); add(Point{o.right(), o.bottom()});
  }
  // The bounding-rectangle overlap test: rectangles that touch along an edge overlap.
  bool intersects(const Rect& o) const {
    return !empty() && !o.empty() && x <= o.right() && o.x <= right() && y <= o.bottom() && o.y <= bottom();
  }
};

// Affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Matrix {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  // The transform of a clip placed at (x, y), scaled, then rotated by `degrees` (clockwise on screen).
  static Matrix compose(double x, double y, double scaleX, double scaleY, double degrees) {
    double r = degrees * M_PI / 180.0, cs = std::cos(r), sn = std::sin(r);
    return {cs * scaleX, sn * scaleX, -sn * scaleY, cs * scaleY, x, y};
  }
  // this * o: apply o first, then this.
  Matrix operator*(const Matrix& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Matrix inverse() const {
    double det = a * d - b * c;
    if (std::fabs(det) < 1e-12) return {0, 0, 0, 0, 0, 0};
    double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
  Rect apply(const Rect& r) const {
    Rect out;
    if (r.empty()) return out;
    out.add(apply(Point{r.x, r.y})); out.add(apply(Point{r.right(), r.y}));
    out.add(apply(Point{r.x, r.bottom()})); out.add(apply(Point{r.right(), r.bottom()}));
    return out;
  }
};

}  // namespace plat
