// A drawing written as a copy of another ({"copy", "shapes"}, as the web build's art bundle
// writes drawings that differ from another only in a few keys) reads as the same drawing
// written out in full, and a wrong copy is one message naming where it is.
#include <gtest/gtest.h>

#include <string>

#include "platform/library.h"

namespace plat {
namespace {

// These checks are EXPECTs, so one failing channel does not hide the others.
void expectSameColor(const Color& a, const Color& b) {
  EXPECT_EQ(a.r, b.r);
  EXPECT_EQ(a.g, b.g);
  EXPECT_EQ(a.b, b.b);
  EXPECT_EQ(a.a, b.a);
}

// Every field is compared whatever the kind, so a gradient's points must match even on a paint
// that does not use them.
void expectSamePaint(const Paint& a, const Paint& b) {
  EXPECT_EQ(a.kind, b.kind);
  expectSameColor(a.color, b.color);
  EXPECT_EQ(a.x0, b.x0); EXPECT_EQ(a.y0, b.y0); EXPECT_EQ(a.r0, b.r0);
  EXPECT_EQ(a.x1, b.x1); EXPECT_EQ(a.y1, b.y1); EXPECT_EQ(a.r1, b.r1);
  // Must stop here on a mismatch, because the loop indexes both lists by a's count. An ASSERT
  // leaves only this helper; the caller goes on to compare the rest of the shape.
  ASSERT_EQ(a.stops.size(), b.stops.size());
  for (size_t i = 0; i < a.stops.size(); ++i) {
    EXPECT_EQ(a.stops[i].offset, b.stops[i].offset);
    expectSameColor(a.stops[i].color, b.stops[i].color);
  }
}

void expectSameRect(const Rect& a, const Rect& b) {
  EXPECT_EQ(a.x, b.x);
  EXPECT_EQ(a.y, b.y);
  EXPECT_EQ(a.w, b.w);
  EXPECT_EQ(a.h, b.h);
}

// Every field of every shape, to the bit.
void expectSameDrawing(const Drawing& a, const Drawing& b) {
  // The loop below reads b.shapes by a's indexes, so unequal counts end the comparison before it
  // can run past the end.
  ASSERT_EQ(a.shapes.size(), b.shapes.size());
  expectSameRect(a.bounds, b.bounds);
  for (size_t i = 0; i < a.shapes.size(); ++i) {
    // Counted from 1, as the library's own messages count shapes.
    SCOPED_TRACE("shape " + std::to_string(i + 1));
    const Shape& s = a.shapes[i];
    const Shape& t = b.shapes[i];
    EXPECT_EQ(s.kind, t.kind);
    ASSERT_EQ(s.path.cmds.size(), t.path.cmds.size());
    for (size_t k = 0; k < s.path.cmds.size(); ++k) {
      EXPECT_EQ(s.path.cmds[k].op, t.path.cmds[k].op);
      // All three points are compared whatever the command is, so slots that a command leaves
      // unused have to agree too.
      for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(s.path.cmds[k].p[p].x, t.path.cmds[k].p[p].x);
        EXPECT_EQ(s.path.cmds[k].p[p].y, t.path.cmds[k].p[p].y);
      }
    }
    EXPECT_EQ(s.closed, t.closed);
    expectSamePaint(s.fill, t.fill);
    expectSamePaint(s.stroke, t.stroke);
    EXPECT_EQ(s.fillRule, t.fillRule);
    EXPECT_EQ(s.strokeWidth, t.strokeWidth);
    // Text fields are compared on every shape, not just texts, so a copy that left stray text
    // settings on a path would fail.
    EXPECT_EQ(s.text, t.text);
    EXPECT_EQ(s.textStyle.size, t.textStyle.size);
    EXPECT_EQ(s.textStyle.bold, t.textStyle.bold);
    expectSameColor(s.textStyle.color, t.textStyle.color);
    EXPECT_EQ(s.textStyle.align, t.textStyle.align);
    expectSameRect(s.textStyle.box, t.textStyle.box);
    expectSameRect(s.bounds, t.bounds);
  }
}

// The drawing every copy below copies: every kind of shape a copy treats apart (kept, a new
// stroke width only, other keys, a "use", a text).
const char* kBase = R"({"drawings": {
  "inner": [{"type": "circle", "cx": 1, "cy": 2, "r": 3, "fill": "#123", "stroke": "#000", "width": 2}],
  "inner2": [{"type": "rect", "x": 0, "y": 0, "w": 4, "h": 2, "stroke": "#fff", "width": 0.5}],
  "base": [
    {"type": "rect", "x": -5, "y": -5, "w": 10, "h": 10, "fill": "#00000000"},
    {"type": "path", "d": "M0 0 C10 -10 20 10 30 0 L30 20 Z",
     "fill": {"linear": [0, 0, 30, 20], "stops": [[0, "#d9b27a"], [1, "#a07640"]]}, "stroke": "#2b2118", "width": 2},
    {"type": "polygon", "points": [0, 0, 40, 0, 20, 30], "stroke": "#8a6232", "width": 1.5, "alpha": 0.5},
    {"type": "use", "draw": "inner", "x": 50, "sx": 2},
    {"type": "text", "value": "Hi", "size": 12, "color": "#fff", "x": 0, "y": 40, "w": 30, "h": 14},
    {"type": "line", "points": [0, 50, 30, 60], "stroke": "#000"}
  ]}})";

