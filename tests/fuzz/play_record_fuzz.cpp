// The play record's reader on any entries, under a heading that matches them (so that the
// fuzzer reaches the entries, not only the check): a reason when they cannot be read, and
// when they can, entries that write and read back as themselves.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/play_record.h"

namespace {

constexpr uint64_t kBuild = 0x0123456789abcdefULL;

std::string stored(const std::string& body) {
  uint64_t h = 0xcbf29ce484222325ULL;
  for (char c : body) h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
  char head[80];
  std::snprintf(head, sizeof head, "R1.%016llx.%016llx.%016llx.%zu:", static_cast<unsigned long long>(kBuild), 0ULL,
                static_cast<unsigned long long>(h), body.size());
  return head + body;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string body(reinterpret_cast<const char*>(data), size);
  std::string why;
  auto read = plat::PlayRecord::read(stored(body), kBuild, why);
  if (!read) {
    if (why.rfind("it is damaged: ", 0) != 0) __builtin_trap();
    return 0;
  }
  plat::PlayRecord again(kBuild);
  for (const plat::PlayEntry& e : read->entries) again.add(e);
  if (again.full()) return 0;  // more than a record keeps: nothing to compare
  auto back = plat::PlayRecord::read(again.text(0), kBuild, why);
  if (!back || back->entries != read->entries) __builtin_trap();
  return 0;
}
