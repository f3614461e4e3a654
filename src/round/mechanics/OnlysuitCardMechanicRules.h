#pragma once
// The only-suit card's mechanic in a round: analytics of its only-suit cards only (the cards fit by
// suit through the table's own rules).
#include "game/mechanics/MechanicModels.h"
#include "round/mechanics/TrackedCardMechanicRules.h"

namespace Tillbrook::Game {

class OnlysuitCardMechanicRules : public OnlysuitCardMechanicModel {
 public:
  static constexpr const char* kAnalyticsName = "onlysuit_card";

  void Init(const MechanicsRoundContext& context) override { analytics_.Bind(context.cardStorage); }
  void ProcessAction(const std::shared_ptr<BaseAction>& action) override { analytics_.ProcessAction(action); }
  void CheckUndoTrigger(const std::shared_ptr<BaseAction>& action) override { analytics_.CheckUndoTrigger(action); }
  void Destroy() override {
    analytics_.Unbind();
    OnlysuitCardMechanicModel::Destroy();
  }

 private:
  TrackedCardAnalytics analytics_{CARD_TYPE::ONLY_SUIT_CARD, kAnalyticsName};
};

}  // namespace Tillbrook::Game
