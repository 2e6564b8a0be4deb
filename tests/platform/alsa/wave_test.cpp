/*
 * Tests parse_wave on byte strings built with the wave_fixture helpers, read_wave_file on files in
 * a temporary folder, and SoundMixer's interleaved stereo output. Each accepting parse case states
 * the channels, rate, file bits and samples it expects, with every sample widened to signed
 * 16-bit; each rejecting case only needs the result to be empty. The mixer tests build WaveSound
 * values directly through sound() and read output through render(), which prefills the buffer so
 * that any slot the mixer leaves unwritten would show up as 12345.
 */
#include <gtest/gtest.h>

#include "platform/alsa/sound_mixer.h"
#include "platform/alsa/wave_file.h"
#include "support/temp_folder.h"
#include "wave_fixture.h"

namespace kvel {
namespace {

using namespace kvel::test;

TEST(WaveParse, DecodesPcmLayouts) {
    struct Case {
        const char* what;
        std::string bytes;
        int channels;
        int rate;
        int bits;
        std::vector<std::int16_t> samples;
    };
    // An extensible fmt body: the 16-byte base with tag 0xFFFE, then an extension size of 22,
    // valid bits 16, a channel mask and a 16-byte sub-format whose first two bytes, le16(1), carry
    // the PCM code.
    std::string extensible_fmt = fmt_body({0xFFFE, 2, 44100, 16}) + le16(22) + le16(16) + le32(3) + le16(1) +
                                 std::string("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14);
    // 8-bit samples widen as (byte - 128) * 256, so 0x80 gives 0, 0xFF gives 32512, 0x00 gives
    // -32768 and 0x81 gives 256; the odd-length chunks "abc" and "x" each get a pad byte, which
    // the parser must step over.
    const Case cases[] = {
        {"mono 16-bit", wave_file({1, 1, 22050, 16}, pcm16({0, 1, -1, 32767, -32768})), 1, 22050, 16,
         {0, 1, -1, 32767, -32768}},
        {"stereo 16-bit", wave_file({1, 2, 44100, 16}, pcm16({100, -100, 200, -200})), 2, 44100, 16,
         {100, -100, 200, -200}},
        {"mono 8-bit is unsigned around 128", wave_file({1, 1, 11025, 8}, std::string("\x80\xFF\x00\x81", 4)), 1,
         11025, 8, {0, 127 * 256, -128 * 256, 256}},
        {"stereo 8-bit", wave_file({1, 2, 8000, 8}, std::string("\x00\xFF", 2)), 2, 8000, 8, {-32768, 32512}},
        {"extensible with PCM sub-format", riff(chunk("fmt ", extensible_fmt) + chunk("data", pcm16({7, 8}))), 2,
         44100, 16, {7, 8}},
        {"other chunks around, odd length padded",
         riff(chunk("LIST", "abc") + chunk("fmt ", fmt_body({})) + chunk("fact", le32(2)) +
              chunk("data", pcm16({5, 6})) + chunk("id3 ", "x")),
         1, 22050, 16, {5, 6}},
        {"data before fmt", riff(chunk("data", pcm16({9})) + chunk("fmt ", fmt_body({}))), 1, 22050, 16, {9}},
        {"RIFF size larger than the file", "RIFF" + le32(99999) + "WAVE" + chunk("fmt ", fmt_body({})) +
                                               chunk("data", pcm16({4})),
         1, 22050, 16, {4}},
        {"empty data", wave_file({}, ""), 1, 22050, 16, {}},
    };
    // ASSERT_TRUE ends the whole test at the first case that fails to parse; SCOPED_TRACE names
    // that case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<WaveSound> w = parse_wave(c.bytes);
        ASSERT_TRUE(w.has_value());
        EXPECT_EQ(w->channels, c.channels);
        EXPECT_EQ(w->sample_rate, c.rate);
        EXPECT_EQ(w->file_bits, c.bits);
        EXPECT_EQ(w->samples, c.samples);
    }
}

// Whole frames only: mono gets 3 samples from 7 bytes, stereo gets 1 frame from 6 bytes.
TEST(WaveParse, DataCutShortKeepsWholeFrames) {
    // The data chunk announces 1000 bytes; only 7 follow.
    const std::string head = riff(chunk("fmt ", fmt_body({1, 1, 22050, 16}))) + "data" + le32(1000);
    // The 7 bytes are three 16-bit samples plus a lone 'X', which cannot make a fourth sample and
    // is dropped.
    std::optional<WaveSound> mono = parse_wave(head + pcm16({1, 2, 3}) + "X");
    ASSERT_TRUE(mono.has_value());
    EXPECT_EQ(mono->samples, (std::vector<std::int16_t>{1, 2, 3}));

    const std::string stereo_head = riff(chunk("fmt ", fmt_body({1, 2, 22050, 16}))) + "data" + le32(1000);
    // Six bytes hold three samples, but a stereo frame needs two, so the third sample is dropped.
    std::optional<WaveSound> stereo = parse_wave(stereo_head + pcm16({1, 2, 3}));
    ASSERT_TRUE(stereo.has_value());
    EXPECT_EQ(stereo->frames(), 1u);
    EXPECT_EQ(stereo->samples, (std::vector<std::int16_t>{1, 2}));
}

TEST(WaveParse, RejectsWhatIsNotPlayablePcm) {
    // The good file is a 12-byte RIFF header, an 8-byte fmt chunk header with a 16-byte body, then
    // the data chunk; the cut cases below count their offsets from this layout.
    const std::string good = wave_file({}, pcm16({1, 2}));
    std::string bad_magic = good;
    // Byte 3 is the last letter of the "RIFF" tag.
    bad_magic[3] = 'X';
    std::string not_wave = good;
    // Byte 8 is the first letter of the "WAVE" tag that follows the RIFF size.
    not_wave[8] = 'A';
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"not RIFF", bad_magic},
        {"RIFF but not WAVE", not_wave},
        {"cut inside the RIFF header", good.substr(0, 10)},
        {"cut inside the fmt chunk", good.substr(0, 12 + 8 + 10)},
        {"cut before the data chunk", good.substr(0, 12 + 8 + 16)},
        {"no fmt chunk", riff(chunk("data", pcm16({1})))},
        {"no data chunk", riff(chunk("fmt ", fmt_body({})))},
        {"fmt chunk too short", riff(chunk("fmt ", fmt_body({}).substr(0, 14)) + chunk("data", pcm16({1})))},
        {"float samples", wave_file({3, 1, 22050, 32}, le32(0))},
        {"24-bit", wave_file({1, 1, 22050, 24}, "abc")},
        {"three channels", wave_file({1, 3, 22050, 16}, pcm16({1, 2, 3}))},
        {"no channels", wave_file({1, 0, 22050, 16}, pcm16({1}))},
        {"rate 0", wave_file({1, 1, 0, 16}, pcm16({1}))},
        {"extensible with float sub-format",
         riff(chunk("fmt ", fmt_body({0xFFFE, 1, 22050, 32}) + le16(22) + le16(32) + le32(4) + le16(3) +
                                std::string(14, '\0')) +
              chunk("data", le32(0)))},
        {"text file", "play kvels01.wav\r\n"},
    };
    // EXPECT_FALSE lets every case run even after one fails.
    for (const auto& c : cases) {
        EXPECT_FALSE(parse_wave(c.bytes).has_value()) << c.what;
    }
}

