/*
 * Exercises the file side of text_file on a real folder: reading a whole file, appending a block
 * in place of a final 0x1A end mark, and replacing a file's bytes through a temporary. Each check
 * names the exact error message and, on failure, that the folder is left as it was. Each fixture
 * test gets a fresh TempFolder, and failures are provoked with permissions, links, pipes, a size
 * limit and processes that have ended or are killed mid-write. Replacement tests also check that
 * temporaries named after a writer that is gone are removed while look-alikes stay.
 */
#include "shared/text_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <tuple>
#include <vector>

#include "support/file_size_limit.h"
#include "support/temp_folder.h"

namespace kvel {
namespace {

namespace fs = std::filesystem;

// A fresh folder per test, removed afterwards.
class TextFileTest : public ::testing::Test {
protected:
    // folder_ is declared before dir_, so it is built first and dir_ can copy its path in its
    // initializer.
    test::TempFolder folder_;
    const fs::path dir_ = folder_.path();
};

using test::FileSizeLimit;

// The id of a process that has ended.
pid_t ended_process() {
    // The child exits at once and is reaped before its id is returned, so the id belongs to an
    // ended process; tests put it into temporary names to make them look left by a killed writer.
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

TEST_F(TextFileTest, ReadWholeFileGivesEveryByte) {
    // The length 6 keeps the NUL inside the string; a CR LF and a final 0x1A follow, and all must
    // come back byte for byte.
    const std::string bytes = std::string("a,\0b\r\n", 6) + "\x1A";
    folder_.write("kvel119.dat", bytes);
    const auto result = read_whole_file(dir_ / "kvel119.dat");
    ASSERT_TRUE(std::holds_alternative<std::string>(result));
    EXPECT_EQ(std::get<std::string>(result), bytes);
}

TEST_F(TextFileTest, ReadErrorsNameTheFile) {
    auto missing = read_whole_file(dir_ / "kvel119.dat");
    ASSERT_TRUE(std::holds_alternative<FileError>(missing));
    EXPECT_EQ(std::get<FileError>(missing).message,
              "Could not read \"kvel119.dat\": the file does not exist.");

    // A folder at the same name takes a different error from a missing file.
    fs::create_directory(dir_ / "kvel119.dat");
    auto folder = read_whole_file(dir_ / "kvel119.dat");
    ASSERT_TRUE(std::holds_alternative<FileError>(folder));
    EXPECT_EQ(std::get<FileError>(folder).message,
              "Could not read \"kvel119.dat\": it is a folder, not a file.");
}

TEST_F(TextFileTest, AppendWritesOverAFinalEndMark) {
    struct Case { const char* name; std::string before; std::string after; };
    // The mark is only replaced when it is the last byte: "A\r\n\x1A" plus "B\r\n" gives
    // "A\r\nB\r\n\x1A", while an inner 0x1A stays and a new mark is added after the block.
    const Case cases[] = {
        {"missing file is created", "", "B\r\n\x1A"},
        {"end mark written over", "A\r\n\x1A", "A\r\nB\r\n\x1A"},
        {"no end mark", "A\r\n", "A\r\nB\r\n\x1A"},
        {"inner end mark kept", "A\x1A\r\n", "A\x1A\r\nB\r\n\x1A"},
        {"file of just the end mark", "\x1A", "B\r\n\x1A"},
    };
    for (const Case& c : cases) {
        const fs::path file = dir_ / "kvel000.csv";
        fs::remove(file);
        // Each case starts from a removed file; all but the first write their before bytes again.
        if (c.name != std::string("missing file is created")) folder_.write("kvel000.csv", c.before);
        EXPECT_EQ(append_text_file(file, "B\r\n"), std::nullopt) << c.name;
        EXPECT_EQ(folder_.read("kvel000.csv"), c.after) << c.name;
    }
}

TEST_F(TextFileTest, AppendIntoAMissingFolderCreatesNothing) {
    const auto error = append_text_file(dir_ / "gone" / "kvel000.csv", "x");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message, "Could not write \"kvel000.csv\": the folder does not exist.");
    // The failed append must not create the missing folder along the way.
    EXPECT_FALSE(fs::exists(dir_ / "gone"));
}

// Each refused append names its own cause and leaves the folder as it was:
// a file its owner may not write is not appended to, even by a process the
// system would let write it (root).
TEST_F(TextFileTest, AppendFailuresNameTheirCauseAndChangeNothing) {
    struct Case {
        const char* what;
        std::function<fs::path(const fs::path&)> make;  // the folder in, the name to append to out
        const char* words;
        // Cases marked true are skipped for root, which may create files in a folder without write
        // permission.
        bool unprivileged_only = false;
    };
    // Builds a maker that writes a file with a final end mark and gives it a mode; 0464 lets the
    // group write but not the owner, and still counts as read-only.
    auto read_only = [](mode_t mode) {
        return [mode](const fs::path& dir) {
            std::ofstream(dir / "kvel000.csv", std::ios::binary) << "A\r\n\x1A";
            ::chmod((dir / "kvel000.csv").c_str(), mode);
            return dir / "kvel000.csv";
        };
    };
    const Case cases[] = {
        {"read-only for all", read_only(0444), "the file is read-only"},
        {"writable for the group only", read_only(0464), "the file is read-only"},
        {"read-only, named by a link",
         [&](const fs::path& dir) {
             read_only(0400)(dir);
             fs::create_symlink("kvel000.csv", dir / "link.csv");
             return dir / "link.csv";
         },
         "the file is read-only"},
        {"a link to nothing",
         [](const fs::path& dir) {
             fs::create_symlink("gone.csv", dir / "kvel000.csv");
             return dir / "kvel000.csv";
         },
         "it is a link to a file that does not exist"},
        {"a folder that takes no file", [](const fs::path&) { return fs::path("/proc/kvel000.csv"); },
         "no file can be created in that folder"},
        {"a folder of another's",
         [](const fs::path& dir) {
             // Owner write is taken from the folder itself, so creating a new entry there is
             // refused.
             fs::permissions(dir, fs::perms::owner_write, fs::perm_options::remove);
             return dir / "kvel000.csv";
         },
         "you have no permission to create files in that folder", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.unprivileged_only && ::geteuid() == 0) continue;  // root may write into any folder
        test::TempFolder folder;
        const fs::path name = c.make(folder.path());
        // Snapshots the folder as sorted name, type and permissions without following links, and
        // what folder.read gives, so any entry created, removed, changed or re-moded shows as a
        // difference.
        auto entries = [&] {
            std::vector<std::tuple<std::string, fs::file_type, fs::perms, std::string>> seen;
            for (const auto& e : fs::directory_iterator(folder.path()))
                seen.emplace_back(e.path().filename().string(), e.symlink_status().type(),
                                  e.symlink_status().permissions(), folder.read(e.path().filename().string()));
            std::sort(seen.begin(), seen.end());
            return seen;
        };
        const auto before = entries();

        const auto error = append_text_file(name, "B\r\n");
        ASSERT_TRUE(error);
        // The message names the last component of the path given, so for the linked case it names
        // link.csv, not its target.
        EXPECT_EQ(error->message, "Could not write \"" + name.filename().string() + "\": " + c.words + ".");
        EXPECT_EQ(entries(), before);
    }
}

TEST_F(TextFileTest, AppendFailingHalfWayLeavesTheOldBytes) {
    const fs::path file = dir_ / "kvel000.csv";
    const std::string old_bytes = "first block\r\n\x1A";
    folder_.write("kvel000.csv", old_bytes);
    std::optional<FileError> error;
    {
        // The limit is above the old size but far below the old size plus 10000, so the append
        // fails partway; the braces end the limit's scope before the file is read back.
        FileSizeLimit limit(old_bytes.size() + 100);
        error = append_text_file(file, std::string(10000, 'x'));
    }
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message, "Could not write \"kvel000.csv\": the file would grow beyond the size allowed.");
    // The old bytes, end mark included, must be there exactly: neither the part written nor the
    // removed end mark may remain.
    EXPECT_EQ(folder_.read("kvel000.csv"), old_bytes);
}

TEST_F(TextFileTest, AppendFailingOnANewFileRemovesIt) {
    const fs::path file = dir_ / "kvel000.csv";
    std::optional<FileError> error;
    {
        FileSizeLimit limit(100);
        error = append_text_file(file, std::string(10000, 'x'));
    }
    ASSERT_TRUE(error);
    // A file the append created itself is removed when the append fails, not left partial.
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(TextFileTest, ReplaceWritesTheBytesAndTheEndMark) {
    const fs::path file = dir_ / "kvel119.dat";
    EXPECT_EQ(replace_text_file(file, "new\r\n"), std::nullopt);
    // A replacement adds the 0x1A end mark after the bytes given, even for a file that did not
    // exist.
    EXPECT_EQ(folder_.read("kvel119.dat"), "new\r\n\x1A");
    folder_.write("kvel119.dat", "a much longer old content\r\n\x1A");
    ::chmod(file.c_str(), 0640);
    EXPECT_EQ(replace_text_file(file, "x\r\n"), std::nullopt);
    EXPECT_EQ(folder_.read("kvel119.dat"), "x\r\n\x1A");
    // The mode 0640 set on the old file survives the replacement.
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // Only the target remains, so no temporary used for the write is left behind.
    EXPECT_EQ(folder_.names(), std::set<std::string>{"kvel119.dat"});  // no temporary file left
}

TEST_F(TextFileTest, ReplaceFailingKeepsTheOldFile) {
    const fs::path file = dir_ / "kvel119.dat";
    const std::string old_bytes = "Tom, 12 \r\n\x1A";
    folder_.write("kvel119.dat", old_bytes);
    std::optional<FileError> error;
    {
        FileSizeLimit limit(100);
        error = replace_text_file(file, std::string(10000, 'x'));
    }
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message, "Could not write \"kvel119.dat\": the file would grow beyond the size allowed.");
    // The old file is untouched and no temporary is left although the write failed partway.
    EXPECT_EQ(folder_.read("kvel119.dat"), old_bytes);
    EXPECT_EQ(folder_.names(), std::set<std::string>{"kvel119.dat"});
}

TEST_F(TextFileTest, ReplaceErrorsLeaveNoTemporaryFile) {
    const auto missing = replace_text_file(dir_ / "gone" / "kvel119.dat", "x");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->message, "Could not write \"kvel119.dat\": the folder does not exist.");

