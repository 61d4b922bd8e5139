// The web front end: the game compiled to WebAssembly. The page (page/main.js) fetches the
// art bundle, hands it over with web_add_art_pack, calls web_start, then drives everything from
// requestAnimationFrame: web_frame(elapsed ms) feeds the real time and draws when something
// changed. Pointer Events arrive in stage coordinates through web_pointer. Everything goes
// through the game host's feed (platform/game_host.h): the game is kept in localStorage as it
// plays ("escape-room:savedGame"), written at the end of each frame and at once when the page
// hides, and built anew when the player continues it. window.game (page/main.js) reaches the
// scenario verbs through web_run and web_state_hash.
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "apps/web/canvas2d.h"
#include "apps/web/prepare.h"
#include "apps/web/web_services.h"
#include "platform/art_pack.h"
#include "platform/game_host.h"
#include "platform/library.h"
#include "platform/scenario.h"
#include "platform/scripted_services.h"
#include "platform/stage.h"
#include "services/browser_ratings.h"
#include "services/stage_video_ads.h"
#include "shell/entry.h"

namespace {

struct App {
  std::vector<std::pair<std::string, std::string>> art;
  std::shared_ptr<const plat::Library> library;
  // With ?services=scripted the game gets the scripted bindings (tests drive them through the
  // scenario verbs); otherwise the browser's. The runner always has its scripted set for the
  // verbs that drive services. Both are made anew with every game the host builds.
  bool useScripted = false;
  std::unique_ptr<plat::GameHost> host;
  plat::ScriptedServices* scripted = nullptr;  // of the current game
  web::WebDevice* device = nullptr;
  std::unique_ptr<plat::ScenarioRunner> runner;
  uint64_t runnerBuilt = 0;  // the host's builds when the runner was made
  bool touchLeftBehind = false;  // the touch that continued a game has not lifted yet
  web::Canvas2D canvas;
  web::Preparer preparer;
  int pixelW = 0, pixelH = 0;
  uint64_t drawnHash = 0;
  bool dirty = true;
  std::string reply;  // the last text handed back to JS
};

App* app = nullptr;

const char* hand(std::string s) {
  app->reply = std::move(s);
  return app->reply.c_str();
}

std::string jsonString(const std::string& s) {
  std::string out = "\"";
  for (unsigned char c : s) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 0x20) {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\u%04x", c);
      out += esc;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "\"";
}

std::string hex(uint64_t v) {
  char out[20];
  std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(v));
  return out;
}

// The bindings of one game: the scripted set, and the browser's unless the page asked for the
// scripted ones; how they take the moments and commands the host feeds.
plat::GameHost::Bindings bindings() {
  auto scripted = std::make_shared<plat::ScriptedServices>();
  // The scripted set's debug lines reach the page's console too.
  scripted->setConsoleSink([](const std::string& line) { web::WebConsole().log(line); });
  auto device = std::make_shared<web::WebDevice>();
  app->scripted = scripted.get();
  app->device = device.get();
  plat::GameHost::Bindings b;
  b.real = !app->useScripted;
  b.services = b.real ? web::webServices(device) : scripted->services();
  b.services.openStore = web::localStorageStores();
  if (!b.real) {
    b.feed = plat::Feed::of(*scripted);
  } else {
    b.feed = plat::Feed::of(*device);  // the device reads navigator.onLine itself
    // The runner's verbs that drive services reach the scripted set, as they always have.
    b.feed.service = plat::Feed::of(*scripted).service;
  }
  b.keep = std::make_shared<std::pair<std::shared_ptr<plat::ScriptedServices>, std::shared_ptr<web::WebDevice>>>(
      scripted, device);
  return b;
}

// The runner of the current game (made anew when the host built another).
plat::ScenarioRunner& runner() {
  if (!app->runner || app->runnerBuilt != app->host->builds()) {
    plat::ScenarioRunner::Hooks hooks;
    hooks.feed = &app->host->feed();
    hooks.stop = [] { return app->host->saved() && app->host->saved()->continueAsked(); };
    app->runner.reset();
    app->runner = std::make_unique<plat::ScenarioRunner>(app->host->stage(), app->host->game(), *app->scripted, hooks);
    app->runnerBuilt = app->host->builds();
  }
  return *app->runner;
}

// After every event fed: a continue the game asked for is carried out, and drawn whole.
void settle() {
  if (app->host->settle()) app->dirty = true;
}

}  // namespace

