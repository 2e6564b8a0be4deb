// Every form of every edition built on real widgets, as an operator sees
// it: each fixed text whole inside its control, a lap line on one line, a
// too-long text from its beginning, the frame boxes the layouts list, and
// the label, button, box and frame details measured in painted pixels.
#include <QAbstractButton>
#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/qt/cp932.h"
#include "platform/qt/fonts.h"
#include "platform/qt/layout_button.h"
#include "platform/qt/layout_group_box.h"
#include "qt_fixture.h"
#include "shared/edition.h"
#include "support/all_forms.h"
#include "shared/race_types.h"
#include "window/binding_plan.h"
#include "window/controls.h"
#include "window/form_layouts.h"
#include "window/main_roles.h"

namespace kvel::qt_test {
namespace {

using test::kAllForms;

// The edition's program name without its "kvel000-" as a test name:
// "131_24c" for kvel000-131-24c.
std::string edition_name(const ::testing::TestParamInfo<EditionId>& info) {
    std::string name(edition(info.param).program_name.substr(std::string_view("kvel000-").size()));
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}

// All five forms of an edition as the program has them after start-up: the
// control tables' font heights set where the edition has them.
class EditionForms : public QtPlatformTest, public ::testing::WithParamInterface<EditionId> {
protected:
    void SetUp() override {
        QtPlatformTest::SetUp();
        for (FormId form : kAllForms) platform_->create_form(form, form_layout(GetParam(), form));
        for (const BindStep& step : binding_plan(GetParam()))
            if (step.kind == BindStep::Kind::Bind && step.font_height > 0)
                platform_->set_font_height(step.control, step.font_height);
        for (FormId form : kAllForms) {
            platform_->show_form(form, true);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(platform_->window(form)));
        }
    }
};

QRect check_room(const QWidget* widget, QStyle::SubElement element) {
    QStyleOptionButton option;
    option.initFrom(widget);
    return widget->style()->subElementRect(element, &option, widget);
}

// Where a control draws a one-line text: the rectangle it may take and the
// baseline its font's line is placed at.
struct TextPlace {
    QRect room;
    int baseline;
};

TextPlace text_place(const QWidget* w, ControlKind kind) {
    const QFontMetrics m(w->font());
    auto centred = [&](QRect r) { return TextPlace{r, r.top() + (r.height() - m.height()) / 2 + m.ascent()}; };
    switch (kind) {
        case ControlKind::CheckBox: return centred(check_room(w, QStyle::SE_CheckBoxContents));
        case ControlKind::RadioButton: return centred(check_room(w, QStyle::SE_RadioButtonContents));
        case ControlKind::GroupBox: {
            const QRect r = static_cast<const LayoutGroupBox*>(w)->caption_room();
            return {r, r.top() + m.ascent()};
        }
        case ControlKind::Label: return {w->contentsRect(), w->contentsRect().top() + m.ascent()};
        default: return {w->rect(), m.ascent()};
    }
}

std::string describe(const char* form, const std::string& control, const QString& text, const QString& what) {
    std::ostringstream out;
    out << form << "." << control << " \"" << text.toStdString() << "\": " << what.toStdString();
    return out.str();
}

// Each text no wider than its room, and its inked pixels, from the tallest
// letter to the lowest descender, inside the room.
void check_one_line(const QWidget* w, ControlKind kind, const QString& text, const char* form,
                    const std::string& name, std::vector<std::string>& misfits) {
    if (kind == ControlKind::PushButton) {
        // Clear of the face's edges by the room the focus frame takes.
        const auto* button = static_cast<const LayoutButton*>(w);
        const QRect ink = button->caption_ink(text), room = button->caption_room();
        if (!room.contains(ink))
            misfits.push_back(describe(form, name, text,
                                       QStringLiteral("ink %1,%2..%3,%4 outside %5,%6..%7,%8")
                                           .arg(ink.left()).arg(ink.top()).arg(ink.right()).arg(ink.bottom())
                                           .arg(room.left()).arg(room.top()).arg(room.right()).arg(room.bottom())));
        return;
    }
    const TextPlace place = text_place(w, kind);
    const QFontMetrics m(w->font());
    const int advance = m.horizontalAdvance(text);
    if (advance > place.room.width())
        misfits.push_back(describe(form, name, text,
                                   QStringLiteral("%1 px wide in %2 px").arg(advance).arg(place.room.width())));
    const QRect ink = m.tightBoundingRect(text).translated(0, place.baseline);
    if (ink.top() < place.room.top() || ink.bottom() > place.room.bottom())
        misfits.push_back(describe(form, name, text,
                                   QStringLiteral("ink rows %1..%2 outside %3..%4")
                                       .arg(ink.top()).arg(ink.bottom()).arg(place.room.top()).arg(place.room.bottom())));
}

// Every line shown at once and none cut at the right.
void check_list(const QListWidget* list, const char* form, const std::string& name,
                std::vector<std::string>& misfits) {
    if (list->verticalScrollBar()->maximum() > 0)
        misfits.push_back(describe(form, name, QString(), QStringLiteral("not every line is visible")));
    const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    const QFontMetrics m(list->font());
    for (int i = 0; i < list->count(); ++i) {
        const QString text = list->item(i)->text();
        const QRect item = list->visualItemRect(list->item(i));
        if (!list->viewport()->rect().contains(item))
            misfits.push_back(describe(form, name, text, QStringLiteral("line outside the list")));
        if (m.horizontalAdvance(text) > item.width() - 2 * margin)
            misfits.push_back(describe(form, name, text,
                                       QStringLiteral("%1 px wide in %2 px")
                                           .arg(m.horizontalAdvance(text))
                                           .arg(item.width() - 2 * margin)));
    }
}

TEST_P(EditionForms, EveryFixedTextIsWholeInItsControl) {
    const EditionId ed = GetParam();
    // Captions the program gives the start and countdown buttons later.
    const MainRoleNames& roles = main_role_names(ed);
    const std::map<std::string, std::vector<std::string_view>> later = {
        {roles.command_bar[1], {kCaptionStop, kCaptionEnd, kCaptionStart}},
        {roles.command_bar[2], {kCaptionPositionVoice, kCaptionCountStart}},
    };
    std::vector<std::string> misfits;
    int texts = 0;
    for (FormId form : kAllForms) {
        const FormWindow* window = platform_->window(form);
        const char* form_name = window->layout().name.c_str();
        for (const ControlLayout& c : window->layout().controls) {
            QWidget* w = window->find(c.name)->widget;
            if (c.kind == ControlKind::ListBox) {
                check_list(static_cast<QListWidget*>(w), form_name, c.name, misfits);
                texts += static_cast<int>(c.lines.size());
                continue;
            }
            if (c.kind == ControlKind::Edit || c.kind == ControlKind::MultiEdit || c.caption.empty()) continue;
            std::vector<std::string_view> captions = {c.caption};
            if (auto it = later.find(c.name); form == FormId::MainForm && it != later.end())
                captions.insert(captions.end(), it->second.begin(), it->second.end());
            for (std::string_view caption : captions) {
                check_one_line(w, c.kind, cp932_to_unicode(caption), form_name, c.name, misfits);
                ++texts;
            }
        }
    }
    EXPECT_GT(texts, 40);
    std::ostringstream all;
    for (const std::string& m : misfits) all << "\n  " << m;
    EXPECT_TRUE(misfits.empty()) << misfits.size() << " texts do not fit:" << all.str();
}

// The controls that show a size of their own: those the control tables set,
// and, in version 1.21b, where a fixed text does not fit at the layout's
// size: the Setup dialog (LowLimit and ComPort need 12 pixels in their 48,
// and its other 11-point controls keep one size with them), the Help list
// (its sixteen lines, 51 columns wide, in 210 by 343 pixels less its
// edge), the About title (the comma's tail below its 16 pixels), the main
// window's 11-point controls (the lap buttons' full-width digits, 13 pixels
// high at 15, leave no room for the focus frame in 20), the 10-point ones
// where "Name/ID(N)" is 70 pixels wide, and the lap lists
// (LapLinesFitOneLineOfEveryLapList).
TEST_P(EditionForms, FontsHaveTheLayoutSizesWhereTheirTextsFit) {
    const EditionId ed = GetParam();
    std::map<std::pair<FormId, std::string>, int> expected;
    for (const BindStep& step : binding_plan(ed))
        if (step.kind == BindStep::Kind::Bind && step.font_height > 0)
            expected[{step.control.form, step.control.name}] = step.font_height;
    if (!edition(ed).is_131()) {
        for (const ControlLayout& c : form_layout(ed, FormId::Form4).controls)
            if (c.font_points == 11) expected[{FormId::Form4, c.name}] = 12;
        expected[{FormId::Form5, "LIST1"}] = 12;
        expected[{FormId::Form2, "TEXT2"}] = 15;
        for (const ControlLayout& c : form_layout(ed, FormId::MainForm).controls) {
            if (c.kind == ControlKind::MultiEdit) continue;
            if (c.font_points == 11) expected[{FormId::MainForm, c.name}] = 14;
            if (c.font_points == 10 && ed != EditionId::E121_12) expected[{FormId::MainForm, c.name}] = 12;
        }
    }
    for (FormId form : kAllForms) {
        const FormWindow* window = platform_->window(form);
        for (const ControlLayout& c : window->layout().controls) {
            if (c.kind == ControlKind::SoundDevice) continue;
            if (c.kind == ControlKind::MultiEdit && !expected.count({form, c.name})) continue;
            const auto it = expected.find({form, c.name});
            const int pixels = it != expected.end() ? it->second : points_to_pixels(c.font_points);
            EXPECT_EQ(window->find(c.name)->widget->font().pixelSize(), pixels)
                << window->layout().name << "." << c.name << " of " << c.font_points << " points";
        }
    }
}

// The frame offers the boxes the layout lists: the main window a minimize
// and a close box, no maximize box; the 1.31b dialogs none at all; the
// 1.21b dialogs a close box.
TEST_P(EditionForms, FramesOfferTheBoxesTheLayoutsList) {
    const bool v131 = edition(GetParam()).is_131();
    for (FormId form : kAllForms) {
        const FormWindow* w = platform_->window(form);
        const Qt::WindowFlags flags = w->windowFlags();
        const bool main = form == FormId::MainForm;
        const std::string name = w->layout().name;
        EXPECT_TRUE(flags & Qt::WindowTitleHint) << name;
        EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint) << name;
        EXPECT_EQ(bool(flags & Qt::WindowMinimizeButtonHint), main) << name;
        EXPECT_EQ(bool(flags & Qt::WindowCloseButtonHint), main || !v131) << name;
        EXPECT_EQ(bool(flags & Qt::WindowSystemMenuHint), main || !v131) << name;
        EXPECT_EQ(w->minimumSize(), w->maximumSize()) << name << " cannot be resized";
    }
    // A window manager that minimizes a window without a minimize box (one
    // that draws the box regardless) finds it back at once.
    for (FormId form : kAllForms) {
        FormWindow* w = platform_->window(form);
        w->showMinimized();
        QCoreApplication::processEvents();
        EXPECT_EQ(w->isMinimized(), form == FormId::MainForm) << w->layout().name;
        w->showNormal();
    }
}

