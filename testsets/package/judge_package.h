// The problem's own files as the judges' formats hold them, for the layouts
// to place: the statement, the sample, the input validator and the
// solutions, and each format's metadata built from the same facts.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "testsets/package/layout.h"

// The statement in LaTeX, with the package's time and memory limits: its
// sections as \section*{Input} (the legacy Kattis format, and the text the
// PDF is set from) or as the Input and Output environments (its 2025-09
// version).
enum class StatementStyle { kSections, kEnvironments };
std::string statement_latex(std::string_view program, StatementStyle style,
                            const PackageMetadata& metadata);

// The sample's input and answers at these paths.
std::vector<PackageFile> sample_files(std::string_view program, const std::string& input_path,
                                      const std::string& answer_path);

// How a judge reads its input validator's answer: the Kattis format's exit
// statuses (42 valid, 43 not) with LF line ends alone, or testlib's, as
// Polygon runs a validator (0 valid, 3 not), with the package's line ends.
enum class ValidatorConvention { kKattis, kTestlib };

// The program's input validator, one self-contained source, answering in
// that convention; line_ends matters for testlib's alone.
std::string validator_source(std::string_view program, ValidatorConvention convention,
                             LineEnds line_ends);

// The accepted solution at accepted_path and each wrong solution in
// wrong_folder under its own name.
std::vector<PackageFile> solution_files(std::string_view program, const std::string& accepted_path,
                                        const std::string& wrong_folder);

// The input validator (validator_source's text at its path), the accepted
// solution at accepted_path and each wrong solution in wrong_folder under
// its own name.
std::vector<PackageFile> judge_program_files(std::string_view program, PackageFile validator,
                                             const std::string& accepted_path,
                                             const std::string& wrong_folder);

// The statement, with the form's limits, as a PDF at path.
PackageFile statement_pdf_file(const ProblemFacts& problem, const PackageForm& form,
                               const std::string& path);

// The Kattis format's problem.yaml, legacy or version 2025-09.
enum class KattisVersion { kLegacy, k2025_09 };
std::string kattis_problem_yaml(const ProblemFacts& problem, const PackageForm& form,
                                KattisVersion version);

// The files of a Kattis package beside its tests: problem.yaml, the
// statement (in problem_statement/ or, for 2025-09, statement/), the sample,
// the input validator and the submissions.
std::vector<PackageFile> kattis_files(const ProblemFacts& problem, const PackageForm& form,
                                      KattisVersion version);

// The fields of a Kattis package's problem.yaml the command line gave, to
// set in the setter's own.
std::vector<DefaultFieldEdit> kattis_field_edits(const ProblemFacts& problem,
                                                 const PackageForm& form, KattisVersion version);

// A Kattis package's secret test file of test and kind: data/secret/NN.in or
// NN.ans.
std::string kattis_test_path(int test, FileKind kind);

// Every file of files given the form's line ends (they are written with LF).
void give_line_ends(std::vector<PackageFile>& files, const PackageForm& form);

// files with more appended.
void append_files(std::vector<PackageFile>& files, std::vector<PackageFile> more);
