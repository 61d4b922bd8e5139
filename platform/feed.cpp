// The feed: inputs written into the play record before the game hears them, the services that
// record the outside's answers (and give the record's in a replay), and the replay itself.
#include "platform/feed.h"

#include <cmath>

#include "platform/device_events.h"
#include "platform/saved_games.h"
#include "platform/scripted_services.h"

namespace plat {

namespace {

using Kind = PlayEntry::Kind;

constexpr int kOutsideMoments = 5;

uint64_t combine(uint64_t h, uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
  return h;
}

// Tokens of a command or an answer are joined by spaces; a space, '=' or '%' inside one is
// written as '%' and two hex digits (the record escapes everything else it must).
std::string escapeToken(const std::string& t) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  for (char c : t) {
    if (c == ' ' || c == '=' || c == '%') {
      out += '%';
      out += hex[static_cast<unsigned char>(c) >> 4];
      out += hex[c & 15];
    } else {
      out += c;
    }
  }
  return out;
}

std::string unescapeToken(const std::string& t) {
  auto digit = [](char h) { return h >= '0' && h <= '9' ? h - '0' : h >= 'A' && h <= 'F' ? h - 'A' + 10 : -1; };
  std::string out;
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] == '%' && i + 2 < t.size() && digit(t[i + 1]) >= 0 && digit(t[i + 2]) >= 0) {
      out += static_cast<char>(digit(t[i + 1]) * 16 + digit(t[i + 2]));
      i += 2;
    } else {
      out += t[i];
    }
  }
  return out;
}

std::vector<std::string> splitTokens(const std::string& text) {
  std::vector<std::string> out;
  size_t at = 0;
  while (at <= text.size()) {
    size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    out.push_back(unescapeToken(text.substr(at, end - at)));
    at = end + 1;
  }
  return out;
}

std::string joinTokens(const std::vector<std::string>& tokens) {
  std::string out;
  for (const std::string& t : tokens) out += (out.empty() ? "" : " ") + escapeToken(t);
  return out;
}

using Interfaces = std::optional<std::vector<Device::NetworkInterface>>;

std::string networkText(const Interfaces& list) {
  if (!list) return "-";
  std::vector<std::string> tokens;
  for (const Device::NetworkInterface& n : *list) tokens.push_back(escapeToken(n.name) + (n.active ? "=1" : "=0"));
  std::string out;
  for (const std::string& t : tokens) out += (out.empty() ? "" : " ") + t;
  return out;
}

// False for a text networkText never writes.
bool readNetwork(const std::string& text, Interfaces& out) {
  if (text == "-") {
    out = std::nullopt;
    return true;
  }
  std::vector<Device::NetworkInterface> list;
  if (!text.empty()) {
    size_t at = 0;
    while (at <= text.size()) {
      size_t end = text.find(' ', at);
      if (end == std::string::npos) end = text.size();
      const std::string t = text.substr(at, end - at);
      if (t.size() < 2 || t[t.size() - 2] != '=' || (t.back() != '0' && t.back() != '1')) return false;
      list.push_back({unescapeToken(t.substr(0, t.size() - 2)), t.back() == '1'});
      at = end + 1;
    }
  }
  out = std::move(list);
  return true;
}

}  // namespace

uint64_t stateHash(const Stage& stage, const Game* game) {
  uint64_t h = combine(0x45524f4f4d5f5354ULL, stage.stateHash());
  return game ? combine(h, game->stateHash()) : h;
}

// ---- the replay under way ------------------------------------------------------------------

struct Feed::Replay {
  PlayRecord::Read read;
  size_t next = 0;          // the entry the game meets next
  uint64_t framesLeft = 0;  // frames of the run under way after the one passing now
  std::string failure;      // the first way the game left the record
};

// ---- the services around the front end's -----------------------------------------------------

// The device: its answers recorded, its notices passed straight on (the front end's binding
// fires them when a moment is fed, live or replayed), its calls held back in a quiet replay.
class RecordedDevice : public Device {
 public:
  RecordedDevice(std::shared_ptr<Device> inner, Feed& feed) : inner_(std::move(inner)), feed_(feed) {}

