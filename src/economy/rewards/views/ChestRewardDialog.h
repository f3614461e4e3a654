#pragma once
// The chest reward dialog: a chest (a skeletal track player) comes into view ("Appear"), idles
// ("Idle", looped) until the player taps it, bursts open ("Finish") and the rewards come out into
// fixed slots; the collect button ("APPLY") becomes usable once they are out. Taps before the
// chest has appeared do nothing. The mediator grants once, through the granter, before the dialog
// closes (also when it is closed without collecting), as the reward dialog's mediator does.
//
// States: Appearing -> WaitingForTap -> Opening -> ReadyToCollect -> Closed.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "economy/rewards/views/RewardDialog.h"
#include "platform/engine/Routine.h"
#include "ui/framework/DialogSounds.h"

namespace Platform {
class Button;
class SkeletonPlayer;
}  // namespace Platform

namespace Tillbrook::Game {

struct ChestRewardDialogData {
  std::vector<RewardData> rewards;
  std::vector<bool> dupesList;
  int32_t chestType = 0;
  bool isFirstShow = false;
  std::optional<std::string> customHeader, customHeaderSubstring;
  int32_t specialAppearSound = -1;  // a SoundKey; -1: DailyChestReveal
  int32_t specialOpenSound = -1;    // a SoundKey; -1: DailyChestOpen
  bool IsFirstShow = false;
  std::function<void(IRewardDropContainer*, int32_t)> DropDupeCoins;
  bool IsFakeBadge = false;
};

class ChestRewardDialog : public TypedBaseDialog<ChestRewardDialogData>, public IRewardDropContainer {
 public:
  static constexpr const char* kClassName = "ChestRewardDialog";
  enum class State { Appearing, WaitingForTap, Opening, ReadyToCollect, Closed };

  Platform::Handle<Platform::SceneObject> fireworks_;
  std::shared_ptr<const ChestConfig> chestConfig_ = ChestConfig::Placeholder();
  std::vector<Platform::Handle<RewardViewItem>> rewardItems_;
  Platform::Handle<Platform::SkeletonPlayer> chestAnimation;
  Platform::Handle<Platform::SceneObject> collectButton;
  Platform::Handle<Platform::Button> collectButton_;
  Platform::Handle<Platform::SceneObject> TapToOpenButton;
  std::vector<Platform::Handle<Platform::SceneObject>> objectsToShowOnFirstShow_, objectsToHideOnFirstShow_;
  Platform::Handle<Platform::TextLabel> headerPart_, headerPartSub_;
  Platform::Handle<Platform::ClipPlayer> animation_;
  Platform::Vector2 slotSize{180, 200};

  bool HideUiUnderDialog() const override { return true; }
  bool canBeClosedByShadowTap() const override { return false; }
  void Show() override;

  int64_t TimeBeforeTapOnChest() const override { return timeBeforeTapOnChest_; }
  void SetTimeBeforeTapOnChest(int64_t ms) { timeBeforeTapOnChest_ = ms; }
  Platform::Vector3 CoinsRewardPosition() const override { return GetRewardPosition(RewardTypes::coins); }
  Platform::Vector3 TournamentCurrencyRewardPosition() const override {
    return GetRewardPosition(RewardTypes::tournamentCurrency);
  }
  Platform::Vector3 GetRewardPosition(RewardTypes rewardType) const;

  virtual void OnShown();
  virtual void ShowIdleAnimation();
  // The opening: the tap area calls it; nothing until the chest has appeared.
  virtual void ShowChestAnimation();
  virtual void StartChestAnimation(const std::string& name, bool loop, std::function<void()> completeCallback);
  virtual void ShowGiftsAnimation();
  virtual void SetRewardView(RewardViewItem& rewardViewItem, const RewardData& rewardData);
  virtual void OnShowGiftsAnimationComplete();
  void ChangeCollectButtonInteractable(bool isInteractable);
  bool CheckAnimationParts() const;

  State state() const;
  bool appearAnimationWasFinished() const { return appearAnimationWasFinished_; }
  const std::string& revealClip() const { return revealClip_; }
  // The sounds asked for so far (the game has no sound module yet: they go to the dialog sounds).
  const std::vector<SoundKey>& sounds() const { return sounds_; }
  void Destroy() override;
  std::string ClassName() const override { return kClassName; }

