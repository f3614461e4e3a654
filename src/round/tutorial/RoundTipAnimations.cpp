/*
 * Turns the learning queue's actions into tips on the HUD's overlay. CreateAnimationByAction picks
 * a tip template and a target by the action's type, makes the tip view and wraps it in an
 * animation; when a helper finds nothing to show, it reports that and returns an empty animation
 * so the queue can go on. The demonstration animation repeats a phantom move over its target cards
 * until the player makes or undoes one of the listed moves. A mechanic's tip waits for a touch
 * instead and stays on screen until a separate hide animation finds it on the overlay and removes
 * it.
 */
#include "round/tutorial/RoundTipAnimations.h"

#include <algorithm>
#include <cmath>

#include "core/ActionManager.h"
#include "game/cards/CardActionTypes.h"
#include "game/mechanics/KeylockCardMechanic.h"
#include "game/mechanics/MechanicAction.h"
#include "game/mechanics/NetCardMechanic.h"
#include "game/table/CardAction.h"
#include "game/table/CardStorage.h"
#include "game/table/IUndoManager.h"
#include "platform/engine/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "round/endround/PendingActionKinds.h"
#include "round/endround/StreakAction.h"
#include "round/tutorial/LearningBehaviors.h"
#include "ui/framework/PickController.h"
#include "ui/views/DummyAnimation.h"
#include "ui/views/FXAction.h"
#include "ui/views/TimeIntervalAnimation.h"

