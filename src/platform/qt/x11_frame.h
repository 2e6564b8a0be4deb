// What the X window manager says about the frames it draws around the
// program's windows. Off X (offscreen, Wayland) there is nothing to ask and
// every answer is empty.
#pragma once

#include <QMargins>
#include <chrono>
#include <cstdint>
#include <optional>

class QWidget;

namespace kvel {

// The atom of an X name; 0 off X.
std::uint32_t x11_atom(const char* name);

// Asks the window manager for the frame it will give the window once it is
// shown, before it is first shown, so that the window can take its outer
// size from its first frame on. False when there is no one to ask: off X,
// without a running window manager (none, or one that is gone), or when it
// does not offer the estimate.
bool request_frame_extents(QWidget* window);
// The frame asked for, once the window manager has answered; waits at most
// `limit` for the answer, and is empty when none came.
std::optional<QMargins> requested_frame(QWidget* window, std::chrono::milliseconds limit);

}  // namespace kvel
