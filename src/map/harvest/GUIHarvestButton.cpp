/*
 * Shows the state of the harvest on a button and passes taps to the harvest manager. InjectInto
 * connects the button to the manager: progress changes arrive in SetButtonState, while collected
 * rewards and early taps come back as events that show messages. Update keeps the remaining time
 * current until the harvest is ready. The map's button builds its own widgets, stays visible in
 * both states and changes its look in a routine. Destroy undoes the connections and also runs at
 * the start of each InjectInto.
 */
#include "map/harvest/GUIHarvestButton.h"
#include "core/LocalizedText.h"

#include "core/StringUtils.h"
#include "economy/buffs/BuffViews.h"
#include "economy/buffs/BuffsManager.h"
#include "map/harvest/HarvestAnimations.h"
#include "map/harvest/RadevoHarvestManager.h"
#include "platform/anim/Tweens.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuild.h"
#include "ui/looks/WidgetLooks.h"

namespace Tillbrook::Game {
using Tillbrook::Utils::StringUtils;
using Tillbrook::Utils::TimeSpan;
namespace {

using Platform::SceneObject;

constexpr Platform::Color kGrowing{0.55f, 0.42f, 0.25f, 1};
constexpr Platform::Color kReady{0.98f, 0.70f, 0.12f, 1};
// Size of a floating message and also the unit of its flight: MESSAGE_FINAL_POS counts in these
// heights.
constexpr float kMessageHeight = 70;

using Platform::UiBuild::Ui;

// Labels take no raycasts, so that text lying over the button does not catch its taps.
Platform::TextLabel* Label(SceneObject& object, float size, Platform::Color color) {
  auto* label = object.AddComponent<Platform::TextLabel>();
  label->SetFontSize(size);
  label->SetBold(true);
  label->SetColor(color);
  label->SetRaycastTarget(false);
  return label;
}

}  // namespace

// ---- the general button ----

void GUIHarvestButton::InjectInto(RadevoHarvestManager* harvestManager,
                                  std::shared_ptr<const CropsAssetFactory> cropsAssetFactory, std::function<int64_t()> now) {
  // Drops the earlier connections first; a second injection would otherwise handle each event
  // twice.
  Destroy();
  harvestManager_ = harvestManager;
  cropsAssetFactory_ = std::move(cropsAssetFactory);
  now_ = std::move(now);
  // Without a manager the button stays unconnected, and its look is left as it was.
  if (!harvestManager_) return;
  collected_ = harvestManager_->OnHarvestCollected.Add(
      [this](const std::vector<std::shared_ptr<HarvestReward>>& rewards) { ShowRewards(rewards); });
  early_ = harvestManager_->OnButtonClickedEarlyer.Add([this] { ShowHint(); });
  if (Platform::Button* b = button.get()) click_ = b->onClick.Add([this] { OnClick(); });
  progressSubscription_ = harvestManager_->HarvestProgress.Subscribe([this](const HARVEST_PROGRESS& p) { SetButtonState(p); });
  // Applies the present value directly, so the look does not depend on a later change of progress.
  SetButtonState(harvestManager_->HarvestProgress.Value());
}

void GUIHarvestButton::OnClick() {
  // An unset Locked counts as unlocked.
  if (Locked && Locked()) return;
  // Readiness is not tested here: an early tap also goes to the manager, whose early-click event
  // brings up the hint.
  if (harvestManager_) harvestManager_->TryCollectHarvest();
}

void GUIHarvestButton::Update() {
  // Once ready, the label belongs to the collect text; without this check the timer would
  // overwrite it on the next frame.
  if (Platform::TextLabel* t = timerText.get(); t && !ready_) {
    const std::string text = TimerText();
    // The text stays the same for many frames in a row, so the label is touched only when it
    // differs.
    if (t->text() != text) t->SetText(text);
  }
}

std::string GUIHarvestButton::TimerText() const {
  const int64_t now = now_ ? now_() : 0;
  // The record's own count: never more than a period, whatever the clock or a damaged save says.
  const auto harvest = harvestManager_ ? harvestManager_->HarvestData() : nullptr;
  // Without a manager or a record, zero seconds are shown.
  const int64_t seconds = harvest ? harvest->GetTimeRemains(now) : 0;
  return StringUtils::TitleTimeFormat(TimeSpan::FromSeconds(seconds));
}

void GUIHarvestButton::ShowReady(bool ready) {
  // Update reads this flag, so colour and countdown switch together.
  ready_ = ready;
  if (Platform::Image* b = background.get()) b->SetColor(ready ? kReady : kGrowing);
}

// Puts the button into its ready state whatever the manager's progress says. The record is opened
// before SetButtonState, which reads it and hides the general button if it is not enabled.
void GUIHarvestButton::ShowOnLearning() {
  gameObject().SetActive(true);
  if (const auto harvest = harvestManager_ ? harvestManager_->HarvestData() : nullptr)
    harvest->OpenForTutorial(now_ ? now_() : 0);
  SetButtonState(HARVEST_PROGRESS::GROW_COMPLETE);
}

void GUIHarvestButton::SetButtonState(HARVEST_PROGRESS progress) {
  const auto harvest = harvestManager_ ? harvestManager_->HarvestData() : nullptr;
  const bool running = harvest && harvest->IsEnabled();
  // The general button disappears while there is no enabled record; the rest of the method can
  // then rely on harvest being there.
  gameObject().SetActive(running);
  if (!running) return;
  const bool ready = progress == HARVEST_PROGRESS::GROW_COMPLETE;
  ShowReady(ready);
  if (ready) {
    if (Platform::TextLabel* t = timerText.get())
      t->SetText(Corvanta::Core::Utils::LocalizeFormat("harvest_button_collect", "Collect!"));
  }
  const int64_t now = now_ ? now_() : 0;
  // A modifier of exactly 1 means normal speed and shows no icon.
  if (SceneObject* icon = speedUpIcon.get()) icon->SetActive(harvest->SpeedModifier().GetValue(now) > 1);
}

// Each message is an object of its own that rises, fades and is then destroyed. The delay shifts
// both the flight and the fade, so several messages can be queued at once. Without a container
// nothing is shown.
void GUIHarvestButton::FloatMessage(const std::string& text, float delay) {
  SceneObject* container = rewardMessageContainer_.get();
  if (!container) return;
  auto message = Ui(container, "RewardMessage", {0.5f, 0.5f}, {0, 0}, {360, kMessageHeight});
  auto* label = Label(*message, 44, {1, 0.95f, 0.6f, 1});
  label->SetText(text);
  auto* rect = message->GetComponent<Platform::RectTransform>();
  // The callback keeps a handle, since the message may already have been removed when the sequence
  // completes.
  Platform::Handle<SceneObject> handle = message->handle();
  auto sequence = Platform::Sequence::Create();
  sequence.SetTarget(handle);
  sequence.Insert(delay, Platform::Tweens::AnchorPosY(*rect, MESSAGE_FINAL_POS * kMessageHeight, MESSAGE_FLY_DURATION));
  sequence.Insert(delay + MESSAGE_FADE_TIME, Platform::Tweens::Fade(*label, 0, MESSAGE_FADE_DURATION));
  sequence.OnComplete([handle] {
    if (SceneObject* o = handle.get()) SceneObject::Destroy(o);
  });
  sequence.Play();
}

// Includes messages still waiting for their delay, because FloatMessage creates the label at once.
std::vector<std::string> GUIHarvestButton::Messages() const {
  std::vector<std::string> out;
  if (const SceneObject* container = rewardMessageContainer_.get())
    for (auto* label : container->GetComponentsInChildren<Platform::TextLabel>(true)) out.push_back(label->text());
  return out;
}

void GUIHarvestButton::ShowRewards(const std::vector<std::shared_ptr<HarvestReward>>& rewards) {
  float delay = 0;
  for (const auto& reward : rewards) {
    // A null entry takes no time slot: for a reward, a null and a reward, the last one starts one
    // interval after the first, not two.
    if (!reward) continue;
    FloatMessage(reward->Name + ": " + StringUtils::ConvertToMoneyFormat(reward->Coins), delay);
    delay += MESSAGE_FLY_INTERVAL;
  }
}

void GUIHarvestButton::ShowHint() { FloatMessage(kHintText, 0); }

// Can be called repeatedly: ids are zeroed and the subscription is reset, so a second call finds
// nothing to remove. The manager pointer is cleared only after its events have been released
// through it.
void GUIHarvestButton::Destroy() {
  if (progressSubscription_) progressSubscription_->Dispose();
  progressSubscription_.reset();
  if (harvestManager_) {
    if (collected_) harvestManager_->OnHarvestCollected.Remove(collected_);
    if (early_) harvestManager_->OnButtonClickedEarlyer.Remove(early_);
  }
  if (Platform::Button* b = button.get(); b && click_) b->onClick.Remove(click_);
  collected_ = early_ = click_ = 0;
  harvestManager_ = nullptr;
  if (SceneObject* container = rewardMessageContainer_.get())
    for (const auto& child : container->children())
      if (child) {
        // The tweens go before the object they move and fade.
        Platform::TweenSettings::KillTweensOf(*child);
        SceneObject::Destroy(child.get());
      }
}

// ---- the map's button ----

GUIRadevoHarvestButton* GUIRadevoHarvestButton::Create(SceneObject& parent) {
  auto root = Ui(&parent, "HarvestButton", {0, 0}, {190, 380}, {300, 150});
  auto* self = root->AddComponent<GUIRadevoHarvestButton>();
  auto* image = root->AddComponent<Platform::Image>();
  image->SetColor(kGrowing);
  image->SetOutline(5, {0.3f, 0.2f, 0.1f, 1});
  self->background = SceneObject::HandleOf(image);
  self->button = SceneObject::HandleOf(root->AddComponent<Platform::Button>());
  auto title = Ui(root.get(), "Title", {0.5f, 1}, {0, -30}, {280, 50});
  self->titleText_ = SceneObject::HandleOf(Label(*title, 34, {1, 1, 1, 1}));
  self->RefreshTexts();
  auto timer = Ui(root.get(), "Timer", {0.5f, 0.5f}, {0, -10}, {280, 60});
  // One line in the button: a language's longer word ("Collect!") draws smaller.
  Platform::TextLabel* timerLabel = Label(*timer, 44, {1, 1, 1, 1});
  timerLabel->SetWrap(false);
  timerLabel->SetShrinkToFit(true);
  self->timerText = SceneObject::HandleOf(timerLabel);
  auto coins = Ui(root.get(), "Coins", {0.5f, 0}, {0, 25}, {280, 44});
  self->coinValue_ = SceneObject::HandleOf(Label(*coins, 32, {1, 0.95f, 0.6f, 1}));
  auto speed = Ui(root.get(), "SpeedUp", {1, 1}, {-10, -10}, {44, 44});
  auto* speedImage = speed->AddComponent<Platform::Image>();
  speedImage->SetShape(Platform::SpriteShape::Ellipse);
  speedImage->SetColor({0.3f, 0.7f, 1, 1});
  // Off until StateRoutine has looked at the speed modifier.
  speed->SetActive(false);
  self->speedUpIcon = speed->handle();
  auto messages = Ui(root.get(), "Messages", {0.5f, 1}, {0, 60}, {10, 10});
  self->rewardMessageContainer_ = messages->handle();
  auto tooltip = WidgetLooks::Panel(root.get(), {420, 90}, "Not ready yet");
  auto* tipRect = tooltip->GetComponent<Platform::RectTransform>();
  // Beside the button, towards the middle: above it lies the glade's progress plate.
  tipRect->SetAnchors({1, 0.5f}, {1, 0.5f});
  tipRect->SetAnchoredPosition({230, 0});
  tooltip->SetName("Tooltip");
  tooltip->SetActive(false);
  self->tooltip_ = tooltip->handle();
  // The tooltip exists only now; the call further up could reach just the title.
  self->RefreshTexts();
  return self;
}

void GUIRadevoHarvestButton::ShowBuff(BuffsManager* buffs) {
  // The badge is built once. Later calls change nothing, including the percentage written on it.
  if (buffBadge) return;
  auto badge = Ui(&gameObject(), "HarvestBuff", {1, 0.5f}, {120, 0}, {200, 110});
  auto* image = badge->AddComponent<Platform::Image>();
  image->SetColor({0.25f, 0.55f, 0.3f, 1});
  image->SetOutline(4, {0.1f, 0.3f, 0.15f, 1});
  auto bonus = Ui(badge.get(), "Bonus", {0.5f, 1}, {0, -28}, {190, 44});
  float multiplier = 1.0f;
  if (buffs) buffs->TryGetMultiplier(BuffType::BattlePassHarvest, multiplier);
  // Adding a half rounds to the nearest percent: 1.25 becomes 125.5, is cut to 125 and gives
  // "+25%". With no buffs manager the multiplier stays 1 and the text is "+0%".
  const std::string percent = "+" + std::to_string(static_cast<int>(multiplier * 100.0f + 0.5f) - 100) + "%";
  Label(*bonus, 32, {1, 1, 1, 1})->SetText(Corvanta::Core::Utils::LocalizeFormat("harvest_buff_coins", "{0} coins", {percent}));
  auto timer = Ui(badge.get(), "Timer", {0.5f, 0}, {0, 30}, {190, 44});
  buffTimer = SceneObject::HandleOf(Label(*timer, 32, {1, 0.95f, 0.6f, 1}));
  buffBadge = badge->handle();
  // The indicator lives on the button (it switches the badge off and on); the timer on the badge.
  badge->AddComponent<BuffTimerRemainView>()->Bind(buffs, BuffType::BattlePassHarvest, buffTimer);
  gameObject().AddComponent<BuffSimpleIndicatorView>()->Bind(buffs, BuffType::BattlePassHarvest, buffBadge, {});
  // The sticker, on the button's top left corner.
  auto sticker = Ui(&gameObject(), "BuffSticker", {0, 1}, {10, -10}, {96, 96});
  // The sticker has two faces of the same size and place, a grey one and a gold one, both carrying
  // the percentage.
  auto hidden = Ui(sticker.get(), "Hidden", {0.5f, 0.5f}, {0, 0}, {96, 96});
  auto* hiddenImage = hidden->AddComponent<Platform::Image>();
  hiddenImage->SetShape(Platform::SpriteShape::Ellipse);
  hiddenImage->SetColor({0.75f, 0.75f, 0.7f, 1});
  hiddenImage->SetOutline(4, {0.45f, 0.45f, 0.42f, 1});
  Label(*Ui(hidden.get(), "Label", {0.5f, 0.5f}, {0, 0}, {96, 96}), 30, {0.35f, 0.35f, 0.32f, 1})->SetText(percent);
  auto appeared = Ui(sticker.get(), "Appeared", {0.5f, 0.5f}, {0, 0}, {96, 96});
  auto* appearedImage = appeared->AddComponent<Platform::Image>();
  appearedImage->SetShape(Platform::SpriteShape::Ellipse);
  appearedImage->SetColor({0.98f, 0.78f, 0.18f, 1});
  appearedImage->SetOutline(4, {0.7f, 0.48f, 0.08f, 1});
  Label(*Ui(appeared.get(), "Label", {0.5f, 0.5f}, {0, 0}, {96, 96}), 30, {0.45f, 0.25f, 0.05f, 1})->SetText(percent);
  auto* view = sticker->AddComponent<BuffStickerAnimationView>();
  // Both faces are handed over before Bind, so the view has them from the moment it follows the
  // buff.
  view->hiddenState = hidden->handle();
  view->appearedState = appeared->handle();
  buffSticker = SceneObject::HandleOf(view);
  view->Bind(buffs, BuffType::BattlePassHarvest);
}

// Unlike the general button, this one stays visible without an enabled record. Progress of any
// kind other than GROW_COMPLETE counts as locked.
void GUIRadevoHarvestButton::SetButtonState(HARVEST_PROGRESS progress) {
  gameObject().SetActive(true);
  const BUTTON_STATE wanted = progress == HARVEST_PROGRESS::GROW_COMPLETE ? BUTTON_STATE::UNLOCKED : BUTTON_STATE::LOCKED;
  // A repeated progress value must not restart the transition and pulse the button again.
  if (wanted == currentState_) return;
  stateRoutine_.Stop();
  // StateRoutine chooses its transition by the state left behind, so this is stored before the
  // current one is replaced.
  prevState_ = currentState_;
  currentState_ = wanted;
  stateRoutine_ = StartRoutine(StateRoutine(progress), "GUIRadevoHarvestButton.State");
}

void GUIRadevoHarvestButton::RefreshTexts() {
  if (Platform::TextLabel* t = titleText_.get())
    t->SetText(Corvanta::Core::Utils::LocalizeFormat("harvest_button_title", "Harvest"));
  if (SceneObject* tip = tooltip_.get())
    if (auto* tipLabel = tip->GetComponentInChildren<Platform::TextLabel>(true))
      tipLabel->SetText(Corvanta::Core::Utils::LocalizeFormat("harvest_not_ready", "Not ready yet"));
  // Only the ready state has a fixed coin and collect text; in the other states the timer label is
  // kept by Update.
  if (currentState_ != BUTTON_STATE::UNLOCKED) return;
  if (Platform::TextLabel* c = coinValue_.get()) {
    const int64_t coins = harvestManager_ ? harvestManager_->GetHarvestCoinsAmount() : 0;
    // The count chooses the wording, and the formatted amount is then filled in.
    c->SetText(Corvanta::Core::Utils::CStringUtils::FormatTemplate(
        Corvanta::Core::Utils::CStringUtils::LocalizeCount("harvest_button_coins", coins),
        {StringUtils::ConvertToMoneyFormat(coins)}));
  }
  if (Platform::TextLabel* t = timerText.get())
    t->SetText(Corvanta::Core::Utils::LocalizeFormat("harvest_button_collect", "Collect!"));
}

// The look is settled before the wait, so stopping the routine in mid-pulse still leaves the right
// texts and colour.
Platform::Routine GUIRadevoHarvestButton::StateRoutine(HARVEST_PROGRESS progress) {
  const auto harvest = harvestManager_ ? harvestManager_->HarvestData() : nullptr;
  const int64_t now = now_ ? now_() : 0;
  if (SceneObject* icon = speedUpIcon.get()) icon->SetActive(harvest && harvest->SpeedModifier().GetValue(now) > 1);
  const bool ready = progress == HARVEST_PROGRESS::GROW_COMPLETE;
  // The transition: a short pulse of the button, then the resting look of the new state.
  lastTransition_ = ready
                        ? "HarvestButtonChangeStateToCompleteState"
                        : (prevState_ != BUTTON_STATE::NONE ? "HarvestButtonChangeStateToTimerState" : "HarvestButtonTimerState");
  if (ready) {
    // Relies on SetButtonState having set currentState_ to UNLOCKED before starting this routine;
    // otherwise the coin and collect texts would be skipped.
    RefreshTexts();
  } else {
    if (Platform::TextLabel* c = coinValue_.get()) c->SetText("");
    if (Platform::TextLabel* t = timerText.get()) t->SetText(TimerText());
  }
  ShowReady(ready);
  // The first showing of a growing harvest, coming from NONE, has no pulse. The other changes
  // enlarge the button to 1.15 for 0.2 seconds.
  if (lastTransition_ != "HarvestButtonTimerState") {
    gameObject().transform().SetLocalScale({1.15f, 1.15f, 1});
    co_await Platform::Seconds{0.2f};
    gameObject().transform().SetLocalScale({1, 1, 1});
  }
}

// Shows one sum instead of a message per reward: 100, a null and 250 float up as a single 350.
void GUIRadevoHarvestButton::ShowRewards(const std::vector<std::shared_ptr<HarvestReward>>& rewards) {
  int64_t total = 0;
  for (const auto& reward : rewards)
    if (reward) total += reward->Coins;
  FloatMessage("+" + StringUtils::ConvertToMoneyFormat(total), 0);
}

void GUIRadevoHarvestButton::ShowHint() {
  SceneObject* tip = tooltip_.get();
  if (!tip) return;
  tip->SetActive(true);
  // A new hint restarts the two seconds: with taps at 0 and 1.5 seconds the tooltip closes at 3.5,
  // not at 2.
  tooltipRoutine_.Stop();
  // Passed to the coroutine as a parameter, which is copied into its frame. A capture would live
  // in the temporary lambda and be gone after the first suspension.
  Platform::Handle<SceneObject> handle = tooltip_;
  tooltipRoutine_ = StartRoutine(
      [](Platform::Handle<SceneObject> h) -> Platform::Routine {
        co_await Platform::Seconds{2.0f};
        if (SceneObject* o = h.get()) o->SetActive(false);
      }(handle),
      "GUIRadevoHarvestButton.Tooltip");
}

bool GUIRadevoHarvestButton::TooltipShown() const {
  const SceneObject* tip = tooltip_.get();
  // Reads the tooltip's own switch, not whether the button around it is visible.
  return tip && tip->activeSelf();
}

void GUIRadevoHarvestButton::Destroy() {
  stateRoutine_.Stop();
  tooltipRoutine_.Stop();
  // Back to NONE, so the first state after another InjectInto counts as a change and is drawn.
  currentState_ = BUTTON_STATE::NONE;
  GUIHarvestButton::Destroy();
}

}  // namespace Tillbrook::Game
