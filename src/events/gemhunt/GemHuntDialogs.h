#pragma once
// The gem hunt's dialogs on the map.
//
// The leaderboard dialog ("GemHuntLeaderboardDialog") is the event's main screen: the stage track
// (one bar and one marker per stage), the leaderboard list, the time left and the info button.
// When it opens it plays what piled up since it was last seen, in order, with its close button
// locked: the pending gems fill the stage bars, and each stage they complete pays its rewards in a
// chest over the dialog (the stage's mark, its rewards and the points it took are one write); then
// the player's row moves to its new place; last, once the run is over, the place's prize is paid in
// a chest (the prize and its "paid" mark in one write) and the dialog closes itself. A chest that is
// closed or taken away without being collected ends its wait all the same: the sequence never stays
// locked behind a dialog that is gone.
//
// The small dialogs: the welcome of a run, the rules ("GemHuntInfoDialog"), and the gem bags of the
// win streak ("GemHuntBagsInfoDialog": per level the gems a level brings, the player's level lit).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/EventRecords.h"
#include "economy/rewards/BaseRewardManager.h"
#include "economy/rewards/RewardPack.h"
#include "liveops/kits/tournaments/TournamentEvent.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "ui/framework/BaseDialog.h"
#include "ui/framework/BaseDialogMediator.h"

namespace Platform {
class Button;
class TextLabel;
class Image;
}  // namespace Platform

namespace Tillbrook::Game {

class GemHuntConfig;
class GemHuntManager;
class LeaderboardScrollView;
class ProgressBar;

// --- the rules the leaderboard dialog plays ---

// One step of the stage track: the bar of `stage` (its number, from 1) fills to `fillTo`, taking
// `points` of the pending points into the contest; `completes` when the stage is then complete.
struct GemHuntStageStep {
  int32_t stage = 0;
  float fillTo = 0;
  int32_t points = 0;
  bool completes = false;
  bool operator==(const GemHuntStageStep&) const = default;
};
// The steps that move `pending` points onto a track at `current` points: one per stage the points
// reach, the last one partial; past the last stage the rest moves in one step without a bar (stage
// 0). No steps without pending points or stages.
std::vector<GemHuntStageStep> PlanGemHuntStageSteps(const std::vector<RewardPack>& stages, int32_t current, int32_t pending);

// The rows the list shows: with at least 10 rows holding points those as the board gives them,
// else the first 10 by place (ties by name); the player's row is always among them. When the
// player's place changed since the last showing, the player's row stands at its old place with its
// old points, so that the move can be played.
std::vector<TournamentPlayerData> GemHuntShownRows(const std::vector<TournamentPlayerData>& players,
                                                   const TournamentPlayerData& user, int32_t lastShownPlace,
                                                   int32_t lastShownPoints);

// A granter of one payment whose mark goes in the same profile write as the rewards (`inOneWrite`
// holds the profile's writes around both); nothing when `due` says it was paid already, so a second
// chest of the same prize pays nothing.
class GemHuntPrizeGranter : public BaseRewardManager {
 public:
  GemHuntPrizeGranter(RewardServices services, std::vector<RewardData> rewards, std::string source, std::function<bool()> due,
                      std::function<void()> mark, std::function<void(const std::function<void()>&)> inOneWrite);
  std::string RewardDialogName() const override { return {}; }
  std::string AnalyticsRewardFrom() const override { return source_; }
  std::vector<RewardData> GetRewards() override { return rewards_; }
  bool paid() const { return paid_; }

 protected:
  void RewardHandler(const std::vector<RewardData>& rewards, const IRewardDropContainer* container,
                     const std::string& source) override;
  void OnApplyRewardsComplete(const std::vector<RewardData>&, const IRewardDropContainer*) override {}

