// The art's binary form (platform/art_binary.h): written from a document, read back into one.
#include "platform/art_binary.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/art_number.h"
#include "platform/utf8.h"

namespace plat::art {
namespace {

enum Tag : uint8_t { kNull, kFalse, kTrue, kUnsigned, kInteger, kDouble, kDecimal, kString, kArray, kObject };

constexpr int kMaxDecimalDigits = 22;          // the powers of ten that are exact doubles
constexpr uint64_t kMaxDecimalMantissa = 999999999999999;  // 15 digits: an exact double

uint64_t zigzag(int64_t v) { return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63); }
int64_t unzigzag(uint64_t v) { return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1); }

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Most of the art's numbers are short decimals ("12.5"): written as their digits, m / 10^d,
// which the reader divides back in one correctly rounded step to the very same double.
bool asDecimal(double v, int& digits, int64_t& mantissa) {
  if (!std::isfinite(v) || (v == 0 && std::signbit(v))) return false;
  const double size = std::fabs(v);
  for (int d = 0; d <= kMaxDecimalDigits; ++d) {
    const double scaled = std::nearbyint(size * std::pow(10.0, d));
    if (!(scaled <= static_cast<double>(kMaxDecimalMantissa))) return false;
    const uint64_t m = static_cast<uint64_t>(scaled);
    double back = 0;
    if (exactDecimal(m, 15, -d, std::signbit(v), back) && sameBits(back, v)) {
      digits = d;
      mantissa = std::signbit(v) ? -static_cast<int64_t>(m) : static_cast<int64_t>(m);
      return true;
    }
  }
  return false;
}

class Writer {
 public:
  std::string write(const Value& root) {
    collect(root);
    out_.append(kBinaryMagic);
    varint(table_.size());
    for (std::string_view s : table_) {
      varint(s.size());
      out_.append(s);
    }
    value(root);
    return std::move(out_);
  }

 private:
  std::string out_;
  std::vector<std::string_view> table_;
  std::unordered_map<std::string_view, uint64_t> index_;

  void varint(uint64_t v) {
    for (; v >= 0x80; v >>= 7) out_ += static_cast<char>((v & 0x7f) | 0x80);
    out_ += static_cast<char>(v);
  }
  void tag(Tag t) { out_ += static_cast<char>(t); }
  void keep(std::string_view s) {
    if (index_.emplace(s, table_.size()).second) table_.push_back(s);
  }
  // The strings in the order they are first met, so the same document gives the same bytes.
  void collect(const Value& v) {
    if (v.is_string()) keep(v.string());
    for (const Value& item : v.items()) collect(item);
    for (const Member& m : v.members()) {
      keep(m.key);
      collect(m.value);
    }
  }
  void value(const Value& v) {
    switch (v.type()) {
      case Value::Type::Null: tag(kNull); break;
      case Value::Type::Boolean: tag(v.boolean() ? kTrue : kFalse); break;
      case Value::Type::Unsigned: tag(kUnsigned); varint(v.unsignedValue()); break;
      case Value::Type::Integer: tag(kInteger); varint(zigzag(v.integerValue())); break;
      case Value::Type::Float: {
        int digits = 0;
        int64_t mantissa = 0;
        if (asDecimal(v.number(), digits, mantissa)) {
          tag(kDecimal);
          out_ += static_cast<char>(digits);
          varint(zigzag(mantissa));
        } else {
          tag(kDouble);
          const double d = v.number();
          uint64_t bits = 0;
          std::memcpy(&bits, &d, sizeof bits);
          for (int i = 0; i < 8; ++i) out_ += static_cast<char>(bits >> (8 * i));
        }
        break;
      }
      case Value::Type::String: tag(kString); varint(index_.at(v.string())); break;
      case Value::Type::Array:
        tag(kArray);
        varint(v.size());
        for (const Value& item : v.items()) value(item);
        break;
      case Value::Type::Object:
        tag(kObject);
        varint(v.size());
        for (const Member& m : v.members()) {
          varint(index_.at(m.key));
          value(m.value);
        }
        break;
    }
  }
};

class Reader {
 public:
  Reader(const std::string& file, std::string_view bytes, Document& doc)
      : file_(file), begin_(reinterpret_cast<const unsigned char*>(bytes.data())), at_(begin_),
        end_(begin_ + bytes.size()), doc_(doc) {}

