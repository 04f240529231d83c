// Zip archives of a package, written with libzip: the archive is written
// under a temporary name beside its destination and renamed into place when
// complete, so a failed write leaves whatever stood there before.
#pragma once

#include <string>
#include <vector>

// Text of numbers packs well already at a fast level, which keeps an
// archive of a large set from taking many times the set's own making.
constexpr int kArchiveLevel = 1;

// The library's words for one of its error codes ("Not a zip archive").
std::string zip_error_text(int code);

// Writes the files (paths relative to folder, in that order) into the
// archive at path, stored under those names inside stored_in ("wheel/...")
// or, when it is empty, at the archive's root. parts[k], where it is not
// empty, is the path (relative to folder) of files[k]'s part deflated
// already (deflated_part.h), copied as it is; the other files are deflated
// here. On failure, error names the archive as shown_as (the destination it
// is written for) and gives the error. A run interrupted (interruption.h)
// stops the writing as a failure.
bool write_archive(const std::string& path, const std::string& shown_as, const std::string& folder,
                   const std::vector<std::string>& files, const std::vector<std::string>& parts,
                   const std::string& stored_in, std::string* error);