 private:
  std::vector<RewardData> rewards_;
  std::string source_;
  std::function<bool()> due_;
  std::function<void()> mark_;
  std::function<void(const std::function<void()>&)> inOneWrite_;
  bool paid_ = false;
};

// --- the leaderboard dialog ---

// The dialog's action strings.
enum class GemHuntDialogActions : int32_t {
  OpenLeaguesDialog = 0,
  OpenInfoDialog = 1,
  ShowStageRewardHint = 2,
  ShowLbRewardHint = 3
};
const char* GemHuntDialogActionName(GemHuntDialogActions action);

struct GemHuntLeaderboardDialogData {
  bool IsFirstShow = false;
  std::vector<RewardPack> stages;
  int32_t lastShownUserPlace = 0;
  int32_t lastShownUserPoints = 0;
  TournamentPlayerData userPlayer;
  std::vector<TournamentPlayerData> players;
  int32_t currentPoints = 0;
  int32_t pendingPoints = 0;
  // The run is over and its place prize waits.
  bool isLbRewardAvailable = false;
  std::string userName;
  std::function<int64_t()> timeLeft;
  std::function<std::vector<RewardData>(int32_t stage)> RewardsByProgressStage;
  std::function<std::vector<RewardData>(int32_t place)> RewardsByLbPlace;
  // What the sequence asks of its mediator. Each payment answers whether it has ended (paid, or its
  // chest closed or gone).
  std::function<std::function<bool()>(const GemHuntStageStep& step)> payStage;
  std::function<void(int32_t points)> movePoints;
  // The board after the moved points: the rows and the player's row.
  std::function<TournamentLeaderboardManager::Data()> refreshBoard;
  std::function<void(int32_t place, int32_t points)> shownStanding;
  std::function<std::function<bool()>()> payPlace;
  // The participation reward waits: it is paid first, in its own chest, and the leaderboard the
  // player has just entered is introduced next (answers once the introduction has gone).
  bool isParticipationRewardPending = false;
  std::function<std::function<bool()>()> payParticipation;
  std::function<std::function<bool()>()> introduceLeaderboard;
};

class GemHuntLeaderboardDialog : public TypedBaseDialog<GemHuntLeaderboardDialogData> {
 public:
  static constexpr const char* kClassName = "GemHuntLeaderboardDialog";
  static constexpr int32_t MIN_BOTS_SHOWN = 10;
  static constexpr float kFillSeconds = 0.2f;
  static constexpr float kReplaceSeconds = 2.0f;
  static constexpr float kReplaceDelay = 1.0f;
  // The longest wait for a chest over the dialog before the sequence goes on without it (in the
  // game's seconds: a chest that never answers cannot lock the dialog for good).
  static constexpr float kChestWaitSeconds = 600.0f;

  Platform::Handle<Platform::TextLabel> _titleText, _gemsText, _placeText, _timerText, _hintText;
  std::vector<Platform::Handle<ProgressBar>> _stageProgressBars;
  std::vector<Platform::Handle<Platform::Image>> _stageMarkers;
  std::vector<Platform::Handle<Platform::TextLabel>> _stageLabels;
  Platform::Handle<LeaderboardScrollView> _scrollView;
  Platform::Handle<Platform::Button> _closeButton;

  std::string ClassName() const override { return kClassName; }
  bool HideOnForcedDialogShow() const override { return false; }
  bool canBeClosedByShadowTap() const override { return !running_; }

  // Where the opening sequence is, for the player's eyes and the tests.
  enum class Step { Waiting, Participation, Introduction, Stages, Moving, Prize, Ended };
  Step step() const { return step_; }
  bool IsSequenceRunning() const { return running_; }
  // The rewards of a stage or a place in the hint line.
  void ShowProgressRewardsHint(int32_t stage);
  void ShowLbRewardsHint(int32_t place);
  void UpdateTimer(int64_t seconds);
  // The player's row in the list now (-1 without one).
  int32_t ShownPlayerRow() const;
  std::string Shown() const;

 protected:
  void OnSetData() override;
  void Show() override;
  void Update() override;
  void OnDestroy() override;

