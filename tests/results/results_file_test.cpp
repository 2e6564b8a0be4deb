/*
 * Tests export_results_csv, which takes a path from the save dialog and appends one CSV block for
 * the race, followed by a final 0x1A byte. The block holds the date, the start time, the race
 * seconds, then Name, ID, Lanking and Lap rows, then one row per lap of lap clocks. The RaceOver
 * fixture builds a program over a SimPlatform working in a temporary folder. Its save_as queues
 * the dialog answer, runs the export and reads back the stored file. The cases cover editions with
 * and without clear buttons, the .csv suffix rule, the path length limit, cancelling, and files
 * that cannot be written, each of which must leave the file and the race as they were.
 */
#include "results/results_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/file_size_limit.h"
#include "support/sim_program.h"
#include "support/text_lines.h"

namespace kvel {
namespace {

using test::FileSizeLimit;
using test::TempFolder;
using test::lines_of;

// A program of the given edition, its per-race columns created, saving on
// 24/06/30 a race started at 14:03:27.
struct RaceOver {
    // Members are built in declaration order, so ed, folder and sim all exist before prog takes
    // its references to them.
    explicit RaceOver(const Edition& edition_used) : ed(edition_used), prog(sim, ed) {
        sim.set_working_directory(folder.path());
        // The start time is given in milliseconds: 14 * 3600 * 1000 = 50,400,000 ms is 14:00.
        sim.set_start(14LL * 3600 * 1000, 24, 6, 30);
        prog.ent.create_race_columns(ed.entrant_count, ed.lap_capacity);
        prog.clock.start_time_text = "14:03:27";
        prog.opt.race_time = 600;
    }
    // Lap clocks are stored from index 1, and max_lap only ever rises. For example, {61.07,
    // 123.45, 185.02} gives laps 3, lap_clock[e][1..3] and max_lap at least 3.
    void laps(int e, std::vector<float> clocks) {
        prog.ent.laps[e] = static_cast<float>(clocks.size());
        for (std::size_t j = 0; j < clocks.size(); ++j) prog.ent.lap_clock[e][j + 1] = clocks[j];
        if (prog.ent.laps[e] > prog.max_lap) prog.max_lap = prog.ent.laps[e];
    }
    // Saves to `name` in the folder; returns the file's bytes afterwards.
    std::string save_as(const std::string& name, const std::string& stored_as) {
        // The answer is queued before the export runs, because the export asks the dialog for the
        // path.
        sim.save_dialog_answers.push_back((folder.path() / name).string());
        export_results_csv(prog);
        return folder.read(stored_as);
    }
    std::string save_as(const std::string& name) { return save_as(name, name); }

