// The yardstick for the program's reaction to a frame: a reader that
// sleeps until the serial line has input, reads it, and at every third byte
// (one ID frame) takes the CLIPBOARD selection, as the program does with a
// lap time. Runs until the line goes away; returns the exit code.
#pragma once

namespace kvel::bench {

int run_do_nothing_reader(const char* device);

}  // namespace kvel::bench
