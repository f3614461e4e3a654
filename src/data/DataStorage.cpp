/*
 * Logs storage messages under DATA; any level below 2, even 0, becomes a warning.
 */
#include "data/DataStorage.h"

#include "platform/engine/Log.h"

namespace Tillbrook::Game::detail {

void StorageLog(int level, const std::string& message) {
  if (level >= 2)
    Platform::Log::Error("DATA", message);
  else
    Platform::Log::Warning("DATA", message);
}

}  // namespace Tillbrook::Game::detail