TEST(WaveFile, ReadsFilesAndRefusesMissingOnes) {
    TempFolder dir;
    dir.write("ok.wav", wave_file({}, pcm16({3, 4, 5})));
    // Twenty bytes end just after the fmt chunk header, before its body.
    dir.write("cut.wav", wave_file({}, pcm16({3, 4, 5})).substr(0, 20));
    // A directory with a wave name must fail like a missing file.
    std::filesystem::create_directory(dir.path() / "folder.wav");

    const std::optional<WaveSound> ok = read_wave_file(dir.path() / "ok.wav");
    ASSERT_TRUE(ok.has_value());
    EXPECT_EQ(ok->samples, (std::vector<std::int16_t>{3, 4, 5}));
    EXPECT_FALSE(read_wave_file(dir.path() / "missing.wav").has_value());
    EXPECT_FALSE(read_wave_file(dir.path() / "cut.wav").has_value());
    EXPECT_FALSE(read_wave_file(dir.path() / "folder.wav").has_value());
}

// ---------------------------------------------------------------- mixer

std::shared_ptr<const WaveSound> sound(int channels, int rate, std::vector<std::int16_t> samples) {
    // file_bits keeps its default; the mixer reads only channels, rate and samples.
    auto s = std::make_shared<WaveSound>();
    s->channels = channels;
    s->sample_rate = rate;
    s->samples = std::move(samples);
    return s;
}

