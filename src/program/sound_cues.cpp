#include "program/sound_cues.h"

#include "program/program.h"
#include "shared/race_types.h"

namespace kvel {

namespace {

constexpr std::string_view kLoadCommands[] = {"load kvels01.wav", "load kvels02.wav",
                                              "load kvels03.wav", "load kvels04.wav"};
constexpr std::string_view kPlayLap = "play  kvels01.wav";  // two blanks, as always sent
constexpr std::string_view kPlayCountdown = "play kvels02.wav";
constexpr std::string_view kPlayStart = "play kvels03.wav";
constexpr std::string_view kPlayStop = "play kvels04.wav";

bool beeps_on(const Program& prog) { return prog.opt.sound_beep == 1; }
bool waves_on(const Program& prog) { return prog.opt.sound_mci == 1; }

// Beeps again and again while less than `length_ms` has passed since
// `from_ms`; the first beep sounds whatever the time. Messages are processed
// as in every busy wait; between them the loop sleeps until the end or until
// the sound device takes the next beep. The clock is read again after that
// sleep, so that no beep is asked for at or after the end.
void beep_until(Program& prog, std::int64_t from_ms, std::int64_t length_ms) {
    Platform& p = prog.p;
    const std::int64_t end_ms = from_ms + length_ms;
    p.beep();
    while (p.now_ms() < end_ms) {
        p.process_messages({.at_ms = end_ms});
        if (p.now_ms() < end_ms) p.beep();
    }
}

}  // namespace

void load_sound_files(Program& prog) {
    for (std::string_view command : kLoadCommands) prog.p.mci_command(command);
}

void close_sound_device(Program& prog) { prog.p.mci_command("close"); }

void beep_burst(Program& prog) {
    prog.clock.beep_start_ms = on_time_grid(prog.p.now_ms());
    if (!beeps_on(prog)) return;
    beep_until(prog, prog.clock.beep_start_ms, BEEP_BURST_MS);
}

void cue_countdown_tick(Program& prog, int tick) {
    beep_burst(prog);
    if (waves_on(prog) && tick == 5) prog.p.mci_command(kPlayCountdown);
}

void cue_receiver_check(Program& prog) {
    beep_burst(prog);
    if (waves_on(prog)) prog.p.mci_command(kPlayCountdown);
}

void cue_start(Program& prog) {
    if (beeps_on(prog)) beep_until(prog, prog.clock.race_start_ms, START_RELEASE_MS);
    if (waves_on(prog)) prog.p.mci_command(kPlayStart);
}

void cue_time_up_wave(Program& prog) {
    if (waves_on(prog)) prog.p.mci_command(kPlayStop);
}

void cue_time_up_beep(Program& prog) {
    if (beeps_on(prog)) prog.p.beep();
}

void cue_stop(Program& prog) {
    if (waves_on(prog)) prog.p.mci_command(kPlayStop);
    if (beeps_on(prog))
        for (int i = 0; i < 3; ++i) prog.p.beep();
}

void cue_lap(Program& prog) {
    if (beeps_on(prog)) prog.p.beep();
    if (waves_on(prog)) prog.p.mci_command(kPlayLap);
}

}  // namespace kvel
