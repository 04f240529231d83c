#include "tests/judging/solutions.h"

#include "tests/file_contents.h"

std::filesystem::path write_solution(const std::filesystem::path& path, const std::string& content,
                                     bool executable) {
  write_file(path, content);
  if (executable) {
    std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add);
  }
  return path;
}
