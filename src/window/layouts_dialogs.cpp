// FORM2 (About), FORM4 (Setup) and FORM5 (Help) of every edition.
#include "window/cp932_texts.h"
#include "window/dialog_names.h"
#include "window/form_builders.h"
#include "window/help_text.h"
#include "window/layout_builders.h"

namespace kvel {

namespace {

// The two 24-entrant editions of version 1.31b place their dialogs one
// pixel further right and down than the other editions.
bool is_24_entrant_131(EditionId id) {
    // Only these two edition IDs count; every other edition, including the other 1.31b editions,
    // uses the base positions.
    return id == EditionId::E131_24c || id == EditionId::E131_24;
}

// Takes the control by value and returns the recoloured copy, so it can wrap a factory call
// directly.
ControlLayout teal(ControlLayout c, Rgb fg) {
    c.fg = fg;
    c.bg = kTeal;
    return c;
}

FormLayout about_131(EditionId id) {
    const bool at_24 = is_24_entrant_131(id);
    // The base position is x 142, y 197, and one more on each axis for the 24-entrant editions;
    // the size is 345 by 154 either way.
    FormLayout f = dialog_form(id, "FORM2", "Korvik Vimo", at_24 ? 143 : 142, at_24 ? 198 : 197, 345, 154);
    f.bg = kTeal;
    ControlLayout title = teal(label("TEXT1", {40, 8, 256, 16}, "Korvik Vimo for Windows", 16, Align::Centre), kRed);
    // The flags are OR-ed so that the label's own flags are kept.
    title.flags |= kBold | kItalic;
    ControlLayout version = teal(label("TEXT2", {112, 32, 112, 16}, "Version1.31b", 11, Align::Centre), kRed);
    version.flags |= kBold;
    ControlLayout systems = teal(label("TEXT3", {72, 48, 192, 16}, "Windows 98,2000,Xp,Vista", 11, Align::Centre), kRed);
    systems.flags |= kBold;
    // The date line stands where the 1.21b About shows its date, blank.
    ControlLayout date = teal(label("TEXT5", {120, 80, 96, 16}, "", 11, Align::Centre), kYellow);
    // The About texts are TEXT1, 2, 3 and 5 with no TEXT4, and the Close button is black on teal.
    f.controls = {title, version, systems, date,
                  teal(push_button("BUTTON41", {280, 104, 48, 16}, "Close", 11), kBlack)};
    return f;
}

FormLayout about_121(EditionId id) {
    // Version 1.21b's About has no Close button; dialog_form gives it a close box, and its texts
    // use different names and a dated line.
    FormLayout f = dialog_form(id, "FORM2", "Quilmo", 142, 197, 345, 154);
    f.bg = kTeal;
    ControlLayout title = teal(label("TEXT2", {48, 8, 240, 16}, "Korvik Vimo for Windows98,2000", 12, Align::Centre), kRed);
    title.flags |= kBold | kItalic;
    ControlLayout version = teal(label("TEXT3", {112, 24, 112, 16}, "Version1.21b", 11, Align::Centre), kRed);
    version.flags |= kBold;
    f.controls = {title, version,
                  teal(label("TEXT7", {120, 80, 96, 16}, "2008/05/11", 11, Align::Centre), kYellow)};
    return f;
}

ControlLayout setup_edit(const std::string& name, int y) {
    // The three Setup edits share x 80, a 64 by 24 box and 12 points, and are placed at y 24, 56
    // and 88; kKeepSelection is added to the input box's flags.
    ControlLayout c = input_box(name, {80, y, 64, 24}, 12);
    c.flags |= kKeepSelection;
    return c;
}

}  // namespace

FormLayout dialog_form(EditionId id, const char* name, const char* caption, int x, int y, int w, int h) {
    // The frame has no controls; callers fill f.controls.
    FormLayout f{};
    f.name = name;
    f.caption = caption;
    f.x = x;
    f.y = y;
    f.w = w;
    f.h = h;
    f.font_face = "FixedSys";
    f.font_pixels = 18;
    // Only version 1.21b forms get kFormCloseBox, since version 1.31b closes its dialogs with
    // buttons.
    if (!edition(id).is_131()) f.flags = kFormCloseBox;
    return f;
}

FormLayout build_about_layout(EditionId id) {
    return edition(id).is_131() ? about_131(id) : about_121(id);
}

FormLayout build_setup_layout(EditionId id) {
    const bool at_24 = is_24_entrant_131(id);
    // The base position is 160, 167 and moves by one pixel for the 24-entrant 1.31b editions; the
    // size is 309 by 219.
    FormLayout f = dialog_form(id, "FORM4", "Setup", at_24 ? 161 : 160, at_24 ? 168 : 167, 309, 219);
    // The same controls at the same places in every edition; version 1.21b
    // numbers the edits, labels and buttons differently.
    const SetupFormNames& n = setup_form_names(id);
    ControlLayout non_sound = radio_button("RADIO3", {16, 128, 96, 16}, "Non Sound", 11);
    // RADIO3 carries kGroupStart and comes before RADIO1 and RADIO2 in the list, so it marks the
    // start of the three radio buttons' group.
    non_sound.flags |= kGroupStart;
    f.controls = {
        push_button(n.ok, {112, 160, 80, 24}, cp932::kFullWidthOk, 11),
        push_button(n.cancel, {208, 160, 80, 24}, "Cancell", 11),
        setup_edit(n.edit[0], 24),
        setup_edit(n.edit[1], 56),
        setup_edit(n.edit[2], 88),
        group_box("GROUP3", {8, 8, 176, 112}, "Time/COM", 11),
        check_box("CHECK1", {208, 32, 72, 16}, " Position", 11),
        check_box("CHECK2", {208, 64, 72, 16}, " Name", 11),
        check_box("CHECK3", {208, 96, 72, 16}, " Lap", 11),
        label(n.text[0], {16, 32, 56, 16}, "RaceTime", 11, Align::Left),
        label(n.text[1], {16, 64, 48, 16}, "LowLimit", 11, Align::Left),
        label(n.text[2], {16, 96, 48, 16}, "ComPort", 11, Align::Left),
        label(n.text[3], {152, 32, 24, 16}, "min", 11, Align::Left),
        label(n.text[4], {152, 64, 24, 16}, "sec", 11, Align::Left),
        label(n.text[5], {152, 96, 24, 16}, "port", 11, Align::Left),
        check_box("CHECK4", {208, 128, 72, 16}, " LapTime", 11),
        group_box("GROUP2", {192, 8, 104, 144}, "Voice", 11),
        non_sound,
        radio_button("RADIO1", {16, 144, 72, 16}, "BEEP", 11),
        radio_button("RADIO2", {16, 160, 72, 16}, "MCI", 11),
    };
    return f;
}

FormLayout build_help_layout(EditionId id) {
    const Edition& ed = edition(id);
    const bool at_24 = is_24_entrant_131(id);
    // Version 1.31b's form is 269 high instead of 250, which leaves room below the list for the
    // Close button at y 217.
    FormLayout f = dialog_form(id, "FORM5", "Help", at_24 ? 131 : 130, at_24 ? 124 : 123, 375,
                               ed.is_131() ? 269 : 250);
    // Version 1.21b closes Help with its close box: no Close button, and
    // the list takes the Tab focus.
    ControlLayout list = ed.is_131() ? list_box("LIST1", {7, 7, 357, 210}, 11)
                                     : list_box("LIST1", {14, 7, 343, 210}, 11);
    if (!ed.is_131()) list.flags |= kTabStop;
    // Each help line is copied into the list in order, giving the list its sixteen entries.
    for (std::string_view line : help_lines()) list.lines.emplace_back(line);
    f.controls.push_back(list);
    if (ed.is_131())
        f.controls.push_back(teal(push_button("BUTTON35", {301, 217, 49, 18}, "Close", 11), kBlack));
    return f;
}

}  // namespace kvel
