// FORM3, the Name/ID dialog: a name edit and an ID edit per row, in two
// columns, under the received-ID display and above the three buttons.
#include "window/cp932_texts.h"
#include "window/dialog_names.h"
#include "window/form_builders.h"
#include "window/layout_builders.h"

namespace kvel {

namespace {

constexpr int kColumnPitch = 160;
constexpr int kLinePitch = 32;
constexpr int kFirstLineY = 56;

struct NameIdForm {
    int x, y, h;          // outer rectangle; every edition is 349 wide
    int rows_per_column;  // rows beyond two columns stand on one line below
    int group_height;
    int buttons_y;
};

NameIdForm name_id_form(EditionId id) {
    switch (id) {
        case EditionId::E131_24c:
        case EditionId::E131_24: return {147, 105, 515, 12, 416, 456};
        case EditionId::E131_12:
        case EditionId::E121_12: return {152, 133, 312, 6, 216, 256};
        case EditionId::E121_10: return {152, 133, 280, 5, 184, 224};
        case EditionId::E121_8: return {152, 133, 248, 4, 152, 192};
    }
    return {147, 105, 515, 12, 416, 456};
}

// The key an entrant is typed with on the main window, then letters.
std::string row_caption(int r) {
    if (r < 10) return cp932::full_width_digit(r);
    if (r == 10) return "/";
    if (r == 11) return "*";
    return std::string(1, static_cast<char>('A' + (r - 12)));
}

struct RowPlace {
    int label_x, name_x, id_x, y, id_w;
};

RowPlace row_place(const NameIdForm& form, int r) {
    const int in_columns = 2 * form.rows_per_column;
    if (r < in_columns) {
        const int c = r / form.rows_per_column;
        const int k = r % form.rows_per_column;
        return {16 + kColumnPitch * c, 40 + kColumnPitch * c, 128 + kColumnPitch * c,
                kFirstLineY + kLinePitch * k, 40};
    }
    // Rows 8 and 9 of the 8-entrant form: one line below the buttons,
    // outside the client area, with narrower ID edits.
    const int y = form.buttons_y + kLinePitch;
    if (r == in_columns) return {16, 40, 128, y, 32};
    return {168, 192, 280, y, 32};
}

ControlLayout row_label(const std::string& name, const RowPlace& at, int r, int points) {
    const std::string caption = row_caption(r);
    // The narrow characters stand in an 8-pixel label.
    if (caption == "/" || caption == "*")
        return label(name, {at.label_x + 8, at.y, 8, 16}, caption, points, Align::Left);
    if (caption == "I") return label(name, {at.label_x + 8, at.y, 8, 16}, caption, points, Align::Centre);
    return label(name, {at.label_x, at.y, 16, 16}, caption, points, Align::Right);
}

ControlLayout white_button(const std::string& name, Box at, const char* caption) {
    ControlLayout c = push_button(name, at, caption, 11);
    c.bg = kWhite;
    return c;
}

}  // namespace

FormLayout build_name_id_layout(EditionId id) {
    const Edition& ed = edition(id);
    const NameIdForm form = name_id_form(id);
    const NameIdFormNames& names = name_id_form_names(id);
    // Version 1.21b lays out its rows and the group in 11 points.
    const int label_points = ed.is_131() ? 12 : 11;

    FormLayout f = dialog_form(id, "FORM3", "Machine Name", form.x, form.y, 349, form.h);
    const int by = form.buttons_y;
    f.controls.push_back(white_button(names.ok, {72, by, 80, 24}, "OK"));
    f.controls.push_back(push_button(names.all_clear, {160, by, 80, 24}, "All Clear", 11));
    f.controls.push_back(white_button(names.cancel, {248, by, 80, 24}, "Cancell"));
    f.controls.push_back(label(names.rx_label, {64, 16, 208, 16}, "ComPort ID Check", 12, Align::Right));
    ControlLayout rx = input_box(names.rx_display, {288, 8, 40, 24}, 12);
    rx.flags = (rx.flags & ~kTabStop) | kKeepSelection;
    f.controls.push_back(rx);
    f.controls.push_back(group_box("GROUP1", {8, 32, 328, form.group_height}, "Name/ ID", label_points));

    // Creation order row by row, name before ID: the Tab order. Rows below
    // the buttons lie outside the client area and are never seen, also
    // where a thinner window frame leaves the client a few pixels taller;
    // the dialog still fills, reads back and clears them.
    for (std::size_t r = 0; r < names.rows.size(); ++r) {
        const NameIdRowNames& row = names.rows[r];
        const RowPlace at = row_place(form, static_cast<int>(r));
        const std::uint32_t unseen = at.y > form.buttons_y ? std::uint32_t{kHidden} : 0u;
        ControlLayout row_name = row_label(row.label, at, static_cast<int>(r), label_points);
        ControlLayout name_edit = input_box(row.name_edit, {at.name_x, at.y, 88, 24}, 11);
        ControlLayout id_edit = input_box(row.id_edit, {at.id_x, at.y, at.id_w, 24}, 11);
        id_edit.flags |= kKeepSelection;
        for (ControlLayout* c : {&row_name, &name_edit, &id_edit}) {
            c->flags |= unseen;
            f.controls.push_back(*c);
        }
    }
    return f;
}

}  // namespace kvel
