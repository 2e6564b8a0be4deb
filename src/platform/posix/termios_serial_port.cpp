// termios serial port (being written).
