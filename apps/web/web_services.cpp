#include "apps/web/web_services.h"

#include <emscripten.h>

#include <cctype>
#include <cstdlib>
#include <string>

#include "services/own_pages.h"

// The browser side lives in page/main.js as Module.page.
EM_JS(char*, page_store_read, (const char* key), {
  const text = Module.page.storeRead(UTF8ToString(key));
  if (text === null) return 0;
  const n = lengthBytesUTF8(text) + 1;
  const p = _malloc(n);
  stringToUTF8(text, p, n);
  return p;
});
EM_JS(int, page_store_write, (const char* key, const char* text),
      { return Module.page.storeWrite(UTF8ToString(key), UTF8ToString(text)) ? 1 : 0; });
EM_JS(int, page_online, (), { return Module.page.online() ? 1 : 0; });
EM_JS(int, page_is_arm, (), { return Module.page.isArm() ? 1 : 0; });
EM_JS(void, page_keep_awake, (), { Module.page.keepAwake(); });
EM_JS(void, page_quit, (), { Module.page.quit(); });
EM_JS(void, page_stop_all_sound, (), { Module.page.stopAllSound(); });
EM_JS(void, page_play_sound, (const char* name, const float* samples, int count, int rate),
      { Module.page.playSound(UTF8ToString(name), HEAPF32.subarray(samples >> 2, (samples >> 2) + count), rate); });
EM_JS(void, page_open, (const char* url), { Module.page.open(UTF8ToString(url)); });
EM_JS(void, page_log, (const char* line), { Module.page.log(UTF8ToString(line)); });

namespace web {

namespace {

bool present(const std::string& key) {
  char* text = page_store_read(key.c_str());
  const bool found = text != nullptr;
  std::free(text);
  return found;
}

}  // namespace

LocalStorageStore::LocalStorageStore(std::string name) : key_("escape-room:" + std::move(name)) {
  if (char* text = page_store_read(key_.c_str())) {
    std::string read = text;
    std::free(text);
    if (!read.empty() && !load(read)) unreadable_ = std::move(read);
  }
}

// Content that could not be read goes under a key of its own (KEY.unreadable, or
// KEY.unreadable-N, never over an earlier one) before the first write replaces it.
bool LocalStorageStore::persist(const std::string& encoded) {
  if (unreadable_) {
    std::string aside;
    for (int n = 1; aside.empty() || present(aside); ++n)
      aside = key_ + ".unreadable" + (n == 1 ? "" : "-" + std::to_string(n));
    if (page_store_write(aside.c_str(), unreadable_->c_str()) == 0) {
      note("store " + key_ + " could not be read nor kept aside: it is left as it is and not written");
      return false;
    }
    note("store " + key_ + " could not be read: kept as " + aside + " before a fresh one is written");
    unreadable_.reset();
  }
  return page_store_write(key_.c_str(), encoded.c_str()) != 0;
}

plat::StoreOpener localStorageStores() {
  return [](const std::string& name) { return std::make_unique<LocalStorageStore>(name); };
}

// A browser shows one network: the connection navigator.onLine reports.
std::optional<std::vector<plat::Device::NetworkInterface>> WebDevice::networkInterfaces() {
  return std::vector<NetworkInterface>{{"browser", page_online() != 0}};
}

std::string WebDevice::architecture() { return page_is_arm() ? "ARM" : "x86"; }
void WebDevice::keepAwake() { page_keep_awake(); }
void WebDevice::quit() { page_quit(); }
void WebDevice::stopAllSound() { page_stop_all_sound(); }
// A hidden page plays nothing (the page stops what plays as it hides).
void WebDevice::playSound(const std::string& name, std::span<const float> samples, int rate) {
  if (!active()) return;
  page_play_sound(name.c_str(), samples.data(), static_cast<int>(samples.size()), rate);
}

// A page of the game's own opens beside the game: window.open takes it relative to the page.
void WebBrowser::open(const std::string& url) {
  if (!plat::isWebAddress(url) && !escape::isOwnPage(url)) {
    page_log((std::string(plat::DebugConsole::kTag) + " refused to open a non-web address").c_str());
    return;
  }
  page_open(url.c_str());
}

void WebConsole::log(const std::string& line) {
  page_log((std::string(kTag) + " " + line).c_str());
}

plat::Services webServices(std::shared_ptr<WebDevice> device) {
  plat::Services s;
  s.device = std::move(device);
  s.browser = std::make_shared<WebBrowser>();
  s.console = std::make_shared<WebConsole>();
  s.openStore = localStorageStores();
  return s;
}

}  // namespace web
