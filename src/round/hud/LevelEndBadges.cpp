/*
 * Keeps the badge builders in one map shared by the whole program and counts a balance badge from
 * its old value to its new one. Init must come before AnimateProgress, because the count reads the
 * data stored there.
 */
#include "round/hud/LevelEndBadges.h"

#include <cmath>

namespace Tillbrook::Game {
namespace {
std::map<std::string, LevelEndBadgeTemplates::Builder>& Builders() {
  static std::map<std::string, LevelEndBadgeTemplates::Builder> builders;
  return builders;
}
}  // namespace

void LevelEndBadgeTemplates::Register(const std::string& name, Builder builder) {
  // An empty builder is ignored, so Create never calls one; registering a name again replaces its
  // builder.
  if (builder) Builders()[name] = std::move(builder);
}

bool LevelEndBadgeTemplates::Has(const std::string& name) { return Builders().count(name) != 0; }

std::shared_ptr<Platform::SceneObject> LevelEndBadgeTemplates::Create(const std::string& name, Platform::SceneObject* parent) {
  const auto it = Builders().find(name);
  return it == Builders().end() ? nullptr : it->second(parent);
}

void LevelEndBadgeTemplates::Clear() { Builders().clear(); }

void CountingEventBadgeEndLevel::Display(int32_t value) {
  shown_ = value;
  ShowBalance(value);
}

void CountingEventBadgeEndLevel::Init(const EventBadgeInDialogData& data, int32_t, bool) {
  data_ = data;
  Display(data.prevMultiplier);
  ShowGain(data.newMultiplier - data.prevMultiplier);
}

void CountingEventBadgeEndLevel::AnimateProgress() { StartRoutine(Count(), "CountingEventBadgeEndLevel.Count"); }

Platform::Routine CountingEventBadgeEndLevel::Count() {
  const int32_t from = data_.prevMultiplier, to = data_.newMultiplier;
  constexpr int kSteps = 12;
  for (int i = 1; i < kSteps; ++i) {
    co_await Platform::Seconds{kCountSeconds / kSteps};
    // Each step is worked out from the start, so rounding does not add up: from 0 to 5, step 1
    // shows 0 and step 2 shows 1.
    Display(from + static_cast<int32_t>(std::lround(static_cast<double>(to - from) * i / kSteps)));
  }
  Display(to);
}

}  // namespace Tillbrook::Game
