// escape-room-desktop: the game in a resizable SDL2 window. The stage is drawn by the Cairo
// backend into the window's pixels, stretched to fill the window exactly (anchored top-left)
// at the window's real pixel size. The game is fed through its host (platform/game_host.h): the
// real time between frames, capped so that a stall does not fast-forward the game, mouse and
// touch as the one pointer on the 1/16 grid, the window's focus and the network. A frame whose
// picture would not change is not drawn. The game is kept as a saved game under the user's data
// folder, written twice a second while it changes, when the window loses focus and at the end.
#include <SDL.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "apps/desktop/desktop_services.h"
#include "services/browser_ratings.h"
#include "services/stage_video_ads.h"
#include "platform/cairo/cairo_canvas.h"
#include "platform/game_host.h"
#include "platform/library.h"
#include "platform/stage.h"
#include "shell/entry.h"

namespace {

constexpr double kMaxStepMs = 100;
constexpr uint64_t kSaveEveryMs = 500;  // a file written with fsync: not every frame

// A stage coordinate on the grid of 1/16 unit that a saved game keeps exactly.
double grid(double v) { return std::round(v * 16) / 16; }

int fail(const std::string& message) {
  std::fprintf(stderr, "escape-room-desktop: %s\n", message.c_str());
  return 1;
}

struct Window {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  int w = 0, h = 0;  // pixels of the drawable

  ~Window() {
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
  }
  // Keeps the texture the size of the drawable; true when it changed.
  bool fit() {
    int pw = 0, ph = 0;
    SDL_GetRendererOutputSize(renderer, &pw, &ph);
    if (pw == w && ph == h && texture) return false;
    if (texture) SDL_DestroyTexture(texture);
    w = std::max(1, pw);
    h = std::max(1, ph);
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
    return true;
  }
};

// Draws the stage into the texture, stretched over all of it.
void draw(const plat::Stage& stage, Window& win) {
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(win.texture, nullptr, &pixels, &pitch) != 0) return;
  cairo_surface_t* surface = cairo_image_surface_create_for_data(
      static_cast<unsigned char*>(pixels), CAIRO_FORMAT_ARGB32, win.w, win.h, pitch);
  {
    plat::CairoCanvas canvas(surface, 1);
    canvas.clear(plat::Color{0, 0, 0, 1});
    canvas.transform(plat::Matrix{win.w / plat::Stage::kWidth, 0, 0, win.h / plat::Stage::kHeight, 0, 0});
    stage.render(canvas);
  }
  cairo_surface_flush(surface);
  cairo_surface_destroy(surface);
  SDL_UnlockTexture(win.texture);
}

}  // namespace

