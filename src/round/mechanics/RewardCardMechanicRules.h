#pragma once
// The reward card's rules in a round. At set-up the prize goes under one field card (the given
// one, or one of the five most covered, drawn at random; with a door, one of its first door's key
// cards, and none at all when that door needs fewer keys than it has key cards). After the level
// start the reward card slides under it; when that card leaves the field the prize is found, once:
// the reward card opens and the booster module keeps the prize. Undo never takes the prize back.
#include <functional>
#include <map>
#include <memory>

#include "data/EventRecords.h"
#include "game/mechanics/RewardCardMechanic.h"
#include "game/table/BaseCard.h"
#include "round/mechanics/BaseMechanicsView.h"
#include "round/mechanics/MechanicsRoundContext.h"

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

// The reward card's view: it makes the prize's icon from the template of the prize's reward type
// when it gets its model, and brings the reward card in after the level start.
class RewardCardMechanicView : public BaseMechanicsView {
 public:
  static constexpr const char* kTemplateName = "RewardCardMechanicView";
  // Makes a reward view item for the reward under the parent and answers its object.
  using RewardViewItemMaker = std::function<Platform::SceneObject*(Platform::SceneObject& parent, const RewardData& reward)>;
  using RewardViewItemMap = std::map<RewardTypes, RewardViewItemMaker>;

  std::string ClassName() const override { return "RewardCardMechanicView"; }
  // The view's template: `map` holds the icon templates by reward type.
  static std::shared_ptr<Platform::SceneObject> CreateWith(Platform::SceneObject* parent, RewardViewItemMap map);
  // Without icon templates: the reward card shows its text alone.
  static std::shared_ptr<Platform::SceneObject> Create(Platform::SceneObject* parent) { return CreateWith(parent, {}); }

  RewardViewItemMap map_;

  void SetModel(std::shared_ptr<BaseMechanicsModel> model) override;

  void Hide() override {}
  void ShowPrepareAnimationAfterCardsPlaced(std::function<void()> onCompleted) override;
  void ShowPrepareAnimationAfterStartAnimationCompleted(std::function<void()> onCompleted) override;

 private:
  void OnModelSet();
};

}  // namespace Tillbrook::Game
