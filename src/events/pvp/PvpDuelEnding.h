#pragma once
// The end of a duel and its result: when the duel is over, who won, the stars, and what it pays.
// The duel screen's end-game manager owns one for its round and tells it every finish it sees (the
// player's field cleared, a side giving up, the grace time over, the connection lost and back);
// this model decides and writes the result, the reason and the stars into the round's record,
// books a won duel's coins, and asks the screen (IPvpDuelScreen) for what is shown.
//
// Finishes: the first one (PlayerCollectedAllCards ends at once; PlayerDecision grants the
// opponent the end timer, and the opponent accepts after a draw from its acceptance range;
// OpponentDecision grants the player the end timer; OpponentCollectedAllCards ends at once) is
// remembered, and it decides a tie; a second finish (the player clearing his field or giving up in
// the opponent's grace time, the acceptance, the timer's end) ends the duel. A finish that ends the
// duel while the connection is lost waits until it is back. A lost connection ends it at once as a
// defeat. The result is written once.
//
// Winner: a disconnection loses; equal scores win for the side that did not give up first (the
// player wins when he asked to end first); otherwise the side with fewer field cards wins. Stars:
// the highest grade reached by the winner's score (the player's after a victory, the opponent's
// after a defeat) as a share of the level's cards, 1 at least.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "data/GameResult.h"
#include "events/pvp/PvpCompetitionManager.h"
#include "liveops/LiveOpsInterfaces.h"

namespace Platform {
class RandomGenerator;
}

namespace Tillbrook::Game {

class GameSessionModel;

enum class PvpFinishGameType : int32_t {
  None = 0,
  PlayerCollectedAllCards = 1,
  PlayerDecision = 2,
  OpponentCollectedAllCards = 3,
  OpponentDecision = 4,
  Disconnected = 5,
  TimeOut = 6,
};

// The round record's reason of a finish.
GameResultReasonTypes FinishGameTypeToReasonTypes(PvpFinishGameType type);

// What the ending asks of the duel on screen (the duel screen's end-game and mode managers).
class IPvpDuelScreen {
 public:
  virtual ~IPvpDuelScreen() = default;
  virtual int32_t PlayerFieldCards() const = 0;
  virtual int32_t OpponentFieldCards() const = 0;
  // The cards of the level (both tables play the same layout).
  virtual int32_t LevelCards() const = 0;
  // Stops the opponent, the end timer and the status pop-ups, and keeps the opponent's score.
  virtual void StopDuel() = 0;
  // Shows the end timer of a finish for `seconds`; `onTimeOver` (none for the player's own
  // request) runs when it has run out.
  virtual void StartEndTimer(float seconds, PvpFinishGameType type, bool isPlayerLeader, std::function<void()> onTimeOver) = 0;
  // Runs `call` after `seconds` of the duel; the answer cancels it (safe to call after it ran).
  virtual std::function<void()> CallLater(float seconds, std::function<void()> call) = 0;
  // Stops and clears the round's streak and card animations.
  virtual void StopRoundAnimations() = 0;
  // The record's result of a victory or a defeat (with the booster variants when the player used
  // extra cards or a wild card).
  virtual GameResultTypes ResultTypeFor(bool victory) const = 0;
  // The events' in-level parts get what the duel paid them (their amount after a victory, 0 after a
  // defeat); after a victory the events with collectables book what was collected.
  virtual void HandOverToEvents(const LevelRewards& rewards, bool victory) = 0;
  // The round's win sequence, lose sequence, or the leave after a disconnection; each ends with
  // the duel's result dialog or the map.
  virtual void PlayVictory() = 0;
  virtual void PlayDefeat() = 0;
  virtual void LeaveAfterDisconnection() = 0;
};

class PvpDuelEnding {
 public:
  // `random`: the game's global generator when none.
  PvpDuelEnding(PvpCompetitionManager& manager, std::shared_ptr<GameSessionModel> gameSessionModel, IPvpDuelScreen& screen,
                Platform::RandomGenerator* random = nullptr);
  ~PvpDuelEnding();
  PvpDuelEnding(const PvpDuelEnding&) = delete;
  PvpDuelEnding& operator=(const PvpDuelEnding&) = delete;

  // The player's field and next patterns are empty; `cardsStillMoving`: the card queue still plays
  // or holds a drop, and the screen calls again once it has played it.
  void OnLastCardWasDropped(bool cardsStillMoving);
  void TryFinishGame(PvpFinishGameType type);
  // The grace time (or the opponent's acceptance) is over.
  void OnTimeIsOver();
  void OnConnectionChanged(bool isOnline);
  // The player leaves the duel from the HUD.
  void OnPlayerLeaves();

  // The stars of a score: the highest of the grades (percent of the level's cards) it reaches, 1
  // at least.
  static int32_t StarsFor(int32_t score, int32_t levelCards, const std::vector<int32_t>& grades);
  // The stars of the duel's winner now.
  int32_t GetStarAmount(bool victory) const;

  bool IsCompleted() const { return isCompleted_; }
  bool IsVictory() const { return victory_; }
  PvpFinishGameType FirstFinish() const { return firstFinishGameType_; }
  PvpFinishGameType LastFinish() const { return lastFinishGameType_; }
  PvpFinishGameType PendingFinish() const { return pendingFinishGameType_; }
  GameResultReasonTypes Reason() const { return reasonType_; }
  // The result rows of the completed duel: coins, stars, then every paying event's.
  const std::vector<PvpResultRow>& ResultRows() const { return rewardList_; }
  const LevelRewards& Rewards() const { return rewards_; }

 private:
  void Complete();
  void ApplyRewards(bool victory, int32_t stars);
  void StopAcceptance();
  bool IsPlayerLeader() const;
  Platform::RandomGenerator& Random() const;

  PvpCompetitionManager& manager_;
  std::shared_ptr<GameSessionModel> session_;
  IPvpDuelScreen& screen_;
  Platform::RandomGenerator* random_;
  PvpFinishGameType firstFinishGameType_ = PvpFinishGameType::None;
  PvpFinishGameType lastFinishGameType_ = PvpFinishGameType::None;
  PvpFinishGameType pendingFinishGameType_ = PvpFinishGameType::None;
  std::function<void()> cancelAcceptance_;
  bool isCompleted_ = false;
  bool isOnline_ = true;
  bool victory_ = false;
  GameResultReasonTypes reasonType_ = GameResultReasonTypes::NONE;
  std::vector<PvpResultRow> rewardList_;
  LevelRewards rewards_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Tillbrook::Game
