// The runner's store medium: in memory by default (what one run writes, the next open of the
// same name reads back), or one file per store name next to a given path.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/store.h"

namespace cli {

plat::StoreOpener memoryStores();
// The store NAME lives in the file BASE.NAME; names other than letters, digits, '_' and '-'
// get a store whose writes fail, so no name can steer the path.
// Every write that fails adds a line naming the file and the reason to `failures` (if given).
plat::StoreOpener fileStores(const std::string& base, std::shared_ptr<std::vector<std::string>> failures = nullptr);

}  // namespace cli
