/*
 * Maps the type string of a card action to the animation that plays it, handing over the card
 * storage, layers, routine host and touch lock it was built with. Whether the round has real
 * animations is asked at each call, and the booster-card branch also needs a live host to choose a
 * flight over immediate placement. The tornado and dice animations get both facts and choose for
 * themselves.
 */
#include "round/boosters/BoosterAnimationFactory.h"

#include "game/boosters/BoosterActionTypes.h"
#include "game/cards/CardActionTypes.h"
#include "game/table/CardAction.h"
#include "game/table/CardStorage.h"
#include "game/table/Layers.h"
#include "round/animation/CardAnimationConfigs.h"
#include "round/boosters/BoosterAnimations.h"
#include "round/boosters/BoosterDeckFlights.h"

namespace Tillbrook::Game {

BoosterAnimationFactory::BoosterAnimationFactory(std::shared_ptr<CardStorage> cardStorage, std::shared_ptr<Layers> layers,
                                                 RoutineHostHandle host, Platform::Handle<SceneLockManager> lock,
                                                 bool fastWildCard, Platform::Handle<Platform::SceneObject> overlay)
    : cardStorage_(std::move(cardStorage)),
      layers_(std::move(layers)),
      host_(std::move(host)),
      lock_(std::move(lock)),
      fastWildCard_(fastWildCard),
      overlay_(std::move(overlay)) {}

AnimationPtr BoosterAnimationFactory::CreateAnimationByAction(const BaseAction::ActionPtr& base) {
  // A null action or one that is not a CardAction gives null here, the same answer as an unknown
  // type at the end.
  auto action = std::dynamic_pointer_cast<CardAction>(base);
  if (!action) return nullptr;
  const std::string& type = action->type;
  if (type == CardActionTypes::GET_WILD_CARD)
    return std::make_shared<WildCardAnimation>(action->GetFirstCard(), layers_, fastWildCard_,
                                               CardAnimationConfigs::Current().WildCardConfig);
  const bool real = CardAnimationConfigs::IsReal();
  const bool oneCard = type == BoosterActionTypes::ADD_BOOSTER_TORNADO || type == BoosterActionTypes::ADD_BOOSTER_DICE_CARD;
  if (oneCard || type == BoosterActionTypes::APPLY_BOOSTER_WILDCARD) {
    // Copied because the list is cut and moved below, while the action must keep its own cards.
    CardList cards = action->cards() ? *action->cards() : CardList{};
    if (!real || !host_.get()) return std::make_shared<BoosterCardsIntoDeckAnimation>(std::move(cards), cardStorage_, layers_);
    // The tornado or dice card flies alone; the two wild cards one after the other.
    if (oneCard) {
      if (cards.size() > 1) cards.resize(1);
      return std::make_shared<BoosterCardsFlightAnimation>(std::move(cards), std::vector<std::string>{"AddCardBooster"}, 0.0f,
                                                           layers_, host_);
    }
    return std::make_shared<BoosterCardsFlightAnimation>(
        std::move(cards), std::vector<std::string>{"AddCardBooster1", "AddCardBooster2"}, 0.1f, layers_, host_);
  }
  if (type == BoosterActionTypes::APPLY_BOOSTER_TORNADO) {
    const auto* data = action->DataAs<TornadoSweepData>();
    TornadoSweepData sweep = data ? *data : TornadoSweepData{};
    // Without sweep data the animation still gets the drawn card, but its list of open cards stays
    // empty and nothing is swept.
    if (!data) sweep.TornadoCard = action->GetFirstCard();
    return std::make_shared<TornadoCardsRemoveAnimation>(std::move(sweep), layers_, host_, lock_, real);
  }
  if (type == BoosterActionTypes::APPLY_BOOSTER_EXTRA_CARDS) {
    const auto* added = action->DataAs<CardList>();
    auto extra = std::make_shared<AddBoosterExtraCardsToDeckAnimation>(action->GetFirstCard(), added ? *added : CardList{},
                                                                       cardStorage_, layers_, host_, lock_, real, overlay_);
    // The fade is copied into the animation, so SetBackgroundFade has to be called before the
    // action arrives; a later call reaches only animations made after it.
    extra->SetBackgroundFade(backgroundFade_);
    return extra;
  }
  return nullptr;
}

// Animations already made keep their own references. Booster-card, tornado and dice animations
// made afterwards find no host and take their immediate path.
void BoosterAnimationFactory::Destroy() {
  cardStorage_.reset();
  layers_.reset();
  host_.reset();
}

}  // namespace Tillbrook::Game
