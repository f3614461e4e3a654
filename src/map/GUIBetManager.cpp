/*
 * Keeps the bet widgets in step with the bet manager: a tap changes the bet there, and the
 * buttons, the dots and the price are then redrawn from the bet it holds. SetSources has to come
 * before InjectInto, which subscribes to the sources' ledger and draws the first price; Destroy
 * takes that subscription back. The reskinner follows the manager's change event by itself and
 * turns each new bet into a clip name. The hint pop-up is wrapped in an animation that completes
 * when the hint's clip raises its completion label.
 */
#include "map/GUIBetManager.h"

#include "ui/views/FXAnimationCreators.h"

#include "core/StringUtils.h"
#include "economy/AccountantManager.h"
#include "game/boosters/BetManager.h"
#include "map/LevelStartDialog.h"
#include "platform/anim/ClipAsset.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/components/Switchers.h"
#include "ui/views/DummyAnimation.h"
#include "ui/views/FXAction.h"
#include "ui/views/FXAnimationCreators.h"

namespace Tillbrook::Game {

namespace {
constexpr const char* kFreeHelperSpentAtStart = "UseInGame";

// Change still expects taps from a dimmed button, since it answers a locked one with the pop-up.
void Tint(DialogButton* button, bool enabled) {
  if (!button) return;
  if (auto* d = dynamic_cast<DisableableDialogButton*>(button)) {
    if (enabled)
      d->SetEnabledState();
    else
      d->SetDisabledState();
  }
  if (auto* image = button->gameObject().GetComponent<Platform::Image>()) {
    // Only the alpha is replaced, and with a fixed value, so repeated calls keep the hue and never
    // fade the image further.
    Platform::Color c = image->color();
    c.a = enabled ? 1.0f : 0.4f;
    image->SetColor(c);
  }
}
}  // namespace

// The price in coins with the coin sign; the free rounds the bet uses up, named.
std::string LevelPriceText(int32_t price, int32_t bet, int32_t freeLevels) {
  using Corvanta::Core::Utils::CStringUtils;
  // Bet 2 with 3 free rounds names 2, the rounds used up, not the 3 held. The check for a positive
  // bet keeps a bet of 0 without free rounds from reading as free.
  if (freeLevels >= bet && bet > 0)
    return CStringUtils::FormatTemplate(CStringUtils::Localize("level_start_price_free"), {std::to_string(bet)});
  // Price 100 at bet 3 with 1 free round costs 100 * (3 - 1) = 200. The price is widened before
  // the multiplication so that a large product does not overflow 32 bits; a negative free count is
  // taken as 0.
  const int64_t coins = int64_t(price) * (bet - (freeLevels > 0 ? freeLevels : 0));
  const std::string cost = "<sprite=0> " + Tillbrook::Utils::StringUtils::ConvertToMoneyFormat(coins);
  if (freeLevels > 0)
    return CStringUtils::FormatTemplate(CStringUtils::Localize("level_start_price_with_free"),
                                        {cost, std::to_string(freeLevels)});
  return cost;
}

// ---- BetDialogButton ----

void BetDialogButton::ShowLockedByLevelPopup(int32_t level) {
  if (Platform::TextLabel* t = infoPopupText_.get()) t->SetText("The bet opens after level " + std::to_string(level));
  if (Platform::SceneObject* popup = infoPopup_.get()) popup->SetActive(true);
}

bool BetDialogButton::InfoPopupShown() const {
  const Platform::SceneObject* popup = infoPopup_.get();
  return popup && popup->activeSelf();
}

// Hides the pop-up only; the button and its handles stay usable.
void BetDialogButton::Destroy() {
  if (Platform::SceneObject* popup = infoPopup_.get()) popup->SetActive(false);
}

// ---- GUIBetManager ----

void GUIBetManager::InjectInto(BetManager* betManager, std::shared_ptr<const GladesBalanceConfig> config,
                               std::shared_ptr<RadevoLevelProgressManager> levelProgressManager) {
  betManager_ = betManager ? Platform::SceneObject::HandleOf(betManager) : Platform::Handle<BetManager>();
  gladesBalanceConfig_ = std::move(config);
  levelProgressManager_ = std::move(levelProgressManager);
  AccountantManager* ledger = sources_.ledger.get();
  if (ledger) {
    // Injecting again with the same ledger replaces the handler, so one change is not handled
    // twice. An id of 0 means not subscribed.
    if (freeHelpersHandler_) ledger->OnFreeHelpersWereChanged.Remove(freeHelpersHandler_);
    // The handler captures the widget itself, so Destroy has to run before the widget goes away.
    freeHelpersHandler_ = ledger->OnFreeHelpersWereChanged.Add(
        [this](RewardTypes type, int32_t value, const std::string& from) { OnFreeHelpersWereChanged(type, value, from); });
  }
  // The price is drawn last so that it shows whatever bet the manager holds after OnUpdatedCoins.
  InitBetButtons();
  if (BetManager* b = bet()) b->OnUpdatedCoins();
  UpdatePrice();
}

// Type and amount are ignored, because UpdatePrice asks the sources for the current free rounds
// anyway.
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

// Missing pieces have defaults: no price source counts as 0, no free-round source as none held,
// and no bet manager as bet 1.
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
  // Clearing the id makes a second Destroy harmless to the ledger.
  freeHelpersHandler_ = 0;
}

