// The program's entry: start-up, then the race states in one driver loop.
#pragma once

#include "platform/platform.h"
#include "shared/edition.h"

namespace kvel {

// Runs the whole program on the given platform until it ends; returns the
// exit code (0 after a confirmed exit).
int run_program(Platform& platform, const Edition& edition);

}  // namespace kvel
