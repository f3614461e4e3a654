#pragma once
// The deal balance's diagnostic lines ("GB: ..."): developer output only, written at debug level
// and built only when that level is on, so that a level start pays nothing for them.
#include <string>
#include <utility>

#include "platform/engine/Log.h"

namespace Tillbrook::Game::BalanceLog {

inline constexpr const char* kArea = "GB:";

inline bool Enabled() { return Platform::Log::Level() <= Platform::LogLevel::Debug; }

// `make` returns the text of the line; it is called only when the line is written.
template <class F>
void Diagnostic(F&& make) {
  if (Enabled()) Platform::Log::Debug(kArea, std::forward<F>(make)());
}

}  // namespace Tillbrook::Game::BalanceLog
