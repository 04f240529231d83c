/*
 * Decides whether a package's statement PDF is the tool's own, one newly set from the setter's
 * LaTeX, or the setter's, left as it is.
 */
#include "testsets/package/setter_statement.h"

#include "testsets/statement/statement_pdf.h"
#include "testsets/statement/statement_subset.h"

namespace {

// Drops a CR only where an LF follows: "a\r\nb\r" becomes "a\nb\r", its last CR kept.
std::string without_cr(const std::string& text) {
  std::string lf;
  for (std::size_t k = 0; k < text.size(); ++k) {
    if (!(text[k] == '\r' && k + 1 < text.size() && text[k + 1] == '\n')) lf += text[k];
  }
  return lf;
}

}  // namespace

StatementPdfPlan plan_statement_pdf(const ProblemFacts& problem, const PackageFile& tool_pdf,
                                    const PackageFile& default_source,
                                    const std::optional<std::string>& source) {
  StatementPdfPlan plan;
  // Compared byte for byte, before any CR is dropped, so a default saved with other line ends
  // counts as edited.
  if (!source || *source == default_source.content) {
    plan.content = tool_pdf.content;
    return plan;
  }
  const std::string latex = without_cr(*source);
  const std::vector<std::string> beyond = commands_beyond_the_writer(latex);
  if (beyond.empty()) {
    plan.content = statement_pdf(problem.name, latex);
    return plan;
  }
  std::string listed;
  // Seven commands give five names and then ", ..."; exactly five give no dots.
  for (std::size_t k = 0; k < beyond.size() && k < 5; ++k) listed += (k ? ", " : "") + beyond[k];
  if (beyond.size() > 5) listed += ", ...";
  plan.keep = true;
  plan.note = default_source.path + " uses " + listed +
              ", which the tool's PDF writer does not read: its PDF, " + tool_pdf.path +
              ", is the setter's to make and is kept as it stands";
  return plan;
}
