/*
 * Reads per-thread scheduler data under /proc/<pid>/task and sums it into one sample; two samples
 * taken some time apart give rates. sample_process visits each thread directory and adds up its
 * CPU seconds and its voluntary and nonvoluntary context-switch counts. usage_between divides the
 * differences between two samples by the steady-clock time that passed between them.
 */
#include "process_stats.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace kvel::bench {

namespace {

// First field of schedstat: nanoseconds spent on a CPU.
double task_cpu_seconds(const std::filesystem::path& task) {
    // If schedstat is missing or holds no number, the read fails and control falls through to
    // stat; otherwise, for example, 2500000000 ns reads as 2.5 s.
    std::ifstream in(task / "schedstat");
    unsigned long long ns = 0;
    if (in >> ns) return static_cast<double>(ns) / 1e9;
    // Without scheduler statistics: utime and stime of stat, in ticks.
    std::ifstream stat(task / "stat");
    std::string line;
    std::getline(stat, line);
    // The command name in parentheses may contain spaces, so the fields are split after the last
    // ')'. close + 2 skips the parenthesis and the space, so the first field read is field 3 (the
    // state); counting on from there, fields 14 and 15 are utime and stime.
    const auto close = line.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; fields >> field; ++i) {
        if (i == 14 || i == 15) ticks += std::stod(field);
        if (i == 15) break;
    }
    // Ticks become seconds through the clock-tick rate; for example, 250 ticks at 100 per second
    // give 2.5 s.
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Returns the number after "name:" on the matching line of the thread's status file; stol skips
// the whitespace before it. Returns 0 when the file or the line is absent.
long status_field(const std::filesystem::path& task, const std::string& name) {
    std::ifstream in(task / "status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(name + ":", 0) == 0) return std::stol(line.substr(name.size() + 1));
    return 0;
}

}  // namespace

ProcessSample sample_process(pid_t pid) {
    ProcessSample s;
    s.at = std::chrono::steady_clock::now();
    std::error_code error;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    // With the error_code form, a process that is already gone yields an empty loop and an
    // all-zero sample rather than an exception.
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        s.cpu_s += task_cpu_seconds(task.path());
        s.voluntary += status_field(task.path(), "voluntary_ctxt_switches");
        s.involuntary += status_field(task.path(), "nonvoluntary_ctxt_switches");
        ++s.threads;
    }
    return s;
}

ProcessUsage usage_between(const ProcessSample& from, const ProcessSample& to) {
    ProcessUsage u;
    u.seconds = std::chrono::duration<double>(to.at - from.at).count();
    // A zero or backward interval leaves every rate at 0 instead of dividing by it.
    if (u.seconds <= 0) return u;
    u.cpu_share = (to.cpu_s - from.cpu_s) / u.seconds;
    u.wakeups_per_s = static_cast<double>(to.voluntary - from.voluntary) / u.seconds;
    u.preemptions_per_s = static_cast<double>(to.involuntary - from.involuntary) / u.seconds;
    return u;
}

}  // namespace kvel::bench
