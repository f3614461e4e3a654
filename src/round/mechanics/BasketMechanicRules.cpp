/*
 * Counts the items each basket has caught and opens or closes the held card to match. Init binds
 * the round's context, resets the counts and locks the held cards; before it, and after Destroy,
 * drops and undos are ignored. A drop from the field goes through ProcessAction to the nearest
 * closed basket, and CheckUndoTrigger takes it back by the card id that basket recorded. Both pass
 * a change of state to OnBasketStateChange, so that card and basket change together.
 */
#include "round/mechanics/BasketMechanicRules.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/KeepUnit.h"
#include "game/cards/CardActionTypes.h"
#include "game/mechanics/FeatureActionInfo.h"
#include "game/mechanics/Mechanic.h"
#include "game/mechanics/MechanicClasses.h"
#include "game/table/CardAction.h"
#include "game/table/CardModel.h"
#include "game/table/CardStorage.h"
#include "game/table/FieldScale.h"
#include "round/mechanics/MechanicEvents.h"

namespace Tillbrook::Game {

void BasketMechanicRules::ScalePositions(float factor) {
  // Once per model: a second set-up of the round (or of a view) must not move the baskets again.
  if (positionsScaled_) return;
  positionsScaled_ = true;
  for (const auto& basket : baskets)
    if (basket) {
      basket->x *= factor;
      basket->y *= factor;
    }
}

void BasketMechanicRules::Init(const MechanicsRoundContext& context) {
  context_ = context;
  bound_ = true;
  // The distance search and the position written into the action both read the scaled places, so
  // the scaling is part of binding.
  ScalePositions(FieldScale::SCALE_FACTOR);
  for (const auto& basket : baskets) {
    if (!basket) continue;
    // amount_ and cardsProcessed_ are reset together because they rise and fall together: one
    // recorded id for each counted item.
    basket->amount_ = 0;
    basket->cardsProcessed_.clear();
    basket->UnlockedByCardId = -1;
    LinkMechanicItem(basket->cardId);
    MechanicEvents::SendActivated(kAnalyticsName, GetMechanicItemId(basket->cardId), std::to_string(basket->size), false);
  }
  // The held cards start locked and closed by their basket, whatever the file's flags say.
  if (context_.cardStorage)
    for (const auto& basket : baskets) {
      if (!basket || basket->unlocked_) continue;
      CardPtr card = context_.cardStorage->GetCardByCardID(basket->cardId);
      if (!BaseCard::IsPresent(card) || !card->Model()) continue;
      Features& f = card->Model()->features;
      f.LockedByFeature = FeatureInfo{Mechanics::BASKET, basket->cardId};
      f.ClosedByFeature = FeatureInfo{Mechanics::BASKET, basket->cardId};
      f.closedByFeatureState = true;
      f.Lock(Mechanics::BASKET);
    }
}

std::vector<Platform::Vector3> BasketMechanicRules::ItemCardPositions() const {
  std::vector<Platform::Vector3> out;
  if (!bound_ || !context_.cardStorage) return out;
  // all_of is also true for an empty list, so a model without baskets returns no places either.
  if (std::all_of(baskets.begin(), baskets.end(), [](const auto& b) { return !b || b->Unlocked(); })) return out;
  // UsedByFeature marks a card that carries an item; the card held under a basket is marked
  // through LockedByFeature and ClosedByFeature instead.
  for (const auto& card : context_.cardStorage->CopyCards(TypesOfCardPlaces::FIELD))
    if (BaseCard::IsPresent(card) && card->Model() && card->Model()->features.UsedByFeature.MechanicsType == Mechanics::BASKET)
      out.push_back(card->WorldPosition());
  return out;
}

std::shared_ptr<BasketModel> BasketMechanicRules::GetClosestBasketForCard(const CardModel& card) const {
  const Platform::Vector3 p = card.GetDefaultPosition();
  std::shared_ptr<BasketModel> best;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (const auto& basket : baskets) {
    if (!basket || basket->Unlocked()) continue;
    // p.z is the same for each basket, so it lengthens the distances without changing which is
    // least. The strict comparison below keeps the earlier basket: for a card at (0, 0, 0),
    // baskets at (3, 4) and (-3, 4) are both 5 away and the first is taken.
    const float d = std::hypot(basket->x - p.x, basket->y - p.y, p.z);
    if (d < bestDistance) {
      bestDistance = d;
      best = basket;
    }
  }
  return best;
}

void BasketMechanicRules::AddItemToBasket(BasketModel& basket, int32_t fromCardId,
                                          const std::function<void(BasketModel&)>& onUnlock,
                                          const std::function<void(BasketModel&, bool)>& onStateChange) {
  if (basket.unlocked_) return;
  ++basket.amount_;
  basket.cardsProcessed_.push_back(fromCardId);
  if (basket.amount_ >= basket.size) {
    // Set before the callbacks, so that they see an open basket. The state change goes first
    // because it frees the held card that onUnlock then opens. With size 3, the third item brings
    // amount_ to 3 and gets here.
    basket.unlocked_ = true;
    basket.UnlockedByCardId = fromCardId;
    if (onStateChange) onStateChange(basket, true);
    if (onUnlock) onUnlock(basket);
  }
}

bool BasketMechanicRules::CheckUndo(BasketModel& basket, int32_t cardId,
                                    const std::function<void(BasketModel&, bool)>& onStateChange) {
  const auto it = std::find(basket.cardsProcessed_.begin(), basket.cardsProcessed_.end(), cardId);
  if (it == basket.cardsProcessed_.end()) return false;
  basket.cardsProcessed_.erase(it);
  --basket.amount_;
  // A full basket of size 3 falls to 2 and closes; one that goes from 2 to 1 was closed already
  // and reports nothing.
  const bool open = basket.amount_ >= basket.size;
  if (open != basket.unlocked_) {
    basket.unlocked_ = open;
    if (onStateChange) onStateChange(basket, open);
  }
  return true;
}

void BasketMechanicRules::OnBasketStateChange(BasketModel& basket, bool opened) {
  // The mechanics manager opens, or locks and closes, the cards the basket holds.
  ChangeState(opened, basket.cardId);
  // The last argument is true here, where a basket closes again, and false for the activation sent
  // by Init.
  if (!opened) MechanicEvents::SendActivated(kAnalyticsName, GetMechanicItemId(basket.cardId), std::to_string(basket.size), true);
}

void BasketMechanicRules::OnBasketUnlock(BasketModel& basket) {
  // The held card opens within the drop that filled the basket.
  if (context_.openCardsByIds) context_.openCardsByIds({basket.cardId}, Mechanics::BASKET, current_);
  MechanicEvents::SendCompleted(kAnalyticsName, GetMechanicItemId(basket.cardId));
}

void BasketMechanicRules::ProcessAction(const std::shared_ptr<BaseAction>& base) {
  if (!bound_ || !base || base->type != CardActionTypes::DROP_CARD_FROM_FIELD) return;
  auto* action = dynamic_cast<CardAction*>(base.get());
  if (!action || ActionHasSameFeatureInfo(*action)) return;
  const CardPtr card = action->GetFirstCard();
  if (!card || !card->Model() || card->Model()->features.UsedByFeature.MechanicsType != Mechanics::BASKET) return;
  const auto basket = GetClosestBasketForCard(*card->Model());
  // Every basket open: the item goes nowhere and the drop is a plain one.
  if (!basket) return;
  // OnBasketUnlock passes this action on when it opens the held card, so it must be set before the
  // item goes in. It is released right after, as it has no meaning outside this drop.
  current_ = base;
  AddItemToBasket(
      *basket, card->Model()->id, [this](BasketModel& b) { OnBasketUnlock(b); },
      [this](BasketModel& b, bool opened) { OnBasketStateChange(b, opened); });
  current_.reset();
  // Tells whoever reads the action where the item went: the basket's scaled place, and the held
  // card's id, which serves as the basket's id.
  auto info = std::make_shared<FeatureActionInfo>();
  info->Position = Platform::Vector2(basket->x, basket->y);
  info->MechanicsType = Mechanics::BASKET;
  info->MechanicsItemId = basket->cardId;
  action->featureActionInfo = info;
}

void BasketMechanicRules::CheckUndoTrigger(const std::shared_ptr<BaseAction>& base) {
  if (!bound_ || !base || base->type != CardActionTypes::DROP_CARD_FROM_FIELD) return;
  auto* action = dynamic_cast<CardAction*>(base.get());
  if (!action) return;
  const CardPtr card = action->GetFirstCard();
  if (!card || !card->Model()) return;
  // The recorded ids are searched, not the distances, since the nearest closed basket may be
  // another one by now. A drop fills one basket, so the first match ends the search.
  for (const auto& basket : baskets)
    if (basket && CheckUndo(*basket, card->Model()->id, [this](BasketModel& b, bool opened) { OnBasketStateChange(b, opened); }))
      break;
}

void BasketMechanicRules::Destroy() {
  bound_ = false;
  current_.reset();
  context_ = MechanicsRoundContext{};
  BasketMechanicsModel::Destroy();
}

namespace {
// Constructing this constant registers the factory during static initialisation; each call of the
// factory makes a new rules object.
const MechanicRulesRegistration kBasketMechanicRulesRules(Mechanics::BASKET, []() -> std::shared_ptr<BaseMechanicsModel> {
  return std::make_shared<BasketMechanicRules>();
});
const MechanicClasses::Registration kBasketMechanicRulesRuns(Mechanics::BASKET);
}  // namespace

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(BasketMechanicRules)
