/*
 * Bounded first-in-first-out queues. push leaves the queue unchanged and returns false once
 * kCapacity entries wait, and take removes the oldest entry. KeyBuffer::take gives the empty text
 * when the buffer is empty, while EventQueue::take needs a queue that is not empty.
 */
#include "platform/input_queues.h"

#include <utility>

namespace kvel {

bool KeyBuffer::push(std::string character) {
    if (keys_.size() >= kCapacity) return false;
    keys_.push_back(std::move(character));
    return true;
}

std::string KeyBuffer::take() {
    if (keys_.empty()) return {};
    std::string key = std::move(keys_.front());
    keys_.pop_front();
    return key;
}

bool EventQueue::push(ButtonEvent event) {
    if (events_.size() >= kCapacity) return false;
    events_.push_back(std::move(event));
    return true;
}

ButtonEvent EventQueue::take() {
    ButtonEvent event = std::move(events_.front());
    events_.pop_front();
    return event;
}

}  // namespace kvel
