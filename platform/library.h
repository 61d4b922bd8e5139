// The clip library: clip classes and reusable drawings, loaded from JSON files (art/*.json).
//
// File format (JSON; // and /* */ comments are allowed). Every file may hold any of:
//
//   {
//     "drawings": { "NAME": [SHAPE, ...], ... },          reusable drawings by name
//     "classes":  { "NAME": CLASS, ... },                  clip classes
//     "extend":   { "NAME": { "layers": [LAYER, ...] } }   layers appended on top of a class
//                                                          defined in another file
//     "sounds":   { "NAME": EFFECT, ... }                  sound effects by name
//   }                                                      (EFFECT: platform/sounds.h)
//
//   A drawing may instead copy another one that is given by its shapes:
//     "NAME": { "copy": "OTHER", "shapes": [ENTRY, ...] }  one ENTRY for each shape of OTHER:
//            null keeps the shape, an object's keys replace the shape's own or join them; the
//            copy reads as if written out in full (the web build's art bundle writes drawings
//            that differ from another only in a few keys so, apps/web/assemble.mjs).
//
//   CLASS  = { "frames": N, "labels": { "LABEL": FRAME, ... }, "layers": [LAYER, ...] }
//            layers are listed bottom first; "frames" defaults to 1.
//   LAYER  = [PLACEMENT, ...]       placements of one layer, drawn in order
//   PLACEMENT = {
//     "name": "instance",           optional instance name (how code and scenarios find it)
//     one of: "class": "ClipClass" | "draw": "drawingName" | "shapes": [SHAPE, ...] | "text": TEXT
//     "from": F, "to": T,           frame span, default 1 .. the class's last frame
//     "x","y","sx","sy","r","a":    the transform at "from" (r in degrees, a = alpha 0..1)
//     "keys": [ {"f": F, "x":.., "y":.., "sx":.., "sy":.., "r":.., "a":.., "tween": true}, ... ]
//                                   further keyframes; unspecified values carry over from the
//                                   previous key; "tween": true interpolates linearly from this
//                                   key to the next one. "tween" may also stand on the
//                                   placement itself (the key at "from"); a key whose "f" is
//                                   "from" amends that first key.
//   }
//   TEXT   = { "value": "initial text", "size": 18, "bold": false, "color": "#rrggbb",
//              "align": "left"|"center"|"right", "x": .., "y": .., "w": .., "h": .. }
//            the box (x, y, w, h) is the text field's bounds; text is vertically centred in it.
//   SHAPE  = { "type": "rect", "x","y","w","h" } | { "type": "roundrect", "x","y","w","h","radius" }
//          | { "type": "ellipse", "cx","cy","rx","ry" } | { "type": "circle", "cx","cy","r" }
//          | { "type": "polygon", "points": [x0,y0,x1,y1,...] } | { "type": "line", "points": [...] }
//          | { "type": "path", "d": "SVG path data (M L H V C S Q T A Z, absolute and relative)" }
//          | { "type": "text", "value": "..", "size", "bold", "color", "align", "x","y","w","h" }
//          | { "type": "use", "draw": "drawingName", "x","y","sx","sy","r" }   another drawing
//     with paint: "fill": COLOR | GRADIENT, "stroke": COLOR | GRADIENT, "width": W (stroke width,
//     default 1), "alpha": A (multiplies the paints' alpha), "rule": "evenodd" (default) | "nonzero".
//     Every shape but text and "use" needs a "fill" or a "stroke"; a "line" takes no fill and
//     needs a stroke. A shape takes hits inside its fill, even a fully transparent one (that is
//     how an invisible hotspot is drawn: "fill": "#00000000"), and along its stroke; a fill of
//     "none" takes none. A line, or a shape with a stroke and no fill, is hit within a few units
//     of its centre line however thin it is drawn.
//     "use" bakes the drawing's shapes in through its transform (x, y, sx, sy, r as placements);
//     a text box stays axis-aligned (the bounding box of the transformed box).
//   COLOR  = "#rgb" | "#rrggbb" | "#rrggbbaa" | "none"
//   GRADIENT = { "linear": [x0,y0,x1,y1], "stops": [[0,"#fff"],[1,"#000"]] }
//            | { "radial": [cx,cy,r0, cx1,cy1,r1], "stops": [...] }
//
// Loading validates everything (unknown keys, wrong types, spans outside the class, unknown
// classes and drawings, labels outside the class, duplicate names across files, cycles of
// classes placing themselves) and reports the first error as one message naming the file,
// the class or drawing and the field. A bad library never crashes the program.
//
// Limits far beyond what real art reaches (the game's art has at most 274 frames in a class,
// classes nested 5 deep, some 4,000 shapes with 26,000 parts, and 1,843 clips on its main
// timeline), so that a
// hostile or broken file is refused when it loads instead of exhausting memory or the stack
// later; each message states the limit:
//   - a class has at most kMaxFrames frames, and every whole number of the art (a frame, a
//     label's frame, a span, a key) lies within that many;
//   - classes placing classes nest at most kMaxNesting deep (a class that places nothing is 1);
//   - the drawings hold at most kMaxShapes shapes all together, and at most kMaxDrawnParts
//     parts of shapes (path commands, gradient stops, bytes of text), each "use" counted at
//     the size of what it copies;
//   - one class makes at most kMaxClips clips, counting every placement of every frame and
//     what each placed class makes in turn.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/geometry.h"
#include "platform/synth.h"

