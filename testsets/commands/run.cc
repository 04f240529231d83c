#include "testsets/commands/run.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/answers.h"
#include "testsets/commands/failing_tests.h"
#include "testsets/commands/report.h"
#include "testsets/commands/run_display.h"
#include "testsets/commands/run_package.h"
#include "testsets/commands/run_submissions.h"
#include "testsets/commands/solution_choice.h"
#include "testsets/host/file.h"
#include "testsets/host/interruption.h"
#include "testsets/host/paths.h"
#include "testsets/host/whole_file.h"
#include "testsets/judging/judge.h"
#include "testsets/judging/output_checker.h"
#include "testsets/judging/run_report.h"
#include "testsets/launch/launch.h"
#include "testsets/launch/solution.h"
#include "testsets/package/found_form.h"
#include "testsets/package/layout.h"
#include "testsets/package/package_reading.h"
#include "testsets/programs/judge_files.h"
#include "testsets/sets/set_maker.h"

namespace {

// The tests' files in the package at DIR/PROGRAM; false after reporting the
// first that cannot be read.
bool package_tests(const RunOptions& options, const PackagePlace& place,
                   const std::vector<int>& numbers, std::vector<TestCase>* tests) {
  const Layout& layout = *place.layout;
  const ProblemFacts problem{options.program->name};
  const std::string package = place.folder + "/";
  for (const int test : numbers) {
    TestCase found{test, package + layout.test_path(problem, test, FileKind::kInput),
                   package + layout.test_path(problem, test, FileKind::kAnswer)};
    for (const std::string* path : {&found.input_path, &found.answer_path}) {
      std::string error;
      if (!can_read(*path, &error)) {
        report_error(error);
        return false;
      }
    }
    tests->push_back(found);
  }
  return true;
}

// The tests the package holds after the set's (its setter's and its small
// tests, 73 on), as long as each has its input file.
void package_extra_tests(const RunOptions& options, const PackagePlace& place,
                         std::vector<TestCase>* tests) {
  const Layout& layout = *place.layout;
  const std::string package = place.folder + "/";
  for (int test = kTestCount + 1;; ++test) {
    const ProblemFacts problem{options.program->name, test};
    TestCase found{test, package + layout.test_path(problem, test, FileKind::kInput),
                   package + layout.test_path(problem, test, FileKind::kAnswer)};
    std::string ignored;
    if (!can_read(found.input_path, &ignored)) return;
    tests->push_back(found);
  }
}

// The package's sample, where its layout keeps one and it holds it.
std::optional<TestCase> package_sample(const PackagePlace& place) {
  const std::optional<SampleFiles> files = sample_files_of(*place.layout);
  if (!files) return std::nullopt;
  TestCase sample{0, place.folder + "/" + files->input, place.folder + "/" + files->answer};
  std::string ignored;
  if (!can_read(sample.input_path, &ignored) || !can_read(sample.answer_path, &ignored))
    return std::nullopt;
  return sample;
}

// The problem's own sample written into folder in the programs' CR LF, as
// their tests are made, and fed in ends.
std::optional<TestCase> own_sample(const ProblemProfile& program, const std::string& folder,
                                   LineEnds ends) {
  TestCase sample{0, folder + "/sample.in", folder + "/sample.ans", ends == LineEnds::kLf};
  for (const auto& [path, name] :
       {std::pair{sample.input_path, "sample.in"}, std::pair{sample.answer_path, "sample.ans"}}) {
    std::string text;
    for (const char c : judge_text(program.name, name))
      text += c == '\n' ? "\r\n" : std::string(1, c);
    std::string error;
    if (!write_whole_file(path, text, &error)) return std::nullopt;
  }
  return sample;
}

// Judges the sample alone, before the tests, into report.sample; false
// after reporting why it could not be run.
bool judge_sample(const TestCase& sample, const Solution& solution, RunReport& report,
                  const std::string& work_folder, const OutputChecker* checker) {
  std::string error;
  if (judge_tests(solution, report.limits, {sample}, 1, work_folder, &report.sample, &error, {},
                  checker))
    return true;
  if (!error.empty()) report_error(error);
  return false;
}

// Called once the count of tests to judge is known (and the report's
// head, the sample's line among it): what hears of each test judged.
using JudgingStart = std::function<TestJudged(std::size_t count)>;

// Judges the tests of the package in --dir, fed as the package holds them.
bool judge_package(const RunOptions& options, const PackagePlace& place,
                   const std::vector<int>& numbers, const Solution& solution, RunReport& report,
                   const std::string& work_folder, const JudgingStart& start,
                   const OutputChecker* checker) {
  std::vector<TestCase> tests;
  if (!package_tests(options, place, numbers, &tests)) return false;
  report.line_ends = first_line_end(tests.front().input_path);
  report.line_ends_source = "the package's files as they are";
  if (options.all_tests) package_extra_tests(options, place, &tests);
  std::string error;
  const std::optional<TestCase> sample = !options.all_tests ? std::nullopt : package_sample(place);
  if (sample && !judge_sample(*sample, solution, report, work_folder, checker)) return false;
  if (judge_tests(solution, report.limits, tests, options.jobs, work_folder, &report.verdicts,
                  &error, start(tests.size()), checker))
    return true;
  if (!error.empty()) report_error(error);
  return false;
}

// The files the tests will be made as in folder (in the programs' CR LF),
// fed in ends.
std::vector<TestCase> tests_made_in(const ProblemProfile& program, const std::vector<int>& numbers,
                                    const std::string& folder, LineEnds ends) {
  const std::string name(program.name);
  std::vector<TestCase> tests;
  for (const int test : numbers) {
    const std::string suffix = test_suffix_for(static_cast<std::uint16_t>(test));
    tests.push_back({test, folder + "/" + name + suffix,
                     folder + "/" + answer_file_name(name, suffix), ends == LineEnds::kLf});
  }
  return tests;
}

// Makes the tests from their checkpoints into folder, each judged as soon
// as it is made while the others are being made; false after reporting a
// failure (or a signal, said by interruption()).
bool judge_as_made(const ProblemProfile& program, const std::vector<int>& numbers,
                   const std::vector<ExtraTest>& extras, const std::string& folder,
                   const Solution& solution, RunReport& report, int jobs,
                   const std::string& work_folder, bool with_sample, const JudgingStart& start,
                   const OutputChecker* checker) {
  make_folder(folder);  // a folder that cannot be made fails the first test in it
  if (with_sample) {
    const std::optional<TestCase> sample = own_sample(program, work_folder, report.line_ends);
    if (sample && !judge_sample(*sample, solution, report, work_folder, checker)) return false;
  }
  std::vector<int> all = numbers;
  for (std::size_t k = 0; k < extras.size(); ++k)
    all.push_back(kTestCount + 1 + static_cast<int>(k));
  TestJudge judge(solution, report.limits, tests_made_in(program, all, folder, report.line_ends),
                  jobs, work_folder, start(all.size()), checker);
  // The extra tests are written first, and judged once the set's are made:
  // the children that make those are forks of this process, which must not
  // come while a judging thread is busy.
  for (std::size_t k = 0; k < extras.size(); ++k) {
    std::string error;
    if (!write_extra_test(program, all[numbers.size() + k], extras[k], folder, &error)) {
      report_error(error);
      std::vector<TestVerdict> unused;
      judge.finish(&unused, &error);
      return false;
    }
  }
  const std::vector<TestsOutcome> outcomes =
      make_tests({{&program, folder, numbers}}, jobs, [&](std::size_t, int test) {
        const auto at = std::lower_bound(numbers.begin(), numbers.end(), test);
        judge.ready(static_cast<std::size_t>(at - numbers.begin()));
        return true;
      });
  for (std::size_t k = numbers.size(); k < all.size(); ++k) judge.ready(k);
  std::string error;
  const bool judged = judge.finish(&report.verdicts, &error);
  if (interruption() != 0) return false;
  if (!outcomes[0].complete) {
    report_error(std::string(program.name) + ": test " + std::to_string(outcomes[0].failed_test) +
                 " could not be made: " + naming_temporary_folder(outcomes[0].failure));
    return false;
  }
  if (!judged) report_error(error);
  return judged;
}

// In words, for the report: what isolates the runs on this host.
std::string isolation_words() {
  const Isolation& isolation = host_isolation();
  return std::string(isolation.sandbox ? "box: " : "no box of its own: ") + isolation.sandbox_note +
         "; " + isolation.cgroup_note + "; " + isolation.limits_note;
}

// --keep-failing: the tests the run judged, found again where they are
// (the package's, or those made in the work folder), and those that failed
// kept; what was kept said after the report (on standard error beside
// JSON). False after reporting a failure.
bool keep_judged_failing(const RunOptions& options, const ProblemProfile& program,
                         const std::vector<int>& numbers, const std::vector<ExtraTest>& extras,
                         const PackagePlace* place, const std::string& work_folder,
                         const RunReport& report, bool text) {
  std::vector<TestCase> tests;
  if (place != nullptr) {
    if (!package_tests(options, *place, numbers, &tests)) return false;
    if (options.all_tests) package_extra_tests(options, *place, &tests);
    if (const std::optional<TestCase> sample = package_sample(*place)) tests.push_back(*sample);
  } else {
    std::vector<int> all = numbers;
    for (std::size_t k = 0; k < extras.size(); ++k)
      all.push_back(kTestCount + 1 + static_cast<int>(k));
    tests = tests_made_in(program, all, work_folder + "/sets", report.line_ends);
    tests.push_back({0, work_folder + "/sample.in", work_folder + "/sample.ans",
                     report.line_ends == LineEnds::kLf});
  }
  std::vector<TestVerdict> verdicts = report.sample;
  verdicts.insert(verdicts.end(), report.verdicts.begin(), report.verdicts.end());
  std::vector<std::string> lines;
  const bool kept = keep_failing(*options.keep_failing, std::string(options.program->name), tests,
                                 verdicts, &lines);
  for (const std::string& line : lines) {
    if (text) {
      std::printf("%s\n", line.c_str());
    } else {
      report_aside(line);
    }
  }
  std::fflush(stdout);
  return kept;
}

// Makes the tests (and the extra ones) into folder from their checkpoints,
// none judged yet; false after reporting a failure.
bool make_tests_in(const ProblemProfile& program, const std::vector<int>& numbers,
                   const std::vector<ExtraTest>& extras, const std::string& folder, int jobs) {
  make_folder(folder);  // a folder that cannot be made fails the first test in it
  for (std::size_t k = 0; k < extras.size(); ++k) {
    std::string error;
    if (!write_extra_test(program, kTestCount + 1 + static_cast<int>(k), extras[k], folder,
                          &error)) {
      report_error(error);
      return false;
    }
  }
  const std::vector<TestsOutcome> outcomes =
      make_tests({{&program, folder, numbers}}, jobs, [](std::size_t, int) { return true; });
  if (interruption() != 0) return false;
  if (outcomes[0].complete) return true;
  report_error(std::string(program.name) + ": test " + std::to_string(outcomes[0].failed_test) +
               " could not be made: " + outcomes[0].failure);
  return false;
}

// run --submissions: the tests gathered once (the package's, or made), the
// solutions found, each judged on them; the exit status.
int run_submissions(const RunOptions& options, const ProblemProfile& program,
                    const std::vector<int>& numbers, const std::vector<ExtraTest>& extras,
                    const PackagePlace* place, std::vector<std::string> notes) {
  const std::vector<Submission> submissions =
      options.submissions->empty() ? package_submissions(place->folder, *place->layout)
                                   : submissions_in(*options.submissions);
  const std::string where = options.submissions->empty()
                                ? place->folder + "'s own"
                                : *options.submissions + "/ (in folders named by verdict)";
  if (submissions.empty()) {
    report_error("no solution found in " + where);
    return 1;
  }
  defer_interruptions();
  PrivateFolder work;
  std::string error;
  if (!work.create_temporary("testsets-run.", &error)) {
    report_error(error);
    return 1;
  }
  SubmissionsJudging judging;
  judging.limits = run_limits(options.limits, place, &notes);
  const std::string checking = checker_source(options.checker, place, &notes);
  OutputChecker checker;
  if (!checking.empty()) {
    if (!prepare_checker(checking, work.path() + "/checker", &checker, &error)) {
      report_error(error);
      return 1;
    }
    judging.checker = &checker;
  }
  judging.jobs = options.jobs;
  judging.work_folder = work.path();
  LineEnds ends = line_ends_asked(options.eol);
  std::string ends_source = line_ends_source(options.eol);
  std::vector<TestCase> tests;
  if (place != nullptr) {
    if (!package_tests(options, *place, numbers, &tests)) return 1;
    ends = first_line_end(tests.front().input_path);
    ends_source = "the package's files as they are";
    if (options.all_tests) package_extra_tests(options, *place, &tests);
    const std::optional<TestCase> sample =
        !options.all_tests ? std::nullopt : package_sample(*place);
    if (sample) judging.tests.push_back(*sample);
  } else {
    if (!make_tests_in(program, numbers, extras, work.path() + "/sets", options.jobs)) return 1;
    std::vector<int> all = numbers;
    for (std::size_t k = 0; k < extras.size(); ++k)
      all.push_back(kTestCount + 1 + static_cast<int>(k));
    tests = tests_made_in(program, all, work.path() + "/sets", ends);
    const std::optional<TestCase> sample =
        !options.all_tests ? std::nullopt : own_sample(program, work.path(), ends);
    if (sample) judging.tests.push_back(*sample);
  }
  judging.tests.insert(judging.tests.end(), tests.begin(), tests.end());
  notes.push_back(line_ends_line(ends, ends_source));
  notes.push_back("submissions: " + std::to_string(submissions.size()) + " in " + where);
  for (const std::string& note : notes) std::printf("%s\n", note.c_str());
  std::fflush(stdout);
  const int status = judge_submissions(submissions, judging);
  std::printf("%s\n", isolation_line(isolation_words(), host_isolation().not_kept).c_str());
  return status;
}

}  // namespace

