/*
 * Declares the options that several commands have in common and turns the parsed words into
 * checked choices. A command first binds its fields with the add_ functions, then, once the line
 * is parsed, calls chosen_set or the smaller helpers, which report bad usage themselves and return
 * nullopt or nullptr. The bound fields must outlive the parse, because the options hold references
 * to them. Help texts are built from the tables of programs and layouts, so they follow those
 * tables when an entry is added.
 */
#include "testsets/commands/shared_options.h"

#include <algorithm>
#include <charconv>

#include "testsets/commands/number_options.h"
#include "testsets/commands/report.h"
#include "testsets/programs/registry.h"
#include "testsets/sets/chosen_tests.h"
#include "testsets/sets/set_maker.h"

namespace {

// "plain (the programs' own names), kattis, ... or hackerrank"
std::string layouts_help() {
  std::vector<std::string> named;
  for (const Layout* layout : all_layouts()) {
    named.emplace_back(layout->name);
    if (!layout->note.empty()) named.back() += " (" + std::string(layout->note) + ")";
  }
  return listed(named, " or ");
}

std::string line_ends_help() {
  std::vector<std::string> lf;
  for (const Layout* layout : all_layouts()) {
    // Asks each layout for its own default, so the help cannot drift from what chosen_form
    // applies.
    if (layout->default_line_ends == LineEnds::kLf) lf.emplace_back(layout->name);
  }
  return "crlf or lf: line ends of the files; lf turns every CR LF into LF. Default: lf for " +
         listed(lf, " and ") + ", crlf for every other layout";
}

// The tests chosen, or all of them; nullopt after reporting a bad list.
std::optional<std::vector<int>> chosen_tests(const SetChoice& choice, const char* usage) {
  // Without --tests the whole set is taken; a list that was given but is malformed is an error and
  // never falls back to it.
  if (!choice.tests) return all_tests();
  std::string error;
  std::vector<int> tests;
  if (parse_test_list(*choice.tests, &tests, &error)) return tests;
  report_usage_error("--tests: " + error, usage);
  return std::nullopt;
}

// The package's form; nullopt after reporting line ends the layout refuses.
std::optional<PackageForm> chosen_form(const SetChoice& choice, bool zip, const char* usage) {
  // Combines the layout's rules with the user's choices. The results of layout_named and
  // line_ends_named are used without a test because the checks on --layout and --eol let only
  // known names through, so a caller that fills SetChoice by other means must keep to those names.
  PackageForm form;
  form.layout = layout_named(choice.layout);
  form.line_ends = choice.line_ends.empty() ? form.layout->default_line_ends
                                            : *line_ends_named(choice.line_ends);
  // A layout that is always archived overrides a caller that did not ask for a zip.
  form.zip = zip || form.layout->always_archived;
  form.metadata = choice.metadata;
  // Either an author or a source is enough to stand as the owner.
  if (license_needs_owner(form.metadata.license) && form.metadata.author.empty() &&
      form.metadata.source.empty()) {
    report_usage_error("--license " + form.metadata.license +
                           ": a rights owner is needed, given by --author or --source",
                       usage);
    return std::nullopt;
  }
  // Looks at the line ends finally settled on, so it covers a layout's default as well as a typed
  // --eol.
  if (form.line_ends == LineEnds::kCrLf && !form.layout->takes_crlf) {
    report_usage_error(
        "--eol crlf: the " + std::string(form.layout->name) + " layout takes LF line ends only",
        usage);
    return std::nullopt;
  }
  return form;
}

}  // namespace

// A CLI11 validator answers with an error message, and an empty message means the value is
// accepted. Only emptiness is tested here; whether the path exists is left to whoever opens it.
const CLI::Validator kPath(
    [](const std::string& path) {
      return path.empty() ? std::string("an empty path names no file") : std::string();
    },
    "PATH");

// The last joint replaces the final comma: a, b and c with " or " give "a, b or c", two words give
// "a or b", one stands alone and none gives an empty text.
std::string listed(const std::vector<std::string>& words, const char* last_joint) {
  std::string text;
  for (std::size_t k = 0; k < words.size(); ++k) {
    if (k != 0) text += k + 1 == words.size() ? last_joint : ", ";
    text += words[k];
  }
  return text;
}