// The rows in which a widget's painted pixels differ from `background`,
// inside `area`.
std::pair<int, int> ink_rows(const QImage& image, QRect area, QRgb background) {
    int first = -1, last = -1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != background) {
                if (first < 0) first = y;
                last = y;
                break;
            }
    return {first, last};
}

// A name label shows a name's descenders whole above its bottom border:
// its text stands at the top of the label, inside the border.
TEST_P(EditionForms, NameLabelsShowDescenders) {
    const std::string label = main_role_names(GetParam()).columns[0].name_label;
    platform_->set_text({FormId::MainForm, label}, "gypjq");
    QWidget* w = widget(FormId::MainForm, label);
    const QImage image = w->grab().toImage();
    const QRect inside = w->contentsRect();
    const auto [top, bottom] = ink_rows(image, inside, 0x00FFFF);
    const QFontMetrics m(w->font());
    const int baseline = inside.top() + m.ascent();
    const QRect ink = m.tightBoundingRect(QStringLiteral("gypjq")).translated(0, baseline);
    EXPECT_NEAR(top, ink.top(), 1) << "the text starts at the top";
    EXPECT_NEAR(bottom, ink.bottom(), 1) << "the descenders are drawn to their ends";
    EXPECT_LT(bottom, w->height() - 1) << "above the bottom border";

    // A name too long for the label wraps; only the first line shows, with
    // nothing of the next one under it.
    platform_->set_text({FormId::MainForm, label}, "\x8e\x52\x93\x63\x91\xbe\x98\x59\x83\x60\x81\x5b\x83\x80");
    const auto [long_top, long_bottom] = ink_rows(w->grab().toImage(), inside, 0x00FFFF);
    EXPECT_GE(long_top, inside.top());
    EXPECT_LT(long_bottom, inside.top() + m.height()) << "ink below the first line";
}

