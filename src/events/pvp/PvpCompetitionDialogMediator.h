#pragma once
// The duel event dialog's controller. It builds the dialog's record from the duel event (the
// board, the streak and its chest, the price, the cool-down, the run's time), and turns the
// dialog's buttons into the duel event's operations:
//  - the play button: with the cool-down running the reset pop-up opens; without the coins the
//    coin shop opens; else the search plays for a time drawn from the configuration's range and
//    then, online, the opponent is prepared (the identity this dialog took from the duel rotation),
//    shown, and the duel starts through the duel event's round starter. Offline at the search's end,
//    the lost-connection pop-up opens and no duel starts. A build without a duel round says so and
//    starts nothing;
//  - the practice button starts the tutorial duel at no price;
//  - the reset pop-up ends the cool-down, free for the first duels of a run and then for coins
//    ("ResetPvpTimer"), the charge and the end in one write;
//  - the streak chest's cards open in the chest's order; the collect button pays the opened cards
//    and clears the chest in one write; the board chest of a stopped run opens and pays likewise;
//  - the edit button opens the profile editor, whose changes the player's cards take over.
// Every action first completes the dialog's tutorial step and marks the points won since the
// last visit as shown. When the run's time runs out while the dialog is open, the end flow plays
// in it (a search under way is cancelled first).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "accounts/PlayerAvatar.h"
#include "data/Knowledge.h"
#include "events/pvp/PvpCompetitionDialog.h"
#include "events/pvp/PvpDialogRules.h"
#include "liveops/kits/leaderboards/BotsProfile.h"
#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"
#include "ui/framework/BaseDialogMediator.h"

namespace Platform {
class RandomGenerator;
}

namespace Tillbrook::Game {

class GameSessionModel;
class PvpCompetitionManager;
class UIHideComponent;

// The cool-down after a lost duel as its widgets read it: the record's defeat time, the
// configuration's length and the duels' clock.
PvpCoolDownSource CoolDownSourceOf(std::weak_ptr<PvpCompetitionManager> manager);

// What the dialog is made with beside the duel event (the composition root gives the game's).
struct PvpDialogServices {
  // The player's own card: picture, name, country, social id while logged in, rank (the points are
  // the dialog's).
  std::function<PlayerAvatarData()> playerCard;
  // Whether a duel can be played now: the game server is reached, or the game plays without one.
  std::function<bool()> isOnline;
  // The free levels the player holds, and the completed map levels (the learning events').
  std::function<int32_t()> freeLevels;
  std::function<int32_t()> completedLevels;
  // The HUD's coin counter's hiding on the screen under the dialog (none: none).
  std::function<Platform::Handle<UIHideComponent>()> coinsCounter;
  // The profile editor, shown forced; none: the edit button opens nothing.
  std::function<std::shared_ptr<IBaseDialogMediator>()> profileEditor;
  // Subscribes to the linking of the player's account to the social network (the cards take its
  // picture then); none: no such notice.
  std::function<Platform::Subscription(std::function<void()>)> onSocialLinked;
  // The search's time is drawn from it (the game's global source when none).
  Platform::RandomGenerator* random = nullptr;
};

class PvpCompetitionDialogMediator : public BaseDialogMediator<PvpCompetitionDialog, PvpCompetitionDialogData> {
 public:
  PvpCompetitionDialogMediator(std::weak_ptr<PvpCompetitionManager> manager, PvpDialogServices services, bool autoShow,
                               bool needToShowEndingFlow);
  ~PvpCompetitionDialogMediator() override;

  void ShowDialog() override;
  void ShowForcedDialog() override;
  void ActionHandler(const std::string& action) override;
  PvpCompetitionDialogData GetData() override;
  void Destroy() override;

  void OnPause(bool pauseStatus);
  void OnAvatarChanged();
  int32_t MaxPickableCards() const;
  void LogButtonPressResult(const std::string& result) const;

  // The search's state, for the tests.
  enum class Search { Idle, Searching, Found, Offline, Cancelled, Unavailable };
  Search search() const { return search_; }
  const BotData& botData() const { return _botData; }
  bool HasTutorialOpponent() const { return _hasTutorialOpponent; }
  std::optional<Knowledge> TutorialKnowledge() const { return _tutorialKnowledge; }
  bool EndFlowScheduled() const { return _endEventRoutine.IsRunning(); }

 private:
  std::shared_ptr<PvpCompetitionManager> Manager() const { return manager_.lock(); }
  void AfterShow();
  PlayerAvatarData PlayerCard() const;
  PlayerAvatarData OpponentCard() const;
  void CompleteActiveTutorialStep();
  void Learn(Knowledge knowledge, bool report);
  bool Knows(Knowledge knowledge) const;
  void LookForOpponent();
  void StartTutorialLevel();
  void AboardLooking();
  void ResetTimer();
  void ClosePopup(bool resetTimer);
  void CollectLeaderboardsReward();
  void OnClickRewardCard(const std::string& action);
  void CollectStreakReward();
  void EditProfile();
  void ShowEndFlow();
  void StopSearch();
  void SendPopupOpened(const std::string& suffix);
  void SendPopupClosed(const std::string& suffix) const;
  // Starts the routine on the dialog while it is in sight; false (nothing started) otherwise.
  bool StartOnDialog(Platform::Routine routine, Platform::RoutineHandle& handle, const char* name);
  Platform::Routine LookingForOpponent(float delay, std::shared_ptr<GameSessionModel> gameSessionModel);
  Platform::Routine TutorialLooking();
  Platform::Routine PlayOnDialog(Platform::Routine routine);
  void HandCoverThePlayers() const;

  std::weak_ptr<PvpCompetitionManager> manager_;
  PvpDialogServices services_;
  Platform::RoutineHandle _lookingForOpponentRoutine, _endEventRoutine, _popupRoutine;
  bool _hasTutorialOpponent = false;
  std::optional<Knowledge> _tutorialKnowledge;
  BotData _botData;
  int64_t _popupTimeOpened = 0;
  bool _needToShowEndingFlow = false;
  std::shared_ptr<IBaseDialogMediator> _customizationDialogMediator;
  Platform::HandlerId editorDone_ = 0;
  Platform::Subscription pause_, linked_;
  Search search_ = Search::Idle;
};

}  // namespace Tillbrook::Game
