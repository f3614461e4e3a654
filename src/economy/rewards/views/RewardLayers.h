#pragma once
// Reward layers: panels inside a larger dialog that show the rewards of a finished step without a
// dialog of their own. RewardLayer: a chest flies from where it sat to the middle, waits for the
// tap, opens, and the rewards come out into slots (or the rewards alone). ProgressRewardLayer: the
// same for an event's progress rewards, with a final header, its own end point for the chest and a
// collect container. SimpleRewardLayer: the rewards alone, revealed by the layer's clip. The host's
// mediator grants through a granter with the layer as the drop container, then asks it to hide.
// RewardView / RewardProgressView show the progress toward a chest.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "economy/rewards/IRewardDropContainer.h"
#include "economy/rewards/views/RewardViewItem.h"
#include "platform/engine/Routine.h"
#include "ui/framework/DialogSounds.h"

namespace Platform {
class Button;
class ClipPlayer;
class SkeletonPlayer;
}  // namespace Platform

namespace Tillbrook::Game {

class ProgressBar;

// What every layer shares: its slots, chest and clips, the reveal and the drop positions.
class RewardLayerBase : public Platform::Component, public IRewardDropContainer {
 public:
  static constexpr float kChestFlightSeconds = 0.9f;

  std::shared_ptr<const ChestConfig> chestConfig_ = ChestConfig::Placeholder();
  Platform::Handle<Platform::ClipPlayer> animation_;
  std::vector<Platform::Handle<RewardViewItem>> rewardItems_;
  Platform::Handle<Platform::SkeletonPlayer> chestAnimation_;
  Platform::Handle<Platform::SceneObject> dynamicChest_;
  Platform::Handle<Platform::Button> collectButton_;

  bool IsPlaying = false;
  int64_t TimeBeforeTapOnChest() const override { return 0; }
  Platform::Vector3 CoinsRewardPosition() const override { return GetRewardPosition(RewardTypes::coins); }
  Platform::Vector3 TournamentCurrencyRewardPosition() const override {
    return GetRewardPosition(RewardTypes::tournamentCurrency);
  }
  Platform::Vector3 GetRewardPosition(RewardTypes rewardType) const;
  bool CheckAnimationParts() const { return !rewardItems_.empty() && !rewardEntries_.empty(); }
  // Every slot off and transparent.
  void HideRewards();
  virtual void Destroy();
  const std::vector<RewardData>& rewards() const { return rewardEntries_; }
  const std::string& revealClip() const { return revealClip_; }
  const std::vector<SoundKey>& sounds() const { return sounds_; }

 protected:
  void OnDestroy() override { Destroy(); }
  void SetCollect(bool active, bool interactable);
  // Plays a chest track and lasts its duration; a missing track lasts nothing.
  Platform::Routine ChestTrack(std::string name, bool loop);
  // Flies the chest node to `to` (world), scaling it to 1, over 0.9 s (in-out cubic).
  Platform::Routine FlyChest(Platform::Vector3 to);
  // Fills the first min(slots, rewards) slots; `cosmeticAlways` shows a cosmetic of no count.
  int FillSlots(bool cosmeticAlways);
  Platform::Routine WhilePlaying();
  void Play(SoundKey key);
  Platform::RoutineHandle routine_, giftRoutine_;
  std::vector<RewardData> rewardEntries_;
  std::string revealClip_;
  std::vector<SoundKey> sounds_;
};

class RewardLayer : public RewardLayerBase {
 public:
  std::string ClassName() const override { return "RewardLayer"; }
  Platform::Handle<Platform::SceneObject> spawnPoint_;
  Platform::Handle<Platform::Button> tapToOpenButton_;
  Platform::Handle<Platform::SceneObject> winText_, loseText_;