  std::optional<std::vector<NetworkInterface>> networkInterfaces() override {
    const std::string text = feed_.answer(Kind::Network, [this] { return networkText(inner_->networkInterfaces()); });
    Interfaces list;
    if (!readNetwork(text, list)) {
      feed_.diverged("the record's network answer cannot be read");
      return inner_->networkInterfaces();
    }
    return list;
  }
  std::string architecture() override {
    return feed_.answer(Kind::Architecture, [this] { return inner_->architecture(); });
  }
  void onNetworkChange(std::function<void()> fn) override { inner_->onNetworkChange(std::move(fn)); }
  void onActivate(std::function<void()> fn) override { inner_->onActivate(std::move(fn)); }
  void onDeactivate(std::function<void()> fn) override { inner_->onDeactivate(std::move(fn)); }
  void onDisplayActivate(std::function<void()> fn) override { inner_->onDisplayActivate(std::move(fn)); }
  void onLaunch(std::function<void()> fn) override { inner_->onLaunch(std::move(fn)); }
  void keepAwake() override {
    if (!quiet()) inner_->keepAwake();
  }
  void quit() override {
    if (!quiet()) inner_->quit();
  }
  void playSound(const std::string& name, std::span<const float> samples, int rate) override {
    if (!quiet()) inner_->playSound(name, samples, rate);
  }
  void stopAllSound() override {
    if (!quiet()) inner_->stopAllSound();
  }

 private:
  bool quiet() const { return feed_.real_ && feed_.replaying(); }
  std::shared_ptr<Device> inner_;
  Feed& feed_;
};

namespace {

class QuietBrowser : public Browser {
 public:
  QuietBrowser(std::shared_ptr<Browser> inner, const Feed& feed, bool real)
      : inner_(std::move(inner)), feed_(feed), real_(real) {}
  void open(const std::string& url) override {
    if (!(real_ && feed_.replaying())) inner_->open(url);
  }

 private:
  std::shared_ptr<Browser> inner_;
  const Feed& feed_;
  bool real_;
};

// A replay says nothing on the console: its lines were said when the game was played.
class QuietConsole : public DebugConsole {
 public:
  QuietConsole(std::shared_ptr<DebugConsole> inner, const Feed& feed) : inner_(std::move(inner)), feed_(feed) {}
  void log(const std::string& line) override {
    if (!feed_.replaying()) inner_->log(line);
  }

 private:
  std::shared_ptr<DebugConsole> inner_;
  const Feed& feed_;
};

// A store opened as it was when the recorded game opened it: its medium's content, noted in
// the record, or in a replay the record's. A replay writes nothing: the medium already holds
// what the game wrote when it was played.
class RecordedStore : public Store {
 public:
  RecordedStore(std::unique_ptr<Store> medium, Contents contents, const Feed& feed)
      : medium_(std::move(medium)), feed_(feed) {
    contents_ = std::move(contents);
    medium_->reportTo([this](const std::string& line) { note(line); });
  }

 protected:
  bool persist(const std::string&) override {
    if (feed_.replaying()) return true;
    medium_->restore(contents_);
    return medium_->write();
  }

 private:
  std::unique_ptr<Store> medium_;
  const Feed& feed_;
};

}  // namespace

class RecordedStores {
 public:
  RecordedStores(StoreOpener inner, Feed& feed) : inner_(std::move(inner)), feed_(feed) {}
  std::unique_ptr<Store> operator()(const std::string& name) const {
    std::unique_ptr<Store> medium = inner_ ? inner_(name) : nullptr;
    if (!medium) medium = std::make_unique<MemoryStore>();
    const std::string key = escapeToken(name);
    const std::string text = feed_.answer(Kind::StoreOpened, [&] { return key + " " + Store::encode(medium->contents()); });
    std::optional<Store::Contents> contents;
    if (text.compare(0, key.size() + 1, key + " ") == 0) contents = Store::decode(text.substr(key.size() + 1));
    if (!contents) {
      feed_.diverged("the record opens another store than \"" + name + "\"");
      contents = medium->contents();
    }
    return std::make_unique<RecordedStore>(std::move(medium), std::move(*contents), feed_);
  }

 private:
  StoreOpener inner_;
  Feed& feed_;
};