// A text the program puts into a box shows from its first character, even
// when it is wider than the box.
TEST_P(EditionForms, BoxesShowAProgramSetTextFromItsStart) {
    const ControlRef name_box = name_id_controls(GetParam()).name_edit[0];
    QWidget* w = widget(FormId::Form3, name_box.name);
    struct Case {
        const char* whole;  // code page 932
        const char* start;
    };
    for (const Case& c : {Case{"ABCDEFGHIJKLMNOP", "ABCD"},
                          Case{"\x8e\x52\x93\x63\x91\xbe\x98\x59\x83\x60\x81\x5b\x83\x80", "\x8e\x52\x93\x63"}}) {
        platform_->set_text(name_box, c.start);
        const QImage start = w->grab().toImage();
        platform_->set_text(name_box, c.whole);
        const QImage whole = w->grab().toImage();
        const QRect left(0, 0, 30, w->height());
        EXPECT_EQ(whole.copy(left), start.copy(left)) << cp932_to_unicode(c.whole).toStdString();
    }
}

// A lap line of a two-digit lap under 100 s, at the face's widest digits,
// stands on one line of every lap list, at the largest size up to the
// layout's at which it does.
TEST_P(EditionForms, LapLinesFitOneLineOfEveryLapList) {
    auto line_count = [](QPlainTextEdit* box) {
        const QTextBlock line = box->document()->firstBlock();
        box->document()->documentLayout()->blockBoundingRect(line);  // laid out now
        return line.layout()->lineCount();
    };
    // The size a box is given: its control table's, else its layout's.
    std::map<std::string, int> given;
    for (const ControlLayout& c : form_layout(GetParam(), FormId::MainForm).controls)
        given[c.name] = points_to_pixels(c.font_points);
    for (const BindStep& step : binding_plan(GetParam()))
        if (step.kind == BindStep::Kind::Bind && step.font_height > 0 && step.control.form == FormId::MainForm)
            given[step.control.name] = step.font_height;
    int lists = 0;
    for (const ControlLayout& c : form_layout(GetParam(), FormId::MainForm).controls) {
        if (c.kind != ControlKind::MultiEdit) continue;
        ++lists;
        auto* box = static_cast<QPlainTextEdit*>(widget(FormId::MainForm, c.name));
        const QFontMetricsF metrics(box->font());
        char widest = '0';
        for (char digit = '1'; digit <= '9'; ++digit)
            if (metrics.horizontalAdvance(QLatin1Char(digit)) > metrics.horizontalAdvance(QLatin1Char(widest)))
                widest = digit;
        const std::string line = std::string(2, widest) + ": " + std::string(2, widest) + "." + std::string(2, widest);
        platform_->set_text({FormId::MainForm, c.name}, line + "\r\n");
        EXPECT_EQ(line_count(box), 1) << c.name << " \"" << line << "\" at " << box->font().pixelSize() << " px";
        const int pixels = box->font().pixelSize();
        EXPECT_LE(pixels, given[c.name]) << c.name;
        if (pixels < given[c.name]) {
            QFont larger = box->font();
            larger.setPixelSize(pixels + 1);
            box->setFont(larger);
            EXPECT_EQ(line_count(box), 2) << c.name << ": " << pixels + 1 << " px would hold the line as well";
            larger.setPixelSize(pixels);
            box->setFont(larger);
        }
    }
    EXPECT_GE(lists, 8);
}

// A text too long for its static box shows its first characters, aligned
// as the box says: a one-word name in every name label, and the race-time
// label's longest text, the minutes of a race of 100 s, show just the
// longest beginning that fits, as a text of that beginning alone does.
TEST_P(EditionForms, StaticTextsTooLongForTheirBoxShowTheirBeginning) {
    const MainRoleNames& roles = main_role_names(GetParam());
    const std::string minutes = edition(GetParam()).is_131() ? " 1.66666666666667 " : " 1.66666666666667";
    std::vector<std::pair<std::string, std::string>> cases = {{roles.race_time_value, minutes}};
    for (const EntrantColumnNames& column : roles.columns) cases.push_back({column.name_label, "Supercalifragilistic"});
    for (const auto& [name, text] : cases) {
        QWidget* w = widget(FormId::MainForm, name);
        const QRect inside = w->contentsRect();
        const QFontMetricsF metrics(w->font());
        std::string beginning = text;
        while (metrics.horizontalAdvance(QString::fromStdString(beginning)) > inside.width()) beginning.pop_back();
        ASSERT_GE(beginning.size(), 4u) << name;
        ASSERT_LT(beginning.size(), text.size()) << name << ": the text fits";

        platform_->set_text({FormId::MainForm, name}, beginning);
        const QImage alone = w->grab().toImage();
        int left = inside.right(), right = inside.left();
        const QRgb background = alone.pixel(inside.topLeft()) & 0xFFFFFF;
        for (int y = inside.top(); y <= inside.bottom(); ++y)
            for (int x = inside.left(); x <= inside.right(); ++x)
                if ((alone.pixel(x, y) & 0xFFFFFF) != background) left = std::min(left, x), right = std::max(right, x);
        EXPECT_LE(left, right) << name << ": \"" << beginning << "\" shows";
        platform_->set_text({FormId::MainForm, name}, text);
        EXPECT_EQ(w->grab().toImage(), alone) << name << ": \"" << text << "\" does not show as \"" << beginning << "\"";
    }
}

