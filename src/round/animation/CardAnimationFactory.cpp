#include "round/animation/CardAnimationFactory.h"

#include "core/SceneLockManager.h"
#include "game/cards/CardActionTypes.h"
#include "game/mechanics/DoorMechanic.h"
#include "game/mechanics/FeatureActionInfo.h"
#include "game/mechanics/KeylockCardMechanic.h"
#include "game/mechanics/LockMechanic.h"
#include "game/mechanics/MagnetCardMechanic.h"
#include "game/mechanics/MechanicAction.h"
#include "game/mechanics/NetCardMechanic.h"
#include "game/table/CardStorage.h"
#include "game/table/Cards.h"
#include "game/table/CardsOrderInLayerManager.h"
#include "game/table/DroppedCardsCounter.h"
#include "game/table/Layers.h"
#include "game/table/UnlockedCardManager.h"
#include "round/animation/AnimationData.h"
#include "round/animation/CardAnimationConfigs.h"
#include "round/animation/CardMoveAnimations.h"
#include "round/animation/CardSteps.h"
#include "round/animation/DealAnimations.h"
#include "round/animation/DeckAnimations.h"
#include "round/animation/DropCardAnimationData.h"
#include "round/animation/FieldAnimations.h"
#include "round/animation/KeylockCardAnimations.h"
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

using Effects = NextFrameAnimation::Effects;

using CardMoves::Alive;

CardList SubActionCards(const CardAction& action, const char* type) {
  CardList out;
  for (const auto& sub : action.GetSubActionsByType(type)) {
    auto* card = dynamic_cast<CardAction*>(sub.get());
    if (card && card->cards())
      for (const auto& c : *card->cards())
        if (c) out.push_back(c);
  }
  return out;
}

CardList FirstSubActionCards(const CardAction& action, const char* type) {
  auto* card = dynamic_cast<CardAction*>(action.GetSubActionByType(type).get());
  if (!card || !card->cards()) return {};
  CardList out;
  for (const auto& c : *card->cards())
    if (c) out.push_back(c);
  return out;
}

// Face up; touchable once nothing covers it.
void OpenCards(const CardList& cards) {
  for (const auto& c : cards) {
    if (!Alive(c)) continue;
    c->Show();
    c->Open();
    if (c->Unlocked()) c->TouchEnable();
  }
}

void CloseCards(const CardList& cards) {
  for (const auto& c : cards) {
    if (!Alive(c)) continue;
    c->Close();
    if (c->Unlocked()) c->TouchEnable();
  }
}

void PutOnLayer(const CardPtr& card, const std::weak_ptr<Layers>& weakLayers) {
  if (!Alive(card) || !card->Model()) return;
  card->Show();
  card->PutInPlace();
  if (auto layers = weakLayers.lock())
    if (auto layer = layers->GetCardsLayer(card->Model()->layerId); layer && layer->model())
      card->SetOrderIndex(layer->model()->CardsSortingOrder());
}

CardList Join(CardList a, const CardList& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Puts the card at a point of the table, whichever container it hangs under.
void PlaceAt(const CardPtr& card, Platform::Vector3 world) {
  if (!Alive(card)) return;
  Platform::Vector3 local = world;
  if (auto parent = card->Parent()) {
    const float scale = parent->scale != 0.0f ? parent->scale : 1.0f;
    local = (world - parent->origin) * (1.0f / scale);
  }
  const Platform::Vector3 now = card->LocalPosition();
  if (now.x == local.x && now.y == local.y && now.z == local.z) return;
  card->PutInPlace(local);
}

}  // namespace

void CardAnimationFactory::PlaceCards(const CardStorage& storage, const Layers& layers) {
  // The deck's cards lie in its row, the top one drawn highest, and belong to the deck keeper, so a
  // real card move of the same round finds them there; a card added later, such as a streak
  // reward, gets its order from its place in the pile.
  const CardList& deck = storage.GetCards(TypesOfCardPlaces::DECK);
  auto& keeper = CardsInDeckAnimationManager::Instance();
  int32_t fromTop = 0;
  for (auto it = deck.rbegin(); it != deck.rend(); ++it, ++fromTop) {
    const CardPtr& card = *it;
    if (!Alive(card)) continue;
    keeper.RegisterCardInDeck(card);
    PlaceAt(card, layers.deck->ToWorld(Platform::Vector3(MoveCardsIntoDeckAnimation::TargetLocalX(fromTop), 0, 0)));
    const int32_t order = MoveCardsIntoDeckAnimation::DrawOrder(fromTop, static_cast<int32_t>(deck.size()));
    if (card->GetOrderIndex() != order) card->SetOrderIndex(order);
  }
  for (const auto& c : storage.GetCards(TypesOfCardPlaces::OPEN_DECK)) PlaceAt(c, layers.openDeck->origin);
}

