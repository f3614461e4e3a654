#include "events/endless/EndlessLevelsDialog.h"

#include <algorithm>

#include "core/StringUtils.h"
#include "data/ProfileSubRecords.h"
#include "events/endless/EndlessLevelsManager.h"
#include "platform/render/TextLabel.h"
#include "resources/ObjectTemplate.h"
#include "ui/framework/FrameworkTemplates.h"

namespace Tillbrook::Game {

EndlessLevelsDialogData MakeEndlessLevelsDialogData(EndlessLevelsManager& m) {
  EndlessLevelsDialogData d;
  m.RefreshBots();
  const auto board = m.GetLeaderboardData();
  d.PlayerDatas = m.GetLOrderedPlayers();
  const int32_t stars = m.CurrentStarsAmount();
  const int32_t pending = m.CurrentPendingStarsAmount();
  const auto balance = m.BalanceConfig();
  d.MinStarsToEnter = balance ? balance->MinStarsToEnterTournament : 1;
  d.NeedToEndTournament = m.SecondsLeft() < 1 || m.NewGladesAvailable();
  d.IsScrollViewActive = stars - pending < d.MinStarsToEnter ? d.NeedToEndTournament : true;
  d.IsGotFirstStars = stars == pending && pending > 0;
  d.AllStars = stars;
  d.MAXProgress = m.ProgressMax();
  d.CurProgress = d.MAXProgress == 0 ? stars - pending : (stars - pending) % d.MAXProgress;
  d.PendingProgress = pending;
  d.PreviousLbPlace = board.LastShownLBPlace;
  d.CurrentPlace = board.userPlayer.place;
  d.NewGladesAvailable = m.NewGladesAvailable();
  d.IsAllRewardsGot = m.IsAllRewardsGot();
  d.CurTimer = m.SecondsLeft();
  return d;
}

void EndlessLevelsDialogMediator::PlayOut(EndlessLevelsManager& m) {
  PlayOutStarChests(m);
  const auto data = m.GetLeaderboardData();
  const auto rows = m.GetLOrderedPlayers();
  int32_t row = -1;
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].isUser) row = static_cast<int32_t>(i);
  m.ChangeShownTopPlaces(std::vector<TournamentPlayerData>(rows.begin(), rows.begin() + std::min<size_t>(rows.size(), 3)));
  m.ChangeLastShownPlace(row, row + 1);
  if (m.SecondsLeft() >= 1 && !m.NewGladesAvailable()) return;
  const auto balance = m.BalanceConfig();
  if (m.CurrentStarsAmount() >= (balance ? balance->MinStarsToEnterTournament : 1)) m.ApplyParticipationReward(nullptr);
  if (m.NewGladesAvailable()) {
    m.CloseByNewGlade();
    return;
  }
  m.RestartEvent();
}

void EndlessLevelsDialogMediator::ActionHandler(const std::string&) {
  if (const auto m = manager_.lock()) PlayOut(*m);
  CloseDialog();
}

EndlessLevelsDialogData EndlessLevelsDialogMediator::GetData() {
  const auto m = manager_.lock();
  return m ? MakeEndlessLevelsDialogData(*m) : EndlessLevelsDialogData{};
}

std::shared_ptr<IBaseDialogMediator> EndlessLevelsManager::GetMediator() {
  // The manager lives as long as the live-ops module that made it, which owns it by a shared pointer.
  std::shared_ptr<EndlessLevelsManager> self(alive_, this);
  return std::make_shared<EndlessLevelsDialogMediator>(std::weak_ptr<EndlessLevelsManager>(self));
}

}  // namespace Tillbrook::Game
