// The frame every dialog of version 1.31b runs in (and Setup and Name/ID of
// 1.21b): show the form over a disabled main window, poll command_code in a
// wait loop of its own, and leave either through a dialog button or, when
// the form's window was closed through the platform, by the short path.
#pragma once

#include <functional>

#include "platform/platform.h"
#include "shared/number_text.h"

namespace kvel {

struct Program;

// What the dispatch of one pass decided.
enum class DialogStep { NextPass, Leave };

struct DialogFrame {
    FormId form = FormId::Form2;
    // After the window had to be created anew, before the fill.
    std::function<void()> recreated;
    std::function<void()> fill;
    // Gets the keyboard focus after the show; none when empty.
    std::function<void()> focus_default_button;
    // Runs in every pass before the one queued event.
    std::function<void()> before_event;
    // Whether before_event reads ID frames: the wait between passes then
    // also ends for input on the port and for the link's own moments.
    bool reads_frames = false;
    // Acts on command_code; must be set.
    std::function<DialogStep(const Text& code)> dispatch;
    // Leaving: runs before the window is hidden (saving the settings).
    std::function<void()> before_hide;
    // Leaving: runs after the main window got the focus, before it is
    // activated (refreshing its name captions).
    std::function<void()> after_main_focus;
};

// How the dialog ended.
enum class DialogExit { Left, WindowGone };

DialogExit run_dialog_frame(Program& prog, const DialogFrame& frame);

// Gives a dialog's default button the keyboard focus. In 1.31b the button
// sits in its button_table slot for the moment of the call, as the tables
// are how that version reaches its buttons.
void focus_dialog_button(Program& prog, int button_slot, const ControlRef& button);

}  // namespace kvel
