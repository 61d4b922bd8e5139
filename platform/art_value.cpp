// The art document: its arena and its builder.
#include "platform/art_value.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace plat::art {

// Hands out memory by moving a cursor through the current block. When a request does not fit, a
// new block starts and the rest of the old one is left unused; earlier blocks stay in place, so
// pointers already given out remain valid.
void* Arena::allocate(size_t bytes, size_t align) {
  // The bytes up to the next multiple of align: with align 8, an address ending 5 past a multiple
  // gives 3, and an aligned one gives 0, thanks to the outer remainder.
  size_t pad = (align - reinterpret_cast<uintptr_t>(at_) % align) % align;
  if (at_ == nullptr || pad + bytes > left_) {
    size_t size = std::max<size_t>(bytes + align, 64 * 1024);
    blocks_.push_back(std::unique_ptr<std::byte[]>(new std::byte[size]));  // left unset: every byte is written before use
    at_ = blocks_.back().get();
    left_ = size;
    pad = (align - reinterpret_cast<uintptr_t>(at_) % align) % align;
  }
  void* out = at_ + pad;
  at_ += pad + bytes;
  left_ -= pad + bytes;
  return out;
}

std::string_view Arena::keep(std::string_view text) {
  if (text.empty()) return {};
  char* copy = make<char>(text.size());
  std::memcpy(copy, text.data(), text.size());
  return {copy, text.size()};
}

void DocumentBuilder::put(const Value& v) {
  if (deeper()) return;
  if (open_.empty()) doc_.root = v;
  else values_.push_back({open_.back().object ? key_ : std::string_view(), v});
}

void DocumentBuilder::open(bool object) {
  if (deeper()) return;
  // The container's own key is saved here because keys inside it overwrite key_ before end() needs
  // it.
  open_.push_back({values_.size(), object, false, open_.empty() || !open_.back().object ? std::string_view() : key_});
}

void DocumentBuilder::key(std::string_view k, bool stable) {
  if (deeper()) return;
  key_ = stable ? k : doc_.arena->keep(k);
  if (!duplicate.empty()) return;  // only the first repeat is reported
  Open& o = open_.back();
  // The members completed so far: the new key joins values_ only with its value. The 25th key is
  // thus the first to leave the scan and build the sorted list.
  size_t n = values_.size() - o.first;
  constexpr size_t kScan = 24;  // up to this many keys, a scan is quicker than a search
  if (n < kScan && !o.sorted) {
    for (size_t i = o.first; i < values_.size(); ++i)
      if (sameKey(values_[i].key, key_)) {
        duplicate = key_;
        return;
      }
    return;
  }
  if (seen_.size() < open_.size()) seen_.resize(open_.size());
  std::vector<std::string_view>& seen = seen_[open_.size() - 1];
  if (!o.sorted) {
    for (size_t i = o.first; i < values_.size(); ++i) seen.push_back(values_[i].key);
    std::sort(seen.begin(), seen.end());
    o.sorted = true;
  }
  auto at = std::lower_bound(seen.begin(), seen.end(), key_);
  if (at != seen.end() && *at == key_) duplicate = key_;
  else seen.insert(at, key_);
}

void DocumentBuilder::end() {
  // Past the depth limit open() pushes nothing, so a pop here would no longer match its start.
  if (tooDeep) return;
  Open o = open_.back();
  open_.pop_back();
  // After the pop, the size is the index key() used for this object; the next object at this depth
  // must find the list empty.
  if (o.sorted) seen_[open_.size()].clear();
  size_t n = values_.size() - o.first;
  Value v;
  if (o.object) {
    Member* members = doc_.arena->make<Member>(n);
    std::uninitialized_copy(values_.begin() + static_cast<ptrdiff_t>(o.first), values_.end(), members);
    v = Value::makeObject(members, n);
  } else {
    Value* items = doc_.arena->make<Value>(n);
    for (size_t i = 0; i < n; ++i) new (items + i) Value(values_[o.first + i].value);
    v = Value::makeArray(items, n);
  }
  // The container's values, now copied to the arena, give way to the container itself as one value
  // of its parent.
  values_.resize(o.first);
  if (open_.empty()) doc_.root = v;
  else values_.push_back({o.key, v});
}

}  // namespace plat::art
