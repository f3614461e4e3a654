/*
 * Keeps a coin label and an optional ad mark in step with the player's profile, the ledger's
 * events and one ad source shared by all counters. InjectInto drops the old subscriptions, makes
 * new ones and draws the first state; from then on the ledger's events lead to RefreshCoins, which
 * reads the balance afresh instead of adding up changes. Taps go through the virtual OnClick, and
 * Destroy ends the subscriptions.
 */
#include "economy/views/CoinCounters.h"

#include "core/ActionManager.h"
#include "core/StringUtils.h"
#include "data/UserProfileData.h"
#include "economy/AccountantManager.h"
#include "economy/ShowMarket.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {

// ---- coin counter ----

namespace {
// Built on first use, so it exists whichever caller comes first.
AdRewardMarkSource& MarkSource() {
  static AdRewardMarkSource source;
  return source;
}
}  // namespace

// Counters injected earlier keep their subscription to the old source until they are injected
// again, though their next refresh asks the new one.
void GUICoinsCounterManager::SetAdRewardMarkSource(AdRewardMarkSource source) { MarkSource() = std::move(source); }

const AdRewardMarkSource& GUICoinsCounterManager::AdRewardMarks() { return MarkSource(); }

// Call this before InjectInto, which subscribes to the source only if the mark exists by then.
void GUICoinsCounterManager::BuildAdMark(Platform::Vector2 position, float size) {
  auto mark = Platform::SceneObject::Create("AdMark", &gameObject());
  auto* rect = mark->AddComponent<Platform::RectTransform>();
  rect->SetAnchors({1, 1}, {1, 1});
  rect->SetAnchoredPosition(position);
  // A size of 20 gives a plate 40 wide and 20 high, with text at font size 10.
  rect->SetSizeDelta({size * 2.0f, size});
  auto* plate = mark->AddComponent<Platform::Image>();
  plate->SetShape(Platform::SpriteShape::Ellipse);
  plate->SetColor({0.86f, 0.16f, 0.14f, 1});
  plate->SetOutline(3, {1, 1, 1, 1});
  plate->SetRaycastTarget(false);
  auto text = Platform::SceneObject::Create("Label", mark.get());
  text->AddComponent<Platform::RectTransform>()->StretchToParent();
  auto* label = text->AddComponent<Platform::TextLabel>();
  label->SetText(Corvanta::Core::Utils::CStringUtils::Localize("hud_ad_reward_mark"));
  label->SetFontSize(size * 0.5f);
  label->SetBold(true);
  label->SetColor({1, 1, 1, 1});
  label->SetRaycastTarget(false);
  mark->SetActive(false);
  adMark = mark->handle();
}

bool GUICoinsCounterManager::AdMarkShown() const {
  const Platform::SceneObject* mark = adMark.get();
  return mark && mark->activeSelf();
}

void GUICoinsCounterManager::ShowAdMark(bool shown) {
  if (Platform::SceneObject* mark = adMark.get(); mark && mark->activeSelf() != shown) mark->SetActive(shown);
}

void GUICoinsCounterManager::InjectInto(AccountantManager* ledger, std::shared_ptr<UserProfileData> profile,
                                        ActionManager* actionQueue) {
  // Must come first: it prevents double subscriptions on a repeated call, and it clears
  // actionQueue_, which is set below. Coins held back stay held.
  Destroy();
  profile_ = profile;
  actionQueue_ = actionQueue;
  if (Platform::Button* b = button.get()) click_ = b->onClick.Add([this] { OnClick(); });
  if (ledger) {
    ledger_ = Platform::SceneObject::HandleOf(ledger);
    changed_ = ledger->OnCoinsWereChanged.Subscribe([this](int32_t, const std::string&) { RefreshCoins(); });
    view_ = ledger->OnNeedUpdateCoinsView.Subscribe([this](const Currency*) { RefreshCoins(); });
  }
  if (adMark.get()) {
    const AdRewardMarkSource& source = MarkSource();
    if (source.subscribe) adMarkChanged_ = source.subscribe([this](bool available) { ShowAdMark(available); });
  }
  // Draws the state as it is now, since the subscriptions report later changes.
  RefreshCoins();
}

void GUICoinsCounterManager::RefreshCoins() {
  const auto profile = profile_.lock();
  // With 500 coins in the profile and 120 held back the label shows 380; once they are released it
  // shows 500. A profile that is gone shows 0.
  shown_ = profile ? profile->Coins() - held_ : 0;
  if (Platform::TextLabel* l = value_.get()) l->SetText(Utils::StringUtils::ConvertToMoneyFormat(shown_));
  // The placement's own limits move with the player's progress too (levels, coins), which it does
  // not announce: the mark is asked again with the coins, and its word read again with the
  // separators after a language switch.
  if (Platform::SceneObject* mark = adMark.get()) {
    if (Platform::SceneObject* text = mark->Find("Label"))
      if (auto* label = text->GetComponent<Platform::TextLabel>())
        label->SetText(Corvanta::Core::Utils::CStringUtils::Localize("hud_ad_reward_mark"));
    // An unset isAvailable hides the mark; calling an empty std::function would throw.
    ShowAdMark(MarkSource().isAvailable && MarkSource().isAvailable());
  }
}

Platform::Vector3 GUICoinsCounterManager::CoinCounterPosition() const {
  const Platform::SceneObject* icon = icon_.get();
  return icon ? icon->transform().position() : transform().position();
}

void GUICoinsCounterManager::ShowCountAnimation() {
  Platform::ClipPlayer* clips = animation_.get();
  // Coins landing in quick succession do not restart a pulse that is still playing.
  if (clips && !clips->IsPlaying("Count")) clips->Play("Count");
}

void GUICoinsCounterManager::OnClick() {
  if (!actionQueue_) return;
  ShowMarket::Data data;
  data.from = ClassName();
  actionQueue_->AddAction(std::make_shared<FXAction>(std::any(std::move(data)), ShowMarket::SHOW_MARKET, Priority::MAJOR));
}

// Can be called repeatedly, as click_ is zeroed after removal. The profile and the held coins are
// kept, so RefreshCoins still works afterwards, while OnClick does nothing without a queue.
void GUICoinsCounterManager::Destroy() {
  changed_.Reset();
  view_.Reset();
  adMarkChanged_.Reset();
  if (Platform::Button* b = button.get(); b && click_) b->onClick.Remove(click_);
  click_ = 0;
  actionQueue_ = nullptr;
}

}  // namespace Tillbrook::Game
