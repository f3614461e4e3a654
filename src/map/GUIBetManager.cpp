#include "map/GUIBetManager.h"

#include "economy/AccountantManager.h"
#include "game/boosters/BetManager.h"
#include "map/LevelStartDialog.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "ui/components/Switchers.h"

namespace Tillbrook::Game {

namespace {
constexpr const char* kFreeHelperSpentAtStart = "UseInGame";

void Tint(DialogButton* button, bool enabled) {
  if (!button) return;
  if (auto* d = dynamic_cast<DisableableDialogButton*>(button)) {
    if (enabled)
      d->SetEnabledState();
    else
      d->SetDisabledState();
  }
  if (auto* image = button->gameObject().GetComponent<Platform::Image>()) {
    Platform::Color c = image->color();
    c.a = enabled ? 1.0f : 0.4f;
    image->SetColor(c);
  }
}
}  // namespace

std::string LevelPriceText(int32_t price, int32_t bet, int32_t freeLevels) {
  if (freeLevels >= bet && bet > 0) return "Free x" + std::to_string(bet);
  const int64_t coins = int64_t(price) * (bet - (freeLevels > 0 ? freeLevels : 0));
  if (freeLevels > 0) return std::to_string(coins) + " + free x" + std::to_string(freeLevels);
  return std::to_string(coins);
}

// ---- BetDialogButton ----

void BetDialogButton::ShowLockedByLevelPopup(int32_t level) {
  if (Platform::TextLabel* t = _infoPopupText.get()) t->SetText("The bet opens after level " + std::to_string(level));
  if (Platform::SceneObject* popup = _infoPopup.get()) popup->SetActive(true);
}

bool BetDialogButton::InfoPopupShown() const {
  const Platform::SceneObject* popup = _infoPopup.get();
  return popup && popup->activeSelf();
}

void BetDialogButton::Destroy() {
  if (Platform::SceneObject* popup = _infoPopup.get()) popup->SetActive(false);
}

// ---- GUIBetManager ----

void GUIBetManager::InjectInto(BetManager* betManager, std::shared_ptr<const GladesBalanceConfig> config,
                               std::shared_ptr<RadevoLevelProgressManager> levelProgressManager) {
  _betManager = betManager ? Platform::SceneObject::HandleOf(betManager) : Platform::Handle<BetManager>();
  _gladesBalanceConfig = std::move(config);
  _levelProgressManager = std::move(levelProgressManager);
  AccountantManager* ledger = sources_.ledger.get();
  if (ledger) {
    if (freeHelpersHandler_) ledger->OnFreeHelpersWereChanged.Remove(freeHelpersHandler_);
    freeHelpersHandler_ = ledger->OnFreeHelpersWereChanged.Add(
        [this](RewardTypes type, int32_t value, const std::string& from) { OnFreeHelpersWereChanged(type, value, from); });
  }
  InitBetButtons();
  if (BetManager* b = bet()) b->OnUpdatedCoins();
  UpdatePrice();
}

void GUIBetManager::OnFreeHelpersWereChanged(RewardTypes, int32_t, const std::string& from) {
  // The free rounds spent at a level start are the start's own business.
  if (from == kFreeHelperSpentAtStart) return;
  if (BetManager* b = bet()) b->OnUpdatedCoins();
  UpdatePrice();
}

std::string GUIBetManager::PriceText() const {
  const Platform::TextLabel* label = price.get();
  return label ? label->text() : std::string();
}

void GUIBetManager::UpdatePrice() {
  Platform::TextLabel* label = price.get();
  if (!label) return;
  const int32_t p = sources_.levelPrice ? sources_.levelPrice() : 0;
  const int32_t free = sources_.freeLevels ? sources_.freeLevels() : 0;
  label->SetText(LevelPriceText(p, bet() ? bet()->GetBet() : 1, free));
}

void GUIBetManager::Destroy() {
  if (AccountantManager* ledger = sources_.ledger.get(); ledger && freeHelpersHandler_)
    ledger->OnFreeHelpersWereChanged.Remove(freeHelpersHandler_);
  freeHelpersHandler_ = 0;
}

// ---- the level-start widget ----

bool GUIBetManagerLevelStart::IsBetChangeLockedByStage() const {
  const int32_t done = sources_.completeLevels ? sources_.completeLevels() : 0;
  return done < availableFromLevel();
}

int32_t GUIBetManagerLevelStart::availableFromLevel() const { return _config ? _config->UnlockBetFromLevel : 0; }

Platform::SceneObject* GUIBetManagerLevelStart::IncreaseBetButtonTransform() const {
  BetDialogButton* b = _increaseBet.get();
  return b ? &b->gameObject() : nullptr;
}

void GUIBetManagerLevelStart::InitBetButtons() {
  if (auto* progress = _betProgress.get()) progress->SetProgress(bet() ? bet()->GetBet() : 1, true);
  if (IsBetChangeLockedByStage()) {
    Tint(_increaseBet.get(), false);
    Tint(_decreaseBet.get(), false);
  } else {
    UpdateBetButtons();
  }
}

void GUIBetManagerLevelStart::UpdateBetButtons() {
  const int32_t b = bet() ? bet()->GetBet() : 1;
  Tint(_decreaseBet.get(), b > BetManager::MIN_BET);
  Tint(_increaseBet.get(), b < BetManager::MAX_BET);
}

void GUIBetManagerLevelStart::Change(int32_t delta, BetDialogButton* tapped) {
  BetManager* b = bet();
  if (!b) return;
  if (IsBetChangeLockedByStage()) {
    if (tapped) tapped->ShowLockedByLevelPopup(availableFromLevel());
    return;
  }
  if ((delta > 0 && b->IsBetHighest()) || (delta < 0 && b->IsBetLowest())) return;
  b->ChangeBet(delta, false);
  UpdateBetButtons();
  UpdatePrice();
}

void GUIBetManagerLevelStart::IncreaseBet() { Change(+1, _increaseBet.get()); }
void GUIBetManagerLevelStart::DecreaseBet() { Change(-1, _decreaseBet.get()); }

void GUIBetManagerLevelStart::UpdatePrice() {
  if (auto* progress = _betProgress.get()) progress->SetProgress(bet() ? bet()->GetBet() : 1, false);
  GUIBetManager::UpdatePrice();
}

void GUIBetManagerLevelStart::LockButtons() {
  for (DialogButton* b : {playButton.get(), static_cast<DialogButton*>(_increaseBet.get()), static_cast<DialogButton*>(_decreaseBet.get())})
    if (b && b->button()) b->button()->SetInteractable(false);
}

void GUIBetManagerLevelStart::UnlockButtons() {
  for (DialogButton* b : {playButton.get(), static_cast<DialogButton*>(_increaseBet.get()), static_cast<DialogButton*>(_decreaseBet.get())})
    if (b && b->button()) b->button()->SetInteractable(true);
}

void GUIBetManagerLevelStart::Destroy() {
  GUIBetManager::Destroy();
  if (BetDialogButton* b = _increaseBet.get()) b->Destroy();
  if (BetDialogButton* b = _decreaseBet.get()) b->Destroy();
}

// ---- the map widget ----

void GUIBetManagerMap::InitBetButtons() {
  const bool shown = currentGladeId && currentGladeId() >= AVAILABLE_FROM_GLADE;
  if (DialogButton* b = betButton.get()) b->gameObject().SetActive(shown);
}

void GUIBetManagerMap::OnBetClicked() {
  if (BetManager* b = bet()) b->RiseBetLooped();
  UpdatePrice();
}

void GUIBetManagerMap::UpdatePrice() {
  if (Platform::TextLabel* t = _betButtonMultiplier.get()) t->SetText("X" + std::to_string(bet() ? bet()->GetBet() : 1));
  GUIBetManager::UpdatePrice();
}

void GUIBetManagerMap::LockButtons() {
  if (DialogButton* b = betButton.get(); b && b->button()) b->button()->SetInteractable(false);
  if (DialogButton* b = playButton.get(); b && b->button()) b->button()->SetInteractable(false);
}

void GUIBetManagerMap::UnlockButtons() {
  if (DialogButton* b = betButton.get(); b && b->button()) b->button()->SetInteractable(true);
  if (DialogButton* b = playButton.get(); b && b->button()) b->button()->SetInteractable(true);
}

// ---- BetReskinner ----

void BetReskinner::Init(BetManager* betManager) {
  Destroy();
  _betManager = betManager ? Platform::SceneObject::HandleOf(betManager) : Platform::Handle<BetManager>();
  if (!betManager) return;
  _lastState = betManager->GetBet();
  Play(STATE_PREFIX + std::to_string(_lastState));
  handler_ = betManager->BetChangeEvent.Add([this] { OnBetChanged(); });
}

void BetReskinner::OnBetChanged() {
  BetManager* b = _betManager.get();
  if (!b) return;
  const int32_t now = b->GetBet();
  if (now == _lastState) return;
  Play(STATE_CHANGE_PREFIX + std::to_string(_lastState) + "_" + std::to_string(now));
  _lastState = now;
}

void BetReskinner::Play(const std::string& clip) {
  lastClip_ = clip;
  for (auto& h : _animations)
    if (Platform::ClipPlayer* player = h.get()) player->Play(clip);
}

void BetReskinner::Destroy() {
  if (BetManager* b = _betManager.get(); b && handler_) b->BetChangeEvent.Remove(handler_);
  handler_ = 0;
}

}  // namespace Tillbrook::Game