std::string program_names_help() {
  std::vector<std::string> names;
  for (const ProblemProfile* program : all_programs()) names.emplace_back(program->name);
  return listed(names, " or ");
}

// The returned pointer is nullptr after an unknown name has been reported, so callers only have to
// stop and must not report it again.
const ProblemProfile* named_program(const std::string& name, const char* usage) {
  const ProblemProfile* program = program_named(name);
  if (program == nullptr) {
    std::vector<std::string> names;
    for (const ProblemProfile* each : all_programs()) names.emplace_back(each->name);
    report_usage_error("unknown program '" + name + "': the programs are " + listed(names, " and "),
                       usage);
  }
  return program;
}

// Keeps the order in which the programs were named and stops at the first unknown one.
std::optional<std::vector<const ProblemProfile*>> chosen_programs(
    const std::vector<std::string>& names, const char* usage) {
  std::vector<const ProblemProfile*> programs;
  for (const std::string& name : names) {
    const ProblemProfile* program = named_program(name, usage);
    if (program == nullptr) return std::nullopt;
    // A program named twice is kept once, so its set is not made twice and extra_tests_fit still
    // counts it as one.
    if (std::find(programs.begin(), programs.end(), program) == programs.end())
      programs.push_back(program);
  }
  // Reached with an empty list only when no name was given, since an unknown name has already
  // returned.
  if (programs.empty()) programs.assign(all_programs().begin(), all_programs().end());
  return programs;
}

namespace {

constexpr int kMostJobs = 4096;

}  // namespace

const CLI::Validator kJobCount = whole_number_from(1, kMostJobs);

namespace {

// The options of what a package's own files say of the problem.
void add_metadata_options(CLI::App& command, PackageMetadata& metadata) {
  // Each option here also sets its flag in metadata.given, because the value alone cannot show
  // whether the user typed it: one equal to the default looks the same. The callbacks hold
  // metadata by reference, so it has to stay in place until the parse is over.
  command
      .add_option("--time-limit", metadata.time_limit,
                  "the time limit in seconds a package states (rounded up to whole seconds); "
                  "by default the accepted solution's slowest test times ten, at least 1")
      ->check(number_from(0.001, 3600))
      ->each([&metadata](const std::string&) { metadata.given.time_limit = true; });
  command.add_option("--memory-limit", metadata.memory_limit, "the memory limit in MiB")
      ->check(whole_number_from(1, 1 << 20))
      ->capture_default_str()
      ->each([&metadata](const std::string&) { metadata.given.memory_limit = true; });
  command
      .add_option("--license", metadata.license,
                  "the problem's license: unknown, public domain, cc0, cc by, cc by-sa, "
                  "educational or permission")
      ->check([](const std::string& license) {
        // Follows the validator convention: an empty text accepts the license, any other is the
        // error shown.
        return is_known_license(license) ? std::string() : "unknown license '" + license + "'";
      })
      ->capture_default_str()
      ->each([&metadata](const std::string&) { metadata.given.license = true; });
  command.add_option("--author", metadata.author, "the problem's author, as credited")
      ->each([&metadata](const std::string&) { metadata.given.author = true; });
  command.add_option("--source", metadata.source, "where the problem was first used")
      ->each([&metadata](const std::string&) { metadata.given.source = true; });
}

}  // namespace

void add_extra_test_options(CLI::App& command, std::optional<std::string>& folder, bool& small) {
  command
      .add_option("--extra-tests", folder,
                  "the setter's own tests: every *.in file of DIR, checked and answered, added "
                  "after the 72 (by default DIR/PROGRAM-tests beside the package, where it is)")
      ->check(kPath);
  command.add_flag("--small-tests", small,
                   "also the small-tests group: small and extreme instances the 72 leave out "
                   "(n = 1, self-loops, stars, paths, several components, the largest sizes)");
}