// The game's saved game: its question recorded, its moments passed to the front end's keeper.
class RecordedSavedGame : public SavedGame {
 public:
  RecordedSavedGame(std::shared_ptr<SavedGames> keeper, Feed& feed) : keeper_(std::move(keeper)), feed_(feed) {}
  bool canContinue() override {
    return feed_.answer(Kind::CanContinue, [this] { return keeper_ && keeper_->canContinue() ? "1" : "0"; }) == "1";
  }
  void continueGame() override {
    if (keeper_ && !feed_.replaying()) keeper_->ask();
  }
  void gameBegins() override {
    if (keeper_) keeper_->begins(feed_.replaying());
  }
  void gameEnds() override {
    if (keeper_) keeper_->ends(feed_.replaying());
  }
  void onContinue(std::function<void()> land, std::function<bool()> calm) override {
    feed_.setLanding(std::move(land), std::move(calm));
  }

 private:
  std::shared_ptr<SavedGames> keeper_;
  Feed& feed_;
};

// ---- the feed --------------------------------------------------------------------------------

Feed::Bindings Feed::of(ScriptedServices& services) {
  Bindings b;
  b.outside = [s = &services](Outside moment) {
    switch (moment) {
      case Outside::Foreground: s->foreground(); break;
      case Outside::Background: s->background(); break;
      case Outside::Online: s->setOnline(true); break;
      case Outside::Offline: s->setOnline(false); break;
      case Outside::Launch: break;
    }
  };
  b.service = [s = &services](const std::vector<std::string>& c, std::string& error) {
    if (c.size() < 2) {
      error = "a service command takes NAME EVENT";
      return false;
    }
    return s->handle(c[0], c[1], {c.begin() + 2, c.end()}, error);
  };
  return b;
}

Feed::Bindings Feed::of(EventDevice& device) {
  Bindings b;
  b.outside = [d = &device](Outside moment) {
    switch (moment) {
      case Outside::Foreground: d->setActive(true); break;
      case Outside::Background: d->setActive(false); break;
      case Outside::Online: case Outside::Offline: d->networkChanged(); break;
      case Outside::Launch: d->launched(); break;
    }
  };
  return b;
}

Feed::Feed(Stage& stage, Bindings bindings, uint64_t build)
    : stage_(stage), bindings_(std::move(bindings)), record_(build) {}

Feed::~Feed() = default;

Services Feed::wrap(const Services& outside, std::shared_ptr<SavedGames> saved, bool real) {
  real_ = real;
  Services s = outside;
  s.device = std::make_shared<RecordedDevice>(outside.device, *this);
  s.browser = std::make_shared<QuietBrowser>(outside.browser, *this, real);
  s.console = std::make_shared<QuietConsole>(outside.console, *this);
  s.openStore = RecordedStores(outside.openStore, *this);
  s.saved = std::make_shared<RecordedSavedGame>(std::move(saved), *this);
  return s;
}

std::string Feed::answer(Kind kind, const std::function<std::string()>& ask) {
  if (!replay_) {
    std::string text = ask();
    note({kind, 0, 0, 0, text});
    return text;
  }
  Replay& r = *replay_;
  if (r.failure.empty()) {
    if (r.framesLeft > 0) {
      diverged("the game asks the outside in the middle of a run of frames");
    } else if (r.next >= r.read.entries.size() || r.read.entries[r.next].kind != kind) {
      diverged("the game asks the outside what the record does not answer there");
    } else {
      const PlayEntry& e = r.read.entries[r.next++];
      note(e);
      return e.text;
    }
  }
  return ask();  // the replay has failed: the outside answers until it stops
}

void Feed::diverged(const std::string& why) {
  if (replay_ && replay_->failure.empty())
    replay_->failure = why + " (entry " + std::to_string(replay_->next) + " of " +
                       std::to_string(replay_->read.entries.size()) + ")";
}

void Feed::frame() {
  record_.frame();
  stage_.advance(1000.0 / stage_.fps());
}

void Feed::elapsed(double ms) {
  if (!(ms > 0) || !std::isfinite(ms)) return;
  const double period = 1000.0 / stage_.fps();
  pending_ += ms;
  while (pending_ + 1e-9 >= period) {
    pending_ -= period;
    frame();
  }
}

// As a scenario's wait always has: n waits of one frame make the steps of one wait of n.
void Feed::wait(double ms) {
  if (!(ms >= 0) || !std::isfinite(ms)) return;
  const double period = 1000.0 / stage_.fps();
  const double whole = std::floor(ms / period + 1e-9);
  for (double i = 0; i < whole; ++i) frame();
  const double rest = ms - whole * period;
  if (rest > 1e-9) {
    note({Kind::Step, 0, rest, 0, {}});
    stage_.advance(rest);
  }
}

