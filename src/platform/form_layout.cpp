/*
 * Finds a control by name over the controls in creation order; the first match wins.
 */
#include "platform/form_layout.h"

namespace kvel {

const ControlLayout* FormLayout::find(std::string_view control_name) const {
    for (const ControlLayout& c : controls)
        if (same_name(c.name, control_name)) return &c;
    return nullptr;
}

}  // namespace kvel
