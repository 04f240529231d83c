#include "tests/judging/solutions.h"

#include "tests/file_contents.h"
#include "testsets/judging/launch.h"

std::string reference_solution(const std::string& program, std::string* skip_reason) {
#ifdef REFERENCE_SOLUTIONS_SANITIZED
  if (!host_isolation().cgroup) {
    *skip_reason =
        "a sanitized solution needs a cgroup to bound its memory: " + host_isolation().cgroup_note;
    return {};
  }
#endif
  (void)skip_reason;
  return std::string(REFERENCE_SOLUTION_DIR) + "/reference_" + program;
}

std::filesystem::path write_solution(const std::filesystem::path& path, const std::string& content,
                                     bool executable) {
  write_file(path, content);
  if (executable) {
    std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add);
  }
  return path;
}
