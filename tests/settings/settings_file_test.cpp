/*
 * Exercises save_settings and load_settings on the per-edition settings file, kvel119.dat by
 * default, in a temporary program folder. Each test builds a SimProgram, which holds the Program
 * values, the folder and the sim record of what the program showed. It puts bytes or values in
 * place, runs a load or a save, and compares the file bytes, the loaded values and the recorded
 * entries. sample_settings_lines gives the 27 reference lines and settings_file_of turns lines
 * into file bytes. A refused save returns false and records one "message"; a failed load throws
 * ProgramEnd and records one "error".
 */
#include "settings/settings_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "support/file_size_limit.h"
#include "support/sim_program.h"

namespace kvel {
namespace {

using test::FileSizeLimit;
using test::SimProgram;
using test::sample_settings_lines;
using test::settings_file_of;


// "佐藤 一" in code page 932: double-byte characters and an inner blank.
const std::string kJapaneseName = "\x8d\xb2\x93\xa1 \x88\xea";

// Every byte from 0x00 to 0x1F plus 0x7F, used to prove that error texts show junk as hex and
// never raw. The NUL is built with an explicit length because a plain literal would end at it.
const std::string kControlCharacters = std::string("\0", 1) +
    "\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F"
    "\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1A\x1B\x1C\x1D\x1E\x1F\x7F";

// Copies the seven flags into the Options in this fixed order, so a test can set them all from one
// brace list.
void set_flags(Options& o, std::array<float, 7> flags) {
    o.say_position = flags[0];
    o.say_name = flags[1];
    o.say_lap = flags[2];
    o.say_lap_time = flags[3];
    o.sound_mci = flags[4];
    o.sound_beep = flags[5];
    o.sound_none = flags[6];
}

TEST(SettingsFile, WritesTheLineFormsEndedByCrLfAndOne1A) {
    SimProgram run;
    Program& prog = run.prog;
    prog.ent.entrant_name[0] = "Tom";
    prog.ent.entrant_id[0] = 12;
    prog.ent.entrant_name[2] = "Ann Lee";
    prog.ent.entrant_id[2] = -3;
    // Rows 3 to 23 get their own index as ID, which the reference file holds and later tests read
    // back, for example row 23 as 23.
    for (int k = 3; k < 24; ++k) prog.ent.entrant_id[k] = static_cast<float>(k);
    prog.opt.race_time = 600;
    prog.opt.low_limit = 5;
    set_flags(prog.opt, {1, 1, 0, 0, 0, 1, 0});
    prog.opt.com_port = 1;

    ASSERT_TRUE(save_settings(prog));
    EXPECT_EQ(run.folder.read("kvel119.dat"), settings_file_of(sample_settings_lines()));

    // The other forms of lines 25 and 27.
    prog.opt.race_time = 604800;
    prog.opt.low_limit = 2.5f;
    prog.opt.com_port = 0;
    prog.opt.settings_spare = "abc";
    ASSERT_TRUE(save_settings(prog));
    std::vector<std::string> lines = sample_settings_lines();
    lines[24] = " 604800 , 2.5 ";
    // The spare text follows the comma with no blank before it, unlike the numbers, which have a
    // blank on each side.
    lines[26] = " 0 ,abc";
    EXPECT_EQ(run.folder.read("kvel119.dat"), settings_file_of(lines));
}

// Runs once per edition; each file is saved under that edition's settings_file name and read by a
// fresh program of the same edition.
TEST(SettingsFile, RoundTripKeepsAll24RowsAndEveryOptionInEveryEdition) {
    for (EditionId id : kAllEditions) {
        SCOPED_TRACE(std::string(edition(id).program_name));
        SimProgram writer(id);
        Program& w = writer.prog;
        for (int k = 0; k < 24; ++k) {
            // Every fifth name, at rows 0, 5, 10, 15 and 20, is empty, so empty names must
            // round-trip too.
            w.ent.entrant_name[k] = k % 5 == 0 ? "" : "Car " + std::to_string(k);
            w.ent.entrant_id[k] = static_cast<float>(100 + k);
        }
        w.ent.entrant_name[1] = kJapaneseName;
        w.ent.entrant_id[1] = -3;
        w.ent.entrant_id[2] = 2.5f;
        w.ent.entrant_id[23] = 0.28f;  // row beyond every edition but the 24s
        w.opt.race_time = 90.5f;
        // One third has no short decimal form, so it shows the precision the file keeps.
        w.opt.low_limit = 1.0f / 3;
        set_flags(w.opt, {0, 1, 1, 1, 1, 0, 1});
        w.opt.com_port = 5;
        w.opt.settings_spare = "spare text";
        ASSERT_TRUE(save_settings(w));

        SimProgram reader(id);
        // Copying only the file into a second folder makes sure the reader gets its values from
        // the bytes and not from shared memory.
        reader.folder.write(std::string(edition(id).settings_file),
                            writer.folder.read(std::string(edition(id).settings_file)));
        Program& r = reader.prog;
        load_settings(r);
        EXPECT_EQ(r.ent.entrant_name, w.ent.entrant_name);
        EXPECT_EQ(r.ent.entrant_id, w.ent.entrant_id);
        EXPECT_EQ(r.opt.race_time, 90.5f);
        // The file keeps six significant digits, so 1/3 comes back as 0.333333f, not as the float
        // that was saved.
        EXPECT_EQ(r.opt.low_limit, 0.333333f);  // six significant digits
        // Each pointer-to-member names one of the seven flags, so all of them are checked with one
        // loop.
        for (float Options::*flag : {&Options::say_position, &Options::say_name, &Options::say_lap,
                                     &Options::say_lap_time, &Options::sound_mci,
                                     &Options::sound_beep, &Options::sound_none})
            EXPECT_EQ(r.opt.*flag, w.opt.*flag);
        EXPECT_EQ(r.opt.com_port, 5);
        EXPECT_EQ(r.opt.settings_spare, "spare text");
    }
}

// Each case is a different byte form of the same reference content; all of them must load to the
// same values and save back as the plain reference file.
TEST(SettingsFile, ReadsTheLineFormsAndTheEndsAFileMayHave) {
    struct Case { const char* what; std::string bytes; };
    std::vector<std::string> with_28th = sample_settings_lines();
    with_28th.push_back("Extra, 99 ");
    std::vector<std::string> blanks = sample_settings_lines();
    // Unquoted blanks around a name are dropped on load, so this line reads as "Tom".
    blanks[0] = "  Tom  , 12 ";
    const Case cases[] = {
        {"CR LF and 0x1A", settings_file_of(sample_settings_lines())},
        {"CR LF alone", settings_file_of(sample_settings_lines(), "\r\n")},
        {"0x1A right after the spare text", settings_file_of(sample_settings_lines(), "\x1A")},
        {"a 28th line", settings_file_of(with_28th)},
        {"blanks around a name", settings_file_of(blanks)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SimProgram run;
        // Set beforehand so the check at the end proves the load replaced it with the file's empty
        // spare text.
        run.prog.opt.settings_spare = "not from the file";
        run.folder.write("kvel119.dat", c.bytes);
        load_settings(run.prog);
        const EntrantTable& ent = run.prog.ent;
        EXPECT_EQ(ent.entrant_name[0], "Tom");
        EXPECT_EQ(ent.entrant_id[0], 12);
        EXPECT_EQ(ent.entrant_name[1], "");
        EXPECT_EQ(ent.entrant_name[2], "Ann Lee");
        EXPECT_EQ(ent.entrant_id[2], -3);
        EXPECT_EQ(ent.entrant_id[23], 23);
        EXPECT_EQ(run.prog.opt.race_time, 600);
        EXPECT_EQ(run.prog.opt.low_limit, 5);
        EXPECT_EQ(run.prog.opt.sound_beep, 1);
        EXPECT_EQ(run.prog.opt.sound_mci, 0);
        EXPECT_EQ(run.prog.opt.com_port, 1);
        EXPECT_EQ(run.prog.opt.settings_spare, "");

        // The next write is the plain 27-line file.
        ASSERT_TRUE(save_settings(run.prog));
        EXPECT_EQ(run.folder.read("kvel119.dat"), settings_file_of(sample_settings_lines()));
    }
}

// Every text the program can hold is written unchanged and comes back
// without the blanks at its ends, except where the reader needs double
// quotes, in which it comes back byte for byte.
TEST(SettingsFile, TextsAreWrittenUnchangedAndQuotedOnlyWhereTheReaderNeedsIt) {
    // written is the exact text expected between the start of its line and ", <row> "; read_back
    // is what a load gives. For example, "a,b" is written as "\"a,b\"" because an unquoted comma
    // would split the items, and it loads back as "a,b".
    struct Case { std::string name; std::string written; std::string read_back; };
    const Case cases[] = {
        {"Tom", "Tom", "Tom"},
        {" Tom", " Tom", "Tom"},
        {"Tom  ", "Tom  ", "Tom"},
        {"   ", "   ", ""},
        {" To\"m", " To\"m", "To\"m"},
        {"6\" wheels ", "6\" wheels ", "6\" wheels"},
        {"Ann 'Q'", "Ann 'Q'", "Ann 'Q'"},
        {" " + kJapaneseName + "\x81\x40", " " + kJapaneseName + "\x81\x40", kJapaneseName + "\x81\x40"},
        {"a,b", "\"a,b\"", "a,b"},
        {" x:y ", "\" x:y \"", " x:y "},
        {kJapaneseName + ",2", "\"" + kJapaneseName + ",2\"", kJapaneseName + ",2"},
        // Only from a hand-edited file: the name dialog refuses them.
        {"Taro\r\nYamada", "\"Taro\r\nYamada\"", "Taro\r\nYamada"},
        {"a\rb", "\"a\rb\"", "a\rb"},
        {"tab\there", "tab\there", "tab\there"},
        {std::string(" \0lead", 6), std::string("\" \0lead\"", 8), std::string(" \0lead", 6)},
        {"lf\nonly", "lf\nonly", "lf\nonly"},
    };
    SimProgram run;
    // Case k goes into entrant row k, with k as its ID, so the 16 cases fit in the 24 rows and
    // each line can be found by its ID.
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        run.prog.ent.entrant_name[k] = cases[k].name;
        run.prog.ent.entrant_id[k] = static_cast<float>(k);
    }
    run.prog.opt.settings_spare = "  spare  ";
    ASSERT_TRUE(save_settings(run.prog));

    const std::string bytes = run.folder.read("kvel119.dat");
    // Every name is overwritten first, so each later match proves the load set it.
    run.prog.ent.entrant_name.fill("not read");
    load_settings(run.prog);
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(::testing::PrintToString(cases[k].name));
        // A name line is the written text, a comma and a blank, the ID, a blank and CR LF. The
        // "\n" in front ties the match to the start of a line.
        const std::string line = "\n" + cases[k].written + ", " + std::to_string(k) + " \r\n";
        // "\n" is put in front of the bytes as well, so row 0, which starts the file, can match
        // the same pattern.
        EXPECT_NE(("\n" + bytes).find(line), std::string::npos) << ::testing::PrintToString(bytes);
        EXPECT_EQ(run.prog.ent.entrant_name[k], cases[k].read_back);
        EXPECT_EQ(run.prog.ent.entrant_id[k], static_cast<float>(k));
    }
    // The spare text is written with its blanks, after the com port of 0, and is followed by the
    // final CR LF and 0x1A.
    EXPECT_NE(bytes.find(" 0 ,  spare  \r\n\x1A"), std::string::npos);
    // Unquoted, the spare text loses its end blanks on load, as names do.
    EXPECT_EQ(run.prog.opt.settings_spare, "spare");

