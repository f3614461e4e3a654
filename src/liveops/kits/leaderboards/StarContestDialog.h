#pragma once
// The star contests' dialog (the endless levels' and the master league's): the stars of the round
// or the run and the player's place, the progress chest's bar, the time left, the top rows and the
// leaderboard list. Each contest fills its data; each opening plays, step by step, what changed
// since the dialog was last shown: the first stars of a round (the list comes in), the bar filling
// with the new stars, each chest it fills offered in the chest layer (the player opens it and takes
// it), the player's row moving to its new place in the list or its points counting up, the top
// three changing, and, once the time is over, the place chest and the end of the round (a new round
// in the open dialog, or the dialog closing). The buttons report their actions to the contest's
// mediator: "NO" (the bar's tooltip), "OK" (the chest's tooltip), "YES" (the chest opens),
// "COLLECT" (taken), "APPLY" (the place chest opens), "COLLECT_2" (taken), "CONTINUE" (closes).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/EventRecords.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "ui/framework/BaseDialog.h"

namespace Platform {
class Button;
class CanvasGroup;
class TextLabel;
}  // namespace Platform

namespace Tillbrook::Game {

class LeaderboardScrollView;
class ProgressBar;

struct EndlessLevelsDialogData {
  bool IsFirstShow = false;
  int32_t AllStars = 0;
  int32_t CurProgress = 0;
  int32_t PendingProgress = 0;
  int32_t MAXProgress = 0;
  int32_t MinStarsToEnter = 0;
  int32_t PreviousLbPlace = 0;
  int32_t PreviousLbPoints = 0;
  int32_t CurrentPlace = 0;
  int32_t LastShownActualPlace = 0;
  int32_t YellowBoxLastRewardPlace = 0;
  int32_t GreenBoxLastRewardPlace = 0;
  bool IsGotFirstStars = false;
  bool IsScrollViewActive = false;
  bool NeedToEndTournament = false;
  bool NewGladesAvailable = false;
  bool IsAllRewardsGot = false;
  // The endless levels start the next round in the open dialog; the master league closes it and
  // explains the final score with a hint.
  bool IsRestartOnEnd = false;
  // Its going-on button leads to the level-start dialog ("Play"), else back to the map.
  bool IsLevelStartByDialog = false;
  bool IsShowMaskotHintOnEnd = false;
  bool IsBushes = false;
  int64_t CurTimer = 0;
  std::vector<TournamentPlayerData> PlayerDatas;
  std::vector<TournamentPlayerData> LastShownTopPlaces;
  // Read anew at each use (the chain moves on as chests are paid, the clock runs).
  std::function<int32_t()> GetMaxProgress;
  std::function<std::vector<RewardData>()> ProgressReward;
  std::function<std::vector<RewardData>()> PlaceReward;
  std::function<std::vector<RewardData>(int32_t place)> RewardByPlace;
  std::function<int32_t(int32_t place)> BoxByPlace;
  std::function<bool()> GetIsAllRewardsGot;
  std::function<int64_t()> GetTimer;
  std::function<std::vector<TournamentPlayerData>()> GetOrderedPlayers;
  // What the dialog reports as it plays.
  std::function<void()> OnGotPendingStars;
  std::function<void(int32_t rowPosition, int32_t place)> OnShownPlace;
  std::function<void(const std::vector<TournamentPlayerData>&)> OnUpdatedTopPlaces;
  std::function<void()> OnCloseByNewGlades;
  std::function<void()> OnEventEnded;
  // The final-score hint at the end; `done` runs when the player has seen it.
  std::function<void(Platform::Handle<Platform::SceneObject> anchor, int32_t place, std::function<void()> done)>
      ShowFinalScoreHint;
  // The next round's data, for a restart in the open dialog.
  std::function<EndlessLevelsDialogData()> GetRestartData;
  // The contest's own words: the endless levels' unless another contest (the master league) shows
  // its data in this dialog.
  std::string TitleKey = "endless_levels_title";
  std::string StarsKey = "endless_levels_stars";
  std::string TimeLeftKey = "endless_levels_time_left";
  std::string OverKey = "endless_levels_round_over";
};

// The bar fills from the confirmed stars inside the current chest with the new (pending) ones; each
// chest it fills is paid (the chain moves on) and what is left over goes on into the next; then the
// pending stars are confirmed. For every contest whose stars fill a chain of chests (the endless
// levels, the master league): CurrentStarsAmount, CurrentPendingStarsAmount, ProgressMax,
// IsAllRewardsGot, ApplyProgressReward and GotPendingStars. The dialog plays the same steps one by
// one; this is the rule without a view.
template <class Contest>
void PlayOutStarChests(Contest& m) {
  const int32_t stars = m.CurrentStarsAmount();
  int32_t pending = m.CurrentPendingStarsAmount();
  int32_t target = m.ProgressMax();
  int32_t current = target == 0 ? stars - pending : (stars - pending) % target;
  while (!m.IsAllRewardsGot() && pending >= 1 && target >= 1 && current + pending >= target) {
    pending += current - target;
    current = 0;
    m.ApplyProgressReward(nullptr);
    target = m.ProgressMax();
  }
  m.GotPendingStars();
}

class EndlessLevelsDialog : public TypedBaseDialog<EndlessLevelsDialogData> {
 public:
  static constexpr const char* kClassName = "EndlessLevelsDialog";
  static constexpr int32_t kTopRows = 3;
  static constexpr float SCROLL_ANIMATION_DURATION = 0.8f;
  static constexpr float UPDATE_ANIMATION_DURATION = 1.0f;
  static constexpr float PAUSE_BETWEEN_ANIMATIONS = 0.2f;
  static constexpr const char* PLAY_LOC_KEY = "button_play";
  static constexpr const char* CONTINUE_LOC_KEY = "standard_text_continue";

