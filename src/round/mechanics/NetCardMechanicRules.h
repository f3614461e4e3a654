#pragma once
// The net card's rules in a round. A net card is caught in a net as soon as it gets its value (the
// card object locks it); the net shows when the card lies free at the start or a drop uncovers it.
// A tap on a netted card that fits the open card cuts the net with that card: the open card is
// spent (it goes to the cloud, an emptied open deck takes the deck's top card) and the net card
// stays, free. Boosters and events remove the net alone, or the whole card. Undo nets the card
// again and brings back the very card the cut spent.
#include <memory>

#include "game/mechanics/MechanicModels.h"
#include "game/table/BaseCard.h"
#include "round/mechanics/MechanicsRoundContext.h"

namespace Tillbrook::Game {

class CardAction;

class NetCardMechanicRules : public NetCardMechanicsModel {
 public:
  static constexpr const char* kAnalyticsName = "net_card";

  void Init(const MechanicsRoundContext& context) override;
  void ProcessAction(const std::shared_ptr<BaseAction>& action) override;
  void CheckUndoTrigger(const std::shared_ptr<BaseAction>& action) override;
  void Destroy() override;

  static void LockCard(const CardPtr& card);
  // True when the net was there to take off.
  static bool UnlockCard(const CardPtr& card);

 private:
  void TryAddNetToAppearedOpenCards();
  void TryAddNetToOpenedCards(const BaseAction& drop);
  void AddNet(const CardPtr& card);
  void CutNet(CardAction& action, const CardPtr& card);

  bool bound_ = false;
  MechanicsRoundContext context_;
};

}  // namespace Tillbrook::Game
