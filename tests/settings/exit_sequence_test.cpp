/*
 * Tests confirm_exit, which asks the operator whether to quit and, on yes, ends the program by
 * throwing ProgramEnd with an exit code. Each test builds a SimProgram whose simulated platform
 * answers message boxes from message_box_answers in order and records each question, message and
 * sound-device command, so the tests check what was asked, shown, released and written. The
 * settings file under test is kvel119.dat in the run's folder. A Cancel answer must return
 * normally, and a settings file that cannot be written must still end the program, with code 1.
 */
#include "settings/exit_sequence.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "link/serial_link.h"
#include "support/sim_program.h"

namespace kvel {
namespace {

using test::SimProgram;
using test::sample_settings_lines;
using test::settings_file_of;

// The values of the sample settings file, with a new name in row 0.
void load_sample_values(SimProgram& run) {
    run.folder.write("kvel119.dat", settings_file_of(sample_settings_lines()));
    Program& prog = run.prog;
    prog.ent.entrant_name[0] = "Bob";
    prog.ent.entrant_id[0] = 12;
    prog.ent.entrant_name[2] = "Ann Lee";
    prog.ent.entrant_id[2] = -3;
    for (int k = 3; k < 24; ++k) prog.ent.entrant_id[k] = static_cast<float>(k);
    prog.opt.race_time = 600;
    prog.opt.low_limit = 5;
    prog.opt.say_position = prog.opt.say_name = prog.opt.sound_beep = 1;
}

// confirm_exit ends the program by throwing ProgramEnd, and the exit code is taken from that
// exception; if it returns instead, the test fails and -1 is returned, which no expected code
// matches.
int exit_code_of(Program& prog) {
    try {
        confirm_exit(prog);
    } catch (const ProgramEnd& end) {
        return end.exit_code;
    }
    ADD_FAILURE() << "the program did not end";
    return -1;
}

TEST(ExitSequence, CancelReturnsAndTouchesNothing) {
    SimProgram run;
    load_sample_values(run);
    // A single false answer means Cancel: the file must stay byte for byte as written, no
    // sound-device command may be sent, and exactly one question must be asked.
    run.sim.message_box_answers = {false};

    confirm_exit(run.prog);

    EXPECT_EQ(run.folder.read("kvel119.dat"), settings_file_of(sample_settings_lines()));
    EXPECT_TRUE(run.sim.mci.empty());
    const auto asked = run.sim.find("ask");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].target, "Korvik Vimo");
    EXPECT_EQ(asked[0].value, "Korvik Vimo Exit ?");
}

TEST(ExitSequence, OkReleasesThePortAndTheSoundDeviceWritesTheSettingsAndEndsWith0) {
    for (float com_port : {0.0f, 1.0f}) {
        SCOPED_TRACE(com_port);
        SimProgram run;
        load_sample_values(run);
        run.prog.opt.com_port = com_port;
        open_serial_port(run.prog);
        run.sim.message_box_answers = {true};

        EXPECT_EQ(exit_code_of(run.prog), 0);

        EXPECT_EQ(run.sim.port.closes, com_port >= 1 ? 1 : 0);
        EXPECT_FALSE(run.sim.port.is_open());
        EXPECT_EQ(run.sim.mci, std::vector<std::string>{"close"});
        std::vector<std::string> lines = sample_settings_lines();
        lines[0] = "Bob, 12 ";
        lines[26] = com_port >= 1 ? " 1 ," : " 0 ,";
        EXPECT_EQ(run.folder.read("kvel119.dat"), settings_file_of(lines));
    }
}

// The message is modal: the program ends only once the operator has
// closed it, and then with exit code 1. It says so, and that the changes
// the file does not hold are lost with it (a Setup whose own write failed
// earlier left such a change in memory only).
TEST(ExitSequence, ASettingsFileThatCannotBeWrittenIsReadBeforeTheProgramEndsWith1) {
    SimProgram run;
    const std::filesystem::path file = run.folder.path() / "kvel119.dat";
    // A directory at the file's path makes the write fail, so the program must show one modal
    // failure message and end with code 1.
    std::filesystem::create_directory(file);
    run.sim.message_box_answers = {true};

    EXPECT_EQ(exit_code_of(run.prog), 1);
    const auto messages = run.sim.find("message");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].number, 1) << "modal";
    EXPECT_EQ(messages[0].tone, "failure");
    const std::string text = messages[0].value;
    const std::string begins = "The settings were not saved in " + file.string() + ". ";
    EXPECT_EQ(text.rfind(begins, 0), 0u) << text;
    const std::string ends =
        " Korvik Vimo ends now. The file keeps its earlier contents, and the entrants and options changed "
        "since it was last written are lost.";
    // Guards the substr below against a text shorter than the expected ending.
    ASSERT_GE(text.size(), ends.size());
    EXPECT_EQ(text.substr(text.size() - ends.size()), ends) << text;
    EXPECT_EQ(text.find("stay as they are"), std::string::npos) << "the values do not stay: " << text;
}

}  // namespace
}  // namespace kvel
