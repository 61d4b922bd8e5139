// The play record's stored form: the marks of its entries in one table, read by the writer
// and the reader alike.
#include "platform/play_record.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace plat {

namespace {

using Kind = PlayEntry::Kind;

// The two alphabets share no character, so a digit alone tells whether its number goes on, and
// numbers need no separator between them. Both hold kBase characters, and a character's index is
// its value.
constexpr char kEnd[] = "0123456789abcdefghijklmnopqrstu";        // a last digit
constexpr char kMore[] = "vwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";       // a digit with more to follow
constexpr uint64_t kBase = 31;
constexpr int64_t kGridLimit = int64_t(1) << 31;  // 1/16 units either side of 0
// The longest single run the reader takes. It is small enough that adding one run to a total still
// under kMaxRecordFrames cannot wrap 64 bits.
constexpr uint64_t kMaxFrames = uint64_t(1) << 40;
constexpr double kMaxStepMs = 3600000;  // a scenario's longest wait
constexpr uint64_t kMaxRecordFrames = uint64_t(1) << 24;  // some 90 hours at 50 frames a second

// What follows a mark.
enum class Args {
  None,    // nothing
  Count,   // a number
  Delta,   // DX DY
  Bits,    // a double
  OffGrid, // which pointer event, X, Y
  Text,    // a text
};

// One row of the format's table. The reader looks a row up by its character, the writer by its
// kind and arguments.
struct Mark {
  char c;
  Kind kind;
  Args args;
  const char* fixed;  // Frames: the count of a mark that carries none; CanContinue: the answer
};

// Characters must differ from row to row. Both CanContinue rows have the same kind and arguments,
// so markOf can only find the first; add() picks between them itself.
const Mark kMarks[] = {
    {'.', Kind::Frames, Args::Count, nullptr},
    {',', Kind::Frames, Args::None, "1"},
    {'~', Kind::Step, Args::Bits, nullptr},
    {'(', Kind::Down, Args::Delta, nullptr},
    {'^', Kind::Move, Args::Delta, nullptr},
    {')', Kind::Up, Args::Delta, nullptr},
    {'[', Kind::Down, Args::None, nullptr},
    {']', Kind::Up, Args::None, nullptr},
    {'@', Kind::Down, Args::OffGrid, nullptr},  // the kind comes with it
    {'!', Kind::Outside, Args::Count, nullptr},
    {'$', Kind::Service, Args::Text, nullptr},
    {'=', Kind::Set, Args::Text, nullptr},
    {'&', Kind::Continued, Args::None, nullptr},
    {'?', Kind::Network, Args::Text, nullptr},
    {'*', Kind::Architecture, Args::Text, nullptr},
    {'#', Kind::StoreOpened, Args::Text, nullptr},
    {'+', Kind::CanContinue, Args::None, "1"},
    {'-', Kind::CanContinue, Args::None, "0"},
};

// The index is the number stored after '@', so this order must match the 0, 1, 2 that add() writes
// for Down, Move and Up.
const Kind kPointerKinds[] = {Kind::Down, Kind::Move, Kind::Up};

// A double's bits and back (the wasm toolchain's library has no std::bit_cast).
uint64_t bitsOf(double v) {
  uint64_t b = 0;
  std::memcpy(&b, &v, sizeof b);
  return b;
}
double ofBits(uint64_t b) {
  double v = 0;
  std::memcpy(&v, &b, sizeof v);
  return v;
}

bool isPointer(Kind k) { return k == Kind::Down || k == Kind::Move || k == Kind::Up; }

// The mark of an entry: the first row of its kind and arguments.
const Mark& markOf(Kind kind, Args args) {
  for (const Mark& m : kMarks)
    if (m.kind == kind && m.args == args) return m;
  return kMarks[0];
}

// Base 31, lowest digit first, with only the last digit taken from kEnd. 100 is 7 + 3 * 31 and
// becomes "C3"; 0 becomes "0".
void putNumber(std::string& out, uint64_t v) {
  while (v >= kBase) {
    out += kMore[v % kBase];
    v /= kBase;
  }
  out += kEnd[v];
}

// Folds the sign into the lowest bit so that small steps either way stay short: 0, -1, 1, -2
// become 0, 1, 2, 3. Steps of -15 to 15 sixteenths thus take one digit.
uint64_t zigzag(int64_t v) { return (uint64_t(v) << 1) ^ uint64_t(v >> 63); }
int64_t unzigzag(uint64_t v) { return int64_t(v >> 1) ^ -int64_t(v & 1); }

// '%' and ';' have a meaning inside a stored text, so they cannot stand for themselves. The reader
// applies the same test and refuses a raw byte that should have been escaped.
bool escaped(unsigned char c) { return c < ' ' || c > '~' || c == '%' || c == ';' || c == '"' || c == '\\'; }

// An escape is '%' and two uppercase hex digits, and ';' ends the text: "a;b" is stored as
// "a%3Bb;". An empty text is just ";".
void putText(std::string& out, std::string_view text) {
  static const char hex[] = "0123456789ABCDEF";
  for (char ch : text) {
    // Without the cast a byte above 127 could be negative where char is signed, and the shift
    // below would index before the hex table.
    const auto c = static_cast<unsigned char>(ch);
    if (!escaped(c)) {
      out += ch;
      continue;
    }
    out += '%';
    out += hex[c >> 4];
    out += hex[c & 15];
  }
  out += ';';
}

// A coordinate on the 1/16 grid, when it is one.
std::optional<int64_t> grid(double v) {
  const double g = v * 16;  // exact: a power of two
  // The comparison is negated so that NaN fails it too. 2.5 gives 40; 0.1 gives 1.6, which is not
  // whole, so it has no place on the grid.
  if (!(std::fabs(g) < double(kGridLimit)) || g != std::floor(g)) return std::nullopt;
  return int64_t(g);
}

// FNV-1a over bytes, going on from h. Hashing two pieces in turn gives the same value as hashing
// them joined, which lets the check grow with the body.
uint64_t fnv(uint64_t h, std::string_view bytes) {
  for (char c : bytes) {
    h ^= static_cast<unsigned char>(c);
    h *= 0x100000001b3ULL;
  }
  return h;
}

// Lowercase and padded with zeros to 16 digits, the only form that hexValue in read() accepts.
std::string hex16(uint64_t v) {
  char out[20];
  std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(v));
  return out;
}

