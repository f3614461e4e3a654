/*
 * Leads a chest dialog from its appearance to the collect button and builds its template. Showing
 * it plays "Appear"; when that ends the chest idles and a tap is accepted. The tap starts two
 * routines side by side, the chest's "Finish" track and the gift reveal, each under its own handle
 * so that one can be replaced without stopping the other. Three flags record the progress: they
 * are reset on showing, set one after another, and read by state(). The template's tap button
 * leads into ShowChestAnimation, and its slots and reveal clips are what the gift routine fills
 * and plays.
 */
#include "economy/rewards/views/ChestRewardDialog.h"

#include <algorithm>

#include "core/LocalizedText.h"
#include "core/StringUtils.h"
#include "core/TimeManager.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/anim/SkeletonPlayer.h"
#include "platform/engine/Log.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "resources/ObjectTemplate.h"
#include "ui/framework/CustomButtonAction.h"
#include "ui/framework/DialogButton.h"
#include "ui/framework/FrameworkTemplates.h"
#include "ui/framework/PartOfDialog.h"
#include "ui/views/ClipOps.h"

namespace Tillbrook::Game {

namespace {
constexpr const char* kChestRewardDialogArea = "ChestRewardDialog:";
}

void ChestRewardDialog::Show() {
  TypedBaseDialog::Show();
  OnShown();
}

void ChestRewardDialog::Play(SoundKey key) {
  sounds_.push_back(key);
  DialogSounds::Play(key);
}

void ChestRewardDialog::OnShown() {
  for (const auto& h : objectsToHideOnFirstShow_)
    if (Platform::SceneObject* o = h.get()) o->SetActive(!data_.isFirstShow);
  for (const auto& h : objectsToShowOnFirstShow_)
    if (Platform::SceneObject* o = h.get()) o->SetActive(data_.isFirstShow);
  // A text that is not set leaves the template's own label standing; a text that is set but empty
  // clears it.
  auto header = [](const Platform::Handle<Platform::TextLabel>& label, const std::optional<std::string>& text) {
    if (Platform::TextLabel* l = label.get(); l && text) l->SetText(*text);
  };
  header(headerPart_, data_.customHeader);
  header(headerPartSub_, data_.customHeaderSubstring);
  // Without a config, with a chest type of 0 or below, or with a type the map does not hold, the
  // chest keeps the skeleton it has.
  if (Platform::SkeletonPlayer* chest = chestAnimation.get(); chest && data_.chestType > 0 && chestConfig_) {
    const auto it = chestConfig_->ChestSkeletonMap().find(data_.chestType);
    if (it != chestConfig_->ChestSkeletonMap().end() && it->second) {
      chest->SetSkeletonData(it->second);
      chest->SetToSetupPose();
    }
  }
  if (Platform::SceneObject* c = collectButton.get()) c->SetActive(false);
  // The flags are reset before "Appear" starts: ChestTrack calls back without waiting when the
  // skeleton has no such track, and a later reset could wipe out what the callback set.
  appearAnimationWasFinished_ = false;
  opened_ = giftsOut_ = false;
  // The callback holds a handle, so it does nothing if the dialog has gone before the track ends.
  Platform::Handle<ChestRewardDialog> self = Platform::SceneObject::HandleOf(this);
  StartChestAnimation("Appear", false, [self] {
    if (ChestRewardDialog* d = self.get()) d->OnAppearAnimationFinished();
  });
  // -1 means no special sound; other values are taken as a SoundKey.
  Play(data_.specialAppearSound == -1 ? SoundKey::DailyChestReveal : SoundKey(data_.specialAppearSound));
}

void ChestRewardDialog::OnAppearAnimationFinished() {
  appearAnimationWasFinished_ = true;
  ShowIdleAnimation();
  // Only the highest chest type gets fireworks: with four looks in the map, type 4 turns them on
  // and type 3 does not. Without a config they stay off.
  if (Platform::SceneObject* f = fireworks_.get())
    f->SetActive(chestConfig_ && data_.chestType == int32_t(chestConfig_->ChestSkeletonMap().size()));
}

void ChestRewardDialog::ShowIdleAnimation() { StartChestAnimation("Idle", true, nullptr); }

void ChestRewardDialog::StartChestAnimation(const std::string& name, bool loop, std::function<void()> completeCallback) {
  // The chest has one track at a time. Stopping the old routine also drops its pending callback,
  // so a replaced track never reports its end.
  chestRoutine_.Stop();
  chestRoutine_ = StartRoutine(ChestTrack(name, loop, std::move(completeCallback)), "ChestRewardDialog.Chest");
}

Platform::Routine ChestRewardDialog::ChestTrack(std::string name, bool loop, std::function<void()> completeCallback) {
  Platform::SkeletonPlayer* chest = chestAnimation.get();
  // With no chest, no skeleton data or no track of that name, the wait is skipped and the callback
  // still runs, so a chest without "Appear" can still be opened.
  const Platform::SkeletonAnimation* track =
      chest && chest->skeletonData() ? chest->skeletonData()->FindAnimation(name) : nullptr;
  if (track) {
    chest->SetAnimation(0, name, loop);
    // Waits for one pass of the track, looped or not. For "Idle" the routine ends after that pass
    // while the player goes on looping.
    co_await Platform::Seconds{track->duration};
  }
  if (completeCallback) completeCallback();
}

void ChestRewardDialog::ShowChestAnimation() {
  // Taps during "Appear" and repeated taps are ignored, so the chest opens once per showing and
  // the time below is that of the tap that opened it.
  if (!appearAnimationWasFinished_ || opened_) return;
  opened_ = true;
  timeBeforeTapOnChest_ = TimeManager::Now() - TimeOpened();
  // Opened: its "tap to open" goes, so it does not stay over the rewards.
  if (Platform::SceneObject* tap = TapToOpenButton.get()) {
    if (auto* b = tap->GetComponent<Platform::Button>()) b->SetInteractable(false);
    tap->SetActive(false);
  }
  OpenChest();
  giftRoutine_.Stop();
  giftRoutine_ = StartRoutine(Gifts(), "ChestRewardDialog.Gifts");
  Play(data_.specialOpenSound == -1 ? SoundKey::DailyChestOpen : SoundKey(data_.specialOpenSound));
}

void ChestRewardDialog::OpenChest() { StartChestAnimation("Finish", false, nullptr); }

// The given routine takes over the chest's handle, so the next StartChestAnimation or Destroy
// stops it like any other track.
void ChestRewardDialog::ReplaceChestRoutine(Platform::Routine routine) {
  chestRoutine_.Stop();
  chestRoutine_ = StartRoutine(std::move(routine), "ChestRewardDialog.Chest");
}

void ChestRewardDialog::ShowGiftsAnimation() {
  // A reveal already running is stopped first, or two routines would fill the same slots. Unlike
  // the tap, this path checks and sets no flags before it starts.
  giftRoutine_.Stop();
  giftRoutine_ = StartRoutine(Gifts(), "ChestRewardDialog.Gifts");
}

Platform::Routine ChestRewardDialog::Gifts() {
  // Collecting stays locked while the rewards come out; OnShowGiftsAnimationComplete unlocks it on
  // both ways out of this routine.
  ChangeCollectButtonInteractable(false);
  // With no slots or no rewards there is nothing to reveal, but the collect button still appears,
  // so the player can leave the dialog.
  if (!CheckAnimationParts()) {
    if (Platform::SceneObject* tap = TapToOpenButton.get()) tap->SetActive(false);
    if (Platform::SceneObject* c = collectButton.get()) c->SetActive(true);
    OnShowGiftsAnimationComplete();
    Platform::Log::Error(kChestRewardDialogArea, "RewardsList in chestRewardDialog with header " +
                                                     data_.customHeader.value_or("") +
                                                     " is null or empty. Giving empty instead. ");
    co_return;
  }
  // Rewards beyond the slots are not shown: 5 rewards on 3 slots fill three and play
  // "ShowReward_3". This concerns the display only, as nothing is granted here.
  const int n = std::min(int(rewardItems_.size()), int(data_.rewards.size()));
  // All slots are hidden first, so those from n upwards stay hidden; SetRewardView turns the used
  // ones on again.
  for (const auto& h : rewardItems_)
    if (RewardViewItem* item = h.get()) item->gameObject().SetActive(false);
  const std::vector<Platform::Vector2> places = RewardSlotPositions(n, slotSize);
  for (int i = 0; i < n; ++i)
    if (RewardViewItem* item = rewardItems_[size_t(i)].get()) {
      if (auto* rect = item->gameObject().GetComponent<Platform::RectTransform>()) rect->SetAnchoredPosition(places[size_t(i)]);
      SetRewardView(*item, data_.rewards[size_t(i)]);
    }
  if (Platform::ClipPlayer* clip = animation_.get()) {
    while (ClipOps::IsPlaying(clip)) co_await Platform::NextFrame{};
    // The clip is chosen by the number of filled slots. The template makes one clip per slot
    // count, so n, which is never above the slot count, finds its clip there.
    revealClip_ = "ShowReward_" + std::to_string(n);
    ClipOps::Play(clip, revealClip_);
    while (ClipOps::IsPlaying(animation_.get())) co_await Platform::NextFrame{};
  } else {
    // Without a clip player the name is still recorded, and the collect button follows at once.
    revealClip_ = "ShowReward_" + std::to_string(n);
  }
  if (Platform::SceneObject* c = collectButton.get()) c->SetActive(true);
  OnShowGiftsAnimationComplete();
}

void ChestRewardDialog::SetRewardView(RewardViewItem& view, const RewardData& reward) {
  // A reward with a count of 0 is hidden but was counted in n, so its place in the row stays
  // empty.
  view.gameObject().SetActive(reward.Count > 0);
  // SetData comes before the switch, so the "new" text set there for cosmetics and card backs is
  // the last one written.
  view.SetData(reward);
  std::optional<RewardSprite> sprite;
  const RewardViewServices& services = RewardViewServices::Default();
  switch (reward.RewardType) {
    case RewardTypes::Cosmetic:
      view.SetText(RewardViewText("standard_text_new"));
      if (services.cosmeticIcon) sprite = services.cosmeticIcon(reward.Key);
      break;
    case RewardTypes::cardShirt:
      view.SetText(RewardViewText("standard_text_new"));
      if (services.cardShirtSprite) sprite = services.cardShirtSprite(reward.Key);
      break;
    default: break;
  }
  // The sprite from a service wins and the config is asked only when there is none. If neither has
  // one, the slot is cleared so that it does not keep an earlier icon.
  if (!sprite && chestConfig_) sprite = chestConfig_->GetRewardSprite(reward);
  if (sprite)
    view.SetSprite(*sprite, true);
  else
    view.ClearSprite();
}

void ChestRewardDialog::OnShowGiftsAnimationComplete() {
  giftsOut_ = true;
  ChangeCollectButtonInteractable(true);
}

void ChestRewardDialog::ChangeCollectButtonInteractable(bool isInteractable) {
  // collectButton_ is the button component that takes or refuses taps; collectButton is its
  // object, which is shown or hidden separately.
  if (Platform::Button* b = collectButton_.get()) b->SetInteractable(isInteractable);
}

bool ChestRewardDialog::CheckAnimationParts() const { return !rewardItems_.empty() && !data_.rewards.empty(); }

Platform::Vector3 ChestRewardDialog::GetRewardPosition(RewardTypes rewardType) const {
  return RewardSlotPosition(rewardItems_, rewardType, gameObject());
}

ChestRewardDialog::State ChestRewardDialog::state() const {
  if (IsClosed()) return State::Closed;
  // The latest stage is tested first because earlier flags stay set: after a tap and a finished
  // reveal all three are true, and the answer must be ReadyToCollect.
  if (giftsOut_) return State::ReadyToCollect;
  if (opened_) return State::Opening;
  if (appearAnimationWasFinished_) return State::WaitingForTap;
  return State::Appearing;
}

void ChestRewardDialog::Destroy() {
  // Both routines are stopped before the base class takes the dialog down, so neither resumes on
  // parts that are gone.
  chestRoutine_.Stop();
  giftRoutine_.Stop();
  TypedBaseDialog::Destroy();
}

namespace ChestRewardDialogTemplates {
namespace {
namespace RM = Corvanta::Core::ResourceManagement;
using Platform::SceneObject;
using RewardViewLooks::Label;
using RewardViewLooks::Place;
using RewardViewLooks::Ui;
}  // namespace

std::shared_ptr<SceneObject> Build(const RM::ObjectTemplate& t, SceneObject* parent,
                                   const std::function<ChestRewardDialog*(SceneObject&)>& addView) {
  {
    const float w = t.Float("width", 940, 200, 1080), h = t.Float("height", 1200, 200, 1900);
    const int slots = t.Int("slots", RewardDialog::kSlots, 1, 16);
    const Platform::Vector2 slot{t.Float("slotWidth", 180, 40, 400), t.Float("slotHeight", 200, 40, 400)};
    auto root = Ui(parent, t.name);
    Place(*root, 0, 0, w, h);
    auto panel = RewardDialogTemplates::Panel(t, *root);
    // addView lets a caller put a derived dialog on the root. It must not answer null, as the view
    // is used straight away.
    ChestRewardDialog* view = addView ? addView(*root) : root->AddComponent<ChestRewardDialog>();
    view->slotSize = slot;
    // The reveal of n rewards lasts a moment per count ("ShowReward_1" ... "ShowReward_<slots>").
    auto reveal = Ui(root.get(), "Reveal");
    auto* clips = reveal->AddComponent<Platform::ClipPlayer>();
    const float revealSeconds = t.Float("revealSeconds", 0.5f, 0, 5);
    // The clips must play once and end: Gifts waits until the player stops, so a looping clip
    // would keep the collect button from ever appearing.
    for (int n = 1; n <= slots; ++n)
      clips->AddClip(Platform::ClipAsset::Create("ShowReward_" + std::to_string(n), revealSeconds, Platform::ClipWrap::Once));
    view->animation_ = Platform::SceneObject::HandleOf(clips);
    auto header = Ui(panel.get(), "Header");
    Place(*header, 0, h * 0.5f - 90, w - 80, 90);
    view->headerPart_ = Platform::SceneObject::HandleOf(
        Label(*header, RewardViewText(t.String("titleKey", "reward_dialog_title")), 56, RewardViewLooks::kInk));
    auto sub = Ui(panel.get(), "HeaderSub");
    Place(*sub, 0, h * 0.5f - 170, w - 80, 60);
    // A sub-header of the template's own, in the language shown when it names its key.
    const std::string subtitleKey = t.String("subtitleKey", "");
    const std::string subtitle = t.String("subtitle", "");
    view->headerPartSub_ = Platform::SceneObject::HandleOf(
        Label(*sub, subtitleKey.empty() ? subtitle : Corvanta::Core::Utils::LocalizeFormat(subtitleKey, subtitle), 36,
              RewardViewLooks::kInk));
    // The chest, with the first chest look, tapped to open.
    auto chest = Ui(panel.get(), "Chest");
    Place(*chest, 0, h * 0.18f, 320, 260);
    auto* skeleton = chest->AddComponent<Platform::SkeletonPlayer>();
    const auto& looks = ChestConfig::Placeholder()->ChestSkeletonMap();
    // This is only the starting look; OnShown replaces it when the dialog's config knows the chest
    // type.
    if (!looks.empty()) skeleton->SetSkeletonData(looks.begin()->second);
    view->chestAnimation = Platform::SceneObject::HandleOf(skeleton);
    // The chest's own look: a box, its band, its lid and its lock.
    const auto part = [&](const std::string& name, float x, float y, float pw, float ph, Platform::SpriteShape shape,
                          Platform::Color color) {
      auto o = Ui(chest.get(), name);
      Place(*o, x, y, pw, ph);
      auto* image = o->AddComponent<Platform::Image>();
      image->SetShape(shape);
      image->SetColor(color);
      if (shape == Platform::SpriteShape::RoundedRectangle) image->SetCornerRadius(18);
      // The chest's pieces take no touches, so a tap goes to the larger "TapToOpen" area rather
      // than to a piece.
      image->SetRaycastTarget(false);
    };
    part("Box", 0, -40, 260, 150, Platform::SpriteShape::RoundedRectangle, {0.62f, 0.38f, 0.17f, 1});
    part("Band", 0, -40, 260, 26, Platform::SpriteShape::Rectangle, {0.85f, 0.66f, 0.2f, 1});
    part("Lid", 0, 65, 280, 80, Platform::SpriteShape::RoundedRectangle, {0.5f, 0.29f, 0.12f, 1});
    part("Lock", 0, 20, 54, 54, Platform::SpriteShape::Ellipse, {0.98f, 0.78f, 0.2f, 1});
    auto tap = Ui(panel.get(), "TapToOpen");
    Place(*tap, 0, h * 0.18f, 360, 300);
    auto* tapImage = tap->AddComponent<Platform::Image>();
    // Fully transparent: the image is there only as the button's target. At 360 by 300 it is
    // larger than the 320 by 260 chest, so a tap slightly beside it still counts.
    tapImage->SetColor({1, 1, 1, 0});
    auto* tapButton = tap->AddComponent<Platform::Button>();
    tapButton->SetTargetGraphic(tapImage);
    // The click listener holds a handle, so a click after the view has gone does nothing.
    Platform::Handle<ChestRewardDialog> self = Platform::SceneObject::HandleOf(view);
    tapButton->onClick.Add([self] {
      if (ChestRewardDialog* d = self.get()) d->ShowChestAnimation();
    });
    auto hint = Ui(tap.get(), "Hint");
    Place(*hint, 0, -180, 400, 60);
    Label(*hint, RewardViewText("chest_tap_to_open"), 36, RewardViewLooks::kInk);
    view->TapToOpenButton = tap->handle();
    auto fireworks = Ui(panel.get(), "Fireworks");
    Place(*fireworks, 0, h * 0.18f, 520, 420);
    auto* glow = fireworks->AddComponent<Platform::Image>();
    glow->SetShape(Platform::SpriteShape::Ellipse);
    glow->SetColor({1, 0.85f, 0.3f, 0.35f});
    glow->SetRaycastTarget(false);
    // Off until OnAppearAnimationFinished decides by the chest type.
    fireworks->SetActive(false);
    fireworks->SetSiblingIndex(0);
    view->fireworks_ = fireworks->handle();
    auto items = Ui(panel.get(), "Items");
    Place(*items, 0, -h * 0.12f, w - 60, h * 0.4f);
    // The same slot count drives the reveal clips above. Keep the two in step, or a full row would
    // have no clip to play.
    for (int i = 0; i < slots; ++i) {
      RewardViewItem* item = RewardViewLooks::Item(*items, slot, "Slot" + std::to_string(i));
      item->gameObject().SetActive(false);
      view->rewardItems_.push_back(Platform::SceneObject::HandleOf(item));
    }
    Platform::SceneObject* collect = RewardDialogTemplates::CollectButton(t, *panel, h);
    // Hidden until Gifts shows it. The view gets two handles to it, one to the object and one to
    // its button component.
    collect->SetActive(false);
    view->collectButton = collect->handle();
    view->collectButton_ = Platform::SceneObject::HandleOf(collect->GetComponent<Platform::Button>());
    return root;
  }
}

void Register(const std::string& name) {
  // No addView is passed, so a template registered here carries the plain ChestRewardDialog; a
  // derived dialog needs a registration that calls Build with its own.
  RM::ObjectTemplates::Register("Dialog", name,
                                [](const RM::ObjectTemplate& t, SceneObject* parent) { return Build(t, parent); });
}
}  // namespace ChestRewardDialogTemplates

}  // namespace Tillbrook::Game
