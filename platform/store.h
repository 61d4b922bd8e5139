// A small key-value store with an explicit write. Values are booleans, numbers or texts kept
// as text. Missing, empty, unreadable or corrupt data reads as missing; a failed write is
// reported to the caller, never a crash.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <functional>
#include <string>

namespace plat {

class Store {
 public:
  virtual ~Store() = default;
  std::optional<std::string> get(const std::string& key) const;
  std::optional<bool> getBool(const std::string& key) const;   // "true"/"false" only
  void set(const std::string& key, const std::string& value) { values_[key] = value; }
  void setBool(const std::string& key, bool v) { set(key, v ? "true" : "false"); }
  bool write();  // persists every value; false when the medium refused
  const std::map<std::string, std::string>& values() const { return values_; }

  // Serialisation shared by every medium: a JSON object of strings.
  static std::string encode(const std::map<std::string, std::string>& values);
  static std::optional<std::map<std::string, std::string>> decode(const std::string& text);

 protected:
  virtual bool persist(const std::string& encoded) = 0;
  std::map<std::string, std::string> values_;
};

// Kept in memory only (tests, and the runner by default). `failWrites` simulates a full disk.
class MemoryStore : public Store {
 public:
  bool failWrites = false;
  std::string lastWritten;
 protected:
  bool persist(const std::string& encoded) override;
};

// One file per named store; the file is read once at open.
class FileStore : public Store {
 public:
  explicit FileStore(std::string path);
  const std::string& path() const { return path_; }
 protected:
  bool persist(const std::string& encoded) override;
 private:
  std::string path_;
};

// Opens the store of one name: the front end decides the medium.
using StoreOpener = std::function<std::unique_ptr<Store>(const std::string& name)>;

}  // namespace plat