// Reads the entries of a record, strictly: anything it does not expect is damage.
struct Reader {
  std::string_view s;
  size_t i = 0;
  int64_t lastX = 0, lastY = 0;
  std::string why;

  // Returns false so that a caller can fail and return in one statement. The position is the next
  // unread byte, usually just past the one at fault.
  bool fail(const std::string& what) {
    why = what + " at byte " + std::to_string(i);
    return false;
  }

  bool number(uint64_t& v) {
    v = 0;
    uint64_t scale = 1;
    for (int digits = 0; digits < 14; ++digits) {
      if (i >= s.size()) return fail("a number is cut off");
      const char c = s[i++];
      // strchr also finds the terminating zero of its string, so a zero byte in the record would
      // pass for a digit if it were not ruled out first.
      const char* end = c ? std::strchr(kEnd, c) : nullptr;
      const char* more = end || !c ? nullptr : std::strchr(kMore, c);
      if (!end && !more) return fail("a number is cut off");
      const uint64_t d = uint64_t(end ? end - kEnd : more - kMore);
      // Thirteen digits hold any 64-bit value, and by the fourteenth the scale itself has wrapped.
      // The test below could not be relied on there, so only a zero digit gets through.
      if (digits == 13 && d > 0) return fail("a number is too large");
      // Divides instead of multiplying, so the test for overflow cannot itself overflow.
      if (d > (UINT64_MAX - v) / scale) return fail("a number is too large");
      v += d * scale;
      if (end) return true;
      scale *= kBase;
    }
    return fail("a number is too large");
  }

