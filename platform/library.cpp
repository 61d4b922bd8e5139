// Loading the clip library: JSON files into classes and drawings, checked through and through.
//
// A load runs in passes, so that names may refer to each other across files in any order:
//   1. parse every file; read its drawings (kept as sources) and its classes;
//   2. append the "extend" layers to their classes;
//   3. build every drawing (following "use" between drawings);
//   4. check that every placed class and drawing exists, and that no class places itself.
// The first fault stops the load with one message; nothing is thrown out of load().
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/art_fields.h"

namespace plat {
namespace {

using art::json;
using art::quote;
using art::Where;

// Builds the document in one pass of the parser's events, checking as it goes what the plain
// parser would let through. nlohmann keeps the last of two equal keys silently; in an art file
// that would hide a class, so the first repeat is reported. Nesting deeper than any art needs
// is refused: the value types free and print themselves recursively, and a file of a million
// "[" would overflow the stack. Past that depth nothing more is kept, but the text is still
// read to its end, so that a syntax error anywhere in the file is still the one reported.
class ArtDocument {
 public:
  static constexpr size_t kMaxDepth = 100;
  explicit ArtDocument(json& root) : root_(root) {}
  std::string duplicate;  // the first key found twice in one object
  bool tooDeep = false;

  bool null() { return place(nullptr); }
  bool boolean(bool v) { return place(v); }
  bool number_integer(json::number_integer_t v) { return place(v); }
  bool number_unsigned(json::number_unsigned_t v) { return place(v); }
  bool number_float(json::number_float_t v, const std::string&) { return place(v); }
  bool string(std::string& v) { return place(std::move(v)); }  // the lexer's buffer, reset after
  bool binary(json::binary_t& v) { return place(json(std::move(v))); }
  bool start_object(size_t) { return open(json::object()); }
  bool start_array(size_t) { return open(json::array()); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }
  bool key(std::string& k) {
    if (deeper()) return true;
    auto [at, fresh] = open_.back()->get_ref<json::object_t&>().try_emplace(std::move(k));
    if (!fresh && duplicate.empty()) duplicate = k;  // try_emplace leaves k as it was
    slot_ = &at->second;
    return true;
  }
  template <class Exception>
  bool parse_error(size_t, const std::string&, const Exception& e) {
    throw e;
  }

 private:
  json& root_;
  std::vector<json*> open_;  // the objects and arrays being filled, innermost last
  json* slot_ = nullptr;     // where the value after an object's key goes

  // Whether the value about to come lies deeper than allowed (and from then on, everything).
  bool deeper() {
    if (open_.size() > kMaxDepth) tooDeep = true;
    return tooDeep;
  }
  // Puts a value where it belongs: the root, the end of the open array, or the key's slot.
  json* put(json&& v) {
    if (deeper()) return nullptr;
    if (open_.empty()) return &(root_ = std::move(v));
    json& parent = *open_.back();
    if (parent.is_array()) {
      auto& items = parent.get_ref<json::array_t&>();
      items.push_back(std::move(v));
      return &items.back();
    }
    return &(*slot_ = std::move(v));
  }
  bool place(json&& v) {
    put(std::move(v));
    return true;
  }
  bool open(json&& empty) {
    if (json* at = put(std::move(empty))) open_.push_back(at);
    return true;
  }
  bool close() {
    if (!tooDeep) open_.pop_back();
    return true;
  }
};

// A quick reader for the plain JSON the art is written in: it gives the document the same
// events, in the same order and with the same values, as nlohmann's parser, at a fraction of
// the cost. It declines anything unusual (a \u escape, an integer of more than 18 digits,
// nesting near the limit, a number that overflows) and every fault; the file is then read
// again from the start by nlohmann's parser, whose message names the fault.
class QuickReader {
 public:
  QuickReader(const std::string& text, ArtDocument& doc) : at_(text.data()), end_(text.data() + text.size()), doc_(doc) {}
  bool read() { return space() && value(0) && space() && at_ == end_; }  // false: declined

 private:
  const char* at_;
  const char* end_;
  ArtDocument& doc_;
  std::string text_;  // the string or key just read

  bool more() const { return at_ < end_; }
  bool next(char c) const { return at_ + 1 < end_ && at_[1] == c; }

