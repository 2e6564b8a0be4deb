// One window built from a form layout: every control at its absolute place,
// the text grid under them on the main window, the frame the layout asks
// for, and the program's keyboard rules (Tab order in creation order
// through the window itself, keys to the window only while it holds the
// focus itself, a left click on the background focusing the window).
#pragma once

#include <QMargins>
#include <QWidget>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/form_layout.h"

namespace kvel {

class TextGrid;

// What a window reports to the platform while messages are processed.
class FormHost {
public:
    virtual ~FormHost() = default;
    virtual void button_clicked(FormId form, const std::string& control) = 0;
    // Characters typed while the window itself had the focus.
    virtual void keys_typed(FormId form, const std::vector<std::string>& characters) = 0;
    // The window system closed the window (close box, Alt+F4).
    virtual void close_requested(FormId form) = 0;
};

class FormWindow final : public QWidget {
public:
    struct Control {
        const ControlLayout* layout;
        QWidget* widget;
    };

    // An owned window is a dialog of the main window: the window manager
    // keeps it above its owner and frames it as a dialog.
    enum class Owner { None, MainWindow };

    FormWindow(FormId id, FormLayout layout, FormHost& host, Owner owner);

    FormId id() const { return id_; }
    const FormLayout& layout() const { return layout_; }
    const Control* find(std::string_view name) const;  // any case
    TextGrid* grid() const { return grid_; }

    // Keyboard focus to the window itself; a disabled window takes it as
    // soon as it is enabled again.
    void focus_self();
    // Tab and Shift+Tab.
    void move_focus(bool forward);
    // Keeps the outer rectangle of the layout once the window manager has
    // told the frame: the client size is the outer size less the frame.
    void sync_frame();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void build_controls();
    bool handle_tab(QKeyEvent* event);
    int control_index_of(const QWidget* widget) const;
    bool owner_minimized() const;
    // Sizes the client to the layout's outer size less `frame`, and places
    // the window the first time and when its first frame becomes known.
    void place(QMargins frame);
    // Asks the window manager once for the frame the window will have.
    void ask_frame();

    FormId id_;
    FormLayout layout_;
    FormHost& host_;
    TextGrid* grid_ = nullptr;
    std::vector<Control> controls_;
    std::unordered_map<std::string, std::size_t> by_name_;  // upper-case name
    QMargins frame_;
    bool placed_ = false;
    bool framed_ = false;           // a frame of the window manager has been known
    bool frame_asked_ = false;      // its estimate before the first showing
    bool frame_requested_ = false;  // the estimate's request went out; its answer is awaited at the first showing
    bool focus_self_when_enabled_ = false;
};

}  // namespace kvel