  bool bits(double& v) {
    uint64_t b = 0;
    if (!number(b)) return false;
    v = ofBits(b);
    if (!std::isfinite(v)) return fail("a number is not finite");
    return true;
  }

  bool text(std::string& out) {
    out.clear();
    for (;;) {
      if (i >= s.size()) return fail("a text does not end");
      const char c = s[i++];
      if (c == ';') return true;
      if (c != '%') {
        if (escaped(static_cast<unsigned char>(c))) return fail("a text holds a byte it should escape");
        out += c;
        continue;
      }
      // Makes sure of both hex digits at once, so the loop below can read them without checking
      // for the end.
      if (i + 2 > s.size()) return fail("a text does not end");
      int v = 0;
      for (int k = 0; k < 2; ++k) {
        const char h = s[i++];
        const int d = h >= '0' && h <= '9' ? h - '0' : h >= 'A' && h <= 'F' ? h - 'A' + 10 : -1;
        if (d < 0) return fail("a text has a broken escape");
        v = v * 16 + d;
      }
      out += static_cast<char>(v);
    }
  }

  // Takes an absolute position in sixteenths and makes it the base of the next step. The bounds
  // are those of grid(), so a position the writer puts on the grid is accepted here.
  bool point(PlayEntry& e, int64_t gx, int64_t gy) {
    if (gx <= -kGridLimit || gx >= kGridLimit || gy <= -kGridLimit || gy >= kGridLimit)
      return fail("the pointer leaves the grid");
    lastX = gx;
    lastY = gy;
    e.x = double(gx) / 16;
    e.y = double(gy) / 16;
    return true;
  }

  // Needs at least one unread byte; the loop in read() sees to that. On failure the entry may be
  // half filled and why holds the reason.
  bool entry(PlayEntry& e) {
    const char c = s[i++];
    const Mark* mark = nullptr;
    for (const Mark& m : kMarks)
      if (m.c == c) mark = &m;
    if (!mark) return fail(std::string("an unknown mark '") + (c >= ' ' && c <= '~' ? std::string(1, c) : "?") + "'");
    e = PlayEntry{};
    e.kind = mark->kind;
    switch (mark->args) {
      case Args::None:
        if (e.kind == Kind::Frames) e.n = 1;
        if (mark->fixed && e.kind == Kind::CanContinue) e.text = mark->fixed;
        // '[' and ']' mean a press or release at the last grid position, so they carry no
        // coordinates.
        if (isPointer(e.kind)) return point(e, lastX, lastY);
        return true;
      case Args::Count:
        if (!number(e.n)) return false;
        if (e.kind == Kind::Frames && (e.n == 0 || e.n > kMaxFrames)) return fail("a run of frames out of range");
        if (e.kind == Kind::Outside && e.n > 255) return fail("an unknown moment");
        return true;
      case Args::Delta: {
        uint64_t dx = 0, dy = 0;
        if (!number(dx) || !number(dy)) return false;
        const int64_t ddx = unzigzag(dx), ddy = unzigzag(dy);
        // Two positions on the grid lie less than twice the limit apart. Refusing larger steps
        // here also keeps the additions below from overflowing.
        if (ddx <= -2 * kGridLimit || ddx >= 2 * kGridLimit || ddy <= -2 * kGridLimit || ddy >= 2 * kGridLimit)
          return fail("the pointer leaves the grid");
        return point(e, lastX + ddx, lastY + ddy);
      }
      case Args::Bits:
        if (!bits(e.x)) return false;
        if (e.x < 0 || e.x > kMaxStepMs) return fail("a step of the clock out of range");
        return true;
      case Args::OffGrid: {
        uint64_t which = 0;
        // The number indexes kPointerKinds, so it must be checked before use.
        if (!number(which) || which > 2) return which > 2 ? fail("an unknown pointer event") : false;
        e.kind = kPointerKinds[which];
        // Leaves lastX and lastY alone, as add() does for such an event; the next step still
        // counts from the last position that was on the grid.
        return bits(e.x) && bits(e.y);
      }
      case Args::Text:
        return text(e.text);
    }
    return fail("an unknown mark");
  }
};

}  // namespace

