#pragma once
// The bomb card's rules in a round. Each face-up bomb still on the field counts one down for every
// regular drop from the field and every draw (not on a step whose card covered it). A bomb is
// defused by playing it. At 0 it explodes once the card animations of the steps logged so far have
// played, and the round is lost. Before the bombs tick, the deal may give a bomb in danger a chance
// (BombDealSupport). Undo counts back up, never above the start, and brings a played bomb back.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/mechanics/MechanicModels.h"
#include "game/table/BaseCard.h"
#include "platform/engine/Event.h"
#include "round/mechanics/MechanicsRoundContext.h"

namespace Tillbrook::Game {

class BombCard;
class CardAction;

class BombCardMechanicRules : public BombCardMechanicModel {
 public:
  static constexpr const char* kAnalyticsName = "bomb_card";
  static constexpr float DEFEAT_GAME_SUPPORT = 0.85f;

  void Init(const MechanicsRoundContext& context) override;
  void ProcessAction(const std::shared_ptr<BaseAction>& action) override;
  void CheckUndoTrigger(const std::shared_ptr<BaseAction>& action) override;
  void Destroy() override;

  // The bombs still in play, in the order they are considered.
  const std::vector<int32_t>& OperableCards() const { return operableCards_; }
  // The bomb's counter now, or -1 for a card that is no bomb of this mechanic.
  int32_t CounterOf(int32_t cardId) const;
  bool IsExploded() const { return isExploded_; }
  float ChanceOf(const CardPtr& bomb) const;
  // The drawn chance of the defeat rule; 0 until drawn.
  float LastBombChance() const { return changeToFitLastBombCardChance_; }
  int32_t SuitableCount(int32_t cardId) const;

  // Any of the actions is one the explosion waits for.
  static bool HasAction(const std::vector<std::string>& types);
  static const std::vector<std::string>& ActionsOfEndingGame();

 private:
  std::shared_ptr<BombCard> Bomb(int32_t id) const;
  void TryChangeCards(CardAction& action);
  void OnNotifierOfAnimationComplete();
  void OnBombExploded(BombCard& bomb);
  void Subscribe();
  void Unsubscribe();
  void Log(const std::string& type, const CardPtr& card);

  bool bound_ = false;
  MechanicsRoundContext context_;
  std::vector<int32_t> operableCards_;
  std::map<int32_t, int32_t> operableCounters_;
  std::map<int32_t, int32_t> maxCounters_;
  std::map<int32_t, int32_t> suitableCards_;
  bool isExploded_ = false;
  float changeToFitLastBombCardChance_ = 0;
  Platform::HandlerId completedHandler_ = 0;
};

}  // namespace Tillbrook::Game
