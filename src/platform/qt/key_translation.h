// What one key press puts into the main window's key buffer: the typed
// characters as code page 932 entries, one control character for each key
// that types none (arrows, Home, End, Page Up, Page Down, Insert, Delete),
// nothing for function keys and Alt combinations.
#pragma once

#include <Qt>
#include <QString>
#include <string>
#include <vector>

namespace kvel {

std::vector<std::string> key_characters(int key, Qt::KeyboardModifiers modifiers, const QString& text);

// Committed input-method text (a typed Japanese character): one entry per
// character.
std::vector<std::string> typed_characters(const QString& text);

}  // namespace kvel
