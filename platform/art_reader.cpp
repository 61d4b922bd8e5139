// Reading an art file's text into its document. A quick reader takes the plain JSON the art is
// written in; anything it declines goes through the JSON library's parser, which names every fault.
// Both give the builder the same events with the same values, so a file reads the same
// whichever path takes it.
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/art_number.h"
#include "platform/art_value.h"
#include "platform/utf8.h"

namespace plat::art {
namespace {

// The quick reader. It declines anything unusual (a \u escape, an integer of more than 18
// digits, nesting near the limit, a number that overflows) and every fault; the file is then
// read again from the start by the JSON library's parser. A string without escapes stays a view into
// the text.
class QuickReader {
 public:
  QuickReader(const std::string& text, DocumentBuilder& doc) : at_(text.data()), end_(text.data() + text.size()), doc_(doc) {}
  bool read() { return space() && value(0) && space() && at_ == end_; }  // false: declined

 private:
  const char* at_;
  const char* end_;
  DocumentBuilder& doc_;
  std::string text_;  // a string with escapes, as read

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
      case '{': return container(depth, true);
      case '[': return container(depth, false);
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

  // An object or an array, its opening bracket at the cursor; an object's members are a key,
  // a colon and a value, an array's items a value.
  bool container(size_t depth, bool object) {
    if (depth >= DocumentBuilder::kMaxDepth) return false;
    ++at_;
    if (object) doc_.startObject();
    else doc_.startArray();
    char close = object ? '}' : ']';
    if (!space()) return false;
    if (more() && *at_ == close) {
      ++at_;
      doc_.end();
      return true;
    }
    while (true) {
      if (object) {
        std::string_view k;
        bool stable = false;
        if (!more() || *at_ != '"' || !string(k, stable)) return false;
        doc_.key(k, stable);
        if (!space() || !more() || *at_ != ':') return false;
        ++at_;
        if (!space()) return false;
      }
      if (!value(depth + 1) || !space() || !more()) return false;
      char c = *at_++;
      if (c == close) {
        doc_.end();
        return true;
      }
      if (c != ',' || !space()) return false;
    }
  }