// escape-room-desktop [--frames N]: with --frames, closes after N loop turns (a smoke run).
int main(int argc, char** argv) {
  long maxFrames = -1;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--frames" && i + 1 < argc) {
      maxFrames = std::strtol(argv[++i], nullptr, 10);
    } else {
      return fail("usage: escape-room-desktop [--frames N]");
    }
  }
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // a finger is one pointer, not also a mouse
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail(SDL_GetError());

  plat::Library::Result loaded = plat::Library::loadDirectory(ESCAPE_ROOM_ART_DIR);
  if (!loaded.library) return fail(loaded.error);

  char* pref = SDL_GetPrefPath("example", "escape-room");
  std::string dataDir = pref ? pref : "./";
  SDL_free(pref);

  // One device for the run: a game built anew (a saved game continued) finds it as at a launch.
  auto device = std::make_shared<desktop::DesktopDevice>();
  if (!device->openAudio()) std::fprintf(stderr, "%s no sound: %s\n", plat::DebugConsole::kTag, SDL_GetError());
  plat::GameHost::Setup setup;
  setup.library = loaded.library;
  setup.rootClass = escape::kMainTimeline;
  setup.fps = escape::frameRate();
  setup.build = plat::buildId(*loaded.library);
  setup.bind = [&device, &dataDir](plat::Stage&) {
    device->restart();
    plat::GameHost::Bindings b;
    b.services.device = device;
    b.services.browser = std::make_shared<desktop::DesktopBrowser>(ESCAPE_ROOM_PAGES_DIR);
    b.services.console = std::make_shared<desktop::StderrConsole>();
    b.services.openStore = desktop::fileStoresIn(dataDir);
    b.feed = plat::Feed::of(*device);
    return b;
  };
  setup.complete = [](plat::Stage& stage, plat::Services& services) {
    // No video-advert network here either: the built-in one keeps the hint flow working.
    services.video = std::make_shared<escape::StageVideoAds>(stage);
    // No rating service either: the rate buttons open the store's ratings page in the browser.
    services.rating = std::make_shared<escape::BrowserRatings>(services.browser);
  };
  setup.makeGame = [](plat::Stage& stage, plat::Services& services) { return escape::createGame(stage, services); };
  setup.savedStore = desktop::fileStoresIn(dataDir)(plat::SavedGames::kStoreName);
  setup.launch = true;
  // A continue is a click in the window: it is in front; the device reads the network itself.
  setup.refresh = [](plat::Feed& feed) {
    feed.outside(plat::Outside::Foreground);
    feed.outside(plat::Outside::Online);
  };
  plat::GameHost host(std::move(setup));
  std::string error;
  if (!host.start(error)) return fail(error);

  Window win;
  win.window = SDL_CreateWindow("Escape Room", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                static_cast<int>(plat::Stage::kWidth), static_cast<int>(plat::Stage::kHeight),
                                SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!win.window) return fail(SDL_GetError());
  win.renderer = SDL_CreateRenderer(win.window, -1, SDL_RENDERER_PRESENTVSYNC);
  if (!win.renderer) win.renderer = SDL_CreateRenderer(win.window, -1, SDL_RENDERER_SOFTWARE);
  if (!win.renderer) return fail(SDL_GetError());
  SDL_SetWindowMinimumSize(win.window, 200, 120);

  // Window coordinates (points) to stage units.
  auto toStage = [&win](double x, double y, double& sx, double& sy) {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(win.window, &ww, &wh);
    sx = grid(x * plat::Stage::kWidth / std::max(1, ww));
    sy = grid(y * plat::Stage::kHeight / std::max(1, wh));
  };
  SDL_FingerID finger = 0;
  bool fingerDown = false;
  bool pressLeftBehind = false;

  uint64_t drawnHash = 0;
  bool dirty = true;
  uint64_t last = SDL_GetTicks64();
  uint64_t lastNetworkLook = last;
  uint64_t lastSave = last;
  device->networkMoved();  // the first look only remembers; the game reads the list itself
  for (bool running = true; running; running = running && maxFrames-- != 0) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      double sx = 0, sy = 0;
      if (pressLeftBehind) {
        const bool lift = e.type == SDL_MOUSEBUTTONUP || e.type == SDL_FINGERUP;
        const bool pointer = lift || e.type == SDL_MOUSEMOTION || e.type == SDL_FINGERMOTION;
        if (lift) {
          pressLeftBehind = false;
          fingerDown = false;
        }
        if (pointer) continue;
      }
      switch (e.type) {
        case SDL_QUIT: running = false; break;
        case SDL_WINDOWEVENT:
          if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_RESTORED)
            host.feed().outside(plat::Outside::Foreground);
          else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
            device->stopAllSound();  // nothing plays in the background
            host.feed().outside(plat::Outside::Background);
            host.save(true);
          }
          dirty = true;
          break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
          if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
          toStage(e.button.x, e.button.y, sx, sy);
          if (e.type == SDL_MOUSEBUTTONDOWN) host.feed().pointerDown(sx, sy);
          else host.feed().pointerUp(sx, sy);
          break;
        case SDL_MOUSEMOTION:
          if (e.motion.which == SDL_TOUCH_MOUSEID) break;
          toStage(e.motion.x, e.motion.y, sx, sy);
          host.feed().pointerMove(sx, sy);
          break;
        // Touch: the first finger down is the pointer until it lifts; other fingers are ignored.
        case SDL_FINGERDOWN:
          if (fingerDown) break;
          fingerDown = true;
          finger = e.tfinger.fingerId;
          host.feed().pointerDown(grid(e.tfinger.x * plat::Stage::kWidth), grid(e.tfinger.y * plat::Stage::kHeight));
          break;
        case SDL_FINGERMOTION:
          if (fingerDown && e.tfinger.fingerId == finger)
            host.feed().pointerMove(grid(e.tfinger.x * plat::Stage::kWidth), grid(e.tfinger.y * plat::Stage::kHeight));
          break;
        case SDL_FINGERUP:
          if (fingerDown && e.tfinger.fingerId == finger) {
            fingerDown = false;
            host.feed().pointerUp(grid(e.tfinger.x * plat::Stage::kWidth), grid(e.tfinger.y * plat::Stage::kHeight));
          }
          break;
        default: break;
      }
      // A saved game continued: a new game to draw, and the press that asked for it ends on
      // the game that asked (its release does not reach the continued one).
      if (host.settle()) {
        dirty = true;
        pressLeftBehind = e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_FINGERDOWN;
      }
    }
    if (!running) break;

    uint64_t now = SDL_GetTicks64();
    host.feed().elapsed(std::min(kMaxStepMs, static_cast<double>(now - last)));
    last = now;
    if (now - lastNetworkLook >= 2000) {  // the operating system sends no change notice
      if (device->networkMoved()) host.feed().outside(plat::Outside::Online);
      lastNetworkLook = now;
    }
    if (now - lastSave >= kSaveEveryMs) {
      host.save();
      lastSave = now;
    }
    const plat::Stage& stage = host.stage();
    SDL_ShowCursor(stage.cursorVisible() ? SDL_ENABLE : SDL_DISABLE);

    if (win.fit()) dirty = true;
    uint64_t h = stage.renderHash();
    if (dirty || h != drawnHash) {
      draw(stage, win);
      drawnHash = h;
      dirty = false;
    }
    SDL_RenderClear(win.renderer);
    SDL_RenderCopy(win.renderer, win.texture, nullptr, nullptr);
    SDL_RenderPresent(win.renderer);
    // Without vsync (a software renderer) the loop keeps to about 60 turns a second.
    uint64_t spent = SDL_GetTicks64() - now;
    if (spent < 16) SDL_Delay(static_cast<uint32_t>(16 - spent));
  }
  host.save(true);
  SDL_Quit();
  return 0;
}