// Each row is loaded twice, once as a copy with entries and once written out in full, and the two
// parsed drawings are compared.
TEST(DrawingCopy, ReadsAsTheDrawingWrittenOutInFull) {
  // `entries` is the copy's "shapes" list, one entry for each of base's six shapes in order.
  // `full` is the same drawing without a copy; null means that base itself is the expected result.
  struct Row { const char* what; const char* entries; const char* full; };
  // An entry replaces or adds the keys it names and leaves the others alone: {"draw": "inner2",
  // "r": 90} on the "use" shape swaps the drawing and adds a turn, while "x": 50 and "sx": 2 stay.
  // A null entry keeps the whole shape.
  const Row rows[] = {
      {"every shape kept", "[null, null, null, null, null, null]", nullptr},
      {"new stroke widths, one on a shape that had none",
       R"([null, {"width": 3.546}, {"width": 0.25}, null, null, {"width": 7}])",
       R"([{"type": "rect", "x": -5, "y": -5, "w": 10, "h": 10, "fill": "#00000000"},
           {"type": "path", "d": "M0 0 C10 -10 20 10 30 0 L30 20 Z",
            "fill": {"linear": [0, 0, 30, 20], "stops": [[0, "#d9b27a"], [1, "#a07640"]]}, "stroke": "#2b2118", "width": 3.546},
           {"type": "polygon", "points": [0, 0, 40, 0, 20, 30], "stroke": "#8a6232", "width": 0.25, "alpha": 0.5},
           {"type": "use", "draw": "inner", "x": 50, "sx": 2},
           {"type": "text", "value": "Hi", "size": 12, "color": "#fff", "x": 0, "y": 40, "w": 30, "h": 14},
           {"type": "line", "points": [0, 50, 30, 60], "stroke": "#000", "width": 7}])"},
      {"other keys: a width with a colour, a key the shape lacked, another drawing used, another text",
       R"([{"fill": "#f00"}, {"width": 1, "stroke": "#00f", "rule": "nonzero"}, null, {"draw": "inner2", "r": 90},
           {"value": "Ho"}, null])",
       R"([{"type": "rect", "x": -5, "y": -5, "w": 10, "h": 10, "fill": "#f00"},
           {"type": "path", "d": "M0 0 C10 -10 20 10 30 0 L30 20 Z",
            "fill": {"linear": [0, 0, 30, 20], "stops": [[0, "#d9b27a"], [1, "#a07640"]]}, "stroke": "#00f", "width": 1,
            "rule": "nonzero"},
           {"type": "polygon", "points": [0, 0, 40, 0, 20, 30], "stroke": "#8a6232", "width": 1.5, "alpha": 0.5},
           {"type": "use", "draw": "inner2", "x": 50, "sx": 2, "r": 90},
           {"type": "text", "value": "Ho", "size": 12, "color": "#fff", "x": 0, "y": 40, "w": 30, "h": 14},
           {"type": "line", "points": [0, 50, 30, 60], "stroke": "#000"}])"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    // The copy in a file read before the drawing it copies.
    Library::Result copied = Library::load(
        {{"a.json", std::string(R"({"drawings": {"copy": {"copy": "base", "shapes": )") + row.entries + "}}}"},
         {"b.json", kBase}});
    // Must hold before the library is dereferenced below; on failure it prints the loader's
    // message.
    ASSERT_EQ(copied.error, "");
    // With no full text, "copy" is an empty list that only keeps the JSON valid, and the
    // comparison uses base from this same library.
    Library::Result full = Library::load(
        {{"a.json", std::string(R"({"drawings": {"copy": )") + (row.full ? row.full : "[]") + "}}"}, {"b.json", kBase}});
    ASSERT_EQ(full.error, "");
    // A reference into full.library, so `full` has to outlive the comparison.
    const Drawing& expected = row.full ? *full.library->findDrawing("copy") : *full.library->findDrawing("base");
    expectSameDrawing(*copied.library->findDrawing("copy"), expected);
  }
}

