#include "economy/buffs/BuffViews.h"

#include "core/StringUtils.h"
#include "economy/buffs/BuffsManager.h"
#include "platform/render/TextLabel.h"

namespace Tillbrook::Game {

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
