#pragma once
// The battle pass on screen, drawn in code: the main dialog with its two tabs (the three mission
// cards; the stage track of one tier with a free and a premium pack per stage and the tier's final
// reward), the points bar, the golden ticket's badge, the reward popup inside the dialog that claims
// what became claimable, the golden ticket reminder inside it, and the first opening's introduction;
// the information and next-tier dialogs, the golden ticket offer's look, and the map badge with its
// notification mark.
//
// Each opening replays what the player has not seen: on the missions tab the completed missions
// pulse and send a medal to the points bar, which fills from the old to the new points, then the
// new missions come in; on the goals tab the track scrolls from the stage last seen to the current
// one and the newly reached packs light up. Then every claimable reward is offered in the popup;
// its "Collect" pays and marks them in one write, and the tier handover or the reminder follows.
// A reached pack on the track claims by a tap too.
//
// While an animation runs the dialog's own blocker takes the taps; it goes when the animation ends,
// and also when the introduction's chain of spotlights has nothing left to show.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/Knowledge.h"
#include "economy/rewards/IRewardDropContainer.h"
#include "events/battlepass/AdventureBoxBadgeViews.h"
#include "events/battlepass/AdventureBoxDialogData.h"
#include "events/battlepass/AdventureBoxViewRules.h"
#include "liveops/presenters/EventBadges.h"
#include "platform/engine/Routine.h"
#include "ui/components/Badges.h"
#include "ui/framework/BaseDialog.h"
#include "ui/framework/BaseDialogMediator.h"

namespace Platform {
class Image;
class TextLabel;
}  // namespace Platform

namespace Tillbrook::Game {

class AdventureBoxManager;
class AnimatedHorizontalList;
class RewardViewItem;

// The action strings of the main dialog's own parts.
namespace AdventureBoxDialogActions {
inline constexpr const char* kTabMissions = "TabMissions";
inline constexpr const char* kTabGoals = "TabGoals";
inline constexpr const char* kClaimPack = "ClaimPack";
inline constexpr const char* kApply = "APPLY";                      // the reward popup's collect
inline constexpr const char* kBuyTicket = "COLLECT_2";              // the reminder's buy
inline constexpr const char* kNo = "NO";                            // the reminder's no thanks
inline constexpr const char* kSpotlight = "Spotlight";              // a tap on the introduction's spotlight
inline constexpr const char* kInfo = "Info";                        // the corner's "i"
inline constexpr const char* kBuyGoldenTicket = "BuyGoldenTicket";  // the golden ticket's badge
}  // namespace AdventureBoxDialogActions

// One mission card.
struct MissionCardParts {
  Platform::Handle<Platform::SceneObject> root, completed;
  MissionIconParts icon;
  Platform::Handle<Platform::TextLabel> description, progress, reward;
  Platform::Handle<Platform::Image> bar;
};

// It is the drop container of its claims: the coins fly from the popup's first reward.
class AdventureBoxDialog : public TypedBaseDialog<AdventureBoxDialogData>, public IRewardDropContainer {
 public:
  using Data = AdventureBoxDialogData;
  static constexpr const char* kClassName = "AdventureBoxDialog";
  static constexpr float CHAIN_UNLOCKING_ANIMATION_TIME = 0.15f;
  static constexpr float UNLOCKING_ANIMATION_DELAY_TIME = 0.5f;
  static constexpr float kStageWidth = 230, kTicketsWidth = 190, kFinalWidth = 260;
  static constexpr int32_t kFtueGiftPoints = 5;

  std::weak_ptr<AdventureBoxManager> manager;

  // --- the parts (the template fills them) ---
  Platform::Handle<Platform::SceneObject> _missionsPage, _goalsPage, _missionsTab, _goalsTab, _blocker;
  Platform::Handle<Platform::Image> _missionsTabFace, _goalsTabFace, _bar;
  Platform::Handle<Platform::TextLabel> _barText, _stageText, _resetTimerMissionsText, _resetTimerBattlePassText, _tierText,
      _ticketText;
  Platform::Handle<Platform::SceneObject> _buyTicketButton, _medal;
  std::vector<MissionCardParts> missionViews;
  Platform::Handle<AnimatedHorizontalList> _track;
  // The reward popup.
  Platform::Handle<Platform::SceneObject> _rewardPopup, _primaryRow, _secondaryRow;
  Platform::Handle<Platform::TextLabel> _rewardPopupTitle;
  std::vector<Platform::Handle<RewardViewItem>> _rewardCells;
  // The golden ticket reminder.
  Platform::Handle<Platform::SceneObject> _ticketBait, _ticketBaitRow;
  Platform::Handle<Platform::TextLabel> _ticketBaitPrice;
  std::vector<Platform::Handle<RewardViewItem>> _ticketBaitCells;
  // The introduction's spotlight.
  Platform::Handle<Platform::SceneObject> _spotlight, _spotlightFrame;
  Platform::Handle<Platform::TextLabel> _spotlightText;

