#include "testsets/commands/generate.h"

#include <algorithm>
#include <cassert>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <thread>

#include "testsets/commands/report.h"
#include "testsets/host/file.h"
#include "testsets/host/interruption.h"
#include "testsets/host/paths.h"
#include "testsets/host/progress.h"
#include "testsets/host/whole_file.h"
#include "testsets/package/deflated_part.h"
#include "testsets/package/found_form.h"
#include "testsets/package/metadata_edit.h"
#include "testsets/package/notes.h"
#include "testsets/package/package.h"
#include "testsets/package/setter_statement.h"
#include "testsets/sets/extra_tests.h"
#include "testsets/sets/set_maker.h"

namespace {

// Sets the fields in the setter's own file at path (shown as shown), kept
// from the package it replaces: written anew, never in place, since it is
// a link to that package's file until the new one is moved there.
bool edit_kept_default(const std::string& path, const std::string& shown,
                       const std::vector<FieldEdit>& fields, std::string* error) {
  WholeFile file;
  std::string why;
  if (!file.read(path, &why)) {
    *error = path_error(shown, "cannot be read");
    return false;
  }
  std::string text(file.bytes());
  if (!edit_yaml_fields(text, fields, &why)) {
    *error = shown + ": its fields cannot be set: " + why;
    return false;
  }
  if (text == file.bytes()) return true;
  if (!remove_file(path)) {
    *error = path_error(path);
    return false;
  }
  return write_whole_file(path, text, error);
}

// The layout's file at path among its files.
const PackageFile& layout_file(const std::vector<PackageFile>& files, std::string_view path) {
  const auto found = std::find_if(files.begin(), files.end(),
                                  [path](const PackageFile& file) { return file.path == path; });
  assert(found != files.end());  // a layout lists the source of its PDF among its files
  return *found;
}

// Writes the statement PDF set from the LaTeX the package being written
// holds (its source among the layout's files is written before it), or
// keeps the setter's own PDF where the LaTeX is beyond the writer.
bool place_statement_pdf(const PackageForm& form, const ProblemFacts& problem,
                         const Package& package, const PackageFile& pdf, std::string* error) {
  const std::vector<PackageFile> files = form.layout->package_files(problem, form);
  const std::string source_path =
      package.staging() + "/" + std::string(form.layout->statement_source);
  const std::string path = package.staging() + "/" + pdf.path;
  WholeFile source;
  std::string why;
  const std::optional<std::string> setters =
      source.read(source_path, &why) ? std::optional<std::string>(source.bytes()) : std::nullopt;
  const StatementPdfPlan plan =
      plan_statement_pdf(problem, pdf, layout_file(files, form.layout->statement_source), setters);
  const bool there = path_exists(path);
  if (plan.keep) {
    report_error("note: " + package.folder_package() + "/" + plan.note +
                 (there ? "" : "; there is none yet: put the setter's own there"));
    return true;
  }
  // A PDF kept from the package replaced is a link to its file: written
  // anew, never in place.
  if (there && !remove_file(path)) {
    *error = path_error(path);
    return false;
  }
  return write_whole_file(path, plan.content, error);
}

// Creates the layout's folders and files in the package being written.
bool prepare_package(const PackageForm& form, const ProblemFacts& problem, const Package& package,
                     std::string* error) {
  for (const std::string_view folder : form.layout->folders) {
    const std::string path = (host_path(package.staging()) / folder).string();
    if (const std::error_code failure = make_folder(path)) {
      *error = path_error(path, {}, failure);
      return false;
    }
  }
  const std::vector<DefaultFieldEdit> edits = form.layout->field_edits(problem, form);
  for (const PackageFile& file : form.layout->package_files(problem, form)) {
    const std::string path = package.staging() + "/" + file.path;
    // A default the package holds already is the setter's, kept as it is
    // but for the fields to set.
    if (file.path == form.layout->statement_pdf) {
      if (!place_statement_pdf(form, problem, package, file, error)) return false;
      continue;
    }
    if (file.is_default && !form.metadata.force_defaults && path_exists(path)) {
      std::vector<FieldEdit> fields;
      for (const DefaultFieldEdit& edit : edits) {
        if (edit.path == file.path) fields.push_back(edit.field);
      }
      const std::string shown = package.folder_package() + "/" + file.path;
      if (!fields.empty() && !edit_kept_default(path, shown, fields, error)) return false;
      continue;
    }
    if (!write_whole_file(path, file.content, error)) return false;
  }
  return true;
}

// Writes the layout's notes of test into the package, made from the test's
// files as the program wrote them in folder.
bool write_test_notes(const PackageForm& form, const ProblemFacts& problem, int test,
                      const std::string& folder, std::string* error) {
  std::vector<PackageFile> notes;
  if (!make_test_notes(form, problem, test, folder, &notes, error)) return false;
  for (const PackageFile& note : notes) {
    if (!write_whole_file(folder + "/" + note.path, note.content, error)) return false;
  }
  return true;
}

// The numbers the package's extra tests take, after the set's.
std::vector<int> extra_test_numbers(const ProblemFacts& problem) {
  std::vector<int> numbers;
  for (int test = kTestCount + 1; test <= problem.test_count; ++test) numbers.push_back(test);
  return numbers;
}

// Whether the folder package beside an archive is one the archive is made
// of: a package of the archive's layout, or of one that names its tests
// alike (kattis for domjudge), or one holding no test yet. One of another
// layout is said to be left out.
bool folder_fits_archive(const PackageForm& form, const ProblemFacts& problem,
                         const Package& package) {
  const std::string folder = package.folder_package();
  if (!is_folder(folder)) return false;
  const FoundForm found = form_of_package(folder, problem, form.layout);
  if (found.layout == nullptr || found.layout->test_path(problem, 1, FileKind::kInput) ==
                                     form.layout->test_path(problem, 1, FileKind::kInput)) {
    return true;
  }
  report_error("note: " + folder + " is a package in the " + std::string(found.layout->name) +
               " layout (" + found.example + "), not the " + std::string(form.layout->name) +
               " one: " + package.destination() + " holds none of its files");
  return false;
}

// Files the folder package keeps that are shaped as tests but are none of
// its tests (data/secret/76.in once the small tests are left out): the
// setter's to keep, but a judge would take each for a test, so each is
// named.
void note_stray_tests(const GenerateOptions& options, const ProblemFacts& problem,
                      const Package& package) {
  const std::vector<std::string> paths = package_paths(options.form, problem);
  const std::set<std::string> named(paths.begin(), paths.end());
  const std::set<std::string> shapes = test_shapes(options.form, problem);
  std::set<std::string> strays;  // in name order
  walk_tree(package.staging(), [&](const TreeEntry& entry) {
    if (!entry.is_folder && named.count(entry.relative) == 0 &&
        shapes.count(shape_of(entry.relative)) != 0) {
      strays.insert(entry.relative);
    }
    return WalkStep::kOn;
  });
  for (const std::string& relative : strays) {
    report_error("note: " + package.folder_package() + "/" + relative +
                 " is shaped as a test but is none of the package's, which a judge would take "
                 "it for: a test of the setter's own goes as an .in file into " +
                 (options.extra_tests_folder
                      ? *options.extra_tests_folder
                      : setter_tests_folder(options.out_folder, std::string(problem.name))));
  }
}

bool begin_package(const GenerateOptions& options, const ProblemFacts& problem, Package& package,
                   std::vector<std::string>* kept, std::string* error) {
  // A repair keeps the package's other tests: they and the new ones must be
  // of one layout and one kind of line end.
  if (!options.form.zip && options.tests.size() != kTestCount &&
      !repair_fits_package(package.destination(), problem, options.form, error)) {
    return false;
  }
  if (!package.begin(error)) return false;
  // A folder package keeps every file of the destination it does not write:
  // the tests not remade, and the setter's own files and defaults. None of
  // the paths written may be a link to a file of the destination.
  std::vector<int> written = options.tests;
  for (const int test : extra_test_numbers(problem)) written.push_back(test);
  const std::set<std::string> replaced = paths_written(options.form, problem, written);
  if (!options.form.zip && !package.keep_other_files(replaced, error)) return false;
  if (!options.form.zip) note_stray_tests(options, problem, package);
  // An archive over an edited folder package holds the folder as it stands:
  // the setter's files and defaults, and the tool's own made afresh.
  if (options.form.zip && folder_fits_archive(options.form, problem, package) &&
      !package.keep_folder_files(replaced, kept, error)) {
    return false;
  }
  return prepare_package(options.form, problem, package, error);
}

// The files of a package in the order its archive lists them: the tool's,
// then the others kept from the folder it is made over.
std::vector<std::string> archived_paths(const PackageForm& form, const ProblemFacts& problem,
                                        const std::vector<std::string>& kept) {
  std::vector<std::string> paths = package_paths(form, problem);
  const std::set<std::string> own(paths.begin(), paths.end());
  for (const std::string& path : kept) {
    if (own.count(path) == 0) paths.push_back(path);
  }
  return paths;
}

// What the archive of a package holds, and when each file of it is there:
// each made test's two files as the parts its child deflated, and its
// notes, once the test is in; every other file from the start.
ArchivePlan archive_plan(const GenerateOptions& options, const ProblemFacts& problem,
                         const std::vector<std::string>& kept, const TestsRequest& request) {
  std::map<std::string, std::pair<std::string, int>> made;  // path: part, test
  for (const int test : options.tests) {
    for (const FileKind kind : {FileKind::kInput, FileKind::kAnswer}) {
      made[options.form.layout->test_path(problem, test, kind)] = {
          program_file_name(problem.name, test, kind) + std::string(kDeflatedSuffix), test};
    }
    for (const std::string& note : options.form.layout->test_note_paths(test))
      made[note] = {std::string(), test};
  }
  ArchivePlan plan;
  for (const std::string& path : archived_paths(options.form, problem, kept)) {
    const auto found = made.find(path);
    if (found == made.end()) {
      plan.files.push_back({path, std::string(), 0});
    } else {
      plan.files.push_back({path, found->second.first, found->second.second});
    }
  }
  plan.tests_in_order = tests_in_making_order(request);
  plan.stored_in = archive_folder(options.form, problem);
  return plan;
}

// The one line for a set the program could not finish.
std::string failure_line(const Package& package, std::string_view program,
                         const TestsOutcome& outcome) {
  std::string line = package.destination() + ": " + std::string(program) + " stopped at test " +
                     std::to_string(outcome.failed_test) + ": ";
  return line + outcome.failure;
}

// Writes the extra tests into the package being written, after the set's,
// each as a test of the layout.
bool add_extra_tests(const PackageForm& form, const ProblemProfile& program,
                     const ProblemFacts& problem, const std::vector<ExtraTest>& extras,
                     const std::string& folder, std::string* error) {
  for (std::size_t k = 0; k < extras.size(); ++k) {
    const int test = kTestCount + 1 + static_cast<int>(k);
    if (!write_extra_test(program, test, extras[k], folder, error) ||
        !write_test_notes(form, problem, test, folder, error) ||
        !place_test_files(form, problem, test, folder, LineEnds::kCrLf, error)) {
      return false;
    }
  }
  return true;
}

// The extra tests of program's package, the setter's checked; false after
// reporting the first fault.
bool chosen_extra_tests(const GenerateOptions& options, const ProblemProfile& program,
                        std::vector<ExtraTest>* extras) {
  const std::string folder = options.extra_tests_folder
                                 ? *options.extra_tests_folder
                                 : setter_tests_folder(options.out_folder, program.name);
  std::string error;
  if (gather_extra_tests(program, folder, options.extra_tests_folder.has_value(),
                         options.small_tests, extras, &error)) {
    return true;
  }
  report_error(error);
  return false;
}

// The packages being written, one per program begun, with the request that
// makes its tests and what stopped the placing of a test's files, by test.
struct PackagesBeingMade {
  std::vector<std::unique_ptr<Package>> packages;
  std::vector<ProblemFacts> problems;
  std::vector<TestsRequest> requests;
  std::vector<std::map<int, std::string>> place_errors;
  bool failed = false;
  // Per package: its tests not yet placed; whether its completion has
  // begun, and what stopped it.
  std::vector<std::size_t> tests_left;
  std::vector<bool> completion_begun;
  std::vector<std::string> completion_errors;
  // The packages being completed, each on a thread of its own; last, so that
  // they end before what they use goes.
  std::vector<std::jthread> completing;
};

// Begins each program's package; a package that cannot begin is reported.
void begin_packages(const GenerateOptions& options, PackagesBeingMade& made) {
  for (const ProblemProfile* program : options.programs) {
    std::vector<ExtraTest> extras;
    if (!chosen_extra_tests(options, *program, &extras)) {
      made.failed = true;
      continue;
    }
    const ProblemFacts problem = facts_of(*program, static_cast<int>(extras.size()));
    auto package =
        std::make_unique<Package>(options.out_folder, std::string(program->name), options.form.zip);
    std::string error;
    std::vector<std::string> kept;
    if (!begin_package(options, problem, *package, &kept, &error) ||
        !add_extra_tests(options.form, *program, problem, extras, package->staging(), &error)) {
      report_error(error);
      made.failed = true;
      continue;
    }
    TestsRequest request{program, package->staging(), options.tests};
    request.lf_line_ends = options.form.line_ends == LineEnds::kLf;
    request.deflated = options.form.zip;
    // A folder's files are synced; an archive's are not, only the archive.
    request.start_sync = options.sync && !options.form.zip;
    if (options.form.zip &&
        !package->begin_archive(archive_plan(options, problem, kept, request), &error)) {
      report_error(error);
      made.failed = true;
      continue;
    }
    made.requests.push_back(std::move(request));
    made.problems.push_back(problem);
    made.packages.push_back(std::move(package));
    made.place_errors.emplace_back();
    made.tests_left.push_back(options.tests.size());
    made.completion_begun.push_back(false);
    made.completion_errors.emplace_back();
  }
}

// Makes package i complete beside its destination on a thread of its own
// (its archive written, or its folder's syncs), while other packages' tests
// are still being made, or other packages complete.
void begin_completion(const GenerateOptions& options, PackagesBeingMade& made, std::size_t i) {
  made.completion_begun[i] = true;
  made.completing.emplace_back(
      [&options, &made, i] { made.packages[i]->complete(&made.completion_errors[i]); });
}

std::vector<TestsOutcome> make_package_tests(const GenerateOptions& options,
                                             PackagesBeingMade& made) {
  Progress progress("generate", static_cast<int>(made.requests.size() * options.tests.size()));
  const auto test_done = [&](std::size_t request, int test) {
    progress.advance();
    const ProblemFacts& problem = made.problems[request];
    const std::string& folder = made.requests[request].folder;
    std::string* error = &made.place_errors[request][test];
    if (!write_test_notes(options.form, problem, test, folder, error)) return false;
    // An archive's test goes in as its parts, which stand for the files
    // where the child left them.
    if (options.form.zip) {
      made.packages[request]->test_ready(test);
    } else if (!place_test_files(options.form, problem, test, folder, options.form.line_ends,
                                 error)) {
      return false;
    }
    // Its last test placed, a package is complete but for its archive or
    // its syncs.
    if (--made.tests_left[request] == 0 && interruption() == 0)
      begin_completion(options, made, request);
    return true;
  };
  return make_tests(made.requests, options.jobs, test_done, make_package_test_as_child);
}

// Makes every package whose tests are all made complete beside its
// destination (most have begun as their last test was placed) and waits for
// them; which ones are. Each failure is reported in the packages' order.
std::vector<bool> complete_packages(const GenerateOptions& options,
                                    const std::vector<TestsOutcome>& outcomes,
                                    PackagesBeingMade& made) {
  const std::size_t count = made.requests.size();
  for (std::size_t i = 0; i < count && interruption() == 0; ++i) {
    if (outcomes[i].complete && !made.completion_begun[i]) begin_completion(options, made, i);
  }
  made.completing.clear();  // each joined
  std::vector<bool> completed(count, false);
  for (std::size_t i = 0; i < count; ++i) {
    const ProblemFacts& problem = made.problems[i];
    const TestsOutcome& outcome = outcomes[i];
    std::string error = made.completion_errors[i];
    if (!outcome.complete) {
      error = outcome.failure.empty() ? made.place_errors[i][outcome.failed_test]
                                      : failure_line(*made.packages[i], problem.name, outcome);
    }
    // The archive's error when the signal stopped its writing is no failure of its own.
    if (!error.empty() && interruption() == 0) {
      report_error(error);
      made.failed = true;
    }
    completed[i] = outcome.complete && made.completion_begun[i] && error.empty();
  }
  return completed;
}

}  // namespace

int run_generate(const GenerateOptions& options) {
  assert(options.form.layout != nullptr);
  defer_interruptions();
  set_file_sync(options.sync);
  PackagesBeingMade made;
  begin_packages(options, made);
  const std::vector<TestsOutcome> outcomes = make_package_tests(options, made);
  // Every package is made complete before any is moved into place, so that
  // a run stopped before the moves leaves every destination as it was.
  const std::vector<bool> completed = complete_packages(options, outcomes, made);
  // Stopped: the packages' folders go with them.
  if (interruption() != 0) return 1;
  for (std::size_t i = 0; i < made.requests.size(); ++i) {
    std::string error;
    if (completed[i] && !made.packages[i]->move_into_place(&error)) {
      report_error(error);
      made.failed = true;
    }
    made.packages[i].reset();
  }
  return made.failed ? 1 : 0;
}
