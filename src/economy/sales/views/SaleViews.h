#pragma once
// How a sale reaches the screen: its offer dialog (the sale's main product, its rewards, its price
// and the time left; only the buy button buys), the "SHOW_SALE" step that opens it in turn on the
// main queue, the presenter of a category on the map (it shows the current run when a reported
// situation is one of the sale's triggers, or when its badge is tapped), the category as an offer
// card of the market with its running timer, the step that offers the most fitting sale before the
// market opens, and the category's badge on the map.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "economy/ShowMarket.h"
#include "economy/market/OfferableProductSource.h"
#include "economy/market/PaymentDialogMediator.h"
#include "economy/market/ShowMarketAnimation.h"
#include "economy/sales/SaleManagers.h"
#include "platform/anim/Tween.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"
#include "ui/components/Badges.h"
#include "ui/framework/BasePresenterWithAutoshow.h"
#include "ui/views/BaseAnimation.h"

namespace Platform {
class TextLabel;
}

namespace Tillbrook::Game {

class QuestionDialogMediator;
class TimeManager;

// The sale module and the category as the views reach them (a category lives as long as the
// module; a view that outlives the module finds none).
struct SaleAccess {
  Platform::Handle<CommonSaleManager> module;
  SaleCategories category = SaleCategories::None;
  BaseSaleManager* Manager() const {
    CommonSaleManager* m = module.get();
    return m ? m->Manager(category) : nullptr;
  }
};

// "hh:mm:ss" with whole hours beyond a day (25 hours and 3 minutes read 25:03:00).
std::string SaleTimerText(int64_t seconds);
// What an offer's product grants, one line a reward in the form its count takes in the language
// shown (coins left out unless `withCoins`).
std::string OfferRewardsText(const std::shared_ptr<Corvanta::Core::Payments::CustomProduct>& product, bool withCoins);
// A price before the offer's discount in the offer's currency, written as the price shown is.
std::string OfferPriceBeforeText(const Corvanta::Core::Payments::BasePrice& price, double valueBefore);

// The offer dialog builders of the kinds (kind + "Dialog"; each dialog's numbers come with the
// bundles), and their badges (kind + "Badge") in the badge factory.
void RegisterSaleTemplates(const std::vector<std::string>& kinds);
// `bindText` ties a plate's label to its text key, so that it follows a language switch made while
// the badge is shown (none: the plates keep the language they were made in).
using SaleBadgeTextBinder = std::function<void(Platform::TextLabel& label, const std::string& key)>;
void RegisterSaleBadges(const std::vector<std::string>& kinds, MetaGameEventBadgeFactory& badges,
                        SaleBadgeTextBinder bindText = {});

// What the presenters, the sale step and the step before the market need of an offer's mediator,
// whether it sells (the offer dialog) or only announces (the booster discount): its dialog shown
// queued or forced, one close notice once the offer is over, whether a purchase from it succeeded,
// and the context its open-dialog event carries.
class IOfferDialogMediator {
 public:
  // Raised once, when the offer is over: the dialog was closed, or the purchase's dialog is done.
  Platform::Event<> OnClosed;
  virtual ~IOfferDialogMediator() = default;
  virtual void ShowDialog() = 0;
  virtual void ShowForcedDialog() = 0;
  virtual void Destroy() = 0;
  virtual BaseDialog* GetDialog() const = 0;
  virtual bool IsPurchaseSuccess() const = 0;
  virtual std::string GetAnalyticsContext() const = 0;
  // Where the offer's dialog flies as it hides, asked at that moment (zero: it does not fly). Only
  // the dialogs that sell fly; an announcement or the gifts' dialog just hides.
  virtual void SetHideTarget(std::function<Platform::Vector3()> target) { (void)target; }
};

// The close notice of an offer's mediator: once, when its dialog has done its job (unless
// `closesOnJob` says the offer goes on, as while a purchase's own dialog is up), or at once when
// there is no dialog to show. With a routine host the notice comes a frame later, since the offer
// is left from inside a dialog's own handlers and a listener may let the mediator go; told at
// once, the listeners are also dropped.
class OfferCloseWatch {
 public:
  enum class Notice { NextFrame, AtOnce };
  OfferCloseWatch(Platform::Event<>& onClosed, Notice notice) : onClosed_(onClosed), notice_(notice) {}
  ~OfferCloseWatch();
  OfferCloseWatch(const OfferCloseWatch&) = delete;
  OfferCloseWatch& operator=(const OfferCloseWatch&) = delete;