  Platform::Vector3 CoinsRewardPosition() const override { return dropFrom_; }
  bool canBeClosedByShadowTap() const override { return !data_.isFtue && !busy_; }
  void Show() override;
  void Hide() override;
  void Destroy() override;
  std::string ClassName() const override { return kClassName; }

  void SetTab(TabType tab, bool smooth);
  TabType CurrentTab() const { return data_.tab; }
  void UpdateData(Data data);
  // Claims everything claimable now through the popup (then the tier handover or the reminder).
  void TryClaimRewards();
  bool NeedToShowTicketBaitDialog() const;
  void ReactToActionCallback(Knowledge knowledge);

  // --- what the player sees, for the player's eyes in tests ---
  bool Busy() const { return busy_; }
  bool RewardPopupShown() const;
  bool TicketBaitShown() const;
  bool SpotlightShown() const;
  Knowledge SpotlightKnowledge() const { return spotlight_; }
  bool FtueRunning() const { return isFtueRunning_; }
  // Whether the track shows the whole card of a list position (0 the header, 1.. the stages).
  bool TrackShowsWhole(int32_t index) const;
  // The shown state of a stage's pack (its stage over the whole pass).
  RewardsPackStateType PackState(int32_t stage, bool premium) const;
  const std::vector<RewardData>& PopupRewards() const { return popupRewards_; }
  // The world position of a pack's tap area, while its card is on screen.
  bool PackPosition(int32_t stage, bool premium, Platform::Vector3& out) const;

 protected:
  void OnSetData() override;
  void Update() override;

 private:
  struct PackModel {
    BattlePassRewardsPack pack;
    bool isClaiming = false;
    int32_t unlockingIndex = 0;
    float premiumUnlocking = kNoPremiumUnlocking;
  };
  struct StageModel {
    int32_t stage = 0;  // over the whole pass
    int32_t tier = 0;
    PackModel free, premium;
  };
  void OnAction(const std::string& action);
  // The opening: the introduction, or the data's tab (and the premium unlocking after a purchase).
  void Open();
  void InitBattlePass();
  void FillStageCard(int index, Platform::SceneObject& card);
  void FillMissions(const MissionsData& missions);
  void FillMissionCard(MissionCardParts& parts, const MissionData& mission);
  void SetBarByState(const BattlePassProgressState& state);
  void ScrollToStage(int32_t stage, float duration);
  void ShowRewardPopup(const std::vector<RewardData>& rewards, RewardsSet set, std::function<void()> callback);
  void OnPopupApply();
  void OnClaimEnd();
  void TryShowTicketBait();
  void ShowTicketBait();
  void HideTicketBait();
  void BuyTicket();
  void ShowSpotlight(Knowledge knowledge);
  void OnSpotlightTapped();
  void PlayFtue();
  void SetBusy(bool busy);
  void Start(Platform::Routine routine, const char* name);
  Platform::Routine AnimateBattlePassProgress();
  Platform::Routine AnimateNewTier();
  Platform::Routine ShowUnlockingPremiumAnimation();
  Platform::Routine MissionsSequence();
  Platform::Routine AnimateBar(BattlePassProgressState from, BattlePassProgressState to, float total);
  Platform::Routine StartFtue();
  Platform::Routine CountFirstEventPoints();
  Platform::Routine FlyMedal(Platform::Vector3 from);

  std::vector<StageModel> stages_;
  std::vector<Platform::RoutineHandle> routines_;
  std::vector<RewardData> popupRewards_;
  RewardsSet pendingSet_;
  std::function<void()> claimCallback_;
  Platform::HandlerId ownActions_ = 0;
  Knowledge spotlight_ = Knowledge::NONE;
  Platform::Vector3 dropFrom_{};
  int64_t shownMissionsSeconds_ = -1;
  bool busy_ = false;
  bool opened_ = false;
  bool isFtueRunning_ = false;
  bool barRunning_ = false;
  bool popupIsGift_ = false;
};

class AdventureBoxDialogMediator : public BaseDialogMediator<AdventureBoxDialog, AdventureBoxDialogData> {
 public:
  AdventureBoxDialogMediator(std::weak_ptr<AdventureBoxManager> manager, TabType tab);
  void ShowDialog() override;
  void ShowForcedDialog() override;
  void UpdateData();
  bool IsOpen() const;
  TabType tabToOpen = TabType::Missions;

 protected:
  void ActionHandler(const std::string& action) override;
  AdventureBoxDialogData GetData() override;
  // The player has seen the battle pass as the dialog shows it.
  void OnShown() override;
  void OnClose() override;

