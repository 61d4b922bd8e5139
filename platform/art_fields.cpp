// Field readers of the art files: types, ranges and unknown keys, each failure one message.
#include "platform/art_fields.h"

#include <cctype>
#include <cmath>

namespace plat {

namespace {
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

std::optional<Color> parseColor(const std::string& t) {
  if (t == "none") return Color{0, 0, 0, 0};
  if (t.empty() || t[0] != '#') return std::nullopt;
  size_t n = t.size() - 1;
  int d[8] = {};
  for (size_t i = 0; i < n; ++i) {
    int v = hexDigit(t[i + 1]);
    if (v < 0) return std::nullopt;
    if (i < 8) d[i] = v;
  }
  auto pair = [&](size_t i) { return (d[i] * 16 + d[i + 1]) / 255.0; };
  if (n == 3) return Color{d[0] * 17 / 255.0, d[1] * 17 / 255.0, d[2] * 17 / 255.0, 1};
  if (n == 6) return Color{pair(0), pair(2), pair(4), 1};
  if (n == 8) return Color{pair(0), pair(2), pair(4), pair(6)};
  return std::nullopt;
}

namespace art {

std::string quote(std::string_view name) { return "\"" + std::string(name) + "\""; }

std::string shortDump(const json& value) {
  std::string s = value.dump(-1, ' ', false, json::error_handler_t::replace);
  return s.size() > 40 ? s.substr(0, 37) + "..." : s;
}

void checkObject(const json& v, const Where& w, std::string_view what) {
  if (!v.is_object()) w.fail("must be " + std::string(what) + " (a JSON object), not " + shortDump(v));
}

void checkKeys(const json& obj, const Where& w, std::initializer_list<std::string_view> allowed) {
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    bool known = false;
    for (std::string_view a : allowed) known = known || it.key() == a;
    if (!known) w.fail("unknown key " + quote(it.key()));
  }
}

double number(const json& obj, const char* key, double fallback, const Where& w) {
  auto it = obj.find(key);
  if (it == obj.end()) return fallback;
  if (!it->is_number()) w.fail(quote(key) + " must be a number, not " + shortDump(*it));
  return it->get<double>();
}

int wholeNumber(const json& obj, const char* key, int fallback, const Where& w) {
  auto it = obj.find(key);
  if (it == obj.end()) return fallback;
  double v = it->is_number() ? it->get<double>() : 0.5;
  if (v != std::floor(v) || std::fabs(v) > 1e9) w.fail(quote(key) + " must be a whole number, not " + shortDump(*it));
  return static_cast<int>(v);
}

bool boolean(const json& obj, const char* key, bool fallback, const Where& w) {
  auto it = obj.find(key);
  if (it == obj.end()) return fallback;
  if (!it->is_boolean()) w.fail(quote(key) + " must be true or false, not " + shortDump(*it));
  return it->get<bool>();
}

std::string text(const json& obj, const char* key, const std::string& fallback, const Where& w) {
  auto it = obj.find(key);
  if (it == obj.end()) return fallback;
  if (!it->is_string()) w.fail(quote(key) + " must be a text, not " + shortDump(*it));
  return it->get<std::string>();
}

const json& array(const json& obj, const char* key, const Where& w) {
  auto it = obj.find(key);
  if (it == obj.end()) w.fail("needs " + quote(key));
  if (!it->is_array()) w.fail(quote(key) + " must be a list, not " + shortDump(*it));
  return *it;
}

Color color(const json& obj, const char* key, Color fallback, const Where& w) {
  auto it = obj.find(key);
  return it == obj.end() ? fallback : colorValue(*it, key, w);
}

Color colorValue(const json& v, std::string_view key, const Where& w) {
  std::optional<Color> c = v.is_string() ? parseColor(v.get_ref<const std::string&>()) : std::nullopt;
  if (!c) w.fail(quote(key) + ": bad colour " + shortDump(v) + " (use #rgb, #rrggbb, #rrggbbaa or none)");
  return *c;
}

// The text fields of a TEXT object or a text shape (the caller checks the keys).
void textStyle(const json& obj, const Where& w, TextStyle& style, std::string& value) {
  value = text(obj, "value", "", w);
  style.size = number(obj, "size", 16, w);
  if (style.size <= 0) w.fail("\"size\" must be more than 0");
  style.bold = boolean(obj, "bold", false, w);
  style.color = color(obj, "color", Color{}, w);
  std::string align = text(obj, "align", "left", w);
  if (align == "left") style.align = TextAlign::Left;
  else if (align == "center") style.align = TextAlign::Center;
  else if (align == "right") style.align = TextAlign::Right;
  else w.fail("\"align\" must be \"left\", \"center\" or \"right\", not " + quote(align));
  if (!obj.contains("w") || !obj.contains("h")) w.fail("a text needs its box: \"w\" and \"h\"");
  style.box = Rect{number(obj, "x", 0, w), number(obj, "y", 0, w), number(obj, "w", 0, w), number(obj, "h", 0, w)};
  if (style.box.w < 0 || style.box.h < 0) w.fail("a text box's \"w\" and \"h\" cannot be negative");
}

}  // namespace art
}  // namespace plat
