// Written beside, then moved into place: the one way the tool puts a file or
// a folder where the user keeps it. The new content is written under a
// temporary name; commit syncs its data (every file, then every folder of
// it), moves it over the destination in one step and syncs the folder the
// destination stands in, so that after a power cut the destination is the
// old content or the whole new one. Until the commit the destination is
// untouched, and an object dropped without one removes its temporary. A
// run ended at once by a signal removes a file's temporary too
// (interruption.h); a run that defers its signals drops its objects as it
// stops. With file_sync() off (--no-sync) nothing is synced.
#pragma once

#include <string>
#include <string_view>

#include "testsets/host/file.h"

class ReplacingFile {
 public:
  // A file that will stand at destination, written first at temporary: by
  // default beside it, DESTINATION.partial-PID.
  explicit ReplacingFile(std::string destination, std::string temporary = {});
  ~ReplacingFile();  // removes the temporary, unless committed
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // Each step's error names the destination: "DESTINATION: cannot be
  // written: No space left on device".

  // Checks that the destination can be replaced (no folder stands there)
  // and creates the temporary, empty: taken before the work whose result
  // goes there.
  bool begin(std::string* error);
  // Writes content as the whole temporary, begun or not.
  bool write(std::string_view content, std::string* error);
  // Syncs the temporary as its writer left it, once it is complete: the
  // slow part of the commit, which can be taken first.
  bool sync_contents(std::string* error);
  // Syncs the temporary (unless sync_contents did), moves it into place and
  // syncs the folder it stands in.
  bool commit(std::string* error);

  const std::string& destination() const { return destination_; }
  const std::string& temporary() const { return temporary_; }

 private:
  void name_temporary();
  void forget_temporary();

  std::string destination_;
  std::string temporary_;
  bool synced_ = false;
  bool pending_ = true;  // the temporary may be there, the object's to remove
};

class ReplacingFolder {
 public:
  // A folder that will stand at parent/name, written first in the folder
  // parent/.NAME.xxxxxx.
  ReplacingFolder(std::string parent, std::string name);
  ReplacingFolder(const ReplacingFolder&) = delete;
  ReplacingFolder& operator=(const ReplacingFolder&) = delete;
  // Dropped uncommitted, the staging folder goes with what it holds.

  // Creates parent (and the folders above it) and the staging folder. On
  // failure error names the path and the system's error.
  bool begin(std::string* error);
  const std::string& staging() const { return staging_.path(); }
  const std::string& parent() const { return parent_; }
  std::string destination() const;

  // Syncs every file and folder the staging folder holds, once nothing more
  // is written into it: the slow part of the commit, which can be taken
  // first, while the destination is still untouched.
  bool sync_contents(std::string* error);
  // Syncs the staging folder's contents (unless sync_contents did), puts it
  // in the place of the destination (exchanged with a folder that stands
  // there: file_exchange.h), syncs the parent, then removes the old folder.
  bool commit(std::string* error);

 private:
  std::string parent_;
  std::string name_;
  PrivateFolder staging_;
  bool synced_ = false;
};

// Syncs every file and folder under path, and path itself; false with error
// naming the first that could not be synced.
bool sync_tree(const std::string& path, std::string* error);