 private:
  void Prepare();
  std::weak_ptr<AdventureBoxManager> manager_;
};

// The small dialogs: the information (any button closes it) and the next tier's news.
struct AdventureBoxSmallDialogData {
  bool IsFirstShow = true;
};
class AdventureBoxInfoDialog : public TypedBaseDialog<AdventureBoxSmallDialogData> {
 public:
  static constexpr const char* kClassName = "AdventureBoxInfoDialog";
  std::string ClassName() const override { return kClassName; }
};
class GoToNextTierDialog : public TypedBaseDialog<AdventureBoxSmallDialogData> {
 public:
  static constexpr const char* kClassName = "GoToNextTierDialog";
  std::string ClassName() const override { return kClassName; }
};
template <class TDialog>
class AdventureBoxSmallDialogMediator : public BaseDialogMediator<TDialog, AdventureBoxSmallDialogData> {
 protected:
  void ActionHandler(const std::string&) override { this->CloseDialog(); }
  AdventureBoxSmallDialogData GetData() override { return {}; }
};
using AdventureBoxInfoDialogMediator = AdventureBoxSmallDialogMediator<AdventureBoxInfoDialog>;
using GoToNextTierDialogMediator = AdventureBoxSmallDialogMediator<GoToNextTierDialog>;

// The map badge: the points' stage, the goals bar toward the next stage, the time left and the
// notification mark (a mission to claim or a reward to collect, or the starting flow still due); the
// popup cards of the missions that moved, and the farewell clip (AdventureBoxBadgeViews.h).
class AdventureBoxBadge : public BaseEventBadgeWithSign {
 public:
  static constexpr const char* MISSION_UPDATE_CLIP = "MISSION_UPDATE_CLIP";
  static constexpr const char* kDisappear = "Disappear";
  static constexpr const char* kIdle = "Idle";
  static constexpr float kUpdateSeconds = 0.5f, kDisappearSeconds = 0.9f;
  Platform::Handle<Platform::SceneObject> _content, _notification, _notificationLight;
  Platform::Handle<Platform::TextLabel> _stageText;
  Platform::Handle<GoalsStatusView> _goals;
  std::vector<Platform::Handle<PopupCardView>> _popupCardViews;
  std::weak_ptr<AdventureBoxManager> manager;
  // The clips' end: ANIMATION_COMPLETED (at once when nothing can play).
  Platform::Event<LabelsOfAnimation> OnClipEvent;
  static std::shared_ptr<Platform::SceneObject> Build(Platform::SceneObject* parent);
  void Show() override { gameObject().SetActive(true); }
  void Hide() override { gameObject().SetActive(false); }
  void UpdateSign() override;
  void SetNotificationVisible(bool visible);
  bool IsSignActive() const;
  bool NotificationShown() const;
  void SetVisible(bool visible);
  void Play(const std::string& clip);
  void PlayIdle();
  void PlayEndEvent();
  // The popup cards of `datas` (cards beyond them hidden) and the badge's update clip; `done` when
  // the last card is over.
  void PlayProgress(const std::vector<MissionProgressData>& datas, std::function<void()> done);
  void SetMissionIcon(PopupCardView& view, const MissionData& mission);
  bool ClipPlaying() const { return clip_.IsRunning(); }
  const std::string& LastClip() const { return lastClip_; }
  bool Idle() const { return idle_; }
  void Destroy() override;
  std::string ClassName() const override { return "AdventureBoxBadge"; }

 private:
  Platform::Routine RunClip(std::string clip);
  Platform::Routine WaitForCards(std::function<void()> done);
  std::vector<Platform::RoutineHandle> routines_;
  Platform::RoutineHandle clip_;
  std::string lastClip_;
  bool idle_ = true;
};

class AdventureBoxBadgeContainer : public BaseCalendarEventBadgeContainer {
 public:
  static constexpr const char* kSlotName = "adventureBoxBadgeContainer";
  void Init(const std::shared_ptr<AdventureBoxManager>& manager, TimeManager* timeManager);
  using BaseCalendarEventBadgeContainer::Init;
  void UpdateNotificationState();
  // When the badge leaves the map (the run's time out or its stop) and no run of the battle pass
  // follows, it plays its farewell clip on the map's queue first, then goes as any badge does.
  void Hide() override;
  void Destroy() override;
  AdventureBoxBadge* BattlePassBadge() const { return dynamic_cast<AdventureBoxBadge*>(Badge()); }
  bool FarewellPending() const { return farewellPending_; }
  std::string ClassName() const override { return "AdventureBoxBadgeContainer"; }

 protected:
  // The badge made again on each map: it shows the missions' progress since it last showed.
  void InitBadge() override;

 private:
  std::weak_ptr<AdventureBoxManager> manager_;
  bool farewellPending_ = false;
  MetaGameEventBadgeFactory badges_;
  std::vector<Platform::Subscription> subscriptions_;
};

namespace AdventureBoxTemplates {
// The dialogs' and the badge's templates.
void Register();
}  // namespace AdventureBoxTemplates

}  // namespace Tillbrook::Game