void Feed::pointer(Kind kind, double x, double y) {
  note({kind, 0, x, y, {}});
  if (kind == Kind::Down) {
    down_ = true;
    stage_.pointerDown(x, y);
  } else if (kind == Kind::Move) {
    stage_.pointerMove(x, y);
  } else {
    down_ = false;
    stage_.pointerUp(x, y);
  }
}

void Feed::pointerDown(double x, double y) { pointer(Kind::Down, x, y); }
void Feed::pointerMove(double x, double y) { pointer(Kind::Move, x, y); }
void Feed::pointerUp(double x, double y) { pointer(Kind::Up, x, y); }

void Feed::outside(Outside moment) {
  note({Kind::Outside, uint64_t(moment), 0, 0, {}});
  if (bindings_.outside) bindings_.outside(moment);
}

// Noted before they run, so that an answer they call for follows them; one that fails did so
// when it was played too, and fails the same way in a replay. A push token is a secret: the
// record keeps a stand-in (the game keeps no token, so the replay makes the same game).
bool Feed::service(const std::vector<std::string>& command, std::string& error) {
  std::vector<std::string> kept = command;
  if (ScriptedServices::holdsToken(kept)) kept[2] = ScriptedServices::kHiddenToken;
  note({Kind::Service, 0, 0, 0, joinTokens(kept)});
  if (!bindings_.service) {
    error = "there are no scripted services here";
    return false;
  }
  return bindings_.service(command, error);
}

bool Feed::set(const std::string& field, const std::string& value, std::string& error) {
  note({Kind::Set, 0, 0, 0, escapeToken(field) + " " + value});
  if (!game_) {
    error = "there is no game to hold fields";
    return false;
  }
  return game_->setField(field, value, error);
}

void Feed::setLanding(std::function<void()> land, std::function<bool()> calm) {
  land_ = std::move(land);
  calm_ = std::move(calm);
}

void Feed::land(int maxFrames) {
  if (down_) pointerUp(kOffStage, kOffStage);
  note({Kind::Continued, 0, 0, 0, {}});
  if (land_) land_();
  for (int i = 0; i < maxFrames && calm_ && !calm_(); ++i) frame();
}

// ---- replay ----------------------------------------------------------------------------------

void Feed::beginReplay(PlayRecord::Read read) {
  replay_ = std::make_unique<Replay>();
  replay_->read = std::move(read);
}

bool Feed::feedEntry(const PlayEntry& e, std::string& why) {
  switch (e.kind) {
    case Kind::Frames:
      for (uint64_t k = 0; k < e.n && replay_->failure.empty(); ++k) {
        replay_->framesLeft = e.n - 1 - k;
        frame();
      }
      replay_->framesLeft = 0;
      return true;
    case Kind::Step:
      note(e);
      stage_.advance(e.x);
      return true;
    case Kind::Down: case Kind::Move: case Kind::Up:
      pointer(e.kind, e.x, e.y);
      return true;
    case Kind::Outside:
      if (e.n >= kOutsideMoments) {
        why = "the record holds an unknown moment of the outside";
        return false;
      }
      outside(Outside(e.n));
      return true;
    case Kind::Service: {
      std::string ignored;
      service(splitTokens(e.text), ignored);
      return true;
    }
    case Kind::Set: {
      const size_t space = e.text.find(' ');
      std::string ignored;
      set(unescapeToken(e.text.substr(0, space)), space == std::string::npos ? "" : e.text.substr(space + 1), ignored);
      return true;
    }
    case Kind::Continued:
      note(e);
      if (land_) land_();
      return true;
    default:
      why = "the record answers a question the game did not ask";
      return false;
  }
}

bool Feed::replay(std::string& why) {
  if (!replay_) {
    why = "no record to replay";
    return false;
  }
  Replay& r = *replay_;
  while (r.failure.empty() && r.next < r.read.entries.size()) {
    const PlayEntry e = r.read.entries[r.next++];
    std::string wrong;
    if (!feedEntry(e, wrong)) diverged(wrong);
  }
  std::unique_ptr<Replay> done = std::move(replay_);
  if (!done->failure.empty()) {
    why = done->failure;
    return false;
  }
  if (stateHash() != done->read.endHash) {
    why = "the replay ends in another state than the record's";
    return false;
  }
  if (record_.entries() != done->read.body) {
    why = "the replay writes another record than the one it replayed";
    return false;
  }
  return true;
}

}  // namespace plat