    Edition ed;  // a copy: the program keeps a reference to it
    TempFolder folder;
    sim::SimPlatform sim;
    Program prog;
};

// Two entrants keep each row of the worked example down to two cells.
Edition two_entrant_edition(EditionId id) {
    Edition ed = edition(id);
    ed.entrant_count = 2;
    return ed;
}

// B's position 1 gives Lanking 2 and A's position 0 gives 1. Lap clocks take nine characters with
// two decimals, and every row after the first three ends in a comma. Lap 3 leaves B's cell empty
// because B ran only two laps.
const std::string kWorkedExample =
    "Date,24/06/30\r\n"
    "Time,14:03:27\r\n"
    "Race(sec), 600 \r\n"
    "Name,A,B,\r\n"
    "ID, 12 , 7 ,\r\n"
    "Lanking, 1 , 2 ,\r\n"
    "Lap, 3 , 2 ,\r\n"
    " 1 ,    61.07,    65.50,\r\n"
    " 2 ,   123.45,   130.99,\r\n"
    " 3 ,   185.02,,\r\n";

void set_up_worked_example(RaceOver& race) {
    Program& prog = race.prog;
    prog.ent.entrant_name[0] = "A";
    prog.ent.entrant_id[0] = 12;
    prog.ent.entrant_name[1] = "B";
    prog.ent.entrant_id[1] = 7;
    race.laps(0, {61.07f, 123.45f, 185.02f});
    race.laps(1, {65.50f, 130.99f});
    prog.ent.position[1] = 1;
}

TEST(ResultsFile, WritesTheWorkedExampleUnderBothEditionRules) {
    for (EditionId id : {EditionId::E131_24c, EditionId::E131_24}) {
        const Edition ed = two_entrant_edition(id);
        SCOPED_TRACE(std::string(ed.program_name));
        RaceOver race(ed);
        set_up_worked_example(race);
        // Both editions give the same bytes here because no entrant has been cleared.
        EXPECT_EQ(race.save_as("results.csv"), kWorkedExample + "\x1A");
        const auto dialogs = race.sim.find("save_dialog");
        ASSERT_EQ(dialogs.size(), 1u);
        EXPECT_EQ(dialogs[0].target, "kvel000.csv");
        EXPECT_EQ(dialogs[0].value, "txt(*.csv)");
    }
}

TEST(ResultsFile, ARaceWithoutLapsStillHasTheRowForLap1AcrossEveryEntrant) {
    RaceOver race(edition(EditionId::E121_8));
    // The race time 604800 is written as "---". Non-negative numbers are written with a blank
    // before and after (" 3 "), while -1 puts its sign where that blank would be ("-1 ").
    race.prog.opt.race_time = 604800;
    race.prog.ent.entrant_name[0] = "A";
    race.prog.ent.entrant_id[0] = 3;
    race.prog.ent.entrant_id[7] = -1;
    // Positions left at 0 give Lanking 1 for every entrant, and a row for lap 1 is written even
    // though nobody has a lap.
    EXPECT_EQ(race.save_as("results.csv"),
              "Date,24/06/30\r\n"
              "Time,14:03:27\r\n"
              "Race(sec),---\r\n"
              "Name,A,,,,,,,,\r\n"
              "ID, 3 , 0 , 0 , 0 , 0 , 0 , 0 ,-1 ,\r\n"
              "Lanking, 1 , 1 , 1 , 1 , 1 , 1 , 1 , 1 ,\r\n"
              "Lap, 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 ,\r\n"
              " 1 ,,,,,,,,,\r\n\x1A");
}

TEST(ResultsFile, AFractionalRaceTimeIsWrittenAsItsNumberItem) {
    RaceOver race(two_entrant_edition(EditionId::E131_24c));
    race.prog.opt.race_time = 90.5f;
    EXPECT_EQ(lines_of(race.save_as("results.csv"))[2], "Race(sec), 90.5 ");
}

// An entrant cleared after three laps (laps 0, its lap clocks and max_lap
// kept) next to one with two laps.
void set_up_cleared_entrant(RaceOver& race) {
    race.laps(0, {61.07f, 123.45f, 185.02f});
    race.laps(1, {65.50f, 130.99f});
    // The lap count is reset to 0, while the three lap clocks and max_lap 3 stay.
    race.prog.ent.laps[0] = 0;
}

// Builds " j ," followed by one cell and a comma per entrant, with cells past the end of the list
// left empty. For example, lap_row(1, {"", "    65.50"}, 24) gives " 1 ,,    65.50," followed by
// 22 more commas.
std::string lap_row(int j, const std::vector<std::string>& cells, int entrants) {
    std::string row = " " + std::to_string(j) + " ,";
    for (int e = 0; e < entrants; ++e)
        row += (e < static_cast<int>(cells.size()) ? cells[e] : "") + ",";
    return row;
}

TEST(ResultsFile, WithClearButtonsTheLapCountsDecideRowsAndCells) {
    RaceOver race(edition(EditionId::E131_24c));
    set_up_cleared_entrant(race);
    const std::vector<std::string> lines = lines_of(race.save_as("results.csv"));

    // Seven header lines plus one row for each lap up to the highest lap count (2). The cleared
    // entrant's cells are empty and max_lap is brought down to 2.
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[7], lap_row(1, {"", "    65.50"}, 24));
    EXPECT_EQ(lines[8], lap_row(2, {"", "   130.99"}, 24));
    EXPECT_EQ(race.prog.max_lap, 2);
}

TEST(ResultsFile, WithoutClearButtonsTheKeptMaxLapAndTheLapClocksDecide) {
    RaceOver race(edition(EditionId::E131_24));
    set_up_cleared_entrant(race);
    const std::vector<std::string> lines = lines_of(race.save_as("results.csv"));

    // Here the kept max_lap of 3 decides the rows, and the cleared entrant's lap clocks are still
    // written.
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[7], lap_row(1, {"    61.07", "    65.50"}, 24));
    EXPECT_EQ(lines[8], lap_row(2, {"   123.45", "   130.99"}, 24));
    EXPECT_EQ(lines[9], lap_row(3, {"   185.02", ""}, 24));
    EXPECT_EQ(race.prog.max_lap, 3);
}

TEST(ResultsFile, AppendsEachSaveOverTheFinal1A) {
    RaceOver race(two_entrant_edition(EditionId::E131_24c));
    set_up_worked_example(race);
    race.folder.write("results.csv", "Earlier content\r\n\x1A");

    race.save_as("results.csv");
    // Each new block is written over the file's final 0x1A, so the file ends with exactly one
    // 0x1A.
    EXPECT_EQ(race.save_as("results.csv"),
              "Earlier content\r\n" + kWorkedExample + kWorkedExample + "\x1A");
}

