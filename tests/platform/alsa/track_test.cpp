// The shipped working directory track/: the settings file and the four cue
// wave files the program starts with.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/alsa/wave_file.h"

namespace kvel {
namespace {

// Every path in these tests is joined onto KVEL_TRACK_DIR, a macro the build must define, so the
// checks read the shipped files where they lie.
const std::filesystem::path TRACK = KVEL_TRACK_DIR;

// Binary mode keeps CR, LF and the 0x1A end byte untranslated for the checks below; a file that
// cannot be opened reads as an empty string, which the size assertion that follows then rejects.
std::string read_all(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Examples: " 12 " and " 0 " pass (a single 0 is allowed), " 07 " fails for its leading zero, "  5
// " fails because the blank inside is not a digit, and "5 " fails for having no leading blank.
bool is_number_item(std::string_view item) {
    // The number text of a non-negative whole number: a blank, the digits,
    // one blank after.
    if (item.size() < 3 || item.front() != ' ' || item.back() != ' ') return false;
    const std::string_view digits = item.substr(1, item.size() - 2);
    return digits.find_first_not_of("0123456789") == std::string_view::npos &&
           (digits.size() == 1 || digits.front() != '0');
}

TEST(ShippedTrack, SettingsFileHasTheExactShape) {
    const std::string bytes = read_all(TRACK / "kvel119.dat");
    ASSERT_GE(bytes.size(), 3u);
    ASSERT_EQ(bytes.substr(bytes.size() - 3), "\r\n\x1A");

    std::vector<std::string> lines;
    // Only the final 0x1A is dropped, so the body ends in CR LF and every line, the last one too,
    // is closed by a CR LF that the loop finds.
    const std::string body = bytes.substr(0, bytes.size() - 1);
    for (std::size_t pos = 0; pos < body.size();) {
        const std::size_t end = body.find("\r\n", pos);
        // A trailing piece with no CR LF after it would stop the test here.
        ASSERT_NE(end, std::string::npos);
        lines.push_back(body.substr(pos, end - pos));
        pos = end + 2;
    }
    // 24 name rows followed by three fixed lines.
    ASSERT_EQ(lines.size(), 27u);
    for (const std::string& line : lines) {
        EXPECT_EQ(line.find_first_of("\r\n\x1A"), std::string::npos) << line;
    }

    int named = 0, empty = 0, hayate = 0;
    for (std::size_t row = 0; row < 24; ++row) {
        SCOPED_TRACE("line " + std::to_string(row + 1));
        const std::string& line = lines[row];
        const std::size_t comma = line.find(',');
        ASSERT_NE(comma, std::string::npos);
        const std::string name = line.substr(0, comma);
        // Names must read back as one text item.
        EXPECT_EQ(name.find_first_of(",:"), std::string::npos);
        // Rules out a leading quote and blanks at either end; an empty name passes here and is
        // held to the exact empty form below.
        EXPECT_TRUE(name.empty() || (name.front() != '"' && name.front() != ' ' && name.back() != ' '));
        EXPECT_TRUE(is_number_item(line.substr(comma + 1))) << line;
        if (name.empty()) {
            // An empty slot must be exactly a comma followed by the number item 0.
            EXPECT_EQ(line, ", 0 ");
            ++empty;
        } else {
            ++named;
        }
        if (name == "\x8E\xBE\x95\x97") ++hayate;  // 疾風 in code page 932
    }
    EXPECT_EQ(lines[0], "Kaze, 1 ");
    EXPECT_GE(named, 8);
    EXPECT_GE(empty, 1);
    EXPECT_EQ(hayate, 1);
    // The last three lines are compared byte for byte, including their blanks.
    EXPECT_EQ(lines[24], " 600 , 5 ");
    EXPECT_EQ(lines[25], " 1 , 1 , 1 , 0 , 0 , 1 , 0 ");
    EXPECT_EQ(lines[26], " 0 ,");
}

TEST(ShippedTrack, CueWavesAreShort16BitMonoAt22050Hz) {
    for (const char* name : {"kvels01.wav", "kvels02.wav", "kvels03.wav", "kvels04.wav"}) {
        SCOPED_TRACE(name);
        const std::optional<WaveSound> wave = read_wave_file(TRACK / name);
        ASSERT_TRUE(wave.has_value());
        EXPECT_EQ(wave->channels, 1);
        EXPECT_EQ(wave->sample_rate, 22050);
        EXPECT_EQ(wave->file_bits, 16);
        const double seconds = static_cast<double>(wave->frames()) / wave->sample_rate;
        EXPECT_GE(seconds, 0.1);
        EXPECT_LE(seconds, 0.6);
        int peak = 0;
        for (std::int16_t s : wave->samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 8000) << "audible";
        EXPECT_LT(peak, 32767) << "not clipped";
    }
}

}  // namespace
}  // namespace kvel