// The first table checks exact messages for faults in the copy itself. The loop after it checks
// faults in the merged shape by comparing two loads, so it needs no message texts.
TEST(DrawingCopy, AWrongCopyIsOneMessageNamingWhereItIs) {
  const std::string base = R"("base": [{"type": "rect", "w": 1, "h": 1, "fill": "#000", "stroke": "#fff"},
                                       {"type": "circle", "r": 1, "fill": "#fff"}])";
  // Returns only the error of a library holding base and the given drawing "c". The table below
  // builds its own text because it also needs "other".
  auto load = [&](const std::string& copy) {
    return Library::load({{"c.json", R"({"drawings": {)" + base + R"(, "c": )" + copy + "}}"}}).error;
  };
  struct Row { const char* copy; const char* message; };
  const Row rows[] = {
      {R"({"copy": "nope", "shapes": [null, null]})", "c.json: drawing \"c\": \"copy\": no drawing \"nope\" in the library"},
      {R"({"shapes": [null, null]})", "c.json: drawing \"c\": a copy needs \"copy\", the drawing it copies"},
      {R"({"copy": "base", "shapes": [null]})",
       "c.json: drawing \"c\": \"shapes\" needs an entry for each of the 2 shapes of \"base\", not 1"},
      {R"({"copy": "base", "shapes": [null, 3]})",
       "c.json: drawing \"c\": shape 2: an entry of \"shapes\" must be null or an object of keys, not 3"},
      {R"({"copy": "base", "shapes": [null, null], "zz": 1})", "c.json: drawing \"c\": unknown key \"zz\""},
      {R"({"copy": "other", "shapes": [null, null]})",
       "c.json: drawing \"c\": \"copy\": \"other\" is a copy itself; a copy copies a drawing given by its shapes"},
      {"3", "c.json: drawing \"c\": the shapes must be a list (or a copy of another drawing), not 3"},
  };
  for (const Row& row : rows) {
    // A valid copy of base, present in every row but used only by the copy-of-a-copy row. It must
    // load without an error of its own, or its message could take the place of the expected one.
    std::string other = R"(, "other": {"copy": "base", "shapes": [null, null]})";
    EXPECT_EQ(Library::load({{"c.json", R"({"drawings": {)" + base + other + R"(, "c": )" + row.copy + "}}"}}).error,
              row.message)
        << row.copy;
  }
  // A fault a copy brings into a shape reads as that shape written out in full would.
  for (const char* entry : {R"({"width": -1})", R"({"width": "wide"})", R"({"zz": 1})", R"({"type": "blob"})"}) {
    // Starts after the first '[' and ends with the first '}', so the text keeps both of its
    // braces. This relies on base's first shape holding no nested object.
    std::string written = base.substr(base.find('[') + 1, base.find('}') - base.find('['));  // the first shape
    // Puts the entry's keys, stripped of their braces, before the closing brace: {"width": -1}
    // makes the shape end in "stroke": "#fff", "width": -1}. The shape has none of these keys yet,
    // so none appears twice.
    written.insert(written.size() - 1, std::string(", ") + std::string(entry).substr(1, std::string(entry).size() - 2));
    // The shape already has a "type", so appending would write that key twice; the whole shape is
    // spelled out with the new type instead.
    if (std::string(entry).find("type") != std::string::npos) written = R"({"type": "blob", "w": 1, "h": 1, "fill": "#000", "stroke": "#fff"})";
    // Both loads name the drawing "c" and put the faulty shape first, so the part of the message
    // that says where it is can match as well. The null entry stands for base's circle, which the
    // full text has to write out.
    EXPECT_EQ(load(std::string(R"({"copy": "base", "shapes": [)") + entry + ", null]}"),
              load("[" + written + R"(, {"type": "circle", "r": 1, "fill": "#fff"}])"))
        << entry;
  }
}

}  // namespace
}  // namespace plat