  bool literal(std::string_view word) {
    if (static_cast<size_t>(end_ - at_) < word.size() || std::string_view(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }

  // The characters a string holds as they are: printable ASCII but the quote and the backslash.
  static constexpr std::array<bool, 256> kPlain = [] {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x80; ++c) plain[c] = c != '"' && c != '\\';
    return plain;
  }();

  // The string at the cursor: a view into the text (`stable`) when it holds no escape, else
  // the unescaped copy in text_.
  bool string(std::string_view& out, bool& stable) {
    const char* run = ++at_;  // past the opening quote
    bool escaped = false;
    while (true) {
      while (more() && kPlain[static_cast<unsigned char>(*at_)]) ++at_;
      if (!more()) return false;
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
      if (c < 0x20) return false;
      if (c == '\\') {
        if (!escaped) text_.clear();
        escaped = true;
        text_.append(run, at_);
        if (at_ + 1 >= end_) return false;
        static constexpr std::string_view kFrom = "\"\\/bfnrt", kTo = "\"\\/\b\f\n\r\t";
        size_t k = kFrom.find(at_[1]);
        if (k == std::string_view::npos) return false;  // \u and faults
        text_.push_back(kTo[k]);
        run = at_ += 2;
      } else {
        size_t n = utf8SequenceLength(at_, end_);
        if (n == 0) return false;
        at_ += n;
      }
    }
  }

  static bool digit(char c) { return c >= '0' && c <= '9'; }

  // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)? read as the JSON library reads it: a whole number
  // without a sign is unsigned, with one signed, anything else a double from strtod. The
  // digits are summed as they are passed.
  bool number() {
    const char* from = at_;
    bool minus = *at_ == '-';
    if (minus) ++at_;
    if (!more() || !digit(*at_)) return false;
    uint64_t m = 0;  // every digit before the exponent (it wraps past 19 digits, which go to strtod)
    int count = 0;
    if (*at_ == '0') {
      ++at_;
      count = 1;
    } else {
      for (; more() && digit(*at_); ++at_, ++count) m = m * 10 + static_cast<uint64_t>(*at_ - '0');
    }
    bool fraction = false;
    int scale = 0;  // the power of ten of the last digit
    if (more() && *at_ == '.') {
      ++at_;
      for (; more() && digit(*at_); ++at_, ++count, --scale) m = m * 10 + static_cast<uint64_t>(*at_ - '0');
      if (scale == 0) return false;
      fraction = true;
    }
    int exponent = 0, exponentDigits = 0;
    bool negativeExponent = false;
    if (more() && (*at_ == 'e' || *at_ == 'E')) {
      ++at_;
      if (more() && (*at_ == '+' || *at_ == '-')) negativeExponent = *at_++ == '-';
      for (; more() && digit(*at_); ++at_, ++exponentDigits)
        if (exponentDigits < 5) exponent = exponent * 10 + (*at_ - '0');
      if (exponentDigits == 0) return false;
      fraction = true;
    }
    if (!fraction) {
      if (count > 18) return false;
      if (minus) doc_.integer(-static_cast<int64_t>(m));
      else doc_.whole(m);
      return true;
    }
    double v = 0;
    if (exponentDigits <= 4 && exactDecimal(m, count, scale + (negativeExponent ? -exponent : exponent), minus, v)) {
      doc_.real(v);
      return true;
    }
    char spelled[64];
    size_t length = static_cast<size_t>(at_ - from);
    if (length >= sizeof spelled) return false;
    std::memcpy(spelled, from, length);
    spelled[length] = '\0';
    char* stop = nullptr;
    v = std::strtod(spelled, &stop);
    if (stop != spelled + length || !std::isfinite(v)) return false;  // another locale; overflow
    doc_.real(v);
    return true;
  }
};

// The JSON library's parser events, handed to the same builder; a fault stops the parse by throwing.
struct SaxEvents {
  using json = nlohmann::json;
  DocumentBuilder& doc;
  bool null() { return doc.null(), true; }
  bool boolean(bool v) { return doc.boolean(v), true; }
  bool number_integer(json::number_integer_t v) { return doc.integer(v), true; }
  bool number_unsigned(json::number_unsigned_t v) { return doc.whole(v), true; }
  bool number_float(json::number_float_t v, const std::string&) { return doc.real(v), true; }
  bool string(std::string& v) { return doc.string(v, false), true; }  // the lexer's buffer, reused
  bool binary(json::binary_t&) { return doc.null(), true; }           // only binary formats give these
  bool start_object(size_t) { return doc.startObject(), true; }
  bool start_array(size_t) { return doc.startArray(), true; }
  bool end_object() { return doc.end(), true; }
  bool end_array() { return doc.end(), true; }
  bool key(std::string& k) { return doc.key(k, false), true; }
  template <class Exception>
  bool parse_error(size_t, const std::string&, const Exception& e) {
    throw e;
  }
};

}  // namespace

bool readQuickly(const std::string& text, Document& out) {
  Document doc;
  DocumentBuilder builder(doc);
  if (!QuickReader(text, builder).read() || builder.tooDeep || !builder.duplicate.empty()) return false;
  out = std::move(doc);
  return true;
}

Document readDocument(const std::string& file, const std::string& text, Reader reader) {
  Document doc;
  std::optional<DocumentBuilder> builder(std::in_place, doc);
  if (reader == Reader::JsonLibrary || !QuickReader(text, *builder).read()) {
    doc = Document();
    builder.emplace(doc);
    SaxEvents events{*builder};
    try {
      nlohmann::json::sax_parse(text, &events, nlohmann::json::input_format_t::json, true, true);
    } catch (const nlohmann::json::exception& e) {  // bad syntax, or a number no double can hold
      std::string what = e.what();
      size_t cut = what.find("] ");
      throw LoadError{file + ": not valid JSON: " + (cut == std::string::npos ? what : what.substr(cut + 2))};
    }
  }
  if (builder->tooDeep)
    throw LoadError{file + ": values are nested more than " + std::to_string(DocumentBuilder::kMaxDepth) + " deep"};
  if (!builder->duplicate.empty())
    throw LoadError{file + ": the key \"" + builder->duplicate + "\" appears twice in one object"};
  return doc;
}

}  // namespace plat::art