// The one way bytes enter the body, so that check_ stays the hash of exactly what body_ holds.
void PlayRecord::put(std::string_view bytes) {
  body_ += bytes;
  check_ = fnv(check_, bytes);
}

// Only counts: the frame stays in the open run until another kind of entry closes it.
void PlayRecord::frame() {
  if (full_) return;
  ++run_;
  ++version_;
}

// The open run as it would be stored: nothing for 0, "," for 1, and for 50 the mark and number
// ".O1". That is at most 14 bytes, one mark and 13 digits.
std::string PlayRecord::runText() const {
  std::string out;
  if (run_ == 1) {
    out += markOf(Kind::Frames, Args::None).c;
  } else if (run_ > 1) {
    out += markOf(Kind::Frames, Args::Count).c;
    putNumber(out, run_);
  }
  return out;
}

void PlayRecord::flushRun() {
  if (run_ == 0) return;
  put(runText());
  run_ = 0;
}

// Frames join the open run; any other entry first closes that run, so the body keeps the order in
// which things happened. Once the record is full, entries are dropped and what it holds stays a
// readable beginning.
void PlayRecord::add(const PlayEntry& e) {
  if (full_) return;
  if (e.kind == Kind::Frames) {
    run_ += e.n;
    ++version_;
    return;
  }
  flushRun();
  std::string out;
  if (isPointer(e.kind)) {
    const std::optional<int64_t> gx = grid(e.x), gy = grid(e.y);
    // One coordinate off the grid is enough to store both as the bits of their doubles, which
    // keeps them exact.
    if (!gx || !gy) {
      out += markOf(Kind::Down, Args::OffGrid).c;
      putNumber(out, e.kind == Kind::Down ? 0 : e.kind == Kind::Move ? 1 : 2);
      putNumber(out, bitsOf(e.x));
      putNumber(out, bitsOf(e.y));
    } else if (*gx == lastX_ && *gy == lastY_ && e.kind != Kind::Move) {
      out += markOf(e.kind, Args::None).c;
    } else {
      out += markOf(e.kind, Args::Delta).c;
      putNumber(out, zigzag(*gx - lastX_));
      putNumber(out, zigzag(*gy - lastY_));
      lastX_ = *gx;
      lastY_ = *gy;
    }
  } else {
    switch (e.kind) {
      case Kind::Step:
        out += markOf(e.kind, Args::Bits).c;
        putNumber(out, bitsOf(e.x));
        break;
      case Kind::Outside:
        out += markOf(e.kind, Args::Count).c;
        putNumber(out, e.n);
        break;
      case Kind::Continued:
        out += markOf(e.kind, Args::None).c;
        break;
      case Kind::CanContinue:
        out += e.text == "1" ? '+' : '-';
        break;
      default:
        out += markOf(e.kind, Args::Text).c;
        putText(out, e.text);
        break;
    }
  }
  // An entry goes in whole or not at all. The run flushed above may already have carried the body
  // a few bytes past the bound, which read() allows for.
  if (body_.size() + out.size() > kMaxBytes) {
    full_ = true;
    return;
  }
  put(out);
  ++version_;
  // Frames returned earlier, so this counts the other entries except pointer moves.
  if (e.kind != Kind::Move) ++inputs_;
}

std::string PlayRecord::entries() const { return body_ + runText(); }