    fs::create_directory(dir_ / "kvel119.dat");
    const auto folder = replace_text_file(dir_ / "kvel119.dat", "x");
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->message, "Could not write \"kvel119.dat\": it is a folder, not a file.");
    // The folder in the way stays a folder and nothing is created beside it.
    EXPECT_TRUE(fs::is_directory(dir_ / "kvel119.dat"));
    EXPECT_EQ(folder_.names(), std::set<std::string>{"kvel119.dat"});
}

TEST_F(TextFileTest, ReplaceInAReadOnlyFolderIsRefused) {
    if (::geteuid() == 0) GTEST_SKIP() << "root may write into any folder";
    const fs::path file = dir_ / "kvel119.dat";
    folder_.write("kvel119.dat", "old\r\n\x1A");
    // Only the folder loses write permission, the file stays writable; the replacement is still
    // refused because, as its message says, it must create a file in that folder.
    fs::permissions(dir_, fs::perms::owner_write, fs::perm_options::remove);
    const auto error = replace_text_file(file, "new");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message, "Could not write \"kvel119.dat\": you have no permission to create files in that folder.");
    EXPECT_EQ(folder_.read("kvel119.dat"), "old\r\n\x1A");
}

// A name that is a link is written through to the file at the end of its
// links, in that file's own folder, each relative link taken from its own
// folder; the links stay as they are.
TEST_F(TextFileTest, ReplaceWritesThroughLinksToTheFileTheyName) {
    // A second temporary folder lets links lead out of dir_ by absolute paths.
    test::TempFolder shared_folder;
    const fs::path shared = shared_folder.path();
    fs::create_directory(dir_ / "race");
    fs::create_directory(shared / "links");
    struct Link { fs::path at; fs::path to; };
    struct Case {
        const char* what;
        std::vector<Link> links;  // the first is the name written to
        fs::path file;            // where the contents must arrive
        bool file_there;          // the file exists before the write
    };
    // Relative targets resolve from the link's own folder: race/kvel119.dat to ../kvel119.dat
    // gives dir_/kvel119.dat, and in the chain links/settings.dat to ../kvel119.dat gives
    // shared/kvel119.dat.
    const Case cases[] = {
        {"a relative link into another folder",
         {{dir_ / "race/kvel119.dat", "../kvel119.dat"}}, dir_ / "kvel119.dat", true},
        {"an absolute link", {{dir_ / "race/kvel119.dat", shared / "KVEL119.dat"}}, shared / "KVEL119.dat", true},
        {"a chain whose second link is relative to its own folder",
         {{dir_ / "race/kvel119.dat", shared / "links/settings.dat"}, {shared / "links/settings.dat", "../kvel119.dat"}},
         shared / "kvel119.dat", true},
        {"a link to a file not there yet", {{dir_ / "race/kvel119.dat", shared / "new.dat"}}, shared / "new.dat", false},
    };
    // One ended id serves every case; the planted stale temporary sits beside the final file, not
    // beside the first link.
    const std::string dead = std::to_string(ended_process());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const Link& link : c.links) fs::create_symlink(link.to, link.at);
        if (c.file_there) {
            std::ofstream(c.file) << "old\r\n\x1A";
            ::chmod(c.file.c_str(), 0640);
        }
        // A temporary that a killed writer of that file left in its folder.
        const fs::path stale = c.file.parent_path() / ("." + c.file.filename().string() + "." + dead + ".0.tmp");
        std::ofstream(stale) << "old";

        EXPECT_EQ(replace_text_file(c.links[0].at, "new\r\n"), std::nullopt);
        for (const Link& link : c.links) {
            EXPECT_TRUE(fs::is_symlink(link.at)) << link.at;
            // The links keep their targets; none is replaced by a regular file.
            EXPECT_EQ(fs::read_symlink(link.at), link.to);
        }
        std::ifstream in(c.file, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "new\r\n\x1A");
        if (c.file_there) {
            EXPECT_EQ(fs::status(c.file).permissions() & fs::perms::all, fs::perms(0640));
        }
        EXPECT_FALSE(fs::exists(stale)) << "the stale temporary beside the file";
        // No dot-named entry may remain in any folder the links pass through, so no temporary was
        // left beside a link.
        for (const fs::path& folder : {dir_ / "race", shared, shared / "links"})
            for (const auto& entry : fs::directory_iterator(folder))
                EXPECT_NE(entry.path().filename().string().substr(0, 1), ".") << "left: " << entry.path();

        // Links and file are removed so the next case can create its own at the same names.
        for (const Link& link : c.links) fs::remove(link.at);
        fs::remove(c.file);
    }
}

