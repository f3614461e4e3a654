/*
 * Fills the gift line's labels and keeps the countdown going with a single routine held in tick_.
 * Init comes before Run, because Run starts nothing while the object is inactive. Run and Tick
 * both pass the time left through UpdateTimer, which also tracks the time-out state.
 */
#include "economy/market/MarketGiftWidget.h"

#include <algorithm>

#include "core/StringUtils.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/render/TextLabel.h"

namespace Tillbrook::Game {

std::string MarketGiftTimerText(int64_t seconds) {
  return Tillbrook::Utils::StringUtils::TitleTimeFormat(Tillbrook::Utils::TimeSpan::FromSeconds(std::max<int64_t>(0, seconds)));
}

void MarketGiftWidget::Init(const MarketGiftData& data, bool showGift) {
  gameObject().SetActive(showGift);
  if (!showGift) {
    tick_.Stop();
    return;
  }
  using Corvanta::Core::Utils::CStringUtils;
  const int32_t left = std::max(0, data.GiftsLeft());
  if (Platform::TextLabel* l = text.get())
    l->SetText(CStringUtils::FormatTemplate(CStringUtils::LocalizeCount(kTextKey, left), {std::to_string(left)}));
}

void MarketGiftWidget::UpdateTimer(int64_t seconds) {
  if (Platform::TextLabel* l = timerText.get()) l->SetText(MarketGiftTimerText(seconds));
  if (seconds <= 0) {
    if (!timedOut_)
      if (Platform::ClipPlayer* c = clips.get()) c->Play(kTimeOutClip);
    timedOut_ = true;
    return;
  }
  // Time left again after a time-out re-arms the clip for the next time 0 is reached.
  timedOut_ = false;
  // Twelve steps of 30 degrees make a full turn: step 13 gives 13 % 12 = 1, so -30 degrees.
  if (Platform::SceneObject* hand = timerAnimation.get())
    hand->transform().SetLocalEulerAngles({0, 0, -kHandStepDegrees * static_cast<float>(steps_++ % 12)});
}

void MarketGiftWidget::Run(std::function<int64_t()> secondsLeft) {
  tick_.Stop();
  if (!gameObject().activeSelf() || !secondsLeft) return;
  // Written at once, since Tick waits a second before its first update.
  UpdateTimer(secondsLeft());
  tick_ = StartRoutine(Tick(std::move(secondsLeft)), "MarketGiftWidget.Tick");
}

Platform::Routine MarketGiftWidget::Tick(std::function<int64_t()> secondsLeft) {
  // The loop goes on past 0; it ends only when tick_ is stopped.
  for (;;) {
    co_await Platform::RealSeconds{1};
    UpdateTimer(secondsLeft());
  }
}

std::string MarketGiftWidget::Text() const {
  const Platform::TextLabel* l = text.get();
  return l ? l->text() : std::string();
}

std::string MarketGiftWidget::TimerText() const {
  const Platform::TextLabel* l = timerText.get();
  return l ? l->text() : std::string();
}

}  // namespace Tillbrook::Game
