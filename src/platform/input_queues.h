// The two input queues of every platform: the main window's key buffer and
// the one button-event queue of all windows. Plain C++; the windows fill
// them while messages are processed, the program empties them, so the real
// and the simulated platform take input alike.
#pragma once

#include <cstddef>
#include <deque>
#include <string>

#include "platform/form_layout.h"

namespace kvel {

// Typed characters in typing order; each entry is one character as code
// page 932 bytes (one byte, or two for a double-byte character), and the
// capacity counts characters.
class KeyBuffer {
public:
    static constexpr std::size_t kCapacity = 255;

    // False when the buffer is full and the character was dropped (the
    // platform then beeps).
    bool push(std::string character);
    // The oldest character, or the empty text.
    std::string take();
    std::size_t size() const { return keys_.size(); }

private:
    std::deque<std::string> keys_;
};

struct ButtonEvent {
    FormId form;
    std::string control;  // upper-case control name
};

// First in, first out; clicks beyond the 64th waiting one are dropped
// silently.
class EventQueue {
public:
    static constexpr std::size_t kCapacity = 64;

    bool push(ButtonEvent event);
    bool empty() const { return events_.empty(); }
    std::size_t size() const { return events_.size(); }
    ButtonEvent take();  // requires !empty()

private:
    std::deque<ButtonEvent> events_;
};

}  // namespace kvel