    // Saved again, the loaded texts are written as they came back, and
    // that file loads and saves as it is.
    ASSERT_TRUE(save_settings(run.prog));
    const std::string again = run.folder.read("kvel119.dat");
    // The second save writes what the load gave back: " To\"m" lost its leading blank, so it is
    // now "To\"m" at the start of its line.
    EXPECT_NE(again.find("\r\nTo\"m, 4 \r\n"), std::string::npos);
    // "   " came back as an empty name, so its line starts straight with the comma.
    EXPECT_NE(again.find("\r\n, 3 \r\n"), std::string::npos) << "blanks only: an empty name";
    load_settings(run.prog);
    ASSERT_TRUE(save_settings(run.prog));
    // From the second save on, load and save change nothing: the bytes are a fixed point.
    EXPECT_EQ(run.folder.read("kvel119.dat"), again);
}

// A hand-edited file may quote a name with blanks at its ends: loaded, the
// name keeps them; saved, it is written unchanged without the quotes, and
// from then on it is the name without them.
TEST(SettingsFile, AQuotedNameWithBlanksAtItsEndsIsWrittenUnquoted) {
    std::vector<std::string> lines = sample_settings_lines();
    // The quotes keep the blanks of these two names through a load.
    lines[0] = "\"  Tom  \", 12 ";
    lines[1] = "\"   \", 0 ";
    SimProgram run;
    run.folder.write("kvel119.dat", settings_file_of(lines));
    load_settings(run.prog);
    EXPECT_EQ(run.prog.ent.entrant_name[0], "  Tom  ");
    EXPECT_EQ(run.prog.ent.entrant_name[1], "   ");

    ASSERT_TRUE(save_settings(run.prog));
    // The save writes these names unquoted with their blanks, so the next load trims them to "Tom"
    // and "", and the save after that gives the reference file.
    lines[0] = "  Tom  , 12 ";
    lines[1] = "   , 0 ";
    EXPECT_EQ(run.folder.read("kvel119.dat"), settings_file_of(lines));
    load_settings(run.prog);
    EXPECT_EQ(run.prog.ent.entrant_name[0], "Tom");
    EXPECT_EQ(run.prog.ent.entrant_name[1], "");
    ASSERT_TRUE(save_settings(run.prog));
    EXPECT_EQ(run.folder.read("kvel119.dat"), settings_file_of(sample_settings_lines()));
}

// A quoted name with a line break, as a text editor may leave it, is kept
// whole through a load and a save.
TEST(SettingsFile, AQuotedNameWithALineBreakFromAHandEditedFileReadsBackAfterASave) {
    // One name breaks with CR LF and one with CR alone; both must stay inside the quotes and not
    // end the line.
    for (const char* name : {"Taro\r\nYamada", "Taro\rYamada"}) {
        SCOPED_TRACE(::testing::PrintToString(name));
        std::vector<std::string> lines = sample_settings_lines();
        lines[0] = "\"" + std::string(name) + "\", 12 ";
        SimProgram run;
        run.folder.write("kvel119.dat", settings_file_of(lines));
        load_settings(run.prog);
        EXPECT_EQ(run.prog.ent.entrant_name[0], name);
        EXPECT_EQ(run.prog.ent.entrant_id[0], 12);
        ASSERT_TRUE(save_settings(run.prog));
        // A name with CR must be quoted on write, so the saved bytes match the hand-edited file
        // exactly.
        EXPECT_EQ(run.folder.read("kvel119.dat"), settings_file_of(lines));

        // Cleared so the reload below must set it again from the file.
        run.prog.ent.entrant_name[0].clear();
        load_settings(run.prog);
        EXPECT_EQ(run.prog.ent.entrant_name[0], name);
        // Row 2 still reads right, so the line break inside the quotes did not shift the lines
        // after it.
        EXPECT_EQ(run.prog.ent.entrant_name[2], "Ann Lee");
    }
}

// A value that no file form gives back is not written changed: the write
// is refused with a message, the old file and the values in memory stay.
TEST(SettingsFile, AValueTheFileCannotGiveBackIsNotWritten) {
    // set puts one value that no file form could give back; says is a part of the message the
    // refused save must show.
    struct Case {
        const char* what;
        std::function<void(Program&)> set;
        std::string says;
    };
    // Control bytes in a quoted value are shown as hex in angle brackets, for example CR LF as
    // <0D><0A>.
    const Case cases[] = {
        {"a name that needs quotes and holds one",
         [](Program& p) { p.ent.entrant_name[2] = "say \"hi\", ok"; },
         "The name of entrant 2 (\"say \"hi\", ok\") holds a double quote together with"},
        {"a name beginning with a double quote", [](Program& p) { p.ent.entrant_name[0] = "\"Q\" Racer"; },
         "The name of entrant 0 (\"\"Q\" Racer\")"},
        {"a spare text with a line break and a quote",
         [](Program& p) { p.opt.settings_spare = "a\"\r\n"; },
         "The spare text (\"a\"<0D><0A>\")"},
        {"an infinite race time",
         [](Program& p) { p.opt.race_time = std::numeric_limits<float>::infinity(); },
         "the race time belongs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SimProgram run;
        const std::string old_bytes = settings_file_of(sample_settings_lines());
        run.folder.write("kvel119.dat", old_bytes);
        load_settings(run.prog);
        c.set(run.prog);
        // Snapshots taken after the bad value is set, so the checks below prove a refused save
        // leaves memory as the test set it.
        const Options before = run.prog.opt;
        const auto names = run.prog.ent.entrant_name;

        EXPECT_FALSE(save_settings(run.prog));
        EXPECT_EQ(run.folder.read("kvel119.dat"), old_bytes);
        // Only the settings file is in the folder, so a refused save leaves no other file behind.
        EXPECT_EQ(run.folder.names(), std::set<std::string>{"kvel119.dat"});
        EXPECT_EQ(run.prog.ent.entrant_name, names);
        EXPECT_EQ(run.prog.opt.settings_spare, before.settings_spare);
        const auto messages = run.sim.find("message");
        // Exactly one message, and it names both the failure and the value at fault.
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_NE(messages[0].value.find("The settings were not saved in "), std::string::npos);
        EXPECT_NE(messages[0].value.find(c.says), std::string::npos) << messages[0].value;
    }
}

// The address space the process holds now, in bytes.
rlim_t address_space_in_use() {
    // The first field of /proc/self/statm is the process's total size in pages; times the page
    // size it gives bytes. If the read fails, pages stays 0 and the result is 0.
    std::ifstream statm("/proc/self/statm");
    rlim_t pages = 0;
    statm >> pages;
    return pages * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE));
}

