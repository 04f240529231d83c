// BoxRequest as the launcher's words, and the launcher's one line back.
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "testsets/launch/box.h"

namespace {

// Each number's word and the field it goes to.
struct NumberWord {
  const char* word;
  std::uint64_t BoxRequest::*field;
};
constexpr NumberWord kNumberWords[] = {
    {"--scratch", &BoxRequest::scratch_bytes},
    {"--cpu", &BoxRequest::cpu_seconds},
    {"--file-size", &BoxRequest::file_bytes},
    {"--address", &BoxRequest::address_bytes},
    {"--watch-memory", &BoxRequest::watched_memory_bytes},
};

// The whole text must be one decimal number that fits; value is written even when the answer is
// false.
bool read_number(const char* text, std::uint64_t* value) {
  char* end = nullptr;
  // strtoull sets errno on overflow but never clears it, so a stale ERANGE would refuse a good
  // number.
  errno = 0;
  *value = std::strtoull(text, &end, 10);
  // An empty text leaves end at its start, "12x" leaves it at the x, and a number too large sets
  // errno.
  return end != text && *end == '\0' && errno == 0;
}

bool read_signed(const char* text, long* value) {
  char* end = nullptr;
  errno = 0;
  *value = std::strtol(text, &end, 10);
  return end != text && *end == '\0' && errno == 0;
}

}  // namespace

std::vector<std::string> box_words(const BoxRequest& request) {
  // The descriptor goes first and has no option word, because read_box_words takes it from
  // words[0].
  std::vector<std::string> words{std::to_string(request.report_descriptor)};
  if (request.own_view) words.emplace_back("--own-view");
  if (request.joins_box) words.emplace_back("--joins-box");
  // A negative user means no change of user: both words are left out, and the reader leaves those
  // fields as they were.
  if (request.user >= 0) {
    words.insert(words.end(), {"--user", std::to_string(request.user), "--group",
                               std::to_string(request.group)});
  }
  for (const std::string& file : request.shown_files) words.insert(words.end(), {"--show", file});
  words.insert(words.end(), {"--folder", request.folder});
  if (!request.writable_box.empty())
    words.insert(words.end(), {"--writable-box", request.writable_box});
  if (!request.leave_cgroup_to.empty())
    words.insert(words.end(), {"--leave-cgroup-to", request.leave_cgroup_to});
  for (const NumberWord& number : kNumberWords)
    words.insert(words.end(), {number.word, std::to_string(request.*number.field)});
  // The "--" closes the options, so a program argument such as "--user" reaches the command
  // unread.
  words.insert(words.end(), {"--processes", std::to_string(request.processes), "--"});
  words.insert(words.end(), request.command.begin(), request.command.end());
  return words;
}

bool read_box_words(int count, char** words, BoxRequest* request) {
  long descriptor = -1;
  // Descriptors 0 to 2 are the run's own input, output and errors, so a report there would mix
  // with them.
  if (count < 1 || !read_signed(words[0], &descriptor) || descriptor < 3) return false;
  request->report_descriptor = static_cast<int>(descriptor);
  int k = 1;
  for (; k < count && std::strcmp(words[k], "--") != 0; ++k) {
    const std::string word = words[k];
    // These two take no value, so they must be handled before the next word is consumed as one.
    if (word == "--own-view" || word == "--joins-box") {
      (word == "--own-view" ? request->own_view : request->joins_box) = true;
      continue;
    }
    if (k + 1 >= count) return false;
    // The value is taken whatever it looks like: in "--folder --" the second word is the folder
    // and does not end the options.
    const char* value = words[++k];
    // Stays false for an unknown word as well as for a malformed number, and either refuses the
    // whole request.
    bool read = false;
    if (word == "--user") read = read_signed(value, &request->user);
    if (word == "--group") read = read_signed(value, &request->group);
    if (word == "--processes") read = read_signed(value, &request->processes);
    if (word == "--show") request->shown_files.emplace_back(value), read = true;
    if (word == "--folder") request->folder = value, read = true;
    if (word == "--writable-box") request->writable_box = value, read = true;
    if (word == "--leave-cgroup-to") request->leave_cgroup_to = value, read = true;
    for (const NumberWord& number : kNumberWords) {
      if (word == number.word) read = read_number(value, &(request->*number.field));
    }
    if (!read) return false;
  }
  // Steps over the "--". Where there was none, k is already at count, the command stays empty and
  // the request is refused.
  for (++k; k < count; ++k) request->command.emplace_back(words[k]);
  return !request->command.empty() && !request->folder.empty();
}

std::string box_end_line(const BoxEnd& end) {
  if (!end.started) return "error " + end.error + "\n";
  const rusage& usage = end.usage;
  char line[128];
  // Times travel as whole microseconds: 1 s and 250000 us become 1250000. The six numbers at their
  // widest take under 100 characters, so the line fits.
  std::snprintf(line, sizeof line, "%d %lld %lld %ld %llu %d\n", end.status,
                static_cast<long long>(usage.ru_utime.tv_sec) * 1000000 + usage.ru_utime.tv_usec,
                static_cast<long long>(usage.ru_stime.tv_sec) * 1000000 + usage.ru_stime.tv_usec,
                usage.ru_maxrss, static_cast<unsigned long long>(end.tree_peak_bytes),
                end.memory_limit_hit ? 1 : 0);
  return line;
}

bool read_box_end_line(const std::string& line, BoxEnd* end) {
  if (line.compare(0, 6, "error ") == 0) {
    // The text runs to the first newline or to the end: in "error x\n" the newline is at 7, so one
    // character is kept.
    end->started = false;
    end->error = line.substr(
        6, line.find('\n') == std::string::npos ? std::string::npos : line.find('\n') - 6);
    return true;
  }
  long long user = 0, system = 0;
  long maxrss = 0;
  unsigned long long tree_peak = 0;
  int hit = 0;
  // All six numbers must be there. The first is a wait status, which record_end later takes apart
  // into signal or exit status.
  if (std::sscanf(line.c_str(), "%d %lld %lld %ld %llu %d", &end->status, &user, &system, &maxrss,
                  &tree_peak, &hit) != 6)
    return false;
  end->tree_peak_bytes = tree_peak;
  end->memory_limit_hit = hit != 0;
  end->started = true;
  // Undoes the writer's sum: 1250000 becomes 1 s and 250000 us.
  end->usage.ru_utime = {static_cast<time_t>(user / 1000000),
                         static_cast<suseconds_t>(user % 1000000)};
  end->usage.ru_stime = {static_cast<time_t>(system / 1000000),
                         static_cast<suseconds_t>(system % 1000000)};
  end->usage.ru_maxrss = maxrss;
  return true;
}
