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

// The frame the window manager will give the window once it is shown, asked
// before it is first shown, so that the window can take its outer size from
// its first frame on. Waits at most `limit` for the answer; empty off X,
// without a running window manager (none, or one that is gone), when it does
// not offer the estimate, or when no answer came.
std::optional<QMargins> estimated_frame(QWidget* window, std::chrono::milliseconds limit);

}  // namespace kvel
