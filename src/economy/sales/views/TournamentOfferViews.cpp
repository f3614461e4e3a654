/*
 * Decides when a tournament's pack offer and its last chance are due, putting tournament
 * conditions in front of the personal pack presenters' own checks. Both constructors run
 * CheckTriggers again, because a virtual call made during a base's construction reaches the base's
 * version. A check sets the flag itself, hands over to the base, or returns with the flag as it
 * was.
 */
#include "economy/sales/views/TournamentOfferViews.h"

#include <algorithm>

#include "core/ActionManager.h"
#include "core/SceneLockManager.h"
#include "data/ProfileSubRecords.h"
#include "economy/market/MarketServices.h"
#include "economy/sales/TournamentOffers.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {

namespace {
bool Holds(const SaleEntryPoint& triggers, EntryPoints point) {
  return std::find(triggers.entryPoint.begin(), triggers.entryPoint.end(), point) != triggers.entryPoint.end();
}
}  // namespace

TournamentPackOfferPresenter::TournamentPackOfferPresenter(SaleAccess access, BaseBadgeContainer* badge)
    : PersonalPackOfferPresenter(std::move(access), badge) {
  // The base's check ran while this presenter was not yet itself.
  CheckTriggers();
}

void TournamentPackOfferPresenter::CheckTriggers() {
  BaseSaleManager* m = access().Manager();
  CommonSaleManager* module = access().module.get();
  if (!m || !module || m->CurrentSale().IsDummy()) return;
  // A run not shown before goes to the base's check, even when the unpaid bet is among the last
  // triggers.
  if (m->CurrentSale().wasShowed &&
      Holds(module->saleTriggerManager().lastTriggers(), EntryPoints::NotEnoughCoinsForTournamentBet)) {
    SetNeedToShow(true);
    return;
  }
  PersonalPackOfferPresenter::CheckTriggers();
}

void TournamentPackOfferPresenter::Show() {
  // With no manager, a dummy sale or no history the count is skipped, and the showing still goes
  // on.
  if (BaseSaleManager* m = access().Manager(); m && !m->CurrentSale().IsDummy())
    if (const auto history = m->rules().facts().History())
      history->ShowedSale(m->CurrentSale(), SaleCategories::TournamentOffer, false);
  if (SceneLockManager* locks = MarketServices::Locks()) locks->UnlockTouch();
  PersonalPackOfferPresenter::Show();
}

TournamentPackOfferLastChancePresenter::TournamentPackOfferLastChancePresenter(SaleAccess access)
    : PersonalPackOfferLastChancePresenter(std::move(access)) {
  // The base's check ran while this presenter was not yet itself: its answer does not count.
  SetNeedToShow(false);
  // CheckTriggers can return without touching the flag, so the reset has to come before this call.
  CheckTriggers();
}

void TournamentPackOfferLastChancePresenter::CheckTriggers() {
  BaseSaleManager* m = access().Manager();
  if (!m) return;
  const BaseSale& sale = m->CurrentSale();
  if (sale.IsDummy() || sale.saleType != SaleRecordType::Tournament) return;
  const SaleFacts& facts = m->rules().facts();
  const auto tournament = facts.tournament ? facts.tournament(sale.tournamentType) : std::nullopt;
  // An unset lookup ends here too. The bound is strict: 120 seconds left stops, 121 goes on to the
  // base.
  if (!tournament || tournament->secondsLeft <= kMinTournamentSecondsLeft) return;
  PersonalPackOfferLastChancePresenter::CheckTriggers();
}

}  // namespace Tillbrook::Game
