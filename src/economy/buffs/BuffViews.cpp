#include "economy/buffs/BuffViews.h"

#include "core/StringUtils.h"
#include "economy/buffs/BuffsManager.h"
#include "platform/render/TextLabel.h"

namespace Tillbrook::Game {

void BuffMarkView::Add(const Platform::Handle<Platform::SceneObject>& view) {
  if (!view.get()) return;
  for (const auto& v : _views)
    if (v.get() == view.get()) return;
  _views.push_back(view);
}

void BuffMarkView::SetBuff(const BuffViewData& data, bool isAdsDisablerAvailable) {
  const std::pair<const Platform::Handle<Platform::SceneObject>*, BuffType> kinds[] = {
      {&doubleGemsBuffView, BuffType::DoubleGems}, {&FreeSpinBuffView, BuffType::FreeSpins}, {&harvestBuffView, BuffType::BattlePassHarvest}};
  for (const auto& [view, type] : kinds) {
    if (Platform::SceneObject* o = view->get()) o->SetActive(data.buffType == type);
    if (data.buffType == type) Add(*view);
  }
  if (Platform::TextLabel* t = timer.get()) {
    std::string text = Tillbrook::Utils::StringUtils::BuffTimeFormat(Tillbrook::Utils::TimeSpan::FromMinutes(data.lengthInMinutes));
    // Without the duration texts (no localization in place) the plain minutes.
    if (text.empty()) text = std::to_string(data.lengthInMinutes) + " min";
    t->SetText(text);
  }
  if (isAdsDisablerAvailable && _noAdsView.get()) {
    _noAdsView.get()->SetActive(true);
    Add(_noAdsView);
  }
}

void BuffMarkView::Show() {
  routine_.Stop();
  _cursor = 0;
  // One view stays; with more the first shows and they take turns.
  for (size_t i = 0; i < _views.size(); ++i)
    if (Platform::SceneObject* v = _views[i].get()) v->SetActive(i == 0 || _views.size() == 1);
  if (_views.size() >= 2 && isActiveAndEnabled()) routine_ = StartRoutine(TakeTurns(), "BuffMarkView");
}

Platform::Routine BuffMarkView::TakeTurns() {
  for (;;) {
    co_await Platform::Seconds{kTurnSeconds};
    if (Platform::SceneObject* v = _views[_cursor].get()) v->SetActive(false);
    _cursor = (_cursor + 1) % _views.size();
    if (Platform::SceneObject* v = _views[_cursor].get()) v->SetActive(true);
  }
}

void BuffTimerRemainView::Bind(BuffsManager* buffs, BuffType type, Platform::Handle<Platform::TextLabel> text) {
  _buffsManager = Platform::SceneObject::HandleOf(buffs);
  _buffType = type;
  _timerText = std::move(text);
  if (isActiveAndEnabled()) OnEnable();
}

void BuffTimerRemainView::OnEnable() {
  routine_.Stop();
  routine_ = StartRoutine(Updates(), "BuffTimerRemainView");
}

void BuffTimerRemainView::OnDisable() { routine_.Stop(); }

void BuffTimerRemainView::Refresh() {
  BuffsManager* buffs = _buffsManager.get();
  Platform::TextLabel* text = _timerText.get();
  if (!buffs || !text || !buffs->IsBuffActive(_buffType)) return;
  if (const auto remain = buffs->TryGetRemainTime(_buffType))
    text->SetText(Tillbrook::Utils::StringUtils::HhmmssTimeFormat(Tillbrook::Utils::TimeSpan::FromSeconds((*remain + 999) / 1000)));
}

Platform::Routine BuffTimerRemainView::Updates() {
  for (;;) {
    Refresh();
    co_await Platform::RealSeconds{1.0f};
  }
}

void BuffSimpleIndicatorView::Bind(BuffsManager* buffs, BuffType type, Platform::Handle<Platform::SceneObject> activeState,
                                   Platform::Handle<Platform::SceneObject> notActiveState) {
  Unsubscribe();
  _buffsManager = Platform::SceneObject::HandleOf(buffs);
  _buffType = type;
  _buffActiveState = std::move(activeState);
  _buffNotActiveState = std::move(notActiveState);
  Subscribe();
  Show(false);
  Show(buffs && buffs->IsBuffActive(type));
}

void BuffSimpleIndicatorView::Subscribe() {
  if (BuffsManager* buffs = _buffsManager.get())
    listener_ = buffs->BuffStateChangedEvent.Add([this](BuffType type, bool active) {
      if (type == _buffType) Show(active);
    });
}

void BuffSimpleIndicatorView::Unsubscribe() {
  if (BuffsManager* buffs = _buffsManager.get(); buffs && listener_) buffs->BuffStateChangedEvent.Remove(listener_);
  listener_ = 0;
}

void BuffSimpleIndicatorView::Show(bool active) {
  if (Platform::SceneObject* on = _buffActiveState.get()) on->SetActive(active);
  if (Platform::SceneObject* off = _buffNotActiveState.get()) off->SetActive(!active);
}

}  // namespace Tillbrook::Game
