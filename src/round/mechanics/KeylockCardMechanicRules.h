#pragma once
// The keylock card's rules in a round. Keys and locks fit no card. A tap on an uncovered key opens
// the nearest free lock (nearest to the key, ties by layout y): both leave the field for the cloud
// and the cards either covered open, in one undoable step. A tap on a lock, or on a key while no
// lock is free, only shakes the card. Undo brings both back over their cards.
#include <memory>

#include "game/mechanics/MechanicModels.h"
#include "game/table/BaseCard.h"
#include "round/mechanics/MechanicsRoundContext.h"

namespace Tillbrook::Game {

class KeylockCardMechanicRules : public KeylockCardMechanicsModel {
 public:
  static constexpr const char* kAnalyticsName = "keylock_card";

  void Init(const MechanicsRoundContext& context) override;
  void ProcessAction(const std::shared_ptr<BaseAction>& action) override;
  void CheckUndoTrigger(const std::shared_ptr<BaseAction>& action) override;
  void Destroy() override;

  // The free locks of the field (uncovered, no mechanic holds them), nearest to `key` first.
  CardList GetOpenedLockCards(const CardPtr& key) const;

 private:
  void TouchedKey(const CardPtr& key);
  void OpenLock(const CardPtr& key, const CardPtr& lock);
  void ShakeUnsuitable(const CardPtr& card);

  bool bound_ = false;
  MechanicsRoundContext context_;
};

}  // namespace Tillbrook::Game
