/*
 * Turns the round's boosters into behaviours and runs them at three moments: before the level
 * starts, at the level start, and when a draw onto the open deck has finished animating.
 * InjectInto has to come before ConstructBehaviours, because behaviours copy the managers when
 * they are built. PrepareLevelModel takes cards off the deck and ExecuteBehavioursLevelStart logs
 * the special cards that go in. Later, the animation manager's completion notice reaches the
 * behaviours, and the one whose card type was drawn logs its effect.
 */
#include "round/boosters/BoostersGameplayManager.h"

#include <algorithm>

#include "core/ActionManager.h"
#include "game/boosters/BoosterActionTypes.h"
#include "game/cards/CardActionTypes.h"
#include "game/table/CardAction.h"
#include "game/table/CardStorage.h"
#include "game/table/GameSessionModel.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "round/animation/RoundAnimationManagers.h"
#include "round/boosters/AddCardsManager.h"

namespace Tillbrook::Game {

namespace {
constexpr const char* kArea = "Boosters:";

// Serves as both sort key and filter: SortBoosters drops a type ranked -1. A new booster needs a
// rank here as well as a case in ConstructBehaviours.
int32_t Rank(BoosterType b) {
  switch (b) {
    case BoosterType::BoosterExtraCards: return 0;
    case BoosterType::BoosterWildCards: return 1;
    case BoosterType::BoosterTornado: return 2;
    default: return -1;
  }
}
}  // namespace

// ---- behaviours ----

void BoosterBehaviour::TakeBottomCards(int32_t count, int32_t keepAbove) {
  // The size is checked once, before the loop, so `keepAbove` is a threshold and not the number of
  // cards left. With count 2 and keepAbove 2, a deck of three drops to one, while a deck of two is
  // untouched.
  CardStorage* storage = m_.cardStorage.get();
  if (!storage || storage->CountCards(TypesOfCardPlaces::DECK) <= keepAbove) return;
  for (int32_t i = 0; i < count; ++i) {
    const CardList& deck = storage->GetCards(TypesOfCardPlaces::DECK);
    if (deck.empty()) return;
    // The front of the list is the bottom of the deck. The pointer is held by value because
    // PopCard takes the card out of the list that `deck` refers to.
    const CardPtr bottom = deck.front();
    storage->PopCard(bottom, TypesOfCardPlaces::CLOUD);
    if (BaseCard::IsPresent(bottom)) bottom->Hide();
  }
}

void BoosterBehaviour::Log(const BaseAction::ActionPtr& action) {
  // Without an action manager the action is dropped, and its effect is not played.
  if (m_.actionManager) m_.actionManager->AddAction(action);
}

// One card leaves to make room for the one tornado card. A deck of a single card keeps it, and the
// tornado is still added at the level start.
void BoosterBehaviourTornado::PrepareLevelModelBeforeLevelStarts() { TakeBottomCards(1, 1); }

void BoosterBehaviourTornado::ExecuteOnLevelStart() {
  if (!m_.addCardsManager) return;
  CardList cards = m_.addCardsManager->PrepareReward(CARD_TYPE::BOOSTER_TORNADO, 1, CardsAddingStyle::FifthFromStart);
  Log(std::make_shared<CardAction>(std::make_shared<CardList>(std::move(cards)), BoosterActionTypes::ADD_BOOSTER_TORNADO,
                                   Priority::MAJOR));
}

// Collects in field order. A card locked by a feature is normally passed over, but the two curtain
// mechanics are the exception and their cards stay targets.
CardList BoosterBehaviourTornado::Targets(const CardStorage& storage) {
  CardList targets;
  for (const auto& card : storage.GetCards(TypesOfCardPlaces::FIELD)) {
    if (!BaseCard::IsPresent(card) || !card->Model()) continue;
    const CardModel& m = *card->Model();
    if (!m.Unlocked() || m.cardType == CARD_TYPE::WILD_CARD) continue;
    const Mechanics user = m.features.UsedByFeature.MechanicsType;
    const bool curtain = user == Mechanics::CURTAINS || user == Mechanics::CURTAINS_RANDOM;
    if (m.features.lockedByFeatures.empty() || curtain) targets.push_back(card);
  }
  return targets;
}

void BoosterBehaviourTornado::ExecuteOnMoveCardToDeck(const CardPtr& card) {
  // Behaviours that act on draws are called for any drawn card, so the type test here is what
  // limits the sweep to the tornado's own card.
  if (!card || !card->Model() || card->Model()->cardType != CARD_TYPE::BOOSTER_TORNADO || !m_.cardStorage) return;
  TornadoSweepData data;
  data.TornadoCard = m_.cardStorage->GetLastCard(TypesOfCardPlaces::OPEN_DECK);
  data.cardStorage = m_.cardStorage;
  data.actionManager = m_.actionManager;
  data.fieldManager = m_.fieldManager;
  data.cardSelectionManager = m_.cardSelectionManager;
  data.gameSessionModel = m_.gameSessionModel;
  // Targets are picked when the drawn card has landed, so they reflect the field at that moment
  // and not when the action is played.
  data.OpenCards = Targets(*m_.cardStorage);
  Log(std::make_shared<CardAction>(data.TornadoCard, std::any(std::move(data)), BoosterActionTypes::APPLY_BOOSTER_TORNADO,
                                   Priority::MINOR));
}

// Two cards leave and two wild cards come in, so a deck of three or more keeps its size.
void BoosterBehaviourWildCards::PrepareLevelModelBeforeLevelStarts() { TakeBottomCards(kCards, kCards); }

void BoosterBehaviourWildCards::ExecuteOnLevelStart() {
  if (!m_.addCardsManager) return;
  CardList cards = m_.addCardsManager->PrepareReward(CARD_TYPE::WILD_CARD, kCards, CardsAddingStyle::MiddleWithGap);
  Log(std::make_shared<CardAction>(std::make_shared<CardList>(std::move(cards)), BoosterActionTypes::APPLY_BOOSTER_WILDCARD,
                                   Priority::MAJOR));
}

// The listed balancers are the ones that foresee a win. A balancer type added later counts as no
// win until it is listed here.
bool BoosterBehaviourExtraCards::IsPositivePrediction(const GameSessionModel& session) {
  switch (session.TypeOfBalancer) {
    case GameBalancers::VictoryWith0Cards:
    case GameBalancers::VictoryWith1Or2Cards:
    case GameBalancers::VictoryWith4OrMoreCards:
    case GameBalancers::VictoryWith3Or4Cards:
    case GameBalancers::VictoryWith10Cards: return true;
    default: return false;
  }
}

// Settles cardCount_ and addingStyle_ for the whole round. The later steps only read them, so this
// has to run first; otherwise the dice would bring 0 cards.
void BoosterBehaviourExtraCards::PrepareLevelModelBeforeLevelStarts() {
  if (m_.gameSessionModel && IsPositivePrediction(*m_.gameSessionModel)) {
    cardCount_ = 5;
    addingStyle_ = CardsAddingStyle::End;
  } else {
    cardCount_ = Platform::Random::Range(1, 4);
    addingStyle_ = CardsAddingStyle::MiddleWithGap;
  }
  // The lucky five takes just two cards off the bottom, while a random count takes as many as it
  // will bring. A count of 3 turns a deck of four into one card and leaves a deck of three alone.
  const int32_t taken = cardCount_ == 5 ? 2 : cardCount_;
  TakeBottomCards(taken, taken);
}

void BoosterBehaviourExtraCards::ExecuteOnLevelStart() {
  if (!m_.addCardsManager) return;
  CardList cards = m_.addCardsManager->PrepareReward(CARD_TYPE::BOOSTER_DICE, 1, addingStyle_);
  Log(std::make_shared<CardAction>(std::make_shared<CardList>(std::move(cards)), BoosterActionTypes::ADD_BOOSTER_DICE_CARD,
                                   Priority::MAJOR));
}

void BoosterBehaviourExtraCards::ExecuteOnMoveCardToDeck(const CardPtr& card) {
  if (!card || !card->Model() || card->Model()->cardType != CARD_TYPE::BOOSTER_DICE || !m_.addCardsManager || !m_.cardStorage)
    return;
  // The count was fixed before the level started, so drawing the dice reveals it and does not roll
  // a new one.
  CardList added = m_.addCardsManager->PrepareReward(CARD_TYPE::REGULAR_CARD, cardCount_, CardsAddingStyle::Random);
  Log(std::make_shared<CardAction>(m_.cardStorage->GetLastCard(TypesOfCardPlaces::OPEN_DECK), std::any(std::move(added)),
                                   BoosterActionTypes::APPLY_BOOSTER_EXTRA_CARDS, Priority::MAJOR));
}

// ---- the runner ----

BoostersGameplayManager::BoostersGameplayManager(std::vector<BoosterType> boosters) : boosters_(std::move(boosters)) {}
// The class-qualified call makes it plain that this class's own Destroy runs. It may follow an
// explicit Destroy, so a behaviour's Dispose has to bear being called twice.
BoostersGameplayManager::~BoostersGameplayManager() { BoostersGameplayManager::Destroy(); }

// Sorting puts duplicates side by side, which unique relies on. For example, tornado, wild cards,
// tornado becomes wild cards, tornado.
void BoostersGameplayManager::SortBoosters(std::vector<BoosterType>& boosters) {
  boosters.erase(std::remove_if(boosters.begin(), boosters.end(), [](BoosterType b) { return Rank(b) < 0; }), boosters.end());
  std::stable_sort(boosters.begin(), boosters.end(), [](BoosterType a, BoosterType b) { return Rank(a) < Rank(b); });
  boosters.erase(std::unique(boosters.begin(), boosters.end()), boosters.end());
}

void BoostersGameplayManager::InjectInto(BoosterRoundManagers managers,
                                         std::shared_ptr<CardsAnimationManager> cardsAnimationManager) {
  // Leaves the previous manager first, so injecting again neither doubles the notices nor leaves
  // the old manager with a pointer to this runner.
  if (cardsAnimationManager_)
    cardsAnimationManager_->onNotifierOfAnimationComplete.Remove(this, &BoostersGameplayManager::OnAnimationComplete);
  managers_ = std::move(managers);
  cardsAnimationManager_ = std::move(cardsAnimationManager);
  if (cardsAnimationManager_)
    cardsAnimationManager_->onNotifierOfAnimationComplete.Add(this, &BoostersGameplayManager::OnAnimationComplete);
}

void BoostersGameplayManager::ConstructBehaviours() {
  // A second call does nothing, so managers injected after the first call do not reach the
  // behaviours already built.
  if (constructed_) return;
  constructed_ = true;
  SortBoosters(boosters_);
  for (BoosterType b : boosters_) {
    switch (b) {
      case BoosterType::BoosterExtraCards: behaviours_.push_back(std::make_unique<BoosterBehaviourExtraCards>(managers_)); break;
      case BoosterType::BoosterWildCards: behaviours_.push_back(std::make_unique<BoosterBehaviourWildCards>(managers_)); break;
      case BoosterType::BoosterTornado: behaviours_.push_back(std::make_unique<BoosterBehaviourTornado>(managers_)); break;
      // SortBoosters has removed the unranked types, so this is reached only by a type that has a
      // rank but no case above.
      default: Platform::Log::Warning(kArea, "a booster without a behaviour is skipped"); break;
    }
  }
}

void BoostersGameplayManager::PrepareLevelModel() {
  for (const auto& b : behaviours_) b->PrepareLevelModelBeforeLevelStarts();
}

void BoostersGameplayManager::ExecuteBehavioursLevelStart() {
  for (const auto& b : behaviours_)
    if (b->ExecutesOnLevelStart()) b->ExecuteOnLevelStart();
}

void BoostersGameplayManager::ExecuteBehavioursMoveToOpenDeck(const CardPtr& card) {
  for (const auto& b : behaviours_)
    if (b->ExecutesOnMoveCardToDeck()) b->ExecuteOnMoveCardToDeck(card);
}

void BoostersGameplayManager::OnAnimationComplete(const BaseAction::ActionPtr& action) {
  // Only a real draw triggers the boosters; other ways onto the open deck do not.
  if (!action || action->type != CardActionTypes::MOVE_CARD_FROM_DECK_TO_OPEN_DECK) return;
  // The type alone doesn't prove the class, so an action that isn't a CardAction is ignored.
  auto* draw = dynamic_cast<CardAction*>(action.get());
  if (draw) ExecuteBehavioursMoveToOpenDeck(draw->GetFirstCard());
}

// Answers from the built behaviours, so it is false until ConstructBehaviours has run.
bool BoostersGameplayManager::Is3DObjectActive() const {
  return std::any_of(behaviours_.begin(), behaviours_.end(),
                     [](const auto& b) { return b->Type() == BoosterType::BoosterExtraCards; });
}

void BoostersGameplayManager::Destroy() {
  // The subscription holds a raw pointer to this runner, so it is removed before the manager is
  // let go.
  if (cardsAnimationManager_)
    cardsAnimationManager_->onNotifierOfAnimationComplete.Remove(this, &BoostersGameplayManager::OnAnimationComplete);
  cardsAnimationManager_.reset();
  for (const auto& b : behaviours_) b->Dispose();
}

}  // namespace Tillbrook::Game
