# Writes OUT, the code's version: a hash of the SOURCES (their paths relative to ROOT and their
# contents), so that a saved game written by other code is refused. Run at build time whenever
# a source changes (CMakeLists.txt).
set(all "")
foreach(file IN LISTS SOURCES)
  file(SHA256 "${file}" sum)
  file(RELATIVE_PATH name "${ROOT}" "${file}")
  string(APPEND all "${name} ${sum}\n")
endforeach()
string(SHA256 version "${all}")
string(SUBSTRING "${version}" 0 32 version)
set(text "// Made by tools/code_version.cmake: a hash of the sources this program was built from.\n#include \"platform/code_version.h\"\n\nnamespace plat {\nconst char* codeVersion() { return \"${version}\"; }\n}  // namespace plat\n")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUT}" "${text}")
endif()
