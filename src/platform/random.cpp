#include "platform/random.h"

namespace kvel {

double UnseededRandom::next() {
    // splitmix64; 53 bits mapped into the open interval (0, 1).
    state_ += 0x9E3779B97F4A7C15ULL;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    return (static_cast<double>(z >> 11) + 0.5) / 9007199254740992.0;
}

}  // namespace kvel
