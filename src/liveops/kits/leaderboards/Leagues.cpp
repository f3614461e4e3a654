/*
 * Moves the player's league one step after a contest and keeps the result in a record fetched anew
 * on each call. Both directions end in ChangeLeagueAndSendAnalytic, which stores the step, raises
 * needShow and reports it; OnChangeLeagueShown lowers needShow again. Without a record the league
 * reads as Wood and nothing is written.
 */
#include "liveops/kits/leaderboards/Leagues.h"

#include "data/ProfileSubRecords.h"
#include "liveops/kits/leaderboards/TournamentAnalytics.h"

namespace Tillbrook::Game {

bool LeaguesManager::NeedToShow() const {
  const auto d = Data();
  return d && d->needShow;
}

LeagueType LeaguesManager::CurrentLeague() const {
  const auto d = Data();
  return d ? d->currentLeague : LeagueType::Wood;
}

LeagueType LeaguesManager::PreviousLeague() const {
  const auto d = Data();
  return d ? d->previousLeague : LeagueType::Wood;
}

void LeaguesManager::OnTournamentComplete(bool upgrade, int32_t place) {
  if (upgrade)
    Upgrade(place);
  else
    Downgrade(place);
}

void LeaguesManager::Upgrade(int32_t place) {
  const LeagueType current = CurrentLeague();
  // At Diamond the record stays untouched, so no old change is shown again and no event goes out.
  if (!Data() || current >= LeagueType::Diamond) return;
  ChangeLeagueAndSendAnalytic(static_cast<LeagueType>(static_cast<int32_t>(current) + 1), place);
}

void LeaguesManager::Downgrade(int32_t place) {
  const LeagueType current = CurrentLeague();
  if (!Data() || current <= LeagueType::Wood) return;
  ChangeLeagueAndSendAnalytic(static_cast<LeagueType>(static_cast<int32_t>(current) - 1), place);
}

void LeaguesManager::ChangeLeagueAndSendAnalytic(LeagueType newLeague, int32_t place) {
  const auto d = Data();
  if (!d) return;
  // Must come before the next line, which overwrites the league being left.
  d->previousLeague = d->currentLeague;
  d->currentLeague = newLeague;
  if (d->previousLeague != d->currentLeague) d->needShow = true;
  d->Notify();
  if (send_) send_(TournamentAnalytics::LeagueChanged(newLeague, place));
}

void LeaguesManager::OnChangeLeagueShown() {
  const auto d = Data();
  if (!d) return;
  d->needShow = false;
  d->Notify();
}

}  // namespace Tillbrook::Game
