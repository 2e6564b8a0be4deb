// The programs' process settings, in child processes under a file-size
// limit: a write beyond it fails with a message and the file is left as
// it was, where without them the signal SIGXFSZ ends the process mid-save.
#include "platform/posix/process_start.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "support/temp_folder.h"
#include "shared/text_file.h"

namespace kvel {
namespace {

const std::string kOldResults = "Date,24/06/30\r\n\x1A";
const std::string kOldSettings = "Tom, 12 \r\n\x1A";

// Runs in the child: appends and replaces beyond a 100-byte limit. Exit 0
// when both writes failed with the file-size words.
[[noreturn]] void write_beyond_the_limit(const test::TempFolder& folder, bool prepared) {
    ::signal(SIGXFSZ, SIG_DFL);
    if (prepared) prepare_process_signals();
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = 100;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    const auto appended = append_text_file(folder.path() / "kvel000.csv", std::string(1000, 'x'));
    const auto replaced = replace_text_file(folder.path() / "kvel119.dat", std::string(1000, 'y'));
    const bool both_refused = appended && replaced &&
                              appended->message == "Could not write \"kvel000.csv\": the file would grow beyond the size allowed." &&
                              replaced->message == "Could not write \"kvel119.dat\": the file would grow beyond the size allowed.";
    ::_exit(both_refused ? 0 : 1);
}

TEST(ProcessStart, AWriteBeyondTheFileSizeLimitFailsInsteadOfEndingTheProgram) {
    for (bool prepared : {true, false}) {
        SCOPED_TRACE(prepared ? "with the program's settings" : "without them");
        test::TempFolder folder;
        folder.write("kvel000.csv", kOldResults);
        folder.write("kvel119.dat", kOldSettings);

        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) write_beyond_the_limit(folder, prepared);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);

        if (prepared) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
            EXPECT_EQ(folder.read("kvel000.csv"), kOldResults);
            EXPECT_EQ(folder.read("kvel119.dat"), kOldSettings);
            EXPECT_EQ(folder.names(), (std::set<std::string>{"kvel000.csv", "kvel119.dat"}));
        } else {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "status " << status;
        }
    }
}

}  // namespace
}  // namespace kvel
