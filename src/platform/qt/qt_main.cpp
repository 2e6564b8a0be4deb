/*
 * Prints to standard error that the desktop window is not built, and returns exit status 1.
 */
#include "platform/qt/qt_main.h"

#include <cstdio>

namespace kvel {

int run_desktop_program(int, char**, EditionId id) {
    std::fprintf(stderr, "%s: the desktop window is not built yet\n",
                 std::string(edition(id).program_name).c_str());
    return 1;
}

}  // namespace kvel
