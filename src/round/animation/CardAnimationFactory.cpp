#include "round/animation/CardAnimationFactory.h"

#include "core/SceneLockManager.h"
#include "game/cards/CardActionTypes.h"
#include "game/mechanics/FeatureActionInfo.h"
#include "game/table/CardStorage.h"
#include "game/table/Cards.h"
#include "game/table/CardsOrderInLayerManager.h"
#include "game/table/DroppedCardsCounter.h"
#include "game/table/Layers.h"
#include "game/table/UnlockedCardManager.h"
#include "round/animation/AnimationData.h"
#include "round/animation/CardAnimationConfigs.h"
#include "round/animation/CardMoveAnimations.h"
#include "round/animation/CardStepTools.h"
#include "round/animation/CardSteps.h"
#include "round/animation/DealAnimations.h"
#include "round/animation/DeckAnimations.h"
#include "round/animation/DropCardAnimationData.h"
#include "round/animation/FieldAnimations.h"
#include "round/animation/MagnetCardAnimations.h"
#include "round/animation/ManagedCardAnimation.h"
#include "round/animation/NetCardAnimations.h"
#include "round/animation/NextFrameAnimation.h"
#include "round/animation/PhantomCardAnimations.h"
#include "round/animation/ShakeAnimations.h"
#include "ui/views/DummyAnimation.h"
#include "ui/views/FXAction.h"
#include "ui/views/TimeIntervalAnimation.h"

