// Files written and read back whole as bytes, their CR LF lines, and the
// lists of "name hash" lines the locked outputs are kept in.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

std::string read_file(const std::filesystem::path& path);
void write_file(const std::filesystem::path& path, std::string_view content);

// The lines of text with CR LF ends, without their ends.
std::vector<std::string> split_lines(std::string_view text);
// The lines of a file with CR LF ends, without their ends.
std::vector<std::string> read_lines(const std::filesystem::path& path);

// Every file under folder by its path relative to it, with its bytes.
std::map<std::string, std::string> files_under(const std::filesystem::path& folder);

// A list of "name hash" lines (lines starting with # left out), by name.
std::map<std::string, std::string> read_hash_list(const std::filesystem::path& path);
