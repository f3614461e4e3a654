#pragma once
// Listeners of the log's lines, as the error reporting needs them: a listener hears every line that
// passes the log's level and is written on the thread that added it (the main thread), and none of
// the lines it writes itself while it listens.
#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/engine/Log.h"

namespace Platform {

using LogListener = std::function<void(LogLevel level, std::string_view area, std::string_view message)>;

uint64_t AddLogListener(LogListener listener);
void RemoveLogListener(uint64_t id);

}  // namespace Platform
