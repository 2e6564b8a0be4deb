/*
 * Factories for the layout's standard control kinds. Each one starts from make, which fills in the
 * name, kind, box, caption, the proportional gothic face and the point size. It then sets the
 * colours, alignment and style flags of its kind. The flags are assigned rather than OR-ed, so
 * callers that need more, such as kBold or kGroupStart, add them with |= on the returned copy.
 */
#include "window/layout_builders.h"

#include "window/cp932_texts.h"

namespace kvel {

namespace {

ControlLayout make(std::string name, ControlKind kind, Box at, std::string_view caption, int points) {
    // Value-initialised, so any field that a factory leaves alone keeps ControlLayout's default.
    ControlLayout c{};
    c.name = std::move(name);
    c.kind = kind;
    c.x = at.x;
    c.y = at.y;
    c.w = at.w;
    c.h = at.h;
    c.caption = std::string(caption);
    // Every control starts with this face. list_box swaps it for the fixed-pitch face, and
    // sound_device clears it.
    c.font_face = std::string(cp932::kFontPGothic);
    c.font_points = points;
    return c;
}

}  // namespace

ControlLayout push_button(std::string name, Box at, std::string_view caption, int points) {
    ControlLayout c = make(std::move(name), ControlKind::PushButton, at, caption, points);
    c.align = Align::Centre;
    // The tab stop is the only style flag; the buttons get no border flag.
    c.flags = kTabStop;
    return c;
}

ControlLayout label(std::string name, Box at, std::string_view caption, int points, Align align) {
    ControlLayout c = make(std::move(name), ControlKind::Label, at, caption, points);
    c.align = align;
    return c;
}

ControlLayout name_label(std::string name, Box at, std::string_view caption, int points) {
    ControlLayout c = make(std::move(name), ControlKind::Label, at, caption, points);
    c.bg = kAqua;
    c.align = Align::Centre;
    c.flags = kBorder;
    return c;
}

ControlLayout read_only_box(std::string name, Box at, int points) {
    ControlLayout c = make(std::move(name), ControlKind::Edit, at, "", points);
    c.bg = kWhite;
    // There is no kTabStop, so Tab passes over these boxes; kAutoHScroll lets a line that is
    // longer than the box scroll instead of being cut.
    c.flags = kReadOnly | kBorder | kSunken | kAutoHScroll;
    return c;
}

ControlLayout lap_list_box(std::string name, Box at, int points) {
    ControlLayout c = make(std::move(name), ControlKind::MultiEdit, at, "", points);
    c.bg = kWhite;
    c.flags = kReadOnly | kBorder | kSunken | kVScroll;
    // The lap line of a two-digit lap under 100 s; longer ones may wrap.
    c.one_line = "00: 00.00";
    return c;
}

ControlLayout group_box(std::string name, Box at, std::string_view caption, int points) {
    // Takes the make defaults with no flags or colours, so the frame shows the form's background.
    return make(std::move(name), ControlKind::GroupBox, at, caption, points);
}

ControlLayout input_box(std::string name, Box at, int points) {
    ControlLayout c = make(std::move(name), ControlKind::Edit, at, "", points);
    c.bg = kWhite;
    // This differs from read_only_box only in kTabStop replacing kReadOnly.
    c.flags = kTabStop | kBorder | kSunken | kAutoHScroll;
    return c;
}

ControlLayout check_box(std::string name, Box at, std::string_view caption, int points) {
    ControlLayout c = make(std::move(name), ControlKind::CheckBox, at, caption, points);
    c.flags = kTabStop;
    return c;
}

ControlLayout radio_button(std::string name, Box at, std::string_view caption, int points) {
    ControlLayout c = make(std::move(name), ControlKind::RadioButton, at, caption, points);
    c.flags = kTabStop;
    return c;
}

ControlLayout list_box(std::string name, Box at, int points) {
    ControlLayout c = make(std::move(name), ControlKind::ListBox, at, "", points);
    c.font_face = std::string(cp932::kFontGothic);
    c.bg = kWhite;
    // There is no kTabStop here; the Help layout adds one for version 1.21b, which has no Close
    // button.
    c.flags = kBorder | kSunken | kVScroll;
    return c;
}

ControlLayout sound_device(std::string name, Box at) {
    ControlLayout c = make(std::move(name), ControlKind::SoundDevice, at, "", 0);
    // The sound control shows no text, so it gets no face and a point size of 0, and kHidden is
    // its only flag.
    c.font_face.clear();
    c.flags = kHidden;
    return c;
}

}  // namespace kvel
