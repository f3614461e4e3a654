#pragma once
// Builds the round's tutorial over a regular round's screen: the round's managers, the HUD's
// overlay and buttons as the tips' places, and phantoms of the table's cards drawn on top.
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "round/endround/RoundLearningView.h"
#include "services/AnalyticsEvent.h"

namespace Platform {
class SceneObject;
}

namespace Tillbrook::Game {

class LearningRules;
class RadevoGameScreen;
class TutorialFactory;
class UserProfileData;

struct RoundLearningWiring {
  std::shared_ptr<LearningRules> rules;
  std::shared_ptr<TutorialFactory> tips;
  std::function<int32_t(std::string_view)> cohort;
  std::function<void(const Corvanta::Analytics::HACustomEvent&)> send;
  std::function<int32_t()> currentGladeId;
  std::function<int32_t()> completedLevels;
  std::function<int32_t()> pendingCoins;
  Platform::Event<Platform::SceneObject*, Platform::Vector3>* touches = nullptr;
  // Where a point of the table is on the screen; none without a camera.
  std::function<std::optional<Platform::Vector2>(Platform::Vector3)> screenPointOf;
};

std::shared_ptr<IRoundLearning> MakeRoundLearning(RadevoGameScreen& screen, const RoundLearningWiring& wiring);

}  // namespace Tillbrook::Game