TEST_F(TextFileTest, ReplaceThroughLinksInACircleIsRefused) {
    // Two links naming each other never reach a file.
    fs::create_symlink("b.dat", dir_ / "kvel119.dat");
    fs::create_symlink("kvel119.dat", dir_ / "b.dat");
    const auto error = replace_text_file(dir_ / "kvel119.dat", "new\r\n");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message, "Could not write \"kvel119.dat\": the path has too many links.");
    EXPECT_TRUE(fs::is_symlink(dir_ / "kvel119.dat"));
    // Both links stay and no other entry is created.
    EXPECT_EQ(folder_.names(), (std::set<std::string>{"kvel119.dat", "b.dat"}));
}

// A file without write permission for its owner is left as it is, even for
// a process that the system lets write it (root), and nothing is created.
TEST_F(TextFileTest, ReplaceOfAFileItsOwnerMayNotWriteIsRefused) {
    struct Case { const char* what; mode_t mode; bool through_link; };
    const Case cases[] = {
        {"read-only for all", 0444, false},
        {"writable for the group only", 0464, false},
        {"no permission at all", 0000, false},
        {"read-only, named by a link", 0400, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty folder.
        for (const std::string& name : folder_.names()) fs::remove(dir_ / name);
        const std::string old_bytes = "old\r\n\x1A";
        folder_.write("settings.dat", old_bytes);
        // Mode 0000 and 0464 both lack owner write; root would be allowed to write them, yet the
        // replacement must refuse.
        ASSERT_EQ(::chmod((dir_ / "settings.dat").c_str(), c.mode), 0);
        if (c.through_link) fs::create_symlink("settings.dat", dir_ / "kvel119.dat");
        const fs::path name = dir_ / (c.through_link ? "kvel119.dat" : "settings.dat");
        struct stat before {};
        ASSERT_EQ(::stat(name.c_str(), &before), 0);

        const auto error = replace_text_file(name, "new\r\n");
        ASSERT_TRUE(error);
        // Unlike append, the message names the file at the end of the link, settings.dat, not the
        // link kvel119.dat.
        EXPECT_EQ(error->message, "Could not write \"settings.dat\": the file is read-only.");
        struct stat after {};
        ASSERT_EQ(::stat(name.c_str(), &after), 0);
        // Same inode and mode mean the file was neither replaced by a new one nor re-moded.
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        ::chmod((dir_ / "settings.dat").c_str(), 0600);
        EXPECT_EQ(folder_.read("settings.dat"), old_bytes);
        EXPECT_EQ(folder_.names().size(), c.through_link ? 2u : 1u) << "no temporary file";
    }
}

// A pipe, a device or a folder is never read or appended to: refused at
// once (a pipe would hold the program until someone writes into it) and
// left as it is. A link to a regular file is followed.
TEST_F(TextFileTest, OnlyRegularFilesAreReadOrAppendedTo) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        const char* words;
    };
    const Case cases[] = {
        {"a pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
         "it is a pipe or a device, not a file"},
        {"a link to a device", [](const fs::path& p) { fs::create_symlink("/dev/null", p); },
         "it is a pipe or a device, not a file"},
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, "it is a folder, not a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path file = dir_ / "kvel119.dat";
        // remove_all clears the previous case's entry, which may be a folder.
        fs::remove_all(file);
        c.make(file);
        // The entry's type is taken without following links, to show afterwards that the refusal
        // left it as it was.
        const auto kind = fs::symlink_status(file).type();

        const auto read = read_whole_file(file);
        ASSERT_TRUE(std::holds_alternative<FileError>(read));
        EXPECT_EQ(std::get<FileError>(read).message, std::string("Could not read \"kvel119.dat\": ") + c.words + ".");
        const auto appended = append_text_file(file, "block\r\n");
        ASSERT_TRUE(appended);
        EXPECT_EQ(appended->message, std::string("Could not write \"kvel119.dat\": ") + c.words + ".");
        EXPECT_EQ(fs::symlink_status(file).type(), kind);
    }

    // A link to a regular file is followed for both append and read.
    folder_.write("target.csv", "A\r\n\x1A");
    fs::create_symlink("target.csv", dir_ / "link.csv");
    EXPECT_EQ(append_text_file(dir_ / "link.csv", "B\r\n"), std::nullopt);
    EXPECT_EQ(folder_.read("target.csv"), "A\r\nB\r\n\x1A");
    EXPECT_EQ(std::get<std::string>(read_whole_file(dir_ / "link.csv")), "A\r\nB\r\n\x1A");
}

