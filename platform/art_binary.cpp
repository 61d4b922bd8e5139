// The art's binary form read back into a document (platform/art_binary.h).
#include "platform/art_binary.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "platform/art_number.h"
#include "platform/utf8.h"

namespace plat::art {
namespace {

using namespace binary;

class Reader {
 public:
  Reader(const std::string& file, std::string_view bytes, Document& doc)
      : file_(file), begin_(reinterpret_cast<const unsigned char*>(bytes.data())),
        in_{begin_, begin_ + bytes.size()}, doc_(doc) {}

  void read() {
    if (!isBinaryDocument({reinterpret_cast<const char*>(begin_), static_cast<size_t>(in_.end - begin_)}))
      fail("it does not start as one", in_);
    in_.at += kBinaryMagic.size();
    const size_t strings = count(in_, 1);
    table_.reserve(strings);
    for (size_t i = 0; i < strings; ++i) {
      const size_t n = count(in_, 1);
      std::string_view s(reinterpret_cast<const char*>(in_.at), n);
      if (!wellFormedUtf8(s)) fail("a string holds bytes that are not UTF-8", in_);
      in_.at += n;
      table_.push_back(s);
    }
    const size_t structure = count(in_, 1);
    numbers_ = {in_.at + structure, in_.end};
    in_.end = numbers_.at;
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
    if (in_.at != in_.end) fail("bytes follow the document", in_);
    if (numbers_.at != numbers_.end) fail("bytes follow the numbers", numbers_);
  }

 private:
  struct Cursor {
    const unsigned char* at;
    const unsigned char* end;
  };
  struct Open {
    Value* items;
    Member* members;
    size_t next, count;
  };
  const std::string& file_;
  const unsigned char* begin_;
  Cursor in_;       // the table, then the values' structure
  Cursor numbers_;  // the numbers, apart: they compress better so
  Document& doc_;
  std::vector<std::string_view> table_;
  std::vector<Open> open_;

  [[noreturn]] void fail(const char* what, const Cursor& where) const {
    throw LoadError{file_ + ": not a valid art document: " + what + " (byte " + std::to_string(where.at - begin_) + ")"};
  }
  uint8_t byte(Cursor& c) {
    if (c.at == c.end) fail("it is cut short", c);
    return *c.at++;
  }
  uint64_t varint(Cursor& c) {
    uint64_t v = 0;
    for (int shift = 0;; shift += 7) {
      const uint8_t b = byte(c);
      if (shift == 63 && b > 1) fail("a number too large", c);
      v |= static_cast<uint64_t>(b & 0x7f) << shift;
      if (b < 0x80) return v;
    }
  }
  // A count or length that the bytes left can hold, each of its parts taking at least `each`.
  size_t count(Cursor& c, size_t each) {
    const uint64_t n = varint(c);
    if (n > static_cast<uint64_t>(c.end - c.at) / each) fail("it is cut short", c);
    return static_cast<size_t>(n);
  }
  std::string_view string() {
    const uint64_t i = varint(in_);
    if (i >= table_.size()) fail("a string that is not in its table", in_);
    return table_[i];
  }
  template <class T>
  T* make(size_t n) {
    if (open_.size() >= DocumentBuilder::kMaxDepth) throw DocumentBuilder::tooDeepIn(file_);
    T* items = doc_.arena->make<T>(n);
    for (size_t i = 0; i < n; ++i) new (items + i) T();
    return items;
  }
  void value(Value& out) {
    switch (byte(in_)) {
      case kNull: out = Value::null(); return;
      case kFalse: out = Value::makeBoolean(false); return;
      case kTrue: out = Value::makeBoolean(true); return;
      case kUnsigned: out = Value::makeUnsigned(varint(numbers_)); return;
      case kInteger: out = Value::makeInteger(unzigzag(varint(numbers_))); return;
      case kDouble: {
        if (numbers_.end - numbers_.at < 8) fail("it is cut short", numbers_);
        uint64_t bits = 0;
        for (int i = 0; i < 8; ++i) bits |= static_cast<uint64_t>(*numbers_.at++) << (8 * i);
        double d = 0;
        std::memcpy(&d, &bits, sizeof d);
        if (!std::isfinite(d)) fail("a number that is not finite", numbers_);
        out = Value::makeFloat(d);
        return;
      }
      case kDecimal: {
        const int digits = byte(numbers_);
        const int64_t m = unzigzag(varint(numbers_));
        const uint64_t size = m < 0 ? 0 - static_cast<uint64_t>(m) : static_cast<uint64_t>(m);
        double d = 0;
        if (digits > kMaxDecimalDigits || size > kMaxDecimalMantissa || !exactDecimal(size, 15, -digits, m < 0, d))
          fail("a decimal out of range", numbers_);
        out = Value::makeFloat(d);
        return;
      }
      case kString: out = Value::makeString(string()); return;
      case kArray: {
        const size_t n = count(in_, 1);
        Value* items = make<Value>(n);
        out = Value::makeArray(items, n);
        if (n) open_.push_back({items, nullptr, 0, n});
        return;
      }
      case kObject: {
        const size_t n = count(in_, 2);
        Member* members = make<Member>(n);
        out = Value::makeObject(members, n);
        if (n) open_.push_back({nullptr, members, 0, n});
        return;
      }
      default: --in_.at; fail("an unknown kind of value", in_);
    }
  }
};

}  // namespace

Document readBinaryDocument(const std::string& file, std::string_view bytes) {
  Document doc;
  Reader(file, bytes, doc).read();
  return doc;
}

}  // namespace plat::art
