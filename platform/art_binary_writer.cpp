// The art's binary form written from a document (platform/art_binary.h): the web build's
// bundle tool writes it; the game only reads it.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/art_binary.h"
#include "platform/art_number.h"

namespace plat::art {
namespace {

using namespace binary;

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
    value(root);
    std::string out(kBinaryMagic);
    varint(out, table_.size());
    for (std::string_view s : table_) {
      varint(out, s.size());
      out.append(s);
    }
    varint(out, structure_.size());
    return out + structure_ + numbers_;
  }

 private:
  std::string structure_;  // the values' structure
  std::string numbers_;    // their numbers
  std::vector<std::string_view> table_;
  std::unordered_map<std::string_view, uint64_t> index_;

  static void varint(std::string& out, uint64_t v) {
    for (; v >= 0x80; v >>= 7) out += static_cast<char>((v & 0x7f) | 0x80);
    out += static_cast<char>(v);
  }
  void varint(uint64_t v) { varint(structure_, v); }
  void tag(Tag t) { structure_ += static_cast<char>(t); }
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
      case Value::Type::Unsigned: tag(kUnsigned); varint(numbers_, v.unsignedValue()); break;
      case Value::Type::Integer: tag(kInteger); varint(numbers_, zigzag(v.integerValue())); break;
      case Value::Type::Float: {
        int digits = 0;
        int64_t mantissa = 0;
        if (asDecimal(v.number(), digits, mantissa)) {
          tag(kDecimal);
          numbers_ += static_cast<char>(digits);
          varint(numbers_, zigzag(mantissa));
        } else {
          tag(kDouble);
          const double d = v.number();
          uint64_t bits = 0;
          std::memcpy(&bits, &d, sizeof bits);
          for (int i = 0; i < 8; ++i) numbers_ += static_cast<char>(bits >> (8 * i));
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

}  // namespace

std::string writeBinaryDocument(const Value& root) { return Writer().write(root); }

}  // namespace plat::art
