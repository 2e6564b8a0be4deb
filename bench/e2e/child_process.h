// A process the benchmark starts, in a working directory of its own, with
// its output in a log file there; stopped (and reaped) when it goes.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace kvel::bench {

class ChildProcess {
public:
    using Env = std::vector<std::pair<std::string, std::string>>;
    ChildProcess(const std::vector<std::string>& argv, const std::filesystem::path& dir, const Env& env);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t pid() const { return pid_; }
    bool running();
    // Waits until the process holds `path` open; false on timeout or when it
    // ended.
    bool wait_open(const std::string& path, std::chrono::steady_clock::duration timeout);
    void stop();
    std::string log() const;

private:
    pid_t pid_ = -1;
    std::filesystem::path log_;
};

}  // namespace kvel::bench
