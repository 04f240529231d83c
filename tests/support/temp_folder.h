// Fresh temporary folders that go with their objects, and the working folder
// changed for a scope: where every test that writes files does its writing.
#pragma once

#include <filesystem>
#include <string_view>

// A new empty folder under the system's temporary folder, removed again when
// the object goes.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// Changes the working folder for the life of the object (the solvers work in
// the current folder).
class WorkingFolder {
 public:
  explicit WorkingFolder(const std::filesystem::path& folder);
  ~WorkingFolder();

 private:
  std::filesystem::path previous_;
};
