/*
 * Fills the star contests' dialog with one snapshot of the round's numbers plus callbacks that go
 * back to the manager for live values and for the changes the dialog makes. The snapshot is taken
 * only after the bots are refreshed, and the restart callback takes a new one through the same
 * function once a round has been restarted. PlayOut goes through the same steps with no dialog at
 * all, and the mediator turns button actions into payments or into closing the dialog. The
 * mediator holds the manager weakly, so with the manager gone it ignores actions and gives default
 * data.
 */
#include "events/endless/EndlessLevelsDialog.h"

#include <algorithm>

#include "core/StringUtils.h"
#include "data/ProfileSubRecords.h"
#include "events/endless/EndlessLevelsManager.h"
#include "platform/render/TextLabel.h"
#include "resources/ObjectTemplate.h"
#include "ui/framework/DialogButtonActionTypes.h"
#include "ui/framework/FrameworkTemplates.h"

namespace Tillbrook::Game {

EndlessLevelsDialogData MakeEndlessLevelsDialogData(EndlessLevelsManager& m) {
  EndlessLevelsDialogData d;
  // The refresh comes before the reads so that the board and the ordered rows below describe the
  // same standings.
  m.RefreshBots();
  const auto board = m.GetLeaderboardData();
  d.PlayerDatas = m.GetLOrderedPlayers();
  const auto* record = m.Record();
  if (record && record->lastShownTopPlaces && !record->lastShownTopPlaces->empty())
    d.LastShownTopPlaces = *record->lastShownTopPlaces;
  else
    d.LastShownTopPlaces.assign(EndlessLevelsDialog::kTopRows, TournamentPlayerData{});
  const int32_t stars = m.CurrentStarsAmount();
  const int32_t pending = m.CurrentPendingStarsAmount();
  const auto balance = m.BalanceConfig();
  d.MinStarsToEnter = balance ? balance->MinStarsToEnterTournament : 1;
  d.YellowBoxLastRewardPlace = balance ? balance->BIG_BOX_LAST_REWARD_PLACE : 0;
  d.GreenBoxLastRewardPlace = balance ? balance->BOX_LAST_REWARD_PLACE : 0;
  d.NeedToEndTournament = m.SecondsLeft() < 1 || m.NewGladesAvailable();
  // The round's stars include the pending ones, so only the difference is confirmed. With a
  // minimum of 1, 3 stars of which 3 are pending leave 0 confirmed, and the list is active only if
  // the contest has to end.
  d.IsScrollViewActive = stars - pending < d.MinStarsToEnter ? d.NeedToEndTournament : true;
  d.IsGotFirstStars = stars == pending && pending > 0;
  d.AllStars = stars;
  d.MAXProgress = m.ProgressMax();
  // The bar shows confirmed stars within the current chest: 27 stars with 5 pending and a target
  // of 20 give 22 % 20 = 2. A target of 0 would divide by zero, so the plain difference is used
  // then.
  d.CurProgress = d.MAXProgress == 0 ? stars - pending : (stars - pending) % d.MAXProgress;
  d.PendingProgress = pending;
  d.PreviousLbPlace = board.LastShownLBPlace;
  d.PreviousLbPoints = record ? record->lastShownLBPoints : 0;
  d.CurrentPlace = board.userPlayer.place;
  d.LastShownActualPlace = record ? record->lastShownActualPlace : 0;
  d.NewGladesAvailable = m.NewGladesAvailable();
  d.IsRestartOnEnd = true;
  d.IsLevelStartByDialog = m.services().levelStartByDialog && m.services().levelStartByDialog();
  d.IsAllRewardsGot = m.IsAllRewardsGot();
  d.CurTimer = m.SecondsLeft();
  // The manager lives as long as the live-ops module that owns it; the dialog closes before.
  EndlessLevelsManager* e = &m;
  d.GetMaxProgress = [e] { return e->ProgressMax(); };
  d.ProgressReward = [e] { return e->ProgressReward(); };
  d.PlaceReward = [e] { return e->UsersRewardsByPlace(); };
  d.RewardByPlace = [e](int32_t place) { return e->RewardsByPlace(place); };
  d.BoxByPlace = [](int32_t place) { return EndlessLevelsManager::BoxByPlace(place); };
  d.GetIsAllRewardsGot = [e] { return e->IsAllRewardsGot(); };
  d.GetTimer = [e] { return e->SecondsLeft(); };
  d.GetOrderedPlayers = [e] { return e->GetLOrderedPlayers(); };
  d.OnGotPendingStars = [e] { e->GotPendingStars(); };
  d.OnShownPlace = [e](int32_t row, int32_t place) { e->ChangeLastShownPlace(row, place); };
  d.OnUpdatedTopPlaces = [e](const std::vector<TournamentPlayerData>& rows) { e->ChangeShownTopPlaces(rows); };
  d.OnCloseByNewGlades = [e] { e->CloseByNewGlade(); };
  d.OnEventEnded = [e] { e->RestartEvent(); };
  d.GetRestartData = [e] { return MakeEndlessLevelsDialogData(*e); };
  return d;
}

void EndlessLevelsDialogMediator::PlayOut(EndlessLevelsManager& m) {
  PlayOutStarChests(m);
  const auto data = m.GetLeaderboardData();
  const auto rows = m.GetLOrderedPlayers();
  int32_t row = -1;
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].isUser) row = static_cast<int32_t>(i);
  // Fewer than three rows are kept as they are. The row stored next counts from 0 and the place
  // from 1; with no player row they become -1 and 0.
  m.ChangeShownTopPlaces(std::vector<TournamentPlayerData>(rows.begin(), rows.begin() + std::min<size_t>(rows.size(), 3)));
  m.ChangeLastShownPlace(row, row + 1);
  // Everything below ends the round, so a round with time left and no new glades stops here.
  if (m.SecondsLeft() >= 1 && !m.NewGladesAvailable()) return;
  const auto balance = m.BalanceConfig();
  if (m.CurrentStarsAmount() >= (balance ? balance->MinStarsToEnterTournament : 1)) m.ApplyParticipationReward(nullptr);
  // New glades win over a restart: the contest closes even if its time is over too.
  if (m.NewGladesAvailable()) {
    m.CloseByNewGlade();
    return;
  }
  m.RestartEvent();
}

