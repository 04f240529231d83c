#include "testsets/commands/verify.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "common/test_set.h"
#include "testsets/commands/report.h"
#include "testsets/host/file.h"
#include "testsets/host/interruption.h"
#include "testsets/host/paths.h"
#include "testsets/host/progress.h"
#include "testsets/inputs/file_compare.h"
#include "testsets/package/archive_reader.h"
#include "testsets/package/found_form.h"
#include "testsets/package/notes.h"
#include "testsets/package/setter_statement.h"
#include "testsets/package/version_control.h"
#include "testsets/sets/extra_tests.h"
#include "testsets/sets/set_maker.h"
#include "testsets/text/json_text.h"

namespace {

// What verify found for one program.
struct ProgramFindings {
  std::string package;  // DIR/PROGRAM, or DIR/PROGRAM.zip
  // The package's archive, open, when it is one; its files stand under
  // archive_folder ("tree/") inside it.
  std::unique_ptr<ArchiveReader> archive;
  std::string archive_folder;
  // Lines said before the differences (what was checked) and after the
  // count (what the package looks like, where not of the layout asked for).
  std::vector<std::string> notes;
  std::vector<std::string> hints;
  // The package itself is missing: one line says so, not one a file.
  std::string package_missing;
  bool package_unreadable = false;  // there, but not read as an archive
  std::vector<std::string> lines;   // the differences of the layout's own files, as shown
  // The differences of each test's files, by test: tests are compared in the
  // order they are made, and shown in test order.
  std::map<int, std::vector<std::string>> test_lines;
  int files = 0;
  int matching = 0;
  int differing = 0;
  int missing = 0;
  // Test files that differ and would match with the other line ends.
  int differing_by_line_ends_alone = 0;
  std::vector<std::string> extra;
  // Extra files shaped as a test's file (data/secret/73.in): an error, as a
  // judge would take them for tests.
  std::vector<std::string> extra_tests;
  // Every file compared and what was found, by test (0: the layout's own
  // files), for --format json.
  std::map<int, std::vector<std::pair<std::string, FileDifference>>> results;
  bool set_made = true;
};

// The package's file at path (relative to its folder) as reports name it:
// inside an archive, by its entry's name after the archive's path.
std::string shown_path(const ProgramFindings& findings, const std::string& path) {
  return findings.package + "/" + findings.archive_folder + path;
}

// The package's file at path, on disk or in its archive.
std::unique_ptr<FoundFile> found_file(const ProgramFindings& findings, const std::string& path) {
  if (findings.archive) return findings.archive->entry(findings.archive_folder + path);
  return file_on_disk(shown_path(findings, path));
}

// A file that must be there, whatever it holds.
FileDifference presence_of(const FoundFile& found) {
  FileDifference difference;
  if (found.open(&difference) == nullptr) {
    difference.kind = FileDifference::Kind::kMissing;
    if (difference.error.empty()) difference.error = "not a file";
  }
  return difference;
}

// The whole text of a file found, or nullopt where none can be read.
std::optional<std::string> text_of(const FoundFile& found) {
  FileDifference ignored;
  const std::unique_ptr<ByteReader> reader = found.open(&ignored);
  if (reader == nullptr) return std::nullopt;
  std::string text;
  char buffer[1 << 14];
  for (;;) {
    const std::int64_t count = reader->read(buffer, sizeof buffer);
    if (count < 0) return std::nullopt;
    text.append(buffer, static_cast<std::size_t>(count));
    if (static_cast<std::size_t>(count) < sizeof buffer) return text;
  }
}

// Counts the difference and shows it in lines.
void record(ProgramFindings& findings, int test, std::vector<std::string>& lines,
            const std::string& path, const FileDifference& difference) {
  ++findings.files;
  findings.results[test].push_back({path, difference});
  using Kind = FileDifference::Kind;
  switch (difference.kind) {
    case Kind::kNone:
      ++findings.matching;
      return;
    case Kind::kMissing:
      ++findings.missing;
      if (findings.package_missing.empty()) {
        lines.push_back(path + ": missing (" + difference.error + ")");
      }
      return;
    case Kind::kUnreadable:
      ++findings.differing;
      lines.push_back(path + ": cannot be read (" + difference.error + ")");
      return;
    case Kind::kNotAFile:
      ++findings.differing;
      lines.push_back(path + ": " + difference.error + " stands in the file's place");
      return;
    case Kind::kDiffers:
    case Kind::kShorter:
    case Kind::kLonger:
      break;
  }
  ++findings.differing;
  const char* what = difference.kind == Kind::kDiffers   ? "differs"
                     : difference.kind == Kind::kShorter ? "ends early"
                                                         : "goes on past the end";
  lines.push_back(path + ":" + std::to_string(difference.line) + ":" +
                  std::to_string(difference.column) + ": " + what);
  lines.push_back("  expected: " + difference.expected_text);
  lines.push_back("  found:    " + difference.found_text);
}

bool differs_in_bytes(const FileDifference& difference) {
  using Kind = FileDifference::Kind;
  return difference.kind == Kind::kDiffers || difference.kind == Kind::kShorter ||
         difference.kind == Kind::kLonger;
}

LineEnds other_line_ends(LineEnds ends) {
  return ends == LineEnds::kLf ? LineEnds::kCrLf : LineEnds::kLf;
}

// Compares test's two files, just made in made_in, with the package's (and
// the layout's notes of it), and removes them.
void check_test(const PackageForm& form, const ProblemFacts& problem, int test,
                const std::string& made_in, ProgramFindings& findings) {
  std::vector<PackageFile> notes;
  std::string error;
  if (make_test_notes(form, problem, test, made_in, &notes, &error)) {
    for (const PackageFile& note : notes) {
      record(findings, test, findings.test_lines[test], shown_path(findings, note.path),
             compare_with_text(note.content, *found_file(findings, note.path)));
    }
  }
  for (const FileKind kind : {FileKind::kInput, FileKind::kAnswer}) {
    const std::string made = made_in + "/" + program_file_name(problem.name, test, kind);
    const std::string path = form.layout->test_path(problem, test, kind);
    const std::unique_ptr<FoundFile> found = found_file(findings, path);
    const FileDifference difference = compare_files(made, form.line_ends, *found);
    record(findings, test, findings.test_lines[test], shown_path(findings, path), difference);
    if (differs_in_bytes(difference) &&
        compare_files(made, other_line_ends(form.line_ends), *found).kind ==
            FileDifference::Kind::kNone) {
      ++findings.differing_by_line_ends_alone;
    }
    remove_file(made);
  }
}

// Whether an archive's entry stands in a version-control folder
// (".git/..." or "tree/.git/...").
bool in_version_control_folder(const std::string& name) {
  for (std::size_t start = 0; start < name.size();) {
    const std::size_t slash = name.find('/', start);
    if (slash == std::string::npos) return false;
    if (is_version_control_folder(std::string_view(name).substr(start, slash - start))) return true;
    start = slash + 1;
  }
  return false;
}

// The archive's entries that no test or layout file names: as extra, or
// as tests no test of the set names when they stand where tests do.
void list_extra_entries(const std::set<std::string>& named, const std::set<std::string>& shapes,
                        ProgramFindings& findings) {
  const std::string& folder = findings.archive_folder;
  for (const std::string& name : findings.archive->file_names()) {
    const bool inside = name.compare(0, folder.size(), folder) == 0;
    const std::string relative = inside ? name.substr(folder.size()) : std::string();
    if (inside && named.count(relative) != 0) continue;
    if (in_version_control_folder(name)) continue;
    const std::string shown = findings.package + "/" + name;
    if (inside && shapes.count(shape_of(relative)) != 0) {
      findings.extra_tests.push_back(shown);
    } else {
      findings.extra.push_back(shown);
    }
  }
}

// Files under the package that no test or layout file names.
void list_extra_files(const PackageForm& form, const ProblemFacts& problem,
                      ProgramFindings& findings) {
  const std::vector<std::string> paths = package_paths(form, problem);
  const std::set<std::string> named(paths.begin(), paths.end());
  const std::set<std::string> shapes = test_shapes(form, problem);
  if (findings.archive) return list_extra_entries(named, shapes, findings);
  // Each entry as its path stands under the package, a symbolic link not
  // resolved, with '/' between folders on every host, as the layout names
  // files. A package that cannot be walked has its fault said already.
  walk_tree(findings.package, [&](const TreeEntry& entry) {
    if (entry.is_folder) {
      // A folder in a file's place is reported as such, not walked; a
      // version-control folder is the setter's history, not listed.
      const bool past = named.count(entry.relative) != 0 || is_version_control_folder(entry.name);
      return past ? WalkStep::kPast : WalkStep::kOn;
    }
    if (named.count(entry.relative) != 0) return WalkStep::kOn;
    if (shapes.count(shape_of(entry.relative)) != 0) {
      findings.extra_tests.push_back(entry.path);
    } else {
      findings.extra.push_back(entry.path);
    }
    return WalkStep::kOn;
  });
}

// Where a folder package's files are missing, and it holds the tests of
// another layout, a note names that layout.
void note_other_layout(const PackageForm& form, const ProblemFacts& problem,
                       ProgramFindings& findings) {
  if (findings.archive || findings.missing == 0 || !findings.package_missing.empty()) return;
  const FoundForm found = form_of_package(findings.package, problem, form.layout);
  if (found.layout == nullptr || found.layout->test_path(problem, 1, FileKind::kInput) ==
                                     form.layout->test_path(problem, 1, FileKind::kInput)) {
    return;
  }
  findings.hints.push_back("hint: " + findings.package + " holds a package in the " +
                           std::string(found.layout->name) + " layout (" + found.example +
                           "), not the " + std::string(form.layout->name) +
                           " one: verify it with --layout " + std::string(found.layout->name));
}

// One file's result as a JSON object.
std::string json_result(const std::string& path, const FileDifference& difference) {
  using Kind = FileDifference::Kind;
  static const char* const kWords[] = {"match",   "missing",    "unreadable",          "not a file",
                                       "differs", "ends early", "goes on past the end"};
  static_assert(static_cast<int>(Kind::kLonger) == 6, "a word for each kind");
  std::string text = "{\"path\": \"" + json_escaped(path) + "\", \"result\": \"" +
                     kWords[static_cast<int>(difference.kind)] + "\"";
  if (!difference.error.empty()) text += ", \"error\": \"" + json_escaped(difference.error) + "\"";
  if (difference.kind >= Kind::kDiffers) {
    text += ", \"line\": " + std::to_string(difference.line) +
            ", \"column\": " + std::to_string(difference.column) + ", \"expected\": \"" +
            json_escaped(difference.expected_text) + "\", \"found\": \"" +
            json_escaped(difference.found_text) + "\"";
  }
  return text + "}";
}

std::string json_list(const std::vector<std::string>& paths) {
  std::string text = "[";
  for (const std::string& path : paths)
    text += (text.size() > 1 ? ", \"" : "\"") + json_escaped(path) + "\"";
  return text + "]";
}

// Every file's result as one JSON document on standard output.
void print_json(const std::vector<ProgramFindings>& all) {
  std::printf("{\"programs\": [");
  for (std::size_t i = 0; i < all.size(); ++i) {
    const ProgramFindings& findings = all[i];
    std::printf("%s\n {\"package\": \"%s\", \"set_made\": %s, \"files\": [", i ? "," : "",
                json_escaped(findings.package).c_str(), findings.set_made ? "true" : "false");
    bool first = true;
    for (const auto& [test, results] : findings.results) {
      for (const auto& [path, difference] : results) {
        std::printf("%s\n  %s", first ? "" : ",", json_result(path, difference).c_str());
        first = false;
      }
    }
    std::printf(
        "],\n  \"extra\": %s, \"extra_tests\": %s, \"match\": %d, \"differ\": %d, "
        "\"missing\": %d}",
        json_list(findings.extra).c_str(), json_list(findings.extra_tests).c_str(),
        findings.matching, findings.differing, findings.missing);
  }
  std::printf("\n]}\n");
}

// When every file that differs is a test's file that would match with the
// other line ends, a hint says so: the package was made with them.
void print_line_ends_hint(const std::vector<ProgramFindings>& all, LineEnds asked) {
  int differing = 0, by_line_ends = 0;
  for (const ProgramFindings& findings : all) {
    differing += findings.differing;
    by_line_ends += findings.differing_by_line_ends_alone;
  }
  if (differing == 0 || by_line_ends != differing) return;
  const bool lf = asked == LineEnds::kCrLf;
  std::printf("hint: every file that differs matches with --eol %s: its lines end in %s, not %s\n",
              lf ? "lf" : "crlf", lf ? "LF" : "CR LF", lf ? "CR LF" : "LF");
}

// unmade: the sets that could not be made, whose files were not compared.
// The extra files of a package that are no error, as shown: each of them
// when all is set, else the first few and a count of the rest.
void print_extra(const ProgramFindings& findings, bool all) {
  constexpr std::size_t kShown = 5;
  const std::size_t shown = all ? findings.extra.size() : std::min(kShown, findings.extra.size());
  for (std::size_t k = 0; k < shown; ++k)
    std::printf("%s: extra, no test names it\n", findings.extra[k].c_str());
  if (shown < findings.extra.size()) {
    std::printf("%s: %zu more extra files (all of them with --verbose)\n", findings.package.c_str(),
                findings.extra.size() - shown);
  }
}

void print_findings(const std::vector<ProgramFindings>& all, int unmade, bool verbose) {
  int files = 0, matching = 0, differing = 0, missing = 0, extra = 0, extra_tests = 0;
  for (const ProgramFindings& findings : all) {
    if (!findings.package_missing.empty()) {
      std::printf("%s: %s (%s): all %d of its files\n", findings.package.c_str(),
                  findings.package_unreadable ? "cannot be read" : "missing",
                  findings.package_missing.c_str(), findings.missing);
    }
    for (const std::string& note : findings.notes) std::printf("%s\n", note.c_str());
    for (const std::string& line : findings.lines) std::printf("%s\n", line.c_str());
    for (const auto& [test, lines] : findings.test_lines) {
      for (const std::string& line : lines) std::printf("%s\n", line.c_str());
    }
    for (const std::string& path : findings.extra_tests)
      std::printf("%s: a test's file, but no test of the set names it\n", path.c_str());
    print_extra(findings, verbose);
    files += findings.files;
    matching += findings.matching;
    differing += findings.differing;
    missing += findings.missing;
    extra += static_cast<int>(findings.extra.size());
    extra_tests += static_cast<int>(findings.extra_tests.size());
  }
  const std::string not_made =
      unmade == 0
          ? ""
          : "; " + std::to_string(unmade) + (unmade == 1 ? " set" : " sets") + " could not be made";
  const std::string test_shaped =
      extra_tests == 0 ? "" : ", " + std::to_string(extra_tests) + " shaped as tests";
  std::printf("verify: %d files: %d match, %d differ, %d missing; %d extra%s%s\n", files, matching,
              differing, missing, extra, test_shaped.c_str(), not_made.c_str());
  for (const ProgramFindings& findings : all) {
    for (const std::string& hint : findings.hints) std::printf("%s\n", hint.c_str());
  }
}

// Begins the findings of program, whose set is made in folder: where its
// package stands, and the layout's own files compared.
ProgramFindings begin_findings(const VerifyOptions& options, const ProblemProfile& program,
                               const ProblemFacts& problem, const std::string& folder) {
  make_folder(folder);  // a folder that cannot be made fails the set made in it
  ProgramFindings findings;
  findings.package = (host_path(options.folder) / program.name).string();
  // A layout always archived whose folder is not there: its archive, as
  // generate wrote it, is what there is to check.
  const bool zip =
      options.form.zip || (options.form.layout->always_archived && !is_folder(findings.package) &&
                           is_plain_file(findings.package + ".zip"));
  if (zip && !options.form.zip) {
    findings.notes.push_back(findings.package + " is no folder: " + findings.package +
                             ".zip checked, the archive the " +
                             std::string(options.form.layout->name) + " layout makes");
  }
  if (zip) {
    findings.package += ".zip";
    findings.archive = std::make_unique<ArchiveReader>();
    const std::string root = archive_folder(options.form, problem);
    findings.archive_folder = root.empty() ? root : root + "/";
    std::string error;
    if (!findings.archive->open(findings.package, &error)) {
      findings.package_missing = error;
      findings.package_unreadable = path_exists(findings.package);
    }
  } else if (std::error_code failure; path_kind(findings.package, &failure) != PathKind::kFolder) {
    findings.package_missing = failure ? failure.message() : system_message(ENOTDIR);
  }
  const std::vector<PackageFile> files = options.form.layout->package_files(problem, options.form);
  for (const PackageFile& file : files) {
    const std::unique_ptr<FoundFile> found = found_file(findings, file.path);
    // A default may be the setter's own: only its presence is checked.
    FileDifference difference =
        file.is_default ? presence_of(*found) : compare_with_text(file.content, *found);
    if (file.path == options.form.layout->statement_pdf) {
      const std::string_view source_path = options.form.layout->statement_source;
      const auto source_file =
          std::find_if(files.begin(), files.end(),
                       [source_path](const PackageFile& each) { return each.path == source_path; });
      assert(source_file != files.end());
      const StatementPdfPlan plan = plan_statement_pdf(
          problem, file, *source_file, text_of(*found_file(findings, std::string(source_path))));
      if (!plan.keep) difference = compare_with_text(plan.content, *found);
    }
    record(findings, 0, findings.lines, shown_path(findings, file.path), difference);
  }
  return findings;
}

// The extra tests of program's package (the setter's checked); false after
// reporting the first fault, when none are compared.
bool chosen_extra_tests(const VerifyOptions& options, const ProblemProfile& program,
                        std::vector<ExtraTest>* extras) {
  const std::string folder = options.extra_tests_folder
                                 ? *options.extra_tests_folder
                                 : setter_tests_folder(options.folder, program.name);
  std::string error;
  if (gather_extra_tests(program, folder, options.extra_tests_folder.has_value(),
                         options.small_tests, extras, &error)) {
    return true;
  }
  report_error(error);
  extras->clear();
  return false;
}

// Makes each extra test in folder and compares it with the package's, as
// a test of the set is.
void check_extra_tests(const VerifyOptions& options, const ProblemProfile& program,
                       const ProblemFacts& problem, const std::vector<ExtraTest>& extras,
                       const std::string& folder, ProgramFindings& findings) {
  for (std::size_t k = 0; k < extras.size() && interruption() == 0; ++k) {
    const int test = kTestCount + 1 + static_cast<int>(k);
    std::string error;
    if (!write_extra_test(program, test, extras[k], folder, &error)) {
      report_error(error);
      findings.set_made = false;
      return;
    }
    check_test(options.form, problem, test, folder, findings);
  }
}

}  // namespace

