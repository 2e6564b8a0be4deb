#!/usr/bin/env python3
"""Writes the shipped working directory track/: the settings file kvel119.dat
with sample entrants, and the four cue wave files kvels01.wav to kvels04.wav.

    tools/make_track.py            write into track/ (next to tools/)
    tools/make_track.py --out DIR  write into DIR
    tools/make_track.py --check    exit 1 when track/ differs from what would be written

The output is the same byte for byte on every run; the files in track/ are
committed as written by this script.
"""

import argparse
import io
import math
import pathlib
import struct
import sys
import wave

RATE = 22050

# Entrant rows 0 to 23: (name, ID). Names are written in code page 932.
ENTRANTS = [
    ("Kaze", 1),
    ("疾風", 2),
    ("Raiden", 3),
    ("隼", 4),
    ("Sora", 5),
    ("紅蓮", 6),
    ("Hikari", 7),
    ("流星", 8),
    ("Tsubasa", 9),
    ("白虎", 10),
    ("Akira", 11),
    ("雷電", 12),
    ("Mika", 13),
    ("青龍", 14),
    ("Ren", 15),
    ("桜", 16),
] + [("", 0)] * 8

RACE_TIME_S = 600
LOW_LIMIT_S = 5
# say_position, say_name, say_lap, say_lap_time, sound_mci, sound_beep, sound_none
FLAGS = [1, 1, 1, 0, 0, 1, 0]
COM_PORT = 0
SPARE_TEXT = ""


def number_item(value):
    """A number as the settings file holds it: sign position, digits, one blank."""
    sign = "-" if value < 0 else " "
    return f"{sign}{abs(value)} "


def settings_bytes():
    lines = [f"{name},{number_item(ident)}" for name, ident in ENTRANTS]
    lines.append(f"{number_item(RACE_TIME_S)},{number_item(LOW_LIMIT_S)}")
    lines.append(",".join(number_item(f) for f in FLAGS))
    lines.append(f"{number_item(COM_PORT)},{SPARE_TEXT}")
    assert len(lines) == 27
    text = "".join(line + "\r\n" for line in lines)
    return text.encode("cp932") + b"\x1a"


def envelope(i, n, attack, release):
    """Linear fade in over `attack` frames and out over `release` frames."""
    return min(1.0, i / attack if attack else 1.0, (n - 1 - i) / release if release else 1.0)


def tone(seconds, freq_at, amplitude=0.5, attack_s=0.005, release_s=0.01, decay=0.0):
    """Samples of a sine whose frequency follows freq_at(t), phase-continuous."""
    n = int(RATE * seconds)
    attack, release = int(RATE * attack_s), int(RATE * release_s)
    phase = 0.0
    out = []
    for i in range(n):
        t = i / RATE
        level = amplitude * envelope(i, n, attack, release) * math.exp(-decay * t)
        out.append(int(round(32767 * level * math.sin(phase))))
        phase += 2 * math.pi * freq_at(t) / RATE
    return out


def wave_bytes(samples):
    buf = io.BytesIO()
    with wave.open(buf, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(struct.pack(f"<{len(samples)}h", *samples))
    return buf.getvalue()


def falling(start_hz, end_hz, seconds):
    return lambda t: start_hz * (end_hz / start_hz) ** (t / seconds)


WAVES = {
    # lap: a short high blip that dies away
    "kvels01.wav": lambda: tone(0.12, lambda t: 2093.0, decay=18.0),
    # countdown and receiver check: a plain beep
    "kvels02.wav": lambda: tone(0.25, lambda t: 880.0),
    # start: a longer, higher tone
    "kvels03.wav": lambda: tone(0.55, lambda t: 1318.5, release_s=0.05),
    # stop and time-up: a falling tone
    "kvels04.wav": lambda: tone(0.5, falling(1200.0, 400.0, 0.5), release_s=0.05),
}


def outputs():
    files = {"kvel119.dat": settings_bytes()}
    for name, make in WAVES.items():
        files[name] = wave_bytes(make())
    return files


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    default_dir = pathlib.Path(__file__).resolve().parent.parent / "track"
    parser.add_argument("--out", type=pathlib.Path, default=default_dir)
    parser.add_argument("--check", action="store_true")
    args = parser.parse_args()

    stale = []
    for name, data in outputs().items():
        path = args.out / name
        if args.check:
            if not path.is_file() or path.read_bytes() != data:
                stale.append(name)
        else:
            args.out.mkdir(parents=True, exist_ok=True)
            path.write_bytes(data)
    if stale:
        print(f"out of date in {args.out}: {' '.join(stale)}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
