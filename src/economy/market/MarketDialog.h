#pragma once
// The market screen: the view MarketDialog, which builds the short list ("less_offers") or the
// full list ("more_offers") of product cards from its data record, and its controller
// MarketDialogMediator, a buy dialog: a tap on a coin pack or bundle starts a purchase through the
// shared buy flow; "CANCEL" leaves. The advertisement and offer-wall cards and the offer cards of
// sales have no source yet: their slot stays empty until those features exist.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "economy/market/MarketGiftWidget.h"
#include "economy/market/MarketLists.h"
#include "economy/market/MarketProductViews.h"
#include "economy/market/PaymentDialogMediator.h"
#include "economy/purchases/Products.h"
#include "ui/framework/BaseDialog.h"

namespace Platform {
class Button;
class RectTransform;
class ScrollRect;
}  // namespace Platform

namespace Tillbrook::Game {

class DialogCoinsCounterManager;
class IMarketAdOffer;
class IMarketOfferWall;
class ScrollContentBehavior;
class IOfferableProductSource;

using ProductMap = std::map<std::string, std::shared_ptr<Corvanta::Core::Payments::CustomProduct>>;

struct MarketDialogData {
  bool AutoOpen = false;
  ProductMap MapOfCoinPacks;
  ProductMap MapOfCoinBundles;
  bool IsStarterPackAvailable = true;
  bool IsPayer = false;
  std::vector<std::string> FullListBundlesOrder, FullListCoinPacksOrder, FullListOffersOrder, ShortListBundlesOrder,
      ShortListCoinPack;
  std::shared_ptr<Corvanta::Core::Payments::ProductBadgesConfig> ProductBadgesConfig;
  std::vector<std::string> SupportedInApps;
  std::shared_ptr<Corvanta::Core::Payments::MarketConfig> Config;
  std::map<std::string, int32_t> ProductLimits;
  std::map<std::string, bool> ProductLimitVisibilities;
  // How many times the player bought a product.
  std::function<int(const std::string&)> TransactionsAmount;
  // The features shown as offer cards, and the products their cards sell (by product id).
  std::vector<std::shared_ptr<IOfferableProductSource>> OfferableProductSources;
  ProductMap MapOfOffers;
  bool IsFirstShow = false;
  // The lootbox for an ad, listed as a card while it is available (none: no card).
  std::shared_ptr<IMarketAdOffer> AdOffer;
  // The offer wall, listed as a tile while it can be shown in the market (none: no tile).
  std::shared_ptr<IMarketOfferWall> OfferWall;
  // The main sale's gifts (none: the market shows no gifts' line).
  std::optional<MarketGiftShown> MarketGift;
  // The store charges nobody (the test store of a build without a platform store): the market says
  // so under its list.
  bool TestPrices = false;
};

class MarketDialog : public TypedBaseDialog<MarketDialogData> {
 public:
  using Data = MarketDialogData;
  static constexpr const char* kClassName = "MarketDialog";
  static constexpr const char* STARTER_PACK = "starter_pack";
  static constexpr float STEP_SLOTS_APPEAR = 0.1f;

  // Filled by the template: one card per product id, the content that holds them, the more-offers
  // card, and the layout of the two lists.
  std::map<std::string, Platform::Handle<BaseMarketProductView>> productView_;
  // Makes the card of an offer's product (a feature's offer card), which the template cannot know in
  // advance: it is made the first time the offer is listed. None: offers have no cards.
  std::function<BaseMarketProductView*(const std::string& productId)> makeOfferCard;
  Platform::Handle<Platform::SceneObject> contentContainer_;
  Platform::Handle<Platform::SceneObject> moreOffersButton_;
  // The player's coins at the top of the market (a tap on them does nothing here).
  Platform::Handle<DialogCoinsCounterManager> coinsCounter;
  // The line on the main sale's gifts, under the title.
  Platform::Handle<MarketGiftWidget> giftWidget;
  // The line that marks the prices as test prices, at the panel's foot; shown while the data says so.
  Platform::Handle<Platform::SceneObject> testPricesNote;
  float rowHeight = 190, columnWidth = 470, listTop = 560;
  // The gap between two rows of cards.
  static constexpr float kRowGap = 20;
  // The window the lists scroll in, and the sizing of its content (none: the rows lie on the
  // content about its middle, from listTop down).
  Platform::Handle<Platform::ScrollRect> scrollRect_;
  Platform::Handle<ScrollContentBehavior> contentSizing_;

