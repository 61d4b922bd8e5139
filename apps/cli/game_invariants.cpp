// What must hold in our game whatever the player does, read through plat::Game::getField by
// name and from the clips on the main timeline:
//   score       the score is 7 times the counted seconds;
//   clock       the clock's text shows the counted seconds as MM:SS, and so do min and sec;
//   hold        no second is counted while a hold of the play clock is on (not begun or over,
//               a video advert on screen, in the background, paused, offline, the hint
//               dialog, an advert break);
//   lock        input is never left locked: the main timeline's pointer switches are not off
//               for longer than any sequence of the game keeps them off;
//   rise        the taken, clue, solved, door and used fields only rise within a game (a new
//               game sets them all back at once);
//   count       no counter of a counted kind goes below 0;
//   bar         an icon is shown in the bar's column only for an item that is taken (a counted
//               kind: whose count is above 0), and a counted kind with a count has its icon
//               there once its flight has had time to end;
//   pause       the pause button shows its paused frame exactly when the pause overlay is up
//               and the game is paused.
#include <charconv>
#include <map>
#include <set>

#include "apps/cli/monkey.h"
#include "inventory/items.h"
#include "shell/game_state.h"

namespace cli {

namespace {

#define ESCAPE_NAME(name) #name,
const char* const kRising[] = {ESCAPE_TAKEN_FLAGS(ESCAPE_NAME) ESCAPE_CLUE_FLAGS(ESCAPE_NAME) ESCAPE_SOLVED_FLAGS(
    ESCAPE_NAME) ESCAPE_DOOR_FLAGS(ESCAPE_NAME) ESCAPE_USED_FLAGS(ESCAPE_NAME)};
const char* const kCounters[] = {ESCAPE_COUNTERS(ESCAPE_NAME)};
#undef ESCAPE_NAME

// The longest the input stays locked in play: the binocular's look through the window
// (5.7 s), a fade (0.2 s), the end sequence; with room to spare.
constexpr double kLongestLock = 20000;
// The longest a taken item's icon is on its way into the bar (the showcase and the flight).
constexpr double kLongestFlight = 3000;
// The bar's visible column, in the icons' coordinates.
constexpr double kColumnLeft = 0, kColumnRight = 84;

std::string twoDigits(int n) {
  std::string t = std::to_string(n);
  return t.size() < 2 ? "0" + t : t;
}

// The name of the state field behind a member pointer.
std::string fieldName(int escape::GameState::* member) {
  for (const escape::StateField& f : escape::stateFields())
    if (const auto* m = std::get_if<int escape::GameState::*>(&f.member); m && *m == member) return f.name;
  return "";
}

class GameInvariants : public Invariants {
 public:
  GameInvariants() {
    for (const escape::ItemRow& row : escape::itemTable())
      items_.push_back({row.n, row.kind == escape::ItemKind::Counted ? kCounters[row.counter] : fieldName(row.taken),
                        row.kind == escape::ItemKind::Counted});
  }

  std::string check(plat::Stage& stage, plat::Game* game, bool betweenFrames) override {
    expect_.clear();
    if (!game) return "";
    plat::Clip& main = stage.root();
    const int seconds = number(*game, "timerunss");
    // score
    const int score = number(*game, "score");
    if (on("score") && score != 7 * seconds) {
      expect_ = "expect score " + std::to_string(7 * seconds);
      return "score: the score is " + std::to_string(score) + " after " + std::to_string(seconds) + " counted seconds";
    }
    // hold: a second counted while a hold was on before and after it
    std::string hold = holdOn(main, *game);
    if (on("hold") && seconds > seconds_ && !hold.empty() && !hold_.empty()) {
      expect_ = "expect timerunss " + std::to_string(seconds_);
      return "hold: the play clock counted from " + std::to_string(seconds_) + " to " + std::to_string(seconds) +
             " seconds while " + hold;
    }
    seconds_ = seconds;
    hold_ = hold;
    // clock
    if (on("clock") && seconds > 0) {
      const std::string shown = twoDigits(seconds / 60) + ":" + twoDigits(seconds % 60);
      plat::Clip* text = main.child("timer_txt");
      if (text && text->text != shown) {
        expect_ = "expect-text timer_txt " + shown;
        return "clock: the clock shows \"" + text->text + "\" after " + std::to_string(seconds) + " counted seconds";
      }
      if (field(*game, "min") + ":" + field(*game, "sec") != shown)
        return "clock: min and sec are " + field(*game, "min") + ":" + field(*game, "sec") + " after " +
               std::to_string(seconds) + " counted seconds";
    }
    // lock
    const bool locked = !main.mouseEnabled && !main.mouseChildren;
    if (!locked) lockedSince_ = -1;
    else if (lockedSince_ < 0) lockedSince_ = stage.now();
    else if (on("lock") && stage.now() - lockedSince_ > kLongestLock)
      return "lock: input has been locked for " + std::to_string(static_cast<long long>(stage.now() - lockedSince_)) +
             " ms (since " + std::to_string(static_cast<long long>(lockedSince_)) + " ms)";
    if (betweenFrames) return "";
    return stepInvariants(stage, *game);
  }

