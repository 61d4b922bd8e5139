// Reading JSON text: an art file into its document, or a store's text checked and its strings
// read. One reader, in one pass: it hands each value to a sink as it meets it (the document
// builder, or nothing when the text is only checked), and stops at the first fault, which it
// reports with its line and column. A string without escapes stays a view into the text.
// What it takes is JSON as the standard has it (a byte-order mark before it is passed over),
// with // and /* */ comments where the caller allows them; numbers keep the kind they are
// written in: a whole number without a sign is unsigned, with one signed, anything else (and
// a whole number too large for its kind) a double, the one strtod gives.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/art_binary.h"
#include "platform/art_number.h"
#include "platform/art_value.h"
#include "platform/utf8.h"

namespace plat::art {
namespace {

// A sink that keeps nothing: the text is only checked.
struct NoSink {
  void null() {}
  void boolean(bool) {}
  void integer(int64_t) {}
  void whole(uint64_t) {}
  void real(double) {}
  void string(std::string_view, bool) {}
  void key(std::string_view, bool) {}
  void startObject() {}
  void startArray() {}
  void end() {}
};

template <class Sink>
class JsonReader {
 public:
  // `comments`: // and /* */ are taken as space; `maxDepth`: containers open at once.
  JsonReader(std::string_view text, Sink& sink, bool comments, size_t maxDepth)
      : begin_(text.data()), at_(text.data()), end_(text.data() + text.size()), doc_(sink), comments_(comments),
        maxDepth_(maxDepth) {}

  bool read() {
    if (end_ - at_ >= 3 && std::memcmp(at_, "\xEF\xBB\xBF", 3) == 0) at_ += 3;
    if (!space()) return false;
    if (!more()) return fail("there is no value");
    if (!value() || !space()) return false;
    return at_ == end_ || fail("there is more after the value");
  }
  bool tooDeep() const { return tooDeep_; }
  // Where and what the fault is: "line 3, column 7: a value is missing".
  std::string fault() const {
    int line = 1;
    const char* lineStart = begin_;
    for (const char* c = begin_; c < faultAt_; ++c)
      if (*c == '\n') ++line, lineStart = c + 1;
    return "line " + std::to_string(line) + ", column " + std::to_string(faultAt_ - lineStart + 1) + ": " + what_;
  }

 private:
  const char* begin_;
  const char* at_;
  const char* end_;
  Sink& doc_;
  bool comments_;
  size_t maxDepth_;
  bool tooDeep_ = false;
  const char* faultAt_ = nullptr;
  const char* what_ = "";
  std::string text_;  // a string with escapes, as read

  bool fail(const char* what) {
    faultAt_ = at_;
    what_ = what;
    return false;
  }
  bool more() const { return at_ < end_; }
  bool next(char c) const { return at_ + 1 < end_ && at_[1] == c; }

  // Whitespace and comments; false on a comment left open or holding a NUL.
  bool space() {
    while (more()) {
      char c = *at_;
      if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
        ++at_;
      } else if (comments_ && c == '/' && next('/')) {
        for (at_ += 2; more() && *at_ != '\n' && *at_ != '\r'; ++at_)
          if (*at_ == '\0') return fail("a comment holds a NUL byte");
      } else if (comments_ && c == '/' && next('*')) {
        const char* from = at_;
        for (at_ += 2; !(more() && *at_ == '*' && next('/')); ++at_)
          if (!more() || *at_ == '\0') {
            const char* what = more() ? "a comment holds a NUL byte" : "a comment is not closed";
            at_ = from;
            return fail(what);
          }
        at_ += 2;
      } else {
        break;
      }
    }
    return true;
  }

  // One value, and in a container every value it holds: walked with a list of the containers
  // open around the cursor rather than by recursion, so that depth costs no stack.
  bool value() {
    std::vector<bool> open;  // for each open container, innermost last: an object?
    while (true) {
      if (!more()) return fail("a value is missing");
      const char c = *at_;
      bool closed = true;  // a whole value was read
      if (c == '{' || c == '[') {
        if (open.size() >= maxDepth_) {
          tooDeep_ = true;
          return fail("values are nested too deep");
        }
        const bool object = c == '{';
        ++at_;
        if (object) doc_.startObject();
        else doc_.startArray();
        open.push_back(object);
        if (!space()) return false;
        if (more() && *at_ == (object ? '}' : ']')) {
          ++at_;
          doc_.end();
          open.pop_back();
        } else {
          if (object && !key()) return false;
          closed = false;  // its first value comes next
        }
      } else if (!scalar()) {
        return false;
      }
      // After a value: close what ends here, then on to the next value, or done.
      while (closed) {
        if (open.empty()) return true;
        if (!space()) return false;
        const bool object = open.back();
        if (!more()) return fail(object ? "the object is not closed" : "the array is not closed");
        if (*at_ == (object ? '}' : ']')) {
          ++at_;
          doc_.end();
          open.pop_back();
          continue;
        }
        if (*at_ != ',') return fail(object ? "a comma or '}' is expected" : "a comma or ']' is expected");
        ++at_;
        if (!space()) return false;
        if (object && !key()) return false;
        closed = false;
      }
    }
  }

