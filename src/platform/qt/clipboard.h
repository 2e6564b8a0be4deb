// The clipboard as plain text. The program's text ends at its first NUL
// byte: plain text holds none. Other programs read it while the program
// processes messages.
#pragma once

#include <string_view>

namespace kvel {

void put_on_clipboard(std::string_view cp932_text);

}  // namespace kvel
