// Factories for the standard controls of the layouts: each sets the kind,
// font, colours and style that every control of its sort shares, so the
// layout files give only names, places and captions.
#pragma once

#include <string>
#include <string_view>

#include "platform/form_layout.h"

namespace kvel {

struct Box {
    int x, y, w, h;
};

// Plain push button, black on silver, tab stop.
ControlLayout push_button(std::string name, Box at, std::string_view caption, int points);
// Static text without border, black on silver.
ControlLayout label(std::string name, Box at, std::string_view caption, int points, Align align);
// Main window: centred name caption with a thin border, black on aqua.
ControlLayout name_label(std::string name, Box at, std::string_view caption, int points);
// Main window: read-only single-line box with a sunken border.
ControlLayout read_only_box(std::string name, Box at, int points);
// Main window: read-only multi-line lap list with a vertical scroll bar, in
// which a lap line of lap 99 and 99.99 s shows on one line.
ControlLayout lap_list_box(std::string name, Box at, int points);
ControlLayout group_box(std::string name, Box at, std::string_view caption, int points);
// Dialog: editable single-line box, black on white, sunken border, tab stop.
ControlLayout input_box(std::string name, Box at, int points);
ControlLayout check_box(std::string name, Box at, std::string_view caption, int points);
ControlLayout radio_button(std::string name, Box at, std::string_view caption, int points);
// Help list: fixed-pitch font, border, vertical scroll bar, no tab stop.
ControlLayout list_box(std::string name, Box at, int points);
// The sound control MCI1: never visible.
ControlLayout sound_device(std::string name, Box at);

}  // namespace kvel
