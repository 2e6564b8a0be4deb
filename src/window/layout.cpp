/*
 * Matches control names without regard to ASCII case and finds a form's control by a linear search
 * on that match.
 */
#include "window/layout.h"

#include <cctype>

namespace kvel {

// Each byte is cast to unsigned char before toupper, so high bytes such as code page 932 lead
// bytes are valid input and are compared unchanged.
bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

const ControlLayout* FormLayout::find(std::string_view control_name) const {
    for (const ControlLayout& c : controls)
        if (same_name(c.name, control_name)) return &c;
    // If two controls share a name, the first one in the list is returned; nullptr means that no
    // control matched.
    return nullptr;
}

}  // namespace kvel
