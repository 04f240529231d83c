// Where the tool finds the small programs it starts as helpers (the launcher
// of run's solutions): beside itself, as in a build folder, or in the
// helpers' folder of the prefix it is installed under, found from where the
// tool itself is, so that an installed tree works wherever it is put.
#pragma once

#include <string>

// The helper name for the tool whose program is tool (an absolute path): the
// executable file tool's folder holds under that name, else the one in the
// installed helpers' folder relative to it; empty when neither is there, or
// when tool is empty (the host cannot say where the tool is).
std::string helper_program_path(const std::string& tool, const std::string& name);
