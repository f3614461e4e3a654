#include "economy/views/CoinCounters.h"

#include "core/ActionManager.h"
#include "core/StringUtils.h"
#include "data/UserProfileData.h"
#include "economy/AccountantManager.h"
#include "economy/ShowMarket.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {

// ---- coin counter ----

void GUICoinsCounterManager::InjectInto(AccountantManager* ledger, std::shared_ptr<UserProfileData> profile,
                                        ActionManager* actionQueue) {
  Destroy();
  profile_ = profile;
  actionQueue_ = actionQueue;
  if (Platform::Button* b = button.get()) click_ = b->onClick.Add([this] { OnClick(); });
  if (ledger) {
    ledger_ = Platform::SceneObject::HandleOf(ledger);
    changed_ = ledger->OnCoinsWereChanged.Subscribe([this](int32_t, const std::string&) { RefreshCoins(); });
    view_ = ledger->OnNeedUpdateCoinsView.Subscribe([this](const Currency*) { RefreshCoins(); });
  }
  RefreshCoins();
}

void GUICoinsCounterManager::RefreshCoins() {
  const auto profile = profile_.lock();
  shown_ = profile ? profile->Coins() - held_ : 0;
  if (Platform::TextLabel* l = value_.get()) l->SetText(Utils::StringUtils::ConvertToMoneyFormat(shown_));
}

Platform::Vector3 GUICoinsCounterManager::CoinCounterPosition() const {
  const Platform::SceneObject* icon = icon_.get();
  return icon ? icon->transform().position() : transform().position();
}

void GUICoinsCounterManager::ShowCountAnimation() {
  Platform::ClipPlayer* clips = animation_.get();
  if (clips && !clips->IsPlaying("Count")) clips->Play("Count");
}

void GUICoinsCounterManager::OnClick() {
  if (!actionQueue_) return;
  ShowMarket::Data data;
  data.from = ClassName();
  actionQueue_->AddAction(std::make_shared<FXAction>(std::any(std::move(data)), ShowMarket::SHOW_MARKET, Priority::MAJOR));
}

void GUICoinsCounterManager::Destroy() {
  changed_.Reset();
  view_.Reset();
  if (Platform::Button* b = button.get(); b && click_) b->onClick.Remove(click_);
  click_ = 0;
  actionQueue_ = nullptr;
}

}  // namespace Tillbrook::Game
