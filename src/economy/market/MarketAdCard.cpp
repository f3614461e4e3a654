/*
 * Drives two market cards that sell no store product: the ad chest and the offer-wall tile. The ad
 * card redraws from its offer when it is bound and after a watched ad, switching between a
 * views-left counter and a greyed countdown. The offer-wall tile follows connection reports and
 * asks the wall again on each tap. Both remember their template colours before the first tint, and
 * both let go of their callbacks or subscriptions in Destroy before the base class is torn down.
 */
#include "economy/market/MarketAdCard.h"

#include <cstdio>

#include "core/StringUtils.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "ui/framework/DialogButton.h"

namespace Tillbrook::Game {
namespace {

// Waits before it ticks, so the caller makes the first update itself. The loop has no end of its
// own and runs until its handle is stopped.
Platform::Routine EverySecond(std::function<void()> tick) {
  for (;;) {
    // Real time: the countdown keeps to the clock whatever the game's time scale.
    co_await Platform::RealSeconds{1.0f};
    if (tick) tick();
  }
}
}  // namespace

void AdsMarketProductView::SetAdMediator(std::shared_ptr<IMarketAdOffer> offer, std::function<void()> onSuccess) {
  offer_ = std::move(offer);
  onSuccess_ = std::move(onSuccess);
  UpdateView();
}

void AdsMarketProductView::OnClick() {
  if (!offer_) return;
  // The ad can finish after the card has gone. The weak pointer covers a deleted card and the
  // flag, cleared in Destroy, covers one destroyed but still in memory; `this` is used only after
  // both checks.
  offer_->TryWatch([this, alive = std::weak_ptr<bool>(alive_)] {
    if (const auto a = alive.lock(); a && *a) OnFinished();
  });
}

void AdsMarketProductView::OnFinished() {
  if (!isNorDestroyed_) return;
  if (onSuccess_) onSuccess_();
  UpdateView();
}

std::string AdsMarketProductView::TimerText(std::int64_t seconds) {
  if (seconds < 0) return {};
  char text[32];
  // Hours are not wrapped at 24: 90061 seconds gives "25:01:01".
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(seconds / 3600),
                static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds % 60));
  return text;
}

void AdsMarketProductView::SetGrey(bool grey) {
  // The template's own colours are kept on the first change; the grey look is their grey.
  if (!looksTaken_) {
    // Taken once, because after the first tint color() would return the grey and the original
    // could not be restored.
    looksTaken_ = true;
    if (Platform::Image* back = _claimBack.get()) backColor_ = back->color();
    if (Platform::Image* icon = _buttonIcon.get()) iconColor_ = icon->color();
  }
  greyed_ = grey;
  const auto look = [grey](Platform::Color c) {
    if (!grey) return c;
    // Weighted brightness, darkened by a fifth with alpha kept: white becomes 0.8 in each channel,
    // pure red 0.24.
    const float l = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
    return Platform::Color{l * 0.8f, l * 0.8f, l * 0.8f, c.a};
  };
  if (Platform::Image* back = _claimBack.get()) back->SetColor(look(backColor_));
  if (Platform::Image* icon = _buttonIcon.get()) icon->SetColor(look(iconColor_));
}

void AdsMarketProductView::UpdateView() {
  if (!offer_) return;
  const std::string left = Corvanta::Core::Utils::CStringUtils::FormatTemplate(
      Corvanta::Core::Utils::CStringUtils::Localize("standard_text_left"), {std::to_string(offer_->ViewsLeft())});
  if (Platform::TextLabel* counter = _counter.get()) counter->SetText(left);
  const bool timer = offer_->IsTimerVisible();
  if (DialogButton* b = buyButton.get())
    if (Platform::Button* engine = b->button()) engine->SetInteractable(!timer);
  // Stopped on every refresh, so repeated calls never leave two countdowns running and the untimed
  // state has none.
  countdown_.Stop();
  if (timer) {
    SetGrey(true);
    if (Platform::TextLabel* t = _timer.get()) t->gameObject().SetActive(true);
    if (Platform::TextLabel* c = _counter.get()) c->gameObject().SetActive(false);
    UpdateTime();
    countdown_ = StartRoutine(EverySecond([this] { UpdateTime(); }), "AdsMarketProductView.Countdown");
  } else {
    SetGrey(false);
    if (Platform::TextLabel* t = _timer.get()) t->gameObject().SetActive(false);
    if (Platform::TextLabel* c = _counter.get()) c->gameObject().SetActive(true);
  }
}

void AdsMarketProductView::UpdateTime() {
  if (!offer_) return;
  const std::int64_t s = offer_->SecondsToNextPeriod();
  // Past the period's start the timer keeps its last text until the card is refreshed.
  if (s < 0) return;
  if (Platform::TextLabel* t = _timer.get()) t->SetText(TimerText(s));
}

void AdsMarketProductView::Destroy() {
  countdown_.Stop();
  *alive_ = false;
  offer_.reset();
  onSuccess_ = nullptr;
  BaseMarketProductView::Destroy();
}

void OfferWallProductView::SetOfferWall(std::shared_ptr<IMarketOfferWall> wall) {
  wall_ = std::move(wall);
  // Drops the previous wall's subscription even when the new wall is null.
  connection_ = {};
  if (!wall_) return;
  connection_ = wall_->ConnectionStatusChanged().Subscribe([this](bool online) { SetConnectionStatus(online); });
  SetConnectionStatus(wall_->CanOpenNow());
}

void OfferWallProductView::SetConnectionStatus(bool isOnline) {
  // An online report alone is not enough: the wall must also be able to open at this moment.
  enabled_ = isOnline && wall_ && wall_->CanOpenNow();
  DialogButton* b = buyButton.get();
  auto* image = b ? b->gameObject().GetComponent<Platform::Image>() : nullptr;
  if (!image) return;
  if (!looksTaken_) {
    looksTaken_ = true;
    buttonColor_ = image->color();
  }
  const Platform::Color c = buttonColor_;
  const float l = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
  image->SetColor(enabled_ ? c : Platform::Color{l * 0.8f, l * 0.8f, l * 0.8f, c.a});
}

void OfferWallProductView::OnClick() {
  if (!wall_) return;
  if (wall_->CanOpenNow()) {
    wall_->Open();
    return;
  }
  wall_->ShowNoConnection();
  SetConnectionStatus(false);
}

void OfferWallProductView::Destroy() {
  connection_ = {};
  wall_.reset();
  BaseMarketProductView::Destroy();
}

}  // namespace Tillbrook::Game
