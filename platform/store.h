// A small key-value store with an explicit write, kept as one JSON object whatever the medium.
// The game reads and writes texts; `true` and `false` read as booleans both as texts and as
// JSON literals. A value of any other kind (a number, an object, a literal) is kept exactly as
// it was read and goes back unchanged when the store is rewritten. Missing data reads as
// missing; content that cannot be read makes an empty store, and the medium keeps that content
// aside before its first write rather than lose it. A failed write is reported to the caller,
// never a crash. What the store has to say about its medium (content kept aside, a file
// refused) is kept in notes() and handed to a reporter, for the debug console.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plat {

class Store {
 public:
  // The values of a store: texts, and the JSON text of every value of another kind.
  struct Contents {
    std::map<std::string, std::string> texts;
    std::map<std::string, std::string> others;
    bool operator==(const Contents&) const = default;
  };

  virtual ~Store() = default;
  std::optional<std::string> get(const std::string& key) const;  // a text value
  // The texts "true" and "false" and the JSON literals true and false; anything else is missing.
  std::optional<bool> getBool(const std::string& key) const;
  void set(const std::string& key, const std::string& value);  // replaces a value of any kind
  void setBool(const std::string& key, bool v) { set(key, v ? "true" : "false"); }
  bool write();  // persists every value; false when the medium refused
  const std::map<std::string, std::string>& values() const { return contents_.texts; }
  const Contents& contents() const { return contents_; }
  // Every value replaced by `contents` (a saved game's replay opens a store as it was then);
  // nothing is written until write().
  void restore(Contents contents) { contents_ = std::move(contents); }
  // Lines about the medium since the store was opened (content kept aside, a file refused).
  const std::vector<std::string>& notes() const { return notes_; }
  // Hands every note to `reporter`: those made so far at once, later ones as they are made.
  void reportTo(std::function<void(const std::string&)> reporter);

  // Serialisation shared by every medium: one JSON object, keys in order.
  static std::string encode(const Contents& contents);
  static std::string encode(const std::map<std::string, std::string>& texts) { return encode(Contents{texts, {}}); }
  // A JSON object and nothing else (no comment, nothing after it), or nothing.
  static std::optional<Contents> decode(const std::string& text);

 protected:
  virtual bool persist(const std::string& encoded) = 0;
  // Takes the values of `text`; false (and the store left empty) when it cannot be read.
  bool load(const std::string& text);
  void note(std::string line);
  Contents contents_;

 private:
  std::vector<std::string> notes_;
  std::function<void(const std::string&)> reporter_;
};

// Kept in memory only (tests, and the runner by default). `failWrites` simulates a full disk.
class MemoryStore : public Store {
 public:
  bool failWrites = false;
  std::string lastWritten;
 protected:
  bool persist(const std::string& encoded) override;
};

// One file per named store, read once at open. A link is followed: the content is read from
// and written to where it leads. Anything but a plain file there (a folder, a named pipe, a
// device) is refused at once, neither read nor written. A file that cannot be read is renamed
// to PATH.unreadable (or PATH.unreadable-N, never over an earlier one) by the first write.
class FileStore : public Store {
 public:
  explicit FileStore(std::string path);
  const std::string& path() const { return path_; }
  // Why the last write failed ("Permission denied"); empty after one that did not.
  const std::string& writeError() const { return writeError_; }
 protected:
  bool persist(const std::string& encoded) override;
 private:
  bool keepAside();
  bool failed(const std::string& why);  // false, keeping the reason
  std::string writeError_;
  std::string path_;    // as given
  std::string target_;  // the file itself: the path, or where its links lead
  bool refused_ = false;
  std::string unreadable_;  // why the content could not be read; empty when it could
  std::optional<unsigned> mode_;  // the permissions of the file that was there
};

// Opens the store of one name: the front end decides the medium.
using StoreOpener = std::function<std::unique_ptr<Store>(const std::string& name)>;

}  // namespace plat
