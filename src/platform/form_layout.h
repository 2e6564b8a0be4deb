// The form and control vocabulary the platform speaks: every form and
// control as data, with its name, kind, geometry, caption, font and colours.
// The window layer's tables fill it in; the simulated platform models it and
// the Qt platform renders it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shared/names.h"

namespace kvel {

enum class FormId { MainForm, Form2, Form3, Form4, Form5 };
inline constexpr int kFormCount = 5;

enum class ControlKind {
    PushButton,
    CheckBox,
    RadioButton,
    GroupBox,
    Label,        // static text
    Edit,         // single-line edit box
    MultiEdit,    // multi-line edit box (lap lists)
    ListBox,
    SoundDevice,  // the never-visible MCI1
};

enum class Align { Left, Centre, Right };

using Rgb = std::uint32_t;  // 0xRRGGBB
inline constexpr Rgb kBlack = 0x000000, kWhite = 0xFFFFFF, kSilver = 0xC0C0C0,
                     kAqua = 0x00FFFF, kTeal = 0x008080, kRed = 0xFF0000,
                     kYellow = 0xFFFF00, kBlue = 0x0000FF;

// Control style flags.
enum : std::uint32_t {
    kTabStop = 1u << 0,
    kReadOnly = 1u << 1,
    kBorder = 1u << 2,       // thin border
    kSunken = 1u << 3,       // sunken client edge
    kVScroll = 1u << 4,      // vertical scroll bar
    kHidden = 1u << 5,       // not visible at creation
    kGroupStart = 1u << 6,   // first radio button of a group
    kBold = 1u << 7,
    kItalic = 1u << 8,
    kAutoHScroll = 1u << 9,
    kKeepSelection = 1u << 10,
};

struct ControlLayout {
    std::string name;       // "BUTTON26", "EDIT1", "TEXT25" (upper case)
    ControlKind kind;
    int x, y, w, h;         // client coordinates of the form
    std::string caption;    // code page 932 bytes
    std::string font_face;  // code page 932 bytes, e.g. the MS P Gothic name
    int font_points;        // size as laid out
    Rgb fg = kBlack;
    Rgb bg = kSilver;
    Align align = Align::Left;
    std::uint32_t flags = 0;
    std::vector<std::string> lines;  // list box lines (code page 932)
    // A multi-line box: a line it must show whole on one line, each digit
    // standing for the widest digit of the box's font (empty: none).
    std::string one_line;
};

// Form frame flags.
enum : std::uint32_t {
    kFormCloseBox = 1u << 0,     // system menu with a close box
    kFormMinimizeBox = 1u << 1,
    kFormShownAtCreation = 1u << 2,
};

struct FormLayout {
    std::string name;       // "MAINFORM", "FORM2" ...
    std::string caption;    // code page 932 bytes
    int x, y, w, h;         // outer window rectangle
    Rgb bg = kSilver;
    std::uint32_t flags = 0;
    std::string font_face;  // window font (text grid)
    int font_pixels = 18;
    int grid_columns = 0;   // text grid (main window only)
    int grid_rows = 0;
    std::vector<ControlLayout> controls;  // creation order = tab order

    const ControlLayout* find(std::string_view control_name) const;  // any case
};

}  // namespace kvel