 protected:
  // What the tap sets going on the chest once it opens: its "Finish" track by default.
  virtual void OpenChest();
  // The chest's routine becomes `routine` (the running one stops).
  void ReplaceChestRoutine(Platform::Routine routine);

 private:
  Platform::Routine ChestTrack(std::string name, bool loop, std::function<void()> completeCallback);
  Platform::Routine Gifts();
  void OnAppearAnimationFinished();
  void Play(SoundKey key);
  Platform::RoutineHandle chestRoutine_, giftRoutine_;
  int64_t timeBeforeTapOnChest_ = 0;
  bool appearAnimationWasFinished_ = false;
  bool opened_ = false;
  bool giftsOut_ = false;
  std::string revealClip_;
  std::vector<SoundKey> sounds_;
};

class ChestRewardDialogMediator : public RewardDialogMediator<ChestRewardDialog, ChestRewardDialogData> {
  using Framework = BaseDialogMediator<ChestRewardDialog, ChestRewardDialogData>;

 public:
  ChestRewardDialogMediator(std::shared_ptr<BaseRewardManager> rewardManager, std::optional<std::string> rewardFrom,
                            int32_t chestType, bool isFirstShow, std::optional<std::string> customHeader,
                            std::optional<std::string> customHeaderSubstring, int32_t specialAppearSound = -1,
                            int32_t specialOpenSound = -1)
      : ChestRewardDialogMediator(std::move(rewardManager), std::string(), std::move(rewardFrom), chestType, isFirstShow,
                                  std::move(customHeader), std::move(customHeaderSubstring), specialAppearSound,
                                  specialOpenSound) {}
  ChestRewardDialogMediator(std::shared_ptr<BaseRewardManager> rewardManager, std::string dialogName,
                            std::optional<std::string> rewardFrom, int32_t chestType, bool isFirstShow,
                            std::optional<std::string> customHeader, std::optional<std::string> customHeaderSubstring,
                            int32_t specialAppearSound = -1, int32_t specialOpenSound = -1)
      : RewardDialogMediator(rewardManager, dialogName.empty() && rewardManager ? rewardManager->RewardDialogName() : dialogName,
                             std::move(rewardFrom)),
        chestType_(chestType),
        isFirstShow_(isFirstShow),
        specialAppearSound_(specialAppearSound),
        specialOpenSound_(specialOpenSound) {
    SetCustomHeaders(std::move(customHeader), std::move(customHeaderSubstring));
  }

 protected:
  // Opening and closing are reported as every dialog's are.
  void SendOpenDialogEvent() override { Framework::SendOpenDialogEvent(); }
  void SendCloseDialogEvent() override { Framework::SendCloseDialogEvent(); }
  ChestRewardDialogData GetData() override {
    ChestRewardDialogData d;
    d.rewards = rewards_;
    d.chestType = chestType_;
    d.isFirstShow = isFirstShow_;
    d.customHeader = customHeader_;
    d.customHeaderSubstring = customHeaderSubstring_;
    d.specialAppearSound = specialAppearSound_;
    d.specialOpenSound = specialOpenSound_;
    return d;
  }

 private:
  int32_t chestType_;
  bool isFirstShow_;
  int32_t specialAppearSound_, specialOpenSound_;
};

namespace ChestRewardDialogTemplates {
// Builds the chest dialog from a template; `addView` puts the view class on the root (a plain
// ChestRewardDialog when none), for dialogs that extend the chest's look.
std::shared_ptr<Platform::SceneObject> Build(const Corvanta::Core::ResourceManagement::ObjectTemplate& t,
                                             Platform::SceneObject* parent,
                                             const std::function<ChestRewardDialog*(Platform::SceneObject&)>& addView = nullptr);
// Registers the chest dialog's builder (slots from the template, 8 unless set).
void Register(const std::string& name = ChestRewardDialog::kClassName);
}  // namespace ChestRewardDialogTemplates

}  // namespace Tillbrook::Game
