// The folders a version-control system keeps inside a package folder
// (.git, .hg, .svn): the setter's history, never a file of the problem, so
// an archive leaves them out and verify does not list them.
#pragma once

#include <string_view>

// Whether a folder of that name is one of them.
bool is_version_control_folder(std::string_view name);