// A good file followed by a gigabyte of anything (here a sparse one, which
// costs no disk) starts as the good file alone: start-up reads no further
// than line 27, so even a process that could not hold the tail loads it.
TEST(SettingsFile, WhatFollowsTheLastItemIsNotRead) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves more address space than the limit leaves";
#endif
    SimProgram run;
    const std::string good = settings_file_of(sample_settings_lines());
    run.folder.write("kvel119.dat", good);
    constexpr off_t kTail = off_t{1} << 30;
    // truncate grows the file to the good bytes plus 1 GiB; the new part reads as zero bytes but
    // takes no disk blocks.
    ASSERT_EQ(::truncate((run.folder.path() / "kvel119.dat").c_str(), static_cast<off_t>(good.size()) + kTail), 0);

    // In a child whose address space has room for 256 MiB more, well below
    // the tail: reading the file whole fails there.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The soft limit is the current size plus 256 MiB, with no hard limit; a load that read
        // the whole 1 GiB file could not fit in it.
        const rlimit limit{address_space_in_use() + (rlim_t{256} << 20), RLIM_INFINITY};
        // Each outcome leaves the child through _exit with its own status, which skips the test
        // framework's exit handlers in the copy of the process.
        if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(3);
        try {
            load_settings(run.prog);
        } catch (...) {
            ::_exit(2);
        }
        const bool right = run.prog.ent.entrant_name[2] == "Ann Lee" && run.prog.opt.com_port == 1 &&
                           run.prog.opt.settings_spare.empty();
        ::_exit(right ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A child killed by a signal, for example when an allocation fails without an exception, has
    // no exit status, so that case is reported apart.
    ASSERT_TRUE(WIFEXITED(status)) << "the child was ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: start-up failed, 1: wrong values, 3: no limit";
}

