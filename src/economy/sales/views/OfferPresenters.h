#pragma once
// The offer presenters of the map, one per category, and their order. Each is the common offer
// presenter (economy/sales/views/SaleViews.h) bound to its category and its badge; what differs is
// said where it differs:
// - the personal pack's offer (also the dynamic offer's) may show again by itself while the player
//   is in a round with no more coins than the offers' coin threshold;
// - a last-chance presenter shows an expired run that still owes its last chance, once, when a run's
//   time is up and no dialog is open (or at the map's start), and records the last chance when its
//   dialog closes.
//
// The presenters are made in one order (each checks the last reported situations when it is made)
// and show in another: the last chances first, then the dynamic, personal, personal pack, main sale,
// tournament and cascade offers, the mini offer last.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "economy/sales/views/SaleViews.h"

namespace Tillbrook::Game {

class TournamentPackOfferPresenter;
class TournamentPackOfferLastChancePresenter;

class PersonalOfferPresenter : public BaseOfferPresenter {
 public:
  PersonalOfferPresenter(Platform::Handle<CommonSaleManager> module, BaseBadgeContainer* badge)
      : BaseOfferPresenter(SaleAccess{std::move(module), SaleCategories::PersonalOffer}, badge) {}
  std::string ClassName() const override { return "Tillbrook.Game.PersonalOfferPresenter"; }
};

// The personal pack's offer, and the dynamic offer's with the dynamic badge.
class PersonalPackOfferPresenter : public BaseOfferPresenter {
 public:
  PersonalPackOfferPresenter(SaleAccess access, BaseBadgeContainer* badge);
  std::string ClassName() const override { return "Tillbrook.Game.PersonalPackOfferPresenter"; }

 protected:
  // In a round, at or under the coin threshold, a run already shown may show again.
  bool InterruptWhenShowingOnStartImportant(const BaseSale& sale) const override;
};

class MiniOfferPresenter : public BaseOfferPresenter {
 public:
  MiniOfferPresenter(Platform::Handle<CommonSaleManager> module, BaseBadgeContainer* badge)
      : BaseOfferPresenter(SaleAccess{std::move(module), SaleCategories::MiniOffer}, badge) {}
  std::string ClassName() const override { return "Tillbrook.Game.MiniOfferPresenter"; }
};

// The last chance of a category's run: due when the current run has expired, supports a last chance
// and has not had it. It shows through the start-of-screen queue, or at once when a run's time is
// up while no dialog is open; the last chance is recorded when its dialog closes.
class BaseOfferLastChancePresenter : public BasePresenterWithAutoshow {
 public:
  explicit BaseOfferLastChancePresenter(SaleAccess access);
  ~BaseOfferLastChancePresenter() override;
  bool NeedToAutoshow() override { return needToShow_; }
  void RequestToShow(std::function<void()> callback) override { callToShow_ = std::move(callback); }
  void Show() override;
  void Destroy() override;
  std::string ClassName() const override { return "Tillbrook.Game.BaseOfferLastChancePresenter"; }

  // Without a current run the earlier answer stands.
  virtual void CheckTriggers();
  void OnActivatedTriggers(const SaleEntryPoint& triggers);

 protected:
  void SetNeedToShow(bool value) { needToShow_ = value; }
  // The offer's mediator, opened by itself (none: nothing to show).
  virtual std::shared_ptr<IOfferDialogMediator> CreateMediator();
  const SaleAccess& access() const { return access_; }

 private:
  void DialogClosed();
  SaleAccess access_;
  std::shared_ptr<IOfferDialogMediator> mediator_;
  std::function<void()> callToShow_;
  bool needToShow_ = false;
  // The last chance's dialog was shown: only then is the last chance given.
  bool appeared_ = false;
  Platform::HandlerId triggers_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class PersonalOfferLastChancePresenter : public BaseOfferLastChancePresenter {
 public:
  explicit PersonalOfferLastChancePresenter(Platform::Handle<CommonSaleManager> module)
      : BaseOfferLastChancePresenter(SaleAccess{std::move(module), SaleCategories::PersonalOffer}) {}
  std::string ClassName() const override { return "Tillbrook.Game.PersonalOfferLastChancePresenter"; }
};

// The last chance of a pack category's run (the personal pack's, or the tournament's).
class PersonalPackOfferLastChancePresenter : public BaseOfferLastChancePresenter {
 public:
  explicit PersonalPackOfferLastChancePresenter(SaleAccess access) : BaseOfferLastChancePresenter(std::move(access)) {}
  std::string ClassName() const override { return "Tillbrook.Game.PersonalPackOfferLastChancePresenter"; }
};

// Makes the map's offer presenters, each bound to its badge slot (none: no badge). The cascade
// offer is another feature's presenter: made at its place, between the tournament's last chance and
// the mini offer, and shown between the tournament offer and the mini offer (none: no cascade offer).
class OffersOrderManager {
 public:
  using BadgeOf = std::function<BaseBadgeContainer*(SaleCategories)>;
  using CascadeOfferMaker = std::function<std::shared_ptr<IStartViewPresenter>()>;
  OffersOrderManager(Platform::Handle<CommonSaleManager> module, const BadgeOf& badgeOf,
                     const CascadeOfferMaker& makeCascadeOffer = nullptr);
  ~OffersOrderManager();
  OffersOrderManager(const OffersOrderManager&) = delete;
  OffersOrderManager& operator=(const OffersOrderManager&) = delete;

  // In the order they show.
  const std::vector<std::shared_ptr<IStartViewPresenter>>& GetPresentersInOrder() const { return order_; }
  // Destroys the sale presenters it made (the cascade offer is its feature's).
  void Destroy();

 private:
  std::shared_ptr<PersonalPackOfferPresenter> personalDynamicOfferPresenter_;
  std::shared_ptr<PersonalOfferPresenter> personalOfferPresenter_;
  std::shared_ptr<PersonalOfferLastChancePresenter> personalOfferLastChancePresenter_;
  std::shared_ptr<PersonalPackOfferPresenter> personalPackOfferPresenter_;
  std::shared_ptr<PersonalPackOfferLastChancePresenter> personalPackOfferLastChancePresenter_;
  std::shared_ptr<MainSaleOfferPresenter> mainSaleOfferPresenter_;
  std::shared_ptr<TournamentPackOfferPresenter> tournamentOfferPresenter_;
  std::shared_ptr<TournamentPackOfferLastChancePresenter> tournamentOfferLastChancePresenter_;
  std::shared_ptr<IStartViewPresenter> cascadeOfferPresenter_;
  std::shared_ptr<MiniOfferPresenter> miniOfferPresenter_;
  std::vector<std::shared_ptr<IStartViewPresenter>> order_;
};

}  // namespace Tillbrook::Game