  // Follows the dialog shown; none (logged with the dialog's name and `area`): the offer is over.
  void Hook(BaseDialog* view, const char* area, const std::string& name, std::function<bool()> closesOnJob = nullptr);
  void Unhook();
  void Close();
  // Expires with the mediator.
  std::weak_ptr<bool> alive() const { return alive_; }

 private:
  Platform::Routine CloseNextFrame(std::weak_ptr<bool> alive);
  Platform::Event<>& onClosed_;
  Notice notice_;
  bool closed_ = false;
  Platform::Handle<BaseDialog> view_;
  Platform::HandlerId jobDone_ = 0;
  Platform::RoutineHandle closing_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The mediator of a category's current offer: a booster discount's announcement, nothing for a
// discount event of another type, else the offer dialog that sells the sale's product.
std::shared_ptr<IOfferDialogMediator> MakeOfferMediator(const SaleAccess& access, bool autoOpen, const std::string& from);

struct OfferDialogData {
  BaseSale sale;
  std::shared_ptr<Corvanta::Core::Payments::CustomProduct> product;
  // A two-product offer's second product (the big pack); none for an offer of one product.
  std::shared_ptr<Corvanta::Core::Payments::CustomProduct> secondProduct;
  std::function<int64_t()> secondsLeft;
  bool IsFirstShow = false;
};

class OfferDialog : public TypedBaseDialog<OfferDialogData> {
 public:
  using Data = OfferDialogData;
  static constexpr const char* kClassName = "OfferDialog";
  // The buy button's action, the only one that buys: not the "YES" of every question, so that no
  // confirming tap meant for another dialog can start a real-money purchase.
  static constexpr const char* kBuy = "BUY";
  // The second buy button of a two-product offer: it buys the second product.
  static constexpr const char* kBuySecond = "BUY_SECOND";
  // Closes the offer, unless a purchase started less than half a second ago.
  static constexpr const char* kCancel = "CANCEL";

  Platform::Handle<Platform::TextLabel> titleText, rewardsText, priceText, timerText, discountText;
  // Asked as the dialog hides: the world position it flies to first (zero: it only fades).
  std::function<Platform::Vector3()> hideTarget;
  static constexpr float kDefaultFlightSeconds = 0.5f;
  // What the flight ends at: a small plate over the badge.
  static constexpr float kFlightEndScale = 0.15f;

  // Raised once, when the run's time reaches zero while the dialog is open.
  Platform::Event<> OnTimeIsOut;
  // A catalogue update while the dialog is open: its products and prices anew.
  void UpdateProducts(Data data);

  void SetHidePosition(Platform::Vector3 position) { hidePosition_ = position; }
  Platform::Vector3 hidePosition() const { return hidePosition_; }
  bool IsFlyingToBadge() const { return flight_.IsActive(); }
  void Show() override;
  // Flies to the hide position first, when there is one, then fades as every dialog does.
  void Hide() override;
  bool canBeClosedByShadowTap() const override { return false; }
  std::string ClassName() const override { return data().sale.kind + "Dialog"; }

 protected:
  // The labels of the kind's layout, written at every show.
  virtual void FillProducts();

 private:
  Platform::Routine Tick();
  void ShowTime();
  Platform::RoutineHandle tick_;
  Platform::Vector3 hidePosition_{};
  Platform::Tween flight_;
  bool timedOut_ = false;
};

// The offer as a discount: "-{0}%", with {0} the bonus beyond the full product (a bonus of 150
// percent reads -50%), or 30 for an offer without a bonus above 100 percent.
uint32_t OfferDiscountPercent(const BaseSale& sale);

// One coin pack at a reduced price: its coins, the price crossed out, the price now and the
// discount, with the time left.
class FirstTimeOfferDialog : public OfferDialog {
 public:
  static constexpr const char* DISCOUNT_AMOUNT = "_value_of_discount";
  Platform::Handle<Platform::TextLabel> coinsText, lastPriceText, newPriceText;
  // The price the offer's price stands for before the discount (two decimals).
  static double OldPrice(double price, uint32_t percent);

 protected:
  void FillProducts() override;
};

// The mini offer: its coins, its price against the crossed-out price of a fixed reference pack (in
// the offer's currency text), and a fixed discount of -70% whatever the prices are.
class MiniOfferDialog : public OfferDialog {
 public:
  Platform::Handle<Platform::TextLabel> coinsValueText, prevPriceText, newPriceValueText;

