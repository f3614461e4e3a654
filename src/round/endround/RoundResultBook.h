#pragma once
// The second job of the end of a regular round: booking its result into the player's record, once,
// when the outcome is decided. A round ends once: the first end (the win, leaving, a bomb) takes
// it and every later one is refused. The result goes to the round record, the profile's run of
// wins and the live-ops events' end handlers, and is saved for the deal balance at once. The coins
// of a won round stay pending for the win dialog to book; a round torn down before they were
// booked (the application closed during the finale or on the dialog) books them then, so that a
// won round whose price was paid loses nothing.
#include <functional>
#include <memory>
#include <vector>

#include "game/table/GameResult.h"
#include "platform/engine/SceneObject.h"

namespace Tillbrook::Game {

class AccountantManager;
class EconomicManager;
class GameSessionModel;
class IHasInactiveEndGameHandler;
class LiveOpsManager;
class UserProfileData;

class RoundResultBook {
 public:
  RoundResultBook(std::shared_ptr<GameSessionModel> session, std::shared_ptr<UserProfileData> profile,
                  Platform::Handle<AccountantManager> ledger, Platform::Handle<EconomicManager> economicManager,
                  std::function<std::vector<IHasInactiveEndGameHandler*>()> inactiveEndGameHandlers,
                  const LiveOpsManager* liveOps = nullptr);

  // Takes the end of the round: false when it had ended already. `won`: the end is a win.
  bool TakeEnd(bool won);
  bool Ended() const { return ended_; }
  bool Won() const { return won_; }

  // The result type with the helpers the round used (extra cards, a wild card) counted.
  GameResultTypes ResultType(bool victory) const;
  // Sets the record's result; a victory raises the run of wins and tells the events the round
  // ended, any other result resets the run.
  void ApplyResult(GameSessionModel& session, GameResultTypes type);
  // The live-ops events' end handlers, once per round.
  void RunEndGameHandlers();
  // Saves the record's result for the deal balance.
  void SaveResult();

  // Books the won round's pending coins (the win dialog's collect); later calls book what was
  // kept pending since.
  void BookWinCoins();
  void DropCoins();
  // The round goes away: a won round's coins that are still pending are booked now.
  void OnTeardown();

 private:
  std::shared_ptr<GameSessionModel> session_;
  std::shared_ptr<UserProfileData> profile_;
  Platform::Handle<AccountantManager> ledger_;
  Platform::Handle<EconomicManager> economicManager_;
  std::function<std::vector<IHasInactiveEndGameHandler*>()> inactiveEndGameHandlers_;
  const LiveOpsManager* liveOps_ = nullptr;
  bool ended_ = false;
  bool won_ = false;
  bool endHandlersCalled_ = false;
  bool winCoinsBooked_ = false;
};

}  // namespace Tillbrook::Game