// The dotted focus frame of every push button, and the etched caption of a
// disabled one, stay on the flat face and clear of the caption's ink, for
// every caption a button shows.
TEST_P(EditionForms, FocusFramesAndDisabledCaptionsStayClearOfTheInk) {
    const MainRoleNames& roles = main_role_names(GetParam());
    const std::map<std::string, std::vector<std::string_view>> later = {
        {roles.command_bar[1], {kCaptionStop, kCaptionEnd}},
        {roles.command_bar[2], {kCaptionPositionVoice}},
    };
    std::vector<std::string> faults;
    int checked = 0;
    for (FormId form : kAllForms) {
        FormWindow* window = platform_->window(form);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == window; }))
            << window->layout().name << " does not become active";
        for (const ControlLayout& c : window->layout().controls) {
            if (c.kind != ControlKind::PushButton) continue;
            auto* button = static_cast<LayoutButton*>(window->find(c.name)->widget);
            std::vector<std::string_view> captions = {c.caption};
            if (auto it = later.find(c.name); form == FormId::MainForm && it != later.end())
                captions.insert(captions.end(), it->second.begin(), it->second.end());
            const QRect face = button->rect().adjusted(2, 2, -2, -2);
            for (std::string_view caption : captions) {
                const std::string where = window->layout().name + "." + c.name + " \"" +
                                          cp932_to_unicode(caption).toStdString() + "\"";
                ++checked;
                auto render = [&](const QString& text, bool enabled, bool focused) {
                    button->setText(text);
                    button->setEnabled(enabled);
                    if (focused) button->setFocus();
                    else window->setFocus();
                    EXPECT_EQ(button->hasFocus(), focused) << where;
                    return button->grab().toImage();
                };
                const QImage bare = render(QString(), true, false), bare_disabled = render(QString(), false, false);
                const QImage plain = render(cp932_to_unicode(caption), true, false);
                const QImage focused = render(cp932_to_unicode(caption), true, true);
                const QImage disabled = render(cp932_to_unicode(caption), false, false);
                button->setEnabled(true);
                button->setText(cp932_to_unicode(c.caption));
                auto ink_near = [&](int x, int y) {
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx)
                            if (plain.pixel(x + dx, y + dy) != bare.pixel(x + dx, y + dy)) return true;
                    return false;
                };
                int frame = 0, frame_on_ink = 0, frame_off_face = 0, ink_off_face = 0, etched_off_face = 0;
                for (int y = 0; y < plain.height(); ++y)
                    for (int x = 0; x < plain.width(); ++x) {
                        const bool on_face = face.contains(x, y);
                        if (plain.pixel(x, y) != bare.pixel(x, y) && !on_face) ++ink_off_face;
                        if (disabled.pixel(x, y) != bare_disabled.pixel(x, y) &&
                            !face.adjusted(1, 1, -1, -1).contains(x, y))
                            ++etched_off_face;
                        if (focused.pixel(x, y) == plain.pixel(x, y)) continue;
                        ++frame;
                        if (!on_face) ++frame_off_face;
                        else if (ink_near(x, y)) ++frame_on_ink;
                    }
                if (frame < 8) faults.push_back(where + ": no focus frame");
                if (frame_on_ink) faults.push_back(where + ": " + std::to_string(frame_on_ink) + " focus frame pixels touch the ink");
                if (frame_off_face) faults.push_back(where + ": focus frame off the face");
                if (ink_off_face) faults.push_back(where + ": caption off the face");
                if (etched_off_face)
                    faults.push_back(where + ": disabled, " + std::to_string(etched_off_face) + " pixels touch the edges");
            }
        }
    }
    EXPECT_GE(checked, 15);
    std::ostringstream all;
    for (const std::string& f : faults) all << "\n  " << f;
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:" << all.str();
}

// A group box's frame runs through the middle of its caption, above the
// controls it frames, and leaves its inside as the window's own colour.
TEST_P(EditionForms, GroupFramesRunThroughTheirCaptions) {
    int groups = 0;
    for (FormId form : kAllForms) {
        FormWindow* window = platform_->window(form);
        const QImage image = window->grab().toImage();
        const QRgb background = window->layout().bg;
        for (const ControlLayout& c : window->layout().controls) {
            if (c.kind != ControlKind::GroupBox) continue;
            ++groups;
            const std::string name = window->layout().name + "." + c.name;
            const QRect g = window->find(c.name)->widget->geometry();
            const QRect caption = static_cast<const LayoutGroupBox*>(window->find(c.name)->widget)
                                      ->caption_rect()
                                      .translated(g.topLeft());
            int top = -1;
            for (int y = g.top(); y <= g.bottom() && top < 0; ++y)
                if ((image.pixel(g.left() + 3, y) & 0xFFFFFF) == 0x808080) top = y;
            const auto [ink_top, ink_bottom] = ink_rows(image, caption, background);
            EXPECT_LT(ink_top, top) << name << ": the caption reaches above the frame's top edge";
            EXPECT_GT(ink_bottom, top) << name << ": and below it";

            // Inside the frame, outside the caption and every other control:
            // untouched.
            QRegion inside(QRect(QPoint(g.left() + 2, top + 2), QPoint(g.right() - 2, g.bottom() - 2)));
            inside -= caption;
            for (const ControlLayout& other : window->layout().controls) {
                QWidget* w = window->find(other.name)->widget;
                if (other.name == c.name || !w->isVisible()) continue;
                if (g.contains(w->geometry())) {
                    EXPECT_GT(w->y(), top) << name << ": its top edge stays above " << other.name;
                }
                inside -= w->geometry();
            }
            int painted = 0;
            for (const QRect& r : inside)
                for (int y = r.top(); y <= r.bottom(); ++y)
                    for (int x = r.left(); x <= r.right(); ++x)
                        if ((image.pixel(x, y) & 0xFFFFFF) != background) ++painted;
            EXPECT_EQ(painted, 0) << name << ": pixels inside the frame in another colour";
        }
    }
    EXPECT_GE(groups, 4);
}

// Where a box's two-pixel sunken edge shows another colour than it should,
// in the window's image at the box's layout rectangle: the outer ring dark
// grey at the top and left and white at the bottom and right, the inner
// ring black and silver, and the box's own colour just inside them at the
// left, where no text and no scroll bar reaches. Corners aside.
std::vector<std::string> sunken_edge_faults(const QImage& image, QRect r, QRgb inside) {
    struct Line {
        const char* where;
        QPoint from, step;
        int count;
        QRgb colour;
    };
    const int across = r.width() - 4, down = r.height() - 4;
    const Line lines[] = {
        {"outer top", {r.left() + 2, r.top()}, {1, 0}, across, 0x808080},
        {"outer left", {r.left(), r.top() + 2}, {0, 1}, down, 0x808080},
        {"outer bottom", {r.left() + 2, r.bottom()}, {1, 0}, across, 0xFFFFFF},
        {"outer right", {r.right(), r.top() + 2}, {0, 1}, down, 0xFFFFFF},
        {"inner top", {r.left() + 2, r.top() + 1}, {1, 0}, across, 0x000000},
        {"inner left", {r.left() + 1, r.top() + 2}, {0, 1}, down, 0x000000},
        {"inner bottom", {r.left() + 2, r.bottom() - 1}, {1, 0}, across, 0xC0C0C0},
        {"inner right", {r.right() - 1, r.top() + 2}, {0, 1}, down, 0xC0C0C0},
        {"inside at the left", {r.left() + 2, r.top() + 3}, {0, 1}, down - 2, inside},
    };
    std::vector<std::string> faults;
    for (const Line& line : lines) {
        int wrong = 0;
        QRgb seen = 0;
        for (int i = 0; i < line.count; ++i) {
            const QRgb pixel = image.pixel(line.from + i * line.step) & 0xFFFFFF;
            if (pixel != line.colour && wrong++ == 0) seen = pixel;
        }
        if (wrong > 0) {
            std::ostringstream out;
            out << line.where << ": " << wrong << " of " << line.count << " pixels not #" << std::hex
                << line.colour << " (#" << seen << ")";
            faults.push_back(out.str());
        }
    }
    return faults;
}

