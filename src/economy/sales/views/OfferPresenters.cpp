/*
 * Picks the moments when an offer or a last chance may open, and lines the map's offer presenters
 * up for showing. A last chance works as a small state machine: CheckTriggers sets needToShow_
 * from the current run, Show turns it into a mediator and queues the dialog, and DialogClosed
 * records the outcome and clears both. The same Show serves the start queue and a time-is-up
 * report. OffersOrderManager builds the presenters, keeps them in order_ and destroys them from
 * that list, apart from the cascade offer.
 */
#include "economy/sales/views/OfferPresenters.h"

#include <algorithm>

#include "core/ActionManager.h"
#include "economy/market/MarketServices.h"
#include "economy/sales/views/TournamentOfferViews.h"
#include "ui/framework/DialogsManager.h"
#include "ui/framework/UiServices.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {

namespace {
bool OfferPresentersHolds(const SaleEntryPoint& triggers, EntryPoints point) {
  return std::find(triggers.entryPoint.begin(), triggers.entryPoint.end(), point) != triggers.entryPoint.end();
}

// A missing dialogs manager counts as no open dialog.
bool AnyDialogOpen() {
  DialogsManager* dialogs = UiServices::dialogsManager.get();
  return dialogs && !dialogs->CurrentDialogType().empty();
}

std::string ActiveScene() { return MarketServices::activeScene ? MarketServices::activeScene() : std::string(); }
}  // namespace

// ---- the personal pack ----

PersonalPackOfferPresenter::PersonalPackOfferPresenter(SaleAccess access, BaseBadgeContainer* badge)
    : BaseOfferPresenter(std::move(access), badge) {
  // The base's check ran while this presenter was not yet itself; the check only adds.
  CheckTriggers();
}

bool PersonalPackOfferPresenter::InterruptWhenShowingOnStartImportant(const BaseSale& sale) const {
  if (BaseSaleManager* m = access().Manager()) {
    const SaleFacts& facts = m->rules().facts();
    // With no roundActive hook set the player counts as outside a round, and the coins are then
    // not read.
    const bool inRound = facts.roundActive && facts.roundActive();
    // The threshold itself is included: at a threshold of 500, a player in a round with 500 coins
    // gets false here, while 501 falls through to the common rule.
    if (inRound && facts.Coins() <= m->rules().OfferCoinThreshold()) return false;
  }
  return BaseOfferPresenter::InterruptWhenShowingOnStartImportant(sale);
}

// ---- the last chance ----

BaseOfferLastChancePresenter::BaseOfferLastChancePresenter(SaleAccess access) : access_(std::move(access)) {
  SetCanAutoshow(true);
  std::weak_ptr<bool> alive = alive_;
  if (CommonSaleManager* module = access_.module.get())
    triggers_ = module->saleTriggerManager().OnActivatedTriggers.Add([this, alive](const SaleEntryPoint& t) {
      if (!alive.expired()) OnActivatedTriggers(t);
    });
  // This only stores the answer in needToShow_; nothing opens until Show runs. Called from the
  // constructor, it reaches this class's CheckTriggers and not a subclass's override.
  CheckTriggers();
}

BaseOfferLastChancePresenter::~BaseOfferLastChancePresenter() {
  *alive_ = false;
  Destroy();
}

void BaseOfferLastChancePresenter::CheckTriggers() {
  BaseSaleManager* m = access_.Manager();
  if (!m) return;
  const BaseSale& sale = m->CurrentSale();
  if (sale.IsDummy()) return;
  // The flag is overwritten both ways, so a later check can withdraw a last chance that an earlier
  // one found due.
  needToShow_ = m->IsExpiredSale(sale) && sale.supportLastChance && !sale.wasShowedForLastChance;
}

void BaseOfferLastChancePresenter::OnActivatedTriggers(const SaleEntryPoint& triggers) {
  // mediator_ stays set from Show until the dialog closes, so a second time-is-up report in
  // between does not queue the dialog twice.
  if (!OfferPresentersHolds(triggers, EntryPoints::TimeIsUp) || mediator_ || AnyDialogOpen()) return;
  CheckTriggers();
  if (needToShow_) Show();
}

std::shared_ptr<IOfferDialogMediator> BaseOfferLastChancePresenter::CreateMediator() {
  return MakeOfferMediator(access_, true, ActiveScene());
}

