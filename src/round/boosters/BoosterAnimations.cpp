/*
 * Carries out booster actions on the card storage and shows them on the table. The tornado and
 * dice animations first take the drawn card out of the open deck, then run a coroutine on the
 * routine host, or go straight to the end state when there is no host or no real animation. The
 * tornado changes the storage itself and leaves the visible removals to actions it puts in the
 * round's queue. The dice animation waits for child animations, the die's roll and the card
 * flights, and falls back on the placement that booster cards use. Both lock touch at the start,
 * so the paths that end them must also give it back.
 */
#include "round/boosters/BoosterAnimations.h"

#include "round/boosters/BoosterDeckFlights.h"
#include "round/boosters/DiceBoosterView.h"

#include <algorithm>
#include <cmath>

#include "core/ActionManager.h"
#include "game/cards/CardActionTypes.h"
#include "game/table/CardAction.h"
#include "game/table/CardStorage.h"
#include "game/table/CardsOrderInLayerManager.h"
#include "game/table/FieldScale.h"
#include "game/table/GameSessionModel.h"
#include "game/table/Layers.h"
#include "game/table/LevelModel.h"
#include "round/animation/AuxiliaryCardAnimation.h"
#include "round/animation/CardAnimationFactory.h"
#include "round/animation/CardPileKeepers.h"
#include "round/animation/ManagedCardAnimation.h"
#include "round/mechanics/CardSelection.h"
#include "ui/views/FXAction.h"
#include "ui/views/TimeIntervalAnimation.h"