// Every one-line box, lap list and list of every window stands in its
// layout rectangle inside the classic sunken edge, as the program draws
// its buttons and group boxes.
TEST_P(EditionForms, BoxesAndListsHaveTheSunkenEdge) {
    int boxes = 0;
    std::vector<std::string> faults;
    for (FormId form : kAllForms) {
        FormWindow* window = platform_->window(form);
        const QImage image = window->grab().toImage();
        for (const ControlLayout& c : window->layout().controls) {
            if (c.kind != ControlKind::Edit && c.kind != ControlKind::MultiEdit && c.kind != ControlKind::ListBox)
                continue;
            const QRect at(c.x, c.y, c.w, c.h);
            // The 8-entrant edition's spare columns and rows lie outside its
            // windows.
            if (!image.rect().contains(at)) continue;
            ++boxes;
            for (const std::string& fault : sunken_edge_faults(image, at, c.bg))
                faults.push_back(window->layout().name + "." + c.name + " " + fault);
        }
    }
    EXPECT_GE(boxes, 30);
    std::ostringstream all;
    for (const std::string& f : faults) all << "\n  " << f;
    EXPECT_TRUE(faults.empty()) << faults.size() << " edge faults:" << all.str();
}

// Pixels of a widget's image that should all have one colour.
struct Area {
    const char* what;
    QRect rect;
    QRgb colour;
};

void check_areas(const QImage& image, const std::vector<Area>& areas, const std::string& where,
                 std::vector<std::string>& faults) {
    for (const Area& a : areas) {
        int wrong = 0;
        QRgb seen = 0;
        for (int y = a.rect.top(); y <= a.rect.bottom(); ++y)
            for (int x = a.rect.left(); x <= a.rect.right(); ++x)
                if (const QRgb pixel = image.pixel(x, y) & 0xFFFFFF; pixel != a.colour && wrong++ == 0) seen = pixel;
        if (wrong > 0) {
            std::ostringstream out;
            out << where << " " << a.what << ": " << wrong << " pixels not #" << std::hex << a.colour << " (#" << seen
                << ")";
            faults.push_back(out.str());
        }
    }
}

int count_colour(const QImage& image, QRect area, QRgb colour) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) n += (image.pixel(x, y) & 0xFFFFFF) == colour;
    return n;
}

std::string on_off(const std::string& where, bool on) { return where + (on ? " (on)" : " (off)"); }

// The Setup dialog's check boxes show a white square inside the boxes'
// sunken edge with a black check mark, its radio buttons a white circle
// inside the same edge, dark grey over black above and left, white over
// silver below and right, with a black dot. Disabled under a dialog the
// window's marks keep their look; a check box disabled itself turns
// silver with a grey mark.
TEST_P(EditionForms, CheckBoxesAndRadioButtonsHaveTheClassicMarks) {
    const FormWindow* setup = platform_->window(FormId::Form4);
    std::vector<std::string> faults;
    int checks = 0, radios = 0;
    std::string first_check;
    for (const ControlLayout& c : setup->layout().controls) {
        if (c.kind != ControlKind::CheckBox && c.kind != ControlKind::RadioButton) continue;
        QWidget* w = widget(FormId::Form4, c.name);
        const std::string where = setup->layout().name + "." + c.name;
        const bool check = c.kind == ControlKind::CheckBox;
        const QRect indicator =
            check_room(w, check ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator);
        for (bool on : {false, true}) {
            platform_->set_checked({FormId::Form4, c.name}, on);
            const QImage image = w->grab().toImage();
            if (check) {
                const QRect square(indicator.left(), indicator.top() + (indicator.height() - 13) / 2, 13, 13);
                for (const std::string& fault : sunken_edge_faults(image, square, 0xFFFFFF))
                    faults.push_back(on_off(where, on) + " " + fault);
                const QRect inside = square.adjusted(2, 2, -2, -2);
                const int mark = count_colour(image, inside, 0x000000);
                if (on ? mark < 15 : mark > 0)
                    faults.push_back(on_off(where, on) + ": " + std::to_string(mark) + " black pixels in the square");
                if (mark + count_colour(image, inside, 0xFFFFFF) != inside.width() * inside.height())
                    faults.push_back(on_off(where, on) + ": the square not white and black");
            } else {
                const QPoint at(indicator.left(), indicator.top() + (indicator.height() - 12) / 2);
                const QRgb middle = on ? 0x000000 : 0xFFFFFF;
                check_areas(image,
                            {{"outer edge at the top", QRect(at + QPoint(4, 0), QSize(4, 1)), 0x808080},
                             {"outer edge at the left", QRect(at + QPoint(0, 4), QSize(1, 4)), 0x808080},
                             {"inner edge at the top", QRect(at + QPoint(4, 1), QSize(4, 1)), 0x000000},
                             {"inner edge at the left", QRect(at + QPoint(1, 4), QSize(1, 4)), 0x000000},
                             {"outer edge at the bottom", QRect(at + QPoint(4, 11), QSize(4, 1)), 0xFFFFFF},
                             {"outer edge at the right", QRect(at + QPoint(11, 4), QSize(1, 4)), 0xFFFFFF},
                             {"inner edge at the bottom", QRect(at + QPoint(4, 10), QSize(4, 1)), 0xC0C0C0},
                             {"inner edge at the right", QRect(at + QPoint(10, 4), QSize(1, 4)), 0xC0C0C0},
                             {"circle above the dot", QRect(at + QPoint(3, 3), QSize(6, 1)), 0xFFFFFF},
                             {"middle", QRect(at + QPoint(5, 4), QSize(2, 4)), middle}},
                            on_off(where, on), faults);
            }
        }
        ++(check ? checks : radios);
        if (check && first_check.empty()) first_check = c.name;
    }
    EXPECT_EQ(checks, 4);
    EXPECT_EQ(radios, 3);

    // Disabled: the window under a dialog, then the check box itself.
    ASSERT_FALSE(first_check.empty());
    QWidget* w = widget(FormId::Form4, first_check);
    const QRect indicator = check_room(w, QStyle::SE_CheckBoxIndicator);
    const QRect inside(indicator.left() + 2, indicator.top() + (indicator.height() - 13) / 2 + 2, 9, 9);
    platform_->set_checked({FormId::Form4, first_check}, true);
    platform_->enable_form(FormId::Form4, false);
    QImage image = w->grab().toImage();
    EXPECT_EQ(count_colour(image, inside, 0xFFFFFF) + count_colour(image, inside, 0x000000), 81)
        << first_check << " looks as before while its window is disabled";
    platform_->enable_form(FormId::Form4, true);
    platform_->set_enabled({FormId::Form4, first_check}, false);
    image = w->grab().toImage();
    EXPECT_GE(count_colour(image, inside, 0x808080), 15) << first_check << " disabled: a grey mark";
    EXPECT_EQ(count_colour(image, inside, 0x808080) + count_colour(image, inside, 0xC0C0C0), 81)
        << first_check << " disabled: a grey mark on silver";
    platform_->set_enabled({FormId::Form4, first_check}, true);

    std::ostringstream all;
    for (const std::string& f : faults) all << "\n  " << f;
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:" << all.str();
}