// One folder holds the tests of one program, so it is refused when several are chosen. As
// chosen_programs takes every program when none is named, --extra-tests in chosen_set needs a name
// on the command line.
bool extra_tests_fit(const std::optional<std::string>& folder, std::size_t programs,
                     const char* usage) {
  if (!folder || programs == 1) return true;
  report_usage_error("--extra-tests: name one program, whose tests the folder holds", usage);
  return false;
}

CLI::Option* add_layout_option(CLI::App& command, std::string& layout, const std::string& help) {
  return command.add_option("--layout", layout, help)->check(CLI::IsMember(layout_names()));
}

// The same option for a layout that may be left out: the field stays empty unless --layout is
// given, where the overload above writes into a plain string that can carry a default.
CLI::Option* add_layout_option(CLI::App& command, std::optional<std::string>& layout,
                               const std::string& help) {
  return command.add_option("--layout", layout, help)->check(CLI::IsMember(layout_names()));
}

CLI::Option* add_eol_option(CLI::App& command, std::string& line_ends, const std::string& help,
                            bool lf_first) {
  // The order affects only how the help lists the words, so that each command can show its usual
  // one first.
  const std::vector<std::string> words =
      lf_first ? std::vector<std::string>{"lf", "crlf"} : std::vector<std::string>{"crlf", "lf"};
  return command.add_option("--eol", line_ends, help)->check(CLI::IsMember(words));
}

CLI::Option* add_tests_option(CLI::App& command, std::optional<std::string>& tests,
                              const std::string& help) {
  // Left unchecked at the parse; parse_test_list judges the text later and gives the reason when
  // it is bad.
  return command.add_option("--tests", tests, help);
}

CLI::Option* add_jobs_option(CLI::App& command, int& jobs, const std::string& help) {
  // The default shown in the help is the value jobs holds at this moment, so the caller must set
  // it before this call.
  return command.add_option("--jobs", jobs, help)->check(kJobCount)->capture_default_str();
}

CLI::Option* add_checker_option(CLI::App& command, std::string& checker, const std::string& help) {
  return command.add_option("--checker", checker, help);
}

CLI::Option* add_checker_option(CLI::App& command, std::optional<std::string>& checker,
                                const std::string& help) {
  return command.add_option("--checker", checker, help);
}

void add_set_options(CLI::App& command, SetChoice& choice) {
  // The defaults are set before the options are added, because capture_default_str reads the
  // fields as they are then. The line ends get none here, since theirs depends on the layout and
  // is settled in chosen_form after the parse.
  choice.layout = std::string(all_layouts().front()->name);
  choice.jobs = default_jobs();
  command.add_option("PROGRAM", choice.program_names,
                     program_names_help() + "; all four when none is named");
  add_layout_option(command, choice.layout, layouts_help())->capture_default_str();
  add_eol_option(command, choice.line_ends, line_ends_help());
  add_tests_option(command, choice.tests,
                   "just these tests, each made alone from its checkpoint: numbers and "
                   "ranges such as 57, 5,17-20 or 60-72");
  add_jobs_option(command, choice.jobs, "tests made at once, each in a process of its own");
  add_metadata_options(command, choice.metadata);
  add_extra_test_options(command, choice.extra_tests, choice.small_tests);
}

// Runs the checks in turn and stops at the first that fails, so the user gets one error at a time.
// The extra tests are checked after the programs because the rule depends on how many were chosen.
std::optional<ChosenSet> chosen_set(const SetChoice& choice, bool zip, const char* usage) {
  ChosenSet chosen;
  auto programs = chosen_programs(choice.program_names, usage);
  if (!programs) return std::nullopt;
  auto tests = chosen_tests(choice, usage);
  if (!tests) return std::nullopt;
  const auto form = chosen_form(choice, zip, usage);
  if (!form) return std::nullopt;
  if (!extra_tests_fit(choice.extra_tests, programs->size(), usage)) return std::nullopt;
  // The lists are moved out only here, after extra_tests_fit has read the number of programs.
  return ChosenSet{std::move(*programs), *form, std::move(*tests), choice.jobs, choice.extra_tests,
                   choice.small_tests};
}
