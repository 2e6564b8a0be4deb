#include <alsa/asoundlib.h>
#include <gtest/gtest.h>

#include "platform/alsa/sound_player.h"
#include "support/manual_clock.h"
#include "support/temp_folder.h"
#include "wave_fixture.h"

namespace kvel {
namespace {

using namespace kvel::test;
using namespace std::chrono_literals;

// A device name ALSA does not know: every open fails.
constexpr const char* NO_DEVICE = "kvel-test-no-such-device";

// Playback tests use ALSA's "null" device, which takes samples and discards
// them; without a usable ALSA configuration they cannot run.
std::string null_device_problem() {
    snd_pcm_t* pcm = nullptr;
    const int err = snd_pcm_open(&pcm, "null", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
    if (err < 0) return std::string("ALSA cannot open \"null\": ") + snd_strerror(err);
    snd_pcm_close(pcm);
    return {};
}

class SoundPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir.write("a.wav", flat_wave(22050, 200));
        dir.write("b.wav", flat_wave(11025, 100));
        dir.write("broken.wav", riff(chunk("fmt ", fmt_body({}))));
        dir.write("cut.wav", flat_wave(22050, 200).substr(0, 30));
    }
    TempFolder dir;
};

TEST_F(SoundPlayerTest, CommandsAreSplitOnBlanksAndFailuresPassInSilence) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    {
        SoundPlayer player(dir.path(), NO_DEVICE);
        player.command("load a.wav");
        player.command("play  b.wav");  // the lap cue's two blanks; not loaded yet
        player.command("PLAY\ta.wav");
        player.command("play missing.wav");
        player.command("load broken.wav");
        player.command("play cut.wav");
        for (const char* ignored : {"", "   ", "play", "load  ", "stop", "open a.wav", "a.wav", "playa.wav"}) {
            player.command(ignored);
        }
        ASSERT_TRUE(player.wait_until_idle(5s));

        EXPECT_TRUE(player.is_loaded("a.wav"));
        EXPECT_TRUE(player.is_loaded("b.wav"));
        EXPECT_FALSE(player.is_loaded("missing.wav"));
        EXPECT_FALSE(player.is_loaded("broken.wav"));
        EXPECT_FALSE(player.is_loaded("cut.wav"));
        const SoundPlayerCounters c = player.counters();
        EXPECT_EQ(c.files_loaded, 2u);
        EXPECT_EQ(c.load_failures, 3u);
        EXPECT_EQ(c.waves_started, 2u);
        EXPECT_EQ(c.commands_ignored, 8u);
        EXPECT_EQ(c.requests_dropped, 0u);
        // The device never opened; the sounds were dropped without a word.
        EXPECT_GE(c.device_failures, 1u);
        EXPECT_EQ(c.device_opens, 0u);
        EXPECT_EQ(c.frames_written, 0u);
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(SoundPlayerTest, CloseForgetsFilesAndEndsWaveCommandsButNotTheBeep) {
    SoundPlayer player(dir.path(), NO_DEVICE);
    player.command("load a.wav");
    ASSERT_TRUE(player.wait_until_idle(5s));
    ASSERT_TRUE(player.is_loaded("a.wav"));

    player.command("close");
    player.command("play a.wav");
    player.command("load b.wav");
    player.command("close");
    player.beep();
    ASSERT_TRUE(player.wait_until_idle(5s));

    EXPECT_FALSE(player.is_loaded("a.wav"));
    EXPECT_FALSE(player.is_loaded("b.wav"));
    const SoundPlayerCounters c = player.counters();
    EXPECT_EQ(c.files_loaded, 1u);
    EXPECT_EQ(c.waves_started, 0u);
    EXPECT_EQ(c.commands_ignored, 3u);
    EXPECT_EQ(c.tones_started, 1u);
}

TEST_F(SoundPlayerTest, BeepBurstIsThinnedToSpacedTones) {
    ManualClock clock;
    SoundPlayer player(dir.path(), NO_DEVICE, clock);
    // A beep burst as the program runs it: requests without pause for 300 ms,
    // here three to a millisecond.
    std::uint64_t calls = 0;
    auto elapsed = 0ms;
    while (elapsed < 300ms) {
        for (int i = 0; i < 3; ++i, ++calls) player.beep();
        clock.advance(1ms);
        elapsed += 1ms;
    }
    ASSERT_TRUE(player.wait_until_idle(5s));

    const SoundPlayerCounters c = player.counters();
    EXPECT_EQ(c.beep_requests, calls);
    EXPECT_GE(c.beeps_accepted, 1u);
    EXPECT_LE(c.beeps_accepted, static_cast<std::uint64_t>(elapsed / SoundPlayer::BEEP_SPACING) + 1);
    EXPECT_EQ(c.beeps_accepted, 4u) << "at 0, 80, 160 and 240 ms";
    EXPECT_EQ(c.tones_started, c.beeps_accepted);
    EXPECT_EQ(c.requests_dropped, 0u);

    // Not before the spacing has passed since the last tone, but once it
    // has, the next request sounds again.
    const auto last_tone = 240ms;
    clock.advance(last_tone + SoundPlayer::BEEP_SPACING - 1ms - elapsed);
    player.beep();
    EXPECT_EQ(player.counters().beeps_accepted, c.beeps_accepted);
    clock.advance(1ms);
    player.beep();
    EXPECT_EQ(player.counters().beeps_accepted, c.beeps_accepted + 1);
}

// A loop that beeps until a moment sleeps between its requests until the
// player takes the next one: the player tells how long that is.
TEST_F(SoundPlayerTest, TellsWhenItTakesTheNextBeep) {
    ManualClock clock;
    SoundPlayer player(dir.path(), NO_DEVICE, clock);
    EXPECT_EQ(player.until_beep_taken(), 0ms) << "nothing beeped yet";
    player.beep();
    EXPECT_EQ(player.until_beep_taken(), SoundPlayer::BEEP_SPACING);
    clock.advance(30ms);
    player.beep();  // too soon: dropped, and the spacing runs on from the tone
    EXPECT_EQ(player.until_beep_taken(), SoundPlayer::BEEP_SPACING - 30ms);
    clock.advance(SoundPlayer::BEEP_SPACING - 31ms);
    EXPECT_EQ(player.until_beep_taken(), 1ms);
    clock.advance(1ms);
    EXPECT_EQ(player.until_beep_taken(), 0ms);
    player.beep();
    EXPECT_EQ(player.counters().beeps_accepted, 2u) << "taken when it was said to be";
    EXPECT_EQ(player.until_beep_taken(), SoundPlayer::BEEP_SPACING);
}

TEST_F(SoundPlayerTest, FloodOfPlaysIsHandledOrDroppedAndDestructionJoins) {
    {
        SoundPlayer player(dir.path(), NO_DEVICE);
        for (int i = 0; i < 5000; ++i) player.command("play  a.wav");
        ASSERT_TRUE(player.wait_until_idle(10s));
        const SoundPlayerCounters c = player.counters();
        EXPECT_EQ(c.waves_started + c.requests_dropped, 5000u);
        EXPECT_EQ(c.files_loaded, 1u);
    }
    {
        // Destroyed with requests still queued: the worker ends at once.
        SoundPlayer player(dir.path(), NO_DEVICE);
        for (int i = 0; i < 5000; ++i) {
            player.command("play  a.wav");
            player.beep();
        }
    }
}

TEST_F(SoundPlayerTest, PlaysIntoTheNullDevice) {
    if (const std::string problem = null_device_problem(); !problem.empty()) GTEST_SKIP() << problem;
    testing::internal::CaptureStderr();
    {
        ManualClock clock;
        SoundPlayer player(dir.path(), "null", clock);
        player.command("load a.wav");
        player.command("play  a.wav");
        ASSERT_TRUE(player.wait_until_idle(5s));
        SoundPlayerCounters c = player.counters();
        EXPECT_EQ(c.device_opens, 1u);
        EXPECT_EQ(c.device_failures, 0u);
        EXPECT_EQ(c.waves_started, 1u);
        // 200 frames at 22050 Hz are at least 400 frames at the device's
        // 44100 Hz, plus the silence that pushes them out.
        EXPECT_GE(c.frames_written, 400u);
        const std::uint64_t after_wave = c.frames_written;

        // Two sounds at once, then the beep; the device stays open.
        player.command("play a.wav");
        player.command("play b.wav");
        player.beep();
        ASSERT_TRUE(player.wait_until_idle(5s));
        c = player.counters();
        EXPECT_EQ(c.device_opens, 1u);
        EXPECT_EQ(c.waves_started, 3u);
        EXPECT_EQ(c.tones_started, 1u);
        EXPECT_GE(c.frames_written - after_wave, 44100u * SoundPlayer::BEEP_TONE_MS / 1000);

        // "close" releases the device; a later beep opens it again.
        player.command("close");
        clock.advance(SoundPlayer::BEEP_SPACING);
        player.beep();
        ASSERT_TRUE(player.wait_until_idle(5s));
        EXPECT_EQ(player.counters().device_opens, 2u);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(ShippedCues, ProgramCommandsPlayTheTrackFilesOnTheNullDevice) {
    if (const std::string problem = null_device_problem(); !problem.empty()) GTEST_SKIP() << problem;
    SoundPlayer player(KVEL_TRACK_DIR, "null");
    for (const char* command : {"load kvels01.wav", "load kvels02.wav", "load kvels03.wav", "load kvels04.wav",
                                "play kvels02.wav", "play kvels03.wav", "play  kvels01.wav", "play kvels04.wav"}) {
        player.command(command);
    }
    ASSERT_TRUE(player.wait_until_idle(10s));
    const SoundPlayerCounters c = player.counters();
    EXPECT_EQ(c.files_loaded, 4u);
    EXPECT_EQ(c.load_failures, 0u);
    EXPECT_EQ(c.waves_started, 4u);
    EXPECT_EQ(c.device_failures, 0u);
}

}  // namespace
}  // namespace kvel
