#pragma once
// The duel event's main dialog (its controller: events/pvp/PvpCompetitionDialogMediator.h): the
// player's card and points, the win streak's bar toward the streak chest, the play button with the
// duel's price (its regular, practice and cool-down states), the time left in the run and the
// run's board. Each first opening plays what changed since the last one: the streak bar fills with
// the new points (a full bar opens the streak chest's layer, and empties once the chest is taken),
// then the player's row moves up the board to its new place; at the run's end the board's tip and
// the place chest follow. A search for an opponent plays on the start cover inside the dialog
// (looking, found, or cancelled back to the dialog).
//
// Its buttons report the names of PvpCompetitionDialogActions; a chest card reports "SelectCard_"
// and its index. A tap beside the dialog never closes it.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "accounts/PlayerAvatar.h"
#include "data/EventRecords.h"
#include "data/Knowledge.h"
#include "data/PvpCompetitionData.h"
#include "events/pvp/PvpCoolDownWidgets.h"
#include "liveops/kits/leaderboards/BotsProfile.h"
#include "liveops/kits/leaderboards/LeaderboardRows.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "ui/framework/BaseDialog.h"

namespace Platform {
class ClipPlayer;
class TextLabel;
}  // namespace Platform

namespace Tillbrook::Game {

class LeaderboardScrollItemView;
class LeaderboardScrollView;
class LoadingScreenPvpStartCoverComponent;
class PointsStreakRewardLayer;
class ProgressBar;
class PvpConnectionPopup;
class PlayerAvatarWithMultipleNames;
class PvpPlayersBlock;
class RewardLayer;
class UIHideComponent;

struct PvpCompetitionDialogData {
  bool IsFirstShow = false;
  std::vector<RewardData> LeaderboardRewards;
  bool IsEventOver = false;
  Platform::Vector3 CoverLossyScale{1, 1, 1};
  TournamentPlayerData LeaderboardPlayerData;
  ::Tillbrook::Game::BotData BotData;
  int32_t ResetTimerPrice = 0;
  bool FreeResetTimer = false;
  int32_t LevelPrice = 0;
  int32_t FreeLevels = 0;
  ::Tillbrook::Game::PlayerAvatarData PlayerAvatarData;
  std::optional<Knowledge> TutorialKnowledge;
  bool HasTutorialOpponent = false;
  int32_t PrevPlayerProgress = 0;
  int32_t PlayerProgress = 0;
  std::vector<TournamentPlayerData> LeaderboardData;
  std::function<std::vector<RewardData>(int32_t place)> RewardByPlace;
  std::function<int32_t(int32_t place)> BoxByPlace;
  int32_t PointsStreak = 0;
  int32_t PendingPoints = 0;
  int32_t PointsStreakTarget = 0;
  std::vector<RewardData> StreakRewards;
  IdRewardMap AlreadyPickedPointsStreakRewards;
  int32_t MaxPickableCards = 0;
  // The HUD's coin counter's hiding (none without a counter on the screen).
  Platform::Handle<UIHideComponent> CoinsCounterManager;
  // Read anew at each use: the cool-down, the run's seconds left.
  std::function<bool()> IsPvpOnTimer;
  std::function<int64_t()> SecondsLeft;
  PvpCoolDownSource CoolDown;
};

class PvpCompetitionDialog : public TypedBaseDialog<PvpCompetitionDialogData> {
 public:
  using Data = PvpCompetitionDialogData;
  static constexpr const char* kClassName = "PvpCompetitionDialog";

