// What a program sets for its whole process before anything else runs.
#pragma once

namespace kvel {

// A write beyond the file-size limit (ulimit -f) would end the process by
// the signal SIGXFSZ, mid-save; ignored, the write fails with EFBIG, which
// the file writers report and undo like a full disk.
void prepare_process_signals();

}  // namespace kvel
