#pragma once
// The wild card's mechanic in a round (the manager adds it when the layout holds a wild card):
// analytics of its wild cards only.
#include "round/mechanics/MechanicsManager.h"
#include "round/mechanics/TrackedCardMechanicRules.h"

namespace Tillbrook::Game {

class WildCardMechanicRules : public WildCardMechanicModel {
 public:
  static constexpr const char* kAnalyticsName = "wild_card";

  void Init(const MechanicsRoundContext& context) override { analytics_.Bind(context.cardStorage); }
  void ProcessAction(const std::shared_ptr<BaseAction>& action) override { analytics_.ProcessAction(action); }
  void CheckUndoTrigger(const std::shared_ptr<BaseAction>& action) override { analytics_.CheckUndoTrigger(action); }
  void Destroy() override {
    analytics_.Unbind();
    WildCardMechanicModel::Destroy();
  }

 private:
  TrackedCardAnalytics analytics_{CARD_TYPE::WILD_CARD, kAnalyticsName};
};

}  // namespace Tillbrook::Game