  // The chest flies from the spawn node (the layer's own when none; a given node is switched off).
  virtual void Show(const std::vector<RewardData>& rewards, Platform::SceneObject* spawnPosition);
  // The rewards without a chest.
  void Show(const std::vector<RewardData>& rewards);
  // Shows and lasts until the layer has hidden.
  Platform::Routine ShowRoutine(std::vector<RewardData> rewards, Platform::SceneObject* spawnPosition);
  // A chest of that index, or the rewards alone when the chest map lacks it.
  Platform::Routine ShowRoutine(int32_t chest, std::vector<RewardData> rewards, Platform::SceneObject* spawnPosition);
  void SetChestIndex(int32_t index, bool isWin);
  void ShowOpenChestAnimation();
  // Once per show: the collect off, "Disappear", then the layer off.
  void Hide();
  bool isCollected() const { return isCollected_; }

 private:
  Platform::Routine Appear();
  Platform::Routine Gifts();
  Platform::Routine HideRoutine();
  bool isCollected_ = false;
};

class RewardProgressView;

class ProgressRewardLayer : public RewardLayerBase {
 public:
  std::string ClassName() const override { return "ProgressRewardLayer"; }
  Platform::Handle<Platform::SceneObject> header_, finalHeader_, collectButtonContainer_;
  Platform::Handle<Platform::Button> tapToOpenButton_;  // optional
  Platform::Handle<RewardProgressView> rewardProgressView_;
  Platform::Vector3 chestFinalPosition_{};
  bool IsCollectButtonClickable = false;

  void Show(const std::vector<RewardData>& rewards, Platform::SceneObject* spawnPoint, int32_t chestType, bool isFinal);
  void Show(const std::vector<RewardData>& rewards);
  void SetFinalHeader(bool isFinal);
  void SetTapToOpenActive(bool isActive);
  void ShowOpenChestAnimation();
  void Hide();
  // The collect, once it is clickable: presses the collect button; before that only stops playing.
  void OnCollectReward();
  int pressedCollects() const { return pressed_; }

 private:
  Platform::Routine Appear();
  Platform::Routine Gifts();
  Platform::Routine HideRoutine();
  int pressed_ = 0;
};

class SimpleRewardLayer : public RewardLayerBase {
 public:
  std::string ClassName() const override { return "SimpleRewardLayer"; }
  Platform::Handle<Platform::ClipPlayer> collectButtonAnimation_;  // optional
  bool isMaxLevel_ = false;

  virtual void OnSetData(const std::vector<RewardData>& rewards);
  Platform::Routine ShowRoutine();
  void OnCollectReward();
  void Hide();
  bool isCollected() const { return isCollected_; }

 private:
  Platform::Routine Gifts();
  Platform::Routine HideRoutine();
  bool isCollected_ = false;
};

// The progress toward a chest reward: a bar with a count title and the chest's clips.
class RewardView : public Platform::Component {
 public:
  std::string ClassName() const override { return "RewardView"; }
  Platform::Handle<Platform::ClipPlayer> animation_;       // "Count"
  Platform::Handle<Platform::ClipPlayer> chestAnimation_;  // "Appear", "Disappear"
  Platform::Handle<Platform::SceneObject> giftTarget_;
  Platform::Handle<ProgressBar> progressBar_;
  void SetProgress(int32_t current, int32_t total);
  void ShowProgress(int32_t newScore, int32_t targetScore);
  void ShowChest();
  void HideChest();
  Platform::SceneObject* GetTarget() const { return giftTarget_.get(); }
};

class RewardProgressView : public RewardView {
 public:
  std::string ClassName() const override { return "RewardProgressView"; }
};

namespace RewardLayerLooks {
// A placeholder layer of that kind under the parent: slots, a chest, a collect button (and a tap
// button for the chest layers), inactive until shown.
template <class TLayer>
TLayer* Layer(Platform::SceneObject& parent, int slots = 4);
RewardLayerBase* BuildLayer(Platform::SceneObject& parent, int slots,
                            const std::function<RewardLayerBase*(Platform::SceneObject&)>& addView);
template <class TLayer>
TLayer* Layer(Platform::SceneObject& parent, int slots) {
  return static_cast<TLayer*>(BuildLayer(parent, slots, [](Platform::SceneObject& o) { return o.AddComponent<TLayer>(); }));
}
}  // namespace RewardLayerLooks

}  // namespace Tillbrook::Game
