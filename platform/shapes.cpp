// Shapes as paths: building the outlines of the basic shapes, flattening curves into polygons,
// and the hit test of a drawing's shapes.
#include <algorithm>
#include <cmath>

#include "platform/shape_paths.h"

namespace plat {
namespace {

// A quarter of a circle drawn by one cubic: the control points sit this far along the tangents.
constexpr double kQuarter = 0.5522847498307936;

// An open line, or a shape with no fill, is hit within this distance of its centre line even
// when its stroke is thinner, so that a player can tap a hairline.
constexpr double kMinStrokeReach = 4;

void addCubicPoints(std::vector<Point>& poly, Point p0, Point c1, Point c2, Point p3) {
  double len = std::hypot(c1.x - p0.x, c1.y - p0.y) + std::hypot(c2.x - c1.x, c2.y - c1.y) +
               std::hypot(p3.x - c2.x, p3.y - c2.y);
  // Clamped as a double: a path of huge coordinates has a length no int holds (or none at all).
  double want = std::ceil(len / 3);
  int n = want >= 64 ? 64 : want > 2 ? static_cast<int>(want) : 2;
  for (int i = 1; i <= n; ++i) {
    double t = static_cast<double>(i) / n, u = 1 - t;
    double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    poly.push_back({a * p0.x + b * c1.x + c * c2.x + d * p3.x, a * p0.y + b * c1.y + c * c2.y + d * p3.y});
  }
}

// Winding number of the polygons (each implicitly closed) around p.
int winding(const std::vector<std::vector<Point>>& polys, Point p) {
  int wn = 0;
  for (const auto& poly : polys) {
    size_t n = poly.size();
    for (size_t i = 0; i < n; ++i) {
      Point a = poly[i], b = poly[(i + 1) % n];
      double side = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
      if (a.y <= p.y) {
        if (b.y > p.y && side > 0) ++wn;
      } else if (b.y <= p.y && side < 0) {
        --wn;
      }
    }
  }
  return wn;
}

double segmentDistance(Point p, Point a, Point b) {
  double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
  double t = len2 == 0 ? 0 : std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0);
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// Both canvases join stroke segments with miters up to 10 times half the width: a sharp corner
// reaches beyond half the width, and bounds that leave the tip out would cut it off a cached
// bitmap.
constexpr double kMiterLimit = 10;

void addMiterTips(Rect& bounds, const Point* poly, size_t n, double halfWidth) {
  bool ring = n > 2 && poly[0].x == poly[n - 1].x && poly[0].y == poly[n - 1].y;
  for (size_t i = 0; i < n; ++i) {
    if (!ring && (i == 0 || i + 1 == n)) continue;
    if (ring && i + 1 == n) continue;  // the same corner as the first point
    Point b = poly[i];
    Point a = poly[i == 0 ? n - 2 : i - 1], c = poly[i + 1];
    // Most corners are the slight bends of a flattened curve, skipped below as nearly straight
    // (their cosine is below -0.51). Those well below are told apart without the exact lengths.
    double ax = a.x - b.x, ay = a.y - b.y, cx = c.x - b.x, cy = c.y - b.y;
    double dot = ax * cx + ay * cy, lengths2 = (ax * ax + ay * ay) * (cx * cx + cy * cy);
    if (lengths2 > 0 && dot < 0 && dot * dot > 0.36 * lengths2) continue;  // cosine below -0.6
    double ul = std::hypot(a.x - b.x, a.y - b.y), vl = std::hypot(c.x - b.x, c.y - b.y);
    if (ul == 0 || vl == 0) continue;
    Point u{(a.x - b.x) / ul, (a.y - b.y) / ul}, v{(c.x - b.x) / vl, (c.y - b.y) / vl};
    double sinHalf = std::sqrt(std::max(0.0, (1 - (u.x * v.x + u.y * v.y)) / 2));
    if (sinHalf * kMiterLimit < 1) continue;  // beyond the limit the corner is cut flat (bevel)
    // Corners turning less than 60 degrees reach at most 15% of the half width further; the
    // flattened quarter arcs of circles, ellipses and rounded corners make only such corners.
    if (sinHalf > 0.87) continue;
    Point bis{u.x + v.x, u.y + v.y};
    double bl = std::hypot(bis.x, bis.y);
    if (bl < 1e-12) continue;                 // a straight run has no corner
    double reach = halfWidth / sinHalf;
    bounds.add(Point{b.x - bis.x / bl * reach, b.y - bis.y / bl * reach});
  }
}

void transformPaint(Paint& paint, const Matrix& m, double scale) {
  if (paint.kind == Paint::Kind::Linear || paint.kind == Paint::Kind::Radial) {
    Point p0 = m.apply(Point{paint.x0, paint.y0}), p1 = m.apply(Point{paint.x1, paint.y1});
    paint.x0 = p0.x; paint.y0 = p0.y; paint.x1 = p1.x; paint.y1 = p1.y;
    paint.r0 *= scale; paint.r1 *= scale;
  }
}

}  // namespace

Path rectPath(double x, double y, double w, double h) {
  Path p;
  p.cmds.reserve(5);
  p.moveTo(x, y); p.lineTo(x + w, y); p.lineTo(x + w, y + h); p.lineTo(x, y + h); p.close();
  return p;
}

Path roundRectPath(double x, double y, double w, double h, double radius) {
  double r = std::clamp(radius, 0.0, std::min(w, h) / 2);
  if (r <= 0) return rectPath(x, y, w, h);
  double k = r * kQuarter, R = x + w, B = y + h;
  Path p;
  p.cmds.reserve(10);
  p.moveTo(x + r, y);
  p.lineTo(R - r, y);
  p.cubicTo(R - r + k, y, R, y + r - k, R, y + r);
  p.lineTo(R, B - r);
  p.cubicTo(R, B - r + k, R - r + k, B, R - r, B);
  p.lineTo(x + r, B);
  p.cubicTo(x + r - k, B, x, B - r + k, x, B - r);
  p.lineTo(x, y + r);
  p.cubicTo(x, y + r - k, x + r - k, y, x + r, y);
  p.close();
  return p;
}

Path ellipsePath(double cx, double cy, double rx, double ry) {
  double kx = rx * kQuarter, ky = ry * kQuarter;
  Path p;
  p.cmds.reserve(6);
  p.moveTo(cx + rx, cy);
  p.cubicTo(cx + rx, cy + ky, cx + kx, cy + ry, cx, cy + ry);
  p.cubicTo(cx - kx, cy + ry, cx - rx, cy + ky, cx - rx, cy);
  p.cubicTo(cx - rx, cy - ky, cx - kx, cy - ry, cx, cy - ry);
  p.cubicTo(cx + kx, cy - ry, cx + rx, cy - ky, cx + rx, cy);
  p.close();
  return p;
}

Path polylinePath(const std::vector<Point>& points, bool close) {
  Path p;
  p.cmds.reserve(points.size() + 1);
  for (size_t i = 0; i < points.size(); ++i) {
    if (i == 0) p.moveTo(points[i].x, points[i].y);
    else p.lineTo(points[i].x, points[i].y);
  }
  if (close && !points.empty()) p.close();
  return p;
}

namespace {

// A flattened path as one run of points: polygon k runs from points[starts[k]] up to the
// next polygon's start (the last one to the end).
struct FlatPath {
  std::vector<Point> points;
  std::vector<size_t> starts;
  size_t end(size_t k) const { return k + 1 < starts.size() ? starts[k + 1] : points.size(); }
};

// Each move starts a polygon; a close adds the polygon's first point again, so that walking
// the points gives the stroked outline (an unclosed subpath has no closing edge) while the
// fill test closes every polygon implicitly. Polygons of fewer than two points are dropped.
void flattenInto(const Path& path, FlatPath& out) {
  out.points.clear();
  out.starts.clear();
  Point cur{0, 0}, start{0, 0};
  auto dropShortLast = [&] {
    if (!out.starts.empty() && out.points.size() - out.starts.back() < 2) {
      out.points.resize(out.starts.back());
      out.starts.pop_back();
    }
  };
  auto begin = [&](Point p) {  // the polygon before is finished
    dropShortLast();
    out.starts.push_back(out.points.size());
    out.points.push_back(p);
  };
  auto open = [&] {
    if (out.starts.empty()) begin(cur);
  };
  for (const PathCmd& c : path.cmds) {
    switch (c.op) {
      case PathCmd::Op::Move:
        begin(c.p[0]);
        cur = start = c.p[0];
        break;
      case PathCmd::Op::Line:
        open();
        out.points.push_back(c.p[0]);
        cur = c.p[0];
        break;
      case PathCmd::Op::Cubic:
        open();
        addCubicPoints(out.points, cur, c.p[0], c.p[1], c.p[2]);
        cur = c.p[2];
        break;
      case PathCmd::Op::Close:
        if (!out.starts.empty() && out.points.size() - out.starts.back() > 1) out.points.push_back(start);
        // What follows a close without a move starts again from the subpath's first point.
        begin(start);
        cur = start;
        break;
    }
  }
  dropShortLast();
}

}  // namespace

std::vector<std::vector<Point>> flatten(const Path& path) {
  FlatPath flat;
  flattenInto(path, flat);
  std::vector<std::vector<Point>> out;
  for (size_t k = 0; k < flat.starts.size(); ++k)
    out.emplace_back(flat.points.begin() + flat.starts[k], flat.points.begin() + flat.end(k));
  return out;
}

void finishShape(Shape& shape) {
  shape.bounds = Rect{};
  shape.outline_.clear();
  shape.outlined_ = false;
  if (shape.kind == Shape::Kind::Text) {
    shape.bounds = shape.textStyle.box;
    return;
  }
  static FlatPath flat;  // scratch, reused by every shape
  flattenInto(shape.path, flat);
  Rect bounds;  // a local, so that the loop keeps it in registers
  for (Point p : flat.points) bounds.add(p);
  if (shape.stroke.visible() && shape.strokeWidth > 0 && !bounds.empty()) {
    double h = shape.strokeWidth / 2;
    Rect grown{bounds.x - h, bounds.y - h, bounds.w + 2 * h, bounds.h + 2 * h};
    for (size_t k = 0; k < flat.starts.size(); ++k)
      addMiterTips(grown, flat.points.data() + flat.starts[k], flat.end(k) - flat.starts[k], h);
    bounds = grown;
  }
  shape.bounds = bounds;
}

const std::vector<std::vector<Point>>& Shape::outline() const {
  if (!outlined_) {
    if (kind != Kind::Text) outline_ = flatten(path);
    outlined_ = true;
  }
  return outline_;
}

Shape transformShape(const Shape& shape, const Matrix& m) {
  Shape out = shape;
  double scale = std::sqrt(std::fabs(m.a * m.d - m.b * m.c));
  if (shape.kind == Shape::Kind::Text) {
    out.textStyle.box = m.apply(shape.textStyle.box);
    out.textStyle.size = shape.textStyle.size * scale;
  } else {
    for (PathCmd& c : out.path.cmds)
      for (Point& p : c.p) p = m.apply(p);
    transformPaint(out.fill, m, scale);
    transformPaint(out.stroke, m, scale);
    out.strokeWidth = shape.strokeWidth * scale;
  }
  finishShape(out);
  return out;
}

bool Shape::contains(Point local) const {
  if (kind == Kind::Text) return textStyle.box.contains(local);
  bool filled = closed && fill.visible();
  bool stroked = stroke.visible() && strokeWidth > 0;
  if (!filled && !stroked) return false;
  double reach = stroked ? strokeWidth / 2 : 0;
  if (!filled) reach = std::max(reach, kMinStrokeReach);
  // Quick rejection by the bounds, grown by the reach of a thin stroke.
  Rect near{bounds.x - reach, bounds.y - reach, bounds.w + 2 * reach, bounds.h + 2 * reach};
  if (bounds.empty() || !near.contains(local)) return false;
  const std::vector<std::vector<Point>>& polys = outline();
  if (filled) {
    int wn = winding(polys, local);
    if (fillRule == FillRule::EvenOdd ? (wn % 2 != 0) : (wn != 0)) return true;
  }
  // Points on the outline itself count as inside, whatever the fill rule says of edges.
  reach = std::max(reach, 1e-9);
  for (const auto& poly : polys)
    for (size_t i = 0; i + 1 < poly.size(); ++i)
      if (segmentDistance(local, poly[i], poly[i + 1]) <= reach) return true;
  return false;
}

bool Drawing::contains(Point local) const {
  if (!bounds.empty() && !bounds.contains(local)) {
    // Hairlines reach a little beyond the bounds; only they need the slow path.
    bool thin = std::any_of(shapes.begin(), shapes.end(), [](const Shape& s) { return !s.closed || !s.fill.visible(); });
    if (!thin) return false;
  }
  return std::any_of(shapes.begin(), shapes.end(), [&](const Shape& s) { return s.contains(local); });
}

}  // namespace plat
