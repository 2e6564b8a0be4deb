// Wave files: RIFF WAVE read into 16-bit samples for the mixer. Plain C++.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace kvel {

// A decoded wave file: 16-bit samples, interleaved when stereo.
struct WaveSound {
    int channels = 1;       // 1 or 2
    int sample_rate = 0;    // frames per second
    int file_bits = 16;     // sample width in the file: 8 or 16
    std::vector<std::int16_t> samples;
    std::size_t frames() const { return samples.size() / static_cast<std::size_t>(channels); }
};

// RIFF WAVE, PCM (plain or extensible), 8 or 16 bits, mono or stereo.
// 8-bit samples are widened to 16 bits. A data chunk cut short by the end of
// the file keeps its whole frames; anything else malformed gives nothing.
std::optional<WaveSound> parse_wave(std::string_view bytes);
std::optional<WaveSound> read_wave_file(const std::filesystem::path& file);

}  // namespace kvel
