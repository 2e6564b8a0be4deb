/*
 * Turns one ControlLayout into its Qt widget: make_widget picks and sets up a widget by the
 * layout's kind, giving it its font before any text, and create_control then gives every kind the
 * same object name, geometry, palette, optional sunken edge and visibility. Check boxes, radio
 * buttons, lists and their scroll bars take the shared classic style, check boxes and radio
 * buttons answer clicks on their whole rectangle, and list rows are one font line high.
 */
#include "platform/qt/control_factory.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStyledItemDelegate>

#include "platform/qt/classic_line_edit.h"
#include "platform/qt/classic_style.h"
#include "platform/qt/control_text.h"
#include "platform/qt/cp932.h"
#include "platform/qt/fonts.h"
#include "platform/qt/layout_button.h"
#include "platform/qt/layout_group_box.h"
#include "platform/qt/layout_label.h"
#include "platform/qt/one_line_edit.h"
#include "platform/qt/slider_edge_scroll_bar.h"
#include "platform/qt/sunken_edge.h"

namespace kvel {

namespace {

// Check boxes and radio buttons answer a click anywhere in their rectangle,
// not only on the mark and the caption.
template <typename Button>
class WholeAreaButton final : public Button {
public:
    using Button::Button;

protected:
    // Both rect() and pos are in the button's own coordinates, so the extents of the mark and the
    // caption play no part.
    bool hitButton(const QPoint& pos) const override { return this->rect().contains(pos); }
};

// A list's lines are as high as a line of its font, with nothing between
// them.
class LineHeightDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The width is the base delegate's own; only the height is replaced, so a font 13 pixels
        // high gives rows exactly 13 pixels apart, whatever padding the style would add.
        return {QStyledItemDelegate::sizeHint(option, index).width(), QFontMetrics(option.font).height()};
    }
};

// The value is read as a QRgb, and fromRgb ignores its alpha byte, so every layout colour comes
// out opaque.
QColor rgb(Rgb value) { return QColor::fromRgb(static_cast<QRgb>(value)); }

Qt::Alignment horizontal(Align align) {
    switch (align) {
        case Align::Centre: return Qt::AlignHCenter;
        case Align::Right: return Qt::AlignRight;
        case Align::Left: break;
    }
    // Left, and any value outside the three, end here.
    return Qt::AlignLeft;
}

void apply_colours(QWidget* w, const ControlLayout& layout) {
    QPalette palette = w->palette();
    const QColor fg = rgb(layout.fg), bg = rgb(layout.bg);
    // The disabled colours are the normal ones: a window disabled while a
    // dialog runs draws its controls unchanged, so the race stays readable.
    // Push buttons draw their own disabled look (LayoutButton).
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        // The three text roles take the foreground and the three background roles the background,
        // so labels, boxes and buttons agree.
        palette.setColor(group, QPalette::WindowText, fg);
        palette.setColor(group, QPalette::Text, fg);
        palette.setColor(group, QPalette::ButtonText, fg);
        palette.setColor(group, QPalette::Window, bg);
        palette.setColor(group, QPalette::Base, bg);
        palette.setColor(group, QPalette::Button, bg);
    }
    w->setPalette(palette);
}

Qt::FocusPolicy focus_policy(const ControlLayout& layout) {
    // Without kTabStop the control still takes the focus on a click, but Tab passes it by.
    return (layout.flags & kTabStop) ? Qt::StrongFocus : Qt::ClickFocus;
}

