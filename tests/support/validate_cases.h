// The table of broken test input files that testsets validate and each
// problem's input validator must refuse, each at its line and column: one
// table for both, since both run the rules of judge/input_format.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct FaultPlace {
  std::uint64_t line = 0;  // 0: as the case's own place, on its text with LF line ends
  std::uint64_t column = 0;
  const char* what = "";  // a part of the message
};

struct BrokenFile {
  const char* program;
  std::string text;
  std::uint64_t line;
  std::uint64_t column;
  const char* what;  // a part of the message
  // Under LF line ends only (the judges' validators): a case of line ends is
  // checked on its own text, at this place; every other on its text with
  // each CR LF made LF, at the case's own place.
  FaultPlace lf_only = {};
};

// Lines joined with CR LF, the last one ended too.
std::string crlf(const std::vector<std::string>& lines);
// Lines joined with LF, the last one ended too.
std::string lf(const std::vector<std::string>& lines);

const std::vector<BrokenFile>& broken_files();

// The text a validator of LF line ends only is given for the case, and where
// it must find the fault.
std::string lf_only_text(const BrokenFile& broken);
FaultPlace lf_only_place(const BrokenFile& broken);
