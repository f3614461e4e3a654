#pragma once
// The native call stack of the calling thread as text, one frame a line, for error records.
#include <string>

namespace Corvanta::Core::Utils {

// Skips the given number of innermost frames (this function itself is always skipped).
std::string CurrentStackTrace(int skipFrames = 0, int maxFrames = 32);

}  // namespace Corvanta::Core::Utils
