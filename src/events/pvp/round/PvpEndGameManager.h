#pragma once
// The end of a duel on the duel screen: the regular round's end (its detection of a cleared field,
// its booking, its win and lose sequences) with the duel's rules deciding when and how it ends
// (PvpDuelEnding). It tells the ending every finish it sees: the player's field cleared once the
// cards have landed, the player's request from the HUD's end button, the opponent's finish, the
// grace time over, the connection lost and back; the ending writes the result and the rewards, and
// asks this screen part to play the win, the defeat or the leave after a disconnection.
//
// A duel pays nothing for the deck's unused cards and no regular win reward; after its finale, won
// or lost, the duel's result dialog shows the outcome over the map, where the duel event takes the
// result over. A duel lost by a disconnection goes back to the map without it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "accounts/PlayerAvatar.h"
#include "events/pvp/PvpDuelEnding.h"
#include "events/pvp/round/PvpConnectionChecker.h"
#include "round/endround/GUIEndGameManager.h"
#include "round/endround/LeaveGameScreenHandler.h"
#include "round/endround/RadevoEndGameManager.h"

namespace Platform {
class RandomGenerator;
}

namespace Tillbrook::Game {

class PvpCompetitionManager;
class PvpModeManager;

// The duel's leave handler: the regular one, named for the duel's flows.
class PvpLeaveGameScreenHandler : public LeaveGameScreenHandler {
 public:
  using LeaveGameScreenHandler::LeaveGameScreenHandler;
  std::string ClassName() const override { return "PvpLeaveGameScreenHandler"; }
};

class PvpEndGameManager : public RadevoEndGameManager, public IPvpDuelScreen, public IPvpFinisher {
 public:
  static constexpr const char* DIALOG_TITLE = "pvp_leave_game_dialog_header";
  static constexpr const char* DIALOG_TEXT = "pvp_leave_game_dialog_desc";

  PvpEndGameManager(std::shared_ptr<GameSessionModel> gameSessionModel, std::shared_ptr<CardStorage> cardStorage,
                    std::shared_ptr<CoinsManager> coinsManager, std::shared_ptr<RadevoStreakManager> streakManager,
                    std::shared_ptr<StreakAnimationManager> streakAnimationManager,
                    std::shared_ptr<CardsAnimationManager> cardsAnimationManager,
                    std::shared_ptr<GameBalanceManager> gameBalanceManager, ActionManager* actionManager,
                    RoutineHostHandle routineHost, RoundEndServices services, std::shared_ptr<PvpModeManager> pvpManager,
                    std::shared_ptr<PvpCompetitionManager> duels, PvpConnection connection,
                    Platform::RandomGenerator* random = nullptr);
  ~PvpEndGameManager() override;

  // ---- the finishes ----
  void TryFinishGame(PvpFinishGameType type) override;
  void OnTimeIsOver();
  void OnConnectionChanged(bool isOnline);
  const PvpDuelEnding* Ending() const { return ending_.get(); }

  // ---- the regular round's end, as a duel has it ----
  void OnLastCardWasDropped() override;
  void AddRewardForUnusedCards(const CardList& unusedCards, int32_t startedCoins, int32_t startedCurrencyPoints,
                               std::vector<RewardForUnusedCardModel>& rewardsForUnusedCards) override {}
  void AddCoinsForUnusedCards() override {}
  bool TryShowFtue(const std::vector<RewardForUnusedCardModel>&) override { return false; }
  void ApplyWinRewards() override {}
  // The duel's result dialog (after a win and after a loss), which takes the player to the map; none
  // before the duel is complete.
  std::shared_ptr<IBaseDialogMediator> CreateGameWinDialog() override;
  // The player as the result dialog shows him.
  void SetPlayerCard(std::function<PlayerAvatarData()> playerCard) { playerCard_ = std::move(playerCard); }
  void OnFinalLoseSceneCompleted() override;
  // The player leaves the duel from the HUD's menu: a defeat, as a player who left.
  void GoToMap() override;
  void SaveDataAndLeaveGameScreen() override;
  void Destroy() override;

  // ---- what the ending asks of the duel on screen ----
  int32_t PlayerFieldCards() const override;
  int32_t OpponentFieldCards() const override;
  int32_t LevelCards() const override;
  void StopDuel() override;
  void StartEndTimer(float seconds, PvpFinishGameType type, bool isPlayerLeader, std::function<void()> onTimeOver) override;
  std::function<void()> CallLater(float seconds, std::function<void()> call) override;
  void StopRoundAnimations() override;
  GameResultTypes ResultTypeFor(bool victory) const override;
  // Each running event that pays for duels gets its in-level part, with what the duel paid it as
  // the part's haul (none after a defeat); the round's booking of the win then pays each haul into
  // its event once, in the round's write, as it pays a level's. The parts take no part in the
  // duel's table: they only carry the haul.
  void HandOverToEvents(const LevelRewards& rewards, bool victory) override;
  // The parts made for the events at the duel's end.
  const std::vector<std::shared_ptr<LiveOpsGameManager>>& EventParts() const { return eventParts_; }
  void PlayVictory() override;
  void PlayDefeat() override;
  void LeaveAfterDisconnection() override;

 protected:
  const char* LeaveQuestionTitle() const override { return DIALOG_TITLE; }
  const char* LeaveQuestionText() const override { return DIALOG_TEXT; }
  std::shared_ptr<LeaveGameScreenHandler> CreateLeaveGameScreenHandler() override;

 private:
  std::shared_ptr<PvpModeManager> _pvpManager;
  std::shared_ptr<PvpCompetitionManager> duels_;
  std::unique_ptr<PvpDuelEnding> ending_;
  PvpConnection connection_;
  std::function<PlayerAvatarData()> playerCard_;
  Platform::HandlerId connectionHandler_ = 0;
  std::vector<std::shared_ptr<LiveOpsGameManager>> eventParts_;
  bool pvpDestroyed_ = false;
};

// The HUD's end button in a duel: offered once the deck is used up, as the regular one; a tap asks
// to end the duel (the opponent gets its grace time) and the button goes for the rest of the duel.
class GUIPvpEndGameManager : public GUIEndGameManager {
 public:
  void OnAddedAction(const BaseAction::ActionPtr& action) override;
  bool OnClick() override;
  bool IsButtonDisabled() const override { return false; }
  void Destroy() override;
  bool IsClicked() const { return _isClicked; }

 private:
  bool _isClicked = false;
};

}  // namespace Tillbrook::Game
