#include "services/SessionTracker.h"

#include <limits>

namespace Corvanta::Core::Sessions {

Platform::Routine SessionTracker::Init() {
  const std::optional<int32_t> last = load_ ? load_() : std::nullopt;
  const int32_t previous = last && *last > 0 ? *last : 0;
  index_ = previous < std::numeric_limits<int32_t>::max() ? previous + 1 : previous;
  // Saved at once: a launch that dies early still counts, so the next one gets a new number.
  if (save_) save_(index_);
  SetIsInitialized(true);
  return {};
}

}  // namespace Corvanta::Core::Sessions