// A file on disk whose name differs only in case from the edition's name is found, read and
// written back under the name it already has.
TEST(SettingsFile, AFileNameDifferingOnlyInCaseIsReadAndWrittenBack) {
    struct Case { EditionId edition; const char* on_disk; };
    const Case cases[] = {
        {EditionId::E131_24c, "KVEL119.dat"},
        {EditionId::E121_8, "kvel119.dat"},
        {EditionId::E121_10, "Kvel119.DAT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.on_disk);
        SimProgram run(c.edition);
        run.folder.write(c.on_disk, settings_file_of(sample_settings_lines()));
        load_settings(run.prog);
        EXPECT_EQ(run.prog.ent.entrant_name[0], "Tom");

        run.prog.ent.entrant_name[0] = "Bob";
        ASSERT_TRUE(save_settings(run.prog));
        // The save reuses the name on disk and adds no second file under the edition's own
        // spelling.
        EXPECT_EQ(run.folder.names(), std::set<std::string>{c.on_disk});
        // The new name is written unquoted, so the file starts with "Bob,".
        EXPECT_EQ(run.folder.read(c.on_disk).substr(0, 4), "Bob,");
    }
}

// With no file on disk, the save creates one under the edition's own spelling, which for this
// edition is upper case.
TEST(SettingsFile, AWriteCreatesAMissingFileUnderTheEditionsName) {
    SimProgram run(EditionId::E121_8);
    ASSERT_TRUE(save_settings(run.prog));
    EXPECT_EQ(run.folder.names(), std::set<std::string>{"KVEL119.dat"});
}

TEST(SettingsFile, AFailedWriteIsReportedAndLeavesTheOldFileAndTheValues) {
    SimProgram run;
    const std::string old_bytes = settings_file_of(sample_settings_lines());
    run.folder.write("kvel119.dat", old_bytes);
    run.prog.ent.entrant_name[0] = "New name";
    bool saved = true;
    {
        // The limit holds only inside this block, so the reads and checks after it are not cut off
        // by it.
        FileSizeLimit limit(16);  // the new contents cannot be written out
        saved = save_settings(run.prog);
    }
    EXPECT_FALSE(saved);
    // The failed write leaves the old bytes and no partial or temporary file, while the new name
    // stays in memory.
    EXPECT_EQ(run.folder.read("kvel119.dat"), old_bytes);
    EXPECT_EQ(run.folder.names(), std::set<std::string>{"kvel119.dat"});
    EXPECT_EQ(run.prog.ent.entrant_name[0], "New name");
    const auto messages = run.sim.find("message");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].value.find("kvel119.dat"), std::string::npos) << messages[0].value;
    EXPECT_EQ(messages[0].number, 1) << "modal: read before the program goes on";
}

