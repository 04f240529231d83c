// The options several commands declare alike, and the checks that turn their
// words into the tool's values: a path, programs by name, and the set
// options generate and verify share (programs, layout, line ends, tests,
// jobs). Bad words are reported with the command's usage.
#pragma once

#include <CLI/CLI.hpp>

#include <optional>
#include <string>
#include <vector>

#include "common/test_set.h"
#include "testsets/package/layout.h"

// Refuses a path option given as the empty word, which names no file.
extern const CLI::Validator kPath;

// A count of tests at once (--jobs): a whole number from 1 to 4096, a word
// that is no number said to be none.
extern const CLI::Validator kJobCount;

// words joined as a sentence lists them, last_joint before the last: "a, b
// or c".
std::string listed(const std::vector<std::string>& words, const char* last_joint);

// "wheel, kestrin, tree or tea", for a PROGRAM argument's help.
std::string program_names_help();

// The program of that name; nullptr after reporting an unknown name.
const ProblemProfile* named_program(const std::string& name, const char* usage);

// The programs named, each once in the order first named, or all of them;
// nullopt after reporting an unknown name. (A set made twice at once would
// share its folder of files being made.)
std::optional<std::vector<const ProblemProfile*>> chosen_programs(
    const std::vector<std::string>& names, const char* usage);

// The options several commands take, each declared here alone with its
// check, under the help its command gives it.

// --layout: a layout's name.
CLI::Option* add_layout_option(CLI::App& command, std::string& layout, const std::string& help);
CLI::Option* add_layout_option(CLI::App& command, std::optional<std::string>& layout,
                               const std::string& help);

// --eol: crlf or lf, listed with the command's default first (lf_first: lf).
CLI::Option* add_eol_option(CLI::App& command, std::string& line_ends, const std::string& help,
                            bool lf_first = false);

// --tests: a list of tests (chosen_tests.h reads it).
CLI::Option* add_tests_option(CLI::App& command, std::optional<std::string>& tests,
                              const std::string& help);

// --jobs: a count of tests at once, its default shown.
CLI::Option* add_jobs_option(CLI::App& command, int& jobs, const std::string& help);

// --checker: the output checker's source or program.
CLI::Option* add_checker_option(CLI::App& command, std::string& checker, const std::string& help);
CLI::Option* add_checker_option(CLI::App& command, std::optional<std::string>& checker,
                                const std::string& help);

// The words of the set options, as parsed.
struct SetChoice {
  std::vector<std::string> program_names;
  std::string layout;                // the table's first, unless named
  std::string line_ends;             // empty: the layout's default
  std::optional<std::string> tests;  // none: all
  int jobs = 1;
  PackageMetadata metadata;  // --time-limit, --memory-limit, --license, --author, --source
  std::optional<std::string> extra_tests;  // --extra-tests DIR
  bool small_tests = false;
};

// What they choose.
struct ChosenSet {
  std::vector<const ProblemProfile*> programs;
  PackageForm form;
  std::vector<int> tests;  // ascending
  int jobs = 1;
  std::optional<std::string> extra_tests;  // the setter's tests' folder, for one program
  bool small_tests = false;
};

// Declares --extra-tests and --small-tests on command, kept in folder and
// small; what makes the tests ("generate", "verify") says where they go.
void add_extra_test_options(CLI::App& command, std::optional<std::string>& folder, bool& small);

// Refuses --extra-tests DIR with other than one program, since the folder
// holds one problem's tests; false after reporting it.
bool extra_tests_fit(const std::optional<std::string>& folder, std::size_t programs,
                     const char* usage);

// Declares the set options on command, kept in choice.
void add_set_options(CLI::App& command, SetChoice& choice);

// The set chosen, archived when zip is asked or the layout always is;
// nullopt after reporting what was wrong with usage.
std::optional<ChosenSet> chosen_set(const SetChoice& choice, bool zip, const char* usage);