namespace Tillbrook::Game {

// ---- booster cards into the deck ----

BoosterCardsIntoDeckAnimation::BoosterCardsIntoDeckAnimation(CardList cards, std::shared_ptr<CardStorage> storage,
                                                             std::shared_ptr<Layers> layers)
    : cards_(std::move(cards)), storage_(storage), layers_(std::move(layers)) {}

// Also used by the dice animation's Finish. Dead cards are skipped, and the deck is laid out only
// after the loop, once every new card has its parent and lies face down, so the whole row is
// placed in one go.
void BoosterCardsIntoDeckAnimation::Place(const CardList& cards, CardStorage& storage, Layers& layers) {
  for (const auto& card : cards) {
    if (!CardMoves::Alive(card)) continue;
    CardMoves::Reparent(card, layers.deck);
    card->Close();
    card->Show();
  }
  CardAnimationFactory::PlaceCards(storage, layers);
  CardAnimationFactory::SetLastCardToTouchable(storage);
}

// The storage is held weakly, so it may be gone by now. The animation completes even then, since
// whatever waits for it would otherwise never go on.
void BoosterCardsIntoDeckAnimation::OnInitialStart() {
  if (auto storage = storage_.lock(); storage && layers_ && !storage->IsDestroyed()) Place(cards_, *storage, *layers_);
  OnCompleted();
}

// ---- the tornado ----

TornadoCardsRemoveAnimation::TornadoCardsRemoveAnimation(TornadoSweepData data, std::shared_ptr<Layers> layers,
                                                         RoutineHostHandle host, Platform::Handle<SceneLockManager> lock,
                                                         bool real)
    : data_(std::move(data)), layers_(std::move(layers)), host_(std::move(host)), lock_(std::move(lock)), real_(real) {
  // NONE is put in for every level, so selectors registered under it take part even when the level
  // has no mechanics of its own or there is no session model.
  mechanics_.insert(Mechanics::NONE);
  if (data_.gameSessionModel && data_.gameSessionModel->LevelModel)
    for (const auto& m : data_.gameSessionModel->LevelModel->mechanics)
      if (m) mechanics_.insert(m->MechanicsType());
}

TornadoCardsRemoveAnimation::~TornadoCardsRemoveAnimation() { routine_.Stop(); }

// The terms reduce to 0.02 times the distance from the left edge: a card at x = 0 is 7 away and
// gives 0.7 - 0.56 = 0.14, one at x = 7 gives 0.28, and one on the edge gives 0.
float TornadoCardsRemoveAnimation::PauseAfter(float x) {
  const float d = std::fabs(kLeftEdge - x);
  return std::max(0.0f, d / 10.0f - 0.08f * d);
}

void TornadoCardsRemoveAnimation::OnInitialStart() {
  const CardPtr tornado = data_.TornadoCard;
  if (data_.cardStorage && CardMoves::Alive(tornado)) {
    // The card leaves the open deck in the storage before anything moves on screen, and the pile
    // is settled afterwards so that it closes up without it.
    data_.cardStorage->PopCard(tornado, TypesOfCardPlaces::CLOUD);
    tornado->TouchDisable();
    CardsInOpenDeckAnimationManager::Instance().RemoveCardOpenDeck(tornado);
    CardAnimationFactory::SettleOpenDeck(*data_.cardStorage);
    // It blows across the field above its cards.
    if (layers_ && layers_->overlay) CardMoves::Reparent(tornado, layers_->overlay);
    tornado->SetOrderIndex(CardsOrderInLayerManager::Instance().GetBonusCardOrderInLayer());
  }
  // Left to right, then bottom to top.
  std::stable_sort(data_.OpenCards.begin(), data_.OpenCards.end(), [](const CardPtr& a, const CardPtr& b) {
    // A null card counts as lying at the origin, which keeps the comparison consistent; Sweep
    // skips it later.
    const Platform::Vector3 pa = a ? a->WorldPosition() : Platform::Vector3(), pb = b ? b->WorldPosition() : Platform::Vector3();
    return pa.x != pb.x ? pa.x < pb.x : pa.y < pb.y;
  });
  // Taken with a null holder; Sweep gives it back with the same null holder, at once or through
  // the queue.
  if (SceneLockManager* l = lock_.get()) l->LockTouch(nullptr);
  // Without a host the sweep runs in this call. Its pauses depend on real_ alone, so a real round
  // with no host still queues them.
  if (!real_ || !host_.get()) {
    if (CardMoves::Alive(tornado)) {
      tornado->Hide();
      if (layers_ && layers_->cloud) CardMoves::Reparent(tornado, layers_->cloud);
    }
    Sweep();
    OnCompleted();
    return;
  }
  routine_ = StartOnHost(host_, Run());
  // If the host could not start the routine, the sweep is done here, so the cards still go and the
  // touch lock is still released.
  if (!routine_.IsRunning()) {
    Sweep();
    OnCompleted();
  }
}

Platform::Routine TornadoCardsRemoveAnimation::Run() {
  // This strong reference lives in the coroutine's frame and keeps the animation alive through the
  // waits, even if its other owners let go.
  const auto self = weak_from_this().lock();
  co_await Platform::Seconds{kCardDelay};
  // The tornado card swings out to the field's left edge and blows across it to the right: the
  // sweep below takes the cards as it passes over them.
  const CardPtr tornado = data_.TornadoCard;
  AuxiliaryCardAnimation* aux = CardMoves::Alive(tornado) ? AuxiliaryCardAnimation::Of(*tornado) : nullptr;
  // A handle and not a pointer, because the clip's object can be destroyed during the waits below;
  // it is looked up again after each one.
  Platform::Handle<AuxiliaryCardAnimation> clip;
  if (aux && aux->State(kActivateClip)) {
    const float s = FieldScale::SCALE_FACTOR;
    const Platform::Vector3 at = tornado->WorldPosition();
    aux->Drop();
    // At scale 1 the card first goes from its own x to -7, then across to 7, while it turns 720
    // degrees, two full turns.
    aux->SetChannel(AuxiliaryCardAnimation::positionX, at.x, kLeftEdge * s);
    aux->SetChannel(AuxiliaryCardAnimation::extraPositionX, kLeftEdge * s, -kLeftEdge * s);
    aux->SetChannel(AuxiliaryCardAnimation::rotation, Platform::Vector3(0, 0, 0), Platform::Vector3(0, 0, 720));
    aux->Show();
    aux->Play(kActivateClip);
    clip = Platform::SceneObject::HandleOf(aux);
  } else if (CardMoves::Alive(tornado)) {
    // Without its clip it is simply gone.
    CardMoves::SetWorldPosition(tornado, Platform::Vector3(-kLeftEdge, tornado->WorldPosition().y, 0));
    tornado->Hide();
  }
  // 1.1 - 0.2 = 0.9 s, as the first wait already counts towards the sweep's delay from the start.
  co_await Platform::Seconds{kSweepDelay - kCardDelay};
  Sweep();
  // The removals are queued by now; this only holds back completion until the clip ends or its
  // object or state is gone.
  while (AuxiliaryCardAnimation* a = clip.get()) {
    const Platform::ClipState* state = a->State(kActivateClip);
    if (!state || !state->isPlaying()) break;
    co_await Platform::NextFrame{};
  }
  if (AuxiliaryCardAnimation* a = clip.get()) {
    a->Hide();
    a->Drop();
  }
  if (CardMoves::Alive(tornado)) {
    tornado->Hide();
    if (layers_ && layers_->cloud) CardMoves::Reparent(tornado, layers_->cloud);
  }
  OnCompleted();
}

// Takes the targets out of the storage at once, in sorted order, and queues what is to be seen of
// it. For each card the queue gets the bonus actions, then the removal, then the pause. The lock
// release and the hiding follow behind them, even if no card was removed.
void TornadoCardsRemoveAnimation::Sweep() {
  ActionManager* queue = data_.actionManager;
  std::vector<std::shared_ptr<CardSelectorBase>> selectors;
  if (data_.cardSelectionManager) {
    const CardSelectorSet set = data_.cardSelectionManager->GetCardSelectors(CardSelectorType::BoosterTornado);
    // Keeps only the selectors whose mechanic this level has. Their order matters, because the
    // first one that accepts a card decides how it is removed.
    for (const auto& [kind, selector] : set.Entries())
      if (selector && mechanics_.count(kind)) selectors.push_back(selector);
  }
  int32_t order = 100;
  for (const CardPtr& card : data_.OpenCards) {
    if (!CardMoves::Alive(card) || !card->Model() || !data_.cardStorage) continue;
    // The list was collected before the sweep, so a card may have left the field since. The test
    // also stops a card listed twice from being removed twice.
    if (!data_.cardStorage->HasCardID(card->Model()->id, TypesOfCardPlaces::FIELD)) continue;
    CardSelectorBase* selector = nullptr;
    for (const auto& s : selectors)
      if (s->IsCardSuitable(card)) {
        selector = s.get();
        break;
      }
    if (!selector) continue;
    // Must come before GetRemovingBehaviour, which takes no card and so answers for the selector's
    // current state. It runs for a card that then stays as well.
    selector->PrepareCardForDrop(card);
    const RemovingBehaviour removing = selector->GetRemovingBehaviour();
    if (removing.IsEmpty()) continue;  // the card stays (a curtain keeps it)
    // Counts down only for cards really removed: the leftmost gets 100, the next 99.
    card->SetOrderIndex(order--);
    removed_.push_back(card);
    // Read before the card is popped, so the pause is worked out from its place on the field.
    const float x = card->WorldPosition().x;
    data_.cardStorage->PopCard(card, TypesOfCardPlaces::CLOUD);
    auto removal = std::make_shared<CardAction>(card, std::any(CardActionData{DropCardReason::Tornado, TypesOfCardPlaces::CLOUD}),
                                                removing.cardActionType, Priority::MINOR);
    std::vector<BaseAction::ActionPtr> bonus;
    if (data_.fieldManager) {
      // Asked after the pop, when the card no longer holds its place on the field. The removal
      // action already exists at this point because OpenCards is given it along with the freed
      // cards.
      CardList freed = data_.fieldManager->GetUnlockedCardsByIds(card->Model()->locks, card->Model()->id, Mechanics::NONE);
      data_.fieldManager->OpenCards(freed, removal);
      data_.fieldManager->OpenBonusCard(bonus, freed, nullptr);
    }
    if (queue) {
      if (!bonus.empty()) queue->AddActions(bonus);
      queue->AddAction(removal);
      queue->AddAction(
          std::make_shared<FXAction>(std::any(real_ ? PauseAfter(x) : 0.0f), FXAction::TIME_INTERVAL, Priority::MAJOR));
    }
  }
  // With no queue there is no callback to release touch later, so it is released here.
  if (!queue) {
    if (SceneLockManager* l = lock_.get()) l->UnlockTouch(nullptr);
    return;
  }
  // Behind the last pause: touch comes back, and a moment later the cards blown away are hidden.
  auto lock = lock_;
  // The callback captures the lock's handle and not this animation, which may be gone by the time
  // the queue reaches it.
  TimeIntervalCallbackAnimation::Data unlock;
  unlock.delay = 0;
  unlock.callback = [lock] {
    if (SceneLockManager* l = lock.get()) l->UnlockTouch(nullptr);
  };
  queue->AddAction(std::make_shared<FXAction>(std::any(unlock), FXAction::TIME_INTERVAL_CALLBACK, Priority::MINOR));
  TimeIntervalCallbackAnimation::Data hide;
  hide.delay = real_ ? kHideDelay : 0.0f;
  // Holds its own copy of the removed cards for the same reason, and checks each one again, as a
  // card can die during the delay.
  hide.callback = [cards = removed_] {
    for (const auto& c : cards)
      if (CardMoves::Alive(c)) c->Hide();
  };
  queue->AddAction(std::make_shared<FXAction>(std::any(hide), FXAction::TIME_INTERVAL_CALLBACK, Priority::MINOR));
}

// The routine stops first, so Run cannot resume and sweep on an animation being torn down.
void TornadoCardsRemoveAnimation::DoDestroy() {
  routine_.Stop();
  host_.reset();
  BaseAnimation::DoDestroy();
}

// ---- the dice ----

AddBoosterExtraCardsToDeckAnimation::AddBoosterExtraCardsToDeckAnimation(CardPtr dice, CardList newCards,
                                                                         std::shared_ptr<CardStorage> storage,
                                                                         std::shared_ptr<Layers> layers, RoutineHostHandle host,
                                                                         Platform::Handle<SceneLockManager> lock, bool real,
                                                                         Platform::Handle<Platform::SceneObject> overlay)
    : dice_(std::move(dice)),
      newCards_(std::move(newCards)),
      storage_(storage),
      layers_(std::move(layers)),
      host_(std::move(host)),
      lock_(std::move(lock)),
      real_(real),
      overlay_(std::move(overlay)) {}

AddBoosterExtraCardsToDeckAnimation::~AddBoosterExtraCardsToDeckAnimation() { routine_.Stop(); }

DicesBooster* AddBoosterExtraCardsToDeckAnimation::diceView() const { return diceView_.get(); }

// Ends in one of two ways: Finish at once, when there is nothing to fly or no means to show it, or
// the coroutine. The lock and the background fade are taken only on the second way, after the
// early return.
void AddBoosterExtraCardsToDeckAnimation::OnInitialStart() {
  auto storage = storage_.lock();
  Platform::Vector3 dicePlace = layers_ && layers_->openDeck ? layers_->openDeck->origin : Platform::Vector3();
  if (storage && CardMoves::Alive(dice_)) {
    // Read before the card is popped and the pile settled, as the die's place is worked out from
    // it.
    dicePlace = dice_->WorldPosition();
    storage->PopCard(dice_, TypesOfCardPlaces::CLOUD);
    dice_->TouchDisable();
    CardsInOpenDeckAnimationManager::Instance().RemoveCardOpenDeck(dice_);
    CardAnimationFactory::SettleOpenDeck(*storage);
  }
  if (newCards_.empty() || !real_ || !host_.get() || !layers_) {
    Finish();
    return;
  }
  if (SceneLockManager* l = lock_.get()) {
    l->LockTouch(this);
    // Remembers that the lock is held, so that Done and DoDestroy between them release it once.
    locked_ = true;
  }
  // The die rolls above the decks, over the table.
  if (Platform::SceneObject* overlay = overlay_.get()) {
    const Platform::Vector3 deck = layers_->deck ? layers_->deck->origin : dicePlace;
    // Halfway in x between the deck and the dice card, and 2.2 above the card: a deck at x = -3
    // and a card at x = 1 put the die at x = -1.
    diceView_ = Platform::SceneObject::HandleOf(
        DicesBooster::Create(*overlay, Platform::Vector3((deck.x + dicePlace.x) * 0.5f, dicePlace.y + 2.2f, dicePlace.z)));
  }
  if (fade_) {
    fade_(true, this);
    faded_ = true;
  }
  // Subscribed before the routine starts, so the completion of a child cannot be missed. Done and
  // DoDestroy drop the subscription, which captures this object without owning it.
  childrenDone_ = OnChildrenAnimationCompleted.Subscribe([this] { Done(); });
  routine_ = StartOnHost(host_, Run());
  // The completed test prevents a second ending if the animation has already finished by the time
  // the start returns.
  if (!routine_.IsRunning() && !completed) Finish();
}

// The flag makes repeated calls harmless: only a fade that was asked for is let go, once, with the
// same holder.
void AddBoosterExtraCardsToDeckAnimation::ReleaseBackground() {
  if (faded_ && fade_) fade_(false, this);
  faded_ = false;
}

// The card lifts off after 0.2 s and the die starts to roll 0.5 s later, 0.7 s from the start. The
// flights begin from the roll's callback, or directly when there is no die.
Platform::Routine AddBoosterExtraCardsToDeckAnimation::Run() {
  const auto self = weak_from_this().lock();
  co_await Platform::Seconds{0.2f};
  // The dice card flies up into the die it turns into.
  AuxiliaryCardAnimation* aux = CardMoves::Alive(dice_) ? AuxiliaryCardAnimation::Of(*dice_) : nullptr;
  Platform::Handle<AuxiliaryCardAnimation> clip;
  if (aux && aux->State(TornadoCardsRemoveAnimation::kActivateClip)) {
    const Platform::Vector3 from = dice_->WorldPosition();
    const DicesBooster* die = diceView_.get();
    const Platform::Vector3 to = die ? die->transform().position() : from + Platform::Vector3(0, 2.2f, 0);
    aux->Drop();
    aux->SetChannel(AuxiliaryCardAnimation::positionX, from.x, to.x);
    // The clip has a second stretch in x, which the tornado uses to cross the field. Equal ends
    // hold the card over the die instead.
    aux->SetChannel(AuxiliaryCardAnimation::extraPositionX, to.x, to.x);
    aux->SetChannel(AuxiliaryCardAnimation::positionY, from.y, to.y);
    aux->Show();
    aux->Play(TornadoCardsRemoveAnimation::kActivateClip);
    clip = Platform::SceneObject::HandleOf(aux);
  } else if (CardMoves::Alive(dice_)) {
    dice_->Hide();
  }
  co_await Platform::Seconds{0.5f};
  if (!diceView_.get()) {
    HideDiceCard(clip);
    FlyCards();
    co_return;
  }
  // Weak, because this animation owns the roll and the roll owns the callback; a strong pointer
  // would close a cycle and keep both alive.
  std::weak_ptr<BaseAnimation> weak = weak_from_this();
  auto roll = std::make_shared<BoosterDiceAppearAnimation>(diceView_, static_cast<int32_t>(newCards_.size()), [weak] {
    if (auto me = std::static_pointer_cast<AddBoosterExtraCardsToDeckAnimation>(weak.lock())) me->FlyCards();
  });
  children_.push_back(roll);
  // Registered before Start, so a roll that completes immediately is still counted.
  WaitComplete(roll);
  roll->Start();
  while (AuxiliaryCardAnimation* a = clip.get()) {
    const Platform::ClipState* state = a->State(TornadoCardsRemoveAnimation::kActivateClip);
    if (!state || !state->isPlaying()) break;
    co_await Platform::NextFrame{};
  }
  HideDiceCard(clip);
}

// Hides both the clip's figure and the card itself. An empty handle is fine, as when the card had
// no clip to play.
void AddBoosterExtraCardsToDeckAnimation::HideDiceCard(const Platform::Handle<AuxiliaryCardAnimation>& clip) {
  if (AuxiliaryCardAnimation* a = clip.get()) {
    a->Hide();
    a->Drop();
  }
  if (CardMoves::Alive(dice_)) dice_->Hide();
}

// Can be called late from the roll's callback, so it does nothing once the animation has
// completed. Five cards, 0.2 s apart, leave over 0.8 s.
void AddBoosterExtraCardsToDeckAnimation::FlyCards() {
  if (completed) return;
  auto flights =
      std::make_shared<BoosterCardsFlightAnimation>(newCards_, std::vector<std::string>{kCardClip}, kCardSpacing, layers_, host_);
  children_.push_back(flights);
  WaitComplete(flights);
  flights->Start();
}

// The common end of the animated and the immediate path. The subscription goes first so this
// cannot be entered again through it, and OnCompleted comes last, so whatever follows finds touch
// and background already given back.
void AddBoosterExtraCardsToDeckAnimation::Done() {
  childrenDone_.Reset();
  if (locked_)
    if (SceneLockManager* l = lock_.get()) l->UnlockTouch(this);
  locked_ = false;
  ReleaseBackground();
  OnCompleted();
}

// Puts the cards straight into the deck's row without a flight. It may run before or after the
// lock and fade were taken; Done checks the flags and returns only what is held.
void AddBoosterExtraCardsToDeckAnimation::Finish() {
  if (CardMoves::Alive(dice_)) dice_->Hide();
  if (auto storage = storage_.lock(); storage && layers_ && !storage->IsDestroyed())
    BoosterCardsIntoDeckAnimation::Place(newCards_, *storage, *layers_);
  Done();
}

void AddBoosterExtraCardsToDeckAnimation::DoDestroy() {
  routine_.Stop();
  // Dropped before the children are destroyed, so that nothing they report on the way out can
  // reach Done.
  childrenDone_.Reset();
  if (locked_)
    if (SceneLockManager* l = lock_.get()) l->UnlockTouch(this);
  locked_ = false;
  // Moved into a local list first, so the loop does not depend on a member that a child's teardown
  // could change.
  auto children = std::move(children_);
  children_.clear();
  for (auto& c : children) c->Destroy();
  // The die is a scene object of its own and does not go with this animation, so it is destroyed
  // explicitly if it still exists.
  if (DicesBooster* view = diceView_.get()) Platform::SceneObject::Destroy(&view->gameObject());
  ReleaseBackground();
  host_.reset();
  BaseAnimation::DoDestroy();
}

}  // namespace Tillbrook::Game