// A settings file that is a link to a file that several race folders share
// stays a link: each write goes to the shared file, which every folder then
// reads, whichever edition and whichever case of the name.
TEST(SettingsFile, ASettingsFileThatIsALinkIsWrittenThroughIt) {
    namespace fs = std::filesystem;
    // link is the name in the race folder; shared_name is the file it points to in the shared
    // folder.
    struct Case { EditionId edition; const char* link; const char* shared_name; };
    const Case cases[] = {
        {EditionId::E131_24c, "kvel119.dat", "kvel119.dat"},
        {EditionId::E121_8, "kvel119.dat", "KVEL119.dat"},
        {EditionId::E121_8, "KVEL119.dat", "common.dat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(edition(c.edition).program_name) + " " + c.link + " -> " + c.shared_name);
        test::TempFolder shared;
        shared.write(c.shared_name, settings_file_of(sample_settings_lines()));
        ::chmod((shared.path() / c.shared_name).c_str(), 0640);
        SimProgram run(c.edition);
        SimProgram other;
        const fs::path target = shared.path() / c.shared_name;
        // One folder links with a relative path and the other, of the default edition, with an
        // absolute one; both must reach the same file.
        fs::create_symlink(fs::relative(target, run.folder.path()), run.folder.path() / c.link);
        fs::create_symlink(target, other.folder.path() / "kvel119.dat");

        load_settings(run.prog);
        run.prog.ent.entrant_name[0] = "Bob";
        ASSERT_TRUE(save_settings(run.prog));
        // The save writes through the link: the link stays a link, and no file is added beside it
        // or beside the target.
        EXPECT_TRUE(fs::is_symlink(run.folder.path() / c.link));
        EXPECT_EQ(run.folder.names(), std::set<std::string>{c.link});
        EXPECT_EQ(shared.names(), std::set<std::string>{c.shared_name});
        EXPECT_EQ(shared.read(c.shared_name).substr(0, 4), "Bob,");
        EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms(0640));

        // The other folder reads the name just saved through its own link.
        load_settings(other.prog);
        EXPECT_EQ(other.prog.ent.entrant_name[0], "Bob");
    }
}

