#include "testsets/judging/judge.h"

#include <atomic>
#include <mutex>
#include <thread>

#include "testsets/host/file.h"
#include "testsets/host/interruption.h"
#include "testsets/host/whole_file.h"
#include "testsets/judging/launch.h"

namespace {

// Reads at most limit + 1 bytes of path: enough to see it is past the bound.
std::string read_bounded(const std::string& path, std::uint64_t limit) {
  std::string text;
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return text;
  char block[1 << 16];
  std::size_t got;
  while (text.size() <= limit && (got = std::fread(block, 1, sizeof block, file)) > 0)
    text.append(block, got);
  std::fclose(file);
  return text;
}

}  // namespace

std::uint64_t output_bound(std::uint64_t answer_bytes) { return 2 * answer_bytes + (1u << 20); }

bool judge_one(const Solution& solution, Limits limits, const std::string& input_path,
               const std::string& expected, const std::string& work_folder, TestVerdict* verdict,
               std::string* output, std::string* error) {
  limits.output_bytes = output_bound(expected.size());
  Launch launch;
  launch.command = solution.command;
  launch.visible_files = solution.visible_files;
  launch.input_path = input_path;
  PrivateFolder scratch;
  if (!scratch.create(work_folder, "scratch.", error)) return false;
  launch.scratch_folder = scratch.path();
  launch.output_path = launch.scratch_folder + ".out";
  launch.limits = limits;
  const RunFigures figures = launch_solution(launch, error);
  scratch.remove();
  if (!figures.started) return false;
  const std::string written = read_bounded(launch.output_path, limits.output_bytes);
  remove_file(launch.output_path);
  if (figures.interrupted) {
    error->clear();
    return false;
  }
  *verdict = decide_verdict(figures, limits, expected, written);
  if (output != nullptr) *output = written;
  return true;
}

bool judge_tests(const Solution& solution, const Limits& limits, const std::vector<TestCase>& tests,
                 int jobs, const std::string& work_folder, std::vector<TestVerdict>* verdicts,
                 std::string* error) {
  verdicts->assign(tests.size(), TestVerdict{});
  std::atomic<std::size_t> next{0};
  std::atomic<bool> stop{false};
  std::mutex failure_lock;
  auto work = [&] {
    WholeFile answers;
    for (std::size_t k; !stop && (k = next.fetch_add(1)) < tests.size();) {
      std::string failure;
      const bool read = answers.read(tests[k].answer_path, &failure);
      if (read && judge_one(solution, limits, tests[k].input_path, std::string(answers.bytes()),
                            work_folder, &(*verdicts)[k], nullptr, &failure)) {
        (*verdicts)[k].test = tests[k].test;
        continue;
      }
      std::lock_guard<std::mutex> hold(failure_lock);
      if (!stop.exchange(true) && interruption() == 0) {
        *error = read ? failure : tests[k].answer_path + ": cannot be read: " + failure;
      }
    }
  };
  const int threads = std::max(1, std::min<int>(jobs, static_cast<int>(tests.size())));
  std::vector<std::thread> workers;
  for (int k = 1; k < threads; ++k) workers.emplace_back(work);
  work();
  for (std::thread& worker : workers) worker.join();
  if (interruption() != 0) error->clear();
  return !stop;
}
