#include "platform/qt/key_translation.h"

#include <QList>
#include <array>

#include "platform/qt/cp932.h"

namespace kvel {

namespace {

struct ControlKey {
    int key;
    char code;
};

// The keys without a character give these control characters (the cursor
// keys, Home, End, the page keys, Insert and Delete). No race state acts on
// any of them.
constexpr std::array<ControlKey, 10> kControlKeys{{
    {Qt::Key_Right, '\x1C'},
    {Qt::Key_Left, '\x1D'},
    {Qt::Key_Up, '\x1E'},
    {Qt::Key_Down, '\x1F'},
    {Qt::Key_Home, '\x0B'},
    {Qt::Key_End, '\x0C'},
    {Qt::Key_PageUp, '\x0E'},
    {Qt::Key_PageDown, '\x0F'},
    {Qt::Key_Insert, '\x12'},
    {Qt::Key_Delete, '\x7F'},
}};

bool is_function_key(int key) { return key >= Qt::Key_F1 && key <= Qt::Key_F35; }

}  // namespace

std::vector<std::string> typed_characters(const QString& text) {
    std::vector<std::string> entries;
    for (char32_t ch : text.toUcs4()) {
        std::string bytes = unicode_to_cp932(QString::fromUcs4(&ch, 1));
        if (!bytes.empty()) entries.push_back(std::move(bytes));
    }
    return entries;
}

std::vector<std::string> key_characters(int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    for (const ControlKey& c : kControlKeys)
        if (c.key == key) return {std::string(1, c.code)};
    if (is_function_key(key)) return {};
    // Alt combinations are the window system's keys; they type nothing.
    if ((modifiers & Qt::AltModifier) && !(modifiers & Qt::ControlModifier)) return {};
    if (key == Qt::Key_Tab && (modifiers & Qt::ControlModifier)) return {"\t"};
    return typed_characters(text);
}

}  // namespace kvel
