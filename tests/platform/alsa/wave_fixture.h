// Builds small RIFF wave files byte by byte.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace kvel::test {

inline std::string le16(std::uint32_t v) {
    return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
}

inline std::string le32(std::uint32_t v) { return le16(v & 0xFFFF) + le16(v >> 16); }

// One chunk with its pad byte when the body length is odd.
inline std::string chunk(std::string_view id, std::string_view body) {
    std::string out(id);
    out += le32(static_cast<std::uint32_t>(body.size()));
    out += body;
    if (body.size() % 2) out += '\0';
    return out;
}

struct WaveFormat {
    std::uint32_t tag = 1;  // PCM
    std::uint32_t channels = 1;
    std::uint32_t rate = 22050;
    std::uint32_t bits = 16;
};

inline std::string fmt_body(const WaveFormat& f) {
    const std::uint32_t block = f.channels * f.bits / 8;
    return le16(f.tag) + le16(f.channels) + le32(f.rate) + le32(f.rate * block) + le16(block) + le16(f.bits);
}

inline std::string riff(std::string_view chunks) {
    return "RIFF" + le32(static_cast<std::uint32_t>(4 + chunks.size())) + "WAVE" + std::string(chunks);
}

inline std::string pcm16(std::initializer_list<int> samples) {
    std::string out;
    for (int s : samples) out += le16(static_cast<std::uint32_t>(static_cast<std::uint16_t>(s)));
    return out;
}

inline std::string wave_file(const WaveFormat& f, std::string_view data) {
    return riff(chunk("fmt ", fmt_body(f)) + chunk("data", data));
}

// A mono 16-bit wave of `frames` frames of a steady level.
inline std::string flat_wave(std::uint32_t rate, std::size_t frames, int level = 1000) {
    std::string data;
    for (std::size_t i = 0; i < frames; ++i) data += le16(static_cast<std::uint16_t>(level));
    return wave_file({1, 1, rate, 16}, data);
}

}  // namespace kvel::test
