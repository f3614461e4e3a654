#pragma once
// The player's league, Wood up to Diamond: each time a leaderboard contest stops it moves one step
// up or down within its ends. A change is kept as waiting to be shown (needShow) until the change
// dialog has appeared (OnChangeLeagueShown); every change is reported as "leagueChanged".
#include <cstdint>
#include <functional>
#include <memory>

#include "data/DataTypes.h"

namespace Corvanta::Analytics {
class HACustomEvent;
}

namespace Tillbrook::Game {

class UserLeagueData;

class LeaguesManager {
 public:
  LeaguesManager(std::function<std::shared_ptr<UserLeagueData>()> record,
                 std::function<void(const Corvanta::Analytics::HACustomEvent&)> send)
      : record_(std::move(record)), send_(std::move(send)) {}
  virtual ~LeaguesManager() = default;

  std::shared_ptr<UserLeagueData> Data() const { return record_ ? record_() : nullptr; }
  bool NeedToShow() const;
  LeagueType CurrentLeague() const;
  LeagueType PreviousLeague() const;
  virtual void OnTournamentComplete(bool upgrade, int32_t place);
  void Upgrade(int32_t place);
  void Downgrade(int32_t place);
  void ChangeLeagueAndSendAnalytic(LeagueType newLeague, int32_t place);
  // The change dialog has appeared.
  void OnChangeLeagueShown();

 private:
  std::function<std::shared_ptr<UserLeagueData>()> record_;
  std::function<void(const Corvanta::Analytics::HACustomEvent&)> send_;
};

}  // namespace Tillbrook::Game
