/*
 * Ignores SIGXFSZ for the whole process, so oversized writes fail instead.
 */
#include "platform/posix/process_start.h"

#include <signal.h>

namespace kvel {

void prepare_process_signals() { ::signal(SIGXFSZ, SIG_IGN); }

}  // namespace kvel
