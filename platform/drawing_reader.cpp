// Drawings of the art files: each SHAPE object becomes a finished Shape (a path in drawing
// coordinates, its outline and bounds); "use" copies another drawing's shapes through a
// transform, built first whatever file or order it comes in.
#include <cmath>

#include "platform/art_fields.h"
#include "platform/shape_paths.h"

namespace plat::art {
namespace {

Paint readPaint(const json& v, const std::string& key, const Where& w) {
  Paint paint;
  if (v.is_string()) {
    if (v.get_ref<const std::string&>() == "none") return paint;
    paint.kind = Paint::Kind::Solid;
    paint.color = colorValue(v, key, w);
    return paint;
  }
  Where g = w / quote(key);
  if (!v.is_object()) g.fail("must be a colour or a gradient, not " + shortDump(v));
  checkKeys(v, g, {"linear", "radial", "stops"});
  bool linear = v.contains("linear"), radial = v.contains("radial");
  if (linear == radial) g.fail("a gradient needs one of \"linear\" or \"radial\"");
  const json& geo = array(v, linear ? "linear" : "radial", g);
  size_t want = linear ? 4 : 6;
  if (geo.size() != want) g.fail(quote(linear ? "linear" : "radial") + " needs " + std::to_string(want) + " numbers");
  double n[6] = {};
  for (size_t i = 0; i < want; ++i) {
    if (!geo[i].is_number()) g.fail(quote(linear ? "linear" : "radial") + " needs numbers, not " + shortDump(geo[i]));
    n[i] = geo[i].get<double>();
  }
  if (linear) {
    paint.kind = Paint::Kind::Linear;
    paint.x0 = n[0]; paint.y0 = n[1]; paint.x1 = n[2]; paint.y1 = n[3];
  } else {
    paint.kind = Paint::Kind::Radial;
    paint.x0 = n[0]; paint.y0 = n[1]; paint.r0 = n[2]; paint.x1 = n[3]; paint.y1 = n[4]; paint.r1 = n[5];
    if (paint.r0 < 0 || paint.r1 < 0) g.fail("a radial gradient's radii cannot be negative");
  }
  const json& stops = array(v, "stops", g);
  if (stops.empty()) g.fail("\"stops\" needs at least one stop");
  for (size_t i = 0; i < stops.size(); ++i) {
    Where s = g / ("stop " + std::to_string(i + 1));
    const json& st = stops[i];
    if (!st.is_array() || st.size() != 2 || !st[0].is_number())
      s.fail("must be [offset, colour], not " + shortDump(st));
    GradientStop stop;
    stop.offset = st[0].get<double>();
    if (stop.offset < 0 || stop.offset > 1) s.fail("the offset must be between 0 and 1");
    if (!paint.stops.empty() && stop.offset < paint.stops.back().offset) s.fail("the offsets must not go down");
    stop.color = colorValue(st[1], "colour", s);
    paint.stops.push_back(stop);
  }
  return paint;
}

void multiplyAlpha(Paint& p, double alpha) {
  p.color.a *= alpha;
  for (GradientStop& s : p.stops) s.color.a *= alpha;
}

std::vector<double> numberList(const json& obj, const char* key, const Where& w) {
  const json& list = array(obj, key, w);
  std::vector<double> out;
  for (const json& v : list) {
    if (!v.is_number()) w.fail(quote(key) + " must hold numbers only, not " + shortDump(v));
    out.push_back(v.get<double>());
  }
  return out;
}

std::vector<Point> pointList(const json& obj, const Where& w, size_t minimum) {
  std::vector<double> n = numberList(obj, "points", w);
  if (n.size() % 2 != 0) w.fail("\"points\" needs pairs of numbers (x, y), not " + std::to_string(n.size()) + " numbers");
  if (n.size() / 2 < minimum) w.fail("\"points\" needs at least " + std::to_string(minimum) + " points");
  std::vector<Point> pts;
  for (size_t i = 0; i < n.size(); i += 2) pts.push_back({n[i], n[i + 1]});
  return pts;
}

}  // namespace

void DrawingBuilder::add(const std::string& name, const json& shapes, const Where& where, const std::string& origin) {
  auto it = sources_.find(name);
  if (it != sources_.end()) where.fail("the name is already used in " + it->second.origin);
  if (!shapes.is_array()) where.fail("the shapes must be a list, not " + shortDump(shapes));
  sources_.emplace(name, Source{&shapes, where, origin});
}

void DrawingBuilder::buildAll() {
  for (auto& [name, src] : sources_) build(name, src.where);
}

const Drawing& DrawingBuilder::build(const std::string& name, const Where& user) {
  auto it = sources_.find(name);
  if (it == sources_.end()) user.fail("\"draw\": no drawing " + quote(name) + " in the library");
  Source& src = it->second;
  if (src.state == Source::State::Done) return out_.at(name);
  if (src.state == Source::State::Building) {
    std::string chain;
    for (const std::string& n : building_) chain += n + " -> ";
    user.fail("drawings use themselves in a cycle: " + chain + name);
  }
  src.state = Source::State::Building;
  building_.push_back(name);
  Drawing d;
  d.name = name;
  const json& shapes = *src.shapes;
  for (size_t i = 0; i < shapes.size(); ++i) readShape(shapes[i], src.where / ("shape " + std::to_string(i + 1)), d.shapes);
  for (const Shape& s : d.shapes) d.bounds.add(s.bounds);
  building_.pop_back();
  src.state = Source::State::Done;
  return out_[name] = std::move(d);
}

void DrawingBuilder::readShape(const json& s, const Where& w, std::vector<Shape>& out) {
  checkObject(s, w, "a shape");
  std::string type = text(s, "type", "", w);
  if (!s.contains("type")) w.fail("needs a \"type\"");
  Where at = w / ("type " + quote(type));

  if (type == "use") {
    checkKeys(s, at, {"type", "draw", "x", "y", "sx", "sy", "r"});
    std::string ref = text(s, "draw", "", at);
    if (!s.contains("draw")) at.fail("needs \"draw\"");
    Matrix m = Matrix::compose(number(s, "x", 0, at), number(s, "y", 0, at), number(s, "sx", 1, at),
                               number(s, "sy", 1, at), number(s, "r", 0, at));
    const Drawing& used = build(ref, at);
    for (const Shape& shape : used.shapes) out.push_back(transformShape(shape, m));
    return;
  }

  Shape shape;
  if (type == "text") {
    checkKeys(s, at, {"type", "value", "size", "bold", "color", "align", "x", "y", "w", "h", "alpha"});
    shape.kind = Shape::Kind::Text;
    textStyle(s, at, shape.textStyle, shape.text);
    double alpha = number(s, "alpha", 1, at);
    if (alpha < 0 || alpha > 1) at.fail("\"alpha\" must be between 0 and 1");
    shape.textStyle.color.a *= alpha;
    finishShape(shape);
    out.push_back(std::move(shape));
    return;
  }

  static const std::initializer_list<std::string_view> paintKeys = {"fill", "stroke", "width", "alpha", "rule"};
  auto keys = [&](std::initializer_list<std::string_view> own) {
    for (auto it = s.begin(); it != s.end(); ++it) {
      bool known = it.key() == "type";
      for (std::string_view k : own) known = known || it.key() == k;
      for (std::string_view k : paintKeys) known = known || (it.key() == k && !(type == "line" && (k == "fill" || k == "rule")));
      if (!known) at.fail("unknown key " + quote(it.key()));
    }
  };
  auto need = [&](std::initializer_list<const char*> names) {
    for (const char* n : names)
      if (!s.contains(n)) at.fail("needs " + quote(n));
  };
  auto size = [&](const char* key) {
    double v = number(s, key, 0, at);
    if (v < 0) at.fail(quote(key) + " cannot be negative");
    return v;
  };

  if (type == "rect" || type == "roundrect") {
    bool round = type == "roundrect";
    if (round) keys({"x", "y", "w", "h", "radius"});
    else keys({"x", "y", "w", "h"});
    need({"w", "h"});
    double x = number(s, "x", 0, at), y = number(s, "y", 0, at), wd = size("w"), ht = size("h");
    shape.path = round ? roundRectPath(x, y, wd, ht, size("radius")) : rectPath(x, y, wd, ht);
  } else if (type == "ellipse") {
    keys({"cx", "cy", "rx", "ry"});
    need({"rx", "ry"});
    shape.path = ellipsePath(number(s, "cx", 0, at), number(s, "cy", 0, at), size("rx"), size("ry"));
  } else if (type == "circle") {
    keys({"cx", "cy", "r"});
    need({"r"});
    double r = size("r");
    shape.path = ellipsePath(number(s, "cx", 0, at), number(s, "cy", 0, at), r, r);
  } else if (type == "polygon") {
    keys({"points"});
    shape.path = polylinePath(pointList(s, at, 3), true);
  } else if (type == "line") {
    keys({"points"});
    shape.path = polylinePath(pointList(s, at, 2), false);
    shape.closed = false;
  } else if (type == "path") {
    keys({"d"});
    need({"d"});
    std::string error;
    if (!parseSvgPath(text(s, "d", "", at), shape.path, error)) at.fail("\"d\": bad path data: " + error);
  } else {
    w.fail("unknown shape type " + quote(type) +
           " (rect, roundrect, ellipse, circle, polygon, line, path, text or use)");
  }

  if (s.contains("fill")) shape.fill = readPaint(s["fill"], "fill", at);
  if (s.contains("stroke")) shape.stroke = readPaint(s["stroke"], "stroke", at);
  if (!s.contains("fill") && !s.contains("stroke")) {
    at.fail(type == "line" ? "a line needs a \"stroke\"" : "needs a \"fill\" or a \"stroke\"");
  }
  shape.strokeWidth = shape.stroke.visible() ? number(s, "width", 1, at) : 0;
  if (shape.strokeWidth < 0) at.fail("\"width\" cannot be negative");
  double alpha = number(s, "alpha", 1, at);
  if (alpha < 0 || alpha > 1) at.fail("\"alpha\" must be between 0 and 1");
  multiplyAlpha(shape.fill, alpha);
  multiplyAlpha(shape.stroke, alpha);
  std::string rule = text(s, "rule", "evenodd", at);
  if (rule == "nonzero") shape.fillRule = FillRule::NonZero;
  else if (rule != "evenodd") at.fail("\"rule\" must be \"evenodd\" or \"nonzero\", not " + quote(rule));
  finishShape(shape);
  out.push_back(std::move(shape));
}

}  // namespace plat::art