namespace Tillbrook::Game {

namespace {
constexpr const char* kArea = "Tutorial";
using TF = TutorialFactory;

}  // namespace

// ---- the phantom demonstrations ----

ShowRadevoNextCardTipAnimation::ShowRadevoNextCardTipAnimation(Platform::Handle<TipWithHint> tip, CardList targets, bool deck,
                                                               ShowTipToTargetData data, ILearningManager* learningManager,
                                                               const RoundLearningContext& context, const RoundTipPlaces& places,
                                                               std::vector<std::string> actionTypes)
    : tip_(std::move(tip)),
      targets_(std::move(targets)),
      deck_(deck),
      data_(std::move(data)),
      learningManager_(learningManager),
      context_(context),
      places_(places),
      actionTypes_(std::move(actionTypes)) {}

// The listeners and the routine refer to this object by raw pointer, so they are dropped here as
// well, for the case where DoDestroy did not run first.
ShowRadevoNextCardTipAnimation::~ShowRadevoNextCardTipAnimation() {
  routine_.Stop();
  RemoveListeners();
}

// Completes at once without a tip or targets. Otherwise the frames and phantoms are made first,
// since the routine started at the end walks through them.
void ShowRadevoNextCardTipAnimation::OnInitialStart() {
  TipWithHint* tip = tip_.get();
  if (!tip || targets_.empty()) {
    OnCompleted();
    return;
  }
  PrepareTip();
  tip->Show();
  // Taps do not end it: only the moves it asks for (played or undone) do.
  if (context_.actions) {
    // The queue reports additions by action class, so the lambda narrows them to the listed types.
    // One filter serves both classes, because the closing list mixes card moves with the final win
    // and lose animations.
    auto listen = [this](const BaseAction::ActionPtr& a) {
      if (a && std::find(actionTypes_.begin(), actionTypes_.end(), a->type) != actionTypes_.end()) OnTouch();
    };
    cardListener_ = context_.actions->AddListenerOfAdding<CardAction>(listen);
    fxListener_ = context_.actions->AddListenerOfAdding<FXAction>(listen);
  }
  if (context_.undo)
    undo_ = context_.undo->OnUndoAction.Subscribe([this](const BaseAction::ActionPtr& a) {
      if (a && std::find(actionTypes_.begin(), actionTypes_.end(), a->type) != actionTypes_.end()) OnTouch();
    });
  routine_ = StartOnHost(context_.host, Demonstrate());
}

// Makes a frame with a finger and a hidden phantom for the targets present on the table, then
// places the hint bubble by the first frame. A frame whose card has no screen point stays where
// its template put it.
void ShowRadevoNextCardTipAnimation::PrepareTip() {
  TipWithHint* tip = tip_.get();
  for (const CardPtr& card : targets_) {
    if (!BaseCard::IsPresent(card)) continue;
    const auto screen = places_.screenPointOf ? places_.screenPointOf(*card) : std::nullopt;
    Platform::SceneObject* frame = TipTemplates::MakeFrameWithFinger(&tip->gameObject());
    if (frame && screen)
      if (auto at = OverlayPointOf(*screen, places_.overlay.get()))
        frame->transform().SetPosition({at->x, at->y, frame->transform().position().z});
    // An entry is pushed even when the frame or the phantom could not be made, so hints_ and
    // phantoms_ keep the same length and Demonstrate can use one index for both.
    hints_.push_back(frame ? frame->handle() : Platform::Handle<Platform::SceneObject>{});
    // For the deck the phantom is blank: showing the real value would reveal the next card. It
    // stays hidden until its turn in the demonstration.
    CardPtr phantom = places_.makePhantom ? places_.makePhantom(*card, deck_) : nullptr;
    if (phantom) phantom->Hide();
    phantoms_.push_back(phantom);
  }
  // The hint bubble above the first card; the deck's under the deck and its count (which it must
  // leave readable), where it covers neither the table nor the open card.
  if (Platform::SceneObject* hint = tip->hint.get(); hint && !hints_.empty() && hints_.front().get()) {
    const auto p = hints_.front().get()->transform().position();
    // The world position is set first, since that changes the anchored position read below. The
    // shift is then made in the rect's own units: an anchored y of 400 becomes 150 for the deck
    // and 720 for a field card.
    hint->transform().SetPosition({p.x, p.y, hint->transform().position().z});
    if (auto* r = hint->GetComponent<Platform::RectTransform>()) {
      const Platform::Vector2 a = r->anchoredPosition();
      r->SetAnchoredPosition({a.x, deck_ ? a.y - 250 : a.y + 320});
    }
    // Comes after the shift, which may itself push the bubble past the edge of the screen.
    KeepHintOnScreen(*hint);
  }
  // The finger frames do the pointing in this tip, so the light pointer is switched off.
  if (LightPointer* pointer = tip->lightPointer.get()) pointer->gameObject().SetActive(false);
}

// Shows one target per pass: finger, short wait, phantom move, longer rest. It has no end of its
// own; OnTouch or DoDestroy stops it.
Platform::Routine ShowRadevoNextCardTipAnimation::Demonstrate() {
  co_await Platform::Seconds{DELAY_BEFORE_FIRST_TAP};
  while (!IsDestroyed() && !ended_ && !hints_.empty()) {
    // The index wraps, so three hints are shown in the order 0, 1, 2, 0 and so on; with a single
    // hint the same card is demonstrated again and again.
    if (lastHintIndex_ >= hints_.size()) lastHintIndex_ = 0;
    const size_t i = lastHintIndex_++;
    const CardPtr& phantom = phantoms_[i];
    const CardPtr& target = targets_[i];
    if (phantom && BaseCard::IsPresent(target)) {
      // The target's place and rotation are read anew on each pass, because the card may have
      // moved since the phantom was made and the phantom itself was carried off by its last
      // demonstration.
      phantom->PutInPlace(target->WorldPosition() - (phantom->Parent() ? phantom->Parent()->origin : Platform::Vector3{}));
      phantom->SetRotationZ(target->RotationZ());
    }
    if (Platform::SceneObject* frame = hints_[i].get())
      if (auto* finger = frame->GetComponent<FrameWithFinger>(); finger && finger->finger.get()) {
        // The finger may still be active from an earlier pass, when setting it active alone would
        // change nothing; switching it off first forces a fresh activation.
        finger->finger.get()->SetActive(false);
        finger->finger.get()->SetActive(true);
      }
    co_await Platform::Seconds{TAP_CARD_MOMENT_DELAY};
    // The tip may have ended during the wait. The check must come before the phantom is used
    // again, since phantom is a reference into phantoms_, which DoDestroy clears.
    if (IsDestroyed() || ended_) co_return;
    if (phantom && context_.actions) {
      phantom->Show();
      // The phantom's move goes through the round's ordinary action queue, which this animation
      // also listens to. The two phantom action types are absent from FieldClosing, so a
      // demonstration does not close its own tip.
      context_.actions->AddAction(std::make_shared<CardAction>(
          phantom,
          deck_ ? CardActionTypes::MOVE_PHANTOM_CARD_FROM_DECK_TO_OPEN_DECK : CardActionTypes::DROP_PHANTOM_CARD_FROM_FIELD,
          Priority::MINOR));
    }
    ++demonstrations_;
    co_await Platform::Seconds{DELAY_BETWEEN_CARDS};
  }
}

// Called for a listed move or its undo, not for a tap. ended_ is set before anything else, so a
// further matching action raised by the calls below cannot complete the tip twice.
void ShowRadevoNextCardTipAnimation::OnTouch() {
  if (ended_) return;
  ended_ = true;
  RemoveListeners();
  routine_.Stop();
  if (learningManager_) learningManager_->DetectTouchScreen();
  // The callback is moved into a local before the call, so data_ no longer holds it while it runs.
  auto callback = std::move(data_.callback);
  if (callback) callback(data_.tipByKnowledge);
  OnCompleted();
}

// Runs from OnTouch, DoDestroy and the destructor. Setting the ids to 0 makes a later call skip
// what is already removed.
void ShowRadevoNextCardTipAnimation::RemoveListeners() {
  if (context_.actions) {
    if (cardListener_) context_.actions->RemoveListenerOfAdding(typeid(CardAction), cardListener_);
    if (fxListener_) context_.actions->RemoveListenerOfAdding(typeid(FXAction), fxListener_);
  }
  cardListener_ = fxListener_ = 0;
  undo_.Reset();
}

// The routine has to stop first, because it indexes the phantoms and hints that are cleared here.
// Unlike a mechanic's tip, this one is destroyed together with its animation.
void ShowRadevoNextCardTipAnimation::DoDestroy() {
  routine_.Stop();
  RemoveListeners();
  for (const CardPtr& phantom : phantoms_)
    if (phantom && phantom->IsAlive()) {
      phantom->Destroy();
      // The container outlives the tip and would otherwise keep the destroyed phantom among its
      // cards.
      if (auto parent = phantom->Parent()) parent->Detach(phantom);
    }
  phantoms_.clear();
  for (auto& h : hints_)
    if (auto* o = h.get()) Platform::SceneObject::Destroy(o);
  hints_.clear();
  if (TipWithHint* tip = tip_.get()) Platform::SceneObject::Destroy(&tip->gameObject());
  tip_ = {};
  BaseAnimation::DoDestroy();
}

// ---- a mechanic's rules ----

ShowTipOfMechanicAnimation::ShowTipOfMechanicAnimation(Platform::Handle<TipWithHint> tip, ILearningManager* learningManager,
                                                       std::function<std::optional<Platform::Vector3>()> spot,
                                                       Platform::Event<Platform::SceneObject*, Platform::Vector3>* touches,
                                                       std::optional<Platform::Vector2> holeSize)
    : tip_(std::move(tip)), learningManager_(learningManager), spot_(std::move(spot)), touches_(touches), holeSize_(holeSize) {}

ShowTipOfMechanicAnimation::~ShowTipOfMechanicAnimation() { touch_.Reset(); }

// Subscribes to the tip's events and to touches before Show, so a label sent or a touch made while
// the tip appears is not lost. Without a spot the tip stays where its template places it.
void ShowTipOfMechanicAnimation::OnInitialStart() {
  TipWithHint* tip = tip_.get();
  if (!tip) {
    OnCompleted();
    return;
  }
  label_ = tip->onGotEvent().Add([this](IEventable*, LabelsOfAnimation label) {
    // The first completed label means the tip has finished appearing; later ones are ignored. A
    // touch that came earlier was remembered in touched_ and closes the step now.
    if (label != LabelsOfAnimation::ANIMATION_COMPLETED || appeared_) return;
    appeared_ = true;
    if (touched_) Touched();
  });
  if (touches_) touch_ = touches_->Subscribe([this](Platform::SceneObject*, Platform::Vector3) { Touched(); });
  // The shade reports touches through its own event, so both sources are heard. If one touch
  // arrives through both, the Completed check in Touched drops the second.
  if (LightPointer* p = tip->lightPointer.get()) shade_ = p->onShadeTouched.Add([this] { Touched(); });
  tip->Show();
  if (const auto at = spot_ ? spot_() : std::nullopt)
    if (LightPointer* p = tip->lightPointer.get(); p && p->Target.get()) {
      // The hole's size is set before the hint is placed, since the hint's height below is worked
      // out from it.
      if (holeSize_) p->endSize = *holeSize_;
      auto& t = p->Target.get()->gameObject().transform();
      t.SetPosition({at->x, at->y, t.position().z});
      p->UpdateHeight();
      if (Platform::SceneObject* hint = tip->hint.get()) {
        hint->transform().SetPosition({at->x, at->y, hint->transform().position().z});
        if (auto* r = hint->GetComponent<Platform::RectTransform>()) {
          const Platform::Vector2 a = r->anchoredPosition();
          // Lifts the hint over the upper edge of the hole: with an endSize.y of 200 it goes up by
          // 100 for half the hole and 160 for the gap, 260 in all.
          r->SetAnchoredPosition({a.x, a.y + p->endSize.y * 0.5f + 160});
        }
        KeepHintOnScreen(*hint);
      }
    }
}

// A touch before the tip has fully appeared is only noted, and the label listener calls this again
// once it has. A player tapping early therefore still gets the whole appearance, but need not tap
// twice.
void ShowTipOfMechanicAnimation::Touched() {
  touched_ = true;
  if (!appeared_ || Completed()) return;
  if (learningManager_) learningManager_->DetectTouchScreen();
  OnCompleted();
}

void ShowTipOfMechanicAnimation::DoDestroy() {
  touch_.Reset();
  // The tip stays on screen for the mechanic's hide step.
  if (TipWithHint* tip = tip_.get()) {
    // The tip outlives this animation, so its listeners must be taken off here; they capture this
    // object and would be called after it is gone.
    if (label_) tip->onGotEvent().Remove(label_);
    if (LightPointer* p = tip->lightPointer.get(); p && shade_) p->onShadeTouched.Remove(shade_);
  }
  label_ = shade_ = 0;
  tip_ = {};
  BaseAnimation::DoDestroy();
}

HideTipOfMechanicAnimation::~HideTipOfMechanicAnimation() = default;

// Nothing links this step to the one that showed the tip except the overlay: it takes the first
// active tip with a light pointer found there. When there is none it completes at once, so the
// queue does not wait for an event that cannot come.
void HideTipOfMechanicAnimation::OnInitialStart() {
  Platform::SceneObject* overlay = overlay_.get();
  TipWithLightPointer* found = nullptr;
  if (overlay)
    for (auto* t : overlay->GetComponentsInChildren<TipWithLightPointer>())
      if (t->gameObject().activeInHierarchy()) {
        found = t;
        break;
      }
  if (!found) {
    OnCompleted();
    return;
  }
  tip_ = Platform::SceneObject::HandleOf(found);
  // Subscribed before Hide, so a completion sent from within that call is heard.
  label_ = found->onGotEvent().Add([this](IEventable*, LabelsOfAnimation label) {
    if (label == LabelsOfAnimation::ANIMATION_COMPLETED) OnCompleted();
  });
  found->Hide();
}

// Destroys the tip even if its hiding animation was cut short, so an interrupted step leaves no
// tip on the overlay.
void HideTipOfMechanicAnimation::DoDestroy() {
  if (TipWithLightPointer* tip = tip_.get()) {
    if (label_) tip->onGotEvent().Remove(label_);
    Platform::SceneObject::Destroy(&tip->gameObject());
  }
  tip_ = {};
  label_ = 0;
  BaseAnimation::DoDestroy();
}

// ---- the factory ----

void LearningOfGamePlayAnimationFactory::PrepareAnimations(const std::vector<Knowledge>& knowledge) {
  if (places_.tips) places_.tips->PrepareTips(knowledge);
}

void LearningOfGamePlayAnimationFactory::Destroy() {
  if (places_.tips) places_.tips->DestroyPreparedTips();
}

void LearningOfGamePlayAnimationFactory::LogNoTargetError(const std::string& type) {
  Platform::Log::Error(kArea, "No target card for " + type + " hint");
}

TipWithHint* LearningOfGamePlayAnimationFactory::Tip(const char* name) const { return dynamic_cast<TipWithHint*>(TipView(name)); }

// Returns null without a tip factory or when the factory makes no view; a null tip passes through
// the casts below as null. A shade gets the locking tag only if it carries a Button.
Tip* LearningOfGamePlayAnimationFactory::TipView(const char* name) const {
  Game::Tip* tip = places_.tips ? places_.tips->CreateTipView(name, places_.overlay.get()) : nullptr;
  // A tip's dimmed shades that take touches keep them from the cards under them; the lit hole
  // lets them through. A button over the whole tip keeps every touch.
  if (LightPointer* p =
          dynamic_cast<TipWithLightPointer*>(tip) ? static_cast<TipWithLightPointer*>(tip)->lightPointer.get() : nullptr)
    for (const auto& shade : {p->LeftTop, p->RightTop, p->LeftBottom, p->RightBottom})
      if (Platform::RectTransform* r = shade.get(); r && r->gameObject().GetComponent<Platform::Button>())
        r->gameObject().SetTag(input::PickController::LOCKER_LAYER);
  if (auto* tapable = dynamic_cast<TapableTipWithLightPointer*>(tip))
    if (Platform::Button* cover = tapable->button.get()) cover->gameObject().SetTag(input::PickController::LOCKER_LAYER);
  if (auto* pointing = dynamic_cast<TipWithLightPointer*>(tip))
    if (Platform::Button* cover = pointing->cover.get()) cover->gameObject().SetTag(input::PickController::LOCKER_LAYER);
  return tip;
}

// Needs a tip that was really made, since it reads its class name. The view is destroyed because
// it already hangs on the overlay and no animation will take it over.
void LearningOfGamePlayAnimationFactory::LogWrongTip(const char* name, Game::Tip* made) {
  Platform::Log::Error(kArea,
                       std::string("the tip template ") + name + " makes a " + made->ClassName() + ": the tip is not shown");
  Platform::SceneObject::Destroy(&made->gameObject());
}

// The function points at the factory's places instead of copying them, so they must outlive it.
// The card's position is worked out on each call: first in screen pixels, then on the overlay.
CardOnOverlay LearningOfGamePlayAnimationFactory::OnOverlay() const {
  const RoundTipPlaces* places = &places_;
  return [places](const BaseCard& c) -> std::optional<Platform::Vector3> {
    if (!c.IsAlive() || !places->screenPointOf) return std::nullopt;
    const auto screen = places->screenPointOf(c);
    return screen ? OverlayPointOf(*screen, places->overlay.get()) : std::nullopt;
  };
}

// Holds the card weakly, so a waiting tip does not keep it alive. A null card or one that is gone
// gives no point.
std::function<std::optional<Platform::Vector3>()> LearningOfGamePlayAnimationFactory::SpotOfCard(CardPtr card) const {
  std::weak_ptr<BaseCard> weak = card;
  return [onOverlay = OnOverlay(), weak]() -> std::optional<Platform::Vector3> {
    auto c = weak.lock();
    return c ? onOverlay(*c) : std::nullopt;
  };
}

// The object's position is returned as it stands, without the conversion from screen pixels that a
// card of the table needs.
std::function<std::optional<Platform::Vector3>()> LearningOfGamePlayAnimationFactory::SpotOfObject(
    Platform::SceneObject* object) const {
  Platform::Handle<Platform::SceneObject> h = object ? object->handle() : Platform::Handle<Platform::SceneObject>{};
  return [h]() -> std::optional<Platform::Vector3> {
    Platform::SceneObject* o = h.get();
    if (!o) return std::nullopt;
    return o->transform().position();
  };
}

// Reports the action as not shown, which lets the manager release the tip's lock and the behaviour
// ask again, then gives the queue an empty animation to play.
AnimationPtr LearningOfGamePlayAnimationFactory::Nothing(const LearningActions& action) const {
  if (onNotShown_) onNotShown_(action);
  return std::make_shared<DummyAnimation>();
}

// The card is checked before the tip is made, so no view is created for an absent card. It
// receives no action and reports failure through current_, so it must be called while
// CreateAnimationByAction is handling one.
AnimationPtr LearningOfGamePlayAnimationFactory::AtCard(const char* templ, CardPtr card, const ShowTipToTargetData* data,
                                                        const std::string& type, bool logs, ShowTipToTarget::Ending ending) {
  if (!BaseCard::IsPresent(card)) {
    if (logs) LogNoTargetError(type);
    return Nothing(*current_);
  }
  ShowTipToTargetData settings = data ? *data : ShowTipToTargetData{};
  TipWithHint* tip = Tip(templ);
  if (!tip) return Nothing(*current_);
  return std::make_shared<ShowTipToTarget>(Platform::SceneObject::HandleOf(tip), SpotOfCard(card), std::move(settings),
                                           places_.touches, context_.host, ending);
}

// A missing HUD part does not cancel the tip, unlike a missing card in AtCard: the animation is
// given an empty target handle instead.
AnimationPtr LearningOfGamePlayAnimationFactory::AtHud(const char* templ, RoundTipPlaces::Hud where,
                                                       const LearningActions& action) {
  Platform::SceneObject* target = places_.hud ? places_.hud(where) : nullptr;
  TipWithHint* tip = Tip(templ);
  if (!tip) return Nothing(action);
  ShowRadevoLearningTipWithTargetAnimation::Data data;
  data.tipByKnowledge = action.knowledge;
  return std::make_shared<ShowRadevoLearningTipWithTargetAnimation>(
      Platform::SceneObject::HandleOf(tip), target ? target->handle() : Platform::Handle<Platform::SceneObject>{}, data,
      manager_);
}

AnimationPtr LearningOfGamePlayAnimationFactory::Pointing(const char* templ, CardList targets, bool deck,
                                                          const LearningActions& action, std::vector<std::string> closing) {
  TipWithHint* tip = Tip(templ);
  if (!tip) return Nothing(action);
  ShowTipToTargetData data;
  data.tipByKnowledge = action.knowledge;
  return std::make_shared<ShowRadevoNextCardTipAnimation>(Platform::SceneObject::HandleOf(tip), std::move(targets), deck,
                                                          std::move(data), manager_, context_, places_, std::move(closing));
}

// The locks are compared by count: a card with two locks and one removed gives 2 against 1 and is
// not free. It must also have a value and no locking mechanic among its features.
bool LearningOfGamePlayAnimationFactory::FreeValued(const BaseCard& c) {
  const auto& m = c.Model();
  return m && m->lockedBy.size() == m->removedLocks.size() && m->HasValue() &&
         m->features.LockedByFeature.MechanicsType == Mechanics::NONE && m->features.lockedByFeatures.empty();
}

// Moves that end a pointing tip. Order does not matter for the lookup, but CreateAnimationByAction
// inserts an entry at index 3, so at least three must remain. The list is shared by reference; a
// caller that changes it must copy it.
const std::vector<std::string>& LearningOfGamePlayAnimationFactory::FieldClosing() {
  static const std::vector<std::string> t{
      CardActionTypes::ADD_CARDS_TO_DECK,    CardActionTypes::ADD_CARDS_TO_DECK_FOR_AD,         CardActionTypes::GET_WILD_CARD,
      CardActionTypes::DROP_CARD_FROM_FIELD, CardActionTypes::MOVE_CARD_FROM_DECK_TO_OPEN_DECK, FXAction::FINAL_WIN_ANIMATION,
      FXAction::FINAL_LOSE_ANIMATION,        MechanicActionTypes::REMOVE_NET_FROM_FIELD_CARD};
  return t;
}

CardList LearningOfGamePlayAnimationFactory::FieldCards(const std::function<bool(const BaseCard&)>& keep) const {
  CardList out;
  if (context_.cards)
    for (const auto& card : context_.cards->CopyCards(TypesOfCardPlaces::FIELD))
      if (BaseCard::IsPresent(card) && card->Model() && keep(*card)) out.push_back(card);
  return out;
}

AnimationPtr LearningOfGamePlayAnimationFactory::AtFirstFieldCard(const char* templ,
                                                                  const std::function<bool(const BaseCard&)>& keep,
                                                                  const LearningActions& action) {
  // With no matching card an empty pointer is passed on, and AtCard logs the missing target and
  // reports the tip as not shown.
  const CardList cards = FieldCards(keep);
  return AtCard(templ, cards.empty() ? CardPtr{} : cards.front(), action.DataAs<ShowTipToTargetData>(), action.type, true);
}

AnimationPtr LearningOfGamePlayAnimationFactory::AtSettingsCard(const char* templ, const LearningActions& action, bool logs,
                                                                ShowTipToTarget::Ending ending) {
  const auto* data = action.DataAs<ShowTipToTargetData>();
  return AtCard(templ, data ? data->targetCard : CardPtr{}, data, action.type, logs, ending);
}

// Without a target, or when the target's point cannot be found at the start, the rules are shown
// where the template places them.
AnimationPtr LearningOfGamePlayAnimationFactory::MechanicRules(const char* templ, bool withTarget,
                                                               const LearningActions& action) {
  TipWithHint* tip = Tip(templ);
  if (!tip) return Nothing(action);
  const auto* data = action.DataAs<ShowTipToTargetData>();
  const CardPtr target = withTarget && data ? data->targetCard : CardPtr{};
  return std::make_shared<ShowTipOfMechanicAnimation>(Platform::SceneObject::HandleOf(tip), manager_,
                                                      target ? SpotOfCard(target) : nullptr, places_.touches);
}

AnimationPtr LearningOfGamePlayAnimationFactory::HideMechanicTip() const {
  return std::make_shared<HideTipOfMechanicAnimation>(places_.overlay);
}

AnimationPtr LearningOfGamePlayAnimationFactory::CreateAnimationByAction(const BaseAction::ActionPtr& base) {
  auto action = std::dynamic_pointer_cast<LearningActions>(base);
  if (!action) return std::make_shared<DummyAnimation>();
  // A raw pointer kept for AtCard, valid while the caller's action lives; it is replaced on each
  // call.
  current_ = action.get();
  // The mechanics' and the events' tips come with their own files.
  if (const TipStep* step = TipSteps::Find(action->type))
    if (AnimationPtr registered = *step ? (*step)(*this, *action) : nullptr) return registered;
  namespace T = TutorialActionTypes;
  using H = RoundTipPlaces::Hud;
  // Reached when no step is registered for the type, or when the registered step returned null;
  // the types below then act as the fallback.
  const std::string& type = action->type;
  const ShowTipToTargetData* data = action->DataAs<ShowTipToTargetData>();
  const RoundLearningContext& c = context_;

  if (type == LearningActionTypes::SHOW_HINT && data) {
    TipWithHint* tip = Tip(data->assetName.c_str());
    auto spot = data->targetCard ? SpotOfCard(data->targetCard) : SpotOfObject(data->target.get());
    return std::make_shared<ShowTipToTarget>(Platform::SceneObject::HandleOf(tip), std::move(spot), *data, places_.touches,
                                             context_.host);
  }
  // Hints at a part of the HUD.
  if (type == FXAction::SHOW_SAFE) return AtHud(TF::TipOfSafe, H::CoinsAnchor, *action);
  if (type == StreakActionTypes::SHOW_NEW_STREAK) return AtHud(TF::TipOfNewStreak, H::StreakMeter, *action);
  if (type == StreakActionTypes::SHOW_STREAK_STAR) return AtHud(TF::TipOfStar, H::StreakMeter, *action);
  if (type == T::SHOW_RADEVO_DOUBLE_STREAK) return AtHud(TF::TipOfRadevoDoubleStreak, H::StreakMeter, *action);
  if (type == T::SHOW_RADEVO_AVAILABLE_WILD_CARD) return AtHud(TF::TipOfAvailableWildCard, H::OpenDeck, *action);
  if (type == T::SHOW_RADEVO_WILD_CARD_USING) return AtHud(TF::TipOfRadevoWildCardUsing, H::WildCardButton, *action);
  if (type == T::SHOW_RADEVO_UNDO_USING) return AtHud(TF::TipOfRadevoUndo, H::UndoButton, *action);
  if (type == T::SHOW_RADEVO_EXTRA_CARDS_USING) return AtHud(TF::TipOfRadevoExtraCards, H::ExtraCardsButton, *action);
  if (type == T::SHOW_RADEVO_USE_BOOSTERS)
    return AtHud(RoundFacts::DeckHasCards(c) ? TF::TipOfWCBooster : TF::TipOfBoosters, H::WildCardButton, *action);
  if (type == T::SHOW_RADEVO_USE_BOOSTERS_MORE) {
    TipWithHint* tip = Tip(TF::TipOfBoostersWithoutText);
    ShowRadevoLearningTipWithTargetAnimation::Data d;
    d.tipByKnowledge = action->knowledge;
    return std::make_shared<ShowRadevoLearningTipWithTargetAnimation>(Platform::SceneObject::HandleOf(tip),
                                                                      Platform::Handle<Platform::SceneObject>{}, d, manager_);
  }
  // Pointing at field cards and at the deck.
  if (type == CardActionTypes::DROPPING_FIRST_CARD || type == T::SHOW_RADEVO_NEXT_CARD) {
    // Both hints point at the cards that fit now. When none does, the tip is reported as not
    // shown, and just the next-card hint logs it as an error.
    CardList fits = RoundFacts::FittingFieldCards(c);
    if (fits.empty()) {
      if (type == T::SHOW_RADEVO_NEXT_CARD) LogNoTargetError(type);
      return Nothing(*action);
    }
    // A copy, so the extra entry does not reach the shared list. Opening a keylock is added for
    // the next-card hint, after GET_WILD_CARD and before DROP_CARD_FROM_FIELD, so that move ends
    // it too.
    std::vector<std::string> closing = FieldClosing();
    if (type == T::SHOW_RADEVO_NEXT_CARD) closing.insert(closing.begin() + 3, MechanicActionTypes::OPEN_KEYLOCK);
    return Pointing(type == T::SHOW_RADEVO_NEXT_CARD ? TF::TipOfNextCard : TF::TipOfDropFirstCard, std::move(fits), false,
                    *action, std::move(closing));
  }
  if (type == T::GET_RADEVO_CARD_FROM_DECK || type == T::GET_RADEVO_CARD_FROM_DECK_MORE) {
    // The deck's hint has one target, its last card. The true passed to Pointing selects the blank
    // phantom, the move to the open deck and the bubble below the card.
    CardPtr top;
    if (!c.cards || !c.cards->TryGetLastCard(TypesOfCardPlaces::DECK, top)) return Nothing(*action);
    return Pointing(type == T::GET_RADEVO_CARD_FROM_DECK ? TF::TipOfGetRadevoCard : TF::TipOfGetRadevoCardWithoutText, {top},
                    true, *action, FieldClosing());
  }
  if (type == T::SHOW_AUTO_CLOSE_TIP) {
    TipWithHint* tip = Tip(TF::TipOfDoorAndKeyMechanic);
    return std::make_shared<ShowTipToTarget>(Platform::SceneObject::HandleOf(tip), nullptr, ShowTipToTargetData{},
                                             places_.touches, context_.host);
  }
  if (type == FXAction::TIME_INTERVAL) {
    // A pause on the learning queue; an action without a length gives a wait of zero seconds.
    const float* seconds = action->DataAs<float>();
    return std::make_shared<TimeIntervalAnimation>(seconds ? *seconds : 0.0f, context_.host);
  }
  // An unknown type plays nothing and, unlike Nothing, does not report a tip as not shown.
  return std::make_shared<DummyAnimation>();
}

// Points at the card in the action's settings or, when they name none, at the wild card button. A
// named card that is no longer present is a failure and does not fall back to the button.
AnimationPtr LearningOfGamePlayAnimationFactory::AtCardOrHelper(const LearningActions& action) {
  const ShowTipToTargetData* data = action.DataAs<ShowTipToTargetData>();
  if (!data) return Nothing(action);
  ShowTipToTargetData settings = *data;
  Platform::SceneObject* helper =
      settings.targetCard || !places().hud ? nullptr : places().hud(RoundTipPlaces::Hud::WildCardButton);
  TipWithHint* tip = settings.assetName.empty() ? nullptr : Tip(settings.assetName.c_str());
  const bool target = settings.targetCard ? BaseCard::IsPresent(settings.targetCard) : helper != nullptr;
  if (!tip || !target) {
    // Whoever waits for the tip's end is told even though it was not shown. The callback is taken
    // out of the settings before the call, so this copy cannot run it again.
    if (auto ended = std::exchange(settings.EndedCallback, nullptr)) ended();
    return Nothing(action);
  }
  // Built in its own statement because it reads targetCard, and the settings are moved away in the
  // next one.
  auto spot = settings.targetCard ? SpotOfCard(settings.targetCard) : SpotOfObject(helper);
  return std::make_shared<ShowTipToTarget>(Platform::SceneObject::HandleOf(tip), std::move(spot), std::move(settings),
                                           places().touches, context().host);
}

}  // namespace Tillbrook::Game
