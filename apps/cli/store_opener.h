// The runner's store medium: in memory by default (what one run writes, the next open of the
// same name reads back), or one file per store name next to a given path.
#pragma once
#include <string>

#include "platform/store.h"

namespace cli {

plat::StoreOpener memoryStores();
// The store NAME lives in the file BASE.NAME; names other than letters, digits, '_' and '-'
// get a store whose writes fail, so no name can steer the path.
plat::StoreOpener fileStores(const std::string& base);

}  // namespace cli
