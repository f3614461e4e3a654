#pragma once
// The reward card: a prize hidden under one field card, found when that card leaves the field.
// Level files never carry it: the level start adds it to a round for which the booster module has
// set up a pending prize. Its rules are in round/mechanics.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/mechanics/BaseMechanicsModel.h"
#include "platform/engine/SceneObject.h"

namespace Tillbrook::Game {

class BaseCard;

class RewardCardMechanicModel : public BaseMechanicsModel {
 public:
  // The card to hide the prize under; 0 lets the rules choose one.
  int32_t RelativeCardId = 0;
  // The prize, as the profile's reward record holds it (kind, amount, key).
  int32_t RewardType = 0;
  int32_t RewardCount = 0;
  std::string RewardKey;
  // Called once, when the prize is found.
  std::function<void()> OnRewardIsFoundCallback;

  Mechanics MechanicsType() const override { return Mechanics::REWARD_CARD; }
  const std::vector<std::string>& ActionTypesTriggers() const override;
  // Destroys the prize icon, then the base.
  void Destroy() override;

  // The prize icon (a reward view item's object) the view made for the prize; none when the prize
  // has no picture: the reward card then shows its text alone.
  void SetCurrentRewardAsset(Platform::Handle<Platform::SceneObject> viewItem) { currentViewItem_ = std::move(viewItem); }
  const Platform::Handle<Platform::SceneObject>& CurrentRewardAsset() const { return currentViewItem_; }

  // A new model, with the rules when this build has them.
  static std::shared_ptr<RewardCardMechanicModel> Create();

 private:
  Platform::Handle<Platform::SceneObject> currentViewItem_;
};

// The data of "SHOW_REWARD_CARD_HIDING": the reward card slides under the relative card; the
// callback lets the level start go on.
struct RewardCardAnimationData {
  std::shared_ptr<BaseCard> RewardCard;
  std::shared_ptr<BaseCard> RelativeCard;
  std::function<void()> Callback;
};

}  // namespace Tillbrook::Game
