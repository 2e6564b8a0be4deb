/*
 * Puts the program's code page 932 text on the system clipboard as Unicode plain text, after
 * clipboard_text has prepared it.
 */
#include "platform/qt/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include "platform/clipboard_text.h"
#include "platform/qt/cp932.h"

namespace kvel {

void put_on_clipboard(std::string_view cp932_text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return;  // no clipboard: the text is dropped
    clipboard->setText(cp932_to_unicode(clipboard_text(cp932_text)), QClipboard::Clipboard);
}

}  // namespace kvel
