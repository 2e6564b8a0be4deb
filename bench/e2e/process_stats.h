// CPU time and sleeps of a process, summed over its threads, from /proc:
// the CPU share and the wake-ups per second over a stretch of time.
#pragma once

#include <sys/types.h>

#include <chrono>

namespace kvel::bench {

struct ProcessSample {
    std::chrono::steady_clock::time_point at;
    double cpu_s = 0;        // on a CPU, all threads
    long voluntary = 0;      // sleeps (each ends in a wake-up)
    long involuntary = 0;    // preemptions
    int threads = 0;
};

struct ProcessUsage {
    double cpu_share = 0;         // of one core, 0 to 1 (and more with threads)
    double wakeups_per_s = 0;     // voluntary context switches per second
    double preemptions_per_s = 0;
    double seconds = 0;
};

ProcessSample sample_process(pid_t pid);
ProcessUsage usage_between(const ProcessSample& from, const ProcessSample& to);

}  // namespace kvel::bench