// ---- the level-start widget ----

bool GUIBetManagerLevelStart::IsBetChangeLockedByStage() const {
  const int32_t done = sources_.completeLevels ? sources_.completeLevels() : 0;
  // With a threshold of 10, 9 completed levels are still locked and 10 are not, which matches the
  // pop-up's "after level 10". Without a config the threshold is 0, so a player with no completed
  // levels is already unlocked.
  return done < availableFromLevel();
}

int32_t GUIBetManagerLevelStart::availableFromLevel() const { return config_ ? config_->UnlockBetFromLevel : 0; }

Platform::SceneObject* GUIBetManagerLevelStart::IncreaseBetButtonTransform() const {
  BetDialogButton* b = increaseBet_.get();
  return b ? &b->gameObject() : nullptr;
}

void GUIBetManagerLevelStart::InitBetButtons() {
  if (auto* progress = betProgress_.get()) progress->SetProgress(bet() ? bet()->GetBet() : 1, true);
  // While locked, both buttons are dimmed whatever the bet; the limits of the bet matter only once
  // it may change.
  if (IsBetChangeLockedByStage()) {
    Tint(increaseBet_.get(), false);
    Tint(decreaseBet_.get(), false);
  } else {
    UpdateBetButtons();
  }
}

void GUIBetManagerLevelStart::UpdateBetButtons() {
  const int32_t b = bet() ? bet()->GetBet() : 1;
  Tint(decreaseBet_.get(), b > BetManager::MIN_BET);
  Tint(increaseBet_.get(), b < BetManager::MAX_BET);
}

void GUIBetManagerLevelStart::Change(int32_t delta, BetDialogButton* tapped) {
  BetManager* b = bet();
  if (!b) return;
  // The lock is checked before the limits, so a locked tap explains itself even when the bet could
  // not move that way. A tap at a limit is ignored silently.
  if (IsBetChangeLockedByStage()) {
    if (tapped) tapped->ShowLockedByLevelPopup(availableFromLevel());
    return;
  }
  if ((delta > 0 && b->IsBetHighest()) || (delta < 0 && b->IsBetLowest())) return;
  b->ChangeBet(delta, false);
  // Both redraws read the bet back from the manager, so they must follow ChangeBet.
  UpdateBetButtons();
  UpdatePrice();
}

void GUIBetManagerLevelStart::IncreaseBet() { Change(+1, increaseBet_.get()); }
void GUIBetManagerLevelStart::DecreaseBet() { Change(-1, decreaseBet_.get()); }

// The base class calls this override on injection and on free-round changes too, so the dots
// follow the bet there as well as after a tap.
void GUIBetManagerLevelStart::UpdatePrice() {
  if (auto* progress = betProgress_.get()) progress->SetProgress(bet() ? bet()->GetBet() : 1, false);
  GUIBetManager::UpdatePrice();
}

void GUIBetManagerLevelStart::LockButtons() {
  for (DialogButton* b :
       {playButton.get(), static_cast<DialogButton*>(increaseBet_.get()), static_cast<DialogButton*>(decreaseBet_.get())})
    if (b && b->button()) b->button()->SetInteractable(false);
}