int run_run(const RunOptions& options) {
  const ProblemProfile& program = *options.program;
  const std::vector<int>& numbers = options.tests;
  const std::vector<ExtraTest>& extras = options.extras;
  std::vector<std::string> notes;
  PackagePlace place;
  if (options.folder && !find_package(*options.folder, std::string(program.name),
                                      options.layout.value_or(""), &place, &notes))
    return 1;
  int refused = 0;
  if (!ready_isolation(options.limits, options.jobs, &refused)) return refused;
  if (options.submissions)
    return run_submissions(options, program, numbers, extras, options.folder ? &place : nullptr,
                           notes);
  PrivateFolder work;
  Solution solution;
  if (!ready_solution(options.solution, "testsets-run.", &work, &solution)) return 1;
  RunReport report;
  report.program = std::string(program.name);
  report.solution = options.solution;
  report.isolation = isolation_words();
  report.not_kept = host_isolation().not_kept;
  report.limits =
      options.folder ? run_limits(options.limits, &place, &notes) : options.limits.limits();
  const std::string checking =
      checker_source(options.checker, options.folder ? &place : nullptr, &notes);
  OutputChecker checker;
  if (!checking.empty()) {
    std::string error;
    if (!prepare_checker(checking, work.path() + "/checker", &checker, &error)) {
      report_error(error);
      return 1;
    }
  }
  const OutputChecker* checked = checking.empty() ? nullptr : &checker;
  report.notes = notes;
  report.line_ends = line_ends_asked(options.eol);
  report.line_ends_source = line_ends_source(options.eol);
  const bool text = !options.json;
  std::optional<RunDisplay> display;
  const JudgingStart start = [&](std::size_t count) -> TestJudged {
    display.emplace(count, options.jobs, text);
    display->head(text_head(report));
    return [&](std::size_t index, const TestVerdict& verdict) { display->judged(index, verdict); };
  };
  const bool judged =
      options.folder
          ? judge_package(options, place, numbers, solution, report, work.path(), start, checked)
          : judge_as_made(program, numbers, extras, work.path() + "/sets", solution, report,
                          options.jobs, work.path(), options.all_tests, start, checked);
  if (display) display->finish();
  if (interruption() != 0 && display) {
    // What was judged before the signal, said before the run ends by it.
    report.verdicts = display->known();
    report.interrupted = true;
    report.tests_asked = display->count();
  } else if (!judged) {
    return 1;
  }
  display->print(text ? text_tail(report) : json_report(report));
  if (report.interrupted) return 1;
  if (options.keep_failing &&
      !keep_judged_failing(options, program, numbers, extras, options.folder ? &place : nullptr,
                           work.path(), report, text))
    return 1;
  for (const std::vector<TestVerdict>* verdicts : {&report.sample, &report.verdicts}) {
    for (const TestVerdict& verdict : *verdicts) {
      if (verdict.verdict != Verdict::kAccepted) return 1;
    }
  }
  return 0;
}
