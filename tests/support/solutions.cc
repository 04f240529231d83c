/*
 * Finds solutions built beforehand, writes others from their text, and runs the built tool. Both
 * path lookups go through one check first, which can refuse only in a sanitized build. On refusal
 * the path comes back empty and skip_reason is filled, so an empty path must be tested for before
 * use.
 */
#include "tests/support/solutions.h"

#include "tests/support/file_contents.h"
#include "testsets/launch/launch.h"

namespace {

// Whether a solution built as the suite is can run under the host's limits:
// a sanitized one only where a cgroup bounds its memory (skip_reason says
// why not).
bool built_solutions_run(std::string* skip_reason) {
#ifdef REFERENCE_SOLUTIONS_SANITIZED
  if (!host_isolation().cgroup) {
    *skip_reason =
        "a sanitized solution needs a cgroup to bound its memory: " + host_isolation().cgroup_note;
    return false;
  }
#endif
  (void)skip_reason;
  // skip_reason is written on refusal alone; otherwise it keeps what it held.
  return true;
}

}  // namespace

std::string reference_solution(const std::string& program, std::string* skip_reason) {
  if (!built_solutions_run(skip_reason)) return {};
  return std::string(REFERENCE_SOLUTION_DIR) + "/reference_" + program;
}

std::string tea_judge_solution(const std::string& name, std::string* skip_reason) {
  if (!built_solutions_run(skip_reason)) return {};
  return std::string(JUDGE_PROGRAM_DIR) + "/tea/" + name + JUDGE_PROGRAM_SUFFIX;
}

std::filesystem::path write_solution(const std::filesystem::path& path, const std::string& content,
                                     bool executable) {
  write_file(path, content);
  if (executable) {
    // With add, the bits write_file left stay, for group and others too.
    std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add);
  }
  return path;
}

ProgramRun run_tool(std::vector<std::string> words, const std::filesystem::path& folder,
                    const RunOptions& options) {
  // words is the function's own copy, so the caller's list stays as it was.
  words.insert(words.begin(), PROGRAM_TESTSETS);
  return run_command(words, folder, options);
}