// Every lap list's scroll bar has raised silver arrow buttons, each with a
// black triangle pointing its way, on a track of silver and white checks;
// with more lines than the list shows, a raised silver slider stands at the
// track's top and the checks below it.
TEST_P(EditionForms, LapListScrollBarsHaveTheClassicLook) {
    FormWindow* main = platform_->window(FormId::MainForm);
    std::vector<std::string> faults;
    std::string many_lines;
    for (int lap = 60; lap >= 1; --lap) many_lines += std::to_string(lap) + ": 12.34\r\n";
    int bars = 0;
    for (const ControlLayout& c : main->layout().controls) {
        if (c.kind != ControlKind::MultiEdit) continue;
        // The 8-entrant edition's spare lists lie outside its window.
        if (!main->rect().contains(QRect(c.x, c.y, c.w, c.h))) continue;
        ++bars;
        QScrollBar* bar = static_cast<QPlainTextEdit*>(widget(FormId::MainForm, c.name))->verticalScrollBar();
        const int w = bar->width(), h = bar->height();
        const std::string where = main->layout().name + "." + c.name;
        auto check_button = [&](const QImage& image, QRect b, bool up, const std::string& which) {
            check_areas(image,
                        {{"button's outer line at the left", QRect(b.left(), b.top(), 1, b.height() - 1), 0xC0C0C0},
                         {"button's inner line at the left", QRect(b.left() + 1, b.top() + 1, 1, b.height() - 3),
                          0xFFFFFF},
                         {"button's outer line at the bottom", QRect(b.left(), b.bottom(), b.width(), 1), 0x000000},
                         {"button's outer line at the right", QRect(b.right(), b.top(), 1, b.height()), 0x000000},
                         {"button's inner line at the bottom", QRect(b.left() + 1, b.bottom() - 1, b.width() - 2, 1),
                          0x808080}},
                        where + " " + which, faults);
            const QRect face = b.adjusted(2, 2, -2, -2);
            const QRect upper(face.left(), face.top(), face.width(), face.height() / 2);
            const QRect lower(face.left(), upper.bottom() + 1, face.width(), face.height() - upper.height());
            const int top_ink = count_colour(image, upper, 0x000000), bottom_ink = count_colour(image, lower, 0x000000);
            if (top_ink + bottom_ink < 9 || (up ? top_ink >= bottom_ink : top_ink <= bottom_ink))
                faults.push_back(where + " " + which + ": no black triangle pointing " + (up ? "up" : "down"));
        };
        auto check_track = [&](const QImage& image, int from, int to, const std::string& what) {
            int wrong = 0;
            for (int y = from; y <= to; ++y)
                for (int x = 0; x < w; ++x) {
                    const QRgb pixel = image.pixel(x, y) & 0xFFFFFF;
                    const bool checks = (pixel == 0xFFFFFF || pixel == 0xC0C0C0) &&
                                        (x + 1 == w || pixel != (image.pixel(x + 1, y) & 0xFFFFFF)) &&
                                        (y == to || pixel != (image.pixel(x, y + 1) & 0xFFFFFF));
                    wrong += !checks;
                }
            if (wrong > 0)
                faults.push_back(where + " " + what + ": " + std::to_string(wrong) + " pixels out of the checks");
        };

        platform_->set_text({FormId::MainForm, c.name}, "");
        QImage image = bar->grab().toImage();
        check_button(image, QRect(0, 0, w, w), true, "up arrow");
        check_button(image, QRect(0, h - w, w, w), false, "down arrow");
        check_track(image, w, h - w - 1, "empty track");

        platform_->set_text({FormId::MainForm, c.name}, many_lines);
        image = bar->grab().toImage();
        ASSERT_GT(bar->maximum(), 0) << where;
        check_areas(image,
                    {{"slider's outer line at the left", QRect(0, w, 1, 10), 0xC0C0C0},
                     {"slider's inner line at the left", QRect(1, w + 1, 1, 10), 0xFFFFFF},
                     {"slider's face", QRect(2, w + 2, w - 4, 10), 0xC0C0C0},
                     {"slider's inner line at the right", QRect(w - 2, w + 1, 1, 10), 0x808080},
                     {"slider's outer line at the right", QRect(w - 1, w, 1, 10), 0x000000}},
                    where, faults);
        check_track(image, h - w - 4, h - w - 1, "track below the slider");
        check_button(image, QRect(0, h - w, w, w), false, "down arrow");
    }
    EXPECT_GE(bars, 8);
    std::ostringstream all;
    for (const std::string& f : faults) all << "\n  " << f;
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:" << all.str();
}

// The 1.31b race-time value stands on the line of its caption and unit, as
// a static text does from the top of its box. (The 1.21b layout places its
// value box six pixels higher.)
// Selects the whole text of a box, a lap list or a list (its first line),
// putting in a text where it has none.
void select_all(QWidget* w, ControlKind kind) {
    if (kind == ControlKind::Edit) {
        auto* e = static_cast<QLineEdit*>(w);
        if (e->text().isEmpty()) e->setText(QStringLiteral(" 12"));
        e->selectAll();
    } else if (kind == ControlKind::MultiEdit) {
        auto* e = static_cast<QPlainTextEdit*>(w);
        if (e->toPlainText().isEmpty()) e->setPlainText(QStringLiteral("2: 11.00\n1: 12.34"));
        e->selectAll();
    } else {
        auto* list = static_cast<QListWidget*>(w);
        if (list->count() == 0) list->addItem(QStringLiteral("Kaze"));
        list->setCurrentRow(0);
    }
}