std::vector<std::int16_t> render(SoundMixer& mixer, std::size_t frames) {
    // Two slots per frame, because the mixer always writes stereo.
    std::vector<std::int16_t> out(frames * 2, 12345);
    mixer.render(out.data(), frames);
    return out;
}

TEST(SoundMixer, ResamplesAndSpreadsMonoToBothChannels) {
    SoundMixer mixer(44100);
    mixer.start("a", sound(1, 22050, {0, 1000, 2000}));
    // Half-rate source: each source frame lasts two output frames, halfway
    // points interpolated, the last frame held.
    EXPECT_EQ(render(mixer, 6), (std::vector<std::int16_t>{0, 0, 500, 500, 1000, 1000, 1500, 1500, 2000, 2000,
                                                           2000, 2000}));
    EXPECT_EQ(mixer.active(), 0u);
    // Zeros instead of the 12345 prefill show that the mixer writes silence once no voice is left.
    EXPECT_EQ(render(mixer, 2), (std::vector<std::int16_t>{0, 0, 0, 0}));

    mixer.start("b", sound(2, 88200, {1, -1, 2, -2, 3, -3, 4, -4}));
    // An 88200 source at 44100 steps two source frames per output frame, so it plays frames 0 and
    // 2, (1,-1) and (3,-3), then runs out and the third output frame is silent.
    EXPECT_EQ(render(mixer, 3), (std::vector<std::int16_t>{1, -1, 3, -3, 0, 0}));
    EXPECT_EQ(mixer.active(), 0u);
}

TEST(SoundMixer, OverlappingSoundsAddUpAndClamp) {
    SoundMixer mixer(8000);
    mixer.start("a", sound(1, 8000, {30000, 100, -30000}));
    mixer.start("b", sound(1, 8000, {30000, 200, -30000, 7}));
    // 30000+30000 clamps to 32767, and -30000-30000 clamps to -32768; 100+200 gives 300, and the
    // last 7 comes from b alone after a has ended.
    EXPECT_EQ(render(mixer, 4), (std::vector<std::int16_t>{32767, 32767, 300, 300, -32768, -32768, 7, 7}));
}

TEST(SoundMixer, SameKeyStartsOverAndTheOldestGivesWay) {
    SoundMixer mixer(8000);
    auto ramp = sound(1, 8000, {1, 2, 3, 4});
    mixer.start("lap", ramp);
    render(mixer, 2);
    mixer.start("lap", ramp);
    EXPECT_EQ(mixer.active(), 1u);
    // Restarting "lap" replaces the voice in place, with one still active, and plays from its
    // first sample again rather than from sample 3.
    EXPECT_EQ(render(mixer, 1), (std::vector<std::int16_t>{1, 1}));

    mixer.stop_all();
    // Voice i carries 1 << i, so each voice sets its own bit in the sum and the bits show which
    // voices are still playing.
    for (std::size_t i = 0; i < SoundMixer::MAX_VOICES + 1; ++i) {
        mixer.start("v" + std::to_string(i), sound(1, 8000, {static_cast<std::int16_t>(1 << i), 0}));
    }
    EXPECT_EQ(mixer.active(), SoundMixer::MAX_VOICES);
    // The first voice (value 1) was dropped for the ninth.
    const int expected = (1 << (SoundMixer::MAX_VOICES + 1)) - 2;
    EXPECT_EQ(render(mixer, 1), (std::vector<std::int16_t>{static_cast<std::int16_t>(expected),
                                                           static_cast<std::int16_t>(expected)}));
}

}  // namespace
}  // namespace kvel
