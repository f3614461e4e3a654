/*
 * Captures the call stack with backtrace and joins the symbol texts into lines, with "?" for each
 * frame when no symbols could be had.
 */
#include "core/StackTrace.h"

#include <execinfo.h>

#include <cstdlib>
#include <memory>

namespace Corvanta::Core::Utils {

std::string CurrentStackTrace(int skipFrames, int maxFrames) {
  if (maxFrames <= 0) return {};
  // One slot more than asked, for this function's own frame, which the loop skips.
  std::unique_ptr<void*[]> frames(new void*[static_cast<size_t>(maxFrames) + 1]);
  const int n = backtrace(frames.get(), maxFrames + 1);
  char** symbols = backtrace_symbols(frames.get(), n);
  std::string out;
  for (int i = 1 + skipFrames; i < n; ++i) {
    out += "  at ";
    out += symbols ? symbols[i] : "?";
    out += '\n';
  }
  std::free(symbols);
  return out;
}

}  // namespace Corvanta::Core::Utils