 protected:
  void FillProducts() override;
};

// Two coin packs side by side, the small and the big one, each with its coins, its price and its
// own buy button.
class FirstTimeOffer2PriceDialog : public OfferDialog {
 public:
  Platform::Handle<Platform::TextLabel> coinsValue1Text, price1Text, coinsValue2Text, price2Text;
  // The rewards beside the coins, of each pack.
  Platform::Handle<Platform::TextLabel> rewards1Text, rewards2Text;
  Platform::Handle<Platform::SceneObject> bigPack;

 protected:
  void FillProducts() override;
};

// The offer dialog base: sells the sale's product through the market's purchase road.
class OfferDialogMediator : public PaymentDialogMediator<OfferDialog, OfferDialog::Data>, public IOfferDialogMediator {
 public:
  OfferDialogMediator(SaleAccess access, bool autoShow, std::string from);
  ~OfferDialogMediator() override;
  void ShowDialog() override;
  void ShowForcedDialog() override;
  void Destroy() override;
  BaseDialog* GetDialog() const override { return PaymentDialogMediator::GetDialog(); }
  bool IsPurchaseSuccess() const override { return purchased_; }
  std::string GetAnalyticsContext() const override;
  void SetHideTarget(std::function<Platform::Vector3()> target) override;
  const std::vector<std::string>& ProductIds() const { return sale_.ProductIds; }
  // The in-game id a buy press buys (a dynamic offer's bonus variant).
  std::string CurrentProductId() const { return SaleRules::SaleProductId(sale_); }
  // Whether the action is one of the buy buttons': a stray or unknown action never starts a
  // purchase.
  static bool IsBuyAction(const std::string& action) { return action == OfferDialog::kBuy || action == OfferDialog::kBuySecond; }
  // The in-game id the buy action buys: the second button the sale's second product (none when
  // the sale has one), every other buy action the sale's product.
  std::string ProductIdOf(const std::string& action) const;

 protected:
  std::string GetName() const override { return sale_.kind + "Dialog"; }
  void SendOpenDialogEvent() override;
  void ActionHandler(const std::string& action) override;
  OfferDialog::Data GetData() override;
  void Success(const Transaction& transaction) override;
  void OnProductWereUpdated() override;
  // The dialog of the packs (the pack, dynamic, flash and tournament offers) sells a flash offer.
  bool IsFlashOffer() const override { return UsesPackDialog() && sale_.flashOffer; }

 private:
  void Hook();
  void TakeTheRunAsItStands();
  bool UsesPackDialog() const {
    return access_.category != SaleCategories::PersonalOffer && access_.category != SaleCategories::MiniOffer;
  }
  // The dialog closed after the run's time ran out while it was open: the kind's last chance.
  void LastChanceOfCurrentSaleWasGiven();
  // "reason": the situations last reported, for a dialog that opened by itself.
  void AddReason(nlohmann::ordered_json& context) const;
  SaleAccess access_;
  BaseSale sale_;
  bool purchased_ = false;
  bool timeWasOut_ = false;
  std::function<Platform::Vector3()> hideTarget_;
  Platform::Handle<BaseDialog> hooked_;
  Platform::HandlerId timeOut_ = 0, closedJob_ = 0;
  OfferCloseWatch close_{OnClosed, OfferCloseWatch::Notice::NextFrame};
};

// A booster discount's announcement: which helpers cost less, and the time the discount still
// runs. Nothing is bought: every button closes it.
struct BoosterDiscountDialogData {
  BoosterDiscountType discountType = BoosterDiscountType::None;
  uint32_t discountPercent = 0;
  std::function<int64_t()> secondsLeft;
  bool IsFirstShow = false;
};

class BoosterDiscountDialog : public TypedBaseDialog<BoosterDiscountDialogData> {
 public:
  using Data = BoosterDiscountDialogData;
  static constexpr const char* kClassName = "BoosterDiscountDialog";
  static constexpr const char* kOk = "OK";
  // One part per discounted set of helpers: its text and its countdown.
  struct DiscountContent {
    Platform::Handle<Platform::SceneObject> root;
    Platform::Handle<Platform::TextLabel> text, timerText;
  };

  // Raised once, when the countdown reaches zero while the dialog is open.
  Platform::Event<> OnTimeIsOut;
  DiscountContent wildCardDiscountContent, extraCardDiscountContent, wildCardAndExtraCardDiscountContent;

