#include "testsets/commands/generate.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include "testsets/host/interruption.h"
#include "testsets/host/progress.h"
#include "testsets/package/package.h"
#include "testsets/package/test_description.h"
#include "testsets/sets/test_maker.h"

namespace {

void report(const std::string& message) { std::fprintf(stderr, "testsets: %s\n", message.c_str()); }

// Creates the layout's folders and extra files in the package being written.
bool prepare_package(const GenerateOptions& options, std::string_view program,
                     const Package& package, std::string* error) {
  for (const std::string& folder : layout_folders(options.form.layout)) {
    std::error_code failure;
    const std::filesystem::path path = std::filesystem::path(package.staging()) / folder;
    if (!std::filesystem::create_directory(path, failure) && failure) {
      *error = path.string() + ": " + failure.message();
      return false;
    }
  }
  for (const PackageFile& extra : layout_extra_files(options.form.layout, program)) {
    if (!write_whole_file(package.staging() + "/" + extra.path, extra.content, error)) return false;
  }
  return true;
}

// Writes test's description into the package, where the layout has one,
// from the test's files as the program wrote them in folder.
bool write_description(const PackageForm& form, std::string_view program, int test,
                       const std::string& folder, std::string* error) {
  const auto path = layout_description_path(form.layout, test);
  if (!path) return true;
  std::string text;
  return describe_test(folder, program, test, text, *error) &&
         write_whole_file(folder + "/" + *path, text, error);
}

// Every path the package being written may write to for the tests and the
// layout's files: none of them may be a link to a file of the destination.
std::set<std::string> written_paths(const GenerateOptions& options, std::string_view program) {
  std::set<std::string> paths;
  for (const PackageFile& extra : layout_extra_files(options.form.layout, program)) {
    paths.insert(extra.path);
  }
  for (const int test : options.tests) {
    if (const auto description = layout_description_path(options.form.layout, test)) {
      paths.insert(*description);
    }
    for (const FileKind kind : {FileKind::kInput, FileKind::kAnswer}) {
      paths.insert(layout_path(options.form.layout, program, test, kind));
      paths.insert(program_file_name(program, test, kind));
      paths.insert(program_file_name(program, test, kind) + ".lf");
    }
  }
  return paths;
}

bool begin_package(const GenerateOptions& options, std::string_view program, Package& package,
                   std::string* error) {
  if (!package.begin(error)) return false;
  if (options.tests.size() != kTestCount &&
      !package.keep_other_files(written_paths(options, program), error)) {
    return false;
  }
  return prepare_package(options, program, package, error);
}

// The one line for a set the program could not finish.
std::string failure_line(const Package& package, std::string_view program,
                         const TestsOutcome& outcome) {
  std::string line = package.destination() + ": " + std::string(program) + " stopped at test " +
                     std::to_string(outcome.failed_test) + ": ";
  if (!outcome.system_error.empty())
    line += outcome.system_error + " (" + outcome.failure + ")";
  else
    line += outcome.failure;
  return line;
}

}  // namespace

int run_generate(const GenerateOptions& options) {
  defer_interruptions();
  std::vector<std::unique_ptr<Package>> packages;
  std::vector<TestsRequest> requests;
  // Per request: what stopped the placing of a test's files, by test.
  std::vector<std::map<int, std::string>> place_errors;
  bool failed = false;
  for (const ProblemProfile* program : options.programs) {
    auto package =
        std::make_unique<Package>(options.out_folder, std::string(program->name), options.zip);
    std::string error;
    if (!begin_package(options, program->name, *package, &error)) {
      report(error);
      failed = true;
      continue;
    }
    requests.push_back({program, package->staging(), options.tests});
    packages.push_back(std::move(package));
    place_errors.emplace_back();
  }
  std::vector<TestsOutcome> outcomes;
  {
    Progress progress("generate", static_cast<int>(requests.size() * options.tests.size()));
    outcomes = make_tests(requests, options.jobs, [&](std::size_t request, int test) {
      progress.advance();
      const std::string_view program = requests[request].program->name;
      std::string* error = &place_errors[request][test];
      return write_description(options.form, program, test, requests[request].folder, error) &&
             place_test_files(options.form, program, test, requests[request].folder, error);
    });
  }
  // Every package is made complete before any is moved into place, so that
  // a run stopped before the moves leaves every destination as it was.
  std::vector<bool> completed(requests.size(), false);
  for (std::size_t i = 0; i < requests.size() && interruption() == 0; ++i) {
    const std::string_view program = requests[i].program->name;
    const TestsOutcome& outcome = outcomes[i];
    std::string error;
    if (!outcome.complete) {
      error = outcome.failure.empty() ? place_errors[i][outcome.failed_test]
                                      : failure_line(*packages[i], program, outcome);
    } else {
      packages[i]->complete(package_paths(options.form, program), &error);
    }
    // The archive's error when the signal stopped its writing is no failure of its own.
    if (!error.empty() && interruption() == 0) {
      report(error);
      failed = true;
    }
    completed[i] = error.empty();
  }
  // Stopped: the packages' folders go with them.
  if (interruption() != 0) return 1;
  for (std::size_t i = 0; i < requests.size(); ++i) {
    std::string error;
    if (completed[i] && !packages[i]->move_into_place(&error)) {
      report(error);
      failed = true;
    }
    packages[i].reset();
  }
  return failed ? 1 : 0;
}