// A temporary that a killed writer left is removed by the next replacement;
// nothing else is: not a temporary whose writer still runs or still holds
// it, not one of another file, not a name that only looks like one.
TEST_F(TextFileTest, AReplacementRemovesOnlyTemporariesOfItsFileWhoseWriterIsGone) {
    // own is this process's id and running its parent's, which is alive while the test runs.
    const std::string dead = std::to_string(ended_process());
    const std::string own = std::to_string(::getpid());
    const std::string running = std::to_string(::getppid());
    const std::vector<std::string> stale = {
        ".kvel119.dat." + dead + ".0.tmp",
        ".kvel119.dat." + dead + ".17.tmp",
        ".kvel119.dat." + own + ".3.tmp",  // from an earlier process of this id
    };
    // Each differs from a stale temporary in one way: a live writer, an extra suffix, a
    // non-numeric, zero-led or empty part, no leading dot, another file's name, or a name in other
    // case.
    const std::vector<std::string> others = {
        ".kvel119.dat." + running + ".0.tmp",
        ".kvel119.dat." + dead + ".1.tmp.bak",
        ".kvel119.dat." + dead + ".x.tmp",
        ".kvel119.dat.0" + dead + ".1.tmp",
        ".kvel119.dat." + dead + "..tmp",
        "kvel119.dat." + dead + ".1.tmp",
        ".kvel000.csv." + dead + ".1.tmp",
        ".KVEL119.dat." + dead + ".1.tmp",
    };
    for (const std::string& name : stale) folder_.write(name, "Tom, 12 \r\n");
    for (const std::string& name : others) folder_.write(name, "Tom, 12 \r\n");
    // Shaped like a stale temporary, but a folder, a link, and one that its
    // writer (of another process namespace, say) still holds locked.
    const std::string folder = ".kvel119.dat." + dead + ".2.tmp";
    const std::string link = ".kvel119.dat." + dead + ".4.tmp";
    const std::string locked = ".kvel119.dat." + dead + ".5.tmp";
    fs::create_directory(dir_ / folder);
    fs::create_symlink("target.dat", dir_ / link);
    folder_.write("target.dat", "keep");
    folder_.write(locked, "Tom, 12 \r\n");
    // The exclusive flock held through the replacement stands for a writer that still holds its
    // temporary.
    const int held = ::open((dir_ / locked).c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    EXPECT_EQ(replace_text_file(dir_ / "kvel119.dat", "new\r\n"), std::nullopt);
    ::close(held);

    // Only the three stale files are gone; the folder, link, locked file, link target and
    // look-alikes remain.
    std::set<std::string> expected = {"kvel119.dat", folder, link, locked, "target.dat"};
    for (const std::string& name : others) expected.insert(name);
    EXPECT_EQ(folder_.names(), expected);
    // The link's target keeps its bytes, so removal did not follow the link.
    EXPECT_EQ(folder_.read("target.dat"), "keep");
}

// Spins for about `n` steps: a pause that a clock does not measure.
void spin(std::uint64_t n) {
    // volatile keeps the loop from being removed, so n sets the length of the pause.
    volatile std::uint64_t sink = 0;
    for (std::uint64_t i = 0; i < n; ++i) sink = sink + i;
}

// A writer killed at any moment leaves the file whole, old or new; what it
// may leave besides, the next replacement removes. Both ways of writing
// are killed: an unnamed file linked in, and a named temporary.
TEST_F(TextFileTest, WritersKilledAtRandomMomentsLeaveTheFileWholeAndNothingBehind) {
    using detail::TemporaryKind;
    const fs::path file = dir_ / "kvel119.dat";
    // The three contents differ in length, so a torn or mixed write shows in the size printed on
    // failure.
    const std::string contents[] = {std::string(3000, 'o') + "\r\n", "short\r\n", std::string(700, 'n') + "\r\n"};
    for (TemporaryKind kind : {TemporaryKind::Unnamed, TemporaryKind::Named}) {
        SCOPED_TRACE(kind == TemporaryKind::Unnamed ? "unnamed file" : "named temporary");
        folder_.write("kvel119.dat", contents[0] + "\x1A");
        // A fixed seed per kind makes the kill moments repeat from run to run.
        std::mt19937_64 random(kind == TemporaryKind::Unnamed ? 1 : 2);
        std::size_t killed_with_leftovers = 0;
        for (int kill_number = 0; kill_number < 40; ++kill_number) {
            int ready[2];
            ASSERT_EQ(::pipe(ready), 0);
            const pid_t writer = ::fork();
            ASSERT_GE(writer, 0);
            if (writer == 0) {
                ::close(ready[0]);
                // The writer alternates contents[1] and contents[2] until it is killed.
                for (int n = 0; n < 100000; ++n) {
                    detail::replace_text_file(file, contents[1 + n % 2], kind);
                    // The byte is sent only after the first replacement call returns, so every
                    // kill falls after it and the file can never still hold contents[0].
                    if (n == 0 && ::write(ready[1], "w", 1) != 1) ::_exit(1);
                }
                ::_exit(0);
            }
            ::close(ready[1]);
            char byte = 0;
            // After the first write, the parent spins a random 2^0 to 2^23 steps before the
            // SIGKILL.
            ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the writer wrote once";
            ::close(ready[0]);
            // From at once to several writes later, evenly over the scales.
            spin(std::uint64_t{1} << std::uniform_int_distribution<int>(0, 23)(random));
            ::kill(writer, SIGKILL);
            int status = 0;
            ::waitpid(writer, &status, 0);
            ASSERT_TRUE(WIFSIGNALED(status));

            const std::string now = folder_.read("kvel119.dat");
            EXPECT_TRUE(now == contents[1] + "\x1A" || now == contents[2] + "\x1A") << now.size() << " bytes";
            // Leftover entries after a kill are counted and recorded as a property, not failed on;
            // the replacement after the loop must clear them.
            if (folder_.names().size() > 1) ++killed_with_leftovers;
        }
        RecordProperty(kind == TemporaryKind::Unnamed ? "kills_leaving_a_temporary_unnamed" : "kills_leaving_a_temporary_named", static_cast<int>(killed_with_leftovers));
        // The final replacement, run without a kill, must remove every leftover and write
        // contents[0] with its end mark.
        EXPECT_EQ(detail::replace_text_file(file, contents[0], kind), std::nullopt);
        EXPECT_EQ(folder_.names(), std::set<std::string>{"kvel119.dat"});
        EXPECT_EQ(folder_.read("kvel119.dat"), contents[0] + "\x1A");
    }
}

}  // namespace
}  // namespace kvel