void EndlessLevelsDialogMediator::ActionHandler(const std::string& action) {
  EndlessLevelsDialog* dialog = Dialog();
  const auto m = manager_.lock();
  if (!dialog || !m) return;
  if (HandleStarContestAction(
          *dialog, action, [&m] { m->ApplyProgressReward(nullptr); }, [&m] { m->ApplyParticipationReward(nullptr); }))
    return;
  if (action == DialogButtonActionTypes::CONTINUE) {
    CloseDialog();
    const EndlessLevelsServices& s = m->services();
    if (s.levelStartByDialog && s.levelStartByDialog() && s.openLevelStart) s.openLevelStart("EndlessLevels");
  }
}

EndlessLevelsDialogData EndlessLevelsDialogMediator::GetData() {
  const auto m = manager_.lock();
  return m ? MakeEndlessLevelsDialogData(*m) : EndlessLevelsDialogData{};
}

std::shared_ptr<IBaseDialogMediator> EndlessLevelsManager::GetMediator() {
  // The manager lives as long as the live-ops module that made it, which owns it by a shared pointer.
  std::shared_ptr<EndlessLevelsManager> self(alive_, this);
  // The pointer shares the count of alive_ but points at this manager, so the mediator's weak
  // pointer expires with alive_ and does not own the manager.
  return std::make_shared<EndlessLevelsDialogMediator>(std::weak_ptr<EndlessLevelsManager>(self));
}

}  // namespace Tillbrook::Game
