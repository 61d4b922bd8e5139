// Field readers of the art files: types, ranges and unknown keys, each failure one message.
#include "platform/art_fields.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <stdexcept>

#include "platform/json_text.h"

namespace plat {

namespace {
// Gives 0 to 15 for a digit in either case and -1 for any other character, which colorOf() turns
// into a refusal.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Channels run from 0 to 1. The word "none" gives a colour with zero alpha; any other text without
// a leading # gives no colour.
std::optional<Color> colorOf(std::string_view t) {
  if (t == "none") return Color{0, 0, 0, 0};
  if (t.empty() || t[0] != '#') return std::nullopt;
  size_t n = t.size() - 1;
  int d[8] = {};
  for (size_t i = 0; i < n; ++i) {
    int v = hexDigit(t[i + 1]);
    if (v < 0) return std::nullopt;
    // Digits after the eighth are checked but not stored; the length tests below then refuse the
    // text.
    if (i < 8) d[i] = v;
  }
  // Two digits make one channel: "80" is 8 * 16 + 0 = 128, and 128 / 255 is about 0.5.
  auto pair = [&](size_t i) { return (d[i] * 16 + d[i + 1]) / 255.0; };
  // Multiplying by 17 doubles the digit: 8 becomes 136, the same as "88", and f becomes 255.
  if (n == 3) return Color{d[0] * 17 / 255.0, d[1] * 17 / 255.0, d[2] * 17 / 255.0, 1};
  if (n == 6) return Color{pair(0), pair(2), pair(4), 1};
  if (n == 8) return Color{pair(0), pair(2), pair(4), pair(6)};
  return std::nullopt;
}
}  // namespace

std::optional<Color> parseColor(const std::string& t) { return colorOf(t); }

namespace art {

void Where::add(const Part& p) {
  // The loader's places are at most kMaxParts deep; a deeper one is a fault of the loader.
  if (count_ == kMaxParts) throw std::logic_error("a place in the art is described too deeply");
  parts_[count_++] = p;
}

std::string Where::text(size_t parts) const {
  std::string out;
  for (size_t i = 0; i < count_ && i < parts; ++i) {
    const Part& p = parts_[i];
    // The separator belongs to the part that follows it, so the first part's `comma` has no
    // effect.
    if (i > 0) out += p.comma ? ", " : ": ";
    out += p.head;
    if (p.form == Part::Quoted) out += quote(p.name);
    if (p.form == Part::Numbered) out += std::to_string(p.number);
  }
  return out;
}

// Always throws. The readers below rely on this and use the value right after a failed check
// without returning.
void Where::fail(const std::string& what) const { throw LoadError{text() + ": " + what}; }

std::string quote(std::string_view name) {
  std::string out;
  out.reserve(name.size() + 2);
  out += '"';
  out += name;
  out += '"';
  return out;
}

namespace {
// The value as JSON text, as a general JSON writer prints it: an object's members in the order
// of their keys, no spaces.
void writeJson(const Value& v, std::string& out) {
  switch (v.type()) {
    case Value::Type::Null: out += "null"; return;
    case Value::Type::Boolean: out += v.boolean() ? "true" : "false"; return;
    case Value::Type::Unsigned: out += std::to_string(v.unsignedValue()); return;
    case Value::Type::Integer: out += std::to_string(v.integerValue()); return;
    case Value::Type::Float: appendJsonNumber(out, v.number()); return;
    case Value::Type::String: appendJsonString(out, v.string()); return;
    case Value::Type::Array: {
      out += '[';
      bool first = true;
      for (const Value& item : v.items()) {
        if (!first) out += ',';
        first = false;
        writeJson(item, out);
      }
      out += ']';
      return;
    }
    case Value::Type::Object: {
      std::vector<const Member*> members;
      for (const Member& m : v.members()) members.push_back(&m);
      std::sort(members.begin(), members.end(), [](const Member* a, const Member* b) { return a->key < b->key; });
      out += '{';
      bool first = true;
      for (const Member* m : members) {
        if (!first) out += ',';
        first = false;
        appendJsonString(out, m->key);
        out += ':';
        writeJson(m->value, out);
      }
      out += '}';
      return;
    }
  }
}
}  // namespace

std::string shortDump(const Value& value) {
  std::string s;
  writeJson(value, s);
  return s.size() > 40 ? s.substr(0, 37) + "..." : s;
}

void checkObject(const Value& v, const Where& w, std::string_view what) {
  if (!v.is_object()) w.fail("must be " + std::string(what) + " (a JSON object), not " + shortDump(v));
}

// Slot i receives the value for names[i], or null when the key is absent, so `slots` needs room
// for as many entries as `names`. The pointers lead into `obj`, which must outlive them.
void readFields(const Value& obj, const Where& w, std::span<const std::string_view> names, const Value** slots) {
  for (size_t i = 0; i < names.size(); ++i) slots[i] = nullptr;
  // Keeps the smallest unknown key, so the message does not depend on the order in the file: of
  // "zoom" and "alpha", "alpha" is reported.
  const std::string_view* unknown = nullptr;
  for (const Member& m : obj.members()) {
    size_t i = 0;
    while (i < names.size() && !sameKey(names[i], m.key)) ++i;
    if (i < names.size()) slots[i] = &m.value;
    else if (!unknown || m.key < *unknown) unknown = &m.key;
  }
  if (unknown) w.fail("unknown key " + quote(*unknown));
}

// The pointers lead into `obj` and are valid only while it lives.
std::vector<const Member*> sortedMembers(const Value& obj) {
  std::vector<const Member*> out;
  out.reserve(obj.size());
  for (const Member& m : obj.members()) out.push_back(&m);
  std::sort(out.begin(), out.end(), [](const Member* a, const Member* b) { return a->key < b->key; });
  return out;
}

// A null pointer means the key is absent and gives the fallback. A key written with a JSON null is
// present, so it fails the type check.
double number(const Value* v, std::string_view key, double fallback, const Where& w) {
  if (!v) return fallback;
  if (!v->is_number()) w.fail(quote(key) + " must be a number, not " + shortDump(*v));
  return v->number();
}

int wholeNumber(const Value* v, std::string_view key, int fallback, const Where& w) {
  if (!v) return fallback;
  // A value that is not a number becomes 0.5, so the test for a whole number refuses it too. 3.0
  // passes.
  double n = v->is_number() ? v->number() : 0.5;
  if (n != std::floor(n)) w.fail(quote(key) + " must be a whole number, not " + shortDump(*v));
  // Checked before the cast, because converting a double outside the range of int is undefined.
  // Negative numbers within the limit pass.
  if (std::fabs(n) > Library::kMaxFrames)
    w.fail(quote(key) + " " + shortDump(*v) + " is out of range: a class has at most " + std::to_string(Library::kMaxFrames) +
           " frames");
  return static_cast<int>(n);
}

bool boolean(const Value* v, std::string_view key, bool fallback, const Where& w) {
  if (!v) return fallback;
  if (!v->is_boolean()) w.fail(quote(key) + " must be true or false, not " + shortDump(*v));
  return v->boolean();
}

// Returns a view, so the parsed value or the fallback behind it must outlive the result.
std::string_view text(const Value* v, std::string_view key, std::string_view fallback, const Where& w) {
  if (!v) return fallback;
  if (!v->is_string()) w.fail(quote(key) + " must be a text, not " + shortDump(*v));
  return v->string();
}

// There is no fallback: a missing list is an error, while an empty one passes.
const Value& list(const Value* v, std::string_view key, const Where& w) {
  if (!v) w.fail("needs " + quote(key));
  if (!v->is_array()) w.fail(quote(key) + " must be a list, not " + shortDump(*v));
  return *v;
}

Color color(const Value* v, std::string_view key, Color fallback, const Where& w) {
  return v ? colorValue(*v, key, w) : fallback;
}

Color colorValue(const Value& v, std::string_view key, const Where& w) {
  // A value that is not a text ends as no colour, so it gets the same message as a malformed one.
  std::optional<Color> c = v.is_string() ? colorOf(v.string()) : std::nullopt;
  if (!c) w.fail(quote(key) + ": bad colour " + shortDump(v) + " (use #rgb, #rrggbb, #rrggbbaa or none)");
  return *c;
}

// The text fields of a TEXT object or a text shape (the caller checks the keys).
void textStyle(const Value* const* f, const Where& w, TextStyle& style, std::string& value) {
  // Positions in `f`: the caller must pass its key names to readFields() in this same order.
  enum { kValue, kSize, kBold, kColor, kAlign, kX, kY, kW, kH };
  value = text(f[kValue], "value", "", w);
  style.size = number(f[kSize], "size", 16, w);
  if (style.size <= 0) w.fail("\"size\" must be more than 0");
  style.bold = boolean(f[kBold], "bold", false, w);
  style.color = color(f[kColor], "color", Color{}, w);
  std::string_view align = text(f[kAlign], "align", "left", w);
  if (align == "left") style.align = TextAlign::Left;
  else if (align == "center") style.align = TextAlign::Center;
  else if (align == "right") style.align = TextAlign::Right;
  else w.fail("\"align\" must be \"left\", \"center\" or \"right\", not " + quote(align));
  // The box's size has no default, so the fallback 0 given for "w" and "h" below is never used. An
  // explicit 0 is accepted.
  if (!f[kW] || !f[kH]) w.fail("a text needs its box: \"w\" and \"h\"");
  style.box = Rect{number(f[kX], "x", 0, w), number(f[kY], "y", 0, w), number(f[kW], "w", 0, w), number(f[kH], "h", 0, w)};
  if (style.box.w < 0 || style.box.h < 0) w.fail("a text box's \"w\" and \"h\" cannot be negative");
}

}  // namespace art
}  // namespace plat