void BaseOfferLastChancePresenter::Show() {
  ActionManager* queue = MarketServices::MainQueue();
  mediator_ = needToShow_ ? CreateMediator() : nullptr;
  // Nothing due, no queue or no mediator all end here. The last chance is not recorded, so a later
  // CheckTriggers can find it due again.
  if (!queue || !mediator_) {
    mediator_.reset();
    needToShow_ = false;
    if (!WasShown()) Complete();
    return;
  }
  // The queued callbacks hold a bare this and may run after the presenter is gone; the weak
  // pointer is tested before this is touched.
  std::weak_ptr<bool> alive = alive_;
  // Cleared before queueing, or a true left from an earlier show would count a dialog that never
  // appeared as given.
  appeared_ = false;
  QueueSaleDialog(
      *queue, mediator_,
      [this, alive] {
        if (!alive.expired()) DialogClosed();
      },
      [this, alive] {
        if (!alive.expired()) appeared_ = true;
      });
}

void BaseOfferLastChancePresenter::DialogClosed() {
  if (!mediator_) return;
  // Dropped first, so a repeated close notice returns at the check above and records nothing more.
  mediator_.reset();
  // A step cut short leaves the last chance owed.
  if (BaseSaleManager* m = access_.Manager(); m && appeared_) m->LastChanceOfCurrentSaleWasGiven();
  needToShow_ = false;
  if (!WasShown()) Complete();
}

void BaseOfferLastChancePresenter::Destroy() {
  // Zero means not subscribed; clearing the id below makes a second Destroy, such as the
  // destructor's, skip the removal.
  if (CommonSaleManager* module = access_.module.get(); module && triggers_)
    module->saleTriggerManager().OnActivatedTriggers.Remove(triggers_);
  triggers_ = 0;
  callToShow_ = nullptr;
  RemoveEventListeners();
}

// ---- the order ----

OffersOrderManager::OffersOrderManager(Platform::Handle<CommonSaleManager> module, const BadgeOf& badgeOf,
                                       const CascadeOfferMaker& makeCascadeOffer) {
  const auto badge = [&badgeOf](SaleCategories c) { return badgeOf ? badgeOf(c) : nullptr; };
  const auto access = [&module](SaleCategories c) { return SaleAccess{module, c}; };
  // Made in this order: each checks the reported situations when it is made.
  personalDynamicOfferPresenter_ =
      std::make_shared<PersonalPackOfferPresenter>(access(SaleCategories::DynamicOffer), badge(SaleCategories::DynamicOffer));
  personalOfferPresenter_ = std::make_shared<PersonalOfferPresenter>(module, badge(SaleCategories::PersonalOffer));
  personalOfferLastChancePresenter_ = std::make_shared<PersonalOfferLastChancePresenter>(module);
  personalPackOfferPresenter_ = std::make_shared<PersonalPackOfferPresenter>(access(SaleCategories::PersonalPackOffer),
                                                                             badge(SaleCategories::PersonalPackOffer));
  personalPackOfferLastChancePresenter_ =
      std::make_shared<PersonalPackOfferLastChancePresenter>(access(SaleCategories::PersonalPackOffer));
  mainSaleOfferPresenter_ =
      std::make_shared<MainSaleOfferPresenter>(access(SaleCategories::MainSale), badge(SaleCategories::MainSale));
  tournamentOfferPresenter_ = std::make_shared<TournamentPackOfferPresenter>(access(SaleCategories::TournamentOffer),
                                                                             badge(SaleCategories::TournamentOffer));
  tournamentOfferLastChancePresenter_ =
      std::make_shared<TournamentPackOfferLastChancePresenter>(access(SaleCategories::TournamentOffer));
  if (makeCascadeOffer) cascadeOfferPresenter_ = makeCascadeOffer();
  miniOfferPresenter_ = std::make_shared<MiniOfferPresenter>(module, badge(SaleCategories::MiniOffer));
  // Shown in this one.
  order_ = {personalOfferLastChancePresenter_,
            personalPackOfferLastChancePresenter_,
            tournamentOfferLastChancePresenter_,
            personalDynamicOfferPresenter_,
            personalOfferPresenter_,
            personalPackOfferPresenter_,
            mainSaleOfferPresenter_,
            tournamentOfferPresenter_};
  // An absent maker, or one that returns null, adds no entry: the list then holds nine presenters
  // instead of ten, none of them null.
  if (cascadeOfferPresenter_) order_.push_back(cascadeOfferPresenter_);
  order_.push_back(miniOfferPresenter_);
}

OffersOrderManager::~OffersOrderManager() { Destroy(); }

void OffersOrderManager::Destroy() {
  // order_ is kept, so an explicit Destroy followed by the destructor calls each presenter's
  // Destroy twice; they must tolerate that.
  for (const auto& p : order_)
    if (p != cascadeOfferPresenter_) p->Destroy();
}

}  // namespace Tillbrook::Game