  void read() {
    if (!isBinaryDocument({reinterpret_cast<const char*>(begin_), static_cast<size_t>(end_ - begin_)}))
      fail("it does not start as one");
    at_ += kBinaryMagic.size();
    const size_t strings = count(1);
    table_.reserve(strings);
    for (size_t i = 0; i < strings; ++i) {
      const size_t n = count(1);
      std::string_view s(reinterpret_cast<const char*>(at_), n);
      if (!wellFormedUtf8(s)) fail("a string holds bytes that are not UTF-8");
      at_ += n;
      table_.push_back(s);
    }
    // The containers being filled, innermost last: no recursion, however the bytes nest.
    value(doc_.root);
    while (!open_.empty()) {
      Open& o = open_.back();
      if (o.next == o.count) {
        open_.pop_back();
        continue;
      }
      const size_t i = o.next++;
      if (o.members) {
        o.members[i].key = string();
        value(o.members[i].value);
      } else {
        value(o.items[i]);
      }
    }
    if (at_ != end_) fail("bytes follow the document");
  }

 private:
  struct Open {
    Value* items;
    Member* members;
    size_t next, count;
  };
  const std::string& file_;
  const unsigned char* begin_;
  const unsigned char* at_;
  const unsigned char* end_;
  Document& doc_;
  std::vector<std::string_view> table_;
  std::vector<Open> open_;

  [[noreturn]] void fail(const char* what) const {
    throw LoadError{file_ + ": not a valid art document: " + what + " (byte " + std::to_string(at_ - begin_) + ")"};
  }
  uint8_t byte() {
    if (at_ == end_) fail("it is cut short");
    return *at_++;
  }
  uint64_t varint() {
    uint64_t v = 0;
    for (int shift = 0;; shift += 7) {
      const uint8_t b = byte();
      if (shift == 63 && b > 1) fail("a number too large");
      v |= static_cast<uint64_t>(b & 0x7f) << shift;
      if (b < 0x80) return v;
    }
  }
  // A count or length that the bytes left can hold, each of its parts taking at least `each`.
  size_t count(size_t each) {
    const uint64_t n = varint();
    if (n > static_cast<uint64_t>(end_ - at_) / each) fail("it is cut short");
    return static_cast<size_t>(n);
  }
  std::string_view string() {
    const uint64_t i = varint();
    if (i >= table_.size()) fail("a string that is not in its table");
    return table_[i];
  }
  template <class T>
  T* make(size_t n) {
    if (open_.size() >= DocumentBuilder::kMaxDepth)
      throw LoadError{file_ + ": values are nested more than " + std::to_string(DocumentBuilder::kMaxDepth) + " deep"};
    T* items = doc_.arena->make<T>(n);
    for (size_t i = 0; i < n; ++i) new (items + i) T();
    return items;
  }
  void value(Value& out) {
    switch (byte()) {
      case kNull: out = Value::null(); return;
      case kFalse: out = Value::makeBoolean(false); return;
      case kTrue: out = Value::makeBoolean(true); return;
      case kUnsigned: out = Value::makeUnsigned(varint()); return;
      case kInteger: out = Value::makeInteger(unzigzag(varint())); return;
      case kDouble: {
        if (end_ - at_ < 8) fail("it is cut short");
        uint64_t bits = 0;
        for (int i = 0; i < 8; ++i) bits |= static_cast<uint64_t>(*at_++) << (8 * i);
        double d = 0;
        std::memcpy(&d, &bits, sizeof d);
        if (!std::isfinite(d)) fail("a number that is not finite");
        out = Value::makeFloat(d);
        return;
      }
      case kDecimal: {
        const int digits = byte();
        const int64_t m = unzigzag(varint());
        const uint64_t size = m < 0 ? 0 - static_cast<uint64_t>(m) : static_cast<uint64_t>(m);
        double d = 0;
        if (digits > kMaxDecimalDigits || size > kMaxDecimalMantissa || !exactDecimal(size, 15, -digits, m < 0, d))
          fail("a decimal out of range");
        out = Value::makeFloat(d);
        return;
      }
      case kString: out = Value::makeString(string()); return;
      case kArray: {
        const size_t n = count(1);
        Value* items = make<Value>(n);
        out = Value::makeArray(items, n);
        if (n) open_.push_back({items, nullptr, 0, n});
        return;
      }
      case kObject: {
        const size_t n = count(2);
        Member* members = make<Member>(n);
        out = Value::makeObject(members, n);
        if (n) open_.push_back({nullptr, members, 0, n});
        return;
      }
      default: --at_; fail("an unknown kind of value");
    }
  }
};

}  // namespace

std::string writeBinaryDocument(const Value& root) { return Writer().write(root); }

Document readBinaryDocument(const std::string& file, std::string_view bytes) {
  Document doc;
  Reader(file, bytes, doc).read();
  return doc;
}

}  // namespace plat::art