  // Whitespace and comments; false on a comment left open or holding a NUL.
  bool space() {
    while (more()) {
      char c = *at_;
      if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
        ++at_;
      } else if (c == '/' && next('/')) {
        for (at_ += 2; more() && *at_ != '\n' && *at_ != '\r'; ++at_)
          if (*at_ == '\0') return false;
      } else if (c == '/' && next('*')) {
        for (at_ += 2; !(more() && *at_ == '*' && next('/')); ++at_)
          if (!more() || *at_ == '\0') return false;
        at_ += 2;
      } else {
        break;
      }
    }
    return true;
  }

  bool value(size_t depth) {
    if (!more()) return false;
    switch (*at_) {
      case '{': return object(depth);
      case '[': return array(depth);
      case '"': return string() && doc_.string(text_);
      case 't': return literal("true") && doc_.boolean(true);
      case 'f': return literal("false") && doc_.boolean(false);
      case 'n': return literal("null") && doc_.null();
      default: return number();
    }
  }

  bool object(size_t depth) {
    if (depth >= ArtDocument::kMaxDepth) return false;
    ++at_;
    doc_.start_object(size_t(-1));
    if (!space()) return false;
    if (more() && *at_ == '}') {
      ++at_;
      return doc_.end_object();
    }
    while (true) {
      if (!more() || *at_ != '"' || !string()) return false;
      doc_.key(text_);
      if (!space() || !more() || *at_ != ':') return false;
      ++at_;
      if (!space() || !value(depth + 1) || !space() || !more()) return false;
      char c = *at_++;
      if (c == '}') return doc_.end_object();
      if (c != ',' || !space()) return false;
    }
  }

  bool array(size_t depth) {
    if (depth >= ArtDocument::kMaxDepth) return false;
    ++at_;
    doc_.start_array(size_t(-1));
    if (!space()) return false;
    if (more() && *at_ == ']') {
      ++at_;
      return doc_.end_array();
    }
    while (true) {
      if (!value(depth + 1) || !space() || !more()) return false;
      char c = *at_++;
      if (c == ']') return doc_.end_array();
      if (c != ',' || !space()) return false;
    }
  }