namespace {

// Until the cards fly, each stand-in leaves every deck and open-deck card where the model has it.
std::shared_ptr<NextFrameAnimation> Placing(CardList cards, NextFrameAnimation::Effects e,
                                            const std::shared_ptr<CardStorage>& storage, const std::shared_ptr<Layers>& layers,
                                            RoutineHostHandle host) {
  std::weak_ptr<CardStorage> weakStorage = storage;
  std::weak_ptr<Layers> weakLayers = layers;
  auto place = [weakStorage, weakLayers] {
    auto s = weakStorage.lock();
    auto l = weakLayers.lock();
    if (s && l && !s->IsDestroyed()) CardAnimationFactory::PlaceCards(*s, *l);
  };
  auto then = [place](std::function<void()> first) {
    return [first = std::move(first), place] {
      if (first) first();
      place();
    };
  };
  e.onEnd = then(std::move(e.onEnd));
  e.onUndoEnd = then(std::move(e.onUndoEnd));
  return std::make_shared<NextFrameAnimation>(std::move(cards), std::move(e), std::move(host));
}

}  // namespace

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

AnimationPtr CardAnimationFactory::CreateAnimationByAction(const BaseAction::ActionPtr& base) {
  auto action = std::dynamic_pointer_cast<CardAction>(base);
  if (!action || typeid(*base) != typeid(CardAction)) return std::make_shared<DummyAnimation>();
  const std::string& type = action->type;
  if (boosterAnimationFactory_)
    if (AnimationPtr booster = boosterAnimationFactory_->CreateAnimationByAction(action)) return booster;
  if (type == MechanicActionTypes::DOOR_ANIMATION || type == MechanicActionTypes::FIREWORKS_LAUNCH_TO_CARD ||
      type == MechanicActionTypes::FIREWORKS_SHOW_BOX) {
    AnimationPtr answer = mechanicsAnimationFactory_ ? mechanicsAnimationFactory_->CreateAnimationByAction(action) : nullptr;
    return answer ? answer : std::make_shared<DummyAnimation>();
  }
  // A tip's demonstration flies its phantom in every mode: the phantom is no card of the round.
  if (type == CardActionTypes::DROP_PHANTOM_CARD_FROM_FIELD || type == CardActionTypes::MOVE_PHANTOM_CARD_FROM_DECK_TO_OPEN_DECK)
    return std::make_shared<PhantomCardFlightAnimation>(
        action->GetFirstCard(), layers_, type == CardActionTypes::MOVE_PHANTOM_CARD_FROM_DECK_TO_OPEN_DECK, routineManager_);
  if (CardAnimationConfigs::IsReal())
    if (AnimationPtr real = CreateReal(action)) return real;
  return CreateInstant(action);
}

int32_t CardStepParts::ChainLength() const { return droppedCardsCounter ? droppedCardsCounter->GetChainLength() : 0; }

