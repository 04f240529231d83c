// Answering ahead: a test input file is read and decided on a second thread
// while the plan is still writing it, and its answer file is written once it
// is closed. The program is otherwise sequential, and its files, its report
// and its exit status are exactly those of answering after the close
// (answer_test_file): the thread keeps its answers and what stopped it, and
// the main thread writes the answers and reports the failure at the point
// where answering after the close would have.
//
// The rules that make that so:
// - Turns. The main thread posts one job (start_answering) and takes it back
//   (finish_answering) before it posts the next; between the two the
//   answering thread alone owns the job, the answers, its input file and the
//   solvers' module-level tables, and the main thread touches none of them.
//   That is why a solver may keep its tables at module level: there is one
//   decider at a time, and the plans never read them.
// - Which files. Handing a file over and back costs a fraction of a
//   millisecond, and the thread gains only what it answers before the close:
//   a file is answered ahead only after a file of a megabyte or more, only
//   where it is a plain file (not a device or a pipe), and only where a
//   thread can be had. Every other file is answered after its close.
// - Failures. The thread holds a ScopedRunTimeErrorTrap (run_time_error.h),
//   so that a statement of the solver or the frame that fails throws
//   StoppedRun back to the job instead of ending the process: the one place
//   this suite uses an exception, as the failure must cross the solver's
//   frames without a check in each. A solver that holds a resource across a statement that can fail
//   releases it first. The main thread then replays the answers and the
//   failure with the frame's own statements (answers.h).
#pragma once

#include <string_view>

#include "common/answers.h"
#include "common/text_file.h"

// answer_test_file in two halves around the writing of the file. The first,
// right after writer has created name + test_suffix, posts the file to the
// answering thread where it is answered ahead; the second, once writer has
// closed it, waits for the answers and writes the answer file, or answers the
// file there and then.
void start_answering(std::string_view name, std::string_view test_suffix,
                     DecideInstance decide_instance, TextFile& writer);
void finish_answering();
