#include "platform/qt/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include "platform/qt/cp932.h"

namespace kvel {

void put_on_clipboard(std::string_view cp932_text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return;  // no clipboard: the text is dropped
    const std::size_t end = cp932_text.find('\0');
    if (end != std::string_view::npos) cp932_text = cp932_text.substr(0, end);
    clipboard->setText(cp932_to_unicode(cp932_text), QClipboard::Clipboard);
}

}  // namespace kvel
