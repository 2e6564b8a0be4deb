// Which device file stands for each of COM1 to COM5.
#pragma once

#include <array>
#include <string>

namespace kvel {

// Index 0 is COM1 (device "com0:"), index 4 is COM5.
using SerialDeviceMap = std::array<std::string, 5>;

// /dev/ttyS0 to /dev/ttyS4.
SerialDeviceMap default_serial_devices();

// The defaults, each replaced by the environment variable KVEL000_COM1 to
// KVEL000_COM5 when that is set and not empty (for example /dev/ttyUSB0 or
// a /dev/serial/by-id/ path).
SerialDeviceMap serial_devices_from_environment();

}  // namespace kvel
