// The version of the code this program was built from: a hash of its sources, made at build
// time (tools/code_version.cmake). A saved game names the build that wrote it with this and the
// art's hash.
#pragma once

namespace plat {
const char* codeVersion();
}  // namespace plat
