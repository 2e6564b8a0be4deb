/*
 * Keeps the text at the end of its buffer and prepends by moving the start back into the free room
 * before it.
 */
#include "shared/front_growing_text.h"

#include <algorithm>
#include <cstring>

namespace kvel {

namespace {
constexpr std::size_t kLeastRoom = 64;
}  // namespace

void FrontGrowingText::prepend(std::string_view bytes) {
    if (bytes.empty()) return;
    if (bytes.size() > start_) {
        const std::size_t used = size();
        // Room is twice the grown text, at least 64: with 10 bytes held and 30 prepended, capacity
        // is 80, the old text moves to 70 and the new bytes go at 40.
        const std::size_t capacity = std::max(kLeastRoom, 2 * (used + bytes.size()));
        std::string grown(capacity, '\0');
        std::memcpy(grown.data() + capacity - used, buffer_.data() + start_, used);
        buffer_ = std::move(grown);
        start_ = capacity - used;
    }
    start_ -= bytes.size();
    std::memcpy(buffer_.data() + start_, bytes.data(), bytes.size());
}

void FrontGrowingText::clear() {
    // The room is kept: a cleared list fills again without growing anew.
    start_ = buffer_.size();
}

}  // namespace kvel
