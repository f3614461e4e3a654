/*
 * Plays the opponent's side of the duel by moving, turning and opening cards with tweens, delayed
 * sequences and coroutine routines. The factory picks an animation by action type and hands it the
 * timings fixed when the factory was built. An animation's OnInitialStart sets its tweens and
 * routine going, and the last of them to finish calls OnCompleted; with instant timings the cards
 * go straight to their end state. Several animations also open their cards directly when no
 * routine could be started, so that they still complete. Tween callbacks reach cards and
 * animations through weak pointers, and successive field moves share one OpponentFieldMoves.
 */
#include "events/pvp/round/OpponentAnimations.h"

#include <algorithm>
#include <cmath>

#include "events/pvp/round/OpponentTable.h"
#include "game/table/Layers.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/anim/Tweens.h"
#include "platform/render/SpriteRenderer.h"
#include "round/animation/CardAnimationConfigs.h"
#include "ui/views/DummyAnimation.h"
#include "ui/views/TimeIntervalAnimation.h"

namespace Tillbrook::Game {

namespace {

// The gate for the animations below: it also demands a model, so code that has passed it
// dereferences card->Model() without another test. The presence test must stay first, because the
// other two go through the pointer.
bool Alive(const CardPtr& card) { return BaseCard::IsPresent(card) && card->IsAlive() && card->Model(); }

// The turn a card's in-plane angle rests at, in (-180, 180].
float RestingTurn(float rotation) {
  float z = std::fmod(rotation, 360.0f);
  if (z > 180.0f) z = rotation - 360.0f;
  return z;
}

// Gives back a tween that has not been started: the caller plays it or inserts it into a sequence.
// The callbacks hold the card weakly, so a tween doesn't keep a card in memory, and the setter
// does nothing once the card is gone or no longer alive.
Platform::Tween TweenLocalPosition(const CardPtr& card, Platform::Vector3 to, float seconds) {
  std::weak_ptr<BaseCard> weak = card;
  return Platform::Tweens::To(
      [weak] {
        auto c = weak.lock();
        return c ? c->LocalPosition() : Platform::Vector3();
      },
      [weak](Platform::Vector3 v) {
        if (auto c = weak.lock(); c && c->IsAlive()) c->SetLocalPosition(v);
      },
      to, seconds);
}

// Same pattern as TweenLocalPosition, for the in-plane angle. The target is taken as a plain
// number, not as the nearest equal angle: from 30 to 360 the card turns through 330 degrees, which
// is what a drop relies on for its spin.
Platform::Tween TweenTurn(const CardPtr& card, float to, float seconds) {
  std::weak_ptr<BaseCard> weak = card;
  return Platform::Tweens::To(
      [weak] {
        auto c = weak.lock();
        return c ? c->RotationZ() : 0.0f;
      },
      [weak](float v) {
        if (auto c = weak.lock(); c && c->IsAlive()) c->SetRotationZ(v);
      },
      to, seconds);
}

// A card that is null or has no model counts as index 0, which makes the pause after it zero in
// the routines that multiply by this.
float OpenIndexOf(const CardPtr& card) { return card && card->Model() ? static_cast<float>(card->Model()->openIndex) : 0.0f; }

}  // namespace

// Copies the settings as they are at the moment of the call, so an animation or factory holding
// the result doesn't notice a later change of configuration. Instant mode is simply the
// configuration not being the real one.
OpponentAnimationTimings OpponentAnimationTimings::OfTheRound() {
  const CardAnimationConfigs& configs = CardAnimationConfigs::Current();
  OpponentAnimationTimings t;
  t.DelayBetweenCards = configs.PrepareCardsConfig.DelayBetweenCards;
  t.OpenDelay = configs.OpeningOfCard.Delay;
  t.FlipSeconds = configs.OpeningOfCard.Duration;
  t.instant = !CardAnimationConfigs::IsReal();
  return t;
}

// Stops a move in all its three parts, leaving the field, the picture and the cards as they are at
// that moment. The factory calls it at its end, since a destroyed move animation leaves these
// parts running.
void OpponentFieldMoves::Kill() {
  background.Kill();
  field.Kill();
  if (opening.IsRunning()) opening.Stop();
}

// The card is shown and opened right away and only the visible flip takes time, so callers can
// carry on without waiting for it. A card that fails Alive is skipped, which lets callers pass
// their lists unfiltered. The flip's tween is not kept anywhere: destroying the calling animation
// doesn't stop it, and its weak pointer covers a card that goes away midway.
void OpenOpponentCard(const CardPtr& card, const OpponentAnimationTimings& timings) {
  if (!Alive(card)) return;
  card->Show();
  card->Open();
  // A flip time of zero or less leaves the card as Open() put it, with no tween.
  if (timings.instant || timings.FlipSeconds <= 0) return;
  // Turned over from its back: the flip part goes from face down to face up.
  card->SetFlipRotation(BaseCard::ROTATION_OF_CLOSED_STATE);
  std::weak_ptr<BaseCard> weak = card;
  Platform::Tweens::To(
      [weak] {
        auto c = weak.lock();
        return c ? c->FlipRotationY() : 0.0f;
      },
      [weak](float v) {
        if (auto c = weak.lock(); c && c->IsAlive()) c->SetFlipRotation(v);
      },
      BaseCard::ROTATION_OF_OPENED_STATE, timings.FlipSeconds)
      .Play();
}

// ---- the field's cards fly into place ----

PrepareOpponentCardsAnimation::PrepareOpponentCardsAnimation(CardList cardsOnField, OpponentAnimationTimings timings)
    : _cardsOnField(std::move(cardsOnField)), timings_(timings) {}

// Builds one delayed sequence per card and counts arrivals down to know when the step is over. It
// needs the animation to be owned by a shared_ptr already, because the completion callbacks get it
// from weak_from_this().
void PrepareOpponentCardsAnimation::OnInitialStart() {
  CardList cards;
  for (const auto& card : _cardsOnField)
    if (Alive(card)) cards.push_back(card);
  // With no live card there would be no sequence to report an arrival, and the step would never
  // complete, so an empty list finishes here too.
  if (cards.empty() || timings_.instant) {
    for (const auto& card : cards) {
      card->Show();
      card->PutInPlace();
    }
    OnCompleted();
    return;
  }
  std::weak_ptr<BaseAnimation> self = weak_from_this();
  // Set to the full number before any sequence plays. Counting up inside the loop could let an
  // early finisher bring it to zero while other cards had still to be started.
  arriving_ = cards.size();
  for (const CardPtr& card : cards) {
    const CardModel& model = *card->Model();
    // Each card shows when it sets off: those still waiting stay out of sight.
    Platform::Sequence sequence = Platform::Sequence::Create();
    sequence.InsertCallback(0, [weak = std::weak_ptr<BaseCard>(card)] {
      if (auto c = weak.lock()) c->Show();
    });
    sequence.Insert(0, TweenLocalPosition(card, Platform::Vector3(model.x, model.y, 0), kSeconds));
    sequence.Insert(0, TweenTurn(card, RestingTurn(model.rotation), kSeconds));
    // The delay holds back the whole sequence, including the callback at 0 that shows the card.
    // With 0.05 between cards, a card of prepareIndex 4 appears at 0.2 s and lands at 0.5 s,
    // wherever it stands in the list.
    sequence.SetDelay(timings_.DelayBetweenCards * static_cast<float>(model.prepareIndex));
    // The raw this is touched only after the weak pointer has been locked, so a late callback on a
    // destroyed animation does nothing. The test for more than zero keeps the unsigned counter
    // from wrapping round.
    sequence.OnComplete([self, this] {
      auto a = self.lock();
      if (a && arriving_ > 0 && --arriving_ == 0) a->OnCompleted();
    });
    sequence.Play();
    sequences_.push_back(sequence);
  }
}

// Cards still under way stay where they are when their sequences are killed; they are not put in
// place.
void PrepareOpponentCardsAnimation::DoDestroy() {
  for (auto& s : sequences_) s.Kill();
  sequences_.clear();
  BaseAnimation::DoDestroy();
}

// ---- its open cards turn face up ----

PrepareOpponentOpenedCardsAnimation::PrepareOpponentOpenedCardsAnimation(CardList openedCards, RoutineHostHandle routineManager,
                                                                         OpponentAnimationTimings timings)
    : _openedCards(std::move(openedCards)), _routineManager(std::move(routineManager)), timings_(timings) {}

void PrepareOpponentOpenedCardsAnimation::OnInitialStart() {
  if (timings_.instant) {
    for (const auto& card : _openedCards) OpenOpponentCard(card, timings_);
    OnCompleted();
    return;
  }
  _routine = StartOnHost(_routineManager, Run());
  // Without a host nothing would ever turn: the cards open at once.
  if (!_routine.IsRunning() && !Completed()) {
    for (const auto& card : _openedCards) OpenOpponentCard(card, timings_);
    OnCompleted();
  }
}

Platform::Routine PrepareOpponentOpenedCardsAnimation::Run() {
  for (const auto& card : _openedCards) {
    OpenOpponentCard(card, timings_);
    // The pause follows the card and grows with that card's own index. With a delay of 0.08, cards
    // of index 0, 1 and 2 open at 0, 0 and 0.08 s, and the step completes at 0.24 s.
    const float wait = timings_.OpenDelay * OpenIndexOf(card);
    if (wait > 0) co_await Platform::Seconds{wait};
  }
  OnCompleted();
}

// The routine works on this object's members, so it has to be stopped before the animation is torn
// down.
void PrepareOpponentOpenedCardsAnimation::DoDestroy() {
  if (_routine.IsRunning()) _routine.Stop();
  BaseAnimation::DoDestroy();
}

// ---- a drop ----

DropAndOpenOpponentCardsAnimation::DropAndOpenOpponentCardsAnimation(CardPtr card, CardList openedCards,
                                                                     std::shared_ptr<Layers> table, RoutineHostHandle routines,
                                                                     OpponentAnimationTimings timings, int32_t order,
                                                                     float landingY)
    : _card(std::move(card)),
      _openedCards(std::move(openedCards)),
      _overlay(std::move(table)),
      routines_(std::move(routines)),
      timings_(timings),
      order_(order),
      landingY_(landingY) {}

// Picks a whole number of turns by side and present angle, so that the card spins in flight and
// ends practically upright. On the right, 30 gives 360 and 100 gives 720; on the left, 30 gives
// -360 and 300 gives 0.
float DropAndOpenOpponentCardsAnimation::DropRotation(float worldRotation, float localX) {
  const float a = worldRotation;
  // The double fmod brings negative angles into 0 to 360: -30 becomes 330.
  const float rest = std::fmod(std::fmod(a, 360.0f) + 360.0f, 360.0f);
  const float b = std::ceil(rest);
  float t = 0;
  if (localX > 0)
    t = (b >= 0 && b < 90) ? 360.0f : 720.0f;
  else
    t = b < 270 ? -360.0f : 0.0f;
  // Subtracting the rounded-up angle and adding the exact one keeps the result less than one
  // degree below t. For 30.25 on the right: 360 - 31 + 30.25 = 359.25.
  return t - b + rest;
}

// The flight and the opening routine each report here once, and the later of the two completes the
// animation.
void DropAndOpenOpponentCardsAnimation::PartDone() {
  if (--_animationParts <= 0) OnCompleted();
}

// Moves the card onto the overlay, then runs two parts side by side: the flight of the card and
// the routine opening the cards beneath. A missing or dead dropped card completes the step at
// once, and the cards beneath are not opened then.
void DropAndOpenOpponentCardsAnimation::OnInitialStart() {
  if (!Alive(_card)) {
    OnCompleted();
    return;
  }
  // Both positions are read before the card changes container. The world position is needed to put
  // it back at the same spot, and the old local x tells which half of the field it left, which
  // decides the way it spins.
  const Platform::Vector3 world = _card->WorldPosition();
  const float localX = _card->LocalPosition().x;
  // Onto the overlay, where it stays in place on screen and flies above the field.
  if (_overlay && _overlay->overlay) {
    CardContainer& overlay = *_overlay->overlay;
    overlay.Attach(_card);
    // Turns the world position into the overlay's own units: with origin 4 and scale 2, world 10
    // becomes (10 - 4) / 2 = 3. A scale of zero is taken as 1 to avoid dividing by it.
    const float s = overlay.scale != 0 ? overlay.scale : 1.0f;
    _card->SetLocalPosition((world - overlay.origin) * (1.0f / s));
  }
  _card->Show();
  _card->SetOrderIndex(order_);
  const Platform::Vector3 landing(0, landingY_, 0);
  const float turn = DropRotation(_card->RotationZ(), localX);
  if (timings_.instant) {
    _card->SetLocalPosition(landing);
    _card->SetRotationZ(turn);
    for (const auto& card : _openedCards) OpenOpponentCard(card, timings_);
    OnCompleted();
    return;
  }
  std::weak_ptr<BaseAnimation> self = weak_from_this();
  _sequence = Platform::Sequence::Create();
  _sequence.Insert(0, TweenLocalPosition(_card, landing, kFlightSeconds));
  _sequence.Insert(0, TweenTurn(_card, turn, kFlightSeconds));
  _sequence.OnComplete([self] {
    if (auto a = std::static_pointer_cast<DropAndOpenOpponentCardsAnimation>(self.lock())) a->PartDone();
  });
  _sequence.Play();
  _routine = StartOnHost(routines_, Run());
  // Both parts still open and no routine running means that the opening part never began. It is
  // reported done here, and the flight still completes the animation when it lands.
  if (!_routine.IsRunning() && _animationParts == 2) {
    // No host: the cards beneath open at once.
    for (const auto& card : _openedCards) OpenOpponentCard(card, timings_);
    PartDone();
  }
}

// Openings start at 0.2 s and follow every 0.1 s, with a pause after the last one too. Two cards
// end this part at 0.4 s, before the 0.6 s flight; five end it at 0.7 s, so then the openings
// decide when the step completes.
Platform::Routine DropAndOpenOpponentCardsAnimation::Run() {
  co_await Platform::Seconds{kOpenAfterSeconds};
  for (const auto& card : _openedCards) {
    OpenOpponentCard(card, timings_);
    co_await Platform::Seconds{kBetweenOpeningsSeconds};
  }
  PartDone();
}

void DropAndOpenOpponentCardsAnimation::DoDestroy() {
  _sequence.Kill();
  if (_routine.IsRunning()) _routine.Stop();
  BaseAnimation::DoDestroy();
}

// ---- a bonus card opens ----

DropOpponentBonusCardAnimation::DropOpponentBonusCardAnimation(CardPtr bonusCard, CardList addedCards, CardList openedCards,
                                                               RoutineHostHandle routineManager, OpponentAnimationTimings timings)
    : _bonusCard(std::move(bonusCard)),
      _addedCards(std::move(addedCards)),
      _openedCards(std::move(openedCards)),
      _routineManager(std::move(routineManager)),
      timings_(timings) {}

// The bonus card and the opened cards are handled side by side in Run(). Both shortcuts here,
// instant mode and no running routine, give the same end: bonus card hidden, cards open, step
// complete.
void DropOpponentBonusCardAnimation::OnInitialStart() {
  if (timings_.instant) {
    if (Alive(_bonusCard)) _bonusCard->Hide();
    for (const auto& card : _openedCards) OpenOpponentCard(card, timings_);
    OnCompleted();
    return;
  }
  _routine = StartOnHost(_routineManager, Run());
  if (!_routine.IsRunning() && !Completed()) {
    if (Alive(_bonusCard)) _bonusCard->Hide();
    for (const auto& card : _openedCards) OpenOpponentCard(card, timings_);
    OnCompleted();
  }
}

Platform::Routine DropOpponentBonusCardAnimation::Run() {
  // The bonus card opens: it grows a little and goes, its cards now in the deck.
  if (Alive(_bonusCard)) {
    std::weak_ptr<BaseCard> weak = _bonusCard;
    opening_ = Platform::Tweens::To(
        [weak] {
          auto c = weak.lock();
          return c ? c->Scale() : 1.0f;
        },
        [weak](float v) {
          if (auto c = weak.lock(); c && c->IsAlive()) c->SetScale(v);
        },
        0.0f, kOpenSeconds);
    // InBack first overshoots away from the target, so on the way from 1 to 0 the scale rises a
    // little above 1 before it shrinks.
    opening_.SetEase(Platform::Ease::InBack);
    opening_.Play();
  }
  for (const auto& card : _openedCards) {
    OpenOpponentCard(card, timings_);
    const float wait = timings_.OpenDelay * OpenIndexOf(card);
    if (wait > 0) co_await Platform::Seconds{wait};
  }
  auto opening = [this] { return !opening_.IsActive(); };
  // The openings may take less time than the 0.35 s shrink, so the routine waits for the tween to
  // end. If there was no live bonus card, no tween was started here.
  co_await Platform::Until{opening};
  if (Alive(_bonusCard)) {
    _bonusCard->Hide();
    // The scale goes back to 1 once the card is hidden; otherwise a later Show() of the same card
    // would show it at size zero.
    _bonusCard->SetScale(1);
  }
  OnCompleted();
}

void DropOpponentBonusCardAnimation::DoDestroy() {
  opening_.Kill();
  if (_routine.IsRunning()) _routine.Stop();
  BaseAnimation::DoDestroy();
}

// ---- the field scrolls ----

MoveOpponentFieldAnimation::MoveOpponentFieldAnimation(MovingPatternAnimationData data, std::shared_ptr<Layers> field,
                                                       Platform::Handle<Platform::SceneObject> back,
                                                       std::shared_ptr<OpponentFieldMoves> moves, RoutineHostHandle routines,
                                                       OpponentAnimationTimings timings)
    : _data(std::move(data)),
      _field(std::move(field)),
      back_(std::move(back)),
      moves_(std::move(moves)),
      routines_(std::move(routines)),
      timings_(timings) {}

// With a field size of 37 a part is 10 units long, so a move of -5 shifts the picture by half of
// its height plus margin, downwards. The bound works only on the low side, as max() leaves upward
// moves alone. Writing the test as !(fieldSize > 0) also turns away a NaN size, and it guards the
// division.
std::optional<float> MoveOpponentFieldAnimation::BackgroundTarget(float y0, float height, float moveFrom, float moveTo,
                                                                  float fieldSize) {
  // The picture covers the whole pattern: it scrolls by its height for each part of the pattern the
  // field moves, and no further than its far end.
  if (!(fieldSize > 0)) return std::nullopt;
  const float margin = 70.0f / OpponentFieldManager::kCellSize, farMargin = 330.0f / OpponentFieldManager::kCellSize;
  return std::max(y0 + (moveTo - moveFrom) / (fieldSize / 3.7f) * (height + margin), -(height + farMargin));
}

// Starts three things that outlast this object if need be: the picture's tween, the field's tween
// and the routine opening the cards. They are kept in the shared moves, not in the animation, and
// only the field's tween completes the step.
void MoveOpponentFieldAnimation::OnInitialStart() {
  OpponentFieldMoves& moves = *moves_;
  // The last move stops where it is: this one goes on from there (the earlier one never completes).
  moves.background.Kill();
  moves.field.Kill();
  if (moves.opening.IsRunning()) moves.opening.Stop();
  CardList cards;
  // Only unlocked cards that are still closed are kept, so a card already face up doesn't flip
  // again.
  for (const auto& card : _data.UnlockedCards)
    if (Alive(card) && card->Unlocked() && !card->IsOpen()) cards.push_back(card);
  CardContainer* field = _field && _field->field ? _field->field.get() : nullptr;
  Platform::SceneObject* back = back_.get();
  float backY = 0, backHeight = 0;
  if (back) {
    backY = back->transform().localPosition().y;
    if (const auto* picture = back->GetComponent<Platform::SpriteRenderer>()) backHeight = picture->size().y;
  }
  // Worked out after the old background tween has been killed, so that backY is where the picture
  // really stopped.
  const std::optional<float> backTarget =
      back ? BackgroundTarget(backY, backHeight, _data.MoveFrom, _data.MoveTo, _data.FieldSize) : std::nullopt;
  if (timings_.instant) {
    if (field) field->origin.y = _data.MoveTo;
    if (back && backTarget) {
      Platform::Vector3 p = back->transform().localPosition();
      p.y = *backTarget;
      back->transform().SetLocalPosition(p);
    }
    for (const auto& card : cards) OpenOpponentCard(card, timings_);
    OnCompleted();
    return;
  }
  if (back && backTarget) {
    moves.background = Platform::Tweens::LocalMoveY(*back, *backTarget, kSeconds);
    moves.background.Play();
  }
  std::weak_ptr<BaseAnimation> self = weak_from_this();
  std::weak_ptr<Layers> layers = _field;
  if (field) {
    // The tween starts from the field's present origin, so a move that cuts another short goes on
    // without a jump; MoveFrom only serves the picture's distance. The layers are held weakly, as
    // the tween can go on after the animation is gone.
    moves.field = Platform::Tweens::To(
        [layers] {
          auto l = layers.lock();
          return l && l->field ? l->field->origin.y : 0.0f;
        },
        [layers](float v) {
          if (auto l = layers.lock(); l && l->field) l->field->origin.y = v;
        },
        _data.MoveTo, kSeconds);
    moves.field.OnComplete([self] {
      if (auto a = self.lock()) a->OnCompleted();
    });
    moves.field.Play();
  }
  // The list is moved into the routine, so cards must not be used after this line.
  moves.opening = StartOnHost(routines_, OpenCards(std::move(cards)));
  // Without a field there is no tween to report the end, so the step completes here while the
  // picture and the openings carry on.
  if (!field) OnCompleted();
}

Platform::Routine MoveOpponentFieldAnimation::OpenCards(CardList cards) {
  // The routine can go on after the animation is destroyed, since DoDestroy leaves it running.
  // That is why it works on a list passed by value and on its own copy of the timings: reading a
  // member after a wait could reach a dead object.
  const OpponentAnimationTimings timings = timings_;
  for (const auto& card : cards) {
    // Tested again for each card, because during the pauses a card may have gone or been opened by
    // something else.
    if (!Alive(card) || card->IsOpen()) continue;
    OpenOpponentCard(card, timings);
    const float wait = timings.OpenDelay * OpenIndexOf(card);
    if (wait > 0) co_await Platform::Seconds{wait};
  }
}

void MoveOpponentFieldAnimation::DoDestroy() {
  // A move destroyed before its end lets the field go on to where it goes: only the queue's end
  // (the factory's) stops the last move.
  BaseAnimation::DoDestroy();
}

// ---- the tutorial's late field ----

ShowOpponentField::ShowOpponentField(Data data, Platform::Handle<Platform::SceneObject> field, RoutineHostHandle routines,
                                     OpponentAnimationTimings timings)
    : _data(std::move(data)), field_(std::move(field)), routines_(std::move(routines)), timings_(timings) {}

// Normally Run() does all the work. If no routine is running and the step isn't complete, the
// field is switched on, the cards are placed with instant timings and the open ones are turned,
// without the appearing clip.
void ShowOpponentField::OnInitialStart() {
  routine_ = StartOnHost(routines_, Run());
  if (!routine_.IsRunning() && !Completed()) {
    if (auto* field = field_.get()) field->SetActive(true);
    OpponentAnimationTimings atOnce;
    atOnce.instant = true;
    auto place = std::make_shared<PrepareOpponentCardsAnimation>(_data.CardOnField, atOnce);
    place->Start();
    for (const auto& card : _data.OpenedCards) OpenOpponentCard(card, timings_);
    OnCompleted();
  }
}

Platform::Routine ShowOpponentField::Run() {
  if (auto* field = field_.get()) field->SetActive(true);
  Platform::ClipPlayer* clips = _data.OpponentFieldManager ? _data.OpponentFieldManager->Animation() : nullptr;
  // A missing player, or one that can't play the clip, skips the wait. The condition holds the
  // player by handle, so the wait also ends if the player is destroyed meanwhile.
  if (clips && clips->Play("Appear")) {
    auto appeared = [clips = Platform::SceneObject::HandleOf(clips)] { return !clips.get() || !clips->IsPlaying("Appear"); };
    co_await Platform::Until{appeared};
  }
  step_ = std::make_shared<PrepareOpponentCardsAnimation>(_data.CardOnField, timings_);
  step_->Start();
  // Reads step_ afresh at each check, so the same condition serves both steps. The second step may
  // start only after the first has completed: cards turn face up once they are in place.
  auto placed = [this] { return !step_ || step_->Completed(); };
  co_await Platform::Until{placed};
  step_ = std::make_shared<PrepareOpponentOpenedCardsAnimation>(_data.OpenedCards, routines_, timings_);
  step_->Start();
  co_await Platform::Until{placed};
  step_.reset();
  OnCompleted();
}

void ShowOpponentField::DoDestroy() {
  // The routine is stopped first so that it can't start another step while the present one is
  // being destroyed. Moving step_ out leaves the member empty before Destroy() runs.
  if (routine_.IsRunning()) routine_.Stop();
  if (auto step = std::move(step_)) step->Destroy();
  BaseAnimation::DoDestroy();
}

// ---- the factory ----

OpponentCardAnimationFactory::OpponentCardAnimationFactory(RoutineHostHandle routineManager,
                                                           std::shared_ptr<OpponentFieldManager> opponentFieldManager,
                                                           OpponentAnimationTimings timings)
    : _routineManager(std::move(routineManager)), _opponentFieldManager(std::move(opponentFieldManager)), timings_(timings) {}

// Every action gets an animation: one that is null, not a PvPAction, of an unlisted type or
// without the expected data gets a DummyAnimation, so the caller never receives a null pointer.
AnimationPtr OpponentCardAnimationFactory::CreateAnimationByAction(const BaseAction::ActionPtr& action) {
  const auto* pvp = dynamic_cast<const PvPAction*>(action.get());
  if (!pvp) return std::make_shared<DummyAnimation>();
  const std::shared_ptr<Layers> table = _opponentFieldManager ? _opponentFieldManager->Table() : nullptr;
  const std::string& type = pvp->type;
  if (type == PvPActionTypes::PREPARE_LOCATION_CARDS)
    return std::make_shared<PrepareOpponentCardsAnimation>(pvp->Cards(), timings_);
  if (type == PvPActionTypes::PREPARE_OPENED_CARDS)
    return std::make_shared<PrepareOpponentOpenedCardsAnimation>(pvp->Cards(), _routineManager, timings_);
  if (type == PvPActionTypes::DROP_OPPONENT_CARD_FROM_FIELD)
    return std::make_shared<DropAndOpenOpponentCardsAnimation>(
        pvp->Card(), pvp->SubActionCards(PvPActionTypes::OPEN_CARDS), table, _routineManager, timings_,
        OpponentFieldManager::kOpenDeckOrder + ++drops_,
        _opponentFieldManager ? _opponentFieldManager->LandingY : OpponentFieldManager::kDefaultLandingY);
  if (type == PvPActionTypes::DROP_BONUS_CARD_FROM_OPPONENT_FIELD) {
    const auto added = pvp->GetSubActionByType(PvPActionTypes::ADD_CARDS_TO_DECK);
    const auto opened = pvp->GetSubActionByType(PvPActionTypes::OPEN_CARDS);
    // A sub-action that is absent casts to null and yields an empty list, so a bonus card that
    // uncovers nothing still plays its own opening.
    const auto* addedAction = dynamic_cast<const PvPAction*>(added.get());
    const auto* openedAction = dynamic_cast<const PvPAction*>(opened.get());
    return std::make_shared<DropOpponentBonusCardAnimation>(pvp->Card(), addedAction ? addedAction->Cards() : CardList{},
                                                            openedAction ? openedAction->Cards() : CardList{}, _routineManager,
                                                            timings_);
  }
  if (type == PvPActionTypes::MOVE_OPPONENT_FIELD) {
    if (const auto* data = pvp->DataAs<MovingPatternAnimationData>())
      return std::make_shared<MoveOpponentFieldAnimation>(
          *data, table, _opponentFieldManager ? _opponentFieldManager->Back : Platform::Handle<Platform::SceneObject>(), moves_,
          _routineManager, timings_);
    return std::make_shared<DummyAnimation>();
  }
  if (type == PvPActionTypes::TIME_INTERVAL) {
    if (const auto* seconds = pvp->DataAs<float>()) return std::make_shared<TimeIntervalAnimation>(*seconds, _routineManager);
    return std::make_shared<DummyAnimation>();
  }
  if (type == PvPActionTypes::TIME_INTERVAL_CALLBACK) {
    if (const auto* data = pvp->DataAs<TimeIntervalCallbackAnimation::Data>())
      return std::make_shared<TimeIntervalCallbackAnimation>(*data, _routineManager);
    return std::make_shared<DummyAnimation>();
  }
  return std::make_shared<DummyAnimation>();
}

void OpponentCardAnimationFactory::Destroy() {
  // Stops the last field move, which no animation's DoDestroy does, before the factory lets go of
  // the field manager.
  if (moves_) moves_->Kill();
  _opponentFieldManager.reset();
}

}  // namespace Tillbrook::Game
