#include "services/DeviceInfo.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <limits>

namespace Corvanta::Core::Device {
namespace {

struct Names {
  std::string os = "unknown";
  std::string model = "unknown";
};

const Names& Read() {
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

const std::string& OsDescription() { return Read().os; }
const std::string& DeviceModel() { return Read().model; }

int32_t SystemMemoryMb() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || pageSize <= 0) return 0;
  const long long mb = static_cast<long long>(pages) * pageSize / (1024 * 1024);
  return mb > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(mb);
}

}  // namespace Corvanta::Core::Device
