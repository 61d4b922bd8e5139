// Reading the fields of the art files with validation: every wrong value stops the load with
// one message that says where it is ("rooms.json: class \"Door\": layer 2, placement 1: ...").
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/art_value.h"
#include "platform/library.h"

namespace plat::art {

// The place of a value, outermost first: file, class or drawing, layer and placement, shape.
// It is kept as its parts (views of the file name, the names in the document and literals,
// which all outlive the load) and joined into text only when a load fails, so that reading a
// sound library builds no message.
class Where {
 public:
  Where() = default;
  explicit Where(std::string_view file) { add({file, {}, 0, Part::Text, false}); }
  Where operator/(std::string_view text) const { return with({text, {}, 0, Part::Text, false}); }             // ": text"
  Where named(std::string_view head, std::string_view name) const { return with({head, name, 0, Part::Quoted, false}); }  // ": head\"name\""
  Where numbered(std::string_view head, int n) const { return with({head, {}, n, Part::Numbered, false}); }    // ": head n"
  Where andNumbered(std::string_view head, int n) const { return with({head, {}, n, Part::Numbered, true}); }  // ", head n"
  // The text of the first `parts` parts (all by default).
  std::string text(size_t parts = SIZE_MAX) const;
  size_t parts() const { return count_; }
  [[noreturn]] void fail(const std::string& what) const;

 private:
  struct Part {
    std::string_view head, name;
    int number;
    enum Form : uint8_t { Text, Quoted, Numbered } form;
    bool comma;  // joined by ", " instead of ": "
  };
  static constexpr size_t kMaxParts = 8;  // file, class, layer and placement, shape, type, paint, stop
  Part parts_[kMaxParts]{};  // the first count_ are in use
  uint8_t count_ = 0;
  void add(const Part& p);
  Where with(const Part& p) const {
    Where w = *this;
    w.add(p);
    return w;
  }
};

std::string quote(std::string_view name);  // "name" with its quotes
std::string shortDump(const Value& value);  // a value as written, cut short if long

void checkObject(const Value& v, const Where& w, std::string_view what);  // what: "a class"
// One pass over the members of an object: slots[i] is the value of names[i], or null when the
// object has none. A key outside `names` fails (the first such key in sorted order).
void readFields(const Value& obj, const Where& w, std::span<const std::string_view> names, const Value** slots);
// The members of an object in sorted key order: the order the loader works through maps of
// names in, so that of two faults the same one is always reported first.
std::vector<const Member*> sortedMembers(const Value& obj);

// Readers of one field's value, `v` null when the field is absent; `key` names it in messages.
double number(const Value* v, std::string_view key, double fallback, const Where& w);
// Every whole number of the art is a frame or a count of frames: one beyond Library::kMaxFrames
// either way is out of range.
int wholeNumber(const Value* v, std::string_view key, int fallback, const Where& w);
bool boolean(const Value* v, std::string_view key, bool fallback, const Where& w);
std::string_view text(const Value* v, std::string_view key, std::string_view fallback, const Where& w);
const Value& list(const Value* v, std::string_view key, const Where& w);  // required
Color color(const Value* v, std::string_view key, Color fallback, const Where& w);
Color colorValue(const Value& value, std::string_view key, const Where& w);  // the value itself

// The fields of a text: value, size, bold, color, align, x, y, w, h, in that order.
inline constexpr std::array<std::string_view, 9> kTextFields = {"value", "size", "bold", "color", "align", "x", "y", "w", "h"};
void textStyle(const Value* const* fields, const Where& w, TextStyle& style, std::string& value);

// Builds every drawing of the library: the named ones and those inlined by placements'
// "shapes". Drawings may "use" each other in any order across files; a drawing that uses
// itself, directly or not, is an error.
class DrawingBuilder {
 public:
  explicit DrawingBuilder(std::map<std::string, Drawing>& out) : out_(out) {}
  // The first `originParts` parts of `where` describe where the name was defined, for the
  // message on a clash (the file of a named drawing, the whole placement of an inlined one).
  // `shapes` is the list of shapes, or a copy of another drawing ({"copy", "shapes"}).
  void add(std::string name, const Value& shapes, const Where& where, size_t originParts);
  void buildAll();
  bool has(std::string_view name) const { return sources_.count(name) > 0; }
  // One drawing added before (and what it uses), built now if it was not.
  const Drawing& buildNamed(std::string_view name);
  // The next `n` drawings in name order (and what they use); false when none is left.
  bool buildNext(size_t n);
  static constexpr size_t kMaxUseDepth = 100;

 private:
  struct Source {
    const Value* shapes;     // the list, or a copy's object
    bool copy = false;
    Where where;
    size_t originParts;
    enum class State { Waiting, Building, Done } state = State::Waiting;
    const Drawing* built = nullptr;
    std::vector<size_t> starts;  // built, not a copy: where each shape's own begin in it
  };
  const Drawing& build(std::string_view name, const Where& user);
  void readShape(const Value& s, const Where& w, std::vector<Shape>& out);
  // The shapes of a copy as if written out in full (kept as long as the builder), the drawing
  // it copies and its entries.
  Value copyShapes(const Source& src, std::string_view& baseName, const Value*& entries);
  // A shape of a copy taken from the built drawing it copies, when its entry keeps it or
  // changes only its stroke width; false when it must be read.
  bool takeShape(const Drawing& from, const Source& base, size_t i, const Value& entry, const Value& merged,
                 const Where& w, std::vector<Shape>& out);
  std::vector<std::unique_ptr<std::vector<Member>>> merged_;
  std::vector<std::unique_ptr<std::vector<Value>>> copies_;

  std::map<std::string, Drawing>& out_;
  std::map<std::string, Source, std::less<>> sources_;
  bool begun_ = false;  // buildNext has begun: its place is next_
  std::map<std::string, Source, std::less<>>::iterator next_;
  std::vector<std::string_view> building_;  // the chain of "use" being followed
  // What every drawing so far holds, each "use" counted at the size of what it copies:
  // shapes (Library::kMaxShapes at most) and their parts (path commands, gradient stops and
  // the bytes of texts, Library::kMaxDrawnParts at most).
  size_t shapes_ = 0, parts_ = 0;
  static size_t partsOf(const Shape& s) {
    return s.path.cmds.size() + s.fill.stops.size() + s.stroke.stops.size() + s.text.size();
  }
  void count(size_t shapes, size_t parts, const Where& w);
};

}  // namespace plat::art