// A settings file that its owner made read-only is left as it is, as a
// read-only folder leaves it: the write is refused with a message, and the
// values stay in memory. This holds for root too, whom the system would
// let write it.
TEST(SettingsFile, AReadOnlySettingsFileIsNotReplaced) {
    namespace fs = std::filesystem;
    SimProgram run;
    const std::string old_bytes = settings_file_of(sample_settings_lines());
    run.folder.write("kvel119.dat", old_bytes);
    const fs::path file = run.folder.path() / "kvel119.dat";
    // Read-only for everyone, so the save must refuse even when the test runs as root.
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    load_settings(run.prog);
    run.prog.ent.entrant_name[0] = "New name";

    EXPECT_FALSE(save_settings(run.prog));
    EXPECT_EQ(run.folder.read("kvel119.dat"), old_bytes);
    // The save did not change the file's mode to get write access.
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms(0444));
    EXPECT_EQ(run.folder.names(), std::set<std::string>{"kvel119.dat"});
    EXPECT_EQ(run.prog.ent.entrant_name[0], "New name");
    const auto messages = run.sim.find("message");
    ASSERT_EQ(messages.size(), 1u);
    // The message names the full path and the file, says why the save failed and that the file and
    // values are kept.
    EXPECT_EQ(messages[0].value, "The settings were not saved in " + file.string() +
                                     ". Could not write \"kvel119.dat\": the file is read-only. The entrants "
                                     "and options stay as they are in Korvik Vimo; the file keeps its earlier "
                                     "contents.");
    EXPECT_EQ(messages[0].tone, "failure");
}

