// The key-value store: one JSON object, whatever the medium.
#include "platform/store.h"
#include "platform/art_value.h"
#include "platform/json_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace plat {

std::optional<std::string> Store::get(const std::string& key) const {
  auto it = contents_.texts.find(key);
  if (it == contents_.texts.end()) return std::nullopt;
  return it->second;
}

std::optional<bool> Store::getBool(const std::string& key) const {
  std::optional<std::string> v = get(key);
  if (!v) {
    auto it = contents_.others.find(key);
    if (it != contents_.others.end()) v = it->second;  // a literal's text is the literal
  }
  if (v == "true") return true;
  if (v == "false") return false;
  return std::nullopt;
}

void Store::set(const std::string& key, const std::string& value) {
  contents_.texts[key] = value;
  contents_.others.erase(key);
}

bool Store::write() {
  try {
    return persist(encode(contents_));
  } catch (...) {
    return false;  // a medium that throws has refused the write like any other
  }
}

void Store::note(std::string line) {
  notes_.push_back(std::move(line));
  if (reporter_) reporter_(notes_.back());
}

void Store::reportTo(std::function<void(const std::string&)> reporter) {
  reporter_ = std::move(reporter);
  if (reporter_)
    for (const std::string& line : notes_) reporter_(line);
}

bool Store::load(const std::string& text) {
  std::optional<Contents> read = decode(text);
  contents_ = read ? std::move(*read) : Contents{};
  return read.has_value();
}

namespace {

// Steps over JSON text already known to be well formed.
size_t skipSpace(const std::string& t, size_t i) {
  while (i < t.size() && (t[i] == ' ' || t[i] == '\t' || t[i] == '\n' || t[i] == '\r')) ++i;
  return i;
}

size_t skipString(const std::string& t, size_t i) {  // from the opening quote to past the closing one
  for (++i; i < t.size() && t[i] != '"'; ++i)
    if (t[i] == '\\') ++i;
  return i + 1;
}

// Past one value. Containers are walked with a depth count, not by recursion: a deep one is
// only long, never a danger to the stack.
size_t skipValue(const std::string& t, size_t i) {
  if (t[i] == '"') return skipString(t, i);
  if (t[i] == '{' || t[i] == '[') {
    size_t depth = 0;
    while (i < t.size()) {
      const char c = t[i];
      if (c == '"') {
        i = skipString(t, i);
        continue;
      }
      if (c == '{' || c == '[') ++depth;
      if ((c == '}' || c == ']') && --depth == 0) return i + 1;
      ++i;
    }
    return i;
  }
  while (i < t.size() && !std::strchr(",}] \t\n\r", t[i])) ++i;  // a number or a literal
  return i;
}

std::string decodeString(const std::string& t, size_t from, size_t to) {
  return art::readJsonString(std::string_view(t).substr(from, to - from)).value_or(std::string());
}

}  // namespace

// The texts are written as a general JSON writer writes them, byte for byte (stores written by
// earlier builds read alike); the other values go back as they were read.
std::string Store::encode(const Contents& c) {
  std::string out = "{";
  auto member = [&out](const std::string& key) {
    if (out.size() > 1) out += ',';
    appendJsonString(out, key);
    out += ':';
  };
  auto t = c.texts.begin();
  auto o = c.others.begin();
  while (t != c.texts.end() || o != c.others.end()) {
    if (o == c.others.end() || (t != c.texts.end() && t->first <= o->first)) {
      if (o != c.others.end() && o->first == t->first) ++o;  // a text replaces a value of the same key
      member(t->first);
      appendJsonString(out, t->second);
      ++t;
    } else {
      member(o->first);
      out += o->second;
      ++o;
    }
  }
  return out + "}";
}

// The JSON reader checks the whole text (its grammar, the UTF-8 of its strings, nothing after
// the object; no comments) without building anything; the members are then picked out of the
// text, so a value that is not a text keeps its exact writing. Of a key given twice the last
// counts.
std::optional<Store::Contents> Store::decode(const std::string& text) {
  try {
    if (!art::isJson(text)) return std::nullopt;
    size_t i = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;  // the reader skips a byte-order mark
    i = skipSpace(text, i);
    if (i >= text.size() || text[i] != '{') return std::nullopt;
    Contents c;
    i = skipSpace(text, i + 1);
    while (text[i] != '}') {
      const size_t keyEnd = skipString(text, i);
      std::string key = decodeString(text, i, keyEnd);
      i = skipSpace(text, skipSpace(text, keyEnd) + 1);  // past the colon
      const size_t end = skipValue(text, i);
      if (text[i] == '"') {
        c.others.erase(key);
        c.texts[std::move(key)] = decodeString(text, i, end);
      } else {
        c.texts.erase(key);
        c.others[std::move(key)] = text.substr(i, end - i);
      }
      i = skipSpace(text, end);
      if (text[i] == ',') i = skipSpace(text, i + 1);
    }
    return c;
  } catch (...) {
    return std::nullopt;
  }
}

