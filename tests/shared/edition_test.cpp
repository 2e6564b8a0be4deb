/*
 * Checks that each of the six editions can be found by its program name and carries its entrant
 * count, lap capacity, clear-button flag and settings file name.
 */
#include "shared/edition.h"

#include <gtest/gtest.h>

namespace kvel {

TEST(Edition, SixDeliverablesWithTheirParameters) {
    struct Row { const char* name; int entrants; int laps; bool clear; const char* file; };
    // The 121-8 edition alone names its settings file in capitals; the other five share the
    // lower-case name.
    const Row rows[] = {
        {"kvel000-131-24c", 24, 5000, true, "kvel119.dat"},
        {"kvel000-131-24", 24, 5000, false, "kvel119.dat"},
        {"kvel000-131-12", 12, 5000, false, "kvel119.dat"},
        {"kvel000-121-12", 12, 999, false, "kvel119.dat"},
        {"kvel000-121-10", 10, 999, false, "kvel119.dat"},
        {"kvel000-121-8", 8, 999, false, "KVEL119.dat"},
    };
    for (const Row& r : rows) {
        const Edition* e = edition_by_name(r.name);
        ASSERT_NE(e, nullptr) << r.name;
        EXPECT_EQ(e->entrant_count, r.entrants);
        EXPECT_EQ(e->lap_capacity, r.laps);
        EXPECT_EQ(e->clear_buttons, r.clear);
        EXPECT_EQ(e->settings_file, r.file);
    }
}

}  // namespace kvel
