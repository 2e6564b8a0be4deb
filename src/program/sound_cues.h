// Sound cues: each sounds as system beeps when sound_beep is 1 and as a
// wave file through the sound device when sound_mci is 1.
#pragma once

namespace kvel {

struct Program;

// Start-up: "load" of the four wave files, whatever the sound mode.
void load_sound_files(Program& prog);
// Exit: "close" to the sound device.
void close_sound_device(Program& prog);

// A beep burst of BEEP_BURST_MS from now (beep form of the countdown cue).
void beep_burst(Program& prog);
// Countdown tick 5..9: burst, then the wave on tick 5 only.
void cue_countdown_tick(Program& prog, int tick);
// Receiver check (a SOUND_CHECK_ID frame): burst, then the countdown wave.
void cue_receiver_check(Program& prog);
// Race start: beeps until START_RELEASE_MS after race_start_ms, then the wave.
void cue_start(Program& prog);
// Time-up wave (once, in the pass that takes the time-up).
void cue_time_up_wave(Program& prog);
// Time-up beep: one beep (every pass within TIME_UP_BEEP_S of race_time).
void cue_time_up_beep(Program& prog);
// Stop: the wave, then three beeps.
void cue_stop(Program& prog);
// Every entrant code in a running race: one beep, then the lap wave.
void cue_lap(Program& prog);

}  // namespace kvel
