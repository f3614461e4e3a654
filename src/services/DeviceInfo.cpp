/*
 * Asks uname, sysconf and the machine-id file about the device. The names and the id sit in
 * function-local statics, filled once at the first call, so the returned references stay valid
 * while the program runs; the memory size is asked anew at each call.
 */
#include "services/DeviceInfo.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <limits>

#include "platform/codec/Digest.h"

namespace Corvanta::Core::Device {
namespace {

struct Names {
  std::string os = "unknown";
  std::string model = "unknown";
};

const Names& DeviceInfoRead() {
  static const Names names = [] {
    Names n;
    utsname u{};
    if (uname(&u) == 0) {
      n.os = std::string(u.sysname) + " " + u.release;
      n.model = u.machine;
    }
    return n;
  }();
  return names;
}

}  // namespace

const std::string& OsDescription() { return DeviceInfoRead().os; }
const std::string& DeviceModel() { return DeviceInfoRead().model; }

const std::string& DeviceId() {
  static const std::string id = [] {
    std::ifstream in("/etc/machine-id");
    const std::string machine((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (machine.empty()) return std::string("unknown");
    // The file's text is hashed untrimmed, line end included; trimming it or changing the prefix
    // would give devices new ids.
    auto hex = Platform::Md5Hex("tillbrook:" + machine);
    return hex ? *hex : std::string("unknown");
  }();
  return id;
}

int32_t SystemMemoryMb() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || pageSize <= 0) return 0;
  // Widened before multiplying, so a 32-bit long does not overflow: 2097152 pages of 4096 bytes
  // give 8192.
  const long long mb = static_cast<long long>(pages) * pageSize / (1024 * 1024);
  return mb > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(mb);
}

}  // namespace Corvanta::Core::Device
