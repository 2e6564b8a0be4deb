#include "platform/qt/session_bus.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>

namespace kvel {

namespace {

// A D-Bus address value: bytes other than these are written as %XX.
bool stays_as_is(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
           c == '/' || c == '.' || c == '\\' || c == '*';
}

// The D-Bus address of the socket "bus" in the runtime folder.
std::string standard_session_bus_address(std::string_view runtime_dir, unsigned uid) {
    const std::string path =
        (runtime_dir.empty() ? "/run/user/" + std::to_string(uid) : std::string(runtime_dir)) + "/bus";
    std::string address = "unix:path=";
    for (const unsigned char c : path) {
        if (stays_as_is(c)) {
            address += static_cast<char>(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            address += escaped;
        }
    }
    return address;
}

}  // namespace

void look_for_session_bus_at_standard_place() {
    if (::getenv("DBUS_SESSION_BUS_ADDRESS")) return;
    const char* runtime_dir = ::getenv("XDG_RUNTIME_DIR");
    ::setenv("DBUS_SESSION_BUS_ADDRESS",
             standard_session_bus_address(runtime_dir ? runtime_dir : "", ::getuid()).c_str(), 0);
}

}  // namespace kvel
