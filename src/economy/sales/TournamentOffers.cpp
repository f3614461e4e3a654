/*
 * Ties sales to a running tournament: a new offer is picked only on that tournament's screen, and
 * its run ends with the tournament at the latest. GetAvailableSale continues the stored run or
 * picks a candidate, TournamentSale::Start stamps its times, and OnRefresh ends it once the
 * tournament is no longer active. A flag on the tournament record, set by a purchase or a given
 * last chance, blocks new picks while it stands.
 */
#include "economy/sales/TournamentOffers.h"

#include <algorithm>

#include "data/ProfileSubRecords.h"
#include "economy/purchases/Transaction.h"

namespace Tillbrook::Game {

using Corvanta::Core::Utils::DateTime;
using Corvanta::Core::Utils::TimeTools;

// An empty event type fails, so a sale that names no tournament can neither pass CheckAvailable
// nor start.
bool TournamentSale::CheckTournament(const SaleFacts& facts, const std::string& eventType) {
  if (eventType.empty() || !facts.tournament) return false;
  const auto run = facts.tournament(eventType);
  return run && run->active && run->eventType == eventType;
}

bool TournamentSale::CheckAvailable(const SaleRules& rules, const BaseSale& sale, DateTime date) {
  return rules.CheckAvailable(sale, date) && CheckTournament(rules.facts(), sale.tournamentType);
}

bool TournamentSale::Start(const SaleRules& rules, BaseSale& sale) {
  const SaleFacts& facts = rules.facts();
  // Refusing before any field is written leaves the sale's earlier times intact. It also
  // establishes that there is a run whose end can be read next.
  if (!CheckTournament(facts, sale.tournamentType)) return false;
  const int64_t tournamentEndMs = facts.tournament(sale.tournamentType)->endMs;
  const int64_t now = facts.NowTicks();
  sale.EntityID = now;
  sale.startedTime = now;
  DateTime end = SaleRules::ParseDateTime(sale, sale.endDateString);
  // A 120-minute offer started at 10:00 would end at 12:00; if its tournament ends at 11:30, the
  // next step cuts it to 11:30.
  if (end.IsZero()) end = DateTime{now + sale.totalTimeInMinutes * SaleRules::kTicksPerMinute};
  // The offer never outlasts its tournament.
  if (tournamentEndMs < TimeTools::GetUnixMilliseconds(end)) end = TimeTools::FromUnixMilliseconds(tournamentEndMs);
  sale.expiredTime = end.Ticks;
  return true;
}

// Besides the common resets, the last showing and the first launch are forgotten, so a new run
// does not inherit them.
BaseSale TournamentSale::Clone(const SaleRules& rules, const BaseSale& sale) {
  BaseSale copy = rules.Clone(sale);
  copy.lastShownTime = 0;
  copy.hasFirstSpecificLaunch = false;
  copy.firstSpecificLaunchEntryPoint = EntryPoints::MarketWasClosedAndWithoutPurchase;
  return copy;
}

void TournamentOfferManager::Init(std::shared_ptr<SaleList> saleList) {
  // The base goes first because the loop reworks the copies in supportedSales_ in place.
  BaseSaleManager::Init(std::move(saleList));
  for (BaseSale& s : supportedSales_) s = TournamentSale::Clone(*rules_, s);
}

// Also called when a last chance was given, so the flag does not prove a purchase. Returning early
// when it is already set keeps Notify to real changes.
void TournamentOfferManager::MarkBought() {
  const auto& facts = rules_->facts();
  const auto record = facts.tournamentRecord ? facts.tournamentRecord() : nullptr;
  if (!record || record->isTournamentSaleAlreadyBought) return;
  record->isTournamentSaleAlreadyBought = true;
  record->Notify();
}

// Any purchase at all ends the tournament offers until the next tournament starts.
void TournamentOfferManager::OnPaymentSuccessCallback(const Corvanta::Core::Payments::Transaction& transaction) {
  // Set before the base handles the payment, so a pick made from then on already finds the flag.
  MarkBought();
  BaseSaleManager::OnPaymentSuccessCallback(transaction);
}

// Once the last chance is given, new picks are blocked just as after a purchase.
void TournamentOfferManager::LastChanceOfCurrentSaleWasGiven() {
  MarkBought();
  BaseSaleManager::LastChanceOfCurrentSaleWasGiven();
}

std::optional<BaseSale> TournamentOfferManager::CheckMainSaleAvailable(const BaseSale& candidate) const {
  const auto& facts = rules_->facts();
  const auto record = facts.tournamentRecord ? facts.tournamentRecord() : nullptr;
  if (record && record->isTournamentSaleAlreadyBought) return std::nullopt;
  const auto history = facts.History();
  const BaseSale* last = nullptr;
  bool bought = false;
  if (history) {
    for (const BaseSale& s : history->showedSales)
      if (s.kind == candidate.kind) last = &s;
    bought = std::any_of(history->boughtSales.begin(), history->boughtSales.end(),
                         [&](const BaseSale& s) { return s.kind == candidate.kind; });
  }
  // The expiry is tested on its own because IsActiveSale still accepts an expired run that owes
  // its last chance; here such a run gives way to a fresh copy. No repeat limit or cool-down
  // applies, and a bought kind only loses its stored run: the flag above is what refuses it.
  if (!last || bought || IsExpiredSale(*last) || !IsActiveSale(*last, true)) return TournamentSale::Clone(*rules_, candidate);
  return *last;
}

BaseSale TournamentOfferManager::GetAvailableSale() {
  const auto& facts = rules_->facts();
  const std::string scene = facts.activeScene ? facts.activeScene() : std::string();
  // The last running tournament checked, and whether its screen is the one open.
  std::string tournamentType;
  // With A and B running and A's screen open, the loop stops at A with this set to true. If
  // neither screen is open, it ends with B's type and false.
  bool onItsScreen = false;
  if (facts.runningTournaments)
    for (const TournamentRunFacts& t : facts.runningTournaments()) {
      tournamentType = t.eventType;
      if (scene == t.targetScene) {
        onItsScreen = true;
        break;
      }
    }
  const auto history = facts.History();
  // This comes before the screen test so that a started offer goes on when the player leaves the
  // tournament's screen. Off the screens, its type must match the last tournament in the list.
  if (auto last = LastActiveSale(); last && !last->IsDummy() && !IsExpiredSale(*last) && IsActiveSale(*last, true) &&
                                    !tournamentType.empty() && !last->tournamentType.empty() &&
                                    last->tournamentType == tournamentType)
    return *last;
  if (!onItsScreen) return BaseSale::Dummy();
  const DateTime now = facts.Now();
  for (BaseSale& candidate : supportedSales_) {
    if (candidate.tournamentType != tournamentType) continue;
    // The tutorial start is tried first, and its success skips the window and segment checks. It
    // writes the new window into the entry of supportedSales_ itself, from which the copy below
    // takes it.
    if (!rules_->CheckTutorialStart(candidate) && !TournamentSale::CheckAvailable(*rules_, candidate, now)) continue;
    if (auto result = CheckMainSaleAvailable(candidate)) {
      // Stored under this category so that a later refresh can find the pick as the last active
      // sale.
      if (history) history->SetLastActiveSale(*result, category_);
      return *result;
    }
  }
  return BaseSale::Dummy();
}

// Runs after the pick, so a run picked again in this refresh still ends in it if its tournament is
// over. Giving the last chance here also sets the flag on the tournament record.
void TournamentOfferManager::OnRefresh() {
  if (current_.IsDummy() || current_.saleType != SaleRecordType::Tournament) return;
  if (TournamentSale::CheckTournament(rules_->facts(), current_.tournamentType)) return;
  // The tournament is over: so is its offer, its last chance counted as given.
  LastChanceOfCurrentSaleWasGiven();
  StopCurrentSale();
}

void TournamentOfferManager::OnStopCurrentSale() {
  // A sale that was picked but never started leaves no shown record.
  if (!current_.WasStarted()) return;
  if (const auto history = rules_->facts().History()) history->ShowedSale(current_, SaleCategories::TournamentOffer, false);
}

}  // namespace Tillbrook::Game