// Adds the open run to the text and carries the check on over it, but changes nothing in the
// record, so it can be called while recording goes on.
std::string PlayRecord::text(uint64_t endHash) const {
  const std::string run = runText();
  const std::string head = "R1." + hex16(build_) + "." + hex16(endHash) + "." + hex16(fnv(check_, run)) +
                           "." + std::to_string(body_.size() + run.size()) + ":";
  std::string out;
  out.reserve(head.size() + body_.size() + run.size());
  return out.append(head).append(body_).append(run);
}

// Checks run from the outside in: format, heading, build, size, check, then the entries one by
// one. The first to fail sets why and gives no result, so a caller gets either the full record or
// none of it.
std::optional<PlayRecord::Read> PlayRecord::read(std::string_view text, uint64_t build, std::string& why) {
  // R1.BUILD.HASH.CHECK.LENGTH:
  auto field = [&text](size_t& at, char end, std::string_view& out) {
    const size_t stop = text.find(end, at);
    if (stop == std::string_view::npos || stop - at > 20) return false;
    out = text.substr(at, stop - at);
    at = stop + 1;
    return true;
  };
  auto hexValue = [](std::string_view h, uint64_t& v) {
    if (h.size() != 16) return false;
    v = 0;
    for (char c : h) {
      const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
      if (d < 0) return false;
      v = v * 16 + uint64_t(d);
    }
    return true;
  };
  if (text.substr(0, 3) != "R1.") {
    why = text.substr(0, 1) == "R" ? "it is of another format" : "it is not a play record";
    return std::nullopt;
  }
  size_t at = 3;
  std::string_view b, h, c, n;
  uint64_t written = 0, endHash = 0, check = 0;
  if (!field(at, '.', b) || !field(at, '.', h) || !field(at, '.', c) || !field(at, ':', n) ||
      !hexValue(b, written) || !hexValue(h, endHash) || !hexValue(c, check) || n.empty() ||
      n.find_first_not_of("0123456789") != std::string_view::npos) {
    why = "it is damaged: its heading cannot be read";
    return std::nullopt;
  }
  if (written != build) {
    why = "it was written by another build (" + std::string(b) + ", this is " + hex16(build) + ")";
    return std::nullopt;
  }
  const std::string_view body = text.substr(at);
  if (body.size() > kMaxBytes + 16) {  // the bound, and the open run of frames beyond it
    why = "it is damaged: it is longer than a record is kept";
    return std::nullopt;
  }
  const size_t length = std::strtoull(std::string(n).c_str(), nullptr, 10);
  // Tested before the check, because a record that lost its end would fail that too and be
  // reported as damaged instead of cut short.
  if (body.size() < length) {
    why = "it is cut short (" + std::to_string(body.size()) + " of " + std::to_string(length) + " bytes)";
    return std::nullopt;
  }
  // The seed is the FNV-1a starting value; check_ has to start from the same one for the two
  // hashes to agree.
  if (body.size() > length || fnv(0xcbf29ce484222325ULL, body) != check) {
    why = "it is damaged: its entries do not match their check";
    return std::nullopt;
  }
  Read out;
  out.body = std::string(body);
  out.endHash = endHash;
  // The pointer starts at 0, 0, the base from which the first step is counted.
  Reader r{body, 0, 0, 0, {}};
  uint64_t frames = 0;
  while (r.i < body.size()) {
    PlayEntry e;
    if (!r.entry(e)) {
      why = "it is damaged: " + r.why;
      return std::nullopt;
    }
    // Replaying takes time in proportion to the frames: no game is played this long.
    if (e.kind == Kind::Frames && (frames += e.n) > kMaxRecordFrames) {
      why = "it is damaged: it holds more time than a game is played";
      return std::nullopt;
    }
    // A writer joins the frames that pass between two entries into one run.
    if (e.kind == Kind::Frames && !out.entries.empty() && out.entries.back().kind == Kind::Frames) {
      why = "it is damaged: two runs of frames in a row at byte " + std::to_string(r.i);
      return std::nullopt;
    }
    out.entries.push_back(std::move(e));
  }
  return out;
}

}  // namespace plat
