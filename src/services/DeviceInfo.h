#pragma once
// What the game tells of the device it runs on, read once from the system.
#include <cstdint>
#include <string>

namespace Corvanta::Core::Device {

// The operating system's name and release ("Linux 6.1.0"); "unknown" when the system does not say.
const std::string& OsDescription();
// The machine's model name (the hardware name on a desktop); "unknown" when the system does not say.
const std::string& DeviceModel();
// The device's id in the server's records: derived from the machine's id, never the id itself
// ("unknown" when the machine has none).
const std::string& DeviceId();
// The system memory in MB; 0 when the system does not say.
int32_t SystemMemoryMb();

}  // namespace Corvanta::Core::Device