  std::string expectation() const override { return expect_; }
  void mute(const std::string& kind) override { muted_.insert(kind); }

 private:
  struct Item { int n; std::string field; bool counted; };
  std::vector<Item> items_;
  std::map<std::string, int> risen_;
  int seconds_ = 0;
  std::string hold_ = "not begun";
  double lockedSince_ = -1;
  std::map<int, double> missing_;  // since when a counted kind's icon has been missing
  std::string expect_;
  std::set<std::string> muted_;
  bool on(const std::string& kind) const { return !muted_.count(kind); }

  static std::string field(const plat::Game& game, const std::string& name) {
    std::string v;
    game.getField(name, v);
    return v;
  }
  static int number(const plat::Game& game, const std::string& name) {
    std::string v = field(game, name);
    if (v == "true") return 1;
    int n = 0;
    std::from_chars(v.data(), v.data() + v.size(), n);
    return n;
  }

  // The first hold of the play clock that is on, "" when none.
  static std::string holdOn(plat::Clip& main, const plat::Game& game) {
    if (field(game, "gametimeStart") != "true") return "play has not begun or is over";
    if (field(game, "timeback") == "true") return "a video advert is on screen";
    if (field(game, "timedeactive") == "true") return "in the background";
    if (field(game, "gametimePause") == "true") return "paused";
    if (field(game, "monVal") == "true") return "offline";
    if (field(game, "Hint_clicked") == "true") return "the hint dialog is open";
    if (plat::Clip* breakHolder = main.child("nMc"); breakHolder && breakHolder->atLabel("adv")) return "an advert break runs";
    return "";
  }

  std::string stepInvariants(plat::Stage& stage, const plat::Game& game) {
    // rise, with a new game setting every field back at once
    std::map<std::string, int> now;
    bool allBack = number(game, "timerunss") == 0;
    for (const char* name : kRising) {
      now[name] = number(game, name);
      allBack = allBack && now[name] == 0;
    }
    if (!allBack && on("rise"))
      for (const auto& [name, value] : now)
        if (auto was = risen_.find(name); was != risen_.end() && value < was->second) {
          expect_ = "expect " + name + " " + field(game, name);
          return "rise: " + name + " fell from " + std::to_string(was->second) + " to " + std::to_string(value);
        }
    risen_ = std::move(now);
    // count
    for (const char* name : kCounters)
      if (on("count") && number(game, name) < 0) return std::string("count: ") + name + " is " + field(game, name);
    // bar
    if (plat::Clip* content = on("bar") ? stage.find("pannals.content") : nullptr) {
      for (const Item& item : items_) {
        plat::Clip* icon = content->child(escape::iconName(item.n));
        const bool held = icon && icon->visible && icon->x >= kColumnLeft && icon->x <= kColumnRight;
        const int have = item.field.empty() ? 0 : number(game, item.field);
        if (held && have <= 0)
          return "bar: icon " + escape::iconName(item.n) + " stands in the bar at x " + std::to_string(icon->x) + " while " +
                 item.field + " is " + field(game, item.field);
        // A piece counts at once and its icon arrives with its flight: a moment apart.
        double& since = missing_[item.n];
        if (!(item.counted && have > 0 && !held)) since = -1;
        else if (since < 0) since = stage.now();
        else if (stage.now() - since > kLongestFlight)
          return "bar: " + item.field + " has been " + std::to_string(have) + " for " +
                 std::to_string(static_cast<long long>(stage.now() - since)) + " ms but icon " +
                 escape::iconName(item.n) + " is not in the bar";
      }
    }
    // pause
    plat::Clip& main = stage.root();
    plat::Clip* button = main.child("pause_btn");
    plat::Clip* overlay = main.child("pauseBg");
    if (on("pause") && button && overlay) {
      const bool pausedFrame = button->currentFrame() == 2, paused = field(game, "gametimePause") == "true";
      if (pausedFrame != overlay->visible || overlay->visible != paused)
        return std::string("pause: the pause button is on frame ") + std::to_string(button->currentFrame()) +
               ", the overlay is " + (overlay->visible ? "up" : "down") + " and gametimePause is " +
               (paused ? "true" : "false");
    }
    return "";
  }
};

}  // namespace

std::unique_ptr<Invariants> gameInvariants() { return std::make_unique<GameInvariants>(); }

}  // namespace cli
