// The solution's host calls on POSIX: PATH searched for executables, the
// compiler run in a box as the solutions are.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>

#include "testsets/launch/launch.h"
#include "testsets/launch/solution.h"
#include "testsets/launch/solution_host.h"

const char* const kSolutionKinds =
    "an executable; a C source, .c (compiled once with gcc -O2 -std=c17 -lm); a C++ source, "
    ".cpp .cc .cxx .C (g++ -O2 -std=c++17); a .py script (run with python3); a .java source "
    "(javac, then java by the file's class name, -Xmx half the memory limit, -Xss an eighth)";

namespace {

// The compiler's bounds: far above what a contest's source needs.
const Limits kCompilerLimits = [] {
  Limits limits;
  limits.time_seconds = 60;
  limits.memory_bytes = 2ull << 30;
  limits.output_bytes = 256ull << 20;
  // A compiler's own runtime reserves more than it uses (javac's JVM: its
  // heap, a class space of a gibibyte, its code cache), where an
  // address-space bound holds it.
  limits.address_slack_bytes = 2ull << 30;
  return limits;
}();

// Whether path, its links followed, lies in the system's /usr, which the
// box shows.
bool in_system_folders(const std::string& path) {
  char* real = ::realpath(path.c_str(), nullptr);
  const bool inside = real != nullptr && std::string(real).rfind("/usr/", 0) == 0;
  std::free(real);
  return inside;
}

// The program of that name on PATH, or empty: the first the box can run
// (one of the system's own) where there is one, else the first.
std::string on_path(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream folders(path != nullptr ? path : "/usr/bin:/bin");
  std::string folder, first;
  while (std::getline(folders, folder, ':')) {
    const std::string candidate = folder + "/" + name;
    if (folder.empty() || ::access(candidate.c_str(), X_OK) != 0) continue;
    if (in_system_folders(candidate)) return candidate;
    if (first.empty()) first = candidate;
  }
  return first;
}

}  // namespace

std::string find_tool(const std::string& name, std::string* missing) {
  const std::string tool = on_path(name);
  if (tool.empty()) *missing = name + " is not installed";
  return tool;
}

std::vector<std::string> jvm_environment(std::string* missing) {
  const std::string env = find_tool("env", missing);
  if (env.empty()) return {};
  return {env, "MALLOC_ARENA_MAX=2"};
}

std::vector<std::string> find_python(std::string* missing) {
  const std::string python = on_path("python3");
  if (python.empty()) {
    *missing = "python3 is not installed";
    return {};
  }
  return {python};
}

int run_to_end(const std::vector<std::string>& words, const std::string& folder,
               const std::vector<std::string>& visible_files, const std::string& errors_path) {
  const std::string root = folder + "/compiler-root";
  if (::mkdir(root.c_str(), 0700) != 0) return -1;
  Launch launch;
  launch.command = words;
  launch.visible_files = visible_files;
  launch.input_path = "/dev/null";
  launch.output_path = launch.errors_path = errors_path;
  launch.scratch_folder = root;
  launch.writable_folder = folder;
  launch.limits = kCompilerLimits;
  std::string error;
  const RunFigures figures = launch_solution(launch, &error);
  ::rmdir(root.c_str());
  if (!figures.started || figures.signal != 0) return -1;
  return figures.exit_status;
}

bool runs_as_it_is(const std::string& file, std::string* refused) {
  if (::access(file.c_str(), X_OK) == 0) return true;
  *refused = "not executable";
  return false;
}

const char* compiled_program_name() { return "solution"; }
