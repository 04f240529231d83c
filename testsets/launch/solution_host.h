// The host's side of making a solution runnable: where its compiler and
// its interpreter are found, how the compiler is run to its end, and which
// files run as they are. solution.cc holds the rest, the same on every host.
#pragma once

#include <string>
#include <vector>

// The path of a compiler or a runtime by its name (g++, gcc, javac, java)
// on PATH, or empty with missing saying in a few words that it is not there.
std::string find_tool(const std::string& name, std::string* missing);

// The words put before a JVM's for it to start as judges start it (on
// POSIX, env with the C heaps of its threads bounded: each would reserve
// 64 MiB of address space); empty with missing set where they cannot be.
std::vector<std::string> jvm_environment(std::string* missing);

// The words that run a Python script, before the script's path; empty with
// missing set where no interpreter is there.
std::vector<std::string> find_python(std::string* missing);

// Runs words (the program an absolute path) in folder, which it may write,
// seeing the visible files, with nothing on its standard input and both its
// outputs to errors_path; its exit status, or -1 when it could not start or
// did not exit. On POSIX hosts it runs in a box as solutions do, so that a
// source cannot read what a solution could not.
int run_to_end(const std::vector<std::string>& words, const std::string& folder,
               const std::vector<std::string>& visible_files, const std::string& errors_path);

// Whether the file (absolute, a plain file) runs as a program as it is;
// if not, refused says why in a few words.
bool runs_as_it_is(const std::string& file, std::string* refused);

// The name a compiled solution is given in its build folder.
const char* compiled_program_name();