namespace Tillbrook::Game {

namespace {

using CardMoves::Alive;
using namespace CardStepTools;

// Puts the card at a point of the table, whichever container it hangs under.
void PlaceAt(const CardPtr& card, Platform::Vector3 world) {
  // The card keeps a position relative to its parent, so the world point is converted by taking
  // off the parent's origin and dividing by its scale. With a parent at x = 2 and scale 0.5, world
  // x = 3 becomes local (3 - 2) * 2 = 2. A card without a parent takes the world point as it is.
  if (!Alive(card)) return;
  Platform::Vector3 local = world;
  if (auto parent = card->Parent()) {
    // A parent scaled to zero counts as scale 1, which avoids a division by zero.
    const float scale = parent->scale != 0.0f ? parent->scale : 1.0f;
    local = (world - parent->origin) * (1.0f / scale);
  }
  const Platform::Vector3 now = card->LocalPosition();
  // A card already exactly on its point is left alone, so laying out a settled table again does
  // not place it anew.
  if (now.x == local.x && now.y == local.y && now.z == local.z) return;
  card->PutInPlace(local);
}

}  // namespace

// Lays the deck and the open deck out at rest from what the storage holds now. It uses the same
// offset and draw-order functions as MoveCardsIntoDeckAnimation, so both agree on where a deck
// card belongs. The deck and open deck layers must exist if their piles hold cards.
void CardAnimationFactory::PlaceCards(const CardStorage& storage, const Layers& layers) {
  // The deck's cards lie in its row, the top one drawn highest, and belong to the deck keeper, so a
  // real card move of the same round finds them there; a card added later, such as a streak
  // reward, gets its order from its place in the pile.
  const CardList& deck = storage.GetCards(TypesOfCardPlaces::DECK);
  auto& keeper = CardsInDeckAnimationManager::Instance();
  int32_t fromTop = 0;
  // The back of the list is the top of the deck, so the walk runs in reverse: in a deck of three,
  // the last card gets fromTop 0 and the first gets 2. The loop header counts a skipped card too,
  // so the cards below it keep the places that their position in the pile gives them.
  for (auto it = deck.rbegin(); it != deck.rend(); ++it, ++fromTop) {
    const CardPtr& card = *it;
    if (!Alive(card)) continue;
    keeper.RegisterCardInDeck(card);
    // The offset is local to the deck layer. It goes through world space because the card may hang
    // under another container, and PlaceAt converts it back for whichever parent that is.
    PlaceAt(card, layers.deck->ToWorld(Platform::Vector3(MoveCardsIntoDeckAnimation::TargetLocalX(fromTop), 0, 0)));
    const int32_t order = MoveCardsIntoDeckAnimation::DrawOrder(fromTop, static_cast<int32_t>(deck.size()));
    if (card->GetOrderIndex() != order) card->SetOrderIndex(order);
  }
  for (const auto& c : storage.GetCards(TypesOfCardPlaces::OPEN_DECK)) PlaceAt(c, layers.openDeck->origin);
}

// The camera, level model, round taps, streak reward origin and reward flight counter are not
// passed here. They are separate members that StepParts reads each time a step is made.
CardAnimationFactory::CardAnimationFactory(std::shared_ptr<CardStorage> cardStorage, std::shared_ptr<Layers> layers,
                                           std::shared_ptr<UnlockedCardManager> unlockedCardManager,
                                           std::shared_ptr<DroppedCardsCounter> droppedCardsCounter,
                                           RoutineHostHandle routineManager, Platform::Handle<SceneLockManager> sceneLockManager)
    : cardStorage_(std::move(cardStorage)),
      layers_(std::move(layers)),
      unlockedCardManager_(std::move(unlockedCardManager)),
      droppedCardsCounter_(std::move(droppedCardsCounter)),
      routineManager_(std::move(routineManager)),
      sceneLockManager_(std::move(sceneLockManager)) {}

// Only the card at the back of the deck, its top, may take taps. In a deck of four, indexes 0 to 2
// are disabled and index 3 is enabled. The whole pile is gone through each time, so a card that
// has just been covered loses its touch in the same call; an empty deck changes nothing.
void CardAnimationFactory::SetLastCardToTouchable(CardStorage& storage) {
  const CardList& deck = storage.GetCards(TypesOfCardPlaces::DECK);
  for (size_t i = 0; i < deck.size(); ++i) {
    if (!Alive(deck[i])) continue;
    if (i + 1 == deck.size())
      deck[i]->TouchEnable();
    else
      deck[i]->TouchDisable();
  }
}

// Shows only the last card of the open deck and hides those under it. Since it goes by the
// storage, the same call serves a draw and its undo: once a drawn card has left the pile, the card
// beneath becomes the last and is shown again.
void CardAnimationFactory::SettleOpenDeck(CardStorage& storage) {
  const CardList& open = storage.GetCards(TypesOfCardPlaces::OPEN_DECK);
  for (size_t i = 0; i < open.size(); ++i) {
    if (!Alive(open[i])) continue;
    if (i + 1 == open.size())
      open[i]->Show();
    else
      open[i]->Hide();
  }
}

// Picks the animation for one action and does not return null, since CreateInstant ends the chain
// with a DummyAnimation.
AnimationPtr CardAnimationFactory::CreateAnimationByAction(const BaseAction::ActionPtr& base) {
  auto action = std::dynamic_pointer_cast<CardAction>(base);
  // The exact type is required, so an action of a class derived from CardAction gets a dummy here.
  // A null base fails the cast first, which keeps typeid from dereferencing it.
  if (!action || typeid(*base) != typeid(CardAction)) return std::make_shared<DummyAnimation>();
  const std::string& type = action->type;
  // Boosters are asked before the mode is looked at, so a booster's animation replaces the
  // ordinary step in Real and Instant rounds alike. A null answer means the action is not theirs
  // and the search goes on.
  if (boosterAnimationFactory_)
    if (AnimationPtr booster = boosterAnimationFactory_->CreateAnimationByAction(action)) return booster;
  // A tip's demonstration flies its phantom in every mode: the phantom is no card of the round.
  if (type == CardActionTypes::DROP_PHANTOM_CARD_FROM_FIELD || type == CardActionTypes::MOVE_PHANTOM_CARD_FROM_DECK_TO_OPEN_DECK)
    return std::make_shared<PhantomCardFlightAnimation>(
        action->GetFirstCard(), layers_, type == CardActionTypes::MOVE_PHANTOM_CARD_FROM_DECK_TO_OPEN_DECK, routineManager_);
  if (CardAnimationConfigs::IsReal())
    if (AnimationPtr real = CreateReal(action)) return real;
  return CreateInstant(action);
}

// A round without a counter reports a chain of 0, so the drop steps need no check of their own.
int32_t CardStepParts::ChainLength() const { return droppedCardsCounter ? droppedCardsCounter->GetChainLength() : 0; }

namespace {

// Chooses among three flights: away from the table when the target is CLOUD, a magnet's pull, or
// the ordinary drop. The cards that the drop frees are read from the OPEN_CARDS sub-action in each
// case, so that they open as part of the same animation.
AnimationPtr DropCardFromFieldStep(const CardStepParts& p, const std::shared_ptr<CardAction>& action) {
  const auto* target = action->DataAs<CardActionData>();
  const auto& info = action->featureActionInfo;
  if (target && target->TargetPlace == TypesOfCardPlaces::CLOUD) {
    // The basket's own pieces join the throw with the basket mechanic's animations.
    std::vector<std::shared_ptr<BaseAnimation>> children;
    children.push_back(
        std::make_shared<OpenCardsAnimation>(SubActionCards(*action, CardActionTypes::OPEN_CARDS), false, false, false));
    // A tornado sends the card only to the right; any other reason leaves the direction open. This
    // branch returns before the null check on the card below.
    return std::make_shared<FlyAwayCardAnimation>(
        action->GetFirstCard(), std::move(children),
        target->DropCardReason == DropCardReason::Tornado ? FlyingAwayDirection::OnlyRight : FlyingAwayDirection::None);
  }
  // A basket's drop flies as any drop; its mechanic adds the rest beside it.
  const CardPtr card = action->GetFirstCard();
  if (!card) return nullptr;
  const auto* drop = action->DataAs<DropCardAnimationData>();
  // The position recorded in the action is preferred as the start of the flight. Without that data
  // the flight starts from where the card is when the step is made.
  const Platform::Vector3 start = drop ? drop->originalPosition : card->WorldPosition();
  // The player's magnet that starts a pull stays flying on the open deck until the pull ends.
  if (info && info->MechanicsType == Mechanics::MAGNET_CARD)
    return std::make_shared<DropMagnetCardAndOpenCardsAnimation>(
        card, start, true, SubActionCards(*action, CardActionTypes::OPEN_CARDS), p.layers, p.camera, p.ChainLength());
  // Only a lock supplies an offset, taken from its own x and y with z at 0; for other mechanics
  // the vector keeps its default.
  Platform::Vector3 extra;
  if (info && info->MechanicsType == Mechanics::LOCK) extra = Platform::Vector3(info->Position.x, info->Position.y, 0);
  // The card a basket held opens a moment after the others, once the basket has let it go.
  std::vector<int32_t> delayed;
  // The list names the held card by its item id. DelayByBasket is passed with every drop, but the
  // list is filled only for a basket.
  if (info && info->MechanicsType == Mechanics::BASKET) delayed.push_back(info->MechanicsItemId);
  return std::make_shared<DropAndOpenCardAnimation>(card, start, SubActionCards(*action, CardActionTypes::OPEN_CARDS), p.layers,
                                                    p.ChainLength(), p.camera, extra, std::move(delayed),
                                                    CardAnimationConfigs::Current().OpeningOfCard.DelayByBasket);
}

// The first card must really be a BonusCard. Otherwise the null answer sends the action to
// DropBonusAtOnce, which works with any card.
AnimationPtr DropBonusCardFromFieldStep(const CardStepParts& p, const std::shared_ptr<CardAction>& action) {
  auto bonus = std::dynamic_pointer_cast<BonusCard>(action->GetFirstCard());
  if (!bonus) return nullptr;
  const auto* drop = action->DataAs<DropCardAnimationData>();
  // This game has no duel screen, where the cards would be given at once.
  return std::make_shared<DropBonusCardAnimation>(bonus, FirstSubActionCards(*action, CardActionTypes::ADD_CARDS_TO_DECK),
                                                  FirstSubActionCards(*action, CardActionTypes::OPEN_CARDS), p.layers,
                                                  p.cardStorage, p.camera, p.roundTaps,
                                                  drop ? drop->originalPosition : bonus->WorldPosition(), p.routines, false);
}

AnimationPtr RemoveCardFromFlyingQueueStep(const CardStepParts& p, const std::shared_ptr<CardAction>& action) {
  return std::make_shared<RemoveCardFromFlyingQueue>(action->GetFirstCard());
}

AnimationPtr MoveCardFromDeckToOpenDeckStep(const CardStepParts& p, const std::shared_ptr<CardAction>& action) {
  return std::make_shared<MoveFromDeckToOpenDeckAnimation>(action->GetFirstCard(), p.layers);
}

// Both lists are copied when the step is made, so later changes to the deck pile do not reach the
// animation. Missing cards or a missing storage become empty lists.
AnimationPtr AddCardsToDeckStep(const CardStepParts& p, const std::shared_ptr<CardAction>& action) {
  return std::make_shared<AddMoreCardsAnimation>(action->cards() ? *action->cards() : CardList{},
                                                 p.cardStorage ? p.cardStorage->GetCards(TypesOfCardPlaces::DECK) : CardList{},
                                                 p.layers, false);
}

// Without a model this answers with a dummy instead of null, so CreateAnimationByAction stops
// here; PrepareLocationAtOnce would give a dummy too.
AnimationPtr PrepareLocationCardsStep(const CardStepParts& p, const std::shared_ptr<CardAction>& action) {
  const auto* model = action->DataAs<PrepareCardsAnimationModel>();
  if (!model) return std::make_shared<DummyAnimation>();
  return std::make_shared<PrepareCardsAnimation>(model->cardsOnField, model->cardsInHand, p.levelModel.get(), p.camera, p.layers,
                                                 p.sceneLock);
}

// The opened cards are asked for when the step is made, so the unlocked-card manager must already
// know the dealt field by then.
AnimationPtr PrepareOpenedCardsStep(const CardStepParts& p, const std::shared_ptr<CardAction>& action) {
  auto prepare = std::make_shared<PrepareOpenedCardsAnimation>(
      p.unlockedCardManager ? p.unlockedCardManager->GetAllOpenedCard() : CardList{}, p.sceneLock);
  // The nets of the cards with an extra lock come in beside the turning.
  CardList netted;
  if (p.cardStorage)
    for (const auto& c : p.cardStorage->GetCards(TypesOfCardPlaces::FIELD))
      if (Alive(c) && c->Model() && c->Model()->features.hasExtraLock) netted.push_back(c);
  if (!netted.empty()) prepare->SetAlongside(std::make_shared<PrepareExtraLockCards>(std::move(netted)));
  return prepare;
}

// Null for missing data passes the action on to AppearPatternAtOnce, which answers the same gap
// with a dummy. The disappearing pattern and the field slide below do likewise.
AnimationPtr AppearCardsPatternAnimationStep(const CardStepParts& p, const std::shared_ptr<CardAction>& action) {
  const auto* data = action->DataAs<AppearsCardsPatternAnimationData>();
  return data ? std::make_shared<AppearsCardsPatternAnimation>(*data, p.layers) : nullptr;
}

AnimationPtr DisappearCardsPatternAnimationStep(const CardStepParts& p, const std::shared_ptr<CardAction>& action) {
  const auto* data = action->DataAs<DisappearCardsPatternAnimationData>();
  return data ? std::make_shared<DisappearCardsPatternAnimation>(*data, p.layers) : nullptr;
}

// Rewarded cards normally leave from the place that streakRewardOrigin reports for the reward's
// kind; an action that carries no kind counts as AdditionalCard.
AnimationPtr StreakCardRewardStep(const CardStepParts& p, const std::shared_ptr<CardAction>& action) {
  const GameRewardTypes* kind = action->DataAs<GameRewardTypes>();
  TakeRewardedCardsAnimation::Origin origin;
  if (p.streakRewardOrigin) origin = p.streakRewardOrigin(kind ? *kind : GameRewardTypes::AdditionalCard);
  if (!p.streakRewardOrigin || origin.templatesForCards.empty()) {
    // No meter to leave from: the cards come in where added deck cards do.
    const auto& spawn = CardAnimationConfigs::Current().AddingOfCardToDeck;
    // Only the z angle of the spawn rotation goes into the template, -30 at the default settings.
    origin.defaultCardRewardTemplate = RewardCardTemplate{spawn.SpawnPoint, spawn.SpawnRotation.z, 1.0f};
    // With no origin callback the list gets the default template as its one entry. When the
    // callback ran but gave no templates, the list stays empty and only the default template and
    // the undo end point are replaced.
    if (!p.streakRewardOrigin) origin.templatesForCards.push_back(origin.defaultCardRewardTemplate);
    origin.endPointForUndoReward = spawn.SpawnPoint;
  }
  return std::make_shared<TakeRewardedCardsAnimation>(action->cards() ? *action->cards() : CardList{}, std::move(origin),
                                                      p.layers);
}

AnimationPtr MoveFieldStep(const CardStepParts& p, const std::shared_ptr<CardAction>& action) {
  const auto* data = action->DataAs<MovingPatternAnimationData>();
  return data ? std::make_shared<MoveFieldAnimation>(*data, p.layers) : nullptr;
}

// Unlike the pattern steps, this one also needs the opened cards, which come from the
// unlocked-card manager and are an empty list without one.
AnimationPtr ShowCardsStep(const CardStepParts& p, const std::shared_ptr<CardAction>& action) {
  const auto* data = action->DataAs<ShowCardsAnimation::Data>();
  if (!data) return nullptr;
  return std::make_shared<ShowCardsAnimation>(*data,
                                              p.unlockedCardManager ? p.unlockedCardManager->GetAllOpenedCard() : CardList{},
                                              p.levelModel.get(), p.camera, p.layers, p.sceneLock);
}

AnimationPtr ShakeCardOnFieldStep(const CardStepParts& p, const std::shared_ptr<CardAction>& action) {
  return std::make_shared<ShakeCardsOnFieldAnimation>(action->cards() ? *action->cards() : CardList{}, p.layers);
}

AnimationPtr ShakeUnsuitableOpenedCardStep(const CardStepParts& p, const std::shared_ptr<CardAction>& action) {
  return std::make_shared<ShakeUnsuitableOpenedCardOnFieldAnimation>(action->GetFirstCard(), p.layers);
}

AnimationPtr ShakeUnsuitableLockedCardStep(const CardStepParts& p, const std::shared_ptr<CardAction>& action) {
  return std::make_shared<ShakeUnsuitableLockedCardOnFieldAnimation>(action->GetFirstCard(), p.layers);
}

// The instant form of a bonus drop. The card lists are captured by value because the effects run
// after this function has returned, and the storage and layers are weak so that a waiting
// animation does not keep a finished round alive.
AnimationPtr DropBonusAtOnce(const CardStepParts& p, const std::shared_ptr<CardAction>& action) {
  const CardPtr bonus = action->GetFirstCard();
  const CardList added = FirstSubActionCards(*action, CardActionTypes::ADD_CARDS_TO_DECK);
  const CardList opened = FirstSubActionCards(*action, CardActionTypes::OPEN_CARDS);
  std::weak_ptr<CardStorage> storage = p.cardStorage;
  std::weak_ptr<Layers> layers = p.layers;
  NextFrameAnimation::Effects e;
  e.onStart = [bonus] {
    if (Alive(bonus)) bonus->TouchDisable();
  };
  // The added cards enter the deck face down, and the top of the deck is worked out again after
  // that, since they may have changed which card is last. The cards the bonus freed open at the
  // end.
  e.onEnd = [bonus, added, opened, storage] {
    if (Alive(bonus)) bonus->Hide();
    for (const auto& c : added) {
      if (!Alive(c)) continue;
      c->Show();
      c->Close();
    }
    if (auto s = storage.lock()) CardAnimationFactory::SetLastCardToTouchable(*s);
    OpenCards(opened);
  };
  e.onUndoEnd = [bonus, added, opened, storage, layers] {
    PutOnLayer(bonus, layers);
    // The bonus takes taps again only if it is unlocked; a card that is still held must stay
    // untouchable after the undo.
    if (Alive(bonus) && bonus->Unlocked()) bonus->TouchEnable();
    for (const auto& c : added)
      if (Alive(c)) c->Hide();
    CloseCards(opened);
    if (auto s = storage.lock()) CardAnimationFactory::SetLastCardToTouchable(*s);
  };
  CardList animated = Join(added, opened);
  // Placing gets the bonus along with the added and opened cards. A null bonus is kept out of the
  // list.
  if (bonus) animated.insert(animated.begin(), bonus);
  return Placing(animated, std::move(e), p);
}

// The instant draw, used for an ordinary draw, a draw onto an empty open deck and the first card
// of the round.
AnimationPtr DrawAtOnce(const CardStepParts& p, const std::shared_ptr<CardAction>& action) {
  const CardPtr card = action->GetFirstCard();
  std::weak_ptr<CardStorage> storage = p.cardStorage;
  NextFrameAnimation::Effects e;
  e.onStart = [card] {
    if (!Alive(card)) return;
    card->TouchDisable();
    // The draw order is taken when the animation starts, not when it is made, so cards are
    // numbered in the order in which their moves begin.
    card->SetOrderIndex(CardsOrderInLayerManager::Instance().GetNextOrderInOpenDeckLayer());
  };
  // The card is shown before the pile is settled, and that order matters: if a later draw already
  // lies on top in the storage, SettleOpenDeck hides this card again. The other way round, it
  // would stay visible under the top one.
  e.onEnd = [card, storage] {
    if (Alive(card)) {
      card->Show();
      card->Open();
    }
    if (auto s = storage.lock()) {
      CardAnimationFactory::SettleOpenDeck(*s);
      CardAnimationFactory::SetLastCardToTouchable(*s);
    }
  };
  e.onUndoEnd = [card, storage] {
    if (Alive(card)) {
      card->Close();
      // PutInPlace takes a position local to the card's container, as in PlaceAt, so this point is
      // not a world position.
      card->PutInPlace(Platform::Vector3(0, -3, 0));
    }
    if (auto s = storage.lock()) {
      CardAnimationFactory::SettleOpenDeck(*s);
      CardAnimationFactory::SetLastCardToTouchable(*s);
    }
  };
  return Placing(CardList{card}, std::move(e), p);
}

// Serves added deck cards, those given for an ad and the streak's rewards. On the way in they are
// shown face down, on undo they are hidden, and both ways end by working out the touchable top
// card again.
AnimationPtr AddToDeckAtOnce(const CardStepParts& p, const std::shared_ptr<CardAction>& action) {
  const CardList cards = action->cards() ? *action->cards() : CardList{};
  std::weak_ptr<CardStorage> storage = p.cardStorage;
  NextFrameAnimation::Effects e;
  e.onEnd = [cards, storage] {
    for (const auto& c : cards) {
      if (!Alive(c)) continue;
      c->Show();
      c->Close();
    }
    if (auto s = storage.lock()) CardAnimationFactory::SetLastCardToTouchable(*s);
  };
  e.onUndoEnd = [cards, storage] {
    for (const auto& c : cards)
      if (Alive(c)) c->Hide();
    if (auto s = storage.lock()) CardAnimationFactory::SetLastCardToTouchable(*s);
  };
  return Placing(cards, std::move(e), p);
}

AnimationPtr PrepareLocationAtOnce(const CardStepParts& p, const std::shared_ptr<CardAction>& action) {
  const auto* model = action->DataAs<PrepareCardsAnimationModel>();
  if (!model) return std::make_shared<DummyAnimation>();
  // The model is copied because the pointer leads into the action's data, while the effects run
  // later and must not depend on the action still being there.
  const PrepareCardsAnimationModel data = *model;
  std::weak_ptr<CardStorage> storage = p.cardStorage;
  std::weak_ptr<Layers> layers = p.layers;
  auto lock = p.sceneLock;
  NextFrameAnimation::Effects e;
  // Touches stay locked from the deal until the open cards have turned.
  e.onStart = [lock] {
    // The matching unlock is not in this step but at the end of PrepareOpenedAtOnce, so a deal
    // must be followed by PREPARE_OPENED_CARDS or touches stay locked.
    if (auto* l = lock.get()) l->LockTouch(nullptr);
  };
  e.onEnd = [data, storage, layers] {
    for (const auto& c : data.cardsOnField) PutOnLayer(c, layers);
    // The last card in hand is passed over and keeps the visibility it had. DrawAtOnce shows the
    // card it moves, whatever its state before.
    for (const auto& c : data.cardsInHand)
      if (Alive(c) && c != data.lastCardInHand) c->Show();
    if (auto s = storage.lock()) CardAnimationFactory::SetLastCardToTouchable(*s);
  };
  return Placing(Join(data.cardsOnField, data.cardsInHand), std::move(e), p);
}

// Closes the instant deal: it turns the open cards up, brings in the nets and only then releases
// the touches that PrepareLocationAtOnce locked, so no tap arrives on a half-prepared table. A
// missing model only empties the list given to Placing; the turning and the unlocking still
// happen.
AnimationPtr PrepareOpenedAtOnce(const CardStepParts& p, const std::shared_ptr<CardAction>& action) {
  const auto* model = action->DataAs<PrepareCardsAnimationModel>();
  const CardList opened = p.unlockedCardManager ? p.unlockedCardManager->GetAllOpenedCard() : CardList{};
  auto lock = p.sceneLock;
  // The extra locks' nets come with the turning; a card its net alone holds takes taps.
  CardList netted;
  if (p.cardStorage)
    for (const auto& c : p.cardStorage->GetCards(TypesOfCardPlaces::FIELD))
      if (Alive(c) && c->Model() && c->Model()->features.hasExtraLock) netted.push_back(c);
  NextFrameAnimation::Effects e;
  e.onEnd = [opened, netted, lock] {
    OpenCards(opened);
    for (const auto& c : netted) {
      if (!Alive(c)) continue;
      c->ShowNet(true);
      if (c->LockedByItself()) c->TouchEnable();
    }
    if (auto* l = lock.get()) l->UnlockTouch(nullptr);
  };
  return Placing(model ? model->cardsOnField : CardList{}, std::move(e), p);
}

AnimationPtr AppearPatternAtOnce(const CardStepParts& p, const std::shared_ptr<CardAction>& action) {
  const auto* data = action->DataAs<AppearsCardsPatternAnimationData>();
  if (!data) return std::make_shared<DummyAnimation>();
  const AppearsCardsPatternAnimationData copy = *data;
  std::weak_ptr<Layers> layers = p.layers;
  NextFrameAnimation::Effects e;
  // The completion callback comes last, so whoever waits for the pattern finds its cards on their
  // layers and the open ones already turned. It may be empty and is checked first.
  e.onEnd = [copy, layers] {
    for (const auto& c : copy.Cards) PutOnLayer(c, layers);
    OpenCards(copy.OpenedCards);
    if (copy.OnAppearCardsCompleted) copy.OnAppearCardsCompleted();
  };
  return Placing(copy.Cards, std::move(e), p);
}

AnimationPtr DisappearPatternAtOnce(const CardStepParts& p, const std::shared_ptr<CardAction>& action) {
  const auto* data = action->DataAs<DisappearCardsPatternAnimationData>();
  if (!data) return std::make_shared<DummyAnimation>();
  // Only the card list is copied, as nothing else in the data is needed once the step is made.
  const CardList cards = data->Cards;
  NextFrameAnimation::Effects e;
  e.onEnd = [cards] {
    for (const auto& c : cards)
      if (Alive(c)) c->Hide();
  };
  return Placing(cards, std::move(e), p);
}

AnimationPtr MoveFieldAtOnce(const CardStepParts& p, const std::shared_ptr<CardAction>& action) {
  const auto* data = action->DataAs<MovingPatternAnimationData>();
  if (!data) return std::make_shared<DummyAnimation>();
  const MovingPatternAnimationData copy = *data;
  std::weak_ptr<Layers> layers = p.layers;
  // Sets the field and every card layer to one coordinate along the slide's axis and leaves the
  // other axis alone. The value is absolute: a vertical slide with MoveTo 4 gives each origin.y =
  // 4 wherever it was, so the containers stay in line and a repeated call does not add up. Without
  // a field nothing is moved.
  auto place = [layers, copy](float at) {
    auto l = layers.lock();
    if (!l || !l->field) return;
    auto put = [&](CardContainer& c) {
      (copy.Vector == MovingPatternAnimationData::MovingVector::Vertical ? c.origin.y : c.origin.x) = at;
    };
    put(*l->field);
    for (const auto& layer : l->GetCardsLayers())
      if (layer) put(*layer);
  };
  // Only cards that are unlocked when the step is made will open at the end of the slide; those
  // still held by others stay face down.
  CardList unlocked;
  for (const auto& c : copy.UnlockedCards)
    if (Alive(c) && c->Unlocked()) unlocked.push_back(c);
  NextFrameAnimation::Effects e;
  // The containers and the background move before the cards open, so the cards turn over in their
  // final places.
  e.onEnd = [place, copy, unlocked] {
    place(copy.MoveTo);
    MoveFieldAnimation::PlaceBackground(copy, copy.MoveTo);
    OpenCards(unlocked);
  };
  // The undo's instance is made after the pattern has held those cards again: every card the
  // slide brought in closes.
  e.onUndoEnd = [place, copy] {
    place(copy.MoveFrom);
    MoveFieldAnimation::PlaceBackground(copy, copy.MoveFrom);
    CloseCards(copy.UnlockedCards);
  };
  return Placing(copy.UnlockedCards, std::move(e), p);
}

// Puts the field cards on their layers, opens the free ones and then releases touches. It takes no
// lock itself, so the UnlockTouch answers a lock taken before this step.
AnimationPtr ShowCardsAtOnce(const CardStepParts& p, const std::shared_ptr<CardAction>& action) {
  const auto* data = action->DataAs<ShowCardsAnimation::Data>();
  if (!data) return std::make_shared<DummyAnimation>();
  const CardList cards = data->cardsOnField;
  const CardList opened = p.unlockedCardManager ? p.unlockedCardManager->GetAllOpenedCard() : CardList{};
  std::weak_ptr<Layers> layers = p.layers;
  auto lock = p.sceneLock;
  NextFrameAnimation::Effects e;
  e.onEnd = [cards, opened, layers, lock] {
    for (const auto& c : cards) PutOnLayer(c, layers);
    OpenCards(opened);
    if (auto* l = lock.get()) l->UnlockTouch(nullptr);
  };
  return Placing(cards, std::move(e), p);
}

// The card queue's own steps, one row a type.
const CardSteps::Registration kSteps[] = {
    {CardActionTypes::DROP_CARD_FROM_FIELD, DropCardFromFieldStep},
    {CardActionTypes::DROP_BONUS_CARD_FROM_FIELD, DropBonusCardFromFieldStep},
    {CardActionTypes::REMOVE_CARD_FROM_FLYING_QUEUE, RemoveCardFromFlyingQueueStep},
    {CardActionTypes::MOVE_CARD_FROM_DECK_TO_OPEN_DECK, MoveCardFromDeckToOpenDeckStep},
    {CardActionTypes::MOVE_CARD_FROM_DECK_TO_EMPTY_OPEN_DECK, MoveCardFromDeckToOpenDeckStep},
    {CardActionTypes::FIRST_TAKE_CARD_FROM_DECK, MoveCardFromDeckToOpenDeckStep},
    {CardActionTypes::ADD_CARDS_TO_DECK, AddCardsToDeckStep},
    {CardActionTypes::ADD_CARDS_TO_DECK_FOR_AD, AddCardsToDeckStep},
    {CardActionTypes::PREPARE_LOCATION_CARDS, PrepareLocationCardsStep},
    {CardActionTypes::PREPARE_OPENED_CARDS, PrepareOpenedCardsStep},
    {CardActionTypes::APPEAR_CARDS_PATTERN_ANIMATION, AppearCardsPatternAnimationStep},
    {CardActionTypes::DISAPPEAR_CARDS_PATTERN_ANIMATION, DisappearCardsPatternAnimationStep},
    {CardActionTypes::STREAK_CARD_REWARD, StreakCardRewardStep},
    {CardActionTypes::MOVE_FIELD, MoveFieldStep},
    {FXAction::SHOW_CARDS, ShowCardsStep},
    {CardActionTypes::SHAKE_CARD_ON_FIELD, ShakeCardOnFieldStep},
    {CardActionTypes::SHAKE_UNSUITABLE_OPENED_CARD, ShakeUnsuitableOpenedCardStep},
    {CardActionTypes::SHAKE_UNSUITABLE_LOCKED_CARD, ShakeUnsuitableLockedCardStep},
};

// This one really waits, in an Instant round too: it runs for the seconds carried by the action on
// the round's routine host. An action without a number waits 0 seconds.
AnimationPtr TimeIntervalAtOnce(const CardStepParts& p, const std::shared_ptr<CardAction>& action) {
  const float* seconds = action->DataAs<float>();
  return std::make_shared<TimeIntervalAnimation>(seconds ? *seconds : 0.0f, p.routines);
}

// Missing data gives a default-built Data, so the animation is still made and the queue gets
// something to complete.
AnimationPtr TimeIntervalCallbackAtOnce(const CardStepParts& p, const std::shared_ptr<CardAction>& action) {
  const auto* data = action->DataAs<TimeIntervalCallbackAnimation::Data>();
  return std::make_shared<TimeIntervalCallbackAnimation>(data ? *data : TimeIntervalCallbackAnimation::Data{}, p.routines);
}

// Their stand-ins, one row a type. The streak's reward cards join the deck as any added deck card
// does.
const InstantCardSteps::Registration kInstantSteps[] = {
    {CardActionTypes::DROP_CARD_FROM_FIELD, DropAndOpen},
    {CardActionTypes::DROP_BONUS_CARD_FROM_FIELD, DropBonusAtOnce},
    {CardActionTypes::MOVE_CARD_FROM_DECK_TO_OPEN_DECK, DrawAtOnce},
    {CardActionTypes::MOVE_CARD_FROM_DECK_TO_EMPTY_OPEN_DECK, DrawAtOnce},
    {CardActionTypes::FIRST_TAKE_CARD_FROM_DECK, DrawAtOnce},
    {CardActionTypes::ADD_CARDS_TO_DECK, AddToDeckAtOnce},
    {CardActionTypes::ADD_CARDS_TO_DECK_FOR_AD, AddToDeckAtOnce},
    {CardActionTypes::STREAK_CARD_REWARD, AddToDeckAtOnce},
    {CardActionTypes::PREPARE_LOCATION_CARDS, PrepareLocationAtOnce},
    {CardActionTypes::PREPARE_OPENED_CARDS, PrepareOpenedAtOnce},
    {CardActionTypes::APPEAR_CARDS_PATTERN_ANIMATION, AppearPatternAtOnce},
    {CardActionTypes::DISAPPEAR_CARDS_PATTERN_ANIMATION, DisappearPatternAtOnce},
    {CardActionTypes::SHAKE_CARD_ON_FIELD, Shake},
    {CardActionTypes::SHAKE_UNSUITABLE_OPENED_CARD, Shake},
    {CardActionTypes::SHAKE_UNSUITABLE_LOCKED_CARD, Shake},
    {CardActionTypes::MOVE_FIELD, MoveFieldAtOnce},
    {FXAction::SHOW_CARDS, ShowCardsAtOnce},
    {FXAction::TIME_INTERVAL, TimeIntervalAtOnce},
    {FXAction::TIME_INTERVAL_CALLBACK, TimeIntervalCallbackAtOnce},
};

}  // namespace

// Built afresh for each step, so a camera, level model or reward origin set after construction
// reaches the next action. The values are matched by position, so their order must follow the
// fields of CardStepParts.
CardStepParts CardAnimationFactory::StepParts() const {
  return CardStepParts{cardStorage_,        layers_, unlockedCardManager_, droppedCardsCounter_, routineManager_,
                       sceneLockManager_,   camera_, levelModel_,          roundTaps_,           streakRewardOrigin_,
                       rewardFlightCounter_};
}

// Null covers three cases: no step for the type, an empty step, and a step that declined. The
// caller treats them alike and goes on to CreateInstant.
AnimationPtr CardAnimationFactory::CreateReal(const std::shared_ptr<CardAction>& action) {
  const CardStep* step = CardSteps::Find(action->type);
  return step && *step ? (*step)(StepParts(), action) : nullptr;
}

// The end of the chain: whatever yields no animation here becomes a dummy, so that the caller
// always has something to play.
AnimationPtr CardAnimationFactory::CreateInstant(const std::shared_ptr<CardAction>& action) {
  const CardStep* step = InstantCardSteps::Find(action->type);
  AnimationPtr answer = step && *step ? (*step)(StepParts(), action) : nullptr;
  return answer ? answer : std::make_shared<DummyAnimation>();
}

void CardAnimationFactory::Destroy() {
  // The last field slide of the round ends with it.
  MoveFieldAnimation::Reset();
  if (boosterAnimationFactory_) boosterAnimationFactory_->Destroy();
  boosterAnimationFactory_.reset();
  cardStorage_.reset();
  layers_.reset();
  unlockedCardManager_.reset();
}

}  // namespace Tillbrook::Game
