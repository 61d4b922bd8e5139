// Drawings of the art files: each SHAPE object becomes a finished Shape (a path in drawing
// coordinates, its outline and bounds); "use" copies another drawing's shapes through a
// transform, built first whatever file or order it comes in.
#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "platform/art_fields.h"
#include "platform/shape_paths.h"

namespace plat::art {
namespace {

// A string gives a solid colour, or for "none" the paint as constructed; an object gives a
// gradient. Errors in the gradient are reported at the place named after `key`, so fill and stroke
// can be told apart.
Paint readPaint(const Value& v, std::string_view key, const Where& w) {
  Paint paint;
  if (v.is_string()) {
    if (v.string() == "none") return paint;
    paint.kind = Paint::Kind::Solid;
    paint.color = colorValue(v, key, w);
    return paint;
  }
  Where g = w.named("", key);
  if (!v.is_object()) g.fail("must be a colour or a gradient, not " + shortDump(v));
  static constexpr std::string_view kNames[] = {"linear", "radial", "stops"};
  const Value* f[3];
  readFields(v, g, kNames, f);
  bool linear = f[0], radial = f[1];
  // Equal flags mean that both keys are there or that neither is; both cases are refused.
  if (linear == radial) g.fail("a gradient needs one of \"linear\" or \"radial\"");
  std::string_view kind = linear ? "linear" : "radial";
  const Value& geo = list(f[linear ? 0 : 1], kind, g);
  size_t want = linear ? 4 : 6;
  if (geo.size() != want) g.fail(quote(kind) + " needs " + std::to_string(want) + " numbers");
  double n[6] = {};
  for (size_t i = 0; i < want; ++i) {
    if (!geo[i].is_number()) g.fail(quote(kind) + " needs numbers, not " + shortDump(geo[i]));
    n[i] = geo[i].number();
  }
  if (linear) {
    paint.kind = Paint::Kind::Linear;
    paint.x0 = n[0]; paint.y0 = n[1]; paint.x1 = n[2]; paint.y1 = n[3];
  } else {
    paint.kind = Paint::Kind::Radial;
    // The six numbers are two circles, each as centre and radius, so the first radius comes before
    // the second centre.
    paint.x0 = n[0]; paint.y0 = n[1]; paint.r0 = n[2]; paint.x1 = n[3]; paint.y1 = n[4]; paint.r1 = n[5];
    if (paint.r0 < 0 || paint.r1 < 0) g.fail("a radial gradient's radii cannot be negative");
  }
  const Value& stops = list(f[2], "stops", g);
  if (stops.size() == 0) g.fail("\"stops\" needs at least one stop");
  paint.stops.reserve(stops.size());
  for (size_t i = 0; i < stops.size(); ++i) {
    Where s = g.numbered("stop ", static_cast<int>(i + 1));
    const Value& st = stops[i];
    if (!st.is_array() || st.size() != 2 || !st[0].is_number())
      s.fail("must be [offset, colour], not " + shortDump(st));
    GradientStop stop;
    stop.offset = st[0].number();
    if (stop.offset < 0 || stop.offset > 1) s.fail("the offset must be between 0 and 1");
    // Equal offsets pass, so two stops at 0.5 can make a hard change of colour; 0.5 followed by
    // 0.4 fails.
    if (!paint.stops.empty() && stop.offset < paint.stops.back().offset) s.fail("the offsets must not go down");
    stop.color = colorValue(st[1], "colour", s);
    paint.stops.push_back(stop);
  }
  return paint;
}

// Scales the solid colour and the stops alike, so it need not ask for the paint's kind. An alpha
// of 0.5 turns a colour's 0.8 into 0.4.
void multiplyAlpha(Paint& p, double alpha) {
  p.color.a *= alpha;
  for (GradientStop& s : p.stops) s.color.a *= alpha;
}

// "points": pairs of numbers, at least `minimum` points, as a path through them (closed for
// a polygon), made straight from the list.
Path pointPath(const Value* v, const Where& w, size_t minimum, bool close) {
  // The local variable hides the function of the same name, hence the qualified call.
  const Value& list = art::list(v, "points", w);
  for (const Value& n : list.items())
    if (!n.is_number()) w.fail("\"points\" must hold numbers only, not " + shortDump(n));
  size_t count = list.size();
  // Odd counts are refused first, so the halving below is exact and list[i + 1] in the loop stays
  // in range. Six numbers make three points.
  if (count % 2 != 0) w.fail("\"points\" needs pairs of numbers (x, y), not " + std::to_string(count) + " numbers");
  if (count / 2 < minimum) w.fail("\"points\" needs at least " + std::to_string(minimum) + " points");
  Path path;
  // One command for each point and one spare for the close.
  path.cmds.reserve(count / 2 + 1);
  for (size_t i = 0; i < count; i += 2) {
    if (i == 0) path.moveTo(list[i].number(), list[i + 1].number());
    else path.lineTo(list[i].number(), list[i + 1].number());
  }
  if (close) path.close();
  return path;
}

// The kinds of shape and the keys each takes: "type", the geometry's keys in the order the
// reader below uses them, then the paint's (but for "use" and "text"; a line has no fill).
// A text shape's keys after "type" are those of kTextFields, then "alpha".
enum class ShapeType { Use, Text, Rect, RoundRect, Ellipse, Circle, Polygon, Line, Path };
// One row of the table below. Unused places in `names` stay empty and mark the end of the row's
// keys.
struct ShapeKind {
  std::string_view name;
  ShapeType type;
  std::array<std::string_view, 11> names;
  // The span points into this object, so it is good only as long as the row lives; the rows of
  // kShapeKinds are static.
  std::span<const std::string_view> keys() const {
    size_t n = 0;
    while (n < names.size() && !names[n].empty()) ++n;
    return {names.data(), n};
  }
};
// readShape finds a row by its name but its values by position: changing the order of a row's keys
// means changing the indices there too. The text row must stay second, where the assertion below
// looks for it.
constexpr ShapeKind kShapeKinds[] = {
    {"use", ShapeType::Use, {"type", "draw", "x", "y", "sx", "sy", "r"}},
    {"text", ShapeType::Text, {"type", "value", "size", "bold", "color", "align", "x", "y", "w", "h", "alpha"}},
    {"rect", ShapeType::Rect, {"type", "x", "y", "w", "h", "fill", "stroke", "width", "alpha", "rule"}},
    {"roundrect", ShapeType::RoundRect, {"type", "x", "y", "w", "h", "radius", "fill", "stroke", "width", "alpha", "rule"}},
    {"ellipse", ShapeType::Ellipse, {"type", "cx", "cy", "rx", "ry", "fill", "stroke", "width", "alpha", "rule"}},
    {"circle", ShapeType::Circle, {"type", "cx", "cy", "r", "fill", "stroke", "width", "alpha", "rule"}},
    {"polygon", ShapeType::Polygon, {"type", "points", "fill", "stroke", "width", "alpha", "rule"}},
    {"line", ShapeType::Line, {"type", "points", "stroke", "width", "alpha"}},
    {"path", ShapeType::Path, {"type", "d", "fill", "stroke", "width", "alpha", "rule"}},
};
// readShape hands textStyle the fields by position, so the text row must list them in the order of
// kTextFields, one place later because of "type". "alpha" must follow at once, as readShape takes
// it from the place after the last text field.
static_assert([] {
  for (size_t i = 0; i < kTextFields.size(); ++i)
    if (kShapeKinds[1].names[i + 1] != kTextFields[i]) return false;
  return kShapeKinds[1].names[kTextFields.size() + 1] == "alpha";
}(), "a text shape reads its fields through textStyle");

}  // namespace

// Only registers the drawing; its shapes are read by build, which is why a drawing may name one
// that is added later. The source keeps a pointer to `shapes`, so the parsed value must outlive
// the building. An object marks a copy, a list a drawing given by its shapes.
void DrawingBuilder::add(std::string name, const Value& shapes, const Where& where, size_t originParts) {
  auto it = sources_.find(name);
  if (it != sources_.end()) where.fail("the name is already used in " + it->second.where.text(it->second.originParts));
  if (!shapes.is_array() && !shapes.is_object())
    where.fail("the shapes must be a list (or a copy of another drawing), not " + shortDump(shapes));
  sources_.emplace(std::move(name), Source{&shapes, shapes.is_object(), where, originParts});
}

// {"copy": NAME, "shapes": [ENTRY, ...]}: the shapes of NAME as its file gives them, one entry
// for each: null keeps the shape, an object's keys replace the shape's own or join them.
Value DrawingBuilder::copyShapes(const Source& src, std::string_view& baseName, const Value*& entriesOut) {
  static constexpr std::string_view kNames[] = {"copy", "shapes"};
  const Value* f[2];
  readFields(*src.shapes, src.where, kNames, f);
  if (!f[0]) src.where.fail("a copy needs \"copy\", the drawing it copies");
  baseName = text(f[0], "copy", "", src.where);
  auto base = sources_.find(baseName);
  if (base == sources_.end()) src.where.fail("\"copy\": no drawing " + quote(baseName) + " in the library");
  if (base->second.copy)
    src.where.fail("\"copy\": " + quote(baseName) + " is a copy itself; a copy copies a drawing given by its shapes");
  // The base is no copy, and add takes only lists and objects, so this is a list and its size is
  // the number of shape entries.
  const Value& own = *base->second.shapes;
  const Value& entries = list(f[1], "shapes", src.where);
  entriesOut = &entries;
  if (entries.size() != own.size())
    src.where.fail("\"shapes\" needs an entry for each of the " + std::to_string(own.size()) + " shapes of " +
                   quote(baseName) + ", not " + std::to_string(entries.size()));
  // Each merged list sits behind its own pointer, so its elements keep their address when a later
  // copy adds another list.
  auto& shapes = *copies_.emplace_back(std::make_unique<std::vector<Value>>());
  shapes.reserve(own.size());
  for (size_t i = 0; i < own.size(); ++i) {
    const Value& entry = entries[i];
    if (entry.is_null()) {
      shapes.push_back(own[i]);
      continue;
    }
    Where at = src.where.numbered("shape ", static_cast<int>(i + 1));
    if (!entry.is_object()) at.fail("an entry of \"shapes\" must be null or an object of keys, not " + shortDump(entry));
    // The base's shape may not have been read yet. It is checked before its members are used, and
    // an error names the base's place, not the copy's.
    checkObject(own[i], base->second.where.numbered("shape ", static_cast<int>(i + 1)), "a shape");
    auto& members = *merged_.emplace_back(std::make_unique<std::vector<Member>>(own[i].members().begin(), own[i].members().end()));
    for (const Member& m : entry.members()) {
      // A base of {"type": "rect", "w": 10} with the entry {"w": 20, "alpha": 0.5} gives type
      // rect, w 20 and alpha 0.5. An entry can set or add keys but cannot take one away.
      auto same = std::find_if(members.begin(), members.end(), [&](const Member& k) { return sameKey(k.key, m.key); });
      if (same != members.end()) same->value = m.value;
      else members.push_back(m);
    }
    shapes.push_back(Value::makeObject(members.data(), members.size()));
  }
  return Value::makeArray(shapes.data(), shapes.size());
}

// Tries to fill entry `i` of a copy from the finished shapes of its base, without reading the
// geometry again. False means that nothing was added to `out` and the caller must read the merged
// value with readShape.
bool DrawingBuilder::takeShape(const Drawing& from, const Source& base, size_t i, const Value& entry,
                               const Value& merged, const Where& w, std::vector<Shape>& out) {
  // One entry of the base may have become several shapes through a "use". With a rectangle, a
  // "use" of three shapes and a circle, `starts` is 0, 1, 4: entry 1 covers shapes 1 to 3, and the
  // last entry runs to the end of the list.
  size_t first = base.starts[i], last = i + 1 < base.starts.size() ? base.starts[i + 1] : from.shapes.size();
  if (entry.is_null()) {
    for (size_t k = first; k < last; ++k) {
      // Shapes taken over count against the limits again, since the copy holds its own.
      count(1, partsOf(from.shapes[k]), w);
      out.push_back(from.shapes[k]);
    }
    return true;
  }
  // Only the stroke width, of a shape drawn as it is read (neither a text nor a "use"): the
  // path, the paints and the rule stay; the width is checked and the bounds measured as the
  // reader does it.
  const Value* width = entry.size() == 1 ? entry.find("width") : nullptr;
  const Value* type = merged.find("type");
  // The test for "use" is needed besides the one for a single shape: a "use" of a drawing with one
  // path also gives exactly one Path shape, but the width was not a key of that entry.
  if (!width || last != first + 1 || from.shapes[first].kind != Shape::Kind::Path || !type || !type->is_string() ||
      type->string() == "use")
    return false;
  Where at = w.named("type ", type->string());
  // A copy, so the base's finished shape keeps its own width.
  Shape shape = from.shapes[first];
  shape.strokeWidth = shape.stroke.visible() ? number(width, "width", 1, at) : 0;
  if (shape.strokeWidth < 0) at.fail("\"width\" cannot be negative");
  finishShape(shape);
  count(1, partsOf(shape), at);
  out.push_back(std::move(shape));
  return true;
}

void DrawingBuilder::buildAll() {
  // Drawings already built through a "use" or a copy return at once. Building adds nothing to
  // `sources_`, so the loop may go on over it.
  for (auto& [name, src] : sources_) build(name, src.where);
}

bool DrawingBuilder::buildNext(size_t n) {
  if (!begun_) next_ = sources_.begin(), begun_ = true;
  for (; n > 0 && next_ != sources_.end(); ++next_, --n) build(next_->first, next_->second.where);
  return next_ != sources_.end();
}

const Drawing& DrawingBuilder::buildNamed(std::string_view name) {
  auto it = sources_.find(name);
  return build(it->first, it->second.where);
}

// Builds a drawing on first demand and hands out the stored one afterwards. `user` is the place
// that asks for it, where an unknown name, a cycle or too deep a chain is reported; errors inside
// the drawing are reported at its own place.
const Drawing& DrawingBuilder::build(std::string_view name, const Where& user) {
  auto it = sources_.find(name);
  if (it == sources_.end()) user.fail("\"draw\": no drawing " + quote(name) + " in the library");
  Source& src = it->second;
  if (src.state == Source::State::Done) return *src.built;
  // Asked for while still being built, the drawing depends on itself. If A uses B and B uses A,
  // `building_` holds A and B, and the message reads "A -> B -> A". Copies are caught the same
  // way, as they build their base through here.
  if (src.state == Source::State::Building) {
    std::string chain;
    for (std::string_view n : building_) chain += std::string(n) + " -> ";
    user.fail("drawings use themselves in a cycle: " + chain + std::string(name));
  }
  // Each "use" builds the drawing it names first, one call deeper: a chain of drawings using
  // each other longer than any art needs is refused before it can overflow the stack.
  if (building_.size() > kMaxUseDepth) user.fail("drawings use each other more than " + std::to_string(kMaxUseDepth) + " deep");
  src.state = Source::State::Building;
  building_.push_back(it->first);
  Drawing d;
  d.name = it->first;
  std::string_view baseName;
  const Value* entries = nullptr;
  // Comes before the base is built because it also finds the base's name; `entries` then has one
  // entry for each element of `shapes`.
  const Value shapes = src.copy ? copyShapes(src, baseName, entries) : *src.shapes;
  // A copy builds the drawing it copies first, and takes from it what it does not change.
  const Drawing* from = src.copy ? &build(baseName, src.where) : nullptr;
  // takeShape needs the base's `starts`, which are complete only once the build above has
  // returned.
  const Source* base = src.copy ? &sources_.find(baseName)->second : nullptr;
  d.shapes.reserve(shapes.size());
  for (size_t i = 0; i < shapes.size(); ++i) {
    Where w = src.where.numbered("shape ", static_cast<int>(i + 1));
    // Noted before the entry is read, so it is the index of the entry's first shape. Copies need
    // no such list, since a copy cannot be copied.
    if (!from) src.starts.push_back(d.shapes.size());
    if (!from || !takeShape(*from, *base, i, (*entries)[i], shapes[i], w, d.shapes)) readShape(shapes[i], w, d.shapes);
  }
  for (const Shape& s : d.shapes) d.bounds.add(s.bounds);
  building_.pop_back();
  src.state = Source::State::Done;
  // `built` must point to the drawing kept in `out_`, not to the local one that is moved from
  // here.
  Drawing& stored = out_[it->first] = std::move(d);
  src.built = &stored;
  return stored;
}

// Reads one entry and appends what it draws: a "use" adds all shapes of the drawing it names, any
// other type adds one. The table row chosen by "type" fixes which keys are read and where each
// value lands in `f`.
void DrawingBuilder::readShape(const Value& s, const Where& w, std::vector<Shape>& out) {
  checkObject(s, w, "a shape");
  const Value* typeValue = s.find("type");
  std::string_view type = text(typeValue, "type", "", w);
  if (!typeValue) w.fail("needs a \"type\"");
  Where at = w.named("type ", type);

  const ShapeKind* kind = nullptr;
  for (const ShapeKind& k : kShapeKinds)
    if (sameKey(k.name, type)) kind = &k;
  // A type of no known kind is reported as such, whatever keys come with it.
  if (!kind) w.fail("unknown shape type " + quote(type) + " (rect, roundrect, ellipse, circle, polygon, line, path, text or use)");
  // Must have room for the longest row of the table, which has 11 keys.
  const Value* f[16];
  std::span<const std::string_view> keys = kind->keys();
  readFields(s, at, keys, f);
  // From here on g[i] belongs to keys[i + 1]; the helpers below rely on this shift for their
  // messages.
  const Value* const* g = f + 1;  // the kind's own keys, past "type"

  if (kind->type == ShapeType::Use) {
    enum { kDraw, kX, kY, kSx, kSy, kR };
    std::string_view ref = text(g[kDraw], "draw", "", at);
    if (!g[kDraw]) at.fail("needs \"draw\"");
    // Missing scales are 1 and the other values 0, so a "use" with only "draw" leaves the shapes
    // where they are.
    Matrix m = Matrix::compose(number(g[kX], "x", 0, at), number(g[kY], "y", 0, at), number(g[kSx], "sx", 1, at),
                               number(g[kSy], "sy", 1, at), number(g[kR], "r", 0, at));
    const Drawing& used = build(ref, at);
    size_t parts = 0;
    for (const Shape& shape : used.shapes) parts += partsOf(shape);
    // Counted before the copying, so a drawing over the limit is refused before its shapes are
    // made. Nested uses grow fast: ten levels that each use the one below twice turn one shape
    // into 1024.
    count(used.shapes.size(), parts, at);
    for (const Shape& shape : used.shapes) out.push_back(transformShape(shape, m));
    return;
  }

  Shape shape;
  if (kind->type == ShapeType::Text) {
    shape.kind = Shape::Kind::Text;
    textStyle(g, at, shape.textStyle, shape.text);
    double alpha = number(g[kTextFields.size()], "alpha", 1, at);
    if (alpha < 0 || alpha > 1) at.fail("\"alpha\" must be between 0 and 1");
    // The shape's alpha goes into the text colour, multiplying the alpha that the colour already
    // has.
    shape.textStyle.color.a *= alpha;
    finishShape(shape);
    count(1, partsOf(shape), at);
    out.push_back(std::move(shape));
    return;
  }

  // The geometry's keys, then the paint's.
  auto need = [&](std::initializer_list<size_t> slots) {
    // Slots count past "type", so for a rectangle 2 and 3 are "w" and "h".
    for (size_t i : slots)
      if (!g[i]) at.fail("needs " + quote(keys[i + 1]));
  };
  // For lengths and radii: zero passes, a negative value fails, and a missing key counts as 0
  // unless `need` has asked for it.
  auto size = [&](size_t i) {
    double v = number(g[i], keys[i + 1], 0, at);
    if (v < 0) at.fail(quote(keys[i + 1]) + " cannot be negative");
    return v;
  };
  auto num = [&](size_t i) { return number(g[i], keys[i + 1], 0, at); };
  size_t own = keys.size() - 1;  // keys past "type", the paint's at the end
  bool line = kind->type == ShapeType::Line;
  // The paint's keys end each row: five, or three for a line, which has neither fill nor rule. A
  // rectangle has 9 keys past "type", so its fill is at 4 and its rule at 8; a line has 4, so its
  // stroke is at 1 and its alpha at 3.
  size_t paintAt = own - (line ? 3 : 5);
  const Value* fill = line ? nullptr : g[paintAt];
  const Value* stroke = g[paintAt + (line ? 0 : 1)];
  const Value* width = g[paintAt + (line ? 1 : 2)];
  const Value* alphaValue = g[paintAt + (line ? 2 : 3)];
  const Value* rule = line ? nullptr : g[paintAt + 4];

  switch (kind->type) {
    case ShapeType::Rect:
    case ShapeType::RoundRect: {
      // Only the size is required. A missing position is 0, and so is a missing "radius" of a
      // roundrect.
      need({2, 3});
      double x = num(0), y = num(1), wd = size(2), ht = size(3);
      shape.path = kind->type == ShapeType::RoundRect ? roundRectPath(x, y, wd, ht, size(4)) : rectPath(x, y, wd, ht);
      break;
    }
    case ShapeType::Ellipse:
      need({2, 3});
      shape.path = ellipsePath(num(0), num(1), size(2), size(3));
      break;
    case ShapeType::Circle: {
      need({2});
      double r = size(2);
      shape.path = ellipsePath(num(0), num(1), r, r);
      break;
    }
    case ShapeType::Polygon:
      shape.path = pointPath(g[0], at, 3, true);
      break;
    case ShapeType::Line:
      shape.path = pointPath(g[0], at, 2, false);
      // Polygon and line share pointPath; the line's path is left open and the shape is marked to
      // match.
      shape.closed = false;
      break;
    case ShapeType::Path: {
      need({0});
      std::string error;
      if (!readSvgPath(text(g[0], "d", "", at), shape.path, error)) at.fail("\"d\": bad path data: " + error);
      break;
    }
    // "use" and "text" have returned above, so no other type gets here.
    default:
      break;
  }

  if (fill) shape.fill = readPaint(*fill, "fill", at);
  if (stroke) shape.stroke = readPaint(*stroke, "stroke", at);
  // Asks whether the keys are there, not whether anything shows: a "fill" of "none" alone is
  // accepted.
  if (!fill && !stroke) at.fail(line ? "a line needs a \"stroke\"" : "needs a \"fill\" or a \"stroke\"");
  // Without a visible stroke the width is 0 and the "width" key is not even read, so a bad value
  // there goes unreported.
  shape.strokeWidth = shape.stroke.visible() ? number(width, "width", 1, at) : 0;
  if (shape.strokeWidth < 0) at.fail("\"width\" cannot be negative");
  double alpha = number(alphaValue, "alpha", 1, at);
  if (alpha < 0 || alpha > 1) at.fail("\"alpha\" must be between 0 and 1");
  multiplyAlpha(shape.fill, alpha);
  multiplyAlpha(shape.stroke, alpha);
  std::string_view ruleText = text(rule, "rule", "evenodd", at);
  // "evenodd" sets nothing here and leaves the rule that a Shape starts with.
  if (ruleText == "nonzero") shape.fillRule = FillRule::NonZero;
  else if (ruleText != "evenodd") at.fail("\"rule\" must be \"evenodd\" or \"nonzero\", not " + quote(ruleText));
  // Comes after the path and the stroke width are set, because the bounds are measured from them;
  // takeShape calls it again when it changes the width.
  finishShape(shape);
  count(1, partsOf(shape), at);
  out.push_back(std::move(shape));
}

// Adds to totals kept for the whole builder, not for one drawing. Both limits are checked before
// either total changes.
void DrawingBuilder::count(size_t shapes, size_t parts, const Where& w) {
  auto over = [&](size_t limit, const char* what) {
    w.fail("the drawings would hold more than " + std::to_string(limit) + " " + what +
           ", each \"use\" counted at the size of what it copies");
  };
  // Compares with the room left instead of adding first, so a huge count cannot wrap round. The
  // totals never pass their limits, so the subtraction cannot go below zero. With a limit of 100
  // and 90 held, 10 more pass and 11 fail.
  if (shapes > Library::kMaxShapes - shapes_) over(Library::kMaxShapes, "shapes");
  if (parts > Library::kMaxDrawnParts - parts_) over(Library::kMaxDrawnParts, "path commands, gradient stops and text bytes");
  shapes_ += shapes;
  parts_ += parts;
}

}  // namespace plat::art
