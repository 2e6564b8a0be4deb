#include "platform/qt/form_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWindow>
#include <chrono>
#include <optional>

#include "platform/qt/caption_fit.h"
#include "platform/qt/control_factory.h"
#include "platform/qt/cp932.h"
#include "platform/qt/key_translation.h"
#include "platform/qt/text_grid.h"
#include "platform/qt/x11_frame.h"
#include "shared/names.h"

namespace kvel {

namespace {

// A caption bar with exactly the boxes the layout lists: window managers
// that follow the hints show no maximize box, and a title without a system
// menu has no box at all.
Qt::WindowFlags frame_flags(const FormLayout& layout, FormWindow::Owner owner) {
    Qt::WindowFlags flags = (owner == FormWindow::Owner::MainWindow ? Qt::Dialog : Qt::Window) |
                            Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (layout.flags & (kFormCloseBox | kFormMinimizeBox)) flags |= Qt::WindowSystemMenuHint;
    if (layout.flags & kFormCloseBox) flags |= Qt::WindowCloseButtonHint;
    if (layout.flags & kFormMinimizeBox) flags |= Qt::WindowMinimizeButtonHint;
    return flags;
}

// How long a window about to be shown waits for the window manager's word
// on its frame; one that answers at all answers within milliseconds.
constexpr std::chrono::milliseconds kFrameEstimateWait{250};

bool is_tab_press(const QKeyEvent* key) {
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
    return key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
}

}  // namespace

FormWindow::FormWindow(FormId id, FormLayout layout, FormHost& host, Owner owner)
    : QWidget(nullptr, frame_flags(layout, owner)), id_(id), layout_(std::move(layout)), host_(host) {
    setObjectName(QString::fromStdString(layout_.name));
    setWindowTitle(cp932_to_unicode(layout_.caption));
    setFocusPolicy(Qt::NoFocus);  // focused by a background click or the program, never by Tab
    setAttribute(Qt::WA_InputMethodEnabled);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor::fromRgb(static_cast<QRgb>(layout_.bg)));
    setPalette(palette);
    setAutoFillBackground(true);
    // Until the frame is known the client takes the whole outer rectangle.
    setFixedSize(layout_.w, layout_.h);
    move(layout_.x, layout_.y);
    // A window of its own asks for its frame before its controls are built,
    // and the answer comes meanwhile. A dialog's window is made when it is
    // first shown, where it is given its owner, and asks then.
    if (owner == Owner::None) ask_frame();
    build_controls();
}

void FormWindow::build_controls() {
    if (layout_.grid_columns > 0 && layout_.grid_rows > 0) {
        grid_ = new TextGrid(layout_.grid_columns, layout_.grid_rows, layout_.font_pixels,
                             QSize(layout_.w, layout_.h), QColor::fromRgb(static_cast<QRgb>(layout_.bg)), this);
        grid_->setGeometry(0, 0, layout_.w, layout_.h);
    }
    controls_.reserve(layout_.controls.size());
    QButtonGroup* radio_group = nullptr;
    for (const ControlLayout& c : layout_.controls) {
        QWidget* w = create_control(c, this);
        if (c.kind == ControlKind::PushButton) {
            QObject::connect(static_cast<QAbstractButton*>(w), &QAbstractButton::clicked, this,
                             [this, name = upper_name(c.name)] { host_.button_clicked(id_, name); });
        }
        if (c.kind == ControlKind::RadioButton) {
            if (!radio_group || (c.flags & kGroupStart)) radio_group = new QButtonGroup(this);
            radio_group->addButton(static_cast<QAbstractButton*>(w));
        }
        if (c.kind == ControlKind::GroupBox) w->lower();  // frames stay behind the controls
        w->installEventFilter(this);
        by_name_.emplace(upper_name(c.name), controls_.size());
        controls_.push_back({&c, w});
    }
    if (grid_) grid_->lower();
    std::vector<FittedControl> fitted;
    fitted.reserve(controls_.size());
    for (const Control& c : controls_) fitted.push_back({c.widget, c.layout});
    fit_fixed_texts(fitted);
}

const FormWindow::Control* FormWindow::find(std::string_view name) const {
    auto it = by_name_.find(upper_name(name));
    return it == by_name_.end() ? nullptr : &controls_[it->second];
}

int FormWindow::control_index_of(const QWidget* widget) const {
    for (std::size_t i = 0; i < controls_.size(); ++i) {
        const QWidget* w = controls_[i].widget;
        if (w == widget || (widget && w->isAncestorOf(widget))) return static_cast<int>(i);
    }
    return -1;
}

