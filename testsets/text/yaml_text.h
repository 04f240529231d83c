// Text as a YAML document's double-quoted scalar holds it, for every YAML
// file a package holds (problem.yaml, task.yaml, the tests' descriptions).
#pragma once

#include <string>
#include <string_view>

// text as one YAML double-quoted scalar, its quotes, backslashes and control
// bytes escaped.
std::string yaml_quoted(std::string_view text);
