/*
 * Makes a package of tests for each requested program and returns 0 only when all of them were
 * finished. A first pass opens and prepares the packages, one make_sets call then fills their
 * staging folders test by test, and a last pass finishes or reports each one. The requests,
 * packages, errors and outcomes share one index, which ties a test's failure to its package. One
 * program's failure leaves the others to go on.
 */
#include "generate.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include "package.h"
#include "progress.h"
#include "set_maker.h"
#include "test_description.h"

namespace {

void report(const std::string& message) { std::fprintf(stderr, "testsets: %s\n", message.c_str()); }

// Creates the layout's folders and extra files in the package being written.
bool prepare_package(const GenerateOptions& options, std::string_view program,
                     const Package& package, std::string* error) {
  // create_directory makes one level only, so a nested folder must be listed after its parent.
  for (const std::string& folder : layout_folders(options.form.layout)) {
    std::error_code failure;
    const std::filesystem::path path = std::filesystem::path(package.staging()) / folder;
    // A false result without an error code means the folder was already there, which is no
    // failure.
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
  // A layout without descriptions counts as success, so the caller goes on to place the files.
  if (!path) return true;
  std::string text;
  return describe_test(folder, program, test, text, *error) &&
         write_whole_file(folder + "/" + *path, text, error);
}

// The one line for a set the program could not finish.
std::string failure_line(const Package& package, std::string_view program,
                         const SetOutcome& outcome) {
  // The test that stopped is the one after those done: with tests_done at 4, the line names test
  // 5.
  std::string line = package.destination() + ": " + std::string(program) + " stopped at test " +
                     std::to_string(outcome.tests_done + 1) + ": ";
  if (!outcome.system_error.empty()) line += outcome.system_error + " (" + outcome.failure + ")";
  else line += outcome.failure;
  return line;
}

}  // namespace

int run_generate(const GenerateOptions& options) {
  std::vector<std::unique_ptr<Package>> packages;
  std::vector<SetRequest> requests;
  std::vector<std::string> errors;  // per request: the first failure, if any
  bool failed = false;
  for (const ProblemProfile* program : options.programs) {
    auto package = std::make_unique<Package>(options.out_folder, std::string(program->name), options.zip);
    std::string error;
    if (!package->begin(&error) || !prepare_package(options, program->name, *package, &error)) {
      report(error);
      failed = true;
      continue;
    }
    // The staging path is read before the move below empties the pointer. A program skipped above
    // adds to none of the three vectors: if the second of three fails, index 1 is the third
    // program in each.
    requests.push_back({program, package->staging()});
    packages.push_back(std::move(package));
    errors.emplace_back();
  }
  std::vector<SetOutcome> outcomes;
  {
    Progress progress("generate", static_cast<int>(requests.size()) * kTestCount);
    outcomes = make_sets(requests, [&](std::size_t request, int test) {
      progress.advance();
      const std::string_view program = requests[request].program->name;
      // The description is made first, while the files still stand as the program wrote them.
      return write_description(options.form, program, test, requests[request].folder,
                               &errors[request]) &&
             place_test_files(options.form, program, test, requests[request].folder,
                              &errors[request]);
    });
  }
  for (std::size_t i = 0; i < requests.size(); ++i) {
    const std::string_view program = requests[i].program->name;
    std::string error = errors[i];
    // An error noted by the callback is kept over the outcome's own failure.
    if (error.empty() && !outcomes[i].complete) error = failure_line(*packages[i], program, outcomes[i]);
    // Only a set without errors is finished, and a failure to finish is reported just below like
    // the others.
    if (error.empty()) packages[i]->finish(package_paths(options.form, program), &error);
    if (!error.empty()) {
      report(error);
      failed = true;
    }
    packages[i].reset();
  }
  return failed ? 1 : 0;
}
