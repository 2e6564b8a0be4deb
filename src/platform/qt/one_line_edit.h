// Keeps a single-line box to one line of what the operator brings in: a
// paste (Ctrl+V, the context menu, the X selection's middle click), a drop
// or an input method's commit is taken up to its first line break, the
// text around it unchanged (one_line_insertion). The program's own
// setText is not cut.
#pragma once

#include <QLineEdit>

namespace kvel {

void keep_to_one_line(QLineEdit* edit);

}  // namespace kvel