namespace plat {

struct Color {
  double r = 0, g = 0, b = 0, a = 1;
};

struct GradientStop {
  double offset = 0;
  Color color;
};

struct Paint {
  enum class Kind { None, Solid, Linear, Radial };
  Kind kind = Kind::None;
  Color color;                       // Solid
  double x0 = 0, y0 = 0, r0 = 0;     // Linear: start point; Radial: inner circle
  double x1 = 0, y1 = 0, r1 = 0;     // Linear: end point;   Radial: outer circle
  std::vector<GradientStop> stops;   // Linear and Radial
  bool visible() const { return kind != Kind::None; }
};

// Every shape of the library is turned into a path at load time (rectangles, ellipses, SVG
// data...), so the canvases and the hit test know one kind of outline.
struct PathCmd {
  enum class Op { Move, Line, Cubic, Close };
  Op op = Op::Move;
  Point p[3];  // Move/Line: p[0]; Cubic: control p[0], control p[1], end p[2]
};

struct Path {
  std::vector<PathCmd> cmds;
  void moveTo(double x, double y) { cmds.push_back({PathCmd::Op::Move, {{x, y}, {}, {}}}); }
  void lineTo(double x, double y) { cmds.push_back({PathCmd::Op::Line, {{x, y}, {}, {}}}); }
  void cubicTo(double x1, double y1, double x2, double y2, double x, double y) {
    cmds.push_back({PathCmd::Op::Cubic, {{x1, y1}, {x2, y2}, {x, y}}});
  }
  void close() { cmds.push_back({PathCmd::Op::Close, {}}); }
};

enum class TextAlign { Left, Center, Right };

struct TextStyle {
  double size = 16;
  bool bold = false;
  Color color;
  TextAlign align = TextAlign::Left;
  Rect box;  // the field's bounds in its own coordinates; text is vertically centred in it
};

enum class FillRule { EvenOdd, NonZero };

struct Shape {
  enum class Kind { Path, Text };
  Kind kind = Kind::Path;
  Path path;                              // Kind::Path, already transformed into drawing space
  // The path flattened to polygons, for the hit test. The load needs only the bounds, which it
  // measures on a scratch flattening, so a shape's own is made on its first hit test (the
  // library is used from one thread).
  const std::vector<std::vector<Point>>& outline() const;
  bool closed = true;                     // false for "line": hit only along the stroke
  Paint fill, stroke;
  FillRule fillRule = FillRule::EvenOdd;  // which points of the outline the fill covers
  double strokeWidth = 0;
  std::string text;                       // Kind::Text
  TextStyle textStyle;                    // Kind::Text
  Rect bounds;                            // local bounds, stroke included
  bool contains(Point local) const;       // inside the fill (by fillRule), or near the stroke
  mutable std::vector<std::vector<Point>> outline_;  // outline(), once made
  mutable bool outlined_ = false;
};

struct Drawing {
  std::string name;
  std::vector<Shape> shapes;
  Rect bounds;
  bool contains(Point local) const;
};

struct Keyframe {
  int frame = 1;
  double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, alpha = 1;
  bool tween = false;  // interpolate from this key to the next
};

struct Placement {
  enum class Kind { Class, Drawing, Text };
  Kind kind = Kind::Drawing;
  std::string instance;       // may be empty
  std::string ref;            // class or drawing name (drawings inlined by "shapes" get a made-up name)
  TextStyle text;             // Kind::Text
  std::string textValue;      // Kind::Text
  int first = 1, last = 1;    // frame span, inclusive
  std::vector<Keyframe> keys; // sorted by frame, keys[0].frame == first
  bool animated() const { return keys.size() > 1; }
  Keyframe at(int frame) const;  // the transform this placement gives on `frame`
  bool spans(int frame) const { return frame >= first && frame <= last; }
};

struct ClipClass {
  std::string name, file;
  int frames = 1;
  std::vector<std::pair<std::string, int>> labels;  // sorted by frame
  std::vector<std::vector<Placement>> layers;       // bottom first
  int frameOf(const std::string& label) const;      // 0 when the class has no such label
  std::string labelAt(int frame) const;             // label of the last labelled frame <= frame, "" if none
};

class Library {
 public:
  // Sources are (file name, JSON text) pairs; the file name is used in messages only.
  struct Result {
    std::shared_ptr<const Library> library;  // null on error
    std::string error;                       // "file: class X: field: what is wrong"
  };
  static Result load(const std::vector<std::pair<std::string, std::string>>& sources);
  // The same checks and classes, but each drawing is built when it is first asked for: a page
  // shows its first frame without waiting for the hundreds of drawings it does not show.
  // `finishLoading` then builds the rest and gives the fault a `load` would have given ("" when
  // there is none); it must be called before the library's drawings are listed, and before
  // anything that is not fit to show meets the player (a fault met on the way leaves only the
  // drawing that met it missing until then).
  static Result loadDrawingsLater(std::vector<std::pair<std::string, std::string>> sources);
  // A step of the rest, for the time between frames: the next `n` drawings; false once there
  // is nothing left to build (or a fault was met: finishLoading says which).
  bool buildDrawings(size_t n) const;
  std::string finishLoading() const;
  static constexpr int kMaxFrames = 10000;
  static constexpr int kMaxNesting = 64;
  static constexpr size_t kMaxShapes = 100000;
  static constexpr size_t kMaxDrawnParts = 1000000;
  static constexpr size_t kMaxClips = 100000;
  // Every *.json file under `dir`, subfolders included, in sorted path order; messages name
  // the files by their path relative to `dir` ("rooms/door.json").
  static Result loadDirectory(const std::string& dir);

