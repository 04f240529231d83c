// What run does with a package in --dir before it judges: finds the
// package's layout where --layout does not say it, takes the limits its own
// files set where the options do not, and says both in the report's notes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "testsets/commands/limit_options.h"
#include "testsets/launch/limits.h"
#include "testsets/package/layout.h"

struct PackagePlace {
  std::string folder;  // DIR/PROGRAM
  const Layout* layout = nullptr;
};

// The package of program in dir, in the layout named (empty: found from
// its files); false after saying in one line why it cannot be judged.
bool find_package(const std::string& dir, const std::string& program,
                  const std::string& layout_name, PackagePlace* place,
                  std::vector<std::string>* notes);

// The limits of the run: the options the user gave, then the package's
// own (where there is a package), then the options' defaults; each said
// with where it came from in a note.
Limits run_limits(const LimitChoice& choice, const PackagePlace* package,
                  std::vector<std::string>* notes);

// The output checker's source: --checker's where given, else the
// package's own (where there is a package holding one); empty for the
// token-by-token check. Said in a note where there is one.
std::string checker_source(const std::optional<std::string>& given, const PackagePlace* package,
                           std::vector<std::string>* notes);
