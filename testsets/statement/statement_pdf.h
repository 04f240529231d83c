// A problem's statement as a PDF, for the formats that take a statement in
// no other form: the LaTeX text the other packages hold, read as the few
// commands the statements use, followed by the sample, set on A4 pages in
// the standard PDF fonts. The bytes are the same on every machine.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "testsets/statement/statement_text.h"

// The program's statement, from its LaTeX text latex, and its sample as a PDF.
std::string statement_pdf(std::string_view program, std::string_view latex);

// The blocks set as a PDF whose document title is title.
std::string blocks_pdf(std::string_view title, const std::vector<Block>& blocks);