  bool literal(std::string_view word) {
    if (static_cast<size_t>(end_ - at_) < word.size() || std::string_view(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }

  // Length of the well-formed UTF-8 sequence at the cursor, 0 if it is not one.
  size_t utf8() const {
    auto in = [&](size_t i, unsigned lo, unsigned hi) {
      return at_ + i < end_ && static_cast<unsigned char>(at_[i]) >= lo && static_cast<unsigned char>(at_[i]) <= hi;
    };
    unsigned c = static_cast<unsigned char>(*at_);
    if (c >= 0xC2 && c <= 0xDF) return in(1, 0x80, 0xBF) ? 2 : 0;
    if (c == 0xE0) return in(1, 0xA0, 0xBF) && in(2, 0x80, 0xBF) ? 3 : 0;
    if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) return in(1, 0x80, 0xBF) && in(2, 0x80, 0xBF) ? 3 : 0;
    if (c == 0xED) return in(1, 0x80, 0x9F) && in(2, 0x80, 0xBF) ? 3 : 0;
    if (c == 0xF0) return in(1, 0x90, 0xBF) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
    if (c >= 0xF1 && c <= 0xF3) return in(1, 0x80, 0xBF) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
    if (c == 0xF4) return in(1, 0x80, 0x8F) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
    return 0;
  }

  bool string() {
    text_.clear();
    const char* run = ++at_;  // past the opening quote
    while (more()) {
      unsigned char c = static_cast<unsigned char>(*at_);
      if (c == '"') {
        text_.append(run, at_);
        ++at_;
        return true;
      }
      if (c < 0x20) return false;
      if (c == '\\') {
        text_.append(run, at_);
        if (at_ + 1 >= end_) return false;
        static constexpr std::string_view kFrom = "\"\\/bfnrt", kTo = "\"\\/\b\f\n\r\t";
        size_t k = kFrom.find(at_[1]);
        if (k == std::string_view::npos) return false;  // \u and faults
        text_.push_back(kTo[k]);
        run = at_ += 2;
      } else if (c < 0x80) {
        ++at_;
      } else {
        size_t n = utf8();
        if (n == 0) return false;
        at_ += n;
      }
    }
    return false;
  }

  bool digits() {
    const char* from = at_;
    while (more() && *at_ >= '0' && *at_ <= '9') ++at_;
    return at_ > from;
  }

  // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)? read as nlohmann reads it: a whole number
  // without a sign is unsigned, with one signed, anything else a double from strtod.
  bool number() {
    const char* from = at_;
    bool minus = *at_ == '-';
    if (minus) ++at_;
    if (!more() || *at_ < '0' || *at_ > '9') return false;
    if (*at_ == '0') ++at_;
    else digits();
    size_t whole = static_cast<size_t>(at_ - from) - minus;
    bool fraction = false;
    if (more() && *at_ == '.') {
      ++at_;
      if (!digits()) return false;
      fraction = true;
    }
    if (more() && (*at_ == 'e' || *at_ == 'E')) {
      ++at_;
      if (more() && (*at_ == '+' || *at_ == '-')) ++at_;
      if (!digits()) return false;
      fraction = true;
    }
    if (!fraction) {
      if (whole > 18) return false;
      uint64_t v = 0;
      for (const char* d = from + minus; d < at_; ++d) v = v * 10 + static_cast<uint64_t>(*d - '0');
      return minus ? doc_.number_integer(-static_cast<int64_t>(v)) : doc_.number_unsigned(v);
    }
    // Up to 15 digits and a power of ten up to 22: both are exact doubles, so one division or
    // multiplication rounds once, to the same double strtod gives. Others go to strtod.
    static constexpr double kTens[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    uint64_t m = 0;
    int count = 0, scale = 0, exponent = 0, exponentDigits = 0;
    bool afterPoint = false, negativeExponent = false;
    for (const char* d = from + minus; d < at_; ++d) {
      if (*d == '.') {
        afterPoint = true;
      } else if (*d == 'e' || *d == 'E') {
        for (++d; d < at_; ++d) {
          if (*d == '-') negativeExponent = true;
          else if (*d != '+') exponent = exponent * 10 + (*d - '0'), ++exponentDigits;
          if (exponentDigits > 4) break;
        }
        break;
      } else {
        m = m * 10 + static_cast<uint64_t>(*d - '0');
        ++count;
        scale -= afterPoint;
      }
    }
    int power = scale + (negativeExponent ? -exponent : exponent);
    if (count <= 15 && exponentDigits <= 4 && power >= -22 && power <= 22) {
      double v = power < 0 ? static_cast<double>(m) / kTens[-power] : static_cast<double>(m) * kTens[power];
      static const std::string kUnused;
      return doc_.number_float(minus ? -v : v, kUnused);
    }
    char spelled[64];
    size_t length = static_cast<size_t>(at_ - from);
    if (length >= sizeof spelled) return false;
    std::memcpy(spelled, from, length);
    spelled[length] = '\0';
    char* stop = nullptr;
    double v = std::strtod(spelled, &stop);
    if (stop != spelled + length || !std::isfinite(v)) return false;  // another locale; overflow
    return doc_.number_float(v, std::string());
  }
};

json parseFile(const std::string& file, const std::string& content) {
  json doc;
  std::optional<ArtDocument> reader(std::in_place, doc);
  if (!QuickReader(content, *reader).read()) {
    doc = nullptr;
    reader.emplace(doc);
    try {
      json::sax_parse(content, &*reader, json::input_format_t::json, true, true);
    } catch (const json::exception& e) {  // bad syntax, or a number no double can hold
      std::string what = e.what();
      size_t cut = what.find("] ");
      throw art::LoadError{file + ": not valid JSON: " + (cut == std::string::npos ? what : what.substr(cut + 2))};
    }
  }
  if (reader->tooDeep) throw art::LoadError{file + ": values are nested more than " + std::to_string(ArtDocument::kMaxDepth) + " deep"};
  if (!reader->duplicate.empty()) throw art::LoadError{file + ": the key " + quote(reader->duplicate) + " appears twice in one object"};
  return doc;
}

struct RefCheck {
  Where where;
  bool isClass;
  std::string name;
};

class Loader {
 public:
  std::shared_ptr<Library> run(const std::vector<std::pair<std::string, std::string>>& sources) {
    docs_.reserve(sources.size());  // the drawing sources point into these documents
    for (const auto& [file, content] : sources) docs_.push_back(parseFile(file, content));
    for (size_t i = 0; i < sources.size(); ++i) readFile(sources[i].first, docs_[i]);
    for (const Extend& e : extends_) applyExtend(e);
    drawings_.buildAll();
    for (const RefCheck& r : refs_) {
      if (r.isClass && !lib_->classes_.count(r.name)) r.where.fail("\"class\": no class " + quote(r.name) + " in the library");
      if (!r.isClass && !lib_->drawings_.count(r.name)) r.where.fail("\"draw\": no drawing " + quote(r.name) + " in the library");
    }
    checkCycles();
    return lib_;
  }

 private:
  struct Extend {
    std::string file, name;
    const json* body;
  };

  std::shared_ptr<Library> lib_ = std::make_shared<Library>();
  std::vector<json> docs_;
  art::DrawingBuilder drawings_{lib_->drawings_};
  std::vector<Extend> extends_;
  std::vector<RefCheck> refs_;

  void readFile(const std::string& file, const json& doc) {
    Where w{file};
    art::checkObject(doc, w, "a library file");
    art::checkKeys(doc, w, {"drawings", "classes", "extend"});
    if (doc.contains("drawings")) {
      const json& drawings = doc["drawings"];
      art::checkObject(drawings, w / "\"drawings\"", "a map of drawings by name");
      for (auto it = drawings.begin(); it != drawings.end(); ++it)
        drawings_.add(it.key(), *it, w / ("drawing " + quote(it.key())), file);
    }
    if (doc.contains("classes")) {
      const json& classes = doc["classes"];
      art::checkObject(classes, w / "\"classes\"", "a map of classes by name");
      for (auto it = classes.begin(); it != classes.end(); ++it) readClass(file, it.key(), *it);
    }
    if (doc.contains("extend")) {
      const json& ext = doc["extend"];
      art::checkObject(ext, w / "\"extend\"", "a map of classes by name");
      for (auto it = ext.begin(); it != ext.end(); ++it) extends_.push_back({file, it.key(), &*it});
    }
  }

  void readClass(const std::string& file, const std::string& name, const json& body) {
    Where w = Where{file} / ("class " + quote(name));
    if (name.empty()) w.fail("a class needs a name");
    auto existing = lib_->classes_.find(name);
    if (existing != lib_->classes_.end()) w.fail("the class name is already used in " + existing->second.file);
    art::checkObject(body, w, "a class");
    art::checkKeys(body, w, {"frames", "labels", "layers"});
    ClipClass c;
    c.name = name;
    c.file = file;
    c.frames = art::wholeNumber(body, "frames", 1, w);
    if (c.frames < 1) w.fail("\"frames\" " + std::to_string(c.frames) + " must be at least 1");
    if (body.contains("labels")) readLabels(body["labels"], w, c);
    ClipClass& stored = lib_->classes_[name] = std::move(c);
    if (body.contains("layers")) readLayers(body, w, stored);
  }

  void readLabels(const json& labels, const Where& w, ClipClass& c) {
    Where lw = w / "labels";
    art::checkObject(labels, lw, "a map of label to frame");
    for (auto it = labels.begin(); it != labels.end(); ++it) {
      if (it.key().empty()) lw.fail("a label needs a name");
      int f = art::wholeNumber(labels, it.key().c_str(), 1, lw);
      if (f < 1 || f > c.frames)
        lw.fail(quote(it.key()) + " " + std::to_string(f) + " is outside the class's " + std::to_string(c.frames) +
                " frames");
      for (const auto& [other, frame] : c.labels)
        if (frame == f) lw.fail(quote(it.key()) + " is on frame " + std::to_string(f) + ", which already carries " + quote(other));
      c.labels.emplace_back(it.key(), f);
    }
    std::sort(c.labels.begin(), c.labels.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
  }

  // Layers of `holder` ("layers": [[PLACEMENT, ...], ...]) appended on top of the class's.
  void readLayers(const json& holder, const Where& w, ClipClass& c) {
    const json& layers = art::array(holder, "layers", w);
    for (size_t li = 0; li < layers.size(); ++li) {
      Where lw = w / ("layer " + std::to_string(li + 1));
      if (!layers[li].is_array()) lw.fail("must be a list of placements, not " + art::shortDump(layers[li]));
      std::vector<Placement> layer;
      size_t index = c.layers.size() + 1;  // the layer's place in the finished class
      for (size_t pi = 0; pi < layers[li].size(); ++pi) {
        Where pw = Where{lw.text + ", placement " + std::to_string(pi + 1)};
        layer.push_back(readPlacement(layers[li][pi], pw, c, std::to_string(index) + "." + std::to_string(pi + 1)));
      }
      c.layers.push_back(std::move(layer));
    }
  }

  Placement readPlacement(const json& p, const Where& w, const ClipClass& c, const std::string& slot) {
    art::checkObject(p, w, "a placement");
    art::checkKeys(p, w, {"name", "class", "draw", "shapes", "text", "from", "to", "x", "y", "sx", "sy", "r", "a", "keys", "tween"});
    int kinds = p.contains("class") + p.contains("draw") + p.contains("shapes") + p.contains("text");
    if (kinds == 0) w.fail("needs one of \"class\", \"draw\", \"shapes\" or \"text\"");
    if (kinds > 1) w.fail("takes only one of \"class\", \"draw\", \"shapes\" and \"text\"");

    Placement pl;
    pl.instance = art::text(p, "name", "", w);
    if (p.contains("name") && pl.instance.empty()) w.fail("\"name\" cannot be empty");
    if (p.contains("class")) {
      pl.kind = Placement::Kind::Class;
      pl.ref = art::text(p, "class", "", w);
      refs_.push_back({w, true, pl.ref});
    } else if (p.contains("draw")) {
      pl.kind = Placement::Kind::Drawing;
      pl.ref = art::text(p, "draw", "", w);
      refs_.push_back({w, false, pl.ref});
    } else if (p.contains("shapes")) {
      pl.kind = Placement::Kind::Drawing;
      pl.ref = c.name + "/" + slot;  // a made-up name for the inlined drawing
      drawings_.add(pl.ref, p["shapes"], w, w.text);
    } else {
      pl.kind = Placement::Kind::Text;
      Where tw = w / "\"text\"";
      const json& t = p["text"];
      art::checkObject(t, tw, "a text field");
      art::checkKeys(t, tw, {"value", "size", "bold", "color", "align", "x", "y", "w", "h"});
      art::textStyle(t, tw, pl.text, pl.textValue);
    }

    pl.first = art::wholeNumber(p, "from", 1, w);
    pl.last = art::wholeNumber(p, "to", c.frames, w);
    std::string classFrames = "the class's " + std::to_string(c.frames) + " frames";
    if (pl.first < 1) w.fail("\"from\" " + std::to_string(pl.first) + " is before frame 1");
    if (pl.first > c.frames) w.fail("\"from\" " + std::to_string(pl.first) + " is beyond " + classFrames);
    if (pl.last > c.frames) w.fail("\"to\" " + std::to_string(pl.last) + " is beyond " + classFrames);
    if (pl.last < pl.first) w.fail("\"to\" " + std::to_string(pl.last) + " is before \"from\" " + std::to_string(pl.first));

    Keyframe first;
    first.frame = pl.first;
    pl.keys.push_back(readKey(p, w, first));
    if (p.contains("keys")) {
      const json& keys = art::array(p, "keys", w);
      for (size_t i = 0; i < keys.size(); ++i) {
        Where kw = w / ("key " + std::to_string(i + 1));
        art::checkObject(keys[i], kw, "a keyframe");
        art::checkKeys(keys[i], kw, {"f", "x", "y", "sx", "sy", "r", "a", "tween"});
        if (!keys[i].contains("f")) kw.fail("needs \"f\", its frame");
        int f = art::wholeNumber(keys[i], "f", 0, kw);
        std::string fs = "\"f\" " + std::to_string(f);
        if (i == 0 && f == pl.first) {  // amends the key the placement itself gives
          pl.keys[0] = readKey(keys[i], kw, pl.keys[0]);
          continue;
        }
        if (f < pl.first) kw.fail(fs + " is before the placement's first frame " + std::to_string(pl.first));
        if (f > pl.last) kw.fail(fs + " is beyond the placement's last frame " + std::to_string(pl.last));
        if (f <= pl.keys.back().frame)
          kw.fail(fs + " must come after the previous key's frame " + std::to_string(pl.keys.back().frame));
        Keyframe k = pl.keys.back();  // unspecified values carry over
        k.frame = f;
        k.tween = false;
        pl.keys.push_back(readKey(keys[i], kw, k));
      }
    }
    return pl;
  }

  // The transform fields of a placement or a key, over `base`.
  static Keyframe readKey(const json& o, const Where& w, Keyframe base) {
    base.x = art::number(o, "x", base.x, w);
    base.y = art::number(o, "y", base.y, w);
    base.scaleX = art::number(o, "sx", base.scaleX, w);
    base.scaleY = art::number(o, "sy", base.scaleY, w);
    base.rotation = art::number(o, "r", base.rotation, w);
    base.alpha = art::number(o, "a", base.alpha, w);
    if (base.alpha < 0 || base.alpha > 1) w.fail("\"a\" " + art::shortDump(o["a"]) + " must be between 0 and 1");
    base.tween = art::boolean(o, "tween", base.tween, w);
    return base;
  }

  void applyExtend(const Extend& e) {
    Where w = Where{e.file} / ("extend " + quote(e.name));
    auto it = lib_->classes_.find(e.name);
    if (it == lib_->classes_.end()) w.fail("no class " + quote(e.name) + " in the library to extend");
    art::checkObject(*e.body, w, "an extension");
    art::checkKeys(*e.body, w, {"layers"});
    readLayers(*e.body, w, it->second);
  }

  // Depth-first through "class" placements; meeting a class still on the path is a cycle.
  void checkCycles() {
    std::map<std::string, int> state;  // 0 unseen, 1 on the path, 2 done
    std::vector<std::string> path;
    std::function<void(const ClipClass&)> visit = [&](const ClipClass& c) {
      state[c.name] = 1;
      path.push_back(c.name);
      for (const auto& layer : c.layers)
        for (const Placement& p : layer) {
          if (p.kind != Placement::Kind::Class) continue;
          if (state[p.ref] == 1) {
            std::string chain;
            for (auto at = std::find(path.begin(), path.end(), p.ref); at != path.end(); ++at) chain += *at + " -> ";
            const ClipClass& head = lib_->classes_.at(p.ref);
            (Where{head.file} / ("class " + quote(head.name))).fail("classes place themselves in a cycle: " + chain + p.ref);
          }
          if (state[p.ref] == 0) visit(lib_->classes_.at(p.ref));
        }
      path.pop_back();
      state[c.name] = 2;
    };
    for (const auto& [name, c] : lib_->classes_)
      if (state[name] == 0) visit(c);
  }
};

}  // namespace

Library::Result Library::load(const std::vector<std::pair<std::string, std::string>>& sources) {
  try {
    Loader loader;
    return {loader.run(sources), ""};
  } catch (const art::LoadError& e) {
    return {nullptr, e.message};
  } catch (const std::exception& e) {
    return {nullptr, std::string("the library could not be loaded: ") + e.what()};
  } catch (...) {
    return {nullptr, "the library could not be loaded"};
  }
}

Library::Result Library::loadDirectory(const std::string& dir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return {nullptr, dir + ": not a folder"};
  std::vector<std::string> names;
  for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file(ec) && it->path().extension() == ".json")
      names.push_back(fs::relative(it->path(), dir, ec).generic_string());
  }
  if (ec) return {nullptr, dir + ": cannot be read: " + ec.message()};
  if (names.empty()) return {nullptr, dir + ": holds no .json files"};
  std::sort(names.begin(), names.end());
  std::vector<std::pair<std::string, std::string>> sources;
  for (const std::string& name : names) {
    std::ifstream in(fs::path(dir) / name, std::ios::binary);
    std::ostringstream text;
    if (!in.is_open() || !(text << in.rdbuf()) || in.bad()) {
      // An empty file reads as zero characters, which the stream reports as a failure too.
      if (!in.is_open() || in.bad() || fs::file_size(fs::path(dir) / name, ec) != 0)
        return {nullptr, name + ": cannot be read"};
    }
    sources.emplace_back(name, text.str());
  }
  return load(sources);
}

const ClipClass* Library::findClass(const std::string& name) const {
  auto it = classes_.find(name);
  return it == classes_.end() ? nullptr : &it->second;
}

const Drawing* Library::findDrawing(const std::string& name) const {
  auto it = drawings_.find(name);
  return it == drawings_.end() ? nullptr : &it->second;
}

int ClipClass::frameOf(const std::string& label) const {
  for (const auto& [name, frame] : labels)
    if (name == label) return frame;
  return 0;
}

std::string ClipClass::labelAt(int frame) const {
  std::string found;
  for (const auto& [name, f] : labels)
    if (f <= frame) found = name;
  return found;
}

Keyframe Placement::at(int frame) const {
  if (keys.empty()) return Keyframe{frame};
  size_t i = 0;
  while (i + 1 < keys.size() && keys[i + 1].frame <= frame) ++i;
  Keyframe k = keys[i];
  if (k.tween && i + 1 < keys.size() && frame > k.frame) {
    const Keyframe& n = keys[i + 1];
    double t = static_cast<double>(frame - k.frame) / (n.frame - k.frame);
    auto mix = [t](double a, double b) { return a + (b - a) * t; };
    k.x = mix(k.x, n.x); k.y = mix(k.y, n.y);
    k.scaleX = mix(k.scaleX, n.scaleX); k.scaleY = mix(k.scaleY, n.scaleY);
    k.rotation = mix(k.rotation, n.rotation); k.alpha = mix(k.alpha, n.alpha);
  }
  k.frame = frame;
  return k;
}

}  // namespace plat
