// Code page 932 <-> Unicode at the widget and clipboard boundary. The core
// keeps its texts as code page 932 bytes; only the Qt side sees QString.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace kvel {

// Invalid or cut-off byte sequences become U+FFFD; never fails.
QString cp932_to_unicode(std::string_view bytes);
// Characters that code page 932 cannot hold (an emoji, a Hangul letter,
// the U+FFFD that invalid pasted bytes become) are each a "?"; never
// fails. `outside`, when given, tells whether there was any.
std::string unicode_to_cp932(const QString& text, bool* outside = nullptr);

}  // namespace kvel
