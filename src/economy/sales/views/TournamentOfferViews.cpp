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
    : SaleOfferPresenter(std::move(access), badge) {
  // The base's check ran while this presenter was not yet itself.
  CheckTriggers();
}

void TournamentPackOfferPresenter::CheckTriggers() {
  BaseSaleManager* m = access().Manager();
  CommonSaleManager* module = access().module.get();
  if (!m || !module || m->CurrentSale().IsDummy()) return;
  if (m->CurrentSale().wasShowed &&
      Holds(module->saleTriggerManager().lastTriggers(), EntryPoints::NotEnoughCoinsForTournamentBet)) {
    SetNeedToShow(true);
    return;
  }
  SaleOfferPresenter::CheckTriggers();
}

void TournamentPackOfferPresenter::Show() {
  if (BaseSaleManager* m = access().Manager(); m && !m->CurrentSale().IsDummy())
    if (const auto history = m->rules().facts().History())
      history->ShowedSale(m->CurrentSale(), SaleCategories::TournamentOffer, false);
  if (SceneLockManager* locks = MarketServices::Locks()) locks->UnlockTouch();
  SaleOfferPresenter::Show();
}

TournamentPackOfferLastChancePresenter::TournamentPackOfferLastChancePresenter(SaleAccess access) : access_(std::move(access)) {
  SetCanAutoshow(true);
  std::weak_ptr<bool> alive = alive_;
  if (CommonSaleManager* module = access_.module.get())
    triggers_ = module->saleTriggerManager().OnActivatedTriggers.Add([this, alive](const SaleEntryPoint& t) {
      if (!alive.expired()) OnActivatedTriggers(t);
    });
  CheckTriggers();
}

TournamentPackOfferLastChancePresenter::~TournamentPackOfferLastChancePresenter() {
  *alive_ = false;
  Destroy();
}

void TournamentPackOfferLastChancePresenter::CheckTriggers() {
  BaseSaleManager* m = access_.Manager();
  if (!m) return;
  const BaseSale& sale = m->CurrentSale();
  if (sale.IsDummy() || sale.saleType != SaleRecordType::Tournament) return;
  const SaleFacts& facts = m->rules().facts();
  const auto tournament = facts.tournament ? facts.tournament(sale.tournamentType) : std::nullopt;
  if (!tournament || tournament->secondsLeft <= kMinTournamentSecondsLeft) return;
  needToShow_ = m->IsExpiredSale(sale) && sale.supportLastChance && !sale.wasShowedForLastChance;
}

void TournamentPackOfferLastChancePresenter::OnActivatedTriggers(const SaleEntryPoint& triggers) {
  if (!Holds(triggers, EntryPoints::TimeIsUp) || mediator_) return;
  CheckTriggers();
  if (needToShow_) Show();
}

void TournamentPackOfferLastChancePresenter::Show() {
  ActionManager* queue = MarketServices::MainQueue();
  mediator_ =
      needToShow_ ? MakeOfferMediator(access_, true, MarketServices::activeScene ? MarketServices::activeScene() : "") : nullptr;
  if (!queue || !mediator_) {
    mediator_.reset();
    needToShow_ = false;
    if (!WasShown()) Complete();
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  const auto closed = [this, alive] {
    if (!alive.expired()) DialogClosed();
  };
  mediator_->OnClosed.Add(closed);
  queue->AddAction(std::make_shared<FXAction>(ShowSale::Data{closed, mediator_}, ShowSale::SHOW_SALE, Priority::MAJOR));
}

void TournamentPackOfferLastChancePresenter::DialogClosed() {
  if (!mediator_) return;
  mediator_.reset();
  if (BaseSaleManager* m = access_.Manager()) m->LastChanceOfCurrentSaleWasGiven();
  needToShow_ = false;
  if (!WasShown()) Complete();
}

void TournamentPackOfferLastChancePresenter::Destroy() {
  if (CommonSaleManager* module = access_.module.get(); module && triggers_)
    module->saleTriggerManager().OnActivatedTriggers.Remove(triggers_);
  triggers_ = 0;
  callToShow_ = nullptr;
  RemoveEventListeners();
}

}  // namespace Tillbrook::Game
