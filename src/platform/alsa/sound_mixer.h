// The mixer of the sounds that play at once. Plain C++.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/alsa/wave_file.h"

namespace kvel {

// Mixes the sounds that play at once into interleaved stereo 16-bit frames
// at the output rate (linear resampling, mono to both channels, sums clamped).
class SoundMixer {
public:
    static constexpr std::size_t MAX_VOICES = 8;

    explicit SoundMixer(unsigned output_rate);
    // The device may settle on another rate than asked for.
    void set_output_rate(unsigned rate);

    // Starts `sound` under `key`. A sound already playing under the same key
    // starts over; beyond MAX_VOICES the oldest voice gives way.
    void start(const std::string& key, std::shared_ptr<const WaveSound> sound);
    void stop_all();
    std::size_t active() const { return voices_.size(); }

    // Writes `frames` stereo frames (2 * frames samples) to `out`, silence
    // where nothing plays; voices that reach their end are dropped.
    void render(std::int16_t* out, std::size_t frames);

private:
    struct Voice {
        std::string key;
        std::shared_ptr<const WaveSound> sound;
        double position = 0.0;  // in frames of the sound
    };
    unsigned output_rate_;
    std::vector<Voice> voices_;
    std::vector<std::int32_t> sum_;
};

}  // namespace kvel
