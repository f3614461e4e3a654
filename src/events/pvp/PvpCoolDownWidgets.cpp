/*
 * Counts a cool-down on a button from the clock, swaps the button between its locked and regular
 * looks, and steps a dialog's parts aside for a pop-up. SetTimerState works out the time left from
 * the source's callbacks and starts the countdown; changes of the shown second come back through
 * OnSecondLeft, and the end, whether from the countdown, a return of focus or a cleared defeat
 * time, runs through OnTimerComplete. The pop-up's routines rest on PlayClip and PlayPartsClip,
 * which skip inactive objects, so objects are switched on before an appearing clip and off after a
 * disappearing one.
 */
#include "events/pvp/PvpCoolDownWidgets.h"

#include <cmath>

#include "core/StringUtils.h"
#include "core/TimeManager.h"
#include "events/pvp/PvpDialogRules.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/engine/Engine.h"
#include "platform/render/TextLabel.h"

namespace Tillbrook::Game {
namespace {
using Tillbrook::Utils::StringUtils;

// Writes only a text that differs, so repeated updates with the same value leave the label alone;
// an absent label is ignored.
void PvpCoolDownWidgetsSetText(const Platform::Handle<Platform::TextLabel>& label, const std::string& text) {
  if (Platform::TextLabel* l = label.get(); l && l->text() != text) l->SetText(text);
}

void PvpCoolDownWidgetsSetActive(const Platform::Handle<Platform::SceneObject>& o, bool active) {
  if (Platform::SceneObject* s = o.get()) s->SetActive(active);
}

// False also once the part is gone or switched off, which lets the wait loops below end instead of
// hanging on a clip that can't finish.
bool Plays(const Platform::Handle<Platform::ClipPlayer>& part, const std::string& clip) {
  const Platform::ClipPlayer* p = part.get();
  return p && p->gameObject().activeInHierarchy() && p->IsPlaying(clip);
}
}  // namespace

// --- CountdownTimer ---

int64_t CountdownTimer::Now() const { return now ? now() : TimeManager::Now(); }

void CountdownTimer::StartTimer(double seconds, std::function<void()> onEnd) {
  // A fraction of a second counts as a whole one, so the count never shows less than is left.
  const double whole = std::isfinite(seconds) ? std::max(0.0, std::ceil(seconds)) : 0.0;
  endMs_ = Now() + static_cast<int64_t>(whole) * 1000;
  onEnd_ = std::move(onEnd);
  running_ = true;
  // No real count is -1, so Show writes the texts and raises the event even when the new count
  // starts at the second last shown.
  shown_ = -1;
  Show(static_cast<int64_t>(whole));
  // A count of 0 ends inside this call, so onEnd can run before StartTimer returns.
  if (shown_ == 0) Update();
}

void CountdownTimer::StopTimer() {
  running_ = false;
  onEnd_ = nullptr;
}

void CountdownTimer::Show(int64_t seconds) {
  if (seconds == shown_) return;
  shown_ = seconds;
  const std::string text = MinutesSecondsText(seconds);
  for (const auto& t : texts) PvpCoolDownWidgetsSetText(t, text);
  OnSecondLeft.Invoke(seconds);
}

void CountdownTimer::Update() {
  if (!running_) return;
  const int64_t leftMs = std::max<int64_t>(endMs_ - Now(), 0);
  // Rounds up: 1001 ms shows 2, both 1000 ms and 1 ms show 1, and 0 appears only when no time is
  // left.
  Show((leftMs + 999) / 1000);
  // A listener called by Show may have stopped the timer, so running_ is read again before the end
  // is handled.
  if (!running_ || leftMs > 0) return;
  running_ = false;
  // The callback has left the member and running_ is already false when it runs, so onEnd may call
  // StartTimer again without its new callback being wiped.
  if (auto end = std::move(onEnd_)) {
    onEnd_ = nullptr;
    end();
  }
}

void CountdownTimer::Destroy() {
  StopTimer();
  OnSecondLeft.Clear();
}

// --- PvpButtonTimerState ---

void PvpButtonTimerState::Awake() {
  // Back in the foreground after the cool-down's end: the button unlocks at once.
  if (Platform::Engine::HasCurrent())
    focus_ = Platform::Engine::Current().focusChanged.Subscribe([this](bool focused) { OnFocus(focused); });
}

// A missing callback counts as 0 for the defeat time and the duration. The result goes negative
// once the cool-down is past, which callers treat like any value under 1000.
int64_t PvpButtonTimerState::RemainingMs() const {
  const int64_t defeat = source.defeatTime ? source.defeatTime() : 0;
  const int32_t seconds = source.defeatTimerSeconds ? source.defeatTimerSeconds() : 0;
  const int64_t now = source.now ? source.now() : TimeManager::Now();
  return CoolDownRemainingMs(defeat, seconds, now);
}

void PvpButtonTimerState::UpdateButtonState(bool locked) {
  PvpCoolDownWidgetsSetActive(_buttonTimerState, locked);
  PvpCoolDownWidgetsSetActive(_buttonRegularState, !locked);
}

void PvpButtonTimerState::SetTimerState(bool locked) {
  UpdateButtonState(locked);
  const int64_t remaining = RemainingMs();
  // Whole seconds are counted below, so 59400 ms starts at 00:59 and ends with about 400 ms left.
  // Less than 1000 would give a count of 0, hence the same limit here and in OnFocus.
  if (remaining < 1000 || !locked) {
    OnTimerComplete();
    return;
  }
  const int64_t seconds = remaining / 1000;
  const std::string text = MinutesSecondsText(seconds);
  for (const auto& t : _timerTexts) PvpCoolDownWidgetsSetText(t, text);
  CountdownTimer* timer = _countdownTimer.get();
  if (!timer) return;
  // Repeated calls while locked would otherwise pile up handlers on the same event.
  if (secondHandler_) timer->OnSecondLeft.Remove(secondHandler_);
  secondHandler_ = timer->OnSecondLeft.Add([this](int64_t s) { OnSecondLeft(s); });
  // The count is at least 1 here, so the end can't run inside StartTimer and then be overwritten
  // by _isRunning = true.
  timer->StartTimer(static_cast<double>(seconds), [this] { OnTimerComplete(); });
  _isRunning = true;
}

void PvpButtonTimerState::OnSecondLeft(int64_t) {
  // The cool-down was ended elsewhere (bought off from another view).
  if (source.defeatTime && source.defeatTime() == 0 && _isRunning) OnTimerComplete();
}

void PvpButtonTimerState::OnTimerComplete() {
  if (CountdownTimer* timer = _countdownTimer.get()) {
    // StopTimer drops the end callback, so a cool-down completed early isn't completed again by
    // the countdown.
    timer->StopTimer();
    if (secondHandler_) timer->OnSecondLeft.Remove(secondHandler_);
  }
  secondHandler_ = 0;
  for (size_t i = 0; i < _timerTexts.size(); ++i)
    if (i < _timerTextKeys.size() && !_timerTextKeys[i].empty())
      PvpCoolDownWidgetsSetText(_timerTexts[i], StringUtils::Localize(_timerTextKeys[i]));
  UpdateButtonState(false);
  _isRunning = false;
}

void PvpButtonTimerState::OnFocus(bool focused) {
  if (focused && _isRunning && RemainingMs() < 1000) OnTimerComplete();
}

// Both subscriptions capture this, so they must go before the component does.
void PvpButtonTimerState::Destroy() {
  focus_.Reset();
  if (CountdownTimer* timer = _countdownTimer.get()) {
    if (secondHandler_) timer->OnSecondLeft.Remove(secondHandler_);
    timer->Destroy();
  }
  secondHandler_ = 0;
}

// --- PvpResetTimerPopup ---

void PvpResetTimerPopup::Init(int32_t price) {
  const std::string text = price == 0 ? StringUtils::Localize("standard_text_free") : StringUtils::ConvertToMoneyFormat(price);
  for (const auto& t : _priceTextList) PvpCoolDownWidgetsSetText(t, text);
  // The coin icons go with a price: hidden for a free reset, shown again for a paid one.
  for (const auto& coin : _coinImages) PvpCoolDownWidgetsSetActive(coin, price != 0);
}

std::string PvpResetTimerPopup::PriceText() const {
  for (const auto& t : _priceTextList)
    if (const Platform::TextLabel* l = t.get()) return l->text();
  return {};
}

bool PvpResetTimerPopup::CoinsShown() const {
  // activeSelf reads the icon's own switch, so the answer holds while the pop-up itself is hidden.
  for (const auto& coin : _coinImages)
    if (const Platform::SceneObject* o = coin.get(); o && o->activeSelf()) return true;
  return false;
}

Platform::Routine PvpResetTimerPopup::Show() {
  gameObject().SetActive(true);
  co_await PlayClip(_animation, "Appear");
}

Platform::Routine PvpResetTimerPopup::Hide() {
  co_await PlayClip(_animation, "Disappear");
  gameObject().SetActive(false);
}

Platform::Routine PvpResetTimerPopup::ShowResetTimerPopup() {
  co_await PlayPartsClip(_mainParts, "Disappear");
  // PlayPartsClip waits for the first part only, so a longer clip on another part is cut off here.
  for (const auto& part : _mainParts)
    if (Platform::ClipPlayer* p = part.get()) p->gameObject().SetActive(false);
  co_await Show();
}

Platform::Routine PvpResetTimerPopup::CloseResetTimerPopup() {
  co_await Hide();
  for (const auto& part : _mainParts)
    if (Platform::ClipPlayer* p = part.get()) p->gameObject().SetActive(true);
  co_await PlayPartsClip(_mainParts, "Appear");
}

// --- PvpButtonConnectionState ---

void PvpButtonConnectionState::SetConnectionState(bool isConnected) {
  PvpCoolDownWidgetsSetActive(_disconnectedState, !isConnected);
}

// --- the parts' clips ---

Platform::Routine PlayPartsClip(std::vector<Platform::Handle<Platform::ClipPlayer>> parts, std::string clip) {
  // The parameters are taken by value because the routine goes on after the call that made it; a
  // reference could dangle across a wait.
  for (const auto& part : parts)
    if (Platform::ClipPlayer* p = part.get(); p && p->gameObject().activeInHierarchy()) {
      p->Stop();
      p->Play(clip);
    }
  co_await Platform::NextFrame{};
  // The first part sets the length for all. If it is absent or inactive, the wait ends after the
  // one frame above, even if other parts still play.
  const Platform::Handle<Platform::ClipPlayer> first = parts.empty() ? Platform::Handle<Platform::ClipPlayer>{} : parts.front();
  while (Plays(first, clip)) co_await Platform::NextFrame{};
}

Platform::Routine PlayClip(Platform::Handle<Platform::ClipPlayer> part, std::string clip) {
  Platform::ClipPlayer* p = part.get();
  if (!p || !p->gameObject().activeInHierarchy() || !p->HasClip(clip)) co_return;
  p->Play(clip);
  co_await Platform::NextFrame{};
  while (Plays(part, clip)) co_await Platform::NextFrame{};
}

}  // namespace Tillbrook::Game
