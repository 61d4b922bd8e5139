/*
 * Makes the openers through which a game gets its stores by name, either in memory or in files.
 * The stores differ in what persist does with a write. What must outlast a single store, the map
 * of written values or the list of failures, is held by shared pointers that the opener and its
 * stores share.
 */
#include "apps/cli/store_opener.h"

#include <cctype>
#include <map>
#include <memory>
#include <vector>

namespace cli {

namespace {

using Written = std::map<std::string, plat::Store::Contents>;

// A memory store whose written values outlive it, for the next open of the same name.
class SharedMemoryStore : public plat::Store {
 public:
  SharedMemoryStore(std::shared_ptr<Written> all, std::string name)
      : all_(std::move(all)), name_(std::move(name)) {
    auto it = all_->find(name_);
    if (it != all_->end()) contents_ = it->second;
  }
 protected:
  // Keeps the decoded contents rather than the encoded text, replacing the name's whole entry.
  // Changes not yet persisted are therefore unseen by the next open.
  bool persist(const std::string&) override {
    (*all_)[name_] = contents_;
    return true;
  }
 private:
  std::shared_ptr<Written> all_;
  std::string name_;
};

// Stands in for a file store whose name is unusable: it still opens, but each persist fails and
// adds a line to failures.
class RefusingStore : public plat::Store {
 public:
  RefusingStore(std::string name, std::shared_ptr<std::vector<std::string>> failures)
      : name_(std::move(name)), failures_(std::move(failures)) {}
 protected:
  bool persist(const std::string&) override {
    if (failures_) failures_->push_back("cannot write the store \"" + name_ + "\": the name cannot be a file name");
    return false;
  }
 private:
  std::string name_;
  std::shared_ptr<std::vector<std::string>> failures_;
};

// A file store that tells the runner of every write that failed, with its reason.
class ReportingFileStore : public plat::FileStore {
 public:
  ReportingFileStore(std::string path, std::shared_ptr<std::vector<std::string>> failures)
      : FileStore(std::move(path)), failures_(std::move(failures)) {}
 protected:
  bool persist(const std::string& encoded) override {
    if (FileStore::persist(encoded)) return true;
    if (failures_) failures_->push_back("cannot write the store " + path() + ": " + writeError());
    return false;
  }
 private:
  std::shared_ptr<std::vector<std::string>> failures_;
};

// Dots and slashes are refused, so a name such as "a/b" cannot lead the path into another folder.
// The cast matters because isalnum is undefined for negative char values.
bool safeName(const std::string& name) {
  if (name.empty()) return false;
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
  return true;
}

}  // namespace

plat::StoreOpener memoryStores() {
  // One map per call, captured by the opener: its copies share values, while a second
  // memoryStores() starts empty.
  auto all = std::make_shared<Written>();
  return [all](const std::string& name) -> std::unique_ptr<plat::Store> {
    return std::make_unique<SharedMemoryStore>(all, name);
  };
}

plat::StoreOpener fileStores(const std::string& base, std::shared_ptr<std::vector<std::string>> failures) {
  return [base, failures](const std::string& name) -> std::unique_ptr<plat::Store> {
    if (!safeName(name)) return std::make_unique<RefusingStore>(name, failures);
    return std::make_unique<ReportingFileStore>(base + "." + name, failures);
  };
}

}  // namespace cli
