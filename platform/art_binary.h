// The art's binary form: a document read from its JSON once, when the web site is built, and
// written as bytes that the loader turns back into the very same document without reading any
// text. It starts with a byte no JSON text can start with, so an art file may be either form
// and `readDocument` tells them apart.
//
//   document := "\x01ART1"  count string*  length value  number*
//   string   := length bytes                   UTF-8; keys and string values alike
//   value    := 0 null | 1 false | 2 true
//             | 3 | 4 | 5 | 6                  a number, the next of the numbers:
//                                                3 varint: a whole number without a sign
//                                                4 zigzag varint: a whole number with one
//                                                5 eight bytes, little-endian: a double
//                                                6 digits, zigzag varint m: m / 10^digits exactly
//             | 7 index                        a string of the table
//             | 8 count value*                 an array
//             | 9 count (index value)*         an object, its keys from the table
//   (count, length, index: LEB128 varints; `length` is that of the values' bytes)
//
// Each distinct string is written once, and the numbers come after the values they belong to,
// all together: bytes of one kind beside each other compress better (the bundle goes over the
// wire brotli-compressed, about a tenth smaller so). The reader checks every length, count and index
// against the bytes left, the nesting against the JSON reader's limit, and every string for
// UTF-8, so that no file makes it read outside its bytes or allocate more than they can hold.
// It does not look for a key written twice in one object: the writer takes documents the JSON
// reader made, which refuses them.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/art_value.h"

namespace plat::art {

inline constexpr std::string_view kBinaryMagic{"\x01" "ART1", 5};

// What the writer and the reader share.
namespace binary {
enum Tag : uint8_t { kNull, kFalse, kTrue, kUnsigned, kInteger, kDouble, kDecimal, kString, kArray, kObject };
inline constexpr int kMaxDecimalDigits = 22;                      // the powers of ten that are exact doubles
inline constexpr uint64_t kMaxDecimalMantissa = 999999999999999;  // 15 digits: an exact double
inline uint64_t zigzag(int64_t v) { return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63); }
inline int64_t unzigzag(uint64_t v) { return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1); }
}  // namespace binary

inline bool isBinaryDocument(std::string_view content) { return content.substr(0, kBinaryMagic.size()) == kBinaryMagic; }

// The document's bytes; the document must be within the JSON reader's nesting limit.
std::string writeBinaryDocument(const Value& root);

// A document from its bytes, its strings views into them (the bytes must outlive it); a
// LoadError naming `file` and the byte where the fault is for anything else.
Document readBinaryDocument(const std::string& file, std::string_view bytes);

}  // namespace plat::art
