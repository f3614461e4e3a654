#pragma once
// The reward card's rules in a round. At set-up the prize goes under one field card (the given
// one, or one of the five most covered, drawn at random; with a door, one of its first door's key
// cards, and none at all when that door needs fewer keys than it has key cards). After the level
// start the reward card slides under it; when that card leaves the field the prize is found, once:
// the reward card opens and the booster module keeps the prize. Undo never takes the prize back.
#include <functional>
#include <memory>

#include "game/mechanics/RewardCardMechanic.h"
#include "game/mechanics/round/BaseMechanicsView.h"
#include "game/mechanics/round/MechanicsRoundContext.h"
#include "game/table/BaseCard.h"

namespace Tillbrook::Game {

class RewardCardMechanicRules : public RewardCardMechanicModel {
 public:
  void Init(const MechanicsRoundContext& context) override;
  void ProcessAction(const std::shared_ptr<BaseAction>& action) override;
  void Destroy() override;

  CardPtr FindSuitableRelativeCard() const;
  // Queues the reward card's slide under its card; `onCompleted` runs at once without one.
  void ShowAddCardAnimation(std::function<void()> onCompleted);

  const CardPtr& RelativeCard() const { return relativeCard_; }
  const CardPtr& GetRewardCard() const { return rewardCard_; }
  bool Found() const { return isHappenOnce_; }

 private:
  MechanicsRoundContext context_;
  CardPtr rewardCard_;
  CardPtr relativeCard_;
  bool isHappenOnce_ = false;
};

// The reward card's view: it brings the reward card in after the level start.
class RewardCardMechanicView : public BaseMechanicsView {
 public:
  static constexpr const char* kTemplateName = "RewardCardMechanicView";
  std::string ClassName() const override { return "RewardCardMechanicView"; }
  static std::shared_ptr<Platform::SceneObject> Create(Platform::SceneObject* parent);

  void Hide() override {}
  void ShowPrepareAnimationAfterCardsPlaced(std::function<void()> onCompleted) override;
  void ShowPrepareAnimationAfterStartAnimationCompleted(std::function<void()> onCompleted) override;
};

}  // namespace Tillbrook::Game