TEST(SettingsFile, ASettingsPathTakenByAFolderIsReportedNotFatal) {
    SimProgram run;
    // A folder in place of the file makes the save fail; it must return false with a message and
    // leave the folder.
    std::filesystem::create_directory(run.folder.path() / "kvel119.dat");
    EXPECT_FALSE(save_settings(run.prog));
    EXPECT_TRUE(std::filesystem::is_directory(run.folder.path() / "kvel119.dat"));
    const auto messages = run.sim.find("message");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].value.find("settings were not saved in " +
                                     (run.folder.path() / "kvel119.dat").string()),
              std::string::npos)
        << messages[0].value;
}

TEST(SettingsFile, AMissingOrBrokenFileEndsStartUpWithAMessageAndWritesNothing) {
    // Replaces one line of the reference file, counted from 1, for example with_line(7, ...) sets
    // lines[6].
    auto with_line = [](int line, std::string text) {
        std::vector<std::string> lines = sample_settings_lines();
        lines[line - 1] = std::move(text);
        return settings_file_of(lines);
    };
    std::vector<std::string> short_lines = sample_settings_lines();
    short_lines.resize(20);
    struct Case {
        const char* what;
        std::optional<std::string> bytes;  // none: no file
        // The error number the sim records for this case.
        int error;
        std::string says;
    };
    const Case cases[] = {
        {"missing", std::nullopt, 53, "The settings file kvel119.dat was not found in "},
        {"line 27 without the spare text", with_line(27, " 1 "), 62,
         "kvel119.dat cannot be read: it ends before the spare text, which belongs in line 27"},
        {"cut off after line 20", settings_file_of(short_lines), 62,
         "it ends before the name of entrant 20, which belongs in line 21"},
        {"a text where an ID belongs", with_line(7, "Car,abc"), 13,
         "kvel119.dat cannot be read: line 7 holds the text \"abc\" where the ID of entrant 6 "
         "belongs"},
        {"an empty ID", with_line(3, "Ann,"), 13,
         "line 3 holds nothing where the ID of entrant 2 belongs"},
        {"a number in quotes", with_line(25, "\"600\", 5 "), 13,
         "line 25 holds the quoted text \"600\" where the race time belongs"},
        {"a number beyond the float range", with_line(25, " 1E40 , 5 "), 13,
         "line 25 holds the number 1E40 (too large) where the race time belongs"},
        {"a name with a comma moves the items", with_line(1, "Tom,Jr, 12 "), 13,
         "line 1 holds the text \"Jr\" where the ID of entrant 0 belongs"},
        // Junk is quoted readably: control characters and bytes that form
        // no character as hex, at most 40 bytes of it.
        {"binary junk where an ID belongs", with_line(2, std::string(",\x1B[2J\x07\0\xFF\x83", 9)), 13,
         "line 2 holds the text \"<1B>[2J<07><00><FF><83>\" where the ID of entrant 1 belongs"},
        {"a long run of junk", with_line(4, "," + std::string(60, '\x01')), 13,
         "line 4 holds the text \"<01><01><01><01><01><01><01><01><01><01>...\" where"},
        {"a double-byte text where a number belongs", with_line(5, ",\x83\x5E\x83\x8D"), 13,
         "line 5 holds the text \"\x83\x5E\x83\x8D\" where the ID of entrant 4 belongs"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SimProgram run;
        if (c.bytes) run.folder.write("kvel119.dat", *c.bytes);
        const auto before = run.folder.names();

        // A failed load must end start-up by throwing ProgramEnd with a nonzero exit code;
        // returning counts as a failure.
        try {
            load_settings(run.prog);
            ADD_FAILURE() << "start-up went on";
        } catch (const ProgramEnd& end) {
            EXPECT_NE(end.exit_code, 0);
        }
        const auto errors = run.sim.find("error");
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].target, "load_settings");
        EXPECT_EQ(errors[0].number, c.error);
        EXPECT_NE(errors[0].value.find(c.says), std::string::npos) << errors[0].value;
        // The error text holds no raw control byte and stays under 250 bytes, whatever junk the
        // file holds.
        EXPECT_EQ(errors[0].value.find_first_of(kControlCharacters), std::string::npos) << errors[0].value;
        EXPECT_LT(errors[0].value.size(), 250u) << errors[0].value;
        // A failed load creates no file and leaves a broken file's bytes as they were.
        EXPECT_EQ(run.folder.names(), before);
        if (c.bytes) {
            EXPECT_EQ(run.folder.read("kvel119.dat"), *c.bytes);
        }
    }
}

