// The start-up binding of the control tables (version 1.31b) as data: every
// slot in binding order with the font height set right after it, and the
// point at which the main window is shown.
#pragma once

#include <vector>

#include "platform/platform.h"
#include "shared/edition.h"

namespace kvel {

enum class TableId { Button, Edit, Text, Other };

struct BindStep {
    enum class Kind { Bind, ShowMain } kind = Kind::Bind;
    TableId table = TableId::Button;
    int slot = 0;
    ControlRef control;
    int font_height = 0;
};

struct TableSizes {
    int button = 0, edit = 0, text = 0, other = 0;
};

// Empty for version 1.21b, which has no control tables.
const std::vector<BindStep>& binding_plan(EditionId edition);
TableSizes table_sizes(EditionId edition);

// Error number shown when a control to be bound is missing from its window.
inline constexpr int kErrorControlMissing = 424;

}  // namespace kvel
