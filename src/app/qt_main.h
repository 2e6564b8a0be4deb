// Starts one edition as a desktop program on the Qt platform.
#pragma once

#include "shared/edition.h"

namespace kvel {

int run_desktop_program(int argc, char** argv, EditionId edition);

}  // namespace kvel
