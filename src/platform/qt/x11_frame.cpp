/*
 * Asks the X window manager, over the XCB connection held by Qt's application object, about the
 * frames it puts round the program's windows. request_frame_extents checks that a live window
 * manager lists _NET_REQUEST_FRAME_EXTENTS among its supported atoms, then sends that request to
 * the root window. requested_frame then polls the window's _NET_FRAME_EXTENTS property until it
 * holds four values or the time limit runs out, so it is meant to follow a true answer from
 * request_frame_extents. Without a connection every function gives 0, false or an empty answer.
 */
#include "platform/qt/x11_frame.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace kvel {

namespace {

// XCB replies are allocated with malloc and the caller must free them; this deleter lets
// unique_ptr free them on every return path.
struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, FreeReply>;

// Null when there is no application or it does not run on X, which gives every public function
// below its empty answer.
xcb_connection_t* x11_connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// With only_if_exists 0 the server creates the atom if it lacks it; a failed reply gives 0, which
// callers take as no atom.
std::uint32_t intern(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    const ReplyPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookie, nullptr));
    return reply ? reply->atom : 0;
}

// The 32-bit values of a window property; empty when it is not set.
std::vector<std::uint32_t> property_values(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property,
                                           xcb_atom_t type) {
    // Reads at most 1024 32-bit units from the start, without deleting the property; a property of
    // another type or format reads as not set.
    const ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, type, 0, 1024), nullptr));
    if (!reply || reply->format != 32 || reply->type != type) return {};
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // The value length is in bytes, so 16 bytes give four values.
    return {values, values + xcb_get_property_value_length(reply.get()) / 4};
}

// A window manager runs: the root window's _NET_SUPPORTING_WM_CHECK names a
// window that exists and names itself the same way. One that was killed
// leaves the root window's properties behind, naming a window that is gone.
bool window_manager_alive(xcb_connection_t* connection, xcb_window_t root) {
    const xcb_atom_t check = intern(connection, "_NET_SUPPORTING_WM_CHECK");
    if (!check) return false;
    const std::vector<std::uint32_t> named = property_values(connection, root, check, XCB_ATOM_WINDOW);
    if (named.size() != 1) return false;
    // A window that is gone gives no reply, so the list is empty and the check fails.
    const std::vector<std::uint32_t> itself = property_values(connection, named[0], check, XCB_ATOM_WINDOW);
    return itself.size() == 1 && itself[0] == named[0];
}

xcb_window_t root_of(xcb_connection_t* connection, xcb_window_t window) {
    const ReplyPtr<xcb_get_geometry_reply_t> reply(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    // NONE when the geometry query fails, which request_frame_extents treats as nothing to ask.
    return reply ? reply->root : xcb_window_t{XCB_WINDOW_NONE};
}

}  // namespace

std::uint32_t x11_atom(const char* name) {
    xcb_connection_t* connection = x11_connection();
    return connection ? intern(connection, name) : 0;
}

bool request_frame_extents(QWidget* window) {
    xcb_connection_t* connection = x11_connection();
    if (!connection) return false;
    // winId creates the native window if it has none yet, so the request can name it before the
    // first show.
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_window_t root = root_of(connection, id);
    const xcb_atom_t supported = intern(connection, "_NET_SUPPORTED");
    const xcb_atom_t request = intern(connection, "_NET_REQUEST_FRAME_EXTENTS");
    if (root == XCB_WINDOW_NONE || !supported || !request) return false;
    if (!window_manager_alive(connection, root)) return false;
    const std::vector<std::uint32_t> offered = property_values(connection, root, supported, XCB_ATOM_ATOM);
    if (std::find(offered.begin(), offered.end(), request) == offered.end()) return false;

    // The window manager answers by setting the window's frame extents.
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    // Sent to the root window with the substructure masks, where the window manager listens for
    // client requests.
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    // Flushed so that the request leaves before the caller starts waiting for the answer.
    xcb_flush(connection);
    return true;
}

std::optional<QMargins> requested_frame(QWidget* window, std::chrono::milliseconds limit) {
    xcb_connection_t* connection = x11_connection();
    const xcb_atom_t extents = connection ? intern(connection, "_NET_FRAME_EXTENTS") : 0;
    if (!extents) return std::nullopt;
    const auto id = static_cast<xcb_window_t>(window->winId());
    // A steady clock, so a change of the wall clock does not stretch or cut the wait.
    const auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
        // QMargins takes left, top, right, bottom, hence the order v[0], v[2], v[1], v[3]: extents
        // 4, 4, 24, 4 give QMargins(4, 24, 4, 4).
        const std::vector<std::uint32_t> v = property_values(connection, id, extents, XCB_ATOM_CARDINAL);
        // left, right, top, bottom
        if (v.size() == 4)
            return QMargins(static_cast<int>(v[0]), static_cast<int>(v[2]), static_cast<int>(v[1]),
                            static_cast<int>(v[3]));
        if (std::chrono::steady_clock::now() >= until) return std::nullopt;
        // The property is read again each millisecond; a limit of zero still allows one read.
        std::this_thread::sleep_for(std::chrono::milliseconds{1});
    }
}

}  // namespace kvel