bool MemoryStore::persist(const std::string& encoded) {
  if (failWrites) return false;
  lastWritten = encoded;
  return true;
}

// ---- the file store -------------------------------------------------------------------------

namespace {

const char* kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "not a plain file";
}

std::string errorText(int error) { return std::strerror(error); }

}  // namespace

// Nothing here may wait: a named pipe or a device is found out by its type before it is opened,
// and opened, if at all, without waiting for the other end.
FileStore::FileStore(std::string path) : path_(std::move(path)), target_(path_) {
  namespace fs = std::filesystem;
  const std::string where = "store " + path_;
  auto refuse = [&](const std::string& what) {
    refused_ = true;
    note(where + (target_ != path_ ? " (a link to " + target_ + ")" : "") + " is " + what +
         ", not a plain file: it is neither read nor written");
  };
  try {
    // Follow the links to the file itself, so that it is written through them.
    fs::path at = path_;
    for (int hops = 0;; ++hops) {
      std::error_code ec;
      if (fs::symlink_status(at, ec).type() != fs::file_type::symlink) break;
      if (hops == 40) {
        refuse("a chain of links that does not end");
        return;
      }
      fs::path next = fs::read_symlink(at, ec);
      if (ec) break;
      at = next.is_absolute() ? next : at.parent_path() / next;
      target_ = at.string();
    }

    struct stat st{};
    if (::stat(target_.c_str(), &st) != 0) {
      if (errno != ENOENT) unreadable_ = errorText(errno);
      return;  // missing: a first run
    }
    if (!S_ISREG(st.st_mode)) {
      refuse(kindOf(st.st_mode));
      return;
    }

    const int fd = ::open(target_.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
      if (errno != ENOENT) unreadable_ = errorText(errno);
      return;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {  // replaced since it was looked at
      ::close(fd);
      refuse(kindOf(st.st_mode));
      return;
    }
    mode_ = unsigned(st.st_mode & 07777);
    std::string text;
    char buffer[4096];
    for (;;) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n > 0) text.append(buffer, size_t(n));
      else if (n == 0) break;
      else if (errno != EINTR) {
        unreadable_ = errorText(errno);
        break;
      }
    }
    ::close(fd);
    if (!unreadable_.empty() || text.empty()) return;  // an empty file holds nothing to lose
    if (!load(text)) unreadable_ = "not one well-formed JSON object";
  } catch (...) {
    contents_ = {};
    unreadable_ = "it could not be read";
  }
}

// The content that could not be read moves to a name of its own; on failure nothing is
// written, so it is never lost.
bool FileStore::keepAside() {
  for (int n = 1; n <= 100; ++n) {
    const std::string aside = target_ + ".unreadable" + (n == 1 ? "" : "-" + std::to_string(n));
    struct stat st{};
    if (::lstat(aside.c_str(), &st) == 0) continue;  // an earlier one: never replaced
    const bool moved = ::rename(target_.c_str(), aside.c_str()) == 0;
    if (!moved && errno != ENOENT) {  // gone meanwhile is nothing to keep
      note("store " + target_ + " could not be read (" + unreadable_ + ") nor kept aside as " + aside +
           " (" + errorText(errno) + "): it is left as it is and not written");
      return false;
    }
    if (moved)
      note("store " + target_ + " could not be read (" + unreadable_ + "): kept as " + aside +
           " before a fresh one is written");
    unreadable_.clear();
    return true;
  }
  note("store " + target_ + " could not be read (" + unreadable_ +
       ") and every name to keep it aside is taken: it is left as it is and not written");
  return false;
}

// The new content goes to a file beside the store, which then replaces the store in one
// rename: a failure half-way leaves the old content whole. Where a link leads, the link stays.
bool FileStore::persist(const std::string& encoded) {
  writeError_.clear();
  if (refused_) return failed("it is not a plain file");
  if (!unreadable_.empty() && !keepAside()) return failed("its unreadable content could not be kept aside");
  const std::string temp = target_ + ".tmp";
  // Never through a link, never waiting on a pipe someone left there.
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0) return failed(errorText(errno));
  struct stat st{};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return failed(temp + " is not a plain file");
  }
  int why = 0;
  bool ok = !mode_ || ::fchmod(fd, mode_t(*mode_)) == 0;  // the file keeps its permissions
  if (!ok) why = errno;
  for (size_t done = 0; ok && done < encoded.size();) {
    const ssize_t n = ::write(fd, encoded.data() + done, encoded.size() - done);
    if (n > 0) done += size_t(n);
    else if (n < 0 && errno == EINTR) continue;
    else ok = false, why = n < 0 ? errno : EIO;
  }
  if (ok && ::fsync(fd) != 0) ok = false, why = errno;
  if (::close(fd) != 0 && ok) ok = false, why = errno;
  if (ok && ::rename(temp.c_str(), target_.c_str()) == 0) return true;
  if (ok) why = errno;
  ::unlink(temp.c_str());
  return failed(errorText(why));
}

bool FileStore::failed(const std::string& why) {
  writeError_ = why;
  return false;
}

}  // namespace plat
