/*
 * Plays a bonus card from its uncovering to its exit. The card moves to the middle while the cards
 * it uncovered open, then sends its added cards into the deck, one per beat of its clip, and
 * leaves over the top of the screen. DropBonusCardAnimation runs these phases, and a touch hurries
 * them. The flights and the snap used on an early end go through the same deck keeper, which gives
 * each card its slot. Undo builds fresh children and plays them backwards together. Taps are
 * locked at construction and handed back on every way out.
 */
#include "round/animation/BonusCardAnimations.h"

#include <algorithm>
#include <cmath>

#include "game/table/CardStorage.h"
#include "game/table/Cards.h"
#include "game/table/Layers.h"
#include "platform/render/Camera.h"
#include "round/animation/CardAnimationConfigs.h"
#include "round/animation/DeckAnimations.h"

namespace Tillbrook::Game {

namespace {

bool BonusCardAnimationsContains(const CardList& list, const CardPtr& card) {
  return std::find(list.begin(), list.end(), card) != list.end();
}

// Accepts null, so callers can pass a lookup result straight in.
void StopAuxiliary(AuxiliaryCardAnimation* a) {
  if (!a) return;
  a->StopClips();
  a->Hide();
  a->Drop();
}

// Falls back to 0 when there are no layers or no field layer.
float FieldZ(const Layers* layers) { return layers && layers->field ? layers->field->origin.z : 0.0f; }

}  // namespace

SoundKey BonusCardDropSound(int32_t number) {
  // There are nine drop sounds: the tenth card and later ones play the ninth.
  const int32_t n = std::clamp(number, 1, 9);
  // This relies on the drop keys being consecutive in the enum. Number 3 gives the first key plus
  // 2, number 12 is held at 9 and gives the first key plus 8, and 0 gives the first key itself.
  return static_cast<SoundKey>(static_cast<int32_t>(SoundKey::MechanicBonusCardDrop1) + n - 1);
}

// ---- the return ----------------------------------------------------------------------------------

void UndoBonusCard::SetPositionState() {
  SetStateCardAnimation::SetPositionState(CardAnimationConfigs::Current().DefaultUndo.MAX_DURATION_OF_RETURN_BONUS_CARD);
}

void UndoBonusCard::SetRotationState() {
  // Only in its plane, the short way round.
  const float now = card_->RotationZ();
  float target = state_.rotationOfZ;
  // The target is rewritten relative to the present angle. From 170 to -170 the difference of -340
  // becomes 20, so the tween runs to 190 rather than turning back through 0.
  target = now + CardMoves::Between180(target - now);
  AddTween(CardMoves::PropertyOf(card_, &BaseCard::RotationZ, &BaseCard::SetRotationZ), target,
           CardAnimationConfigs::Current().DefaultUndo.MAX_DURATION_OF_ROTATING_CARD);
}

// ---- to the middle ------------------------------------------------------------------------------

BonusCardAppearAnimation::BonusCardAppearAnimation(std::shared_ptr<BonusCard> bonusCard, Platform::Vector3 originalPosition,
                                                   std::shared_ptr<Layers> layers)
    : bonus_(std::move(bonusCard)), originalPosition_(originalPosition), layers_(std::move(layers)) {
  TakeAuxiliary(bonus_);
  if (auto* a = Aux()) a->Drop();
  if (bonus_) {
    bonus_->UpdateView();
    AddCardsAreAnimating(bonus_);
  }
}

void BonusCardAppearAnimation::OnInitialStart() {
  BaseCardAnimation::OnInitialStart();
  if (!CardMoves::Alive(bonus_) || !layers_) {
    OnCompleted();
    return;
  }
  // The table has put it out of play already: it is only drawn over the deck while it gives.
  bonus_->Show();
  bonus_->SetScale(1.0f);
  // Drawn over the field while it gives its cards, from the overlay; it leaves for the cloud, and
  // an undo puts it back in its layer.
  if (layers_->overlay) CardMoves::Reparent(bonus_, layers_->overlay);
  bonus_->SetOrderIndex(orderKeeper_.GetNextOrderInOpenDeckLayer());
  DialogSounds::Play(SoundKey::MechanicBonusCardReveal);
  // It leaves from where it lay when its last cover left.
  const Platform::Vector3 start = originalPosition_;
  CardMoves::SetWorldPosition(bonus_, start);
  auto* a = Aux();
  // Without the clip the card takes its end pose at once and the step completes.
  if (!a || !a->State(kClip)) {
    Finish();
    return;
  }
  a->Drop();
  // The position channels end at the world origin, which is also where Finish() puts the card, so
  // a played, hurried or missing clip all end in the same place.
  a->SetChannel(AuxiliaryCardAnimation::positionX, start.x, 0.0f);
  a->SetChannel(AuxiliaryCardAnimation::positionY, start.y, 0.0f);
  a->SetChannel(AuxiliaryCardAnimation::positionZ, 0.0f, 0.0f);
  a->SetChannel(AuxiliaryCardAnimation::scale, 1.0f, 1.0f);
  a->SetChannel(AuxiliaryCardAnimation::rotation, Platform::Vector3(bonus_->RotationX(), 0, bonus_->RotationZ()),
                Platform::Vector3(0, 0, 0.0001f));
  // Listening begins before the clip plays, so its completion label cannot be missed.
  Listen(a);
  a->Play(kClip);
  a->Show();
}

void BonusCardAppearAnimation::OnGotSubscriptionEvent(const std::string& label) {
  if (isUndo || completed) return;
  if (CardMoves::IsLabel(label, LabelsOfAnimation::ANIMATION_COMPLETED)) Finish();
}

// Called when the player touches the screen during the approach. It does nothing on a finished or
// undone step.
void BonusCardAppearAnimation::Hurry() {
  if (!completed && !isUndo) Finish();
}

// Reached from the clip's label, from Hurry() and from a missing clip, so the completed check
// keeps a second arrival from completing the step twice. The pose is written by hand because the
// clip may have been cut off anywhere on its way.
void BonusCardAppearAnimation::Finish() {
  if (completed) return;
  Clear();
  StopAuxiliary(Aux());
  if (CardMoves::Alive(bonus_)) {
    bonus_->SetRotationX(0);
    bonus_->SetRotationZ(0);
    CardMoves::SetWorldPosition(bonus_, Platform::Vector3(0, 0, 0));
    bonus_->SetScale(1.0f);
  }
  OnCompleted();
}

// This also runs on an object that was never started: DropBonusCardAnimation::Undo() makes a new
// one just for this call. It therefore depends on the constructor's values and the card's model,
// not on anything the forward start left behind.
void BonusCardAppearAnimation::Undo() {
  BaseCardAnimation::Undo();
  if (!CardMoves::Alive(bonus_) || !layers_) {
    OnCompleted();
    return;
  }
  StopAuxiliary(Aux());
  Clear();
  bonus_->Show();
  const auto& model = bonus_->Model();
  if (model)
    if (auto layer = layers_->GetCardsLayer(model->layerId); layer && layer->model())
      bonus_->SetOrderIndex(layer->model()->CardsSortingOrder());
  bonus_->UpdateView();
  // The card returns to where it lay when uncovered, with its model's rotation and scale. Without
  // a model these fall back to 0 and 1.
  CardState back(bonus_->FlipRotationY(), model ? model->rotation : 0.0f, originalPosition_, model ? model->scale : 1.0f,
                 bonus_->IsOpen());
  undoCard_ = std::make_shared<UndoBonusCard>(bonus_, back);
  // The child is registered and the event subscribed before the undo starts, so a return that
  // completes at once is still noticed.
  WaitComplete(undoCard_);
  undoDone_ = OnChildrenAnimationCompleted.Subscribe([this] {
    undoDone_.Reset();
    OnCompleted();
  });
  undoCard_->Undo();
}

void BonusCardAppearAnimation::Stop() {
  BaseCardAnimation::Stop();
  undoDone_.Reset();
  Clear();
  // The pointer is moved out first, so undoCard_ is already empty if destroying the child calls
  // back into this object.
  if (auto child = std::move(undoCard_)) child->Destroy();
}

void BonusCardAppearAnimation::DoDestroy() {
  Clear();
  undoDone_.Reset();
  if (auto child = std::move(undoCard_)) child->Destroy();
  ManagedCardAnimation::DoDestroy();
  bonus_.reset();
  layers_.reset();
}

// ---- away upwards --------------------------------------------------------------------------------

BonusCardDisappearAnimation::BonusCardDisappearAnimation(std::shared_ptr<BonusCard> card, std::shared_ptr<Layers> layers,
                                                         Platform::Camera* camera)
    : card_(std::move(card)), layers_(std::move(layers)), camera_(camera) {
  TakeAuxiliary(card_);
  if (card_) AddCardsAreAnimating(card_);
}

// Returns the world y at which a card's centre lies half a card above the top of the screen, so
// its lower edge has just left the view. With the screen's top at y 6 and a card 2 high, the
// result is 7. Without a usable camera, 5 stands in for the top.
float BonusCardDisappearAnimation::TopEdgeY(Platform::Camera* camera) {
  if (!camera) camera = Platform::Camera::main();
  const float half = BaseCard::HEIGHT_OF_CARD / 2;
  if (!camera || camera->pixelHeight() <= 0) return 5.0f + half;
  // The screen depth of the world origin is used for the way back, so the edge is measured on the
  // plane through the origin and not at the camera.
  const float depth = camera->WorldToScreenPoint(Platform::Vector3(0, 0, 0)).z;
  return camera
             ->ScreenToWorldPoint(
                 Platform::Vector3(static_cast<float>(camera->pixelWidth()), static_cast<float>(camera->pixelHeight()), depth))
             .y +
         half;
}

void BonusCardDisappearAnimation::OnInitialStart() {
  BaseCardAnimation::OnInitialStart();
  if (!CardMoves::Alive(card_) || !layers_) {
    OnCompleted();
    return;
  }
  auto* a = Aux();
  if (!a || !a->State(kClip)) {
    Finish();
    return;
  }
  const float z = FieldZ(layers_.get());
  const Platform::Vector3 at = card_->WorldPosition();
  a->Drop();
  // Both ends of z are the field's depth, so the card does not come nearer or recede on its way
  // up.
  a->SetChannel(AuxiliaryCardAnimation::positionZ, z, z);
  a->SetChannel(AuxiliaryCardAnimation::positionY, at.y, TopEdgeY(camera_));
  a->SetChannel(AuxiliaryCardAnimation::scale, 1.0f, 1.0f);
  Listen(a);
  a->Play(kClip);
  a->Show();
}

void BonusCardDisappearAnimation::OnGotSubscriptionEvent(const std::string& label) {
  if (completed) return;
  if (CardMoves::IsLabel(label, LabelsOfAnimation::ANIMATION_COMPLETED)) Finish();
}

// Also the direct route when there is no clip. The card is left hidden in the cloud layer just
// above the screen, at its model's x, with rotation and scale put back to what a later undo can
// start from.
void BonusCardDisappearAnimation::Finish() {
  if (completed) return;
  Clear();
  StopAuxiliary(Aux());
  if (CardMoves::Alive(card_) && layers_) {
    const auto& model = card_->Model();
    card_->SetRotationX(0);
    card_->SetRotationZ(model ? model->rotation : 0.0f);
    // The edge is computed again instead of reusing the channel's end, so a change of screen size
    // during the flight is taken into account.
    CardMoves::SetWorldPosition(card_, Platform::Vector3(model ? model->x : 0.0f, TopEdgeY(camera_), 0));
    card_->SetScale(1.0f);
    card_->Hide();
    CardMoves::Reparent(card_, layers_->cloud);
  }
  OnCompleted();
}

void BonusCardDisappearAnimation::Stop() {
  BaseCardAnimation::Stop();
  StopAuxiliary(Aux());
  Clear();
}

void BonusCardDisappearAnimation::DoDestroy() {
  Clear();
  ManagedCardAnimation::DoDestroy();
  card_.reset();
  layers_.reset();
}

// ---- one card into the deck ---------------------------------------------------------------------------

AddCardToDeckForBonusAnimation::AddCardToDeckForBonusAnimation(CardPtr card, std::shared_ptr<BonusCard> bonusCard,
                                                               Platform::Vector3 originalPosition, std::shared_ptr<Layers> layers,
                                                               Platform::Camera* camera)
    : card_(std::move(card)),
      bonus_(std::move(bonusCard)),
      originalPosition_(originalPosition),
      layers_(std::move(layers)),
      camera_(camera) {
  TakeAuxiliary(card_);
  if (card_) AddCardsAreAnimating(card_);
}

// The slot is worked out from the card's present index on each call, because the row can shift
// while the card is in the air. Without layers the card's own position is returned, which means no
// movement.
Platform::Vector3 AddCardToDeckForBonusAnimation::EndPoint() const {
  if (!layers_) return card_ ? card_->WorldPosition() : Platform::Vector3();
  const int32_t k = deckKeeper_.GetCardsIndexInDeck(card_);
  return layers_->deck->ToWorld(Platform::Vector3(MoveCardsIntoDeckAnimation::TargetLocalX(k), 0, 0));
}

void AddCardToDeckForBonusAnimation::OnInitialStart() {
  BaseCardAnimation::OnInitialStart();
  if (!CardMoves::Alive(card_) || !layers_) {
    OnCompleted();
    return;
  }
  // The card comes out of the bonus card: from nothing, face down.
  CardMoves::Reparent(card_, layers_->deck);
  const Platform::Vector3 start = CardMoves::Alive(bonus_) ? bonus_->WorldPosition() : Platform::Vector3(0, 0, 0);
  // The world position is set after the change of parent, so it holds whatever the reparenting did
  // to it.
  CardMoves::SetWorldPosition(card_, start);
  card_->SetScale(0.0f);
  card_->Close();
  card_->SetFlipRotation(BaseCard::ROTATION_OF_CLOSED_STATE);
  card_->Show();
  // The card cannot be tapped in flight. Land() lets the keeper choose afresh which card is
  // touchable.
  card_->TouchDisable();
  // The keeper has to know about the card before EndPoint() asks for its index further down.
  deckKeeper_.AddAnimationForCardInFlyingToDeck(card_);
  auto* a = Aux();
  if (!a || !a->State(kClip)) {
    Land(true);
    return;
  }
  const Platform::Vector3 end = EndPoint();
  const auto& config = CardAnimationConfigs::Current().dropCardAnimationConfig;
  const float apex = DropApexWorldY(camera_, start);
  const float angle = CardMoves::Alive(bonus_) ? bonus_->RotationZ() : 0.0f;
  a->Drop();
  a->SetChannel(AuxiliaryCardAnimation::positionX, start.x, end.x);
  // Depth and height each run in two legs that share their middle value: z goes from the field to
  // zDistance and then to the slot, y from the start to the apex and then to the slot. The shared
  // value makes the legs join without a jump, while x crosses in a single leg.
  a->SetChannel(AuxiliaryCardAnimation::positionZ, FieldZ(layers_.get()), config.zDistance);
  a->SetChannel(AuxiliaryCardAnimation::extraPositionZ, config.zDistance, end.z);
  a->SetChannel(AuxiliaryCardAnimation::positionY, start.y, apex);
  a->SetChannel(AuxiliaryCardAnimation::extraPositionY, apex, end.y);
  a->SetChannel(AuxiliaryCardAnimation::rotation, Platform::Vector3(0, 0, angle),
                Platform::Vector3(0, 0, DropEndRotation(angle, start.x > end.x)));
  a->SetChannel(AuxiliaryCardAnimation::scale, 0.0f, 1.0f);
  Listen(a);
  a->Play(kClip);
  a->Show();
  // Cards landing before it, or a draw, move the row: it lands in its new slot.
  std::weak_ptr<BaseAnimation> self = weak_from_this();
  // The wait is registered under this object's address, so Land(), Undo(), Stop() and DoDestroy()
  // each take it back. The weak pointer covers a call that arrives after the flight is released.
  deckKeeper_.WaitChangesByUpdate(this, [self] {
    auto me = std::static_pointer_cast<AddCardToDeckForBonusAnimation>(self.lock());
    if (!me || me->completed || me->isUndo || !CardMoves::Alive(me->card_)) return;
    // Slots in the row differ just in x, so the other channels can stay as they are.
    if (auto* aux = me->Aux()) aux->SetChannelEnd(AuxiliaryCardAnimation::positionX, me->EndPoint().x);
  });
}

void AddCardToDeckForBonusAnimation::OnGotSubscriptionEvent(const std::string& label) {
  if (isUndo || completed) return;
  if (CardMoves::IsLabel(label, LabelsOfAnimation::ANIMATION_COMPLETED)) Land(true);
}

// Puts a card straight into its final deck state, whatever a cut-off flight left on it: visible,
// face down, unrotated and at full scale. Both Land() and DropBonusCardAnimation::SnapCards() end
// here, so a flown card and a snapped one look the same.
void AddCardToDeckForBonusAnimation::PutIntoDeck(const CardPtr& card, const Layers& layers) {
  if (!CardMoves::Alive(card)) return;
  auto& keeper = CardsInDeckAnimationManager::Instance();
  card->Show();
  card->Close();
  card->SetFlipRotation(BaseCard::ROTATION_OF_CLOSED_STATE);
  card->SetRotationX(0);
  card->SetRotationZ(0);
  card->SetScale(1.0f);
  CardMoves::Reparent(card, layers.deck);
  // Registration comes before the index lookup, since the slot's x is derived from that index.
  keeper.RegisterCardInDeck(card);
  const int32_t k = keeper.GetCardsIndexInDeck(card);
  CardMoves::SetWorldPosition(card, layers.deck->ToWorld(Platform::Vector3(MoveCardsIntoDeckAnimation::TargetLocalX(k), 0, 0)));
}

// Runs once, guarded by landed_. With complete set to false the card and the row are settled but
// OnCompleted() is not called, which is what SnapIntoDeck() asks for.
void AddCardToDeckForBonusAnimation::Land(bool complete) {
  if (landed_ || completed) return;
  landed_ = true;
  Clear();
  deckKeeper_.StopWaitChangesByUpdate(this);
  StopAuxiliary(Aux());
  if (layers_) PutIntoDeck(card_, *layers_);
  // The new card can change the slots of the others, so the row is laid out again before the
  // keeper picks the touchable last card.
  deckKeeper_.UpdatePositionForAllCards();
  deckKeeper_.SetLastCardToTouchable();
  if (complete) OnCompleted();
}

void AddCardToDeckForBonusAnimation::SnapIntoDeck() {
  if (isUndo) return;
  Land(false);
}

// Works on a fresh object as well as on a started one, as the whole drop's undo creates its
// flights anew. The row wait and the clip are ended first, so neither can pull the card back
// towards the deck.
void AddCardToDeckForBonusAnimation::Undo() {
  BaseCardAnimation::Undo();
  if (!CardMoves::Alive(card_) || !layers_) {
    OnCompleted();
    return;
  }
  Clear();
  deckKeeper_.StopWaitChangesByUpdate(this);
  StopAuxiliary(Aux());
  card_->Show();
  const int32_t bonusOrder = bonus_ && bonus_->Model() ? bonus_->GetOrderIndex() : card_->GetOrderIndex();
  // One below the bonus card, so the returning card slips in under it: with the bonus card at 40
  // this one is drawn at 39. Without a bonus model the card's own order is the base.
  card_->SetOrderIndex(bonusOrder - 1);
  deckKeeper_.AddAnimationForRemoveCardFromDeck(card_);
  const float rotation = bonus_ && bonus_->Model() ? bonus_->Model()->rotation : 0.0f;
  // The target is the bonus card's original place and rotation, face down, because the card came
  // out of it there.
  CardState back(BaseCard::ROTATION_OF_CLOSED_STATE, rotation, originalPosition_, card_->Model() ? card_->Model()->scale : 1.0f,
                 false);
  undoAnimation_ = std::make_shared<UndoBonusCard>(card_, back);
  WaitComplete(undoAnimation_);
  undoDone_ = OnChildrenAnimationCompleted.Subscribe([this] { FinishUndo(); });
  undoAnimation_->Undo();
}

// The returned card is hidden and parked in the cloud layer, out of play. The keeper then chooses
// a touchable card again, since the deck has lost this one.
void AddCardToDeckForBonusAnimation::FinishUndo() {
  if (completed) return;
  undoDone_.Reset();
  if (CardMoves::Alive(card_)) {
    card_->Hide();
    card_->TouchDisable();
    if (layers_) CardMoves::Reparent(card_, layers_->cloud);
  }
  deckKeeper_.SetLastCardToTouchable();
  OnCompleted();
}

// Ends both directions: the flight's clip and row wait, and the undo's child with its
// subscription. OnCompleted() is not called.
void AddCardToDeckForBonusAnimation::Stop() {
  BaseCardAnimation::Stop();
  StopAuxiliary(Aux());
  Clear();
  deckKeeper_.StopWaitChangesByUpdate(this);
  undoDone_.Reset();
  if (auto child = std::move(undoAnimation_)) child->Destroy();
}

void AddCardToDeckForBonusAnimation::DoDestroy() {
  Clear();
  deckKeeper_.StopWaitChangesByUpdate(this);
  undoDone_.Reset();
  if (auto child = std::move(undoAnimation_)) child->Destroy();
  ManagedCardAnimation::DoDestroy();
  card_.reset();
  bonus_.reset();
  layers_.reset();
}

// ---- the giving ----------------------------------------------------------------------------------

DropCardsFromBonusCardAnimation::DropCardsFromBonusCardAnimation(std::shared_ptr<BonusCard> bonusCard,
                                                                 Platform::Vector3 originalPosition, CardList addedCards,
                                                                 std::shared_ptr<Layers> layers, Platform::Camera* camera,
                                                                 RoutineHostHandle routines)
    : bonus_(std::move(bonusCard)),
      originalPosition_(originalPosition),
      added_(std::move(addedCards)),
      layers_(std::move(layers)),
      camera_(camera),
      routines_(std::move(routines)) {
  // The bonus card and every card it gives are listed here, though the flights start later, so the
  // crossing check knows them from the beginning.
  if (bonus_) AddCardsAreAnimating(bonus_);
  AddCardsAreAnimating(added_);
}

// Stores and registers the flight but does not start it. The caller starts it afterwards, so a
// flight that completes inside Start() is already being waited for.
std::shared_ptr<AddCardToDeckForBonusAnimation> DropCardsFromBonusCardAnimation::MakeFlight(const CardPtr& card) {
  auto flight = std::make_shared<AddCardToDeckForBonusAnimation>(card, bonus_, originalPosition_, layers_, camera_);
  animations_.push_back(flight);
  WaitComplete(flight);
  return flight;
}

void DropCardsFromBonusCardAnimation::OnInitialStart() {
  BaseCardAnimation::OnInitialStart();
  // Complete once the bonus card has started to leave and every flight and the leaving are over.
  childrenDone_ = OnChildrenAnimationCompleted.Subscribe([this] {
    // The children event can fire between two beats, when one card has landed and the next has not
    // left yet. Requiring finalStarted_ stops such a gap from ending the step early.
    if (finalStarted_ && CountPlayingChild() == 0) OnCompleted();
  });
  // counterCards_ is the number shown on the bonus card and counts down, while counter_ counts the
  // released cards upwards. With three cards the display goes 2, 1, 0 as counter_ goes 1, 2, 3.
  counterCards_ = bonus_ ? bonus_->ShownCount() : static_cast<int32_t>(added_.size());
  // With nothing to give, the step consists of the leaving alone.
  if (added_.empty() || !CardMoves::Alive(bonus_)) {
    Final();
    return;
  }
  auto* a = AuxiliaryCardAnimation::Of(*bonus_);
  if (!a || !a->State(kClip)) {
    // Nothing to beat the time with: every card leaves now.
    while (counter_ < static_cast<int32_t>(added_.size()) && !IsDestroyed()) ReleaseNext();
    // Releasing cards starts other animations and may end in this one being destroyed, so that is
    // checked again.
    if (!IsDestroyed()) Final();
    return;
  }
  const float z = FieldZ(layers_.get());
  a->Drop();
  a->SetChannel(AuxiliaryCardAnimation::positionZ, z, z);
  a->SetChannel(AuxiliaryCardAnimation::scale, 1.0f, 1.0f);
  a->SetChannel(AuxiliaryCardAnimation::rotation, Platform::Vector3(), Platform::Vector3());
  auxiliaryEvents_ = a->onEvent.Subscribe([this](LabelsOfAnimation label) { OnLabel(label); });
  a->Play(kClip);
  a->Show();
}

void DropCardsFromBonusCardAnimation::ReleaseNext() {
  if (counter_ >= static_cast<int32_t>(added_.size())) return;
  auto flight = MakeFlight(added_[static_cast<size_t>(counter_)]);
  // Raised before the sound is chosen, so the first card plays sound 1, and before the flight
  // starts, so a call back into this object already sees the card as released.
  ++counter_;
  DialogSounds::Play(BonusCardDropSound(counter_));
  --counterCards_;
  if (CardMoves::Alive(bonus_)) bonus_->SetCardsCount(counterCards_);
  flight->Start();
}

// Each run of the clip sends PREPARING_COMPLETED, which releases a card, and any other label
// counts as the end of the beat. With two cards: play, release, end, play again, release, end;
// counter_ has then reached 2 and the leaving starts.
void DropCardsFromBonusCardAnimation::OnLabel(LabelsOfAnimation label) {
  if (finalStarted_ || completed) return;
  if (label == LabelsOfAnimation::PREPARING_COMPLETED) {
    ReleaseNext();
    return;
  }
  if (counter_ >= static_cast<int32_t>(added_.size())) {
    // The subscription goes first, so the clip can send no further beat once the cards are used
    // up.
    auxiliaryEvents_.Reset();
    if (CardMoves::Alive(bonus_))
      if (auto* a = AuxiliaryCardAnimation::Of(*bonus_)) a->Hide();
    Final();
    return;
  }
  // One beat of the clip per card.
  if (CardMoves::Alive(bonus_))
    if (auto* a = AuxiliaryCardAnimation::Of(*bonus_)) a->Play(kClip);
}

Platform::Routine DropCardsFromBonusCardAnimation::ReleaseLater(std::shared_ptr<AddCardToDeckForBonusAnimation> flight,
                                                                float delay, int32_t number) {
  // Holding a shared pointer to itself keeps the object's memory valid across the wait. It does
  // not keep the step from being destroyed, hence the check after it.
  const auto self = shared_from_this();
  co_await Platform::Seconds{delay};
  if (IsDestroyed() || !flight || flight->IsDestroyed()) co_return;
  --counterCards_;
  if (CardMoves::Alive(bonus_)) bonus_->SetCardsCount(counterCards_);
  DialogSounds::Play(BonusCardDropSound(number));
  flight->Start();
}

// Sends out all the remaining cards in quick succession instead of one per beat. Cards already
// released keep flying as they were. Once the leaving has begun the call does nothing.
void DropCardsFromBonusCardAnimation::Skip() {
  if (finalStarted_ || completed) return;
  if (counter_ >= static_cast<int32_t>(added_.size()) || !CardMoves::Alive(bonus_)) {
    // Nothing left to give: the bonus card only has to leave.
    Final();
    return;
  }
  float delay = 0;
  while (counter_ < static_cast<int32_t>(added_.size())) {
    // Every remaining flight is created and registered now, even those whose delay has still to
    // run.
    auto flight = MakeFlight(added_[static_cast<size_t>(counter_)]);
    ++counter_;
    Platform::Component* host = routines_.get();
    if (host && host->isActiveAndEnabled()) {
      // counter_ is passed by value because the loop moves on before the routine wakes; each card
      // needs its own number for its sound.
      handles_.push_back(host->StartRoutine(ReleaseLater(flight, delay, counter_)));
    } else {
      // No host to wait on: the card leaves now.
      --counterCards_;
      if (CardMoves::Alive(bonus_)) bonus_->SetCardsCount(counterCards_);
      DialogSounds::Play(BonusCardDropSound(counter_));
      flight->Start();
    }
    // The first card leaves with no delay, the second after one kHurriedStep, the third after two.
    delay += kHurriedStep;
  }
  // The clip is no longer the clock, and a late label from it must not start another beat.
  auxiliaryEvents_.Reset();
  if (auto* a = AuxiliaryCardAnimation::Of(*bonus_)) {
    a->StopClips();
    a->Hide();
  }
  Final();
}

// Can be called from the last beat, from Skip() or from a start with nothing to give, and takes
// effect once.
void DropCardsFromBonusCardAnimation::Final() {
  if (finalStarted_ || IsDestroyed()) return;
  // Set before the event is raised, so a listener that calls Skip() finds the leaving already
  // begun.
  finalStarted_ = true;
  onFinalAnimationWasStarted.Invoke();
  // A listener may have destroyed this step, in which case no new child may be made.
  if (IsDestroyed()) return;
  auto leave = std::make_shared<BonusCardDisappearAnimation>(bonus_, layers_, camera_);
  animations_.push_back(leave);
  WaitComplete(leave);
  leave->Start();
}

void DropCardsFromBonusCardAnimation::StopRoutines() {
  for (auto& h : handles_) h.Stop();
  handles_.clear();
}

void DropCardsFromBonusCardAnimation::Stop() {
  BaseCardAnimation::Stop();
  // Delayed releases are stopped before the flights are destroyed, so none of them wakes up later
  // to start one.
  StopRoutines();
  auxiliaryEvents_.Reset();
  childrenDone_.Reset();
  // The list is moved out before its flights are destroyed, so a callback that touches animations_
  // cannot disturb the loop.
  auto children = std::move(animations_);
  animations_.clear();
  for (auto& c : children)
    if (c) c->Destroy();
}

void DropCardsFromBonusCardAnimation::DoDestroy() {
  StopRoutines();
  auxiliaryEvents_.Reset();
  childrenDone_.Reset();
  BaseCardAnimation::DoDestroy();
  for (auto& c : animations_)
    if (c) c->Destroy();
  animations_.clear();
  bonus_.reset();
  layers_.reset();
  added_.clear();
}

// ---- the whole drop ------------------------------------------------------------------------------

DropBonusCardAnimation::DropBonusCardAnimation(std::shared_ptr<BonusCard> bonusCard, CardList addedCards, CardList openedCards,
                                               std::shared_ptr<Layers> layers, std::shared_ptr<CardStorage> storage,
                                               Platform::Camera* camera, RoundTaps taps, Platform::Vector3 originalPosition,
                                               RoutineHostHandle routines, bool giveCardsFast)
    : bonus_(std::move(bonusCard)),
      added_(std::move(addedCards)),
      opened_(std::move(openedCards)),
      layers_(std::move(layers)),
      storage_(storage),
      camera_(camera),
      taps_(std::move(taps)),
      originalPosition_(originalPosition),
      routines_(std::move(routines)),
      giveCardsFast_(giveCardsFast) {
  // Taps are locked as soon as the step is built, not when its turn comes. Finish(), FinishUndo(),
  // Interrupt(), Stop() and DoDestroy() all give them back, so a step that never plays does not
  // leave them locked.
  if (taps_.lock) taps_.lock(this);
  if (bonus_) AddCardsAreAnimating(bonus_);
  AddCardsAreAnimating(added_);
  AddCardsAreAnimating(opened_);
}

void DropBonusCardAnimation::OnInitialStart() {
  BaseCardAnimation::OnInitialStart();
  if (!CardMoves::Alive(bonus_) || !layers_) {
    // If the bonus card is gone but the layers remain, the added cards still have to reach the
    // deck before the step completes.
    SnapCards();
    Finish();
    return;
  }
  bonus_->TouchDisable();
  // In fast mode the cards are hurried anyway, so touches are not listened to.
  if (taps_.onTouch && !giveCardsFast_) touches_ = taps_.onTouch->Subscribe([this] { OnTouch(); });
  appear_ = std::make_shared<BonusCardAppearAnimation>(bonus_, originalPosition_, layers_);
  open_ = std::make_shared<OpenCardsAnimation>(opened_, false, false, false);
  // One handler serves both phases. While release_ is empty, the event means that the approach and
  // the opening are over and the giving can start; later it ends the step once the release itself
  // has completed.
  childrenDone_ = OnChildrenAnimationCompleted.Subscribe([this] {
    if (release_ && release_->Completed())
      Finish();
    else if (!release_)
      Release();
  });
  StartAlongside(*this, appear_, open_);
}

void DropBonusCardAnimation::Release() {
  // The children handler and OnTouch() can both get here, and the first one to arrive creates the
  // release.
  if (release_ || IsDestroyed()) return;
  release_ = std::make_shared<DropCardsFromBonusCardAnimation>(bonus_, originalPosition_, added_, layers_, camera_, routines_);
  // Once the bonus card starts to leave there is nothing left to hurry, so touches are dropped
  // then.
  final_ = release_->onFinalAnimationWasStarted.Subscribe([this] { StopListeningToTouches(); });
  WaitComplete(release_);
  // Start() may run far enough to clear release_, and the local copy keeps the object alive for
  // the Skip() after it.
  auto release = release_;
  release->Start();
  if (giveCardsFast_ && !IsDestroyed()) release->Skip();
}

void DropBonusCardAnimation::OnTouch() {
  if (giveCardsFast_ || completed || isUndo) return;
  StopListeningToTouches();
  if (!release_) {
    // The bonus card is still on its way: it is in the middle at once and gives its cards.
    if (appear_) appear_->Hurry();
    // Hurry() may have completed the last running child and so started the release through the
    // handler. Release() then returns at once; otherwise this call starts it without waiting for
    // the uncovered cards to finish opening.
    Release();
  }
  if (release_) release_->Skip();
  // Taps return to the table right after the touch, while the cards are still flying.
  GiveTapsBack();
}

void DropBonusCardAnimation::StopListeningToTouches() { touches_.Reset(); }

void DropBonusCardAnimation::GiveTapsBack() {
  // The lock is released once, however many of the ending paths run.
  if (unlocked_) return;
  unlocked_ = true;
  if (taps_.unlock) taps_.unlock(this);
}

void DropBonusCardAnimation::Finish() {
  if (completed) return;
  StopListeningToTouches();
  final_.Reset();
  childrenDone_.Reset();
  GiveTapsBack();
  OnCompleted();
}

// Brings the table to the state the full animation would have reached, for a step that is cut
// short. snapped_ makes it a single run, and an undone or completed step is left alone because its
// cards have already been placed.
void DropBonusCardAnimation::SnapCards() {
  if (snapped_ || isUndo || completed || !layers_) return;
  snapped_ = true;
  auto storage = storage_.lock();
  auto& keeper = CardsInDeckAnimationManager::Instance();
  bool moved = false;
  for (const auto& card : added_) {
    if (!CardMoves::Alive(card)) continue;
    const CardList& all = keeper.AllCards();
    // The keeper's full list also holds cards in the air, so a card counts as landed when it is in
    // that list and not among the flying ones.
    const bool landed = BonusCardAnimationsContains(all, card) && !BonusCardAnimationsContains(keeper.CardsInFlying(), card);
    if (landed) continue;
    // The storage decides whether the card still belongs to the deck. If the storage has gone, the
    // card is handled as one already taken.
    const bool inDeck = storage && card->Model() && storage->HasCardID(card->Model()->id, TypesOfCardPlaces::DECK);
    if (inDeck) {
      AddCardToDeckForBonusAnimation::PutIntoDeck(card, *layers_);
      moved = true;
    } else {
      // Already taken on (a draw): it starts from the deck's top, whole and face down.
      if (auto* a = AuxiliaryCardAnimation::Of(*card)) StopAuxiliary(a);
      card->Show();
      card->SetScale(1.0f);
      card->SetRotationX(0);
      card->SetRotationZ(0);
      CardMoves::SetWorldPosition(card, layers_->deck->origin);
    }
  }
  // The row is laid out once after the loop, when every snapped card has its index.
  if (moved) keeper.UpdatePositionForAllCards();
  keeper.SetLastCardToTouchable();
  if (CardMoves::Alive(bonus_)) {
    if (auto* a = AuxiliaryCardAnimation::Of(*bonus_)) StopAuxiliary(a);
    // The bonus card gets the same end as after its normal leaving: empty, hidden and in the cloud
    // layer.
    bonus_->SetCardsCount(0);
    bonus_->Hide();
    bonus_->SetScale(1.0f);
    CardMoves::Reparent(bonus_, layers_->cloud);
  }
}

// The children are gathered in a local list and the members emptied before the first Destroy(), so
// a call back into this object finds no half-destroyed child.
void DropBonusCardAnimation::DestroyChildren() {
  std::vector<std::shared_ptr<BaseAnimation>> children;
  if (appear_) children.push_back(std::move(appear_));
  if (open_) children.push_back(std::move(open_));
  if (release_) children.push_back(std::move(release_));
  for (auto& c : undoChildren_) children.push_back(std::move(c));
  undoChildren_.clear();
  appear_.reset();
  open_.reset();
  release_.reset();
  for (auto& c : children)
    if (c) c->Destroy();
}

void DropBonusCardAnimation::Interrupt() {
  if (completed || isUndo) return;
  // The cards it uncovered open at once; its own cards go into the deck.
  if (open_) open_->Interrupt();
  // The subscriptions are dropped before the children are destroyed, so their end cannot start the
  // release or finish the step.
  StopListeningToTouches();
  final_.Reset();
  childrenDone_.Reset();
  DestroyChildren();
  SnapCards();
  GiveTapsBack();
}

void DropBonusCardAnimation::Stop() {
  BaseCardAnimation::Stop();
  StopListeningToTouches();
  final_.Reset();
  childrenDone_.Reset();
  // Read before anything is torn down. After a normal completion the given cards may have been
  // played on, and a late stop must not pull them back into the deck.
  const bool cutShort = !completed && !isUndo;
  DestroyChildren();
  // The snap follows the destruction of the children, so no running flight can move a card after
  // it has been placed.
  if (cutShort) SnapCards();
  GiveTapsBack();
}

// New children are built just to be undone, so this does not depend on the forward animations
// still existing. Cards that are no longer alive are skipped.
void DropBonusCardAnimation::Undo() {
  BaseCardAnimation::Undo();
  if (!layers_) {
    FinishUndo();
    return;
  }
  if (CardMoves::Alive(bonus_)) bonus_->TouchDisable();
  for (const auto& card : added_) {
    if (!CardMoves::Alive(card)) continue;
    card->TouchDisable();
    undoChildren_.push_back(std::make_shared<AddCardToDeckForBonusAnimation>(card, bonus_, originalPosition_, layers_, camera_));
  }
  if (bonus_) undoChildren_.push_back(std::make_shared<BonusCardAppearAnimation>(bonus_, originalPosition_, layers_));
  undoChildren_.push_back(std::make_shared<OpenCardsAnimation>(opened_, false, true, false));
  // The subscription and all registrations come before the first undo, since a child can complete
  // inside its Undo() and would otherwise end the whole step early.
  childrenDone_ = OnChildrenAnimationCompleted.Subscribe([this] { FinishUndo(); });
  for (const auto& c : undoChildren_) WaitComplete(c);
  // The loop runs over a copy because DestroyChildren() empties undoChildren_ if the step is
  // destroyed midway.
  const auto children = undoChildren_;
  for (const auto& c : children)
    if (!IsDestroyed()) c->Undo();
}

// Returns the bonus card to play: its own layer, drawing order, place and scale.
void DropBonusCardAnimation::FinishUndo() {
  if (completed) return;
  childrenDone_.Reset();
  if (CardMoves::Alive(bonus_) && layers_ && bonus_->Model()) {
    if (auto layer = layers_->GetCardsLayer(bonus_->Model()->layerId)) {
      CardMoves::Reparent(bonus_, layer);
      if (layer->model()) bonus_->SetOrderIndex(layer->model()->CardsSortingOrder());
    }
    CardMoves::PutInPlace(bonus_);
    bonus_->SetScale(1.0f);
    bonus_->Show();
    // The card accepts taps again if it is unlocked; a covered one stays disabled.
    if (bonus_->Unlocked()) bonus_->TouchEnable();
  }
  GiveTapsBack();
  OnCompleted();
}

void DropBonusCardAnimation::DoDestroy() {
  StopListeningToTouches();
  final_.Reset();
  childrenDone_.Reset();
  BaseCardAnimation::DoDestroy();
  // The children go before the card and layer pointers are released, and the taps are returned
  // even if the step never started.
  DestroyChildren();
  GiveTapsBack();
  bonus_.reset();
  layers_.reset();
  added_.clear();
  opened_.clear();
}

}  // namespace Tillbrook::Game
