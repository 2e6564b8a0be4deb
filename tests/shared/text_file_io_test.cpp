#include "shared/text_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "support/file_size_limit.h"
#include "support/temp_folder.h"

namespace kvel {
namespace {

namespace fs = std::filesystem;

// A fresh folder per test, removed afterwards.
class TextFileTest : public ::testing::Test {
protected:

    void put(const fs::path& p, const std::string& bytes) {
        std::ofstream(p, std::ios::binary) << bytes;
    }
    std::string get(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::vector<fs::path> entries() {
        std::vector<fs::path> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename());
        return names;
    }

    test::TempFolder folder_;
    const fs::path dir_ = folder_.path();
};

using test::FileSizeLimit;

TEST_F(TextFileTest, ReadWholeFileGivesEveryByte) {
    const std::string bytes = std::string("a,\0b\r\n", 6) + "\x1A";
    put(dir_ / "kvel119.dat", bytes);
    const auto result = read_whole_file(dir_ / "kvel119.dat");
    ASSERT_TRUE(std::holds_alternative<std::string>(result));
    EXPECT_EQ(std::get<std::string>(result), bytes);
}

TEST_F(TextFileTest, ReadErrorsNameTheFile) {
    auto missing = read_whole_file(dir_ / "kvel119.dat");
    ASSERT_TRUE(std::holds_alternative<FileError>(missing));
    EXPECT_EQ(std::get<FileError>(missing).message,
              "Could not read \"kvel119.dat\": the file does not exist.");

    fs::create_directory(dir_ / "kvel119.dat");
    auto folder = read_whole_file(dir_ / "kvel119.dat");
    ASSERT_TRUE(std::holds_alternative<FileError>(folder));
    EXPECT_EQ(std::get<FileError>(folder).message,
              "Could not read \"kvel119.dat\": it is a folder, not a file.");
}

TEST_F(TextFileTest, AppendWritesOverAFinalEndMark) {
    struct Case { const char* name; std::string before; std::string after; };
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
        if (c.name != std::string("missing file is created")) put(file, c.before);
        EXPECT_EQ(append_text_file(file, "B\r\n"), std::nullopt) << c.name;
        EXPECT_EQ(get(file), c.after) << c.name;
    }
}

TEST_F(TextFileTest, AppendIntoAMissingFolderCreatesNothing) {
    const auto error = append_text_file(dir_ / "gone" / "kvel000.csv", "x");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message, "Could not write \"kvel000.csv\": the folder does not exist.");
    EXPECT_FALSE(fs::exists(dir_ / "gone"));
}

TEST_F(TextFileTest, AppendFailingHalfWayLeavesTheOldBytes) {
    const fs::path file = dir_ / "kvel000.csv";
    const std::string old_bytes = "first block\r\n\x1A";
    put(file, old_bytes);
    std::optional<FileError> error;
    {
        FileSizeLimit limit(old_bytes.size() + 100);
        error = append_text_file(file, std::string(10000, 'x'));
    }
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message, "Could not write \"kvel000.csv\": the file has grown too large.");
    EXPECT_EQ(get(file), old_bytes);
}

TEST_F(TextFileTest, AppendFailingOnANewFileRemovesIt) {
    const fs::path file = dir_ / "kvel000.csv";
    std::optional<FileError> error;
    {
        FileSizeLimit limit(100);
        error = append_text_file(file, std::string(10000, 'x'));
    }
    ASSERT_TRUE(error);
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(TextFileTest, ReplaceWritesTheBytesAndTheEndMark) {
    const fs::path file = dir_ / "kvel119.dat";
    EXPECT_EQ(replace_text_file(file, "new\r\n"), std::nullopt);
    EXPECT_EQ(get(file), "new\r\n\x1A");
    put(file, "a much longer old content\r\n\x1A");
    ::chmod(file.c_str(), 0640);
    EXPECT_EQ(replace_text_file(file, "x\r\n"), std::nullopt);
    EXPECT_EQ(get(file), "x\r\n\x1A");
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(entries(), std::vector<fs::path>{"kvel119.dat"});  // no temporary file left
}

TEST_F(TextFileTest, ReplaceFailingKeepsTheOldFile) {
    const fs::path file = dir_ / "kvel119.dat";
    const std::string old_bytes = "Tom, 12 \r\n\x1A";
    put(file, old_bytes);
    std::optional<FileError> error;
    {
        FileSizeLimit limit(100);
        error = replace_text_file(file, std::string(10000, 'x'));
    }
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message, "Could not write \"kvel119.dat\": the file has grown too large.");
    EXPECT_EQ(get(file), old_bytes);
    EXPECT_EQ(entries(), std::vector<fs::path>{"kvel119.dat"});
}

TEST_F(TextFileTest, ReplaceErrorsLeaveNoTemporaryFile) {
    const auto missing = replace_text_file(dir_ / "gone" / "kvel119.dat", "x");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->message, "Could not write \"kvel119.dat\": the folder does not exist.");

    fs::create_directory(dir_ / "kvel119.dat");
    const auto folder = replace_text_file(dir_ / "kvel119.dat", "x");
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->message, "Could not write \"kvel119.dat\": it is a folder, not a file.");
    EXPECT_TRUE(fs::is_directory(dir_ / "kvel119.dat"));
    EXPECT_EQ(entries(), std::vector<fs::path>{"kvel119.dat"});
}

TEST_F(TextFileTest, ReplaceInAReadOnlyFolderIsRefused) {
    if (::geteuid() == 0) GTEST_SKIP() << "root may write into any folder";
    const fs::path file = dir_ / "kvel119.dat";
    put(file, "old\r\n\x1A");
    fs::permissions(dir_, fs::perms::owner_write, fs::perm_options::remove);
    const auto error = replace_text_file(file, "new");
    ASSERT_TRUE(error);
    EXPECT_EQ(error->message, "Could not write \"kvel119.dat\": permission denied.");
    EXPECT_EQ(get(file), "old\r\n\x1A");
}

}  // namespace
}  // namespace kvel
