/*
 * Moves whole files between disk and memory for tests that compare exact bytes. Binary mode keeps
 * CR LF ends as they are, which split_lines depends on, since it cuts only at that pair and leaves
 * a lone LF inside a line. read_lines and files_under are built on read_file, so they see the same
 * bytes.
 */
#include "tests/support/file_contents.h"

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

void write_file(const fs::path& path, std::string_view content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
}

std::vector<std::string> split_lines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    lines.emplace_back(text.substr(start, end - start));
    // Without a closing CR LF this passes the end of text, and the loop stops.
    start = end + 2;
  }
  return lines;
}

std::vector<std::string> read_lines(const fs::path& path) { return split_lines(read_file(path)); }

std::map<std::string, std::string> files_under(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_directory())
      files[fs::relative(entry.path(), folder).string()] = read_file(entry.path());
  }
  return files;
}

std::map<std::string, std::string> read_hash_list(const fs::path& path) {
  std::ifstream in(path);
  std::map<std::string, std::string> hashes;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string name, hash;
    fields >> name >> hash;
    // A repeated name keeps its last hash.
    hashes[name] = hash;
  }
  return hashes;
}
