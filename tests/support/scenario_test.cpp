// The harness itself: a fresh working directory per scenario, the program
// run to its end on the simulated platform.
#include <gtest/gtest.h>

#include "support/scenario.h"

namespace kvel::test {
namespace {

TEST(Scenario, RunsTheProgramInItsOwnDirectoryAndRemovesIt) {
    std::filesystem::path dir;
    {
        Scenario s(EditionId::E131_24c);
        dir = s.dir();
        s.write_settings(sample_settings());
        s.sim.close_main_at(s.ms(1.0));
        EXPECT_EQ(s.run(), 0);
        EXPECT_EQ(s.sim.now_ms(), s.ms(1.0));
        EXPECT_EQ(s.settings(), sample_settings());  // the close box writes nothing
        EXPECT_FALSE(s.has_file("kvel000.csv"));
        EXPECT_THROW(s.file("kvel000.csv"), std::runtime_error);
    }
    EXPECT_FALSE(std::filesystem::exists(dir));
}

}  // namespace
}  // namespace kvel::test
