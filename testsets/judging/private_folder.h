// A new folder of the run's own under the system's temporary folder
// (TMPDIR, else /tmp), mode 0700, removed with everything in it when the
// object goes.
#pragma once

#include <string>

class PrivateFolder {
 public:
  // prefix names it: "/tmp/testsets-run.XXXXXX".
  explicit PrivateFolder(const std::string& prefix);
  ~PrivateFolder();
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;

  // Empty when it could not be made; error() then says why.
  const std::string& path() const { return path_; }
  const std::string& error() const { return error_; }

 private:
  std::string path_;
  std::string error_;
};

// Makes a new empty folder under parent named prefix.XXXXXX; empty on failure.
std::string make_folder_under(const std::string& parent, const std::string& prefix);
