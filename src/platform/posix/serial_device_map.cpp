/*
 * Builds the COM1 to COM5 device table: fixed /dev/ttyS paths first, then environment overrides
 * laid over them.
 */
#include "platform/posix/serial_device_map.h"

#include <cstdlib>

namespace kvel {

SerialDeviceMap default_serial_devices() {
    SerialDeviceMap devices;
    for (std::size_t i = 0; i < devices.size(); ++i) devices[i] = "/dev/ttyS" + std::to_string(i);
    return devices;
}

SerialDeviceMap serial_devices_from_environment() {
    SerialDeviceMap devices = default_serial_devices();
    for (std::size_t i = 0; i < devices.size(); ++i) {
        // Index i reads the variable numbered i + 1, so index 0 takes KVEL000_COM1.
        const std::string name = "KVEL000_COM" + std::to_string(i + 1);
        const char* value = std::getenv(name.c_str());
        if (value != nullptr && *value != '\0') devices[i] = value;
    }
    return devices;
}

}  // namespace kvel
