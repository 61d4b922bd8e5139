// The key-value store: one JSON object of strings, whatever the medium.
#include "platform/store.h"
#include "platform/utf8.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace plat {

std::optional<std::string> Store::get(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

std::optional<bool> Store::getBool(const std::string& key) const {
  std::optional<std::string> v = get(key);
  if (v == "true") return true;
  if (v == "false") return false;
  return std::nullopt;
}

bool Store::write() {
  try {
    return persist(encode(values_));
  } catch (...) {
    return false;  // a medium that throws has refused the write like any other
  }
}

namespace {

// A JSON string as the JSON library writes one: the two escapes, the short control escapes, other
// control characters as \u00xx, everything else (UTF-8 included) as it is.
void writeString(std::string& out, const std::string& s) {
  out += '"';
  for (char ch : s) {
    unsigned char c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char esc[8];
          std::snprintf(esc, sizeof esc, "\\u%04x", c);
          out += esc;
        } else {
          out += ch;
        }
    }
  }
  out += '"';
}

}  // namespace

// Written directly: the game writes its store at start, and a web page's first frame should
// not wait for the general JSON writer's code to be compiled. Text that is not well-formed
// UTF-8 goes through that writer, which puts replacement characters in (never a throw).
std::string Store::encode(const std::map<std::string, std::string>& values) {
  bool plain = true;
  for (const auto& [k, v] : values) plain = plain && wellFormedUtf8(k) && wellFormedUtf8(v);
  if (!plain) {
    nlohmann::json obj = nlohmann::json::object();
    for (const auto& [k, v] : values) obj[k] = v;
    return obj.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
  std::string out = "{";
  for (const auto& [k, v] : values) {
    if (out.size() > 1) out += ',';
    writeString(out, k);
    out += ':';
    writeString(out, v);
  }
  return out + "}";
}

// Not JSON, or not an object: nothing. A value that is not a text reads as missing.
std::optional<std::map<std::string, std::string>> Store::decode(const std::string& text) {
  // Only the top object's own values can matter; nothing deeper is kept, so a corrupt file of
  // a million "[" cannot exhaust the stack when the value is freed.
  auto shallow = [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) { return depth < 2; };
  nlohmann::json obj = nlohmann::json::parse(text, shallow, false);
  if (obj.is_discarded() || !obj.is_object()) return std::nullopt;
  std::map<std::string, std::string> values;
  for (auto it = obj.begin(); it != obj.end(); ++it)
    if (it->is_string()) values[it.key()] = it->get<std::string>();
  return values;
}

bool MemoryStore::persist(const std::string& encoded) {
  if (failWrites) return false;
  lastWritten = encoded;
  return true;
}

FileStore::FileStore(std::string path) : path_(std::move(path)) {
  try {
    std::ifstream in(path_, std::ios::binary);
    if (!in.is_open()) return;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return;
    if (auto values = decode(text.str())) values_ = std::move(*values);
  } catch (...) {
    values_.clear();  // an unreadable store is an empty one
  }
}

// The new content goes to a file beside the store, which then replaces the store in one
// rename: a failure half-way leaves the old content whole.
bool FileStore::persist(const std::string& encoded) {
  namespace fs = std::filesystem;
  std::string temp = path_ + ".tmp";
  std::error_code ec;
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out.is_open()) return false;
    out << encoded;
    out.flush();
    if (!out.good()) {
      out.close();
      fs::remove(temp, ec);
      return false;
    }
    out.close();
    if (out.fail()) {
      fs::remove(temp, ec);
      return false;
    }
  }
  fs::rename(temp, path_, ec);
  if (ec) {
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace plat
