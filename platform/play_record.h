// The play record: every input one run of a game was fed and every answer the outside gave
// it, in the order they came, their times counted in frames of the stage from the launch. Fed
// back from the launch (platform/feed.h) it makes the same game to the bit: a game is kept as
// its record and continued by replaying it.
//
// Stored as one line of printable ASCII with neither quote nor backslash, so that it goes into
// a JSON store as it is:
//
//   R1.BUILD.HASH.CHECK.LENGTH:ENTRIES
//
// BUILD is the build that wrote it (the art and the code, 16 hex digits): another build's
// record is refused, since its game need not follow it. HASH is the state hash where the record
// ends (16 hex digits): a replay that ends elsewhere did not make the same game. CHECK (16 hex
// digits, FNV-1a) and LENGTH (decimal bytes) cover ENTRIES, so that a record cut short or
// damaged is told apart from a shorter game.
//
// ENTRIES: each a mark and its arguments, with no separator. A number is a whole number in base
// 31, lowest digit first: "0"-"9" and "a"-"u" end it, "v"-"z" and "A"-"Z" are the digits 0 to
// 30 with more to follow. Signed numbers are zig-zagged (0, -1, 1, -2 ... as 0, 1, 2, 3 ...).
// A double is written as the number of its bits, so it reads back exactly. A text ends with
// ';'; '%' and two hex digits stand for '%', ';', '"', '\' and every byte outside ' ' to '~'.
//
//   mark     entry                                   arguments
//   .        N frames pass                           N (at least 1)
//   ,        one frame passes
//   ~        the clock advances by exactly MS        MS (a double)
//   ( ^ )    pointer down, move, up                  DX DY: signed, in 1/16 of a stage unit
//                                                    from where the pointer was last
//   [ ]      pointer down, up where it was last
//   @        a pointer event off the 1/16 grid       0 down | 1 move | 2 up, X, Y (doubles)
//   !        a moment of the outside                 N (plat::Outside)
//   $        a scripted service command              text: NAME EVENT ARGS, spaces in a token escaped
//   =        test set-up: a game field is set        text: FIELD VALUE
//   &        the game was continued here
//   ?        answer: the network interfaces          text: "-" (cannot be read), or NAME=0|1 ...
//   *        answer: the processor architecture      text
//   #        answer: a store as it was opened        text: NAME, a space, its JSON
//   + -      answer: a game can be continued, or not
//
// The pointer starts at 0 0. Frames are never joined across another entry: an answer given
// during a frame follows the run that frame ends, which is how a replay knows the frame asks;
// and two runs never stand in a row (a reader takes that for damage).
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plat {

struct PlayEntry {
  enum class Kind : uint8_t {
    Frames, Step, Down, Move, Up, Outside, Service, Set, Continued,  // inputs
    Network, Architecture, StoreOpened, CanContinue                  // answers
  };
  Kind kind = Kind::Frames;
  uint64_t n = 0;        // Frames: how many; Outside: the moment
  double x = 0, y = 0;   // pointer events: the point; Step: the milliseconds in x
  std::string text;      // Service, Set and the answers (CanContinue: "1" or "0")
  bool isAnswer() const { return kind >= Kind::Network; }
  bool operator==(const PlayEntry&) const = default;
};

class PlayRecord {
 public:
  // A game of an hour of play, many times over; a record that would grow beyond this stops
  // (full()), so that what is kept stays bounded.
  static constexpr size_t kMaxBytes = 256 * 1024;

  explicit PlayRecord(uint64_t build = 0) : build_(build) {}

  void frame();                      // one more frame passes
  void add(const PlayEntry& entry);  // any other entry (a Frames entry adds its frames)
  bool full() const { return full_; }

  // The stored form, ending at `endHash`.
  std::string text(uint64_t endHash) const;
  // The entries as text (what CHECK and LENGTH cover), the open run of frames included.
  std::string entries() const;
  size_t size() const { return body_.size() + 6; }  // about: the open run takes a few bytes
  uint64_t build() const { return build_; }
  // Grows with every change; `inputs` only with entries other than frames and pointer moves.
  uint64_t version() const { return version_; }
  uint64_t inputs() const { return inputs_; }

  struct Read {
    std::vector<PlayEntry> entries;
    std::string body;      // ENTRIES as stored
    uint64_t endHash = 0;
  };
  // Reads a stored record written by `build`; nullopt with the reason in `why` ("it was written
  // by another build", "it is cut short", "it is damaged: ...") when it cannot be replayed.
  static std::optional<Read> read(std::string_view text, uint64_t build, std::string& why);

 private:
  void put(std::string_view bytes);
  std::string runText() const;  // the open run of frames as it will be written
  void flushRun();

  uint64_t build_;
  std::string body_;
  uint64_t check_ = 0xcbf29ce484222325ULL;  // FNV-1a over body_
  uint64_t run_ = 0;                       // frames since the last entry
  int64_t lastX_ = 0, lastY_ = 0;          // where the pointer was last, in 1/16 units
  uint64_t version_ = 0, inputs_ = 0;
  bool full_ = false;
};

}  // namespace plat
