// Where the program looks for the desktop's session bus (D-Bus), which Qt's
// accessibility bridge asks for while the first window is built.
#pragma once

namespace kvel {

// Unless the environment names a session bus, it is looked for only at its
// standard place, the socket "bus" in the user's runtime folder
// ($XDG_RUNTIME_DIR, or /run/user/UID), where the desktops that run one
// put it. Without a bus there the look fails at once, rather than starting
// a bus of its own (dbus-launch) and waiting for it. Before the
// QApplication is made.
void look_for_session_bus_at_standard_place();

}  // namespace kvel