// This makes a button dimmed at a limit tappable again as well; Change is what holds the limits
// and the lock.
void GUIBetManagerLevelStart::UnlockButtons() {
  for (DialogButton* b :
       {playButton.get(), static_cast<DialogButton*>(increaseBet_.get()), static_cast<DialogButton*>(decreaseBet_.get())})
    if (b && b->button()) b->button()->SetInteractable(true);
}

void GUIBetManagerLevelStart::Destroy() {
  GUIBetManager::Destroy();
  if (BetDialogButton* b = increaseBet_.get()) b->Destroy();
  if (BetDialogButton* b = decreaseBet_.get()) b->Destroy();
}

// ---- the map widget ----

void GUIBetManagerMap::InitBetButtons() {
  // Glade 1 hides the button, glade 2 shows it. The glade is read only when this runs, so
  // currentGladeId must be set before InjectInto; unset, it leaves the button hidden.
  const bool shown = currentGladeId && currentGladeId() >= AVAILABLE_FROM_GLADE;
  if (DialogButton* b = betButton.get()) b->gameObject().SetActive(shown);
}

void GUIBetManagerMap::OnBetClicked() {
  if (BetManager* b = bet()) b->RiseBetLooped();
  UpdatePrice();
}

void GUIBetManagerMap::UpdatePrice() {
  // Set before the base call, which returns early when there is no price label.
  if (Platform::TextLabel* t = betButtonMultiplier_.get()) t->SetText("X" + std::to_string(bet() ? bet()->GetBet() : 1));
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
  // Must come before the handle is overwritten, since the old handler is removed through the old
  // manager.
  Destroy();
  betManager_ = betManager ? Platform::SceneObject::HandleOf(betManager) : Platform::Handle<BetManager>();
  if (!betManager) return;
  lastState_ = betManager->GetBet();
  Play(STATE_PREFIX + std::to_string(lastState_));
  handler_ = betManager->BetChangeEvent.Add([this] { OnBetChanged(); });
}

void BetReskinner::OnBetChanged() {
  BetManager* b = betManager_.get();
  if (!b) return;
  const int32_t now = b->GetBet();
  if (now == lastState_) return;
  // The name needs the old bet, so lastState_ is updated afterwards. Going from 1 to 2 plays
  // "CHANGE_1_2", and the map's loop from 3 back to 1 asks for "CHANGE_3_1".
  Play(STATE_CHANGE_PREFIX + std::to_string(lastState_) + "_" + std::to_string(now));
  lastState_ = now;
}

void BetReskinner::Play(const std::string& clip) {
  lastClip_ = clip;
  for (auto& h : animations_)
    if (Platform::ClipPlayer* player = h.get()) player->Play(clip);
}

void BetReskinner::Destroy() {
  if (BetManager* b = betManager_.get(); b && handler_) b->BetChangeEvent.Remove(handler_);
  handler_ = 0;
}

// ---- the bet's hint ----

void BetHint::Init(int32_t bet) {
  std::string text;
  if (bet > 1) {
    text = Corvanta::Core::Utils::CStringUtils::Localize("bet_popup");
    if (text.empty()) text = "Bet x{0}!";
    // Only the first "{0}" is replaced, so bet 2 turns the fallback into "Bet x2!"; a text without
    // the mark is shown unchanged.
    if (const auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, std::to_string(bet));
  } else {
    text = Corvanta::Core::Utils::CStringUtils::Localize("standard_text_standard_reward");
    if (text.empty()) text = "Standard reward";
  }
  if (Platform::TextLabel* label = text_.get()) label->SetText(text);
}

void BetHint::Play(std::function<void()> onCompleted) {
  onCompleted_ = std::move(onCompleted);
  // Subscribed once and before the clip starts, so the completion below finds its listener; a
  // later Play only swaps the callback.
  if (!label_)
    label_ = onGotEvent().Add([this](IEventable*, LabelsOfAnimation label) {
      if (label != LabelsOfAnimation::ANIMATION_COMPLETED) return;
      // The callback is moved out and cleared before it runs, so it fires once per Play, and one
      // that calls Play again does not lose its new callback.
      auto done = std::move(onCompleted_);
      onCompleted_ = nullptr;
      if (done) done();
    });
  gameObject().SetActive(true);
  // Without its clip the hint is done at once.
  if (!PlayClip("Appear")) OnEvent(LabelsOfAnimation::ANIMATION_COMPLETED);
}

