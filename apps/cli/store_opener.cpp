#include "apps/cli/store_opener.h"

#include <cctype>
#include <map>
#include <memory>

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
  bool persist(const std::string&) override {
    (*all_)[name_] = contents_;
    return true;
  }
 private:
  std::shared_ptr<Written> all_;
  std::string name_;
};

class RefusingStore : public plat::Store {
 protected:
  bool persist(const std::string&) override { return false; }
};

bool safeName(const std::string& name) {
  if (name.empty()) return false;
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
  return true;
}

}  // namespace

plat::StoreOpener memoryStores() {
  auto all = std::make_shared<Written>();
  return [all](const std::string& name) -> std::unique_ptr<plat::Store> {
    return std::make_unique<SharedMemoryStore>(all, name);
  };
}

plat::StoreOpener fileStores(const std::string& base) {
  return [base](const std::string& name) -> std::unique_ptr<plat::Store> {
    if (!safeName(name)) return std::make_unique<RefusingStore>();
    return std::make_unique<plat::FileStore>(base + "." + name);
  };
}

}  // namespace cli
