/*
 * Shows the state of buffs on screen. The timer polls the manager once a second, the indicator
 * follows its BuffStateChangedEvent, and the sticker reads it in OnEnable and then plays a clip
 * that Update advances. The mark does not ask the manager: its caller fills it through SetBuff and
 * AddKind, and Show then starts the turns. Objects are held by handles that are tested at use, so
 * an absent one is skipped.
 */
#include "economy/buffs/BuffViews.h"

#include <algorithm>

#include "core/StringUtils.h"
#include "economy/buffs/BuffsManager.h"
#include "platform/engine/Engine.h"
#include "platform/render/TextLabel.h"

namespace Tillbrook::Game {

// Keeps each object once, so a view added by both SetBuff and AddKind does not get two turns in a
// row.
void BuffMarkView::Add(const Platform::Handle<Platform::SceneObject>& view) {
  if (!view.get()) return;
  for (const auto& v : views_)
    if (v.get() == view.get()) return;
  views_.push_back(view);
}

// Switches off the views of all other kinds, so call it before AddKind, whose view it would hide
// again, and call Show last.
void BuffMarkView::SetBuff(const BuffViewData& data, bool isAdsDisablerAvailable) {
  const std::pair<const Platform::Handle<Platform::SceneObject>*, BuffType> kinds[] = {
      {&doubleGemsBuffView, BuffType::DoubleGems},
      {&FreeSpinBuffView, BuffType::FreeSpins},
      {&harvestBuffView, BuffType::BattlePassHarvest}};
  // A buffType of None matches no row, which leaves all three kind views off.
  for (const auto& [view, type] : kinds) {
    if (Platform::SceneObject* o = view->get()) o->SetActive(data.buffType == type);
    if (data.buffType == type) Add(*view);
  }
  if (Platform::TextLabel* t = timer.get()) {
    std::string text =
        Tillbrook::Utils::StringUtils::BuffTimeFormat(Tillbrook::Utils::TimeSpan::FromMinutes(data.lengthInMinutes));
    // Without the duration texts (no localization in place) the plain minutes.
    if (text.empty()) text = std::to_string(data.lengthInMinutes) + " min";
    t->SetText(text);
  }
  if (isAdsDisablerAvailable && noAdsView_.get()) {
    noAdsView_.get()->SetActive(true);
    Add(noAdsView_);
  }
}

void BuffMarkView::AddKind(BuffType type) {
  const std::pair<const Platform::Handle<Platform::SceneObject>*, BuffType> kinds[] = {
      {&doubleGemsBuffView, BuffType::DoubleGems},
      {&FreeSpinBuffView, BuffType::FreeSpins},
      {&harvestBuffView, BuffType::BattlePassHarvest}};
  for (const auto& [view, kind] : kinds)
    if (kind == type && view->get()) {
      view->get()->SetActive(true);
      Add(*view);
    }
}

// Also runs on every OnEnable, so the old routine is stopped first; otherwise two loops would move
// the same cursor. With three views the order is 0, 1, 2, 0, with kTurnSeconds for each.
void BuffMarkView::Show() {
  routine_.Stop();
  cursor_ = 0;
  // One view stays; with more the first shows and they take turns.
  for (size_t i = 0; i < views_.size(); ++i)
    if (Platform::SceneObject* v = views_[i].get()) v->SetActive(i == 0 || views_.size() == 1);
  // While the component is inactive no routine starts here; OnEnable calls Show again later.
  if (views_.size() >= 2 && isActiveAndEnabled()) routine_ = StartRoutine(TakeTurns(), "BuffMarkView");
}

// Started only with two or more views, and views_ never shrinks, so the modulo below cannot divide
// by zero.
Platform::Routine BuffMarkView::TakeTurns() {
  for (;;) {
    co_await Platform::Seconds{kTurnSeconds};
    if (Platform::SceneObject* v = views_[cursor_].get()) v->SetActive(false);
    cursor_ = (cursor_ + 1) % views_.size();
    if (Platform::SceneObject* v = views_[cursor_].get()) v->SetActive(true);
  }
}

// OnEnable may have run before the manager was known, so an active view restarts its loop here to
// pick up the new binding.
void BuffTimerRemainView::Bind(BuffsManager* buffs, BuffType type, Platform::Handle<Platform::TextLabel> text) {
  buffsManager_ = Platform::SceneObject::HandleOf(buffs);
  buffType_ = type;
  timerText_ = std::move(text);
  if (isActiveAndEnabled()) OnEnable();
}

void BuffTimerRemainView::OnEnable() {
  routine_.Stop();
  routine_ = StartRoutine(Updates(), "BuffTimerRemainView");
}

void BuffTimerRemainView::OnDisable() { routine_.Stop(); }

void BuffTimerRemainView::Refresh() {
  BuffsManager* buffs = buffsManager_.get();
  Platform::TextLabel* text = timerText_.get();
  if (!buffs || !text || !buffs->IsBuffActive(buffType_)) return;
  // Rounds up to whole seconds, so the text reaches zero only when no time is left: 1 ms gives (1
  // + 999) / 1000 = 1, and 59001 ms gives 60.
  if (const auto remain = buffs->TryGetRemainTime(buffType_))
    text->SetText(
        Tillbrook::Utils::StringUtils::HhmmssTimeFormat(Tillbrook::Utils::TimeSpan::FromSeconds((*remain + 999) / 1000)));
}

// Refreshes before it waits, so the text does not stay stale for the first second.
Platform::Routine BuffTimerRemainView::Updates() {
  for (;;) {
    Refresh();
    co_await Platform::RealSeconds{1.0f};
  }
}

void BuffSimpleIndicatorView::Bind(BuffsManager* buffs, BuffType type, Platform::Handle<Platform::SceneObject> activeState,
                                   Platform::Handle<Platform::SceneObject> notActiveState) {
  // Must come before buffsManager_ is replaced: the handler id belongs to the old manager and can
  // only be removed there.
  Unsubscribe();
  buffsManager_ = Platform::SceneObject::HandleOf(buffs);
  buffType_ = type;
  buffActiveState_ = std::move(activeState);
  buffNotActiveState_ = std::move(notActiveState);
  Subscribe();
  Show(false);
  Show(buffs && buffs->IsBuffActive(type));
}

void BuffSimpleIndicatorView::Subscribe() {
  if (BuffsManager* buffs = buffsManager_.get())
    listener_ = buffs->BuffStateChangedEvent.Add([this](BuffType type, bool active) {
      // The event reports changes of every kind, so the others are filtered out here.
      if (type == buffType_) Show(active);
    });
}

// Can be called repeatedly, since a listener_ of zero means there is nothing to remove.
void BuffSimpleIndicatorView::Unsubscribe() {
  if (BuffsManager* buffs = buffsManager_.get(); buffs && listener_) buffs->BuffStateChangedEvent.Remove(listener_);
  listener_ = 0;
}

void BuffSimpleIndicatorView::Show(bool active) {
  if (Platform::SceneObject* on = buffActiveState_.get()) on->SetActive(active);
  if (Platform::SceneObject* off = buffNotActiveState_.get()) off->SetActive(!active);
}

// ---- the sticker ----

void BuffStickerAnimationView::Bind(BuffsManager* buffs, BuffType type) {
  buffsManager_ = Platform::SceneObject::HandleOf(buffs);
  buffType_ = type;
  // Called directly so that a sticker that is already enabled takes on the new kind at once.
  OnEnable();
}

// Sets the state without a transition, as the sticker is only catching up with the buff.
void BuffStickerAnimationView::OnEnable() {
  BuffsManager* buffs = buffsManager_.get();
  const bool active = buffs && buffs->IsBuffActive(buffType_);
  const bool visible = buffs && (buffs->IsBuffAllowed(buffType_) || active);
  UpdateVisibility(visible, active, false);
}

// A visible sticker plays a clip only while active in the hierarchy; otherwise SetActive puts the
// state in place directly. AnimationCompleteEvent follows on either path, at once or when the clip
// ends.
void BuffStickerAnimationView::UpdateVisibility(bool isVisible, bool isActive, bool withAnimation) {
  if (isVisible && gameObject().activeInHierarchy())
    PlayAnimation(isActive ? (withAnimation ? APPEAR : APPEAR_FORCED) : (withAnimation ? HIDE : HIDE_FORCED));
  else
    SetActive(isVisible, isActive);
}

// Replaces a clip still in progress, whose completion is then not reported.
void BuffStickerAnimationView::PlayAnimation(const std::string& clip) {
  clip_ = clip;
  clipTime_ = 0;
  // The appeared state is what the clips move: it grows in on "Appear" and shrinks away on "Hide".
  ShowStates(true);
  if (Platform::SceneObject* on = appearedState.get())
    on->transform().SetLocalScale(clip == APPEAR ? Platform::Vector3(0, 0, 1) : Platform::Vector3(1, 1, 1));
  // A forced clip finishes inside this call, so AnimationCompleteEvent is raised before
  // PlayAnimation returns.
  if (clip == APPEAR_FORCED || clip == HIDE_FORCED) Update();
}

void BuffStickerAnimationView::Update() {
  if (clip_.empty()) return;
  const bool forced = clip_ == APPEAR_FORCED || clip_ == HIDE_FORCED;
  clipTime_ += Platform::Engine::HasCurrent() ? Platform::Engine::Current().time().deltaTime : 0.0f;
  // Progress runs from 0 to 1 over kClipSeconds. At 0.07 s of 0.35 s it is 0.2, which scales the
  // appeared state to 0.2 on Appear and 0.8 on Hide.
  const float t = forced ? 1.0f : std::min(1.0f, clipTime_ / kClipSeconds);
  const bool appearing = clip_ == APPEAR || clip_ == APPEAR_FORCED;
  const float s = appearing ? t : 1.0f - t;
  if (Platform::SceneObject* on = appearedState.get()) on->transform().SetLocalScale({s, s, 1});
  if (t < 1.0f) return;
  // Cleared before the event is raised, so a handler can start another clip without having it
  // wiped here.
  clip_.clear();
  // Hide ends at scale zero; restoring full size lets ShowStates bring the object back later
  // without a clip.
  if (Platform::SceneObject* on = appearedState.get()) on->transform().SetLocalScale({1, 1, 1});
  ShowStates(appearing);
  AnimationCompleteEvent.Invoke(this);
}

void BuffStickerAnimationView::ShowStates(bool isBuffActive) {
  if (Platform::SceneObject* off = hiddenState.get()) off->SetActive(!isBuffActive);
  if (Platform::SceneObject* on = appearedState.get()) on->SetActive(isBuffActive);
}

void BuffStickerAnimationView::SetActive(bool isActive, bool isBuffActive) {
  // Drops any clip in progress, or the next Update would go on scaling and overwrite the state set
  // here.
  clip_.clear();
  ShowStates(isBuffActive);
  gameObject().SetActive(isActive);
  AnimationCompleteEvent.Invoke(this);
}

// ---- the presenters' base ----

BuffPresenterBase::BuffPresenterBase(BuffsManager* buffs) : buffsManager_(Platform::SceneObject::HandleOf(buffs)) {
  SetCanAutoshow(true);
}

}  // namespace Tillbrook::Game
