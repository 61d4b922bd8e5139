// The parsed form of one art file: a small read-only JSON document built for loading the clip
// library quickly. Its values live in one arena owned by the document and are freed at once;
// objects keep their members in file order (art objects have few keys, so a lookup is a short
// linear scan); strings are views into the file's text where they hold no escape, else into
// the arena; numbers keep the three kinds a JSON number is read as (whole without a sign,
// whole with one, anything else a double), so every check gives the answer it would give on
// a general-purpose JSON value. The file's text must outlive the document.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace plat::art {

// The one kind of failure of a load; caught by Library::load and turned into its message.
struct LoadError {
  std::string message;
};

struct Member;

class Value {
 public:
  enum class Type : uint8_t { Null, Boolean, Unsigned, Integer, Float, String, Array, Object };

  Type type() const { return type_; }
  bool is_null() const { return type_ == Type::Null; }
  bool is_boolean() const { return type_ == Type::Boolean; }
  bool is_number() const { return type_ == Type::Unsigned || type_ == Type::Integer || type_ == Type::Float; }
  bool is_string() const { return type_ == Type::String; }
  bool is_array() const { return type_ == Type::Array; }
  bool is_object() const { return type_ == Type::Object; }

  bool boolean() const { return flag_; }
  // Any kind of number as a double (a whole number converted as a cast converts it).
  double number() const {
    return type_ == Type::Float ? float_ : type_ == Type::Integer ? static_cast<double>(integer_) : static_cast<double>(unsigned_);
  }
  uint64_t unsignedValue() const { return unsigned_; }
  int64_t integerValue() const { return integer_; }
  std::string_view string() const { return {text_, count_}; }

  // Items of an array, members of an object; empty for anything else.
  size_t size() const { return is_array() || is_object() ? count_ : 0; }
  std::span<const Value> items() const { return is_array() ? std::span<const Value>(items_, count_) : std::span<const Value>(); }
  std::span<const Member> members() const;
  const Value& operator[](size_t i) const { return items_[i]; }  // an array's item; i < size()
  const Value* find(std::string_view key) const;  // an object's member, null if none (or not an object)
  bool contains(std::string_view key) const { return find(key) != nullptr; }

  static Value null() { return Value(); }
  static Value makeBoolean(bool v) { Value x(Type::Boolean); x.flag_ = v; return x; }
  static Value makeUnsigned(uint64_t v) { Value x(Type::Unsigned); x.unsigned_ = v; return x; }
  static Value makeInteger(int64_t v) { Value x(Type::Integer); x.integer_ = v; return x; }
  static Value makeFloat(double v) { Value x(Type::Float); x.float_ = v; return x; }
  static Value makeString(std::string_view s) { Value x(Type::String); x.text_ = s.data(); x.count_ = static_cast<uint32_t>(s.size()); return x; }
  static Value makeArray(const Value* items, size_t n) { Value x(Type::Array); x.items_ = items; x.count_ = static_cast<uint32_t>(n); return x; }
  static Value makeObject(const Member* members, size_t n) { Value x(Type::Object); x.members_ = members; x.count_ = static_cast<uint32_t>(n); return x; }

  Value() = default;

 private:
  explicit Value(Type t) : type_(t) {}
  Type type_ = Type::Null;
  bool flag_ = false;
  uint32_t count_ = 0;  // string length, array items, object members
  union {
    uint64_t unsigned_ = 0;
    int64_t integer_;
    double float_;
    const char* text_;
    const Value* items_;
    const Member* members_;
  };
};

struct Member {
  std::string_view key;
  Value value;
};

// Equal keys; most keys differ in length or first letter, which is checked before the rest.
inline bool sameKey(std::string_view a, std::string_view b) {
  return a.size() == b.size() && (a.empty() || (a[0] == b[0] && a == b));
}

inline std::span<const Member> Value::members() const {
  return is_object() ? std::span<const Member>(members_, count_) : std::span<const Member>();
}

inline const Value* Value::find(std::string_view key) const {
  if (!is_object()) return nullptr;
  for (const Member* m = members_, *end = members_ + count_; m != end; ++m)
    if (sameKey(m->key, key)) return &m->value;
  return nullptr;
}

// Memory for the values and the escaped strings of one document, handed out in large blocks.
class Arena {
 public:
  void* allocate(size_t bytes, size_t align);
  template <class T>
  T* make(size_t n) { return static_cast<T*>(allocate(n * sizeof(T), alignof(T))); }
  std::string_view keep(std::string_view text);  // a copy that lives as long as the arena

 private:
  std::vector<std::unique_ptr<std::byte[]>> blocks_;
  std::byte* at_ = nullptr;
  size_t left_ = 0;
};

struct Document {
  Value root;
  std::unique_ptr<Arena> arena = std::make_unique<Arena>();
};

// Builds a document from the events of a JSON reader, in text order, checking on the way what
// a plain JSON reader lets through: the first key found twice in one object is kept in
// `duplicate` (a repeated key would silently hide a class), and nesting deeper than any art
// needs is refused, since the values are printed recursively on the error path and a file of
// a million "[" must not overflow the stack (the reader stops there; past that depth the
// builder keeps nothing).
class DocumentBuilder {
 public:
  static constexpr size_t kMaxDepth = 100;
  // The fault of a file nested deeper, in either form.
  static LoadError tooDeepIn(const std::string& file) {
    return {file + ": values are nested more than " + std::to_string(kMaxDepth) + " deep"};
  }
  explicit DocumentBuilder(Document& doc) : doc_(doc) {}
  std::string duplicate;
  bool tooDeep = false;

  void null() { put(Value::null()); }
  void boolean(bool v) { put(Value::makeBoolean(v)); }
  void integer(int64_t v) { put(Value::makeInteger(v)); }
  void whole(uint64_t v) { put(Value::makeUnsigned(v)); }
  void real(double v) { put(Value::makeFloat(v)); }
  // `stable`: the text lives as long as the document (a view into the file), else it is copied.
  void string(std::string_view s, bool stable) { put(Value::makeString(stable ? s : doc_.arena->keep(s))); }
  void key(std::string_view k, bool stable);
  void startObject() { open(true); }
  void startArray() { open(false); }
  void end();

 private:
  struct Open {
    size_t first;            // where its values start in `values_`
    bool object;
    bool sorted;             // its keys are also in seen_[its depth] (a large object)
    std::string_view key;    // its own key in the object around it
  };
  Document& doc_;
  std::vector<Member> values_;  // values of the open containers, innermost last (keys empty in arrays)
  std::vector<Open> open_;
  std::string_view key_;        // the key of the value about to come
  // The keys of large open objects, sorted, by depth: a long map of names is not searched key
  // by key.
  std::vector<std::vector<std::string_view>> seen_;
  bool deeper() {
    if (open_.size() > kMaxDepth) tooDeep = true;
    return tooDeep;
  }
  void put(const Value& v);
  void open(bool object);
};

// Reads one art file (JSON with // and /* */ comments, or the binary form the web build ships,
// platform/art_binary.h) into a document; a fault of the text is a LoadError naming `file`,
// with the line and column of the fault. The text must outlive the document.
Document readDocument(const std::string& file, const std::string& text);
// Plain JSON (no comments): whether the text is one well-formed value, duplicate keys and all.
bool isJson(std::string_view text);
// The text of a JSON string written with its quotes; nothing when it is not one.
std::optional<std::string> readJsonString(std::string_view quoted);

}  // namespace plat::art