  Platform::Handle<Platform::TextLabel> _titleText, _starsText, _progressText, _placeText, _timerText, _topText, _startText;
  Platform::Handle<ProgressBar> _progressBar;
  Platform::Handle<LeaderboardScrollView> _scrollView;
  Platform::Handle<Platform::CanvasGroup> _listGroup, _topGroup;
  Platform::Handle<Platform::SceneObject> _progressTooltip, _progressRewardTooltip, _progressRewardBox;
  Platform::Handle<Platform::TextLabel> _progressRewardTooltipText;
  // The chest layers: the progress chest and the place chest, each with its rewards, its opening
  // button ("YES" / "APPLY") and its taking button ("COLLECT" / "COLLECT_2").
  Platform::Handle<Platform::SceneObject> _progressRewardLayer, _participationRewardLayer;
  Platform::Handle<Platform::TextLabel> _progressLayerText, _participationLayerText, _participationLayerTitle;
  Platform::Handle<Platform::Button> _progressOpen, _progressCollect, _participationOpen, _participationCollect;
  std::vector<Platform::Handle<Platform::Button>> _lockableButtons;
  Platform::Handle<Platform::TextLabel> _playButtonText;
  bool IsAnimationsEnded = false;

  std::string ClassName() const override { return kClassName; }
  // A tap beside the dialog closes it only once its steps are shown: a chest that waits is never
  // skipped (a touch that takes a tip away over the dialog closed it, its place chest unpaid).
  bool canBeClosedByShadowTap() const override { return step_ == Step::Ended; }
  // What the labels show, for the player's eyes and the tests.
  std::string Shown() const;

  // The controls' operations, run by the contests' mediators.
  void ShowProgressTooltip();
  void ShowProgressRewardTooltip();
  void ShowProgressReward();
  void ShowParticipationReward();
  void CollectProgressReward();
  void CollectParticipationReward();
  void SetLockButtons(bool interactable);
  // The developer panel's test motions of the list: one row moved by a random step (−4 to 3, kept
  // inside the list) after a jump to it; the same over and over until stopped.
  void AdminChangeTwoRandomPlaces();
  void AdminChainChangingTwoRandomPlaces(bool start);
  int32_t AdminMoves() const { return adminMoves_; }
  // What the showing has reached, for the tests: a chest waits in its layer, its rewards shown.
  enum class Step { Opening, ProgressChest, Moving, PlaceChest, Ended };
  Step step() const { return step_; }
  bool ChestOpened() const { return chestOpened_; }
  int32_t NowPlace() const { return nowPlace_; }
  // The list row the player's row stands at now (moves during the place animation).
  int32_t ShownPlayerRow() const;

 protected:
  void OnSetData() override;
  void Show() override;
  void Update() override;
  void OnDestroy() override;

 private:
  Platform::Routine ShowingRoutine();
  Platform::Routine ProgressRoutine();
  Platform::Routine PlaceRoutine();
  Platform::Routine PointsRoutine();
  Platform::Routine TopPlacesRoutine();
  Platform::Routine EndRoutine();
  Platform::Routine MoveRow(int32_t from, int32_t to, float seconds);
  Platform::Routine AdminChain();
  Platform::Routine Fade(Platform::Handle<Platform::CanvasGroup> group, float to, float seconds);
  void WriteLabels();
  void FillTop(const std::vector<TournamentPlayerData>& rows);
  void BuildList(int32_t playerRow);
  int32_t MaxProgress() const;
  bool AllRewardsGot() const;
  std::vector<RewardData> CurrentProgressReward() const;
  void SetBar(int32_t value, int32_t total, bool animated);
  int32_t nowPlace_ = -1;
  Step step_ = Step::Opening;
  bool eventEnded_ = false;
  bool chestOpened_ = false;
  bool chestTaken_ = false;
  bool hintSeen_ = false;
  float tooltipSeconds_ = 0;
  Platform::RoutineHandle showing_, adminMove_;
  int32_t adminMoves_ = 0;
};

// The contests' shared buttons, heard by either contest's mediator: the tooltips ("NO", "OK"), the
// filled chest opened ("YES") and taken ("COLLECT", paid by `payChest`), the place chest opened
// ("APPLY") and taken ("COLLECT_2", paid by `payPlace`); each chest is paid only while the dialog
// shows it opened. False for any other action, which is the mediator's own.
bool HandleStarContestAction(EndlessLevelsDialog& dialog, const std::string& action, const std::function<void()>& payChest,
                             const std::function<void()>& payPlace);

// A text of the contests' views: placed at (x, y) in `parent`, in `ink`, letting taps through.
Platform::TextLabel* StarContestText(Platform::SceneObject& parent, const char* name, float x, float y, float w, float h,
                                     float size, bool bold, Platform::Color ink);

namespace EndlessLevelsViewTemplates {
void Register();
}  // namespace EndlessLevelsViewTemplates

}  // namespace Tillbrook::Game
