/*
 * Decodes RIFF WAVE bytes into 16-bit samples for the mixer. parse_wave checks the RIFF and WAVE
 * tags, then walks the chunks until it has both a "fmt " and a "data" chunk. It checks the format
 * and then widens 8-bit samples or copies 16-bit little-endian ones. read_wave_file reads a
 * regular file of at most 64 MiB whole and passes its bytes to parse_wave.
 */
#include "platform/alsa/wave_file.h"

#include <algorithm>
#include <fstream>
#include <system_error>

namespace kvel {

namespace {

// Little-endian: the byte at `at` is the low one, so bytes 0x34, 0x12 give 0x1234; the caller
// keeps at + 1 inside `b`.
std::uint32_t read_u16(std::string_view b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8;
}

std::uint32_t read_u32(std::string_view b, std::size_t at) {
    return read_u16(b, at) | read_u16(b, at + 2) << 16;
}

constexpr std::uint32_t FORMAT_PCM = 1;
constexpr std::uint32_t FORMAT_EXTENSIBLE = 0xFFFE;

struct Format {
    std::uint32_t tag = 0;
    std::uint32_t channels = 0;
    std::uint32_t rate = 0;
    std::uint32_t bits = 0;
};

// Reads a "fmt " chunk body; extensible headers count as PCM when their
// sub-format is PCM.
std::optional<Format> read_format(std::string_view body) {
    if (body.size() < 16) return std::nullopt;
    Format f;
    f.tag = read_u16(body, 0);
    f.channels = read_u16(body, 2);
    f.rate = read_u32(body, 4);
    f.bits = read_u16(body, 14);
    // For an extensible header the real format tag sits in the first two bytes of the sub-format,
    // at body offset 24.
    if (f.tag == FORMAT_EXTENSIBLE) {
        if (body.size() < 40) return std::nullopt;
        f.tag = read_u16(body, 24);
    }
    return f;
}

}  // namespace

std::optional<WaveSound> parse_wave(std::string_view bytes) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
        return std::nullopt;
    }
    // The RIFF size field is not trusted: the chunks are walked up to the end
    // of the bytes that are really there.
    std::optional<Format> format;
    std::optional<std::string_view> data;
    std::size_t pos = 12;
    // Stops once both chunks are found, or when fewer than 8 bytes are left for another chunk
    // header.
    while (pos + 8 <= bytes.size() && !(format && data)) {
        const std::string_view id = bytes.substr(pos, 4);
        const std::size_t length = read_u32(bytes, pos + 4);
        const std::size_t body = pos + 8;
        const std::size_t available = bytes.size() - body;
        if (id == "fmt ") {
            // A "fmt " chunk must be whole; only the data chunk may be cut short by the end of the
            // bytes.
            if (length > available) return std::nullopt;
            format = read_format(bytes.substr(body, length));
            if (!format) return std::nullopt;
        } else if (id == "data") {
            data = bytes.substr(body, std::min(length, available));
        }
        // The chunk reaches the end of the bytes, so no further chunk header can follow it.
        if (length >= available) break;
        // Chunk bodies are padded to an even length: a 5-byte chunk at pos 12 puts the next header
        // at 12 + 8 + 5 + 1 = 26.
        pos = body + length + (length & 1);
    }
    if (!format || !data) return std::nullopt;
    const Format& f = *format;
    if (f.tag != FORMAT_PCM || (f.channels != 1 && f.channels != 2) || (f.bits != 8 && f.bits != 16) ||
        f.rate < 1000 || f.rate > 192000) {
        return std::nullopt;
    }

    WaveSound sound;
    sound.channels = static_cast<int>(f.channels);
    sound.sample_rate = static_cast<int>(f.rate);
    sound.file_bits = static_cast<int>(f.bits);
    const std::size_t sample_bytes = f.bits / 8;
    const std::size_t frame_bytes = sample_bytes * f.channels;
    // Whole frames only: for 16-bit stereo a frame is 4 bytes, so 10 data bytes give 2 frames and
    // 4 samples, and the last 2 bytes are dropped.
    const std::size_t count = data->size() / frame_bytes * f.channels;
    sound.samples.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        if (sample_bytes == 1) {
            // 8-bit wave samples are unsigned around 128.
            const int v = static_cast<unsigned char>((*data)[i]) - 128;
            // v runs from -128 to 127, so the widened sample runs from -32768 to 32512.
            sound.samples[i] = static_cast<std::int16_t>(v * 256);
        } else {
            // A signed little-endian sample: the value 0xFFFF becomes -1.
            sound.samples[i] = static_cast<std::int16_t>(read_u16(*data, i * 2));
        }
    }
    return sound;
}

std::optional<WaveSound> read_wave_file(const std::filesystem::path& file) {
    // Cue files are short; anything this large is not one of them.
    constexpr std::uintmax_t MAX_BYTES = 64u << 20;
    std::error_code ec;
    // With an error code, a missing path or a failed status gives false here instead of throwing.
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec || size > MAX_BYTES) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // If the file gave fewer bytes than its size said, only the bytes really read are parsed.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return parse_wave(bytes);
}

}  // namespace kvel
