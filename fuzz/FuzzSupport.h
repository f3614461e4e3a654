#pragma once
// What every fuzz target shares: the input as text, and a log that stays quiet. The readers log a
// line for every fault they refuse, which is right for the game and would cost a fuzzer most of its
// time; the lines are still formed (their code runs), only not printed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/Log.h"

namespace TillbrookFuzz {

inline std::string_view AsText(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

inline void QuietLog() {
  static const bool once = [] {
    Platform::Log::SetSink([](Platform::LogLevel, std::string_view area, std::string_view message) {
      // Touch the text so that a line built from bad memory is still caught by the sanitizers.
      volatile size_t sink = area.size() + (message.empty() ? 0 : static_cast<unsigned char>(message.back()));
      (void)sink;
    });
    return true;
  }();
  (void)once;
}

}  // namespace TillbrookFuzz
