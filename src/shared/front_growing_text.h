// A text that grows at its front, such as a lap list with the newest line
// on top: putting bytes in front costs those bytes, not the text already
// there, and the whole text stays one run of bytes to read.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kvel {

class FrontGrowingText {
public:
    // The text becomes `bytes` followed by the text it was.
    void prepend(std::string_view bytes);
    // The text becomes `bytes`.
    void assign(std::string_view bytes) {
        clear();
        prepend(bytes);
    }
    void clear();

    std::string_view view() const { return std::string_view(buffer_).substr(start_); }
    std::string str() const { return std::string(view()); }
    std::size_t size() const { return buffer_.size() - start_; }
    bool empty() const { return size() == 0; }

    friend bool operator==(const FrontGrowingText& a, std::string_view b) { return a.view() == b; }
    friend bool operator==(const FrontGrowingText& a, const FrontGrowingText& b) { return a.view() == b.view(); }

private:
    // The text stands at the end of the buffer, free room before it; the
    // room doubles when it runs out, so a prepend is amortised constant in
    // the text it already holds.
    std::string buffer_;
    std::size_t start_ = 0;
};

}  // namespace kvel