  // An object's key and its colon, the cursor then at the value.
  bool key() {
    std::string_view k;
    bool stable = false;
    if (!more() || *at_ != '"') return fail("a key (a string in quotes) is expected");
    if (!string(k, stable)) return false;
    doc_.key(k, stable);
    if (!space()) return false;
    if (!more() || *at_ != ':') return fail("a colon is expected after the key");
    ++at_;
    return space();
  }

  bool scalar() {
    switch (*at_) {
      case '"': {
        std::string_view s;
        bool stable = false;
        if (!string(s, stable)) return false;
        doc_.string(s, stable);
        return true;
      }
      case 't': return literal("true") && (doc_.boolean(true), true);
      case 'f': return literal("false") && (doc_.boolean(false), true);
      case 'n': return literal("null") && (doc_.null(), true);
      default: return number();
    }
  }

  bool literal(std::string_view word) {
    if (static_cast<size_t>(end_ - at_) < word.size() || std::string_view(at_, word.size()) != word)
      return fail("not a value (true, false and null are the only words)");
    at_ += word.size();
    return true;
  }

  // The characters a string holds as they are: printable ASCII but the quote and the backslash.
  static constexpr std::array<bool, 256> kPlain = [] {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x80; ++c) plain[c] = c != '"' && c != '\\';
    return plain;
  }();