// Only a regular file, or a link to one, is read: anything else of that
// name is reported as the missing file it stands for, at once and without
// being opened, and left as it is.
TEST(SettingsFile, ASettingsNameTakenByAPipeAFolderOrADeviceIsAMissingFile) {
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        // make puts something other than a regular file at the settings path.
        std::function<void(const fs::path&)> make;
    };
    const Case cases[] = {
        {"a pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }},
        {"a link to /dev/null", [](const fs::path& p) { fs::create_symlink("/dev/null", p); }},
        {"a link to nothing", [](const fs::path& p) { fs::create_symlink("gone.dat", p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SimProgram run;
        const fs::path file = run.folder.path() / "kvel119.dat";
        c.make(file);
        // symlink_status does not follow links, so this records what stands at the path itself for
        // the check after the load.
        const auto kind = fs::symlink_status(file).type();
        // Opening a pipe for reading would block with no writer, so this load must not open it and
        // must end start-up at once.
        EXPECT_THROW(load_settings(run.prog), ProgramEnd);
        const auto errors = run.sim.find("error");
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].number, 53);
        EXPECT_NE(errors[0].value.find("The settings file kvel119.dat was not found in "), std::string::npos)
            << errors[0].value;
        EXPECT_EQ(fs::symlink_status(file).type(), kind);
    }

    // A link to a regular file is read through.
    SimProgram run;
    // A link to a regular file, through a relative target, is followed and loads as the file
    // itself.
    run.folder.write("elsewhere.dat", settings_file_of(sample_settings_lines()));
    fs::create_symlink("elsewhere.dat", run.folder.path() / "kvel119.dat");
    load_settings(run.prog);
    EXPECT_EQ(run.prog.ent.entrant_name[2], "Ann Lee");
}

}  // namespace
}  // namespace kvel