  void Show() override;
  void Hide() override;
  bool canBeClosedByShadowTap() const override { return false; }
  std::string ClassName() const override { return kClassName; }
  // The shown part (none for a discount of no type).
  const DiscountContent* currentContent() const { return current_; }
  void UpdateTimer(int64_t seconds);
  bool TimeOutHandled() const { return isPlayingTimeIsOutAnimation_; }

 private:
  Platform::Routine Tick();
  const DiscountContent* current_ = nullptr;
  bool isPlayingTimeIsOutAnimation_ = false;
  Platform::RoutineHandle tick_;
};

class BoosterDiscountDialogMediator : public BaseDialogMediator<BoosterDiscountDialog, BoosterDiscountDialog::Data>,
                                      public IOfferDialogMediator {
 public:
  BoosterDiscountDialogMediator(SaleAccess access, bool autoOpen);
  ~BoosterDiscountDialogMediator() override;
  void ShowDialog() override;
  void ShowForcedDialog() override;
  void Destroy() override;
  BaseDialog* GetDialog() const override { return BaseDialogMediator::GetDialog(); }
  bool IsPurchaseSuccess() const override { return false; }
  // "discountType", "discountItems" and "time" (the run's minutes), as texts.
  std::string GetAnalyticsContext() const override;

 protected:
  void ActionHandler(const std::string& action) override;
  BoosterDiscountDialog::Data GetData() override { return data_; }
  void SendOpenDialogEvent() override;

 private:
  SaleAccess access_;
  BaseSale sale_;
  BoosterDiscountDialog::Data data_;
  OfferCloseWatch close_{OnClosed, OfferCloseWatch::Notice::NextFrame};
};

// "SHOW_SALE": opens the mediator's dialog in turn; completes when the offer is over. While the
// touch is locked nothing shows: the force-close callback runs and the step completes at once.
class ShowSale : public BaseAnimation {
 public:
  static constexpr const char* SHOW_SALE = "SHOW_SALE";
  struct Data {
    std::function<void()> ForceCloseCallback;
    std::shared_ptr<IOfferDialogMediator> Mediator;
    // Runs when the step's turn has come and the dialog is shown, never for a step cut short.
    std::function<void()> Showing;
  };
  explicit ShowSale(Data data) : data_(std::move(data)) {}
  std::string_view ClassName() const override { return "ShowSale"; }
  void OnInitialStart() override;

 protected:
  void DoDestroy() override;

 private:
  Data data_;
  Platform::HandlerId closed_ = 0;
};

// Queues a "SHOW_SALE" step of the mediator's dialog on the queue; `closed` runs once the dialog is
// closed, or at once when the step is cut short; `showing` runs as the dialog is shown, before it
// takes its data (a run is counted as seen there, not when it was queued).
void QueueSaleDialog(ActionManager& queue, const std::shared_ptr<IOfferDialogMediator>& mediator, std::function<void()> closed,
                     std::function<void()> showing = {});

// The map's presenter of one category's offer: its dialog shows by itself when a reported situation
// is one of the current run's triggers (from the sale's level on; a first-specific trigger only until
// the kind was shown), or when its badge is tapped. A run shows by itself once per game start and
// once per visit of the map; an expired run does not show, one owing its last chance gives it.
class BaseOfferPresenter : public BasePresenterWithAutoshow {
 public:
  BaseOfferPresenter(SaleAccess access, BaseBadgeContainer* badge);
  ~BaseOfferPresenter() override;
  bool NeedToAutoshow() override { return needToShow_; }
  void RequestToShow(std::function<void()> callback) override { callToShow_ = std::move(callback); }
  void Show() override;
  void Destroy() override;
  std::string ClassName() const override { return "Tillbrook.Game.BaseOfferPresenter"; }
  // The runs shown by themselves since the game started, by presenter category.
  static void ForgetShownRuns();

  virtual void CheckTriggers();
  void OnActivatedTriggers(const SaleEntryPoint& triggers);
  void OnBaseBadgeClick();

 protected:
  void SetNeedToShow(bool value) { needToShow_ = value; }
  // The mediator of the category's current offer (none: nothing to show).
  virtual std::shared_ptr<IOfferDialogMediator> CreateMediator(bool autoOpen, const std::string& from);
  // Whether the run was already shown by itself since the game started, which keeps its triggers
  // from showing it again.
  virtual bool InterruptWhenShowingOnStartImportant(const BaseSale& sale) const;
  const SaleAccess& access() const { return access_; }

