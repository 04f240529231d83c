// run's launch on Windows, in this process under Wine as on Windows: each
// fault of a solution built for Windows gets its verdict from the job
// object's run, in the host's words, and nothing the solution started
// outlives the run.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "testsets/judging/verdict.h"
#include "testsets/launch/launch.h"
#include "testsets/launch/solution.h"

namespace fs = std::filesystem;

namespace {

// A folder of the test's own, removed with the object.
class RunFolder {
 public:
  RunFolder() {
    path_ = fs::temp_directory_path() /
            ("launch-windows-test-" + std::to_string(::GetCurrentProcessId()));
    fs::create_directories(path_ / "scratch");
    std::ofstream(path_ / "tea.in", std::ios::binary) << "2\r\n1 1\r\n2 2 2 1\r\n";
  }
  ~RunFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// The solution at path run on the two-instance tea test, as judge_one runs it.
struct Judged {
  TestVerdict verdict;
  std::string output;
};

Judged judge(const RunFolder& folder, const std::string& path, const Limits& limits) {
  Solution solution;
  std::string error;
  EXPECT_TRUE(prepare_solution(path, folder.path().string(), &solution, &error)) << error;
  Launch launch;
  launch.command = solution.command;
  launch.input_path = (folder.path() / "tea.in").string();
  launch.output_path = (folder.path() / "run.out").string();
  launch.scratch_folder = (folder.path() / "scratch").string();
  launch.limits = limits;
  const RunFigures figures = launch_solution(launch, &error);
  EXPECT_TRUE(figures.started) << error;
  std::ifstream written(launch.output_path, std::ios::binary);
  Judged judged;
  judged.output.assign(std::istreambuf_iterator<char>(written), std::istreambuf_iterator<char>());
  judged.verdict = decide_verdict(figures, limits, "YES\r\nNO\r\n", judged.output);
  return judged;
}

std::string fault(const char* name) {
  return std::string(FAULT_SOLUTION_DIR) + "/" + name + ".exe";
}

std::string tea_solution(const char* name) {
  return std::string(JUDGE_PROGRAM_DIR) + "/tea/" + name + ".exe";
}

// The solutions that end by themselves have seconds to do so, since a crash
// under Wine waits for Wine's debugger, which a loaded machine starts slowly;
// those stopped by the clock have half a second.
TEST(WindowsLaunch, EachFaultGetsItsVerdict) {
  constexpr double kAmple = 5.0;
  constexpr double kShort = 0.5;
  const struct {
    std::string path;
    double seconds;
    Verdict verdict;
    const char* detail;
  } kCases[] = {
      {tea_solution("accepted"), kAmple, Verdict::kAccepted, ""},
      {tea_solution("wrong_sum_is_2n"), kAmple, Verdict::kWrongAnswer,
       "instance 1: expected YES, found NO"},
      {fault("fault_exiting"), kAmple, Verdict::kRunTimeError, "exit status 3"},
      {fault("fault_crashing"), kAmple, Verdict::kRunTimeError, "access violation (0xC0000005)"},
      {fault("fault_overflowing"), kAmple, Verdict::kRunTimeError, "stack overflow (0xC00000FD)"},
      {fault("fault_allocating"), kAmple, Verdict::kMemoryLimit, "over 64 MiB"},
      {fault("fault_writing"), kAmple, Verdict::kOutputLimit, "output past 1 MiB"},
      {fault("fault_sleeping"), kShort, Verdict::kTimeLimit, "wall clock"},
      {fault("fault_spinning"), kShort, Verdict::kTimeLimit, ""},
  };
  Limits limits;
  limits.output_bytes = 1 << 20;
  RunFolder folder;
  for (const auto& test_case : kCases) {
    SCOPED_TRACE(test_case.path);
    limits.time_seconds = test_case.seconds;
    // A crash under Wine starts Wine's debugger inside the solution's job,
    // and on a loaded machine its own memory can pass 64 MiB before the
    // crash is reported: the faults that are no allocation get room for it.
    limits.memory_bytes = test_case.verdict == Verdict::kRunTimeError ? 1 << 30 : 64 << 20;
    const Judged judged = judge(folder, test_case.path, limits);
    EXPECT_STREQ(verdict_name(judged.verdict.verdict), verdict_name(test_case.verdict))
        << judged.verdict.detail;
    EXPECT_NE(judged.verdict.detail.find(test_case.detail), std::string::npos)
        << judged.verdict.detail;
  }
}

// The solution ends at once and leaves a sleeping process of its own behind:
// the run ends it with the job, before the launch returns.
TEST(WindowsLaunch, AProcessLeftBehindEndsWithTheRun) {
  RunFolder folder;
  const Judged judged = judge(folder, fault("orphaning"), Limits{});
  EXPECT_EQ(judged.verdict.verdict, Verdict::kWrongAnswer) << judged.verdict.detail;
  const DWORD id = std::stoul(judged.output);
  const HANDLE left = ::OpenProcess(SYNCHRONIZE, FALSE, id);
  if (left != nullptr) {
    EXPECT_EQ(::WaitForSingleObject(left, 0), WAIT_OBJECT_0) << "process " << id << " still runs";
    ::CloseHandle(left);
  }
}

// PATH set to one folder for the life of the object.
class PathOf {
 public:
  explicit PathOf(const fs::path& folder) {
    wchar_t before[32768];
    const DWORD length = ::GetEnvironmentVariableW(L"PATH", before, 32768);
    before_.assign(before, length);
    ::SetEnvironmentVariableW(L"PATH", folder.wstring().c_str());
  }
  ~PathOf() { ::SetEnvironmentVariableW(L"PATH", before_.c_str()); }

 private:
  std::wstring before_;
};

// What runs a solution is found on PATH, and a solution whose compiler or
// interpreter is not there, or that is no program, is refused in one line.
TEST(WindowsLaunch, SolutionsAreMadeReadyFromWhatIsOnPath) {
  RunFolder folder;
  for (const char* name : {"notes.txt", "right.py", "right.cpp"})
    std::ofstream(folder.path() / name) << "print('YES')\n";
  const fs::path tools = folder.path() / "tools";
  fs::create_directory(tools);
  const auto refusal = [&](const char* name) {
    Solution solution;
    std::string error;
    EXPECT_FALSE(prepare_solution((folder.path() / name).string(), folder.path().string(),
                                  &solution, &error));
    return error;
  };
  {
    const PathOf path(tools);
    EXPECT_NE(refusal("notes.txt")
                  .find("notes.txt: not a program (an .exe) (nor a .c, .cpp, .cc, .cxx, .C, .py or "
                        ".java source)"),
              std::string::npos);
    EXPECT_NE(refusal("right.py").find("right.py: neither python nor py is on PATH"),
              std::string::npos);
    EXPECT_NE(refusal("right.cpp")
                  .find("right.cpp: g++ is not on PATH, so a C++ source cannot be compiled"),
              std::string::npos);
  }
  // A python that answers as tea's accepted solution does, and a g++ that
  // fails: each is found and run with the solution's file.
  fs::copy_file(tea_solution("accepted"), tools / "python.exe");
  fs::copy_file(fault("fault_exiting"), tools / "g++.exe");
  const PathOf path(tools);
  EXPECT_EQ(judge(folder, (folder.path() / "right.py").string(), Limits{}).verdict.verdict,
            Verdict::kAccepted);
  EXPECT_NE(refusal("right.cpp").find("right.cpp: g++ -O2 -std=c++17 failed:"), std::string::npos);
}

}  // namespace