// What is wrong with the selection a box shows: inside the selection's
// bounds (for a one-line box a column more at each side, where its caret
// may stand) every pixel is white, navy or a blend of the two (the edges
// of the white letters), or black where the caret stands; the toolkit's
// own blue, and the colours a caret that inverts the pixels under it
// leaves, show nowhere.
std::vector<std::string> selection_faults(const QImage& image, bool one_line, bool with_caret) {
    constexpr QRgb kNavy = 0x000080, kWhite = 0xFFFFFF;
    std::vector<std::string> faults;
    for (QRgb foreign : {QRgb{0x308CC6}, QRgb{0xCF7339}, QRgb{0xFFFF7F}}) {
        if (const int n = count_colour(image, image.rect(), foreign)) {
            std::ostringstream out;
            out << n << " pixels of #" << std::hex << foreign;
            faults.push_back(out.str());
        }
    }
    QRect navy;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) == kNavy) navy |= QRect(x, y, 1, 1);
    if (navy.width() < 4) {
        faults.push_back("no navy selection");
        return faults;
    }
    if (count_colour(image, navy, kWhite) < 3) faults.push_back("no white letters on the navy");
    const QRect around = one_line ? navy.adjusted(-1, 0, 1, 0) & image.rect() : navy;
    int stray = 0, caret_columns = 0;
    QRgb seen = 0;
    for (int x = around.left(); x <= around.right(); ++x) {
        int black = 0;
        for (int y = around.top(); y <= around.bottom(); ++y) {
            const QRgb p = image.pixel(x, y) & 0xFFFFFF;
            const bool blend = qRed(p) == qGreen(p) && qBlue(p) >= 0x80 && qBlue(p) >= qRed(p);
            if (p == 0) ++black;
            else if (!blend && stray++ == 0) seen = p;
        }
        caret_columns += black >= around.height() - 2;
        if (black > 0 && black < around.height() - 2 && stray++ == 0) seen = 0;
    }
    if (stray > 0) {
        std::ostringstream out;
        out << stray << " pixels neither white on navy nor a black caret (#" << std::hex << seen << ")";
        faults.push_back(out.str());
    }
    if (with_caret && caret_columns != 1)
        faults.push_back(std::to_string(caret_columns) + " black caret columns beside the selection, not 1");
    if (!with_caret && caret_columns != 0) faults.push_back("a caret in a box without the focus");
    return faults;
}

// Every box, lap list and list of every window shows its selection in white
// on navy, in a window that is not active (as a list or lap list does
// without the focus), and with the focus in the active window, where an
// editable box shows its black caret.
TEST_P(EditionForms, SelectionsAreWhiteOnNavyWithABlackCaret) {
    QWidget elsewhere;  // another window, active while the forms are not
    elsewhere.setGeometry(900, 700, 50, 50);
    std::vector<std::string> faults;
    int boxes = 0, carets = 0;
    for (FormId form : kAllForms) {
        FormWindow* window = platform_->window(form);
        for (bool focused : {false, true}) {
            QWidget* active = focused ? static_cast<QWidget*>(window) : &elsewhere;
            active->show();
            active->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(active)) << window->layout().name;
            for (const ControlLayout& c : window->layout().controls) {
                if (c.kind != ControlKind::Edit && c.kind != ControlKind::MultiEdit && c.kind != ControlKind::ListBox)
                    continue;
                QWidget* w = widget(form, c.name);
                // Rows below a dialog's buttons and the 8-entrant edition's
                // spare columns are never seen.
                if (!w->isVisible() || !window->rect().contains(w->geometry())) continue;
                if (focused) w->setFocus();
                select_all(w, c.kind);
                const bool with_caret = focused && c.kind == ControlKind::Edit && !(c.flags & kReadOnly);
                const std::string where =
                    window->layout().name + "." + c.name + (focused ? " with the focus" : " in an inactive window");
                for (const std::string& fault :
                     selection_faults(w->grab().toImage(), c.kind == ControlKind::Edit, with_caret))
                    faults.push_back(where + ": " + fault);
                boxes += !focused;
                carets += with_caret;
            }
        }
    }
    EXPECT_GE(boxes, 30);
    EXPECT_GE(carets, 3) << "Setup's boxes at least";
    std::ostringstream all;
    for (const std::string& f : faults) all << "\n  " << f;
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:" << all.str();
}

// The boxes that keep their selection shown (Setup's three boxes, Name/ID's
// ID boxes and its received-ID box) still show it, white on navy and
// without a caret, once the focus has gone to another control by Tab or
// Shift+Tab, by a click, by the program, or to another window; every other
// box shows no selection once the focus has gone to another control of its
// window.
TEST_P(EditionForms, KeptSelectionsStayShownWhenTheFocusLeaves) {
    QWidget elsewhere;  // another window to give the focus to
    elsewhere.setGeometry(900, 700, 50, 50);
    struct Move {
        const char* how;
        bool to_another_window;
        std::function<void(QWidget* other)> move;
    };
    const std::vector<Move> moves = {
        {"Tab", false, [](QWidget*) { type_key(Qt::Key_Tab); }},
        {"Shift+Tab", false, [](QWidget*) { type_key(Qt::Key_Backtab, Qt::ShiftModifier); }},
        {"a click on another box", false, [](QWidget* other) { click(other); }},
        {"the program", false, [](QWidget* other) { other->setFocus(); }},
        {"another window", true,
         [&elsewhere](QWidget*) {
             elsewhere.show();
             elsewhere.activateWindow();
             EXPECT_TRUE(QTest::qWaitFor([&elsewhere] { return QApplication::activeWindow() == &elsewhere; }));
         }},
    };
    constexpr QRgb kNavy = 0x000080;
    std::vector<std::string> faults;
    int kept = 0, dropped = 0;
    for (FormId form : {FormId::Form3, FormId::Form4}) {
        FormWindow* window = platform_->window(form);
        std::vector<const ControlLayout*> boxes;
        for (const ControlLayout& c : window->layout().controls) {
            QWidget* w = widget(form, c.name);
            if (c.kind == ControlKind::Edit && w->isVisible() && window->rect().contains(w->geometry()))
                boxes.push_back(&c);
        }
        ASSERT_GE(boxes.size(), 3u) << window->layout().name;
        for (const ControlLayout* c : boxes) {
            QWidget* w = widget(form, c->name);
            QWidget* other = widget(form, (c == boxes.front() ? boxes.back() : boxes.front())->name);
            const bool keeps = (c->flags & kKeepSelection) != 0;
            for (const Move& m : moves) {
                if (!keeps && m.to_another_window) continue;
                const std::string where = window->layout().name + "." + c->name + " after " + m.how;
                window->activateWindow();
                ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == window; })) << where;
                w->setFocus();
                ASSERT_TRUE(w->hasFocus()) << where;
                // Selected backwards, the caret at the beginning.
                auto* box = static_cast<QLineEdit*>(w);
                box->setText(QStringLiteral(" 12"));
                box->setSelection(3, -3);
                ASSERT_GT(count_colour(w->grab().toImage(), w->rect(), kNavy), 0) << where << ": selected";
                m.move(other);
                ASSERT_FALSE(w->hasFocus()) << where;
                const QImage image = w->grab().toImage();
                if (keeps) {
                    for (const std::string& fault : selection_faults(image, true, false))
                        faults.push_back(where + ": " + fault);
                    if (box->selectedText() != QStringLiteral(" 12") || box->cursorPosition() != 0)
                        faults.push_back(where + ": \"" + box->selectedText().toStdString() +
                                         "\" selected, the caret at " + std::to_string(box->cursorPosition()));
                } else if (const int navy = count_colour(image, image.rect(), kNavy)) {
                    faults.push_back(where + ": " + std::to_string(navy) + " navy pixels");
                }
                ++(keeps ? kept : dropped);
            }
        }
    }
    EXPECT_GE(kept, 4 * 5) << "Setup's boxes and the received-ID box at least, after each move";
    EXPECT_GE(dropped, 4 * 4) << "Name/ID's name boxes";
    std::ostringstream all;
    for (const std::string& f : faults) all << "\n  " << f;
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:" << all.str();
}