 private:
  void ShowDialog(bool firstShow);
  // The dialog's step has come: the run begins (or goes on) as seen.
  void DialogShowing();
  void DialogClosed();
  // Whether the dialog closing now may fly to the badge: not after a purchase, not without a badge,
  // and not while more dialogs wait behind it.
  bool CheckHideToPositionAvailable() const;
  // The badge's hide position when the dialog may fly there, else zero.
  Platform::Vector3 HidePosition() const;
  SaleAccess access_;
  Platform::Handle<BaseBadgeContainer> badge_;
  std::shared_ptr<IOfferDialogMediator> mediator_;
  std::function<void()> callToShow_;
  bool needToShow_ = false;
  bool wasClicked_ = false;
  Platform::HandlerId triggers_ = 0, click_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The map's presenter of the main sale: a discount event shows the booster discount's announcement
// (nothing for a discount of another type), a market gift the dialog of its gifts; a sale of any
// other kind shows no dialog. A run with less than a second left does not show by itself (it would
// announce what is already over); a badge tap still shows it.
class MainSaleOfferPresenter : public BaseOfferPresenter {
 public:
  static constexpr int64_t kLeastSecondsToShow = 1;
  MainSaleOfferPresenter(SaleAccess access, BaseBadgeContainer* badge);
  std::string ClassName() const override { return "Tillbrook.Game.MainSaleOfferPresenter"; }
  void CheckTriggers() override;

 protected:
  std::shared_ptr<IOfferDialogMediator> CreateMediator(bool autoOpen, const std::string& from) override;
};

// The category as an offer card of the market: its current run's main product, and a timer that
// counts the run down on the card.
class SaleOfferSource : public IOfferableProductSource {
 public:
  explicit SaleOfferSource(SaleAccess access) : access_(std::move(access)) {}
  std::string KindOfOffer() const override;
  bool IsAllowed() const override;
  bool IsAllowedInShortMarket() const override { return IsAllowed(); }
  std::string ProductId() const override;
  std::shared_ptr<IBaseDialogMediator> GetDialogMediator(const std::string& showFrom) override;
  void FillCard(BaseMarketProductView& card) const override;
  BaseSaleManager* Manager() const { return access_.Manager(); }
  const SaleAccess& access() const { return access_; }

 private:
  SaleAccess access_;
};

// The market card of a first-time offer: the discount badge ("-{0}%", as its dialog reads it) and
// the price now with its currency.
class FirsTimeOfferMarketProductView : public Corvanta::Core::Structure::BaseComponent {
 public:
  Platform::Handle<Platform::TextLabel> discount, priceText, currencyText;
  void SetMetaGameEventManager(BaseSaleManager& source);
  std::string ClassName() const override { return "FirsTimeOfferMarketProductView"; }
};

// The market card of a two-product offer: it sells the second product, the big pack; an album pack
// among its rewards shows beside it with a plus.
class TwoPriceOfferMarketProductView : public Corvanta::Core::Structure::BaseComponent {
 public:
  Platform::Handle<Platform::SceneObject> smallPack;
  Platform::Handle<Platform::TextLabel> smallPackText;
  // The in-game id of the product the card sells: the second of two products, else the only one.
  static std::string GetMainProduct(const BaseSale& sale);
  void SetPack(const std::shared_ptr<Corvanta::Core::Payments::CustomProduct>& main);
  std::string ClassName() const override { return "TwoPriceOfferMarketProductView"; }
};

// The market card of a farmer's pack: its album pack with the count, hidden without one.
class FarmersOfferMarketProductView : public Corvanta::Core::Structure::BaseComponent {
 public:
  Platform::Handle<Platform::SceneObject> smallPackReward;
  Platform::Handle<Platform::TextLabel> smallPackCount;
  void SetPack(const std::shared_ptr<Corvanta::Core::Payments::CustomProduct>& main);
  std::string ClassName() const override { return "FarmersOfferMarketProductView"; }
};

// The timer of a sale's market card: the time left, once a second, while the card exists.
class SaleCardTimer : public Corvanta::Core::Structure::BaseComponent {
 public:
  Platform::Handle<Platform::TextLabel> label;
  std::function<int64_t()> secondsLeft;
  void Begin();
  void OnDestroy() override { routine_.Stop(); }
  std::string ClassName() const override { return "SaleCardTimer"; }
  std::string Text() const;