  Platform::Event<bool> OnPause;
  // The price label of the play button: the price with its coin, or the free label.
  Platform::Handle<Platform::TextLabel> _price;
  Platform::Handle<Platform::SceneObject> _priceCoin;
  std::vector<Platform::Handle<Platform::ClipPlayer>> _mainParts;
  Platform::Handle<PvpButtonTimerState> _timerState;
  Platform::Handle<Platform::ClipPlayer> _startTutorialLevelHint, _startRealLevelHint, _leaderboardHint;
  Platform::Handle<Platform::SceneObject> _playButtonBlock, _tutorialPlayButtonBlock, _stopButtonBlock;
  Platform::Handle<Platform::SceneObject> _closeButton, _editButton;
  Platform::Handle<PvpConnectionPopup> ConnectionPopup;
  Platform::Handle<PvpResetTimerPopup> ResetTimerPopup;
  Platform::Handle<PointsStreakRewardLayer> StreakRewardLayer;
  Platform::Handle<RewardLayer> LeaderboardRewardLayer;
  // The notice that this build holds no duel round.
  Platform::Handle<Platform::ClipPlayer> _unavailableNotice;
  Platform::Handle<Platform::TextLabel> _eventTimerTextField;
  Platform::Handle<PlayerAvatarWithMultipleNames> _playerAvatar, _playerMainAvatar, _opponentAvatar, _tutorialOpponentAvatar;
  Platform::Handle<Platform::TextLabel> _playerScore, _playerMainScore, _opponentScore;
  Platform::Handle<PvpPlayersBlock> _playersBlock;
  Platform::Handle<Platform::SceneObject> _opponentPlaceholder;
  Platform::Handle<LeaderboardScrollView> _scrollView;
  Platform::Handle<LoadingScreenPvpStartCoverComponent> _pvpStartCover;
  Platform::Handle<Platform::TextLabel> _coverHeader;
  Platform::Handle<ProgressBar> _streakProgressBar;

  std::string ClassName() const override { return kClassName; }
  bool canBeClosedByShadowTap() const override { return false; }
  void Show() override;
  void Destroy() override;

  // --- what the controller asks ---
  void HideDialogForNextSceneStart();
  void SetLookingForOpponentState(const std::string& headerKey, const std::string& clip);
  void SetOpponent(const PlayerAvatarData& card);
  Platform::Routine SetOpponentFoundState(std::string headerKey);
  Platform::Routine CancelLookingForOpponent();
  void ResetModeTimer();
  void HideHints();
  Platform::Routine DoShowEndFlowAnimation(PvpCompetitionDialogData data);
  void ShowEndFlow(PvpCompetitionDialogData data);
  void UpdateUserProfile(const PlayerAvatarData& card);
  // Shows the notice that duels cannot be played in this build (its close button hides it again).
  void ShowUnavailableNotice();
  void HideUnavailableNotice();
  LeaderboardScrollItemView* GetPLayerScrollItemView() const;
  PvpPlayersBlock* GetPlayersBlock() const;

  // --- what it shows, for the player's eyes and the tests ---
  std::string TimerText() const;
  std::string StreakText() const;
  std::string PriceText() const;
  bool IsAnimationRunning() const { return _isAnimationRunning; }
  bool IsSearching() const;
  bool IsPlayBlockShown() const;
  bool IsTutorialPlayBlockShown() const;
  // The row the player's row stands at in the board now, and the points it shows.
  int32_t ShownPlayerRow() const;
  int32_t ShownPlayerPoints() const;

 protected:
  void OnSetData() override {}
  void Update() override;

 private:
  void TutorialView();
  void RegularView();
  void SetPlayBlocks(bool shown);
  void SetPrice();
  void InitScrollView(int32_t& prevPlaceIndex, int32_t& newPlaceIndex);
  Platform::Routine ShowAnimations(int32_t prevPlaceIndex, int32_t newPlaceIndex);
  Platform::Routine ShowStreakRewardAnimation();
  Platform::Routine ShowPlaceUpdatingAnimation(int32_t prevPlaceIndex, int32_t newPlaceIndex);
  Platform::Routine ShowEventCompleteAnimation();
  Platform::Routine HideHintsRoutine(Platform::Handle<Platform::ClipPlayer> tip);
  Platform::Routine HideParts();
  void ShowHintLater(const Platform::Handle<Platform::ClipPlayer>& tip);
  void OnFocus(bool focused);
  std::vector<LeaderboardItemData> rows_;
  bool _isReopen = false;
  bool _isTimeOver = false;
  bool _isAnimationRunning = false;
  Platform::RoutineHandle _hintRoutine, _mainAnimationFlowRoutine, _partsRoutine;
  Platform::Subscription focus_;
};

}  // namespace Tillbrook::Game