// Tab and Shift+Tab into a box that keeps its selection select its whole
// text, as they do in any box, whatever part of it was selected when the
// focus left it.
TEST_P(EditionForms, TabIntoABoxThatKeepsItsSelectionSelectsItAll) {
    for (const ControlRef& ref : {setup_controls(GetParam()).race_time, name_id_controls(GetParam()).id_edit[0]}) {
        FormWindow* window = platform_->window(ref.form);
        const std::string where = window->layout().name + "." + ref.name;
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == window; })) << where;
        auto* box = static_cast<QLineEdit*>(widget(ref.form, ref.name));
        box->setFocus();
        box->setText(QStringLiteral(" 12"));
        box->setSelection(1, 1);
        type_key(Qt::Key_Tab);
        ASSERT_FALSE(box->hasFocus()) << where;
        EXPECT_EQ(box->selectedText().toStdString(), "1") << where << " keeps its selection meanwhile";
        type_key(Qt::Key_Backtab, Qt::ShiftModifier);
        ASSERT_TRUE(box->hasFocus()) << where;
        EXPECT_EQ(box->selectedText().toStdString(), " 12") << where;
    }
}

// The first and last columns in which a widget's painted pixels differ from
// `background`, inside `area` (-1 where none do).
std::pair<int, int> ink_columns(const QImage& image, QRect area, QRgb background) {
    int first = -1, last = -1;
    for (int x = area.left(); x <= area.right(); ++x)
        for (int y = area.top(); y <= area.bottom(); ++y)
            if ((image.pixel(x, y) & 0xFFFFFF) != background) {
                if (first < 0) first = x;
                last = x;
                break;
            }
    return {first, last};
}

// The blanks that close a static text take their room: the race-time
// value's closing blank (right-aligned, version 1.31b) ends its number a
// blank's advance left of the inner edge, and a name ending in a blank
// (centred) stands half a blank left of the name without it. The 1.21b
// value, left-aligned without a closing blank, begins a blank's advance
// inside its border. A closing blank with no room left in the box is left
// out: the text shows as without it.
TEST_P(EditionForms, ClosingBlanksOfStaticTextsTakeTheirRoom) {
    const MainRoleNames& roles = main_role_names(GetParam());
    const std::string value = roles.race_time_value, name = roles.columns[0].name_label;
    auto ink = [&](const std::string& label, const std::string& text) {
        platform_->set_text({FormId::MainForm, label}, text);
        QWidget* w = widget(FormId::MainForm, label);
        const QImage image = w->grab().toImage();
        return ink_columns(image, w->contentsRect(), image.pixel(w->contentsRect().topLeft()) & 0xFFFFFF);
    };
    auto blank = [&](const std::string& label) {
        return QFontMetrics(widget(FormId::MainForm, label)->font()).horizontalAdvance(QLatin1Char(' '));
    };
    const QRect inside = widget(FormId::MainForm, value)->contentsRect();
    if (edition(GetParam()).is_131()) {
        for (const std::string text : {" 10", " --"}) {
            const int flush = ink(value, text).second, closed = ink(value, text + " ").second;
            EXPECT_NEAR(inside.right() - closed, inside.right() - flush + blank(value), 1)
                << value << " \"" << text << " \" ends at " << closed << ", \"" << text << "\" at " << flush
                << ", inside to " << inside.right();
        }
    } else {
        const QFontMetrics m(widget(FormId::MainForm, value)->font());
        EXPECT_NEAR(ink(value, " 10").first, inside.left() + blank(value) + m.leftBearing(QLatin1Char('1')), 1)
            << value << " \" 10\"";
    }

    const auto [left, right] = ink(name, "Kaze");
    const auto [closed_left, closed_right] = ink(name, "Kaze ");
    EXPECT_NEAR(left - closed_left, blank(name) / 2.0, 1) << name << " \"Kaze \"";
    EXPECT_NEAR(right - closed_right, blank(name) / 2.0, 1) << name << " \"Kaze \"";

    // A name that fills the label: its closing blank has no room.
    QWidget* label = widget(FormId::MainForm, name);
    const QFontMetricsF m(label->font());
    std::string full;
    for (char c : {'M', 'n', 'i', '.'})
        while (m.horizontalAdvance(QString::fromStdString(full + c)) <= label->contentsRect().width()) full += c;
    ASSERT_GT(m.horizontalAdvance(QString::fromStdString(full + " ")), label->contentsRect().width()) << full;
    platform_->set_text({FormId::MainForm, name}, full);
    const QImage alone = label->grab().toImage();
    platform_->set_text({FormId::MainForm, name}, full + " ");
    EXPECT_EQ(label->grab().toImage(), alone) << name << " \"" << full << " \"";
}

class Version131Forms : public EditionForms {};

TEST_P(Version131Forms, RaceTimeValueStandsOnTheLineOfItsCaption) {
    const MainRoleNames& roles = main_role_names(GetParam());
    platform_->set_text({FormId::MainForm, roles.race_time_value}, " 10 ");
    auto ink_bottom = [&](const std::string& name, QRgb background) {
        QWidget* w = widget(FormId::MainForm, name);
        return ink_rows(w->grab().toImage(), w->contentsRect(), background).second + w->y();
    };
    const int value = ink_bottom(roles.race_time_value, 0xFFFFFF);
    EXPECT_NEAR(value, ink_bottom(roles.race_time_caption, 0xC0C0C0), 1) << "Race Time";
    EXPECT_NEAR(value, ink_bottom(roles.race_time_unit, 0xC0C0C0), 1) << "min";
}

INSTANTIATE_TEST_SUITE_P(AllEditions, EditionForms, ::testing::ValuesIn(kAllEditions), edition_name);

INSTANTIATE_TEST_SUITE_P(Version131, Version131Forms,
                         ::testing::Values(EditionId::E131_24c, EditionId::E131_24, EditionId::E131_12),
                         edition_name);

}  // namespace
}  // namespace kvel::qt_test