BetHint* BetHint::Create(Platform::SceneObject* parent) {
  if (!parent) return nullptr;
  auto root = Platform::SceneObject::Create(kTemplate, parent);
  auto* rect = root->AddComponent<Platform::RectTransform>();
  rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rect->SetSizeDelta({520, 150});
  rect->SetAnchoredPosition({0, 200});
  auto* bubble = root->AddComponent<Platform::Image>();
  bubble->SetShape(Platform::SpriteShape::RoundedRectangle);
  bubble->SetCornerRadius(40);
  bubble->SetColor({0.99f, 0.83f, 0.25f, 1});
  bubble->SetOutline(6, {0.54f, 0.35f, 0.17f, 1});
  // The bubble and its text take no raycasts, so taps reach what lies beneath the hint.
  bubble->SetRaycastTarget(false);
  auto text = Platform::SceneObject::Create("Text", root.get());
  text->AddComponent<Platform::RectTransform>()->StretchToParent(10, 10, 10, 10);
  auto* label = text->AddComponent<Platform::TextLabel>();
  label->SetFontSize(60);
  label->SetColor({0.29f, 0.18f, 0.07f, 1});
  label->SetRaycastTarget(false);
  root->AddComponent<Platform::CanvasGroup>();
  // In, a moment, out; the end raises the completion label.
  auto clip = Platform::ClipAsset::Create("Appear", kSeconds, Platform::ClipWrap::Once);
  // The alpha rises to 1 by 0.2 s, holds until 1.4 - 0.25 = 1.15 s and is back at 0 at 1.4 s.
  clip->AddCurve("", "CanvasGroup", "alpha",
                 Platform::AnimationCurve::Linear({{0, 0}, {0.2f, 1}, {kSeconds - 0.25f, 1}, {kSeconds, 0}}));
  Platform::ClipEvent done;
  done.time = kSeconds;
  // The event finds its method by this name, so it has to match the OnEvent that Play listens
  // through.
  done.functionName = "OnEvent";
  done.intParameter = static_cast<int>(LabelsOfAnimation::ANIMATION_COMPLETED);
  clip->AddEvent(done);
  root->AddComponent<Platform::ClipPlayer>()->AddClip(clip);
  auto* hint = root->AddComponent<BetHint>();
  hint->text_ = Platform::SceneObject::HandleOf(label);
  return hint;
}

BetHintAnimation::BetHintAnimation(int32_t bet, Platform::Handle<BetHint> hint) : bet_(bet), hint_(std::move(hint)) {
  if (BetHint* h = hint_.get()) h->Init(bet_);
}

void BetHintAnimation::OnInitialStart() {
  BetHint* hint = hint_.get();
  if (!hint) {
    OnCompleted();
    return;
  }
  // The hint stores this callback, so a weak pointer keeps it from prolonging the animation's
  // life; if the animation is already gone, the end of the clip does nothing.
  std::weak_ptr<BaseAnimation> self = weak_from_this();
  hint->Play([self] {
    if (auto a = self.lock()) a->OnCompleted();
  });
}

// The hint's object goes with the animation, even when it is stopped before the clip ends.
void BetHintAnimation::DoDestroy() {
  if (BetHint* hint = hint_.get()) Platform::SceneObject::Destroy(&hint->gameObject());
  hint_ = {};
  BaseAnimation::DoDestroy();
}

// Null and unknown actions get an empty animation instead of a null pointer, so callers always
// have something to play.
AnimationPtr MapOverlayAnimationFactory::CreateAnimationByAction(const BaseAction::ActionPtr& action) {
  if (!action) return std::make_shared<DummyAnimation>();
  if (action->type != BetManager::BETS_HINT_POPUP) {
    // The overlay effects of features above the map (the XP gain's pop-up).
    if (AnimationPtr registered = FXAnimationCreators::Create(action)) return registered;
    return std::make_shared<DummyAnimation>();
  }
  const int32_t* bet = action->DataAs<int32_t>();
  BetHint* hint = BetHint::Create(overlay_.get());
  // An action without a boxed bet counts as bet 1 and shows the standard reward's text.
  return std::make_shared<BetHintAnimation>(bet ? *bet : 1, Platform::SceneObject::HandleOf(hint));
}

}  // namespace Tillbrook::Game