namespace {

AnimationPtr DropCardFromFieldStep(const CardStepParts& p, const std::shared_ptr<CardAction>& action) {
  const auto* target = action->DataAs<CardActionData>();
  const auto& info = action->featureActionInfo;
  if (target && target->TargetPlace == TypesOfCardPlaces::CLOUD) {
    // The basket's own pieces join the throw with the basket mechanic's animations.
    std::vector<std::shared_ptr<BaseAnimation>> children;
    children.push_back(
        std::make_shared<OpenCardsAnimation>(SubActionCards(*action, CardActionTypes::OPEN_CARDS), false, false, false));
    return std::make_shared<FlyAwayCardAnimation>(
        action->GetFirstCard(), std::move(children),
        target->DropCardReason == DropCardReason::Tornado ? FlyingAwayDirection::OnlyRight : FlyingAwayDirection::None);
  }
  // A basket's drop flies as any drop; its mechanic adds the rest beside it.
  const CardPtr card = action->GetFirstCard();
  if (!card) return nullptr;
  const auto* drop = action->DataAs<DropCardAnimationData>();
  const Platform::Vector3 start = drop ? drop->originalPosition : card->WorldPosition();
  // The player's magnet that starts a pull stays flying on the open deck until the pull ends.
  if (info && info->MechanicsType == Mechanics::MAGNET_CARD)
    return std::make_shared<DropMagnetCardAndOpenCardsAnimation>(
        card, start, true, SubActionCards(*action, CardActionTypes::OPEN_CARDS), p.layers, p.camera, p.ChainLength());
  Platform::Vector3 extra;
  if (info && info->MechanicsType == Mechanics::LOCK) extra = Platform::Vector3(info->Position.x, info->Position.y, 0);
  // The card a basket held opens a moment after the others, once the basket has let it go.
  std::vector<int32_t> delayed;
  if (info && info->MechanicsType == Mechanics::BASKET) delayed.push_back(info->MechanicsItemId);
  return std::make_shared<DropAndOpenCardAnimation>(card, start, SubActionCards(*action, CardActionTypes::OPEN_CARDS), p.layers,
                                                    p.ChainLength(), p.camera, extra, std::move(delayed),
                                                    CardAnimationConfigs::Current().OpeningOfCard.DelayByBasket);
}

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

AnimationPtr DropSecondMagnetCardStep(const CardStepParts& p, const std::shared_ptr<CardAction>& action) {
  const CardPtr card = action->GetFirstCard();
  if (!card) return nullptr;
  const auto* drop = action->DataAs<MagnetDropAnimationData>();
  return std::make_shared<DropMagnetCardAndOpenCardsAnimation>(card, drop ? drop->originalPosition : card->WorldPosition(), false,
                                                               SubActionCards(*action, CardActionTypes::OPEN_CARDS), p.layers,
                                                               p.camera, p.ChainLength());
}

AnimationPtr AddNetToFieldCardStep(const CardStepParts& p, const std::shared_ptr<CardAction>& action) {
  const std::string& type = action->type;
  auto net = std::dynamic_pointer_cast<NetCard>(action->GetFirstCard());
  if (!net) return nullptr;
  if (type == MechanicActionTypes::ADD_NET_TO_FIELD_CARD) return std::make_shared<AddNetToOpenCardAnimation>(net);
  if (type == MechanicActionTypes::REMOVE_NET) return std::make_shared<RemoveNetFromCardAnimation>(net);
  if (type != MechanicActionTypes::REMOVE_NET_FROM_FIELD_CARD) return std::make_shared<NetCardAnimation>(net);
  // The cut's own record names the card it spent, whatever has gone to the cloud since.
  CardPtr spent;
  if (const auto* cut = action->DataAs<NetCutData>(); cut && p.cardStorage)
    spent = p.cardStorage->GetCardByCardID(cut->spentCardId);
  return std::make_shared<RemoveNetAndDropOpenCardAnimation>(net, spent, p.cardStorage, p.layers);
}

AnimationPtr DropExtraLockStep(const CardStepParts& p, const std::shared_ptr<CardAction>& action) {
  const auto* inHand = action->DataAs<CardList>();
  if (!inHand || inHand->empty()) return nullptr;
  return std::make_shared<DropLockerCardByCard>(action->GetFirstCard(), inHand->front(),
                                                inHand->size() >= 2 ? (*inHand)[1] : nullptr, p.layers, p.camera);
}

AnimationPtr RemoveCardFromFlyingQueueStep(const CardStepParts& p, const std::shared_ptr<CardAction>& action) {
  return std::make_shared<RemoveCardFromFlyingQueue>(action->GetFirstCard());
}

AnimationPtr OpenKeylockStep(const CardStepParts& p, const std::shared_ptr<CardAction>& action) {
  const CardList opened = SubActionCards(*action, CardActionTypes::OPEN_CARDS);
  if (const auto* data = action->DataAs<KeylockAnimationData>(); data && data->Cards.size() >= 2)
    return std::make_shared<DropKeylockAndKeyAndOpenAnimation>(data->Cards, data->originalKeyPosition, data->originalLockPosition,
                                                               opened, p.layers, p.ChainLength());
  // A remover's lone keylock card vanishes where it lies.
  if (const CardPtr card = action->GetFirstCard()) {
    // Its undo brings it back to its place in the layout, wherever it has been taken since.
    Platform::Vector3 place = card->WorldPosition();
    if (const auto& model = card->Model(); model && p.layers)
      if (auto layer = p.layers->GetCardsLayer(model->layerId)) place = layer->ToWorld(Platform::Vector3(model->x, model->y, 0));
    return std::make_shared<DropKeylockAndOpenAnimation>(card, place, opened, p.layers);
  }
  return nullptr;
}

AnimationPtr MoveCardFromDeckToOpenDeckStep(const CardStepParts& p, const std::shared_ptr<CardAction>& action) {
  return std::make_shared<MoveFromDeckToOpenDeckAnimation>(action->GetFirstCard(), p.layers);
}

AnimationPtr AddCardsToDeckStep(const CardStepParts& p, const std::shared_ptr<CardAction>& action) {
  return std::make_shared<AddMoreCardsAnimation>(action->cards() ? *action->cards() : CardList{},
                                                 p.cardStorage ? p.cardStorage->GetCards(TypesOfCardPlaces::DECK) : CardList{},
                                                 p.layers, false);
}

AnimationPtr PrepareLocationCardsStep(const CardStepParts& p, const std::shared_ptr<CardAction>& action) {
  const auto* model = action->DataAs<PrepareCardsAnimationModel>();
  if (!model) return std::make_shared<DummyAnimation>();
  return std::make_shared<PrepareCardsAnimation>(model->cardsOnField, model->cardsInHand, p.levelModel.get(), p.camera, p.layers,
                                                 p.sceneLock);
}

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

AnimationPtr AppearCardsPatternAnimationStep(const CardStepParts& p, const std::shared_ptr<CardAction>& action) {
  const auto* data = action->DataAs<AppearsCardsPatternAnimationData>();
  return data ? std::make_shared<AppearsCardsPatternAnimation>(*data, p.layers) : nullptr;
}

AnimationPtr DisappearCardsPatternAnimationStep(const CardStepParts& p, const std::shared_ptr<CardAction>& action) {
  const auto* data = action->DataAs<DisappearCardsPatternAnimationData>();
  return data ? std::make_shared<DisappearCardsPatternAnimation>(*data, p.layers) : nullptr;
}

AnimationPtr StreakCardRewardStep(const CardStepParts& p, const std::shared_ptr<CardAction>& action) {
  const GameRewardTypes* kind = action->DataAs<GameRewardTypes>();
  TakeRewardedCardsAnimation::Origin origin;
  if (p.streakRewardOrigin) origin = p.streakRewardOrigin(kind ? *kind : GameRewardTypes::AdditionalCard);
  if (!p.streakRewardOrigin || origin.templatesForCards.empty()) {
    // No meter to leave from: the cards come in where added deck cards do.
    const auto& spawn = CardAnimationConfigs::Current().AddingOfCardToDeck;
    origin.defaultCardRewardTemplate = RewardCardTemplate{spawn.SpawnPoint, spawn.SpawnRotation.z, 1.0f};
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

AnimationPtr ShakeLockedMagnetCardOnFieldStep(const CardStepParts& p, const std::shared_ptr<CardAction>& action) {
  return std::make_shared<ShakeLockedMagnetCardAnimation>(action->GetFirstCard(), p.layers);
}

// The card queue's own steps, one row a type.
const CardSteps::Registration kSteps[] = {
    {CardActionTypes::DROP_CARD_FROM_FIELD, DropCardFromFieldStep},
    {CardActionTypes::DROP_BONUS_CARD_FROM_FIELD, DropBonusCardFromFieldStep},
    {MechanicActionTypes::DROP_SECOND_MAGNET_CARD, DropSecondMagnetCardStep},
    {MechanicActionTypes::ADD_NET_TO_FIELD_CARD, AddNetToFieldCardStep},
    {MechanicActionTypes::REMOVE_NET, AddNetToFieldCardStep},
    {MechanicActionTypes::REMOVE_NET_BY_FIREWORK, AddNetToFieldCardStep},
    {MechanicActionTypes::REMOVE_NET_FROM_FIELD_CARD, AddNetToFieldCardStep},
    {MechanicActionTypes::DROP_EXTRA_LOCK, DropExtraLockStep},
    {CardActionTypes::REMOVE_CARD_FROM_FLYING_QUEUE, RemoveCardFromFlyingQueueStep},
    {MechanicActionTypes::OPEN_KEYLOCK, OpenKeylockStep},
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
    {MechanicActionTypes::SHAKE_LOCKED_MAGNET_CARD_ON_FIELD, ShakeLockedMagnetCardOnFieldStep},
};

}  // namespace

CardStepParts CardAnimationFactory::StepParts() const {
  return CardStepParts{cardStorage_,      layers_, unlockedCardManager_, droppedCardsCounter_, routineManager_,
                       sceneLockManager_, camera_, levelModel_,          roundTaps_,           streakRewardOrigin_};
}

AnimationPtr CardAnimationFactory::CreateReal(const std::shared_ptr<CardAction>& action) {
  const CardStep* step = CardSteps::Find(action->type);
  return step && *step ? (*step)(StepParts(), action) : nullptr;
}

AnimationPtr CardAnimationFactory::CreateInstant(const std::shared_ptr<CardAction>& action) {
  const std::string& type = action->type;

  if (type == CardActionTypes::DROP_CARD_FROM_FIELD || type == MechanicActionTypes::DROP_SECOND_MAGNET_CARD)
    return DropAndOpen(action);
  if (type == MechanicActionTypes::OPEN_KEYLOCK) return OpenKeylock(action);
  if (type == MechanicActionTypes::SHOW_REWARD_CARD_OPENING) {
    const auto* icon = action->DataAs<Platform::Handle<Platform::SceneObject>>();
    return std::make_shared<OpenRewardCardOnFieldAnimation>(
        action->GetFirstCard(), icon ? *icon : Platform::Handle<Platform::SceneObject>{}, layers_, rewardFlightCounter_, camera_);
  }
  if (type == MechanicActionTypes::DROP_EXTRA_LOCK) return ThrowAtNet(action);
  if (type == MechanicActionTypes::ADD_NET_TO_FIELD_CARD || type == MechanicActionTypes::REMOVE_NET_FROM_FIELD_CARD ||
      type == MechanicActionTypes::REMOVE_NET || type == MechanicActionTypes::REMOVE_NET_BY_FIREWORK)
    return Net(action);
  if (type == CardActionTypes::DROP_BONUS_CARD_FROM_FIELD) return DropBonus(action);
  if (type == CardActionTypes::MOVE_CARD_FROM_DECK_TO_OPEN_DECK ||
      type == CardActionTypes::MOVE_CARD_FROM_DECK_TO_EMPTY_OPEN_DECK || type == CardActionTypes::FIRST_TAKE_CARD_FROM_DECK)
    return Draw(action);
  // The streak's reward cards join the deck as any added deck card does.
  if (type == CardActionTypes::ADD_CARDS_TO_DECK || type == CardActionTypes::ADD_CARDS_TO_DECK_FOR_AD ||
      type == CardActionTypes::STREAK_CARD_REWARD)
    return AddToDeck(action);
  if (type == CardActionTypes::PREPARE_LOCATION_CARDS) return PrepareLocation(action);
  if (type == CardActionTypes::PREPARE_OPENED_CARDS) return PrepareOpened(action);
  if (type == CardActionTypes::APPEAR_CARDS_PATTERN_ANIMATION) return AppearPattern(action);
  if (type == CardActionTypes::DISAPPEAR_CARDS_PATTERN_ANIMATION) return DisappearPattern(action);
  if (type == CardActionTypes::SHAKE_CARD_ON_FIELD || type == CardActionTypes::SHAKE_UNSUITABLE_OPENED_CARD ||
      type == CardActionTypes::SHAKE_UNSUITABLE_LOCKED_CARD || type == MechanicActionTypes::SHAKE_LOCKED_MAGNET_CARD_ON_FIELD)
    return Shake(action);
  if (type == CardActionTypes::MOVE_FIELD) return MoveField(action);
  if (type == FXAction::SHOW_CARDS) return ShowCards(action);
  if (type == FXAction::TIME_INTERVAL) {
    const float* seconds = action->DataAs<float>();
    return std::make_shared<TimeIntervalAnimation>(seconds ? *seconds : 0.0f, routineManager_);
  }
  if (type == FXAction::TIME_INTERVAL_CALLBACK) {
    const auto* data = action->DataAs<TimeIntervalCallbackAnimation::Data>();
    return std::make_shared<TimeIntervalCallbackAnimation>(data ? *data : TimeIntervalCallbackAnimation::Data{}, routineManager_);
  }
  return std::make_shared<DummyAnimation>();
}

AnimationPtr CardAnimationFactory::DropAndOpen(const std::shared_ptr<CardAction>& action) {
  const CardPtr card = action->GetFirstCard();
  const CardList opened = SubActionCards(*action, CardActionTypes::OPEN_CARDS);
  std::weak_ptr<CardStorage> storage = cardStorage_;
  std::weak_ptr<Layers> layers = layers_;
  Effects e;
  e.onStart = [card] {
    if (!Alive(card)) return;
    card->TouchDisable();
    card->SetOrderIndex(CardsOrderInLayerManager::Instance().GetNextOrderInOpenDeckLayer());
    CardMoves::HideIconOnDrop(card);
  };
  e.onEnd = [card, opened, storage] {
    if (Alive(card)) card->Show();
    if (auto s = storage.lock()) SettleOpenDeck(*s);
    OpenCards(opened);
  };
  e.onUndoEnd = [card, opened, storage, layers] {
    PutOnLayer(card, layers);
    CardMoves::ShowIconOnUndo(card);
    if (Alive(card) && card->Unlocked()) card->TouchEnable();
    CloseCards(opened);
    if (auto s = storage.lock()) SettleOpenDeck(*s);
  };
  CardList animated = opened;
  if (card) animated.insert(animated.begin(), card);
  return Placing(animated, std::move(e), cardStorage_, layers_, routineManager_);
}

AnimationPtr CardAnimationFactory::OpenKeylock(const std::shared_ptr<CardAction>& action) {
  // The key and the lock it opened (a booster's removal takes a lone keylock card) leave for the
  // cloud; the cards they covered open.
  CardList gone;
  if (const auto* data = action->DataAs<KeylockAnimationData>())
    gone = data->Cards;
  else if (const CardPtr card = action->GetFirstCard())
    gone.push_back(card);
  const CardList opened = SubActionCards(*action, CardActionTypes::OPEN_CARDS);
  std::weak_ptr<Layers> layers = layers_;
  Effects e;
  e.onStart = [gone] {
    for (const auto& c : gone)
      if (Alive(c)) c->TouchDisable();
  };
  e.onEnd = [gone, opened] {
    for (const auto& c : gone)
      if (Alive(c)) c->Hide();
    OpenCards(opened);
  };
  e.onUndoEnd = [gone, opened, layers] {
    for (const auto& c : gone) {
      PutOnLayer(c, layers);
      if (Alive(c) && c->Unlocked()) c->TouchEnable();
    }
    CloseCards(opened);
  };
  return Placing(Join(gone, opened), std::move(e), cardStorage_, layers_, routineManager_);
}

AnimationPtr CardAnimationFactory::Net(const std::shared_ptr<CardAction>& action) {
  auto net = std::dynamic_pointer_cast<NetCard>(action->GetFirstCard());
  if (!net) return std::make_shared<DummyAnimation>();
  const bool adds = action->type == MechanicActionTypes::ADD_NET_TO_FIELD_CARD;
  // A cut spends the open card: it leaves for the cloud and the open deck shows the card below.
  CardPtr spent;
  if (const auto* cut = action->DataAs<NetCutData>(); cut && cardStorage_)
    spent = cardStorage_->GetCardByCardID(cut->spentCardId);
  std::weak_ptr<CardStorage> storage = cardStorage_;
  Effects e;
  e.onEnd = [net, adds, spent, storage] {
    if (!Alive(net)) return;
    net->ShowNet(adds);
    if (Alive(spent)) spent->Hide();
    if (auto s = storage.lock()) SettleOpenDeck(*s);
  };
  // Nothing nets the card again when a net taken alone is undone.
  const bool netsAgain = !adds && action->type != MechanicActionTypes::REMOVE_NET;
  e.onUndoEnd = [net, netsAgain, storage] {
    if (!Alive(net)) return;
    net->ShowNet(netsAgain);
    if (auto s = storage.lock()) SettleOpenDeck(*s);
  };
  CardList animated{CardPtr(net)};
  if (spent) animated.push_back(spent);
  return Placing(animated, std::move(e), cardStorage_, layers_, routineManager_);
}

AnimationPtr CardAnimationFactory::ThrowAtNet(const std::shared_ptr<CardAction>& action) {
  // The thrown card is spent; the net goes and the card it held turns face up.
  const CardPtr netted = action->GetFirstCard();
  const auto* inHand = action->DataAs<CardList>();
  const CardPtr thrown = inHand && !inHand->empty() ? inHand->front() : nullptr;
  std::weak_ptr<CardStorage> storage = cardStorage_;
  Effects e;
  e.onStart = [netted] {
    if (Alive(netted)) netted->TouchDisable();
  };
  e.onEnd = [netted, thrown, storage] {
    if (Alive(thrown)) thrown->Hide();
    if (auto s = storage.lock()) SettleOpenDeck(*s);
    if (!Alive(netted)) return;
    netted->ShowNet(false);
    OpenCards(CardList{netted});
  };
  e.onUndoEnd = [netted, storage] {
    if (auto s = storage.lock()) SettleOpenDeck(*s);
    if (!Alive(netted)) return;
    netted->ShowNet(true);
    CloseCards(CardList{netted});
  };
  CardList animated{netted};
  if (thrown) animated.push_back(thrown);
  return Placing(animated, std::move(e), cardStorage_, layers_, routineManager_);
}

AnimationPtr CardAnimationFactory::DropBonus(const std::shared_ptr<CardAction>& action) {
  const CardPtr bonus = action->GetFirstCard();
  const CardList added = FirstSubActionCards(*action, CardActionTypes::ADD_CARDS_TO_DECK);
  const CardList opened = FirstSubActionCards(*action, CardActionTypes::OPEN_CARDS);
  std::weak_ptr<CardStorage> storage = cardStorage_;
  std::weak_ptr<Layers> layers = layers_;
  Effects e;
  e.onStart = [bonus] {
    if (Alive(bonus)) bonus->TouchDisable();
  };
  e.onEnd = [bonus, added, opened, storage] {
    if (Alive(bonus)) bonus->Hide();
    for (const auto& c : added) {
      if (!Alive(c)) continue;
      c->Show();
      c->Close();
    }
    if (auto s = storage.lock()) SetLastCardToTouchable(*s);
    OpenCards(opened);
  };
  e.onUndoEnd = [bonus, added, opened, storage, layers] {
    PutOnLayer(bonus, layers);
    if (Alive(bonus) && bonus->Unlocked()) bonus->TouchEnable();
    for (const auto& c : added)
      if (Alive(c)) c->Hide();
    CloseCards(opened);
    if (auto s = storage.lock()) SetLastCardToTouchable(*s);
  };
  CardList animated = Join(added, opened);
  if (bonus) animated.insert(animated.begin(), bonus);
  return Placing(animated, std::move(e), cardStorage_, layers_, routineManager_);
}

AnimationPtr CardAnimationFactory::Draw(const std::shared_ptr<CardAction>& action) {
  const CardPtr card = action->GetFirstCard();
  std::weak_ptr<CardStorage> storage = cardStorage_;
  Effects e;
  e.onStart = [card] {
    if (!Alive(card)) return;
    card->TouchDisable();
    card->SetOrderIndex(CardsOrderInLayerManager::Instance().GetNextOrderInOpenDeckLayer());
  };
  e.onEnd = [card, storage] {
    if (Alive(card)) {
      card->Show();
      card->Open();
    }
    if (auto s = storage.lock()) {
      SettleOpenDeck(*s);
      SetLastCardToTouchable(*s);
    }
  };
  e.onUndoEnd = [card, storage] {
    if (Alive(card)) {
      card->Close();
      card->PutInPlace(Platform::Vector3(0, -3, 0));
    }
    if (auto s = storage.lock()) {
      SettleOpenDeck(*s);
      SetLastCardToTouchable(*s);
    }
  };
  return Placing(CardList{card}, std::move(e), cardStorage_, layers_, routineManager_);
}

AnimationPtr CardAnimationFactory::AddToDeck(const std::shared_ptr<CardAction>& action) {
  const CardList cards = action->cards() ? *action->cards() : CardList{};
  std::weak_ptr<CardStorage> storage = cardStorage_;
  Effects e;
  e.onEnd = [cards, storage] {
    for (const auto& c : cards) {
      if (!Alive(c)) continue;
      c->Show();
      c->Close();
    }
    if (auto s = storage.lock()) SetLastCardToTouchable(*s);
  };
  e.onUndoEnd = [cards, storage] {
    for (const auto& c : cards)
      if (Alive(c)) c->Hide();
    if (auto s = storage.lock()) SetLastCardToTouchable(*s);
  };
  return Placing(cards, std::move(e), cardStorage_, layers_, routineManager_);
}

AnimationPtr CardAnimationFactory::PrepareLocation(const std::shared_ptr<CardAction>& action) {
  const auto* model = action->DataAs<PrepareCardsAnimationModel>();
  if (!model) return std::make_shared<DummyAnimation>();
  const PrepareCardsAnimationModel data = *model;
  std::weak_ptr<CardStorage> storage = cardStorage_;
  std::weak_ptr<Layers> layers = layers_;
  auto lock = sceneLockManager_;
  Effects e;
  // Touches stay locked from the deal until the open cards have turned.
  e.onStart = [lock] {
    if (auto* l = lock.get()) l->LockTouch(nullptr);
  };
  e.onEnd = [data, storage, layers] {
    for (const auto& c : data.cardsOnField) PutOnLayer(c, layers);
    for (const auto& c : data.cardsInHand)
      if (Alive(c) && c != data.lastCardInHand) c->Show();
    if (auto s = storage.lock()) SetLastCardToTouchable(*s);
  };
  return Placing(Join(data.cardsOnField, data.cardsInHand), std::move(e), cardStorage_, layers_, routineManager_);
}

AnimationPtr CardAnimationFactory::PrepareOpened(const std::shared_ptr<CardAction>& action) {
  const auto* model = action->DataAs<PrepareCardsAnimationModel>();
  const CardList opened = unlockedCardManager_ ? unlockedCardManager_->GetAllOpenedCard() : CardList{};
  auto lock = sceneLockManager_;
  // The extra locks' nets come with the turning; a card its net alone holds takes taps.
  CardList netted;
  if (cardStorage_)
    for (const auto& c : cardStorage_->GetCards(TypesOfCardPlaces::FIELD))
      if (Alive(c) && c->Model() && c->Model()->features.hasExtraLock) netted.push_back(c);
  Effects e;
  e.onEnd = [opened, netted, lock] {
    OpenCards(opened);
    for (const auto& c : netted) {
      if (!Alive(c)) continue;
      c->ShowNet(true);
      if (c->LockedByItself()) c->TouchEnable();
    }
    if (auto* l = lock.get()) l->UnlockTouch(nullptr);
  };
  return Placing(model ? model->cardsOnField : CardList{}, std::move(e), cardStorage_, layers_, routineManager_);
}

AnimationPtr CardAnimationFactory::AppearPattern(const std::shared_ptr<CardAction>& action) {
  const auto* data = action->DataAs<AppearsCardsPatternAnimationData>();
  if (!data) return std::make_shared<DummyAnimation>();
  const AppearsCardsPatternAnimationData copy = *data;
  std::weak_ptr<Layers> layers = layers_;
  Effects e;
  e.onEnd = [copy, layers] {
    for (const auto& c : copy.Cards) PutOnLayer(c, layers);
    OpenCards(copy.OpenedCards);
    if (copy.OnAppearCardsCompleted) copy.OnAppearCardsCompleted();
  };
  return Placing(copy.Cards, std::move(e), cardStorage_, layers_, routineManager_);
}

AnimationPtr CardAnimationFactory::DisappearPattern(const std::shared_ptr<CardAction>& action) {
  const auto* data = action->DataAs<DisappearCardsPatternAnimationData>();
  if (!data) return std::make_shared<DummyAnimation>();
  const CardList cards = data->Cards;
  Effects e;
  e.onEnd = [cards] {
    for (const auto& c : cards)
      if (Alive(c)) c->Hide();
  };
  return Placing(cards, std::move(e), cardStorage_, layers_, routineManager_);
}

AnimationPtr CardAnimationFactory::MoveField(const std::shared_ptr<CardAction>& action) {
  const auto* data = action->DataAs<MovingPatternAnimationData>();
  if (!data) return std::make_shared<DummyAnimation>();
  const MovingPatternAnimationData copy = *data;
  std::weak_ptr<Layers> layers = layers_;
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
  CardList unlocked;
  for (const auto& c : copy.UnlockedCards)
    if (Alive(c) && c->Unlocked()) unlocked.push_back(c);
  Effects e;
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
  return Placing(copy.UnlockedCards, std::move(e), cardStorage_, layers_, routineManager_);
}

AnimationPtr CardAnimationFactory::ShowCards(const std::shared_ptr<CardAction>& action) {
  const auto* data = action->DataAs<ShowCardsAnimation::Data>();
  if (!data) return std::make_shared<DummyAnimation>();
  const CardList cards = data->cardsOnField;
  const CardList opened = unlockedCardManager_ ? unlockedCardManager_->GetAllOpenedCard() : CardList{};
  std::weak_ptr<Layers> layers = layers_;
  auto lock = sceneLockManager_;
  Effects e;
  e.onEnd = [cards, opened, layers, lock] {
    for (const auto& c : cards) PutOnLayer(c, layers);
    OpenCards(opened);
    if (auto* l = lock.get()) l->UnlockTouch(nullptr);
  };
  return Placing(cards, std::move(e), cardStorage_, layers_, routineManager_);
}

AnimationPtr CardAnimationFactory::Shake(const std::shared_ptr<CardAction>& action) {
  CardList cards;
  if (action->cards())
    for (const auto& c : *action->cards())
      if (c) cards.push_back(c);
  return Placing(cards, Effects{}, cardStorage_, layers_, routineManager_);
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
