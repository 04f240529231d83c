// BoxSpec as the launcher's words, and the launcher's one line back.
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "testsets/judging/box.h"

namespace {

// Each number's word and the field it goes to.
struct NumberWord {
  const char* word;
  std::uint64_t BoxSpec::*field;
};
// Both box_words and read_box_words walk this table, so a new row is written and read back without
// touching either.
constexpr NumberWord kNumberWords[] = {
    {"--scratch", &BoxSpec::scratch_bytes},
    {"--cpu", &BoxSpec::cpu_seconds},
    {"--file-size", &BoxSpec::file_bytes},
    {"--address", &BoxSpec::address_bytes},
    {"--watch-memory", &BoxSpec::watched_memory_bytes},
};

// Takes the whole text or nothing: "" fails because end stays at text, "12x" because end stops at
// the x.
bool read_number(const char* text, std::uint64_t* value) {
  char* end = nullptr;
  // strtoull sets errno on overflow but never clears it, so an old error would make a good number
  // fail.
  errno = 0;
  *value = std::strtoull(text, &end, 10);
  return end != text && *end == '\0' && errno == 0;
}

bool read_signed(const char* text, long* value) {
  char* end = nullptr;
  errno = 0;
  *value = std::strtol(text, &end, 10);
  return end != text && *end == '\0' && errno == 0;
}

}  // namespace

// The order matters to read_box_words: the descriptor first and without a name, then the options,
// "--", and the command.
std::vector<std::string> box_words(const BoxSpec& spec) {
  std::vector<std::string> words{std::to_string(spec.report_descriptor)};
  if (spec.own_view) words.emplace_back("--own-view");
  if (spec.joins_box) words.emplace_back("--joins-box");
  // A negative user stands for no change of user: neither id is written, and the reader leaves
  // both fields as they were.
  if (spec.user >= 0) {
    words.insert(words.end(),
                 {"--user", std::to_string(spec.user), "--group", std::to_string(spec.group)});
  }
  for (const std::string& file : spec.shown_files) words.insert(words.end(), {"--show", file});
  words.insert(words.end(), {"--folder", spec.folder});
  if (!spec.writable_box.empty()) words.insert(words.end(), {"--writable-box", spec.writable_box});
  if (!spec.leave_cgroup_to.empty())
    words.insert(words.end(), {"--leave-cgroup-to", spec.leave_cgroup_to});
  for (const NumberWord& number : kNumberWords)
    words.insert(words.end(), {number.word, std::to_string(spec.*number.field)});
  // "--" ends the options, so a command word such as "--user" reaches the program and is not taken
  // for the box's own.
  words.insert(words.end(), {"--processes", std::to_string(spec.processes), "--"});
  words.insert(words.end(), spec.command.begin(), spec.command.end());
  return words;
}

// Fills spec as it goes, so after false it may be half filled. Options that do not appear keep the
// values spec came with.
bool read_box_words(int count, char** words, BoxSpec* spec) {
  long descriptor = -1;
  // 0, 1 and 2 are the standard streams, so a report descriptor starts at 3.
  if (count < 1 || !read_signed(words[0], &descriptor) || descriptor < 3) return false;
  spec->report_descriptor = static_cast<int>(descriptor);
  int k = 1;
  for (; k < count && std::strcmp(words[k], "--") != 0; ++k) {
    const std::string word = words[k];
    if (word == "--own-view" || word == "--joins-box") {
      (word == "--own-view" ? spec->own_view : spec->joins_box) = true;
      continue;
    }
    if (k + 1 >= count) return false;
    const char* value = words[++k];
    // Stays false for a word that nothing below knows, so an unknown option is refused just like a
    // number that does not parse.
    bool read = false;
    if (word == "--user") read = read_signed(value, &spec->user);
    if (word == "--group") read = read_signed(value, &spec->group);
    if (word == "--processes") read = read_signed(value, &spec->processes);
    if (word == "--show") spec->shown_files.emplace_back(value), read = true;
    if (word == "--folder") spec->folder = value, read = true;
    if (word == "--writable-box") spec->writable_box = value, read = true;
    if (word == "--leave-cgroup-to") spec->leave_cgroup_to = value, read = true;
    for (const NumberWord& number : kNumberWords) {
      if (word == number.word) read = read_number(value, &(spec->*number.field));
    }
    if (!read) return false;
  }
  // Steps over "--". Where there was none, k is already count, the command stays empty and the
  // last check refuses the words.
  for (++k; k < count; ++k) spec->command.emplace_back(words[k]);
  return !spec->command.empty() && !spec->folder.empty();
}

// A run that started gives six numbers, with times in microseconds: 1 s and 250000 us become
// 1250000.
std::string box_end_line(const BoxEnd& end) {
  if (!end.started) return "error " + end.error + "\n";
  const rusage& usage = end.usage;
  char line[128];
  std::snprintf(line, sizeof line, "%d %lld %lld %ld %llu %d\n", end.status,
                static_cast<long long>(usage.ru_utime.tv_sec) * 1000000 + usage.ru_utime.tv_usec,
                static_cast<long long>(usage.ru_stime.tv_sec) * 1000000 + usage.ru_stime.tv_usec,
                usage.ru_maxrss, static_cast<unsigned long long>(end.tree_peak_bytes),
                end.memory_limit_hit ? 1 : 0);
  return line;
}

bool read_box_end_line(const std::string& line, BoxEnd* end) {
  if (line.compare(0, 6, "error ") == 0) {
    end->started = false;
    // For "error no box\n" the newline is at 12, so 12 - 6 = 6 characters are kept: "no box".
    end->error = line.substr(
        6, line.find('\n') == std::string::npos ? std::string::npos : line.find('\n') - 6);
    return true;
  }
  long long user = 0, system = 0;
  long maxrss = 0;
  unsigned long long tree_peak = 0;
  int hit = 0;
  // Anything short of six numbers is refused, an empty line included; end->status may have been
  // overwritten by then.
  if (std::sscanf(line.c_str(), "%d %lld %lld %ld %llu %d", &end->status, &user, &system, &maxrss,
                  &tree_peak, &hit) != 6)
    return false;
  end->tree_peak_bytes = tree_peak;
  end->memory_limit_hit = hit != 0;
  end->started = true;
  // Splits the microseconds again: 1250000 gives 1 s and 250000 us.
  end->usage.ru_utime = {static_cast<time_t>(user / 1000000),
                         static_cast<suseconds_t>(user % 1000000)};
  end->usage.ru_stime = {static_cast<time_t>(system / 1000000),
                         static_cast<suseconds_t>(system % 1000000)};
  end->usage.ru_maxrss = maxrss;
  return true;
}
