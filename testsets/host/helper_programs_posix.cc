#include "testsets/host/helper_programs.h"

#include <unistd.h>

#include <cassert>
#include <filesystem>

// The helpers' folder relative to the folder the tool is installed in, as
// the build's install rules lay them out (bin/ and libexec/testsets/ by
// default).
#ifndef TESTSETS_HELPER_FOLDER
#define TESTSETS_HELPER_FOLDER "../libexec/testsets"
#endif

namespace {

bool is_executable(const std::string& path) { return ::access(path.c_str(), X_OK) == 0; }

}  // namespace

std::string helper_program_path(const std::string& tool, const std::string& name) {
  assert(!name.empty() && name.find('/') == std::string::npos);  // a file name alone
  const std::size_t slash = tool.rfind('/');
  if (slash == std::string::npos) return std::string();
  const std::string folder = tool.substr(0, slash + 1);
  if (is_executable(folder + name)) return folder + name;
  // Normal form, without the "..": the path is also named to the sandbox,
  // which makes each of its folders.
  const std::string installed =
      std::filesystem::path(folder + TESTSETS_HELPER_FOLDER "/" + name).lexically_normal().string();
  return is_executable(installed) ? installed : std::string();
}
