#!/usr/bin/env python3
"""The timing receiver's line for a script that drives a real program: a
pseudo-terminal whose slave side the program opens as its serial port.

    receiver_line.py LOG

Prints the slave's path on the first line of stdout, then obeys lines on
stdin: "stop" stops the slave's output (a receiver or adapter that holds
its input: the program's writes take no bytes), "start" restarts it. Each
command is answered with "ok". Every byte the program writes is appended to
LOG as it arrives. Ends when stdin closes."""

import os
import select
import sys
import termios
import tty


def main() -> int:
    log_path = sys.argv[1]
    master, slave = os.openpty()
    tty.setraw(slave)
    print(os.ttyname(slave), flush=True)
    with open(log_path, "ab", buffering=0) as log:
        while True:
            ready, _, _ = select.select([sys.stdin, master], [], [])
            if master in ready:
                try:
                    log.write(os.read(master, 512))
                except OSError:
                    pass  # no slave open at the moment
            if sys.stdin in ready:
                command = sys.stdin.readline()
                if not command:
                    return 0
                command = command.strip()
                if command == "stop":
                    termios.tcflow(slave, termios.TCOOFF)
                elif command == "start":
                    termios.tcflow(slave, termios.TCOON)
                print("ok", flush=True)


if __name__ == "__main__":
    sys.exit(main())