  const ClipClass* findClass(const std::string& name) const;
  const Drawing* findDrawing(const std::string& name) const;
  const std::map<std::string, ClipClass>& classes() const { return classes_; }
  const std::map<std::string, Drawing>& drawings() const { return drawings_; }
  const SoundEffect* findSound(const std::string& name) const;
  const std::map<std::string, SoundEffect>& sounds() const { return sounds_; }
  // A hash of the files it was loaded from (their names and texts, in order): two libraries
  // with the same hash were made from the same art.
  uint64_t sourceHash() const { return sourceHash_; }

  std::map<std::string, ClipClass> classes_;
  mutable std::map<std::string, Drawing> drawings_;  // grows as drawings are asked for, when loaded so
  std::map<std::string, SoundEffect> sounds_;
  uint64_t sourceHash_ = 0;
  // What the drawings not built yet are built from (loadDrawingsLater).
  struct Unbuilt;
  mutable std::shared_ptr<Unbuilt> unbuilt_;
};

// Parses a colour of the art files ("#rgb", "#rrggbb", "#rrggbbaa", "none" gives alpha 0).
std::optional<Color> parseColor(const std::string& text);
// Parses SVG path data into a path; false and a message on a syntax error.
bool parseSvgPath(const std::string& d, Path& out, std::string& error);
// Flattens a path into polygons (curves become short segments).
std::vector<std::vector<Point>> flatten(const Path& path);

}  // namespace plat
