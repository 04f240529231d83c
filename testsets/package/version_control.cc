/*
 * Matches whole names exactly, so ".gitignore" is not one.
 */
#include "testsets/package/version_control.h"

bool is_version_control_folder(std::string_view name) {
  return name == ".git" || name == ".hg" || name == ".svn";
}