 private:
  Platform::Routine Sequence();
  Platform::Routine WaitFor(std::function<bool()> ended);
  void SetLocked(bool locked);
  void FillTrack(int32_t points, bool animated);
  void SetRows(const std::vector<TournamentPlayerData>& rows);
  void WriteStanding(int32_t place, int32_t points);
  std::vector<TournamentPlayerData> rows_;
  Platform::RoutineHandle sequence_;
  Step step_ = Step::Waiting;
  bool running_ = false;
  bool started_ = false;
  int64_t lastTimer_ = -1;
};

class GemHuntDialogMediator : public BaseDialogMediator<GemHuntLeaderboardDialog, GemHuntLeaderboardDialogData> {
 public:
  GemHuntDialogMediator(std::weak_ptr<GemHuntManager> manager, bool autoShow, bool byReward);
  void ActionHandler(const std::string& action) override;
  // The dialogs shown over this one so far: the chests and the introduction (for the tests).
  const std::vector<std::shared_ptr<IBaseDialogMediator>>& chests() const { return chests_; }

 protected:
  std::string GetName() const override { return GemHuntLeaderboardDialog::kClassName; }
  GemHuntLeaderboardDialogData GetData() override;
  void OnClose() override;

 private:
  std::function<bool()> ShowChest(std::shared_ptr<GemHuntPrizeGranter> granter, int32_t chestType, const std::string& source);
  // Shows a dialog over this one; answers whether it has gone.
  std::function<bool()> ShowOver(std::shared_ptr<IBaseDialogMediator> dialog);
  std::weak_ptr<GemHuntManager> manager_;
  bool byReward_ = false;
  std::vector<std::shared_ptr<IBaseDialogMediator>> chests_;
  std::shared_ptr<IBaseDialogMediator> info_;
};

// --- the small dialogs ---

// The welcome, the rules and the gem bags share one look: a title and a text.
struct GemHuntTextDialogData {
  bool IsFirstShow = false;
  std::string title;
  std::string text;
  // The gem bags: per win-streak level its gems; the player's level (1-based, 0: none) lit.
  std::vector<int32_t> bags;
  int32_t currentBag = 0;
};

class GemHuntTextDialog : public TypedBaseDialog<GemHuntTextDialogData> {
 public:
  static constexpr const char* kClassName = "GemHuntTextDialog";
  Platform::Handle<Platform::TextLabel> _titleText, _text;
  std::vector<Platform::Handle<Platform::Image>> _bags;
  std::vector<Platform::Handle<Platform::TextLabel>> _bagTexts;
  std::string ClassName() const override { return kClassName; }
  std::string Shown() const;
  // The bag whose light is on (1-based, 0: none).
  int32_t LitBag() const { return lit_; }

 protected:
  void OnSetData() override;

 private:
  int32_t lit_ = 0;
};

class GemHuntTextDialogMediator : public BaseDialogMediator<GemHuntTextDialog, GemHuntTextDialogData> {
 public:
  GemHuntTextDialogMediator(std::string templateName, GemHuntTextDialogData data, bool autoShow,
                            std::function<void()> onShown = nullptr)
      : template_(std::move(templateName)), data_(std::move(data)), onShown_(std::move(onShown)) {
    AutoShow = autoShow;
  }
  // Every action closes it.
  void ActionHandler(const std::string&) override { CloseDialog(); }

 protected:
  // What the dialog tells is seen once it is on screen.
  void OnShown() override {
    if (onShown_) onShown_();
  }
  std::string GetName() const override { return template_; }
  GemHuntTextDialogData GetData() override { return data_; }

 private:
  std::string template_;
  GemHuntTextDialogData data_;
  std::function<void()> onShown_;
};

// The dialogs of a gem hunt manager.
std::shared_ptr<IBaseDialogMediator> GemHuntWelcomeDialog(const std::shared_ptr<GemHuntManager>& manager, bool autoShow);
std::shared_ptr<IBaseDialogMediator> GemHuntInfoDialog(const std::shared_ptr<GemHuntManager>& manager, bool autoShow);
// The gem bags of the win streak, the player's level lit.
std::shared_ptr<IBaseDialogMediator> GemHuntBagsInfoDialog(int32_t currentMultiplier, const TournamentMultipliers& multipliers);

namespace GemHuntDialogTemplates {
void Register();
}  // namespace GemHuntDialogTemplates

}  // namespace Tillbrook::Game