// Only a path ending in lowercase ".csv" is kept as it is; ".CSV" and ".Csv" get ".csv" added.
TEST(ResultsFile, AddsCsvUnlessThePathEndsInExactlyThoseFourBytes) {
    struct Case { std::string typed; std::string stored_as; };
    const Case cases[] = {
        {"race", "race.csv"},
        {"race.csv", "race.csv"},
        {"race.txt", "race.txt.csv"},
        {"race.CSV", "race.CSV.csv"},
        {"race.Csv", "race.Csv.csv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        RaceOver race(two_entrant_edition(EditionId::E131_24c));
        set_up_worked_example(race);
        race.sim.save_dialog_answers.push_back((race.folder.path() / c.typed).string());
        export_results_csv(race.prog);
        EXPECT_EQ(race.folder.names(), std::set<std::string>{c.stored_as});
        EXPECT_EQ(race.folder.read(c.stored_as), kWorkedExample + "\x1A");
    }
}

TEST(ResultsFile, CancelOrAnEmptyPathWritesNothing) {
    // A "\x1B" answer and an empty answer both end the export with no file and no message.
    for (std::string answer : {"\x1B", ""}) {
        RaceOver race(two_entrant_edition(EditionId::E131_24c));
        race.sim.save_dialog_answers.push_back(answer);
        export_results_csv(race.prog);
        EXPECT_TRUE(race.folder.names().empty());
        EXPECT_TRUE(race.sim.find("message").empty());
    }
}

TEST(ResultsFile, APathOver260BytesIsRefusedWithAMessage) {
    RaceOver race(two_entrant_edition(EditionId::E131_24c));
    // The +1 counts the separator. fits gives folder_bytes + (256 - folder_bytes) + 4 = 260 bytes,
    // and too_long gives 261.
    const std::size_t folder_bytes = race.folder.path().string().size() + 1;
    const std::string fits(256 - folder_bytes, 'r');  // 260 bytes with ".csv"
    const std::string too_long(257 - folder_bytes, 'r');

    race.save_as(too_long, too_long + ".csv");
    EXPECT_TRUE(race.folder.names().empty());
    ASSERT_EQ(race.sim.find("message").size(), 1u);
    EXPECT_NE(race.sim.find("message")[0].value.find("261 bytes"), std::string::npos);

    // After a refused path, the next save goes through normally.
    race.save_as(fits, fits + ".csv");
    EXPECT_EQ(race.folder.names(), std::set<std::string>{fits + ".csv"});
}

TEST(ResultsFile, AFileThatCannotBeWrittenIsReportedAndKeepsItsContent) {
    RaceOver race(edition(EditionId::E131_24c));
    set_up_cleared_entrant(race);
    const std::string earlier = "Earlier content\r\n\x1A";
    race.folder.write("results.csv", earlier);
    std::filesystem::create_directory(race.folder.path() / "folder.csv");

    {
        // The size limit makes the write stop part-way, and the file must still read back as its
        // earlier content.
        FileSizeLimit limit(earlier.size() + 40);  // the block breaks off part-way
        EXPECT_EQ(race.save_as("results.csv"), earlier);
    }
    // A folder named folder.csv cannot be written as a file; it must still be a folder afterwards.
    race.save_as("folder.csv", "none");
    EXPECT_TRUE(std::filesystem::is_directory(race.folder.path() / "folder.csv"));

    const auto messages = race.sim.find("message");
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[0].value.find("results.csv"), std::string::npos) << messages[0].value;
    EXPECT_NE(messages[0].value.find(" The file is as it was before, and the race is kept"), std::string::npos)
        << messages[0].value;
    EXPECT_NE(messages[1].value.find("folder.csv\": it is a folder, not a file. No file was made, and the race is "
                                     "kept"),
              std::string::npos)
        << messages[1].value;
    for (const sim::Record& m : messages) {
        EXPECT_EQ(m.number, 1) << "modal: read before the program goes on";
        EXPECT_EQ(m.tone, "failure");
    }
    EXPECT_EQ(race.prog.max_lap, 3) << "the race is left as it was";
}

// A results file without write permission is left alone, whoever runs the
// program: the message says it is read-only, and the race, kept, goes into
// another file.
TEST(ResultsFile, AReadOnlyFileIsLeftAloneAndTheRaceKept) {
    // All write permissions are removed, and the test then checks that they are left unchanged by
    // the save.
    RaceOver race(two_entrant_edition(EditionId::E131_24));
    set_up_worked_example(race);
    const std::string earlier = "Earlier content\r\n\x1A";
    race.folder.write("results.csv", earlier);
    const std::filesystem::path file = race.folder.path() / "results.csv";
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                           std::filesystem::perms::others_read);

    EXPECT_EQ(race.save_as("results.csv"), earlier);
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                  std::filesystem::perms::others_read);
    const auto messages = race.sim.find("message");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].value, "The results were not saved in " + file.string() +
                                     ". Could not write \"results.csv\": the file is read-only. The file is as it "
                                     "was before, and the race is kept: save it again, to another file if need be.");
    EXPECT_EQ(messages[0].tone, "failure");

    // A save to another file then succeeds and adds no second message.
    EXPECT_EQ(race.save_as("other.csv"), kWorkedExample + "\x1A");
    EXPECT_EQ(race.sim.find("message").size(), 1u);
}

}  // namespace
}  // namespace kvel
