// testsets run: a solution judged on a program's tests (run_command.cc).
#pragma once

#include "testsets/commands/command.h"

extern const Command kRunCommand;
