// Times one start of a program in the run's box against a bare start:
// /bin/true launched as testsets run launches a solution (the launcher, its
// box, the cgroup where one is made, the wall clock watched), and the same
// program by fork and exec alone, one after another, ROUNDS times each; it
// prints the medians in milliseconds and their ratio. Run it beside
// build/release/testsets/testsets-launcher (TESTSETS_LAUNCHER names another).
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "testsets/host/file.h"
#include "testsets/launch/launch.h"

namespace {

using Clock = std::chrono::steady_clock;

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double bare_start() {
  const auto start = Clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::execl("/bin/true", "true", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double box_start(const std::string& folder, int round) {
  const std::string root = folder + "/root" + std::to_string(round);
  ::mkdir(root.c_str(), 0700);
  Launch launch;
  launch.command = {"/bin/true"};
  launch.input_path = "/dev/null";
  launch.output_path = folder + "/output";
  launch.scratch_folder = root;
  std::string error;
  const auto start = Clock::now();
  const RunFigures figures = launch_solution(launch, &error);
  const double took = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  ::rmdir(root.c_str());
  if (!figures.started || figures.exit_status != 0) {
    std::fprintf(stderr, "box_start: /bin/true did not run in its box: %s\n", error.c_str());
    std::exit(1);
  }
  return took;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 200;
  if (std::getenv("TESTSETS_LAUNCHER") == nullptr) {
    const std::string beside = std::string(argv[0]).substr(0, std::string(argv[0]).rfind('/') + 1);
    ::setenv("TESTSETS_LAUNCHER", (beside + "../testsets/testsets-launcher").c_str(), 1);
  }
  PrivateFolder folder;
  std::string error;
  if (!folder.create_temporary("box-start.", &error)) {
    std::fprintf(stderr, "box_start: %s\n", error.c_str());
    return 1;
  }
  const Isolation& isolation = host_isolation();
  std::vector<double> bare, boxed;
  for (int round = 0; round < rounds; ++round) {
    bare.push_back(bare_start());
    boxed.push_back(box_start(folder.path(), round));
  }
  std::printf("box: %s\n", isolation.sandbox ? isolation.sandbox_note.c_str() : "none");
  std::printf("bare fork and exec %.3f ms, in the box %.3f ms, ratio %.1f (medians of %d)\n",
              median(bare), median(boxed), median(boxed) / median(bare), rounds);
  return 0;
}
