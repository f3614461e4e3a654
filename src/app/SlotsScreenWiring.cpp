/*
 * Collects what the slot screen needs and registers its scene with it; no screen opens here. The
 * tournament is looked up anew inside the callbacks, as it may not exist yet at wiring time. Both
 * dialog callbacks share one holder, so showing either dialog replaces the mediator kept for the
 * other.
 */
#include "app/SlotsScreenWiring.h"

#include <memory>

#include "app/AppContext.h"
#include "app/AppManager.h"
#include "app/SlotsWiring.h"
#include "app/TournamentWiring.h"
#include "events/dice/TournamentViews.h"
#include "events/slots/SlotMachine.h"
#include "events/slots/SlotsManager.h"
#include "events/slots/SlotsScreen.h"
#include "liveops/kits/tournaments/TournamentDialogs.h"
#include "liveops/kits/tournaments/TournamentViewConfig.h"

namespace Tillbrook::Game {

void WireSlotsScreen(const AppContext& context) {
  SlotsScreenServices s;
  s.slots = [] { return SlotsTournament(); };
  // Built once, during wiring; each call returns a copy, and the copies point at the same
  // process-wide session.
  s.machine = [services = SlotMachineServicesOfGame(context)] { return services; };
  s.rows = [] {
    const auto slots = SlotsTournament();
    return slots ? MakeLeaderboardDialogData(*slots, false).rows : std::vector<LeaderboardItemData>{};
  };
  // The dialogs over the machine live until the next one replaces them.
  auto shown = std::make_shared<std::shared_ptr<IBaseDialogMediator>>();
  // Without a tournament, a view configuration or a link name this returns early, and the holder
  // keeps the dialog it had.
  s.showRules = [shown] {
    const auto slots = SlotsTournament();
    const auto view = slots ? slots->ViewConfig() : nullptr;
    const std::string name = view ? view->ResourceConfig.InfoTournamentDialogLink : std::string();
    if (!slots || name.empty()) return;
    *shown = std::make_shared<TournamentInfoDialogMediator>(slots->TypeName(), name, false, nullptr, false,
                                                            TournamentRulesText(*slots));
    (*shown)->ShowForcedDialog();
  };
  // Needs only the tournament: a missing view configuration or an empty link falls back to the
  // dialog's class name.
  s.showLeaderboard = [shown] {
    const auto slots = SlotsTournament();
    if (!slots) return;
    const auto view = slots->ViewConfig();
    const std::string name = view ? view->ResourceConfig.LeaderboardDialogLink : std::string();
    *shown = std::make_shared<TournamentLeaderboardDialogMediator>(
        slots, name.empty() ? std::string(TournamentLeaderboardDialog::kClassName) : name, false);
    (*shown)->ShowForcedDialog();
  };
  s.common = TournamentBoardServicesOfGame();
  SlotsScreen::RegisterScene(std::move(s));
}

}  // namespace Tillbrook::Game