extern "C" {

// The art bundle (platform/art_pack.h). "" or what is wrong with the bundle.
EMSCRIPTEN_KEEPALIVE const char* web_add_art_pack(const char* data, size_t size) {
  if (!app) app = new App;
  std::optional<plat::ArtFiles> files = plat::readArtPack(std::string_view(data, size));
  if (!files) return hand("the art bundle is cut short");
  for (auto& file : *files) app->art.push_back(std::move(file));
  return hand("");
}

// Builds the clip library from the files handed over; "" or the loader's message. Its drawings
// are built as they are first drawn and, after the first frame, between frames
// (web_build_drawings); web_finish_art then says whether the art holds a fault after all.
EMSCRIPTEN_KEEPALIVE const char* web_load_art() {
  if (!app) app = new App;
  plat::Library::Result loaded = plat::Library::loadDrawingsLater(std::move(app->art));
  app->art = {};
  if (!loaded.library) return hand(loaded.error);
  app->library = loaded.library;
  return hand("");
}

// Builds the next `n` drawings; 1 while some are left to build.
EMSCRIPTEN_KEEPALIVE int web_build_drawings(int n) {
  return app && app->library && app->library->buildDrawings(static_cast<size_t>(std::max(1, n))) ? 1 : 0;
}

// Builds whatever is left; "" or the fault a load of the whole art at once gives.
EMSCRIPTEN_KEEPALIVE const char* web_finish_art() {
  return hand(app && app->library ? app->library->finishLoading() : "");
}

// Builds the services, the stage and the game on the library; "" or the error to show.
EMSCRIPTEN_KEEPALIVE const char* web_start(int scriptedServices) {
  if (!app || !app->library) return hand("the art is not loaded");
  if (app->host) return hand("already started");
  app->useScripted = scriptedServices != 0;
  plat::GameHost::Setup setup;
  setup.library = app->library;
  setup.rootClass = escape::kMainTimeline;
  setup.fps = escape::frameRate();
  setup.build = plat::buildId(*app->library);
  setup.bind = [](plat::Stage&) { return bindings(); };
  setup.complete = [](plat::Stage& stage, plat::Services& services) {
    if (app->useScripted) return;
    // The browser has no video-advert network: the built-in one keeps the hint flow working.
    services.video = std::make_shared<escape::StageVideoAds>(stage);
    // Nor a rating service: the rate buttons open the store's ratings page in a new window.
    services.rating = std::make_shared<escape::BrowserRatings>(services.browser);
  };
  setup.makeGame = [](plat::Stage& stage, plat::Services& services) { return escape::createGame(stage, services); };
  setup.savedStore = web::localStorageStores()(plat::SavedGames::kStoreName);
  setup.launch = !app->useScripted;
  // A continue is a tap: the page is in front; the browser says how the network is now.
  setup.refresh = [](plat::Feed& feed) {
    feed.outside(plat::Outside::Foreground);
    if (app->useScripted) return;
    auto list = app->device->networkInterfaces();
    feed.outside(list && !list->empty() && (*list)[0].active ? plat::Outside::Online : plat::Outside::Offline);
  };
  app->host = std::make_unique<plat::GameHost>(std::move(setup));
  std::string error;
  if (!app->host->start(error)) return hand(error);
  return hand("");
}

EMSCRIPTEN_KEEPALIVE void web_resize(int pixelW, int pixelH) {
  if (!app) return;
  app->pixelW = pixelW;
  app->pixelH = pixelH;
  app->dirty = true;
}

// Feeds `ms` of real time and draws when anything drawn changed; `force` draws the whole page
// even when nothing did; the saved game is written at the end of the frame. 1 if it drew.
EMSCRIPTEN_KEEPALIVE int web_frame(double ms, int force) {
  if (!app || !app->host || app->pixelW <= 0 || app->pixelH <= 0) return 0;
  if (ms > 0) app->host->feed().elapsed(ms);
  app->host->save();
  const plat::Stage& stage = app->host->stage();
  uint64_t h = stage.renderHash();
  if (!force && !app->dirty && h == app->drawnHash) return 0;
  if (force || app->dirty) app->canvas.invalidate();
  app->canvas.beginFrame(app->pixelW, app->pixelH);
  stage.render(app->canvas);
  app->canvas.endFrame();
  app->drawnHash = app->canvas.owesFrame() ? ~h : h;  // the next frame is drawn anyway
  app->dirty = false;
  return 1;
}

// type: 0 down, 1 move, 2 up; x and y in stage units. A press that continued a saved game
// ends on the game that asked: the rest of its touch does not reach the continued one.
EMSCRIPTEN_KEEPALIVE void web_pointer(int type, double x, double y) {
  if (!app || !app->host) return;
  if (app->touchLeftBehind) {
    app->touchLeftBehind = type != 2;
    return;
  }
  plat::Feed& feed = app->host->feed();
  if (type == 0) feed.pointerDown(x, y);
  else if (type == 1) feed.pointerMove(x, y);
  else feed.pointerUp(x, y);
  const uint64_t builds = app->host->builds();
  settle();
  app->touchLeftBehind = type == 0 && app->host->builds() != builds;
}

// The page went to the background (0) or came back (1): the game hears it through the
// bindings it was given. A page that hides may never come back: the game is written now.
EMSCRIPTEN_KEEPALIVE void web_set_active(int active) {
  if (!app || !app->host) return;
  app->host->feed().outside(active ? plat::Outside::Foreground : plat::Outside::Background);
  if (!active) app->host->save(true);
}

EMSCRIPTEN_KEEPALIVE void web_network_changed(int online) {
  if (!app || !app->host) return;
  app->host->feed().outside(online ? plat::Outside::Online : plat::Outside::Offline);
}

// Runs a scenario text; the result as JSON {"code":N,"line":N,"message":"..."}. A line that
// continues a saved game: the lines after it play on the continued game.
EMSCRIPTEN_KEEPALIVE const char* web_run(const char* text) {
  if (!app || !app->host) return hand(R"({"code":2,"line":0,"message":"the game has not started"})");
  plat::ScenarioResult r;
  for (int from = 0;;) {
    r = runner().run(text, from);
    if (r.stoppedAfter == 0) break;
    from = r.stoppedAfter;
    settle();
  }
  return hand("{\"code\":" + std::to_string(static_cast<int>(r.code)) + ",\"line\":" +
              std::to_string(r.line) + ",\"message\":" + jsonString(r.message) + "}");
}

EMSCRIPTEN_KEEPALIVE const char* web_state_hash() {
  if (!app || !app->host) return hand("");
  return hand(hex(app->host->feed().stateHash()));
}

// The record of the game under way, as the saved game would write it now (tests compare it
// with what the runner makes of it).
EMSCRIPTEN_KEEPALIVE const char* web_saved_record() {
  if (!app || !app->host) return hand("");
  const plat::Feed& feed = app->host->feed();
  return hand(feed.record().text(feed.stateHash()));
}

// Writes the saved game now, as a page that hides does (the benchmark times it).
EMSCRIPTEN_KEEPALIVE void web_save_now() {
  if (app && app->host) app->host->save(true);
}

// The stage bounds of the clip at PATH as JSON {"x":..,"y":..,"w":..,"h":..}; "null" when there
// is no such clip or it has no bounds (tests tap real touches at its centre).
EMSCRIPTEN_KEEPALIVE const char* web_bounds(const char* path) {
  if (!app || !app->host) return hand("null");
  plat::Clip* clip = app->host->stage().find(path);
  if (!clip) return hand("null");
  plat::Rect r = clip->stageBounds();
  if (r.empty()) return hand("null");
  char out[160];
  std::snprintf(out, sizeof out, "{\"x\":%.17g,\"y\":%.17g,\"w\":%.17g,\"h\":%.17g}", r.x, r.y, r.w, r.h);
  return hand(out);
}

// The point the scenario verbs act at for PATH: the centre of its visible stage bounds (the
// stage edge and every mask above it cut them), as JSON {"x":..,"y":..}; "null" when the clip
// is missing, hidden (itself or an ancestor) or has nothing on the stage.
EMSCRIPTEN_KEEPALIVE const char* web_locate(const char* path) {
  if (!app || !app->host) return hand("null");
  plat::Clip* clip = app->host->stage().find(path);
  if (!clip) return hand("null");
  for (plat::Clip* p = clip; p; p = p->parent())
    if (!p->visible) return hand("null");
  auto cut = [](const plat::Rect& a, const plat::Rect& b) -> plat::Rect {
    if (a.empty() || b.empty()) return {};
    double x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    double x1 = std::min(a.right(), b.right()), y1 = std::min(a.bottom(), b.bottom());
    if (x1 < x0 || y1 < y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
  };
  plat::Rect b = cut(clip->stageBounds(), {0, 0, plat::Stage::kWidth, plat::Stage::kHeight});
  for (plat::Clip* p = clip; p && !b.empty(); p = p->parent())
    if (plat::Clip* m = p->mask()) b = cut(b, m->stageBounds());
  if (b.empty()) return hand("null");
  plat::Point at = b.touchPoint();
  char out[100];
  std::snprintf(out, sizeof out, "{\"x\":%.17g,\"y\":%.17g}", at.x, at.y);
  return hand(out);
}

// The game's own state hash (its fields), without the runtime's (the display tree, the clock).
EMSCRIPTEN_KEEPALIVE const char* web_game_hash() {
  if (!app || !app->host || !app->host->game()) return hand("");
  return hand(hex(app->host->game()->stateHash()));
}

EMSCRIPTEN_KEEPALIVE const char* web_stats() {
  if (!app) return hand("{}");
  const web::Canvas2D::Stats& s = app->canvas.stats();
  return hand("{\"blits\":" + std::to_string(s.blits) + ",\"bitmapsDrawn\":" +
              std::to_string(s.bitmapsDrawn) + ",\"ops\":" + std::to_string(s.ops) +
              ",\"glowSprites\":" + std::to_string(s.glowSprites) + ",\"clippedBlits\":" + std::to_string(s.clippedBlits) + ",\"dirtyRects\":" +
              std::to_string(s.dirtyRects) + ",\"dirtyShare\":" + std::to_string(s.dirtyShare) + ",\"bitmaps\":" +
              std::to_string(app->canvas.bitmapCount()) + "}");
}

EMSCRIPTEN_KEEPALIVE void web_drop_caches() {
  if (app) app->canvas.dropCaches();
}

// Makes, between frames, one bitmap a view the player can reach next will need; 0 when there
// is none left to make (the page calls it in idle time).
EMSCRIPTEN_KEEPALIVE int web_prepare() {
  if (!app || !app->host || !app->host->game() || app->pixelW <= 0) return 0;
  return app->preparer.step(app->host->stage(), *app->host->game(), app->canvas) ? 1 : 0;
}

}  // extern "C"