void FormWindow::move_focus(bool forward) {
    auto stops_here = [this](std::size_t i) {
        const Control& c = controls_[i];
        return (c.layout->flags & kTabStop) && c.widget->isEnabled() && c.widget->isVisibleTo(this);
    };
    const int n = static_cast<int>(controls_.size());
    const int current = control_index_of(QApplication::focusWidget());
    // From the window itself (index -1 going forward, n going back) to the
    // first or last stop; past the last stop to the window itself.
    int i = current < 0 ? (forward ? -1 : n) : current;
    for (i += forward ? 1 : -1; i >= 0 && i < n; i += forward ? 1 : -1) {
        if (stops_here(static_cast<std::size_t>(i))) {
            controls_[static_cast<std::size_t>(i)].widget->setFocus(forward ? Qt::TabFocusReason
                                                                            : Qt::BacktabFocusReason);
            return;
        }
    }
    setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

bool FormWindow::handle_tab(QKeyEvent* key) {
    if (!is_tab_press(key)) return false;
    // The focus moves on the press itself; held-down repeats do nothing.
    if (!key->isAutoRepeat()) {
        const bool back = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
        move_focus(!back);
    }
    return true;
}

bool FormWindow::event(QEvent* event) {
    if (event->type() == QEvent::KeyPress && handle_tab(static_cast<QKeyEvent*>(event))) return true;
    return QWidget::event(event);
}

bool FormWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && handle_tab(static_cast<QKeyEvent*>(event))) return true;
    return QWidget::eventFilter(watched, event);
}

bool FormWindow::focusNextPrevChild(bool next) {
    // A disabled window (a dialog is open) keeps its focus where it is.
    if (!isEnabled()) return true;
    move_focus(next);
    return true;
}

void FormWindow::keyPressEvent(QKeyEvent* event) {
    // Keys reach the key buffer only while the window itself has the focus;
    // those a focused control left unhandled are dropped here.
    if (QApplication::focusWidget() != this) {
        event->ignore();
        return;
    }
    host_.keys_typed(id_, key_characters(event->key(), event->modifiers(), event->text()));
    event->accept();
}

void FormWindow::inputMethodEvent(QInputMethodEvent* event) {
    if (QApplication::focusWidget() == this && !event->commitString().isEmpty())
        host_.keys_typed(id_, typed_characters(event->commitString()));
    event->accept();
}

void FormWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) setFocus(Qt::MouseFocusReason);
    event->accept();
}

void FormWindow::closeEvent(QCloseEvent* event) {
    event->accept();
    host_.close_requested(id_);
}

void FormWindow::focus_self() {
    if (isEnabled()) {
        focus_self_when_enabled_ = false;
        setFocus(Qt::OtherFocusReason);
    } else {
        focus_self_when_enabled_ = true;
    }
}

void FormWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange && isEnabled() && focus_self_when_enabled_) {
        focus_self_when_enabled_ = false;
        setFocus(Qt::OtherFocusReason);
    }
    // A window manager that offers a minimize box the layout does not list
    // would hide a dialog while the main window waits for it, disabled: the
    // window comes back at once, unless it went with its minimized owner.
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized) &&
        !(layout_.flags & kFormMinimizeBox) && !owner_minimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    QWidget::changeEvent(event);
}

bool FormWindow::owner_minimized() const {
    const QWindow* owner = windowHandle() ? windowHandle()->transientParent() : nullptr;
    return owner && (owner->windowStates() & Qt::WindowMinimized);
}

void FormWindow::showEvent(QShowEvent* event) {
    // A window shown with no usable control focused holds the focus itself,
    // so typed keys reach it; no control takes the focus on its own.
    QWidget* f = focusWidget();
    if (!f || !f->isVisibleTo(this) || !f->isEnabled()) setFocus(Qt::OtherFocusReason);
    QWidget::showEvent(event);
    // The window system maps the window after this: its first frame comes
    // with the frame the window manager promised, when it promises one.
    if (!framed_) ask_frame();
    if (frame_requested_) {
        frame_requested_ = false;
        if (const std::optional<QMargins> frame = requested_frame(this, kFrameEstimateWait)) place(*frame);
    }
    sync_frame();
}

void FormWindow::ask_frame() {
    if (frame_asked_) return;
    frame_asked_ = true;
    frame_requested_ = request_frame_extents(this);
}

void FormWindow::sync_frame() {
    if (!isVisible() || !windowHandle()) return;
    QMargins frame = windowHandle()->frameMargins();
    // A window not on the screen (not mapped yet, or hidden) has no frame to
    // read; it keeps the one it had.
    if (frame.isNull() && framed_ && !windowHandle()->isExposed()) frame = frame_;
    if (placed_ && frame == frame_) return;
    place(frame);
}

void FormWindow::place(QMargins frame) {
    const bool first_frame = !framed_ && !frame.isNull();
    frame_ = frame;
    const QSize client(layout_.w - frame.left() - frame.right(), layout_.h - frame.top() - frame.bottom());
    setFixedSize(client);
    // The position is set once more when the frame first becomes known, so
    // that the frame, not the client, stands at the layout's place; later
    // moves are the user's.
    if (!placed_ || first_frame)
        setGeometry(QRect(QPoint(layout_.x + frame.left(), layout_.y + frame.top()), client));
    placed_ = true;
    framed_ = framed_ || !frame.isNull();
}

}  // namespace kvel
