// The program's pseudo-random source: never seeded, so every run draws the
// same sequence; values lie strictly between 0 and 1.
#pragma once

#include <cstdint>

namespace kvel {

class UnseededRandom {
public:
    double next();

private:
    std::uint64_t state_ = 0x853C49E6748FEA9BULL;
};

}  // namespace kvel
