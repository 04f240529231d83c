// A problem's statement as a PDF, for the formats that take a statement in
// no other form: the same LaTeX text the Kattis packages hold, read as the
// few commands the statements use (\problemname, \section*, $...$, \texttt)
// and set in pages with Pango and cairo, followed by the sample.
#pragma once

#include <string>
#include <string_view>

// The PDF's bytes; empty when cairo cannot make it.
std::string statement_pdf(std::string_view program);

// The statement's text as Pango markup, one block per heading or paragraph,
// blocks separated by an empty line: what statement_pdf sets.
std::string statement_markup(std::string_view latex);
