// The statement PDF of a package that also holds the LaTeX it is set from
// (Polygon's problem.tex beside its PDF): made from the setter's own LaTeX
// where they edited it and the tool's writer reads all of it; where it goes
// beyond what the writer reads, the setter's own PDF is kept.
#pragma once

#include <optional>
#include <string>

#include "testsets/package/layout.h"

struct StatementPdfPlan {
  // The PDF the package holds is the setter's: kept, and only its
  // presence checked.
  bool keep = false;
  std::string content;  // otherwise the PDF's bytes
  // Said to the user where the setter's LaTeX is beyond the writer.
  std::string note;
};

// The plan for the PDF tool_pdf (the tool's own, from its own LaTeX), where
// the package's LaTeX at source_path reads source (nullopt: none there);
// default_source is the tool's own LaTeX in the package's line ends.
StatementPdfPlan plan_statement_pdf(const ProblemFacts& problem, const PackageFile& tool_pdf,
                                    const PackageFile& default_source,
                                    const std::optional<std::string>& source);