int run_verify(const VerifyOptions& options) {
  assert(options.form.layout != nullptr);
  defer_interruptions();
  PrivateFolder making;
  std::string error;
  if (!making.create_temporary("testsets-verify.", &error)) {
    report_error(error);
    return 1;
  }
  std::vector<TestsRequest> requests;
  std::vector<ProgramFindings> findings;
  std::vector<ProblemFacts> problems;
  bool failed = false;
  for (const ProblemProfile* program : options.programs) {
    std::vector<ExtraTest> extras;
    failed = !chosen_extra_tests(options, *program, &extras) || failed;
    problems.push_back(facts_of(*program, static_cast<int>(extras.size())));
    requests.push_back(
        {program, making.path() + "/" + std::string(program->name), options.tests, true});
    findings.push_back(begin_findings(options, *program, problems.back(), requests.back().folder));
    check_extra_tests(options, *program, problems.back(), extras, requests.back().folder,
                      findings.back());
  }
  std::vector<TestsOutcome> outcomes;
  {
    Progress progress("verify", static_cast<int>(requests.size() * options.tests.size()));
    outcomes = make_tests(requests, options.jobs, [&](std::size_t request, int test) {
      progress.advance();
      check_test(options.form, problems[request], test, requests[request].folder,
                 findings[request]);
      return true;
    });
  }
  // Stopped: the sets made so far go with their folder, and nothing is shown.
  if (interruption() != 0) return 1;
  int unmade = 0;
  for (std::size_t i = 0; i < requests.size(); ++i) {
    if (!outcomes[i].complete) {
      ++unmade;
      findings[i].set_made = false;
      report_error(std::string(requests[i].program->name) + ": the set could not be made in " +
                   requests[i].folder + ": test " + std::to_string(outcomes[i].failed_test) + ": " +
                   outcomes[i].failure);
      failed = true;
    }
    list_extra_files(options.form, problems[i], findings[i]);
    // In name order, so that the first few shown are the same each run.
    std::sort(findings[i].extra.begin(), findings[i].extra.end());
    std::sort(findings[i].extra_tests.begin(), findings[i].extra_tests.end());
    note_other_layout(options.form, problems[i], findings[i]);
    if (!findings[i].extra_tests.empty()) {
      findings[i].hints.push_back(
          "hint: a test of the setter's own goes as an .in file into " +
          options.extra_tests_folder.value_or(
              setter_tests_folder(options.folder, requests[i].program->name)) +
          ", which generate checks, answers and adds after the 72; a package made with "
          "--small-tests is verified with it too");
    }
  }
  if (options.json) {
    print_json(findings);
  } else {
    print_findings(findings, unmade, options.verbose);
    print_line_ends_hint(findings, options.form.line_ends);
  }
  for (const ProgramFindings& program : findings) {
    if (program.differing != 0 || program.missing != 0 || !program.extra_tests.empty())
      failed = true;
  }
  return failed ? 1 : 0;
}
