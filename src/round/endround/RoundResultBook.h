#pragma once
// The second job of the end of a regular round: booking its result into the player's record, once,
// when the outcome is decided. A round ends once: the first end (the win, leaving, a bomb) takes
// it and every later one is refused. Everything the round's end changes in the profile is booked
// at that moment and lands as one write (a Booking holds the profile's writes while the end
// books): the round record's result, the run of wins, the last games kept for the deal balance,
// the level's progress and, for a win, the coins won, secured in the profile until the win dialog
// moves them to the balance, and the player status's XP of the win. A process killed at any moment after the decision keeps all
// of it; the finale and the dialogs only show it. A round torn down before its coins were collected (the application closed
// during the finale or on the dialog) books them then.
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
                  const LiveOpsManager* liveOps = nullptr, std::function<void(const GameSessionModel&)> addProgress = nullptr);

  // While one lives, the profile's changes are announced (and written) once, when it goes.
  class Booking {
   public:
    explicit Booking(std::shared_ptr<UserProfileData> profile);
    ~Booking();
    Booking(const Booking&) = delete;
    Booking& operator=(const Booking&) = delete;

   private:
    std::shared_ptr<UserProfileData> profile_;
  };
  Booking Hold() const { return Booking(profile_); }

  // Takes the end of the round: false when it had ended already. `won`: the end is a win.
  bool TakeEnd(bool won);
  bool Ended() const { return ended_; }
  bool Won() const { return won_; }

  // The result type with the helpers the round used (extra cards, a wild card) counted.
  GameResultTypes ResultType(bool victory) const;
  // Sets the record's result; a victory raises the run of wins, earns the win's XP and tells the
  // events the round ended, any other result resets the run.
  void ApplyResult(GameSessionModel& session, GameResultTypes type);
  // The live-ops events' end handlers and their in-level parts (a win books the parts' hauls into
  // their events), once per round.
  void RunEndGameHandlers();
  // Saves the record's result for the deal balance.
  void SaveResult();
  // Books the level's progress: the round's stars join the stars the map will fly in, the map's
  // progress counts the round, and the profile no longer marks a level as started.
  void BookProgress(int32_t stars);
  // The levels the player had played before this round was booked (the analytics of a first level).
  int32_t PlayedLevelsBefore() const;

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
  std::function<void(const GameSessionModel&)> addProgress_;
  bool ended_ = false;
  bool progressBooked_ = false;
  int32_t playedLevelsBefore_ = -1;
  bool won_ = false;
  bool endHandlersCalled_ = false;
  bool winCoinsBooked_ = false;
};

}  // namespace Tillbrook::Game
