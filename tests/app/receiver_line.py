#!/usr/bin/env python3
"""The timing receiver's line for a script that drives a real program: a
pseudo-terminal whose slave side the program opens as its serial port.

    receiver_line.py LOG

Prints the slave's path on the first line of stdout, then obeys lines on
stdin, each answered with "ok" once done:

  stop                 stops the slave's output (a receiver or adapter that
                       holds its input: the program's writes take no bytes)
  start                restarts it
  send TEXT            sends TEXT ("_" stands for a blank)
  passings N MS TEXT   sends TEXT N times, one every MS milliseconds
  around KEY TEXT      sends TEXT's first byte, then has xdotool press KEY
                       30 ms later, and sends each further byte 70 ms after
                       the one before: the key comes while the frame is
                       being sent, which it never leaves quiet for 100 ms

Every byte the program writes is appended to LOG as it arrives. Ends when
stdin closes."""

import os
import select
import subprocess
import sys
import termios
import time
import tty


def drain(master: int, log) -> None:
    """Logs what the program wrote, without waiting."""
    while select.select([master], [], [], 0)[0]:
        try:
            log.write(os.read(master, 512))
        except OSError:
            return  # no slave open at the moment


def sleep_until(moment: float, master: int, log) -> None:
    while True:
        left = moment - time.monotonic()
        if left <= 0:
            return
        if select.select([master], [], [], left)[0]:
            drain(master, log)


def send(master: int, text: str) -> None:
    os.write(master, text.replace("_", " ").encode("latin-1"))


def passings(master: int, log, count: int, every_ms: int, text: str) -> None:
    start = time.monotonic()
    for k in range(count):
        sleep_until(start + k * every_ms / 1000, master, log)
        send(master, text)


def around(master: int, log, key: str, text: str) -> None:
    start = time.monotonic()
    send(master, text[0])
    sleep_until(start + 0.03, master, log)
    press = subprocess.Popen(["xdotool", "key", "--clearmodifiers", key])
    for k, byte in enumerate(text[1:], start=1):
        sleep_until(start + 0.07 * k, master, log)
        send(master, byte)
    press.wait()


def main() -> int:
    log_path = sys.argv[1]
    master, slave = os.openpty()
    tty.setraw(slave)
    print(os.ttyname(slave), flush=True)
    with open(log_path, "ab", buffering=0) as log:
        while True:
            ready, _, _ = select.select([sys.stdin, master], [], [])
            if master in ready:
                drain(master, log)
            if sys.stdin in ready:
                command = sys.stdin.readline()
                if not command:
                    return 0
                words = command.split()
                if words == ["stop"]:
                    termios.tcflow(slave, termios.TCOOFF)
                elif words == ["start"]:
                    termios.tcflow(slave, termios.TCOON)
                elif len(words) == 2 and words[0] == "send":
                    send(master, words[1])
                elif len(words) == 4 and words[0] == "passings":
                    passings(master, log, int(words[1]), int(words[2]), words[3])
                elif len(words) == 3 and words[0] == "around":
                    around(master, log, words[1], words[2])
                print("ok", flush=True)


if __name__ == "__main__":
    sys.exit(main())