// The control with its font set before its texts, which are then laid out
// once, in that font.
QWidget* make_widget(const ControlLayout& layout, QWidget* parent) {
    const QString caption = cp932_to_unicode(layout.caption);
    const QFont font = control_font(layout.font_face, layout.font_points, layout.flags);
    // Returns the pointer it was given with its own type, so each case goes on to call that type's
    // setters.
    auto with_font = [&font](auto* w) {
        w->setFont(font);
        return w;
    };
    switch (layout.kind) {
        case ControlKind::PushButton: {
            auto* b = with_font(new LayoutButton(parent));
            b->setText(caption);
            b->setFocusPolicy(focus_policy(layout));
            return b;
        }
        case ControlKind::CheckBox: {
            auto* c = with_font(new WholeAreaButton<QCheckBox>(parent));
            c->setText(caption);
            c->setAutoFillBackground(true);
            c->setFocusPolicy(focus_policy(layout));
            give_classic_style(c);
            return c;
        }
        case ControlKind::RadioButton: {
            auto* r = with_font(new WholeAreaButton<QRadioButton>(parent));
            r->setText(caption);
            r->setAutoFillBackground(true);
            r->setFocusPolicy(focus_policy(layout));
            give_classic_style(r);
            return r;
        }
        case ControlKind::GroupBox: {
            auto* g = with_font(new LayoutGroupBox(parent));
            g->setTitle(caption);
            // A frame only: clicks fall through to the window below it.
            g->setAttribute(Qt::WA_TransparentForMouseEvents);
            g->setFocusPolicy(Qt::NoFocus);
            return g;
        }
        case ControlKind::Label: {
            auto* l = with_font(new LayoutLabel(parent));
            l->setText(caption);
            l->setAlignment(horizontal(layout.align) | Qt::AlignTop);
            l->setAutoFillBackground(true);
            if (layout.flags & kBorder) {
                l->setFrameStyle(QFrame::Box | QFrame::Plain);
                l->setLineWidth(1);
            }
            return l;
        }
        case ControlKind::Edit: {
            // kSunken picks SunkenLineEdit, otherwise ClassicLineEdit; either is then given the
            // keep-selection setting below.
            auto* e = with_font((layout.flags & kSunken) ? new SunkenLineEdit(parent) : new ClassicLineEdit(parent));
            e->setText(caption);
            e->setReadOnly((layout.flags & kReadOnly) != 0);
            e->setAlignment(horizontal(layout.align) | Qt::AlignVCenter);
            e->setFocusPolicy(focus_policy(layout));
            e->set_keeps_selection((layout.flags & kKeepSelection) != 0);
            keep_to_one_line(e);
            return e;
        }
        case ControlKind::MultiEdit: {
            auto* e = with_font(new QPlainTextEdit(parent));
            e->setReadOnly((layout.flags & kReadOnly) != 0);
            // Tab moves the focus on instead of typing a tab into the box.
            e->setTabChangesFocus(true);
            e->setLineWrapMode(QPlainTextEdit::WidgetWidth);
            e->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            e->setVerticalScrollBar(new SliderEdgeScrollBar);
            // Styled after the replacement, through verticalScrollBar(), so the style reaches the
            // new bar rather than the one it replaced.
            give_classic_style(e->verticalScrollBar());
            e->setVerticalScrollBarPolicy((layout.flags & kVScroll) ? Qt::ScrollBarAlwaysOn
                                                                    : Qt::ScrollBarAlwaysOff);
            e->setFocusPolicy(focus_policy(layout));
            // Set last, through set_control_text, so CR LF becomes LF and the text is laid out in
            // the font and wrap mode already set.
            set_control_text(e, layout.kind, caption);
            return e;
        }
        case ControlKind::ListBox: {
            auto* list = with_font(new QListWidget(parent));
            list->setItemDelegate(new LineHeightDelegate(list));
            give_classic_style(list);
            // Lines go in in layout order, each converted from code page 932.
            for (const std::string& line : layout.lines) list->addItem(cp932_to_unicode(line));
            list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            // A widget's style does not pass to its children, so the list's scroll bar takes it on
            // its own.
            give_classic_style(list->verticalScrollBar());
            // A list shows its bar only when its lines overflow, while a multi-line box with
            // kVScroll shows it always.
            list->setVerticalScrollBarPolicy((layout.flags & kVScroll) ? Qt::ScrollBarAsNeeded
                                                                       : Qt::ScrollBarAlwaysOff);
            list->setFocusPolicy(focus_policy(layout));
            return list;
        }
        case ControlKind::SoundDevice: {
            auto* device = with_font(new QWidget(parent));  // never shown
            device->setFocusPolicy(Qt::NoFocus);
            return device;
        }
    }
    // Only a kind outside the cases above reaches here: a bare widget with no font set.
    return new QWidget(parent);
}

}  // namespace

QWidget* create_control(const ControlLayout& layout, QWidget* parent) {
    QWidget* w = make_widget(layout, parent);
    // fromStdString reads the name as UTF-8.
    w->setObjectName(QString::fromStdString(layout.name));
    w->setGeometry(layout.x, layout.y, layout.w, layout.h);
    // Applied to every kind once its widget is built.
    apply_colours(w, layout);
    if (layout.flags & kSunken) give_sunken_edge(w);
    // A sound device stays hidden whatever its flags.
    if ((layout.flags & kHidden) || layout.kind == ControlKind::SoundDevice) w->setVisible(false);
    return w;
}

}  // namespace kvel
