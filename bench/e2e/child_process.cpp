/*
 * Starts a program with fork and execv in the given folder, with its standard output and error
 * sent to output.log there and the given variables added to its environment. running() polls and
 * reaps the child without blocking, and wait_open() and stop() are built on it. The destructor
 * calls stop(), so the child does not outlive the object.
 */
#include "child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace kvel::bench {

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::filesystem::path& dir, const Env& env)
    : log_(dir / "output.log") {
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error(std::string("fork: ") + std::strerror(errno));
    if (pid_ == 0) {
        const int out = ::open(log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out >= 0) {
            dup2(out, 1);
            dup2(out, 2);
        }
        // 126 marks a folder that could not be entered and 127 a program that could not be
        // executed. execv searches no PATH, so argv[0] must be a path.
        if (chdir(dir.c_str()) != 0) _exit(126);
        for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
}

ChildProcess::~ChildProcess() { stop(); }

bool ChildProcess::running() {
    if (pid_ <= 0) return false;
    int status = 0;
    // A finished child is reaped here and pid_ becomes -1, so later calls return false without
    // calling waitpid.
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return false;
    }
    return true;
}

bool ChildProcess::wait_open(const std::string& path, std::chrono::steady_clock::duration timeout) {
    const auto give_up = std::chrono::steady_clock::now() + timeout;
    const std::filesystem::path fds = "/proc/" + std::to_string(pid_) + "/fd";
    while (std::chrono::steady_clock::now() < give_up && running()) {
        std::error_code error;
        // Each entry links to what that descriptor has open. On an error the range is empty and
        // the loop tries again after 20 ms.
        for (const auto& fd : std::filesystem::directory_iterator(fds, error)) {
            std::error_code ignored;
            if (std::filesystem::read_symlink(fd.path(), ignored) == path) return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

void ChildProcess::stop() {
    if (!running()) return;
    kill(pid_, SIGTERM);
    // After SIGTERM there is a grace of up to 100 x 20 ms = 2 s, then SIGKILL and a blocking reap.
    for (int i = 0; i < 100 && running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (running()) {
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }
}

std::string ChildProcess::log() const {
    std::ifstream in(log_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace kvel::bench
