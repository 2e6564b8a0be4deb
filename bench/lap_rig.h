// The in-process benchmarks' one door into the program's internals: a race
// of kvel000-131-24c set up on any platform, taking passings and saving its
// results. The benchmark programs use only this, the platform interface and
// the platform they run on; when the program's insides move, only
// lap_rig.cpp changes.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "platform/platform.h"

namespace kvel::bench {

class LapRig {
public:
    // The main window and its dialogs made and bound on `platform`, the
    // options set for the benchmark (no minimum lap, no time limit, lap time
    // to the clipboard when asked), and a race RUNNING.
    LapRig(Platform& platform, bool lap_time_to_clipboard);
    ~LapRig();
    LapRig(const LapRig&) = delete;
    LapRig& operator=(const LapRig&) = delete;

    int entrants() const;
    int lap_capacity() const;

    // A fresh race: every entrant at 0 laps, its boxes empty, RUNNING.
    void new_race();
    // One passing of `entrant` at the race clock `clock_s` (whole
    // hundredths, rising per entrant); taken as the program takes it.
    void passing(int entrant, double clock_s);
    // Laps the program has recorded for `entrant`.
    int laps(int entrant) const;

    // The results block of the race as it stands, built as the save builds
    // it, and appended to a file as the save appends it.
    std::string build_results_block() const;
    static void append_results_block(const std::filesystem::path& file, const std::string& block);
    // The save command as the race-over state runs it: the platform's save
    // dialog picks the file, the block is appended to it.
    void export_results();

private:
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace kvel::bench