  void Show() override;
  void Hide() override;
  void Destroy() override;
  bool canBeClosedByShadowTap() const override { return false; }
  std::string ClassName() const override { return kClassName; }

  void ShowFullList();
  void UpdateProduct(const MarketDialogData& data);
  bool CheckBundleOrCoinPack(const std::string& code) const;
  void RemoveStarterPack() { data_.IsStarterPackAvailable = false; }

  const std::string& currentTab() const { return currentTab_; }
  // The cards shown, in their order on the screen.
  std::vector<std::string> ShownProducts() const;
  BaseMarketProductView* Card(const std::string& id) const;

 private:
  MarketLists::Input ListInput() const;
  // The product id of an offer kind's card (empty when no source of that kind).
  std::string OfferProduct(const std::string& kind) const;
  void ShowShortList();
  void Bind(const std::vector<std::string>& ids, const ProductMap& products);
  void Place(const std::vector<std::string>& ids);
  void Appear();
  void StopAppearing();
  // The ad card is listed (in place of the short list's last bundle, after the full list's packs).
  bool ListsAdCard() const;
  bool ListsOfferWall() const;
  void BindAdCard();
  // Puts a card (or the more-offers card) in its row.
  void PlaceInRow(Platform::RectTransform& rect, size_t row, Platform::Vector2 size);
  // The content sized anew for the rows and the list shown from its top.
  void FitContent(std::vector<Platform::Handle<Platform::RectTransform>> rows);

  MarketLists::Supported supported_;
  bool supportedTaken_ = false;
  // The offer wall's tile is introduced once the market has appeared.
  void IntroduceOfferWall();
  Platform::Subscription appeared_;
  bool appearedSubscribed_ = false;
  bool fullBankIsActive_ = false;
  std::string currentTab_ = MarketLists::kLessOffers;
  std::vector<std::string> shown_;
  std::vector<Platform::RoutineHandle> appearRoutines_;
  Platform::RoutineHandle sizeRoutine_;
};

class MarketDialogMediator : public PaymentDialogMediator<MarketDialog, MarketDialog::Data> {
 public:
  static constexpr const char* kCancel = "CANCEL";
  static constexpr const char* kMoreOffers = "MORE_OFFERS";

  Platform::Event<> OnClose;

  MarketDialogMediator(bool autoOpen, std::string from, std::function<void()> onOfferSelected = nullptr);
  ~MarketDialogMediator() override;

  void ShowDialog() override;
  void Destroy() override;
  bool MakesATriggerAfterClose() const { return makeATriggerAfterClose_; }

 protected:
  void ActionHandler(const std::string& action) override;
  MarketDialog::Data GetData() override;
  void SendOpenDialogEvent() override;
  void OnProductWereUpdated() override;
  void Success(const Transaction& transaction) override;

 private:
  void UpdateProducts();
  void OnJobCompleted();
  void OnSuccessDialogCompleted();

  std::vector<std::string> coinProductIds_, bundleProductIds_;
  ProductMap productPacks_, productBundles_;
  bool makeATriggerAfterClose_ = true;
  std::string lastChosenCode_;
  std::function<void()> onOfferSelected_;
  // The dialog of the offer chosen in the market; the market is over when it is done.
  std::shared_ptr<IBaseDialogMediator> offerMediator_;
  int64_t lastHandledTap_ = -1;
  Platform::HandlerId jobCompleted_ = 0;
  bool closed_ = false;
  bool successPending_ = false;
  // The offer a card opened is on screen.
  bool offerOpen_ = false;
  static Platform::Routine ReleaseNextFrame(std::shared_ptr<IBaseDialogMediator> mediator);
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Tillbrook::Game
