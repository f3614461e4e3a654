#pragma once
// Pick-a-card reward cards: a card flies in from where it was dealt, shows one reward face down,
// and opens as the chosen one (drawn over its neighbours), as lost, or is disabled. The dialogs that
// deal the cards and grant the chosen reward belong to their features.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "economy/rewards/views/RewardViewItem.h"
#include "platform/engine/Routine.h"

namespace Platform {
class Canvas;
class ClipPlayer;
class TextLabel;
}  // namespace Platform

namespace Tillbrook::Game {

class DialogsRewardCard : public Platform::Component {
 public:
  static constexpr float kFlySeconds = 0.4f;
  std::string ClassName() const override { return "DialogsRewardCard"; }

  Platform::Handle<Platform::ClipPlayer> positionAnimation_;  // "Appear", "Idle"
  Platform::Handle<Platform::ClipPlayer> rotationAnimation_;  // "Disable", "OpenAsLost", the opening clips
  Platform::Handle<Platform::SceneObject> positionContainer_;
  Platform::Handle<Platform::TextLabel> valueText_;
  Platform::Handle<RewardViewItem> rewardViewItem_;
  std::shared_ptr<const RewardImageMapConfig> rewardsImageConfig_ = RewardImageMapConfig::Placeholder();
  Platform::Handle<Platform::Canvas> canvas_;
  bool IsOpen = false;

  virtual void SetReward(const RewardData& rewardData);
  // The moving node at the world position (x, y), its depth kept.
  void SetPosition(Platform::Vector2 spawnPosition);
  // Flies in over 0.4 s and plays "Appear"; the callback runs once both have ended, then "Idle".
  Platform::RoutineHandle Appear(Platform::Vector2 spawnPosition, std::function<void()> callback);
  // Opens as the chosen card ("OpenAsChoice", or "OpenAsSkull" for a card without a reward), drawn
  // over the others; the routine ends with the clip.
  Platform::RoutineHandle OpenAsChose(const std::string& clip);
  void OpenAsLost();
  void Disable();
  const std::string& lastTurn() const { return lastTurn_; }
  bool moving() const { return moving_; }

 private:
  Platform::Routine AppearRoutine(Platform::Vector2 spawnPosition, std::function<void()> callback);
  Platform::Routine OpenRoutine(std::string clip);
  void Turn(const std::string& clip);
  std::string lastTurn_;
  bool moving_ = false;
};

// A card whose coin picture follows the coin reward's key (a small, medium or large heap).
class VariableCoinsDialogRewardCard : public DialogsRewardCard {
 public:
  std::string ClassName() const override { return "VariableCoinsDialogRewardCard"; }
  std::vector<RewardSprite> coinIcons_;
  // A coin reward whose key is an index of the pictures takes that picture; any other goes through
  // the base lookup (a key outside the pictures too).
  void SetReward(const RewardData& rewardData) override;
};

namespace RewardCardLooks {
// A placeholder card under the parent: a plate with the reward item and the clip players.
template <class TCard = DialogsRewardCard>
TCard* Card(Platform::SceneObject& parent, Platform::Vector2 size = {220, 300});
DialogsRewardCard* BuildCard(Platform::SceneObject& parent, Platform::Vector2 size,
                             const std::function<DialogsRewardCard*(Platform::SceneObject&)>& addView);
template <class TCard>
TCard* Card(Platform::SceneObject& parent, Platform::Vector2 size) {
  return static_cast<TCard*>(BuildCard(parent, size, [](Platform::SceneObject& o) { return o.AddComponent<TCard>(); }));
}
}  // namespace RewardCardLooks

}  // namespace Tillbrook::Game
