// Kept apart from the rest of the harness: the only part that needs the
// whole program linked in.
#include "race/program_main.h"
#include "support/scenario.h"

namespace kvel::test {

int Scenario::run() {
    try {
        return run_program(sim, edition);
    } catch (const ProgramEnd& end) {
        return end.exit_code;
    }
}

}  // namespace kvel::test
