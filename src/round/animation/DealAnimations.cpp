/*
 * Runs the deal as nested animations. A parent creates its children, registers each with
 * WaitComplete and subscribes to their common completion before it starts them, because a child
 * may complete inside its own Start. A flight waits out its delay in a routine, then plays a clip
 * between the start and end values set on the auxiliary object; on completion the card itself is
 * put in its final place, whether or not a clip ran. PrepareCardsAnimation locks the touch and
 * PrepareOpenedCardsAnimation unlocks it, so the second has to follow the first.
 */
#include "round/animation/DealAnimations.h"

#include <algorithm>
#include <cmath>

#include "core/SceneLockManager.h"
#include "game/table/FieldScale.h"
#include "game/table/Layers.h"
#include "game/table/LevelModel.h"
#include "platform/engine/Log.h"
#include "platform/render/Camera.h"
#include "round/animation/CardAnimationConfigs.h"
#include "round/animation/DeckAnimations.h"

namespace Tillbrook::Game {

// ---- one card into the deck ----

AddCardInDeck::AddCardInDeck(CardPtr card, std::shared_ptr<Layers> layers, Platform::Vector3 endPosition, float delay,
                             bool isFastAnimation)
    : card_(std::move(card)), layers_(std::move(layers)), endPosition_(endPosition), delay_(delay), fast_(isFastAnimation) {
  TakeAuxiliary(card_);
  if (auto* a = Aux()) a->Drop();
  // Registered at construction rather than at the start, so a card still waiting for its delay
  // already counts as animating.
  if (card_) AddCardsAreAnimating(card_);
}

void AddCardInDeck::OnInitialStart() {
  BaseCardAnimation::OnInitialStart();
  // A card that is gone still has to complete, or the batch would wait for it forever.
  if (!CardMoves::Alive(card_)) {
    OnCompleted();
    return;
  }
  card_->Show();
  const auto& config = CardAnimationConfigs::Current().AddingOfCardToDeck;
  // The card itself is turned as well as the channel, so it already lies at the spawn angle while
  // it waits for its delay.
  card_->SetRotationX(config.SpawnRotation.x);
  card_->SetRotationZ(config.SpawnRotation.z);
  if (auto* a = Aux()) {
    SetAuxiliaryAnimationParameters(card_->WorldPosition(), endPosition_);
    a->SetChannel(AuxiliaryCardAnimation::rotation, Platform::Vector3(config.SpawnRotation.x, 0, config.SpawnRotation.z),
                  Platform::Vector3(0, 0, 0));
  }
  routine_ = StartOnHost(CardAnimationConfigs::Routines(), Delayed());
  // With no routine running nothing would ever call Fly, so the card flies at once, without its
  // delay.
  if (!routine_.IsRunning() && !completed) Fly();
}

Platform::Routine AddCardInDeck::Delayed() {
  // Keeps the animation alive while the routine waits, since Fly uses its members afterwards.
  const auto self = weak_from_this().lock();
  co_await Platform::Seconds{delay_};
  Fly();
}

void AddCardInDeck::Fly() {
  // The animation may have completed or been destroyed during the delay.
  if (completed || IsDestroyed()) return;
  auto* a = Aux();
  // Listening starts before the clip does, so that a label near its beginning is not missed.
  Listen(a);
  // The fast variant plays at double speed, in half the time. Without an auxiliary object or a
  // clip the card completes at once, and BeforeCompleted still lands it in the deck.
  if (!a || !a->Play(kClip, fast_ ? 2.0f : 1.0f, 0)) {
    OnCompleted();
    return;
  }
  a->Show();
}

void AddCardInDeck::BeforeCompleted() {
  Clear();
  if (auto* a = Aux()) a->Hide();
  if (CardMoves::Alive(card_)) {
    // endPosition_ is a world point, worked out by the batch from the deck's own space.
    CardMoves::SetWorldPosition(card_, endPosition_);
    card_->SetDefaultRotation();
    if (layers_) CardMoves::Reparent(card_, layers_->deck);
  }
  BaseCardAnimation::BeforeCompleted();
}

void AddCardInDeck::Stop() {
  BaseCardAnimation::Stop();
  Clear();
  // Ends the wait too; otherwise the delayed Fly could still set off after the stop.
  routine_.Stop();
}

void AddCardInDeck::DoDestroy() {
  routine_.Stop();
  ManagedCardAnimation::DoDestroy();
  card_.reset();
  layers_.reset();
}

// ---- a batch into the deck ----

AddMoreCardsAnimation::AddMoreCardsAnimation(CardList addedCards, CardList cardsInDeck, std::shared_ptr<Layers> layers,
                                             bool isFastAnimation)
    : addedCards_(std::move(addedCards)),
      cardsInDeck_(std::move(cardsInDeck)),
      layers_(std::move(layers)),
      fast_(isFastAnimation) {
  AddCardsAreAnimating(addedCards_);
}

void AddMoreCardsAnimation::OnInitialStart() {
  BaseCardAnimation::OnInitialStart();
  const int32_t deckOrder = orderKeeper_.GetDeckOrderInLayer();
  // The cards already there are numbered upwards from the deck's order: from 10, three cards get
  // 10, 11 and 12. A card that is gone leaves its number unused.
  for (size_t k = 0; k < cardsInDeck_.size(); ++k)
    if (CardMoves::Alive(cardsInDeck_[k])) cardsInDeck_[k]->SetOrderIndex(deckOrder + static_cast<int32_t>(k));
  // Filtered before counting, so that missing cards leave no gaps in the spacing or the delays
  // below.
  CardList added;
  for (const auto& c : addedCards_)
    if (CardMoves::Alive(c)) added.push_back(c);
  // A batch without a card has nothing to wait for.
  if (added.empty() || !layers_) {
    deckKeeper_.SetLastCardToTouchable();
    OnCompleted();
    return;
  }
  const auto& config = CardAnimationConfigs::Current().AddingOfCardToDeck;
  const int32_t n = static_cast<int32_t>(added.size());
  float delay = 0;
  for (int32_t j = 1; j <= n; ++j) {
    const CardPtr& card = added[static_cast<size_t>(j - 1)];
    // The batch spawns in a row that ends at x 0: with three cards they stand at -2, -1 and 0
    // steps.
    card->PutInPlace(
        Platform::Vector3(config.StepBetweenCards * static_cast<float>(j - n), config.SpawnPoint.y, config.SpawnPoint.z));
    // The index counts down as the cards are dealt: of three cards the first gets 2 and the last
    // 0. The flight works in world space, hence the conversion.
    const Platform::Vector3 end =
        layers_->deck->ToWorld(Platform::Vector3(MoveCardsIntoDeckAnimation::TargetLocalX(n - j), 0, 0));
    auto child = std::make_shared<AddCardInDeck>(card, layers_, end, delay, fast_);
    deckKeeper_.RegisterCardInDeck(card);
    children_.push_back(child);
    WaitComplete(child);
    // The total time is shared out, so a larger batch does not take longer to set off: four cards
    // start at 0, 1/4, 2/4 and 3/4 of it.
    delay += config.TotalTimeOfAnimation / static_cast<float>(n);
  }
  done_ = OnChildrenAnimationCompleted.Subscribe([this] {
    done_.Reset();
    deckKeeper_.SetLastCardToTouchable();
    OnCompleted();
  });
  // The loop runs over a copy, because a child's completion may end and destroy this animation,
  // which empties children_.
  const auto list = children_;
  for (const auto& c : list) c->Start();
}

void AddMoreCardsAnimation::Stop() {
  BaseCardAnimation::Stop();
  for (auto& c : children_) c->Stop();
}

void AddMoreCardsAnimation::DoDestroy() {
  done_.Reset();
  ManagedCardAnimation::DoDestroy();
  // Moved out first, so that anything the children's Destroy calls back into finds the list
  // already empty.
  auto children = std::move(children_);
  children_.clear();
  for (auto& c : children) c->Destroy();
  addedCards_.clear();
  cardsInDeck_.clear();
}

// ---- one field card flies in ----

PrepareCardOnFieldAnimation::PrepareCardOnFieldAnimation(CardPtr card, Platform::Camera* camera, std::shared_ptr<Layers> layers,
                                                         std::optional<StartCardAnimationModel> model)
    : card_(std::move(card)), camera_(camera), layers_(std::move(layers)), model_(model) {
  TakeAuxiliary(card_);
  if (card_) AddCardsAreAnimating(card_);
}

// Turns an angle above 180 into its negative equal, so the card does not swing through nearly a
// full circle: 350 gives -10, 725 gives 5, and 180 stays 180.
float PrepareCardOnFieldAnimation::EndAngle(float recordRotation) {
  float m = std::fmod(recordRotation, 360.0f);
  if (m > 180.0f) m -= 360.0f;
  return m;
}

void PrepareCardOnFieldAnimation::PlaceOnTop() {
  const auto& config = CardAnimationConfigs::Current().PrepareCardsConfig;
  const auto& record = card_->Model();
  // Used when there is no camera, or one whose picture has no height yet.
  float top = 6.0f;
  Platform::Camera* camera = camera_ ? camera_ : Platform::Camera::main();
  if (camera && camera->pixelHeight() > 0) {
    // The depth of the world's origin is needed to turn the screen's top edge into a world height
    // at the table's distance; under a perspective camera another depth would give another height.
    const float depth = camera->WorldToScreenPoint(Platform::Vector3()).z;
    top = camera->ScreenToWorldPoint(Platform::Vector3(0, static_cast<float>(camera->pixelHeight()), depth)).y;
  }
  float startX = record ? record->x : 0.0f;
  if (model_) {
    startX = static_cast<float>(model_->startX);
  } else {
    // The level names no start column for this card: it flies in above its own place.
    Platform::Log::Warning("PrepareCardOnFieldAnimation:",
                           "card " + std::to_string(record ? record->id : -1) + " has no start record; it comes from its own x");
  }
  // True when the card's place lies to the right of its start column; it mirrors the shift and the
  // turns. With a start at 2 and a place at 5 the card starts at 2 minus the shift. A card without
  // a start record compares equal and takes the unmirrored signs.
  fromRight_ = record && record->x > startX;
  const float xShift = fromRight_ ? -config.xStartShift : config.xStartShift;
  start_ = Platform::Vector3(startX + xShift, top + config.yStartShift, config.zStartShift);
  startRotation_ = Platform::Vector3(config.xStartRotation, fromRight_ ? -config.yStartRotation : config.yStartRotation,
                                     fromRight_ ? config.zStartRotation : -config.zStartRotation);
  endRotation_ = EndAngle(record ? record->rotation : 0.0f);
  CardMoves::SetWorldPosition(card_, start_);
  // Hidden until Begin, so the cards waiting for their delay are not seen.
  card_->Hide();
  const float S = FieldScale::SCALE_FACTOR;
  const auto parent = card_->Parent();
  if (auto* a = Aux()) {
    a->Drop();
    // The record's coordinates are in level units; S brings the end point to the field's scale.
    a->SetChannel(AuxiliaryCardAnimation::positionX, start_.x, (record ? record->x : 0.0f) * S);
    a->SetChannel(AuxiliaryCardAnimation::positionY, start_.y, (record ? record->y : 0.0f) * S);
    a->SetChannel(AuxiliaryCardAnimation::positionZ, config.zStartShift, parent ? parent->origin.z : 0.0f);
    a->SetChannel(AuxiliaryCardAnimation::rotation, Platform::Vector3(startRotation_.x, 0, startRotation_.z),
                  Platform::Vector3(0, 0, endRotation_));
  }
  card_->SetRotationX(startRotation_.x);
  card_->SetRotationZ(startRotation_.z);
}

void PrepareCardOnFieldAnimation::OnInitialStart() {
  BaseCardAnimation::OnInitialStart();
  if (!CardMoves::Alive(card_)) {
    OnCompleted();
    return;
  }
  PlaceOnTop();
  const auto& config = CardAnimationConfigs::Current().PrepareCardsConfig;
  // Cards with the same prepareIndex start together; with a step of 0.1 s, index 4 starts after
  // 0.4 s and index 0 has no delay.
  delay_ = config.DelayBetweenCards * static_cast<float>(card_->Model() ? card_->Model()->prepareIndex : 0);
  routine_ = StartOnHost(CardAnimationConfigs::Routines(), Delayed());
  if (!routine_.IsRunning() && !completed) Begin();
}

Platform::Routine PrepareCardOnFieldAnimation::Delayed() {
  const auto self = weak_from_this().lock();
  co_await Platform::Seconds{delay_};
  Begin();
}

void PrepareCardOnFieldAnimation::Begin() {
  if (completed || IsDestroyed() || !CardMoves::Alive(card_)) return;
  card_->Show();
  int32_t layerOrder = 0;
  if (layers_ && card_->Model())
    if (auto layer = layers_->GetCardsLayer(card_->Model()->layerId); layer && layer->model())
      layerOrder = layer->model()->CardsSortingOrder();
  // During the flight the index is added to the layer's order, so within a layer a card dealt
  // later is drawn over the earlier ones. Finish returns it to the plain layer order.
  card_->SetOrderIndex((card_->Model() ? card_->Model()->prepareIndex : 0) + layerOrder);
  auto* a = Aux();
  Listen(a);
  if (!a || !a->Play(kClip, CardAnimationConfigs::Current().PrepareCardsConfig.SpeedOfAnimation, 0)) {
    Finish();
    return;
  }
  a->Show();
}

void PrepareCardOnFieldAnimation::OnGotSubscriptionEvent(const std::string& label) {
  // The end comes from the clip's label; other labels are ignored here.
  if (CardMoves::IsLabel(label, LabelsOfAnimation::ANIMATION_COMPLETED)) Finish();
}

void PrepareCardOnFieldAnimation::Finish() {
  const auto self = shared_from_this();  // the card's order is set after the completion
  Clear();
  // A second call stops here, so the completion is reported once.
  if (completed) return;
  if (auto* a = Aux()) a->Hide();
  // Puts the card in its layout place, so its rest does not depend on where the clip's last frame
  // left it.
  CardMoves::PutInPlace(card_);
  OnCompleted();
  if (CardMoves::Alive(card_) && layers_ && card_->Model())
    if (auto layer = layers_->GetCardsLayer(card_->Model()->layerId); layer && layer->model())
      card_->SetOrderIndex(layer->model()->CardsSortingOrder());
}

void PrepareCardOnFieldAnimation::Stop() {
  BaseCardAnimation::Stop();
  routine_.Stop();
  Clear();
  if (auto* a = Aux()) a->Hide();
}

void PrepareCardOnFieldAnimation::DoDestroy() {
  routine_.Stop();
  Clear();
  ManagedCardAnimation::DoDestroy();
  auxiliaryAnimation_.reset();
}

// ---- the deal of field and deck ----

PrepareCardsAnimation::PrepareCardsAnimation(CardList cardsOnField, CardList cardsInDeck, const LevelModel* levelModel,
                                             Platform::Camera* camera, std::shared_ptr<Layers> layers,
                                             Platform::Handle<SceneLockManager> sceneLock)
    : cardsOnField_(std::move(cardsOnField)),
      cardsInDeck_(std::move(cardsInDeck)),
      camera_(camera),
      layers_(std::move(layers)),
      sceneLock_(std::move(sceneLock)) {
  if (levelModel)
    for (const auto& m : levelModel->animation) models_[m.cardId] = m;
}

void PrepareCardsAnimation::OnInitialStart() {
  BaseCardAnimation::OnInitialStart();
  // The manager passes itself as the key of the lock. PrepareOpenedCardsAnimation, a separate
  // object, can therefore release it with the same key.
  if (auto* lock = sceneLock_.get()) lock->LockTouch(lock);
  done_ = OnChildrenAnimationCompleted.Subscribe([this] {
    done_.Reset();
    OnCompleted();
  });
  int32_t largest = 0;
  std::vector<std::shared_ptr<BaseAnimation>> field;
  for (const auto& card : cardsOnField_) {
    // Cards without a model are left out, as the index and the id below come from it.
    if (!CardMoves::Alive(card) || !card->Model()) continue;
    largest = std::max(largest, card->Model()->prepareIndex);
    std::optional<StartCardAnimationModel> model;
    if (auto it = models_.find(card->Model()->id); it != models_.end()) model = it->second;
    auto child = std::make_shared<PrepareCardOnFieldAnimation>(card, camera_, layers_, model);
    children_.push_back(child);
    field.push_back(child);
    WaitComplete(child);
  }
  // At the level start the whole deck is dealt, so the same list serves as the added cards and as
  // the deck to be numbered.
  deck_ = std::make_shared<AddMoreCardsAnimation>(cardsInDeck_, cardsInDeck_, layers_, false);
  // Registered before any field card starts: if all of those completed at once, the deal would
  // otherwise end with the deck still undealt.
  WaitComplete(deck_);
  children_.push_back(deck_);
  for (const auto& c : field) c->Start();
  // Starting the field cards can lead to this animation being destroyed, after which deck_ is gone
  // and no routine may begin.
  if (IsDestroyed() || completed) return;
  // The deck sets off together with the last field card: with a largest index of 10 and a step of
  // 0.1 s, after one second.
  deckDelay_ = CardAnimationConfigs::Current().PrepareCardsConfig.DelayBetweenCards * static_cast<float>(largest);
  routine_ = StartOnHost(CardAnimationConfigs::Routines(), StartDeck());
  if (!routine_.IsRunning() && deck_ && !deck_->Completed()) deck_->Start();
}

Platform::Routine PrepareCardsAnimation::StartDeck() {
  const auto self = weak_from_this().lock();
  co_await Platform::Seconds{deckDelay_};
  if (deck_) deck_->Start();
}

void PrepareCardsAnimation::Stop() {
  BaseCardAnimation::Stop();
  for (auto& c : children_) c->Stop();
}

void PrepareCardsAnimation::DoDestroy() {
  // Stopped first, so the waiting routine cannot start the deck while the children are being
  // destroyed.
  routine_.Stop();
  done_.Reset();
  BaseCardAnimation::DoDestroy();
  auto children = std::move(children_);
  children_.clear();
  for (auto& c : children) c->Destroy();
  deck_.reset();
  models_.clear();
}

// ---- the open cards turn ----

PrepareOpenedCardsAnimation::PrepareOpenedCardsAnimation(CardList openedCards, Platform::Handle<SceneLockManager> sceneLock)
    : openedCards_(std::move(openedCards)), sceneLock_(std::move(sceneLock)) {}

void PrepareOpenedCardsAnimation::OnInitialStart() {
  BaseCardAnimation::OnInitialStart();
  // The local copy keeps the animation alive through its Start, even if alongside_ is reset
  // meanwhile.
  if (auto alongside = alongside_) alongside->Start();
  open_ = std::make_shared<OpenCardsAnimation>(openedCards_, true, true, true);
  done_ = open_->OnCompletedCallback.Subscribe([this](BaseAnimation*) {
    done_.Reset();
    // Copied to a local because OnCompleted may lead to this animation's destruction, and the
    // handle is still needed after it.
    auto lock = sceneLock_;
    OnCompleted();
    // Released only after the completion: the next queued animation has started by then.
    if (auto* l = lock.get()) l->UnlockTouch(l);
  });
  // If the turning completes inside Start, DoDestroy may reset open_; the copy keeps the running
  // object alive until Start returns.
  auto open = open_;
  open->Start();
}

void PrepareOpenedCardsAnimation::Stop() {
  BaseCardAnimation::Stop();
  if (open_) open_->Stop();
  if (alongside_) alongside_->Stop();
}

void PrepareOpenedCardsAnimation::DoDestroy() {
  done_.Reset();
  BaseCardAnimation::DoDestroy();
  if (open_) open_->Destroy();
  open_.reset();
  // The nets' entrance plays on: it ends by itself and holds nothing.
  alongside_.reset();
}

}  // namespace Tillbrook::Game
