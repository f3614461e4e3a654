#pragma once
// The basket mechanic's rules in a round. A basket sits on a field card and keeps it closed and
// locked; the cards that carry an item (an apple) send it, when played from the field, into the
// nearest basket still closed. A basket that has caught its size opens: the card under it is
// freed and opened within the same drop. Undo takes the item back out, and a basket below its
// size closes again.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "game/mechanics/MechanicModels.h"
#include "game/table/BaseCard.h"
#include "round/mechanics/MechanicsRoundContext.h"

namespace Tillbrook::Game {

class CardAction;
class CardModel;

class BasketMechanicRules : public BasketMechanicsModel {
 public:
  static constexpr const char* kAnalyticsName = "basket";

  void Init(const MechanicsRoundContext& context) override;
  void ProcessAction(const std::shared_ptr<BaseAction>& action) override;
  void CheckUndoTrigger(const std::shared_ptr<BaseAction>& action) override;
  void Destroy() override;

  // The closed basket nearest to the card's place (the earlier one of equal distances), or none.
  std::shared_ptr<BasketModel> GetClosestBasketForCard(const CardModel& card) const;
  // An item into the basket: counts it and opens the basket at its size (then `onUnlock` runs).
  // An open basket takes nothing.
  static void AddItemToBasket(BasketModel& basket, int32_t fromCardId, const std::function<void(BasketModel&)>& onUnlock,
                              const std::function<void(BasketModel&, bool)>& onStateChange);
  // Takes the card's item back out; false when the basket never caught it.
  static bool CheckUndo(BasketModel& basket, int32_t cardId, const std::function<void(BasketModel&, bool)>& onStateChange);

  // The world places of the field cards that still carry an item while some basket waits for one.
  std::vector<Platform::Vector3> ItemCardPositions() const;

  // The baskets' places are on the table (scaled once by the view); the view marks it.
  bool PositionsScaled() const { return positionsScaled_; }
  void ScalePositions(float factor);

 private:
  void OnBasketStateChange(BasketModel& basket, bool opened);
  void OnBasketUnlock(BasketModel& basket);

  bool bound_ = false;
  bool positionsScaled_ = false;
  MechanicsRoundContext context_;
  std::shared_ptr<BaseAction> current_;  // the drop being processed
};

}  // namespace Tillbrook::Game