  static int hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }
  // The four hex digits after a \u at the cursor, as a number; -1 when they are not there.
  int unit(const char* u) const {
    if (end_ - u < 6 || u[0] != '\\' || u[1] != 'u') return -1;
    int v = 0;
    for (int i = 2; i < 6; ++i) {
      int d = hex(u[i]);
      if (d < 0) return -1;
      v = v * 16 + d;
    }
    return v;
  }
  void appendUtf8(uint32_t cp) {
    if (cp < 0x80) {
      text_.push_back(char(cp));
    } else if (cp < 0x800) {
      text_.push_back(char(0xC0 | (cp >> 6)));
      text_.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      text_.push_back(char(0xE0 | (cp >> 12)));
      text_.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
      text_.push_back(char(0x80 | (cp & 0x3F)));
    } else {
      text_.push_back(char(0xF0 | (cp >> 18)));
      text_.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
      text_.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
      text_.push_back(char(0x80 | (cp & 0x3F)));
    }
  }

  // The string at the cursor: a view into the text (`stable`) when it holds no escape, else
  // the unescaped copy in text_.
  bool string(std::string_view& out, bool& stable) {
    const char* open = at_;
    const char* run = ++at_;  // past the opening quote
    bool escaped = false;
    while (true) {
      while (more() && kPlain[static_cast<unsigned char>(*at_)]) ++at_;
      if (!more()) {
        at_ = open;
        return fail("a string is not closed");
      }
      unsigned char c = static_cast<unsigned char>(*at_);
      if (c == '"') {
        if (escaped) {
          text_.append(run, at_);
          out = text_;
        } else {
          out = std::string_view(run, static_cast<size_t>(at_ - run));
        }
        stable = !escaped;
        ++at_;
        return true;
      }
      if (c < 0x20) return fail("a string holds a control character (write it as an escape)");
      if (c == '\\') {
        if (!escaped) text_.clear();
        escaped = true;
        text_.append(run, at_);
        if (at_ + 1 >= end_) return fail("an escape is cut short");
        if (at_[1] == 'u') {
          int u = unit(at_);
          if (u < 0) return fail("\\u needs four hex digits");
          uint32_t cp = uint32_t(u);
          size_t length = 6;
          if (u >= 0xDC00 && u <= 0xDFFF) return fail("a low surrogate without the high one before it");
          if (u >= 0xD800 && u <= 0xDBFF) {
            int low = unit(at_ + 6);
            if (low < 0xDC00 || low > 0xDFFF) return fail("a high surrogate without the low one after it");
            cp = 0x10000 + ((cp - 0xD800) << 10) + uint32_t(low - 0xDC00);
            length = 12;
          }
          appendUtf8(cp);
          run = at_ += length;
          continue;
        }
        static constexpr std::string_view kFrom = "\"\\/bfnrt", kTo = "\"\\/\b\f\n\r\t";
        size_t k = kFrom.find(at_[1]);
        if (k == std::string_view::npos) return fail("not an escape JSON has");
        text_.push_back(kTo[k]);
        run = at_ += 2;
      } else {
        size_t n = utf8SequenceLength(at_, end_);
        if (n == 0) return fail("a string holds bytes that are not UTF-8");
        at_ += n;
      }
    }
  }

  static bool digit(char c) { return c >= '0' && c <= '9'; }

  // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?. The digits are summed as they are passed; a
  // whole number that fits its kind is that number, anything else goes through strtod unless
  // one division or multiplication gives its double exactly.
  bool number() {
    const char* from = at_;
    bool minus = *at_ == '-';
    if (minus) ++at_;
    if (!more() || !digit(*at_)) return fail(minus ? "a minus sign without digits" : "not a value");
    uint64_t m = 0;  // every digit before the exponent, while they fit
    int count = 0;
    bool overflow = false;
    auto add = [&](char c) {
      uint64_t d = static_cast<uint64_t>(c - '0');
      if (m > (UINT64_MAX - d) / 10) overflow = true;
      m = m * 10 + d;
      ++count;
    };
    if (*at_ == '0') {
      ++at_;
      count = 1;
    } else {
      for (; more() && digit(*at_); ++at_) add(*at_);
    }
    bool fraction = false;
    int scale = 0;  // the power of ten of the last digit
    if (more() && *at_ == '.') {
      ++at_;
      for (; more() && digit(*at_); ++at_, --scale) add(*at_);
      if (scale == 0) return fail("a decimal point without digits after it");
      fraction = true;
    }
    int exponent = 0, exponentDigits = 0;
    bool negativeExponent = false;
    if (more() && (*at_ == 'e' || *at_ == 'E')) {
      ++at_;
      if (more() && (*at_ == '+' || *at_ == '-')) negativeExponent = *at_++ == '-';
      for (; more() && digit(*at_); ++at_, ++exponentDigits)
        if (exponentDigits < 5) exponent = exponent * 10 + (*at_ - '0');
      if (exponentDigits == 0) return fail("an exponent without digits");
      fraction = true;
    }
    if (!fraction && !overflow) {
      if (!minus) {
        doc_.whole(m);
        return true;
      }
      if (m <= uint64_t(INT64_MAX) + 1) {
        doc_.integer(m == uint64_t(INT64_MAX) + 1 ? INT64_MIN : -static_cast<int64_t>(m));
        return true;
      }
    }
    double v = 0;
    if (fraction && !overflow && exponentDigits <= 4 &&
        exactDecimal(m, count, scale + (negativeExponent ? -exponent : exponent), minus, v)) {
      doc_.real(v);
      return true;
    }
    const std::string spelled(from, at_);
    char* stop = nullptr;
    v = std::strtod(spelled.c_str(), &stop);
    if (stop != spelled.c_str() + spelled.size()) return fail("a number this machine cannot read");
    if (!std::isfinite(v)) {
      at_ = from;
      return fail("a number too large for a double");
    }
    doc_.real(v);
    return true;
  }
};

}  // namespace

Document readDocument(const std::string& file, const std::string& text) {
  if (isBinaryDocument(text)) return readBinaryDocument(file, text);
  Document doc;
  DocumentBuilder builder(doc);
  JsonReader<DocumentBuilder> reader(text, builder, true, DocumentBuilder::kMaxDepth);
  if (!reader.read()) {
    if (reader.tooDeep()) throw DocumentBuilder::tooDeepIn(file);
    throw LoadError{file + ": not valid JSON: " + reader.fault()};
  }
  if (!builder.duplicate.empty())
    throw LoadError{file + ": the key \"" + builder.duplicate + "\" appears twice in one object"};
  return doc;
}

bool isJson(std::string_view text) {
  NoSink none;
  return JsonReader<NoSink>(text, none, false, SIZE_MAX).read();
}

std::optional<std::string> readJsonString(std::string_view quoted) {
  struct Capture : NoSink {
    std::optional<std::string> text;
    void string(std::string_view s, bool) { text.emplace(s); }
  } capture;
  if (!JsonReader<Capture>(quoted, capture, false, 0).read()) return std::nullopt;
  return capture.text;
}

}  // namespace plat::art