 private:
  Platform::Routine Tick();
  Platform::RoutineHandle routine_;
};

// "SHOW_MARKET" from a screen: the first allowed sale of the sale list's pre-market order is
// offered first (a flash offer wherever its kind stands); buying it ends the step, closing it opens
// the market. A flash offer closed unbought asks first whether the player gives it up: given up, it
// ends now and the market opens; kept, it shows again, and the question comes at its next close.
class ShowOfferAndMarket : public ShowMarketAnimation {
 public:
  static constexpr const char* kFlashOfferConfirmDialog = "FlashOfferConfirmDialog";
  static constexpr const char* kDoClose = "DoClose";
  static constexpr const char* kShowAgain = "ShowAgain";

  ShowOfferAndMarket(ShowMarket::Data data, Platform::Handle<CommonSaleManager> module);
  ~ShowOfferAndMarket() override;
  std::string_view ClassName() const override { return "ShowOfferAndMarket"; }
  void OnInitialStart() override;
  const std::shared_ptr<IOfferDialogMediator>& offer() const { return offer_; }

 protected:
  void DoDestroy() override;
  // Refreshes the flash offer and, when one was built, starts it as a flash offer of an hour.
  virtual void PrepareFlashOffers(CommonSaleManager& module);

 private:
  void Release();
  void ShowOffer(const std::string& from);
  void OnOfferClosed();
  void AskToGiveUpFlashOffer();
  void OnQuestionAnswered(const std::string& choice);
  void OpenMarket();
  Platform::Handle<CommonSaleManager> module_;
  SaleCategories chosen_ = SaleCategories::None;
  std::shared_ptr<IOfferDialogMediator> offer_;
  std::shared_ptr<QuestionDialogMediator> question_;
  Platform::Handle<BaseDialog> questionDialog_;
  Platform::HandlerId questionDone_ = 0;
  std::string choice_;
  bool marketOpened_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// "SHOW_MARKET" from the duel screen: the same offer before the market, but no flash offer is
// started there (a running one is still offered); the effect creators hold it under
// ShowMarket::PVP_SHOW_MARKET_CREATOR.
class ShowPvpOfferAndMarket : public ShowOfferAndMarket {
 public:
  using ShowOfferAndMarket::ShowOfferAndMarket;
  std::string_view ClassName() const override { return "ShowPvpOfferAndMarket"; }

 protected:
  void PrepareFlashOffers(CommonSaleManager&) override {}
};

// A sale's badge: the kind's plate and the time left; a tap goes to its slot.
class SaleBadge : public BaseEventBadge {
 public:
  // Keeps the sale, and where the badge stands for the sale's dialog to fly to.
  virtual void Init(const BaseSale& sale) {
    sale_ = sale;
    SaveDialogHidePosition();
  }
  const BaseSale& sale() const { return sale_; }
  std::string ClassName() const override { return "SaleBadge"; }

 private:
  BaseSale sale_;
};

// The main sale's badge of a booster discount: the helpers that cost less.
class BoosterDiscountBadge : public SaleBadge {
 public:
  Platform::Handle<Platform::SceneObject> wildCardDiscountContent, extraCardDiscountContent, wildCardAndExtraCardDiscountContent;
  void Init(const BaseSale& sale) override;
  // Shows the one content of the type (none for no type).
  void InitState(BoosterDiscountType type);
  std::string ClassName() const override { return "BoosterDiscountBadge"; }
};

// The map slot of a category's badge: shown while the category's run is active; its badge is
// made anew only for a new run (a refresh of the same run keeps it).
class SaleBadgeContainer : public BaseBadgeContainer {
 public:
  void Bind(SaleAccess access, MetaGameEventBadgeFactory* badges, TimeManager* time);
  void OnStartedMetaGameEvent(const std::string& name) override;
  void OnRefreshedMetaGameEvent(const std::string& name) override { OnStartedMetaGameEvent(name); }
  void Destroy() override;
  int64_t lastSaleId() const { return lastSaleId_; }
  std::string ClassName() const override { return "SaleBadgeContainer"; }

 protected:
  void InitBadge() override;

 private:
  SaleAccess access_;
  int64_t lastSaleId_ = 0;
  Platform::HandlerId lastChance_ = 0;
};

}  // namespace Tillbrook::Game
