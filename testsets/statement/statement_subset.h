// What of a statement's LaTeX the tool's PDF writer does not read: the
// writer knows a few commands (\problemname, \section*, \texttt, and in
// formulas \le, \ge, \dots and \,), and anything else it would set as
// typed. A setter's statement within them is set as the tool sets its own;
// one beyond them is left to the setter's own PDF.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The commands of latex the writer does not read, each once in the order
// first met ("\emph", "\begin"), with "%" for a comment; empty when it
// reads it all.
std::vector<std::string> commands_beyond_the_writer(std::string_view latex);
