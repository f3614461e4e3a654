/*
 * Plays the reveal of a list of rewards in three kinds of layer. Showing a layer stores the
 * rewards and resets its parts; then a chest may fly in and wait for a tap, the slots are filled,
 * a clip chosen by their number plays, and the collect button appears. Chest motion is kept in
 * routine_ and the reveal in giftRoutine_, so the two can overlap and be stopped separately.
 * Callers of the ShowRoutine methods are held by IsPlaying: it is set when rewards are handed over
 * and must turn false to release them. The rest drives the progress views and builds a layer in
 * code.
 */
#include "economy/rewards/views/RewardLayers.h"

#include <algorithm>

#include "economy/rewards/views/RewardDialog.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/anim/Ease.h"
#include "platform/anim/SkeletonPlayer.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/components/ProgressBar.h"
#include "ui/views/ClipOps.h"

namespace Tillbrook::Game {

namespace {
// Callers pass the full length of their motion as the fallback, so without an engine the motion
// finishes in one step.
float FrameSeconds(float fallback) {
  return Platform::Engine::HasCurrent() ? Platform::Engine::Current().time().deltaTime : fallback;
}
void SetActive(const Platform::Handle<Platform::Button>& b, bool active) {
  if (Platform::Button* button = b.get()) button->gameObject().SetActive(active);
}
}  // namespace

// ---- shared ----

Platform::Vector3 RewardLayerBase::GetRewardPosition(RewardTypes rewardType) const {
  return RewardSlotPosition(rewardItems_, rewardType, gameObject());
}

void RewardLayerBase::HideRewards() {
  for (const auto& h : rewardItems_)
    if (RewardViewItem* item = h.get()) {
      item->gameObject().SetActive(false);
      // FillSlots puts the alpha back to 1, so a slot that is only switched on again stays
      // transparent.
      item->SetAlpha(0);
    }
}

void RewardLayerBase::Destroy() {
  routine_.Stop();
  giftRoutine_.Stop();
}

// The two flags are independent: RewardLayer::Show hides the button but makes it interactable
// again, which undoes the disabling done by the last Hide.
void RewardLayerBase::SetCollect(bool active, bool interactable) {
  if (Platform::Button* b = collectButton_.get()) {
    b->gameObject().SetActive(active);
    b->SetInteractable(interactable);
  }
}

void RewardLayerBase::Play(SoundKey key) {
  sounds_.push_back(key);
  DialogSounds::Play(key);
}

// The name is taken by value because the coroutine outlives the call that started it. A missing
// chest or unknown track ends the routine at once and leaves the current animation alone.
Platform::Routine RewardLayerBase::ChestTrack(std::string name, bool loop) {
  Platform::SkeletonPlayer* chest = chestAnimation_.get();
  const Platform::SkeletonAnimation* track =
      chest && chest->skeletonData() ? chest->skeletonData()->FindAnimation(name) : nullptr;
  if (!track) co_return;
  chest->SetAnimation(0, name, loop);
  // Waits for one pass of the track. With `loop` set the routine ends here while the animation
  // goes on repeating.
  co_await Platform::Seconds{track->duration};
}

Platform::Routine RewardLayerBase::FlyChest(Platform::Vector3 to) {
  Platform::Handle<Platform::SceneObject> node = dynamicChest_;
  Platform::SceneObject* n = node.get();
  if (!n) co_return;
  // Start position and scale are read once, so every step interpolates between fixed ends. The
  // scale always ends at 1: from 0.5 it is 0.75 when e = 0.5.
  const Platform::Vector3 from = n->transform().position();
  const Platform::Vector3 scale = n->transform().localScale();
  float t = 0;
  while (t < kChestFlightSeconds) {
    co_await Platform::NextFrame{};
    t += FrameSeconds(kChestFlightSeconds);
    const float k = t >= kChestFlightSeconds ? 1.0f : t / kChestFlightSeconds;
    const float e = Platform::EvaluateEase(Platform::Ease::InOutCubic, k);
    // Looked up again after each wait, since the chest can be destroyed between frames.
    Platform::SceneObject* chest = node.get();
    if (!chest) co_return;
    chest->transform().SetPosition({from.x + (to.x - from.x) * e, from.y + (to.y - from.y) * e, from.z + (to.z - from.z) * e});
    chest->transform().SetLocalScale({scale.x + (1 - scale.x) * e, scale.y + (1 - scale.y) * e, scale.z + (1 - scale.z) * e});
  }
}

// Pairs rewards with slots by index and returns the number of pairs, which names the reveal clip:
// 10 rewards over 8 slots give 8, and 3 rewards give 3. Slots past that number are not touched, so
// callers run HideRewards first. A missing slot or a reward with a zero Count still counts towards
// the result.
int RewardLayerBase::FillSlots(bool cosmeticAlways) {
  const int n = std::min(int(rewardItems_.size()), int(rewardEntries_.size()));
  for (int i = 0; i < n; ++i) {
    RewardViewItem* slot = rewardItems_[size_t(i)].get();
    if (!slot) continue;
    const RewardData& reward = rewardEntries_[size_t(i)];
    std::optional<RewardSprite> sprite;
    // With `cosmeticAlways` a cosmetic is shown whatever its Count. Its picture comes from the
    // icon service first and from the chest config when the service has none.
    if (cosmeticAlways && reward.RewardType == RewardTypes::Cosmetic) {
      slot->gameObject().SetActive(true);
      if (RewardViewServices::Default().cosmeticIcon) sprite = RewardViewServices::Default().cosmeticIcon(reward.Key);
      if (!sprite && chestConfig_) sprite = chestConfig_->GetRewardSprite(reward);
    } else {
      slot->gameObject().SetActive(reward.Count > 0);
      if (chestConfig_) sprite = chestConfig_->GetRewardSprite(reward);
    }
    slot->SetAlpha(1);
    slot->SetData(reward);
    // Slots are reused from one show to the next, so a reward without a picture must clear the one
    // left by an earlier reward.
    if (sprite)
      slot->SetSprite(*sprite, true);
    else
      slot->ClearSprite();
    // Comes after SetData and the sprite, so those calls cannot overwrite what it changes.
    if (reward.RewardType == RewardTypes::cardShirt) ApplyOwnedRewardLook(*slot, reward);
  }
  return n;
}

Platform::Routine RewardLayerBase::WhilePlaying() {
  while (ClipOps::IsPlaying(animation_.get())) co_await Platform::NextFrame{};
}

// ---- RewardLayer ----

void RewardLayer::Show(const std::vector<RewardData>& rewards, Platform::SceneObject* spawnPosition) {
  // Set before anything starts, because ShowRoutine tests it straight after this call and would
  // return at once if it were false.
  IsPlaying = true;
  isCollected_ = false;
  rewardEntries_ = rewards;
  SetActive(tapToOpenButton_, false);
  SetCollect(false, true);
  if (Platform::SkeletonPlayer* chest = chestAnimation_.get()) chest->SetToSetupPose();
  // An earlier flight must end before the chest is placed below, or it would go on moving the same
  // node.
  routine_.Stop();
  // The caller's object wins over the layer's own spawn point. With neither, the chest starts from
  // where it already is.
  Platform::SceneObject* spawn = spawnPosition ? spawnPosition : spawnPoint_.get();
  if (Platform::SceneObject* node = dynamicChest_.get()) {
    node->SetActive(true);
    if (spawn) {
      node->transform().SetPosition(spawn->transform().position());
      node->transform().SetLocalScale(spawn->transform().localScale());
    }
  }
  if (spawnPosition) spawnPosition->SetActive(false);  // the chest leaves the picture it was part of
  gameObject().SetActive(true);
  ClipOps::Play(animation_.get(), "Appear");
  HideRewards();
  StartRoutine(ChestTrack("Idle", true), "RewardLayer.Idle");
  routine_ = StartRoutine(Appear(), "RewardLayer.Appear");
  Play(SoundKey::DailyChestReveal);
}

Platform::Routine RewardLayer::Appear() {
  // The tap button is switched on only after the flight, so the chest cannot be opened through it
  // while still moving.
  co_await FlyChest({0, 0, 0});
  SetActive(tapToOpenButton_, true);
}

// The variant without a chest: there is nothing to tap, so the reveal starts straight away.
void RewardLayer::Show(const std::vector<RewardData>& rewards) {
  IsPlaying = true;
  isCollected_ = false;
  rewardEntries_ = rewards;
  if (Platform::SceneObject* node = dynamicChest_.get()) node->SetActive(false);
  HideRewards();
  SetActive(tapToOpenButton_, false);
  SetCollect(false, true);
  routine_.Stop();
  gameObject().SetActive(true);
  giftRoutine_.Stop();
  giftRoutine_ = StartRoutine(Gifts(), "RewardLayer.Gifts");
  Play(SoundKey::EventSquirrelReward);
}

Platform::Routine RewardLayer::ShowRoutine(std::vector<RewardData> rewards, Platform::SceneObject* spawnPosition) {
  Show(rewards, spawnPosition);
  while (IsPlaying) co_await Platform::EndOfFrame{};
}

Platform::Routine RewardLayer::ShowRoutine(int32_t chest, std::vector<RewardData> rewards, Platform::SceneObject* spawnPosition) {
  // A chest number the config does not know falls back to the reveal without a chest, and
  // `spawnPosition` is then unused. With looks for 1 and 2, a chest of 3 takes that path.
  if (chestConfig_ && chestConfig_->ChestSkeletonMap().count(chest)) {
    // The look is set before Show, so the setup pose and the "Idle" track apply to the new
    // skeleton.
    SetChestIndex(chest, false);
    Show(rewards, spawnPosition);
  } else {
    Show(rewards);
  }
  while (IsPlaying) co_await Platform::EndOfFrame{};
}

// An unknown index keeps the current skeleton, but the win and lose texts are switched all the
// same.
void RewardLayer::SetChestIndex(int32_t index, bool isWin) {
  if (chestConfig_)
    if (auto it = chestConfig_->ChestSkeletonMap().find(index); it != chestConfig_->ChestSkeletonMap().end())
      if (Platform::SkeletonPlayer* chest = chestAnimation_.get()) chest->SetSkeletonData(it->second);
  if (Platform::SceneObject* w = winText_.get()) w->SetActive(isWin);
  if (Platform::SceneObject* l = loseText_.get()) l->SetActive(!isWin);
}

void RewardLayer::ShowOpenChestAnimation() {
  SetActive(tapToOpenButton_, false);
  // Ends Appear if it is still running; otherwise it could switch the tap button back on after the
  // chest has been opened.
  routine_.Stop();
  routine_ = StartRoutine(ChestTrack("Finish", false), "RewardLayer.Finish");
  giftRoutine_.Stop();
  giftRoutine_ = StartRoutine(Gifts(), "RewardLayer.Gifts");
  Play(SoundKey::DailyChestOpen);
}

Platform::Routine RewardLayer::Gifts() {
  if (!CheckAnimationParts()) co_return;
  const int n = FillSlots(true);
  // Lets the clip already running, such as "Appear", finish before the reveal clip replaces it.
  co_await WhilePlaying();
  revealClip_ = "ShowReward_" + std::to_string(n);
  ClipOps::Play(animation_.get(), revealClip_);
  co_await WhilePlaying();
  // The collect button comes last, so the rewards cannot be collected through it before the reveal
  // has been seen.
  SetCollect(true, true);
}

void RewardLayer::Hide() {
  // Repeated calls are ignored until the next Show; without this each one would start the closing
  // clip again.
  if (isCollected_) return;
  if (Platform::Button* b = collectButton_.get()) b->SetInteractable(false);
  isCollected_ = true;
  routine_.Stop();
  routine_ = StartRoutine(HideRoutine(), "RewardLayer.Hide");
}

Platform::Routine RewardLayer::HideRoutine() {
  ClipOps::Play(animation_.get(), "Disappear");
  co_await WhilePlaying();
  // Cleared only after the clip, so a caller waiting in ShowRoutine resumes when the layer has
  // visibly closed.
  IsPlaying = false;
  gameObject().SetActive(false);
}

// ---- ProgressRewardLayer ----

void ProgressRewardLayer::Show(const std::vector<RewardData>& rewards, Platform::SceneObject* spawnPoint, int32_t chestType,
                               bool isFinal) {
  SetFinalHeader(isFinal);
  IsPlaying = true;
  // Stays false until Gifts has finished, and OnCollectReward checks it before raising onClick.
  IsCollectButtonClickable = false;
  rewardEntries_ = rewards;
  HideRewards();
  SetTapToOpenActive(false);
  if (Platform::SceneObject* c = collectButtonContainer_.get()) c->SetActive(false);
  // A type of zero or below, or one the config does not hold, keeps the skeleton the chest already
  // has.
  if (chestType > 0 && chestConfig_)
    if (auto it = chestConfig_->ChestSkeletonMap().find(chestType); it != chestConfig_->ChestSkeletonMap().end())
      if (Platform::SkeletonPlayer* chest = chestAnimation_.get()) chest->SetSkeletonData(it->second);
  // Unlike RewardLayer, there is no spawn point to fall back on: without one from the caller the
  // chest is neither switched on nor moved.
  if (Platform::SceneObject* node = dynamicChest_.get(); node && spawnPoint) {
    node->SetActive(true);
    node->transform().SetPosition(spawnPoint->transform().position());
    node->transform().SetLocalScale(spawnPoint->transform().localScale());
  }
  // The progress view plays its own chest away, so the same chest is not seen in two places.
  if (RewardProgressView* view = rewardProgressView_.get()) view->HideChest();
  gameObject().SetActive(true);
  ClipOps::Play(animation_.get(), "Appear");
  routine_.Stop();
  StartRoutine(ChestTrack("Idle", true), "ProgressRewardLayer.Idle");
  routine_ = StartRoutine(Appear(), "ProgressRewardLayer.Appear");
  Play(SoundKey::EventSquirrelReward);
}

Platform::Routine ProgressRewardLayer::Appear() {
  co_await FlyChest(chestFinalPosition_);
  SetTapToOpenActive(true);
}

// Shows the rewards without a chest. The headers are not touched and stay as the last
// SetFinalHeader call left them.
void ProgressRewardLayer::Show(const std::vector<RewardData>& rewards) {
  IsPlaying = true;
  IsCollectButtonClickable = false;
  rewardEntries_ = rewards;
  if (Platform::SceneObject* node = dynamicChest_.get()) node->SetActive(false);
  HideRewards();
  SetTapToOpenActive(false);
  if (Platform::SceneObject* c = collectButtonContainer_.get()) c->SetActive(false);
  routine_.Stop();
  gameObject().SetActive(true);
  giftRoutine_.Stop();
  giftRoutine_ = StartRoutine(Gifts(), "ProgressRewardLayer.Gifts");
  Play(SoundKey::EventSquirrelReward);
}

void ProgressRewardLayer::SetFinalHeader(bool isFinal) {
  if (Platform::SceneObject* f = finalHeader_.get()) f->SetActive(isFinal);
  if (Platform::SceneObject* h = header_.get()) h->SetActive(!isFinal);
}

void ProgressRewardLayer::SetTapToOpenActive(bool isActive) { SetActive(tapToOpenButton_, isActive); }

void ProgressRewardLayer::ShowOpenChestAnimation() {
  SetTapToOpenActive(false);
  routine_.Stop();
  routine_ = StartRoutine(ChestTrack("Finish", false), "ProgressRewardLayer.Finish");
  giftRoutine_.Stop();
  giftRoutine_ = StartRoutine(Gifts(), "ProgressRewardLayer.Gifts");
  Play(SoundKey::DailyChestOpen);
}

Platform::Routine ProgressRewardLayer::Gifts() {
  if (!CheckAnimationParts()) co_return;
  HideRewards();
  // Cosmetics get no exception here: one with a zero Count is hidden like any other reward.
  const int n = FillSlots(false);
  co_await WhilePlaying();
  revealClip_ = "ShowReward_" + std::to_string(n);
  ClipOps::Play(animation_.get(), revealClip_);
  co_await WhilePlaying();
  IsCollectButtonClickable = true;
  // Show switched the container off, so it has to come back along with the button.
  if (Platform::SceneObject* c = collectButtonContainer_.get()) c->SetActive(true);
  SetCollect(true, true);
}

void ProgressRewardLayer::OnCollectReward() {
  IsPlaying = false;
  if (!IsCollectButtonClickable) return;
  ++pressed_;
  if (Platform::Button* b = collectButton_.get()) b->onClick.Invoke();
  IsCollectButtonClickable = false;
}

void ProgressRewardLayer::Hide() { StartRoutine(HideRoutine(), "ProgressRewardLayer.Hide"); }

Platform::Routine ProgressRewardLayer::HideRoutine() {
  IsCollectButtonClickable = false;
  ClipOps::Play(animation_.get(), "Disappear");
  co_await WhilePlaying();
  IsPlaying = false;
  IsCollectButtonClickable = true;
  gameObject().SetActive(false);
}

// ---- SimpleRewardLayer ----

void SimpleRewardLayer::OnSetData(const std::vector<RewardData>& rewards) {
  // Only prepares the layer; ShowRoutine plays it. This must run first, because after an earlier
  // collect IsPlaying is false and ShowRoutine would not wait for the player.
  IsPlaying = true;
  isCollected_ = false;
  rewardEntries_ = rewards;
  routine_.Stop();
  gameObject().SetActive(true);
}

Platform::Routine SimpleRewardLayer::ShowRoutine() {
  if (Platform::Button* b = collectButton_.get()) b->SetInteractable(true);
  ClipOps::Play(animation_.get(), "Appear");
  co_await WhilePlaying();
  giftRoutine_.Stop();
  giftRoutine_ = StartRoutine(Gifts(), "SimpleRewardLayer.Gifts");
  Play(SoundKey::DailyChestOpen);
  while (IsPlaying) co_await Platform::EndOfFrame{};
}

Platform::Routine SimpleRewardLayer::Gifts() {
  if (!CheckAnimationParts()) co_return;
  HideRewards();
  const int n = FillSlots(true);
  // Recorded even when there is no clip player; the reveal is then skipped and the collect button
  // is offered at once.
  revealClip_ = "ShowReward_" + std::to_string(n);
  if (Platform::ClipPlayer* clip = animation_.get()) {
    co_await WhilePlaying();
    ClipOps::Play(clip, revealClip_);
    co_await WhilePlaying();
  }
  SetCollect(true, true);
  // The button is already active and interactable, so it can be pressed while its own clip is
  // running.
  if (Platform::ClipPlayer* button = collectButtonAnimation_.get()) {
    ClipOps::Play(button, "Appear");
    while (ClipOps::IsPlaying(collectButtonAnimation_.get())) co_await Platform::NextFrame{};
  }
}

void SimpleRewardLayer::OnCollectReward() {
  if (isCollected_) return;
  if (Platform::Button* b = collectButton_.get()) b->SetInteractable(false);
  IsPlaying = false;
  isCollected_ = true;
}

void SimpleRewardLayer::Hide() {
  routine_.Stop();
  routine_ = StartRoutine(HideRoutine(), "SimpleRewardLayer.Hide");
}

// Both closing clips start together and are waited for in turn, so the wait lasts as long as the
// longer one: 0.3 and 0.5 seconds take about 0.5. IsPlaying is left alone, since OnCollectReward
// clears it.
Platform::Routine SimpleRewardLayer::HideRoutine() {
  ClipOps::Play(animation_.get(), "Disappear");
  if (Platform::ClipPlayer* button = collectButtonAnimation_.get()) {
    ClipOps::Play(button, "Disappear");
    while (ClipOps::IsPlaying(collectButtonAnimation_.get())) co_await Platform::NextFrame{};
  }
  co_await WhilePlaying();
  gameObject().SetActive(false);
}

// ---- progress views ----

void RewardView::SetProgress(int32_t current, int32_t total) {
  // A total of zero or below gives an empty bar instead of a division by zero; 3 of 4 gives 0.75.
  if (ProgressBar* bar = progressBar_.get()) bar->SetNewValue(total > 0 ? float(current) / float(total) : 0.0f, current, total);
}

void RewardView::ShowProgress(int32_t newScore, int32_t targetScore) {
  if (ProgressBar* bar = progressBar_.get())
    bar->SetAnimatedTitledProgress(targetScore > 0 ? float(newScore) / float(targetScore) : 0.0f, newScore, targetScore);
  // Stopped first so that a new score arriving during "Count" starts the clip from the beginning.
  ClipOps::Stop(animation_.get());
  ClipOps::Play(animation_.get(), "Count");
}

void RewardView::ShowChest() { ClipOps::Play(chestAnimation_.get(), "Appear"); }
void RewardView::HideChest() { ClipOps::Play(chestAnimation_.get(), "Disappear"); }

// ---- looks ----

namespace RewardLayerLooks {
RewardLayerBase* BuildLayer(Platform::SceneObject& parent, int slots,
                            const std::function<RewardLayerBase*(Platform::SceneObject&)>& addView) {
  using RewardViewLooks::Place;
  using RewardViewLooks::Ui;
  auto root = Ui(&parent, "RewardLayer");
  Place(*root, 0, 0, 900, 900);
  // `addView` must return a layer, as the result is used below without a check.
  RewardLayerBase* layer = addView(*root);
  auto items = Ui(root.get(), "Items");
  Place(*items, 0, -80, 860, 300);
  const Platform::Vector2 slot{180, 200};
  // One position per slot, in rows of up to four: 8 slots make two rows of four.
  const auto places = RewardSlotPositions(slots, slot);
  for (int i = 0; i < slots; ++i) {
    RewardViewItem* item = RewardViewLooks::Item(*items, slot, "Slot" + std::to_string(i));
    if (auto* r = item->gameObject().GetComponent<Platform::RectTransform>()) r->SetAnchoredPosition(places[size_t(i)]);
    item->gameObject().SetActive(false);
    layer->rewardItems_.push_back(Platform::SceneObject::HandleOf(item));
  }
  auto chest = Ui(root.get(), "Chest");
  Place(*chest, 0, 200, 300, 240);
  auto* skeleton = chest->AddComponent<Platform::SkeletonPlayer>();
  const auto& looks = ChestConfig::Placeholder()->ChestSkeletonMap();
  // The first look in the config is only a starting one; showing a particular chest replaces it.
  if (!looks.empty()) skeleton->SetSkeletonData(looks.begin()->second);
  layer->chestAnimation_ = Platform::SceneObject::HandleOf(skeleton);
  layer->dynamicChest_ = chest->handle();
  auto button = [&](const std::string& name, float y) {
    auto b = Ui(root.get(), name);
    Place(*b, 0, y, 380, 110);
    auto* image = b->AddComponent<Platform::Image>();
    image->SetShape(Platform::SpriteShape::RoundedRectangle);
    image->SetColor({0.36f, 0.69f, 0.26f, 1});
    auto* btn = b->AddComponent<Platform::Button>();
    btn->SetTargetGraphic(image);
    // Buttons start switched off, and the layer turns them on as the reveal reaches them.
    b->SetActive(false);
    return btn;
  };
  layer->collectButton_ = Platform::SceneObject::HandleOf(button("Collect", -360));
  Platform::Button* tap = button("TapToOpen", 200);
  // RewardLayer and ProgressRewardLayer each hold their own tap button, hence the casts. For a
  // layer of another type the button is built but stays unassigned and switched off.
  if (auto* l = dynamic_cast<RewardLayer*>(layer)) l->tapToOpenButton_ = Platform::SceneObject::HandleOf(tap);
  if (auto* l = dynamic_cast<ProgressRewardLayer*>(layer)) l->tapToOpenButton_ = Platform::SceneObject::HandleOf(tap);
  // The whole layer starts hidden; Show or OnSetData switches it on.
  root->SetActive(false);
  return layer;
}
}  // namespace RewardLayerLooks

}  // namespace Tillbrook::Game
