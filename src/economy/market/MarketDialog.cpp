/*
 * Holds the market window and its controller. The view turns its data into a short or a full list
 * of card ids, places the cards that exist in rows, fills them and fades them in one after
 * another. The mediator collects that data from the market services, routes taps to the purchase
 * flow, the ad card, the offer wall or an offer's own dialog, and reports the end of the opening
 * through OnClose. Several roads lead to that end, so they share closed_, and successPending_ and
 * offerOpen_ hold it back while a follow-up dialog is still up.
 */
#include "economy/market/MarketDialog.h"

#include <algorithm>

#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "economy/market/MarketAdCard.h"
#include "economy/market/MarketServices.h"
#include "economy/market/OfferableProductSource.h"
#include "economy/purchases/MarketManager.h"
#include "economy/views/CoinCounters.h"
#include "platform/engine/Log.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "ui/components/ScrollLists.h"
#include "ui/framework/DialogAnalyticsEvents.h"
#include "ui/framework/DialogButton.h"
#include "ui/framework/DialogFramework.h"

namespace Tillbrook::Game {

namespace {
constexpr const char* kArea = "MarketDialog:";

bool MarketDialogHas(const std::vector<std::string>& list, const std::string& id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}
}  // namespace

// ---- the view ----

MarketLists::Input MarketDialog::ListInput() const {
  // Built afresh on each call from data_, so the list rules see the current data. An offer counts
  // only if its source is allowed and its product reached MapOfOffers; short-market offers are a
  // subset of the allowed ones.
  MarketLists::Input in;
  in.supportedInApps = data_.SupportedInApps;
  in.isStarterPackAvailable = data_.IsStarterPackAvailable;
  in.isPayer = data_.IsPayer;
  in.transactionsAmount = data_.TransactionsAmount;
  in.shortListBundlesOrder = data_.ShortListBundlesOrder;
  in.shortListCoinPack = data_.ShortListCoinPack;
  in.fullListBundlesOrder = data_.FullListBundlesOrder;
  in.fullListCoinPacksOrder = data_.FullListCoinPacksOrder;
  for (const auto& source : data_.OfferableProductSources) {
    if (!source || !source->IsAllowed() || !data_.MapOfOffers.count(source->ProductId())) continue;
    in.allowedOffers.push_back(source->KindOfOffer());
    if (source->IsAllowedInShortMarket()) in.shortMarketOffers.push_back(source->KindOfOffer());
  }
  return in;
}

// Maps an offer kind to the product of the first source of that kind. An empty result means no
// source, and callers then leave the offer out.
std::string MarketDialog::OfferProduct(const std::string& kind) const {
  for (const auto& source : data_.OfferableProductSources)
    if (source && source->KindOfOffer() == kind) return source->ProductId();
  return {};
}

bool MarketDialog::CheckBundleOrCoinPack(const std::string& code) const {
  return MarketDialogHas(MarketLists::BundleTypes(), code) || MarketDialogHas(MarketLists::PackTypes(), code);
}

// Null both for an id without an entry and for a card whose object is gone, so callers check a
// single result.
BaseMarketProductView* MarketDialog::Card(const std::string& id) const {
  auto it = productView_.find(id);
  return it == productView_.end() ? nullptr : it->second.get();
}

std::vector<std::string> MarketDialog::ShownProducts() const { return shown_; }

void MarketDialog::Show() {
  // The supported lists are taken on the first show only: a market shown again after stepping
  // aside for another dialog keeps what it showed.
  if (!supportedTaken_) {
    supported_ = MarketLists::SupportedTypes(ListInput());
    supportedTaken_ = true;
  }
  // Runs on every show, since the supported lists are frozen after the first one and the starter
  // pack may have been bought in between.
  if (!data_.IsStarterPackAvailable)
    supported_.bundles.erase(std::remove(supported_.bundles.begin(), supported_.bundles.end(), STARTER_PACK),
                             supported_.bundles.end());
  // Once the player has opened the full list, a later show returns to it instead of the short one.
  if (fullBankIsActive_ || MarketLists::IsOnlyFullAvailable(ListInput(), supported_))
    ShowFullList();
  else
    ShowShortList();
  if (DialogCoinsCounterManager* counter = coinsCounter.get())
    counter->InjectInto(MarketServices::Ledger(), MarketServices::Profile());
  if (Platform::SceneObject* note = testPricesNote.get()) note->SetActive(data_.TestPrices);
  if (MarketGiftWidget* gift = giftWidget.get()) {
    // Without a gift the widget is still initialised, with empty data and hidden, so it does not
    // keep an earlier state.
    gift->Init(data_.MarketGift ? data_.MarketGift->data : MarketGiftData{}, data_.MarketGift && data_.MarketGift->showGift);
    if (data_.MarketGift) gift->Run(data_.MarketGift->secondsLeft);
  }
  // Show can run more than once on the same dialog; a second subscription would introduce the
  // offer wall twice.
  if (!appearedSubscribed_) {
    appearedSubscribed_ = true;
    appeared_ = onAppearAnimationCompleted.Subscribe([this](BaseDialog*) { IntroduceOfferWall(); });
  }
  TypedBaseDialog::Show();
}

void MarketDialog::IntroduceOfferWall() {
  auto* tile = dynamic_cast<OfferWallProductView*>(Card(OfferWallProductView::kCardId));
  const auto listed = [this](const char* id) { return std::find(shown_.begin(), shown_.end(), id) != shown_.end(); };
  if (!tile || !data_.OfferWall || !listed(OfferWallProductView::kCardId)) return;
  // The small hint is used only in the short list with the ad chest listed too; in the full list
  // it is always the normal one.
  const bool small = currentTab_ == MarketLists::kLessOffers && listed(AdsMarketProductView::kCardId);
  DialogButton* button = tile->buyButton.get();
  // The hint points at the tile's button, or at the whole tile if it has none.
  data_.OfferWall->IntroduceInMarket(button ? button->gameObject().handle() : tile->gameObject().handle(), small);
}

void MarketDialog::ShowShortList() {
  const MarketLists::ShortList list = MarketLists::BuildShortList(ListInput(), supported_);
  std::vector<std::string> ids;
  // A qualifying offer goes first.
  if (list.offer)
    if (std::string product = OfferProduct(*list.offer); !product.empty()) ids.push_back(product);
  ids.insert(ids.end(), list.bundles.begin(), list.bundles.end());
  // The chest for a video and the offer wall take the last bundle's place; both shown, the wall's
  // tile follows the chest.
  const bool ad = ListsAdCard(), wall = ListsOfferWall();
  // For ids offer, A, B with B replaced and both bonus cards listed: B is erased, the wall is
  // inserted at its place, then the chest before the wall, giving offer, A, chest, wall. With only
  // one of them, that card takes B's place. If the list names no bundle to replace, neither card
  // is added.
  if ((ad || wall) && !list.replacedByBonus.empty()) {
    auto at = std::find(ids.begin(), ids.end(), list.replacedByBonus);
    // If the replaced bundle is not among the ids, the position stays at the end and the bonus
    // cards are appended.
    if (at != ids.end()) at = ids.erase(at);
    if (wall) at = std::next(ids.insert(at, OfferWallProductView::kCardId));
    if (ad) ids.insert(wall ? std::prev(at) : at, AdsMarketProductView::kCardId);
  }
  if (!list.coinPack.empty()) ids.push_back(list.coinPack);
  // Place must come before BindAdCard and the row collection, as both read shown_, which Place
  // rebuilds.
  Place(ids);
  BindAdCard();
  currentTab_ = MarketLists::kLessOffers;
  // The more-offers card goes last.
  std::vector<Platform::Handle<Platform::RectTransform>> rows;
  for (const auto& id : shown_)
    if (BaseMarketProductView* card = Card(id))
      rows.push_back(Platform::SceneObject::HandleOf(card->GetComponent<Platform::RectTransform>()));
  if (Platform::SceneObject* more = moreOffersButton_.get()) {
    more->SetActive(true);
    if (auto* rect = more->GetComponent<Platform::RectTransform>()) {
      // The next free row: with four cards shown in rows 0 to 3, this goes into row 4. It keeps
      // its own width and takes only the row height.
      PlaceInRow(*rect, shown_.size(), {rect->sizeDelta().x, rowHeight - kRowGap});
      rows.push_back(Platform::SceneObject::HandleOf(rect));
    }
  }
  FitContent(std::move(rows));
  Appear();
}

void MarketDialog::ShowFullList() {
  // The short list's cards may still be fading in when the player asks for more; their routines
  // must not run on while the cards are hidden and placed again.
  StopAppearing();
  const MarketLists::FullList list = MarketLists::BuildFullList(ListInput(), supported_);
  std::vector<std::string> ids = list.bundles;
  ids.insert(ids.end(), list.packs.begin(), list.packs.end());
  if (ListsAdCard()) ids.push_back(AdsMarketProductView::kCardId);
  if (ListsOfferWall()) ids.push_back(OfferWallProductView::kCardId);
  for (const auto& kind : list.offers)
    if (std::string product = OfferProduct(kind); !product.empty()) ids.push_back(product);
  if (Platform::SceneObject* more = moreOffersButton_.get()) more->SetActive(false);
  // The full list is longer than the window: a card a row, scrolled.
  Place(ids);
  BindAdCard();
  std::vector<Platform::Handle<Platform::RectTransform>> rows;
  for (const auto& id : shown_)
    if (BaseMarketProductView* card = Card(id))
      rows.push_back(Platform::SceneObject::HandleOf(card->GetComponent<Platform::RectTransform>()));
  FitContent(std::move(rows));
  // Remembered so that Show picks this list again when the dialog comes back.
  fullBankIsActive_ = true;
  currentTab_ = MarketLists::kMoreOffers;
  Appear();
}

void MarketDialog::Place(const std::vector<std::string>& ids) {
  // Every card is switched off first, so one left over from the other list cannot stay visible
  // between the new rows.
  for (auto& [id, card] : productView_)
    if (BaseMarketProductView* c = card.get()) c->gameObject().SetActive(false);
  shown_.clear();
  // Inserting a range keeps existing keys, so for an id in several maps the bundle wins over the
  // coin pack and the pack over the offer, the same precedence UpdateProduct uses.
  ProductMap all = data_.MapOfCoinBundles;
  all.insert(data_.MapOfCoinPacks.begin(), data_.MapOfCoinPacks.end());
  all.insert(data_.MapOfOffers.begin(), data_.MapOfOffers.end());
  for (const auto& id : ids) {
    // Offer cards are made the first time their product is listed and kept in productView_, so
    // later lists reuse them.
    if (!Card(id) && makeOfferCard && data_.MapOfOffers.count(id) && data_.MapOfOffers.at(id))
      productView_[id] = Platform::SceneObject::HandleOf(makeOfferCard(id));
    BaseMarketProductView* card = Card(id);
    // No card or no product: skipped (the ad card sells no product).
    const bool ownCard = id == AdsMarketProductView::kCardId || id == OfferWallProductView::kCardId;
    if (!card || ((!all.count(id) || !all.at(id)) && !ownCard)) continue;
    // The row is the number of cards accepted so far, not the position in ids, so a skipped id
    // leaves no gap: if the second of three is skipped, the third lands in row 1.
    const size_t at = shown_.size();
    shown_.push_back(id);
    card->gameObject().SetActive(true);
    // Stays hidden until Appear starts the card's Show routine.
    card->ForceHide();
    if (auto* rect = card->GetComponent<Platform::RectTransform>())
      PlaceInRow(*rect, at, {columnWidth * 2 - kRowGap, rowHeight - kRowGap});
  }
  // Passes the dialog's own data to fill the newly shown cards; UpdateProduct recognises this and
  // skips the copy.
  UpdateProduct(data_);
}

bool MarketDialog::ListsAdCard() const {
  return data_.AdOffer && data_.AdOffer->IsAvailable() && Card(AdsMarketProductView::kCardId);
}

bool MarketDialog::ListsOfferWall() const {
  return data_.OfferWall && data_.OfferWall->CanBeShownInMarket() && Card(OfferWallProductView::kCardId);
}

void MarketDialog::BindAdCard() {
  // Only a listed tile is bound and reported. Being in shown_ also implies that data_.OfferWall is
  // set, because ListsOfferWall requires it before the id is added.
  if (auto* tile = dynamic_cast<OfferWallProductView*>(Card(OfferWallProductView::kCardId));
      tile && std::find(shown_.begin(), shown_.end(), OfferWallProductView::kCardId) != shown_.end()) {
    tile->SetOfferWall(data_.OfferWall);
    data_.OfferWall->OnListed();
  }
  auto* card = dynamic_cast<AdsMarketProductView*>(Card(AdsMarketProductView::kCardId));
  if (!card || std::find(shown_.begin(), shown_.end(), AdsMarketProductView::kCardId) == shown_.end()) return;
  // After a watched ad the reward is drawn and shown in its chest.
  card->SetAdMediator(data_.AdOffer, [offer = std::weak_ptr<IMarketAdOffer>(data_.AdOffer)] {
    if (auto o = offer.lock()) o->ShowReward();
  });
}

void MarketDialog::PlaceInRow(Platform::RectTransform& rect, size_t row, Platform::Vector2 size) {
  rect.SetSizeDelta(size);
  // Without a content sizer the list does not scroll, and rows step down from listTop at the
  // rect's existing anchors.
  if (!contentSizing_.get()) {
    rect.SetAnchoredPosition({0, listTop - rowHeight * static_cast<float>(row)});
    return;
  }
  // Rows hang from the top of the scrolled content.
  rect.SetAnchors({0.5f, 1}, {0.5f, 1});
  // The half row puts a centred rect in the middle of its row. With rowHeight 200 and kRowGap 20,
  // row 0 sits at -110 and row 1 at -310; a card 180 high then spans -20 to -200, leaving 20
  // before the next.
  rect.SetAnchoredPosition({0, -rowHeight * (static_cast<float>(row) + 0.5f) - kRowGap * 0.5f});
}

void MarketDialog::FitContent(std::vector<Platform::Handle<Platform::RectTransform>> rows) {
  ScrollContentBehavior* sizing = contentSizing_.get();
  if (!sizing) return;
  sizing->Children = std::move(rows);
  sizing->Destroy();
  sizeRoutine_ = sizing->StartRoutine(sizing->UpdateSize(), "MarketDialog.Size");
  if (Platform::ScrollRect* scroll = scrollRect_.get()) {
    // A scroll still in motion would carry the new list away from its first row, so it is halted
    // before the position is set.
    scroll->StopMovement();
    scroll->SetVerticalNormalizedPosition(1);
  }
}

void MarketDialog::Appear() {
  StopAppearing();
  // Delays grow with the row: at a step of 0.1 seconds the first three cards start at 0, 0.1 and
  // 0.2. The handles are kept so that StopAppearing can cut the sequence short.
  for (size_t i = 0; i < shown_.size(); ++i)
    if (BaseMarketProductView* card = Card(shown_[i]))
      appearRoutines_.push_back(card->StartRoutine(card->Show(STEP_SLOTS_APPEAR * static_cast<float>(i)), "MarketCard.Show"));
}

void MarketDialog::StopAppearing() {
  for (auto& r : appearRoutines_) r.Stop();
  appearRoutines_.clear();
}

void MarketDialog::UpdateProduct(const MarketDialogData& data) {
  // Read before data_ is overwritten. Once the starter pack is unavailable here, newer data cannot
  // bring it back: false combined with true stays false.
  const bool keepStarter = data_.IsStarterPackAvailable;
  // Place passes data_ itself, and then there is nothing to copy.
  if (&data != &data_) data_ = data;
  data_.IsStarterPackAvailable = keepStarter && data.IsStarterPackAvailable;
  for (const auto& id : shown_) {
    BaseMarketProductView* card = Card(id);
    if (!card) continue;
    auto product = data_.MapOfCoinBundles.count(id) ? data_.MapOfCoinBundles.at(id)
                   : data_.MapOfCoinPacks.count(id) ? data_.MapOfCoinPacks.at(id)
                   : data_.MapOfOffers.count(id)    ? data_.MapOfOffers.at(id)
                                                    : nullptr;
    // The ad card and the offer-wall tile have no product and leave here; BindAdCard sets them up
    // instead.
    if (!product) continue;
    MarketProductViewPayload payload;
    payload.model = product;
    payload.BadgeType = data_.ProductBadgesConfig ? data_.ProductBadgesConfig->GetBadgeType(id) : 0;
    if (MarketServices::buffMarks) payload.buffs = MarketServices::buffMarks(id);
    card->SetProductModel(payload);
    // Runs after SetProductModel, so the offer's source adds its content to a card that already
    // has its product.
    for (const auto& source : data_.OfferableProductSources)
      if (source && source->ProductId() == id) source->FillCard(*card);
    auto limit = data_.ProductLimits.find(id);
    auto visible = data_.ProductLimitVisibilities.find(id);
    // A limit is drawn only when the player has a remaining count for the product and the
    // configuration marks it visible. The total stays 0 if the configuration gives none.
    if (limit != data_.ProductLimits.end() && visible != data_.ProductLimitVisibilities.end() && visible->second) {
      int32_t total = 0;
      if (data_.Config && data_.Config->ProductLimits.ContainsKey(id)) total = data_.Config->ProductLimits.At(id);
      card->SetLimit(limit->second, total);
    }
  }
}

void MarketDialog::Hide() {
  StopAppearing();
  if (MarketGiftWidget* gift = giftWidget.get()) gift->Stop();
  TypedBaseDialog::Hide();
}

void MarketDialog::Destroy() {
  StopAppearing();
  if (DialogCoinsCounterManager* counter = coinsCounter.get()) counter->Destroy();
  // Covers every card ever made, including those not in the current list.
  for (auto& [id, card] : productView_)
    if (BaseMarketProductView* c = card.get()) c->Destroy();
  TypedBaseDialog::Destroy();
}

// ---- the controller ----

MarketDialogMediator::MarketDialogMediator(bool autoOpen, std::string from, std::function<void()> onOfferSelected)
    : PaymentDialogMediator(std::move(from)),
      coinProductIds_(MarketLists::PackTypes().rbegin(), MarketLists::PackTypes().rend()),
      bundleProductIds_({"starter_pack", "grand_pack", "super_pack", "winner_pack", "big_pack", "fun_pack"}),
      onOfferSelected_(std::move(onOfferSelected)) {
  AutoShow = autoOpen;
  // GetData copies the product maps rather than querying the catalogue, so they have to be filled
  // before the dialog is first shown.
  UpdateProducts();
}

MarketDialogMediator::~MarketDialogMediator() {
  // The handler captures this object, and the view can outlive it.
  if (MarketDialog* view = Dialog(); view && jobCompleted_) view->onJobCompleted.Remove(jobCompleted_);
}

void MarketDialogMediator::UpdateProducts() {
  // Cleared before the market is checked: without a market both maps end up empty instead of
  // keeping old products.
  productPacks_.clear();
  productBundles_.clear();
  MarketManager* market = MarketServices::Market();
  if (!market) return;
  for (const auto& id : coinProductIds_)
    if (auto p = market->GetProduct(id)) productPacks_[id] = p;
  for (const auto& id : bundleProductIds_)
    if (auto p = market->GetProduct(id)) productBundles_[id] = p;
}

MarketDialog::Data MarketDialogMediator::GetData() {
  MarketDialog::Data d;
  d.AutoOpen = AutoShow;
  d.MapOfCoinPacks = productPacks_;
  d.MapOfCoinBundles = productBundles_;
  const auto profile = MarketServices::Profile();
  // A missing profile or history reads as a player who has bought nothing: not a payer, zero
  // transactions, starter pack available.
  const auto history = profile ? profile->PaymentHistory : nullptr;
  d.IsPayer = history && history->HasPayments();
  d.TransactionsAmount = [history](const std::string& id) { return history ? history->GetTransactionsAmount(id) : 0; };
  // The starter pack is sold once.
  d.IsStarterPackAvailable = !history || !history->starterPackWasPurchased;
  if (auto order = MarketServices::orderConfig ? MarketServices::orderConfig() : nullptr) {
    d.FullListBundlesOrder = order->FullListBundlesOrder;
    d.FullListCoinPacksOrder = order->FullListCoinPacksOrder;
    d.FullListOffersOrder = order->FullListOffersOrder;
    d.ShortListBundlesOrder = order->ShortListBundlesOrder;
    d.ShortListCoinPack = order->ShortListCoinPack;
  }
  d.ProductBadgesConfig = MarketServices::badgesConfig ? MarketServices::badgesConfig() : nullptr;
  d.Config = MarketServices::marketConfig ? MarketServices::marketConfig() : nullptr;
  const auto limits = profile ? profile->MarketData : nullptr;
  if (limits)
    for (const auto& [id, count] : limits->ProductLimits) d.ProductLimits[id] = count;
  MarketManager* seller = MarketServices::Market();
  d.TestPrices = seller && seller->SellsForTest();
  // A product the store cannot sell now (no store ready, the product unknown to it) is not offered.
  const auto sellable = [seller](const std::string& id) { return seller && seller->CanSell(id); };
  if (d.Config) {
    // A recorded limit of 0 means used up, while no record means unlimited. With A at 0, B at 2
    // and C unrecorded, B and C are offered if the store can sell them.
    for (const auto& id : d.Config->SupportedProducts)
      if ((!d.ProductLimits.count(id) || d.ProductLimits.at(id) != 0) && sellable(id)) d.SupportedInApps.push_back(id);
    for (const auto& [id, visible] : d.Config->LimitsVisibilitySettings) d.ProductLimitVisibilities[id] = visible;
  } else {
    // Without a configuration every product of the catalogue is offered.
    for (const auto& [id, p] : productPacks_)
      if (sellable(id)) d.SupportedInApps.push_back(id);
    for (const auto& [id, p] : productBundles_)
      if (sellable(id)) d.SupportedInApps.push_back(id);
  }
  d.AdOffer = MarketServices::adOffer ? MarketServices::adOffer() : nullptr;
  d.OfferWall = MarketServices::offerWall ? MarketServices::offerWall() : nullptr;
  if (MarketServices::marketGift) d.MarketGift = MarketServices::marketGift();
  // The offer cards: each allowed feature's product as the catalogue hands it out now.
  if (MarketServices::offerSources) d.OfferableProductSources = MarketServices::offerSources();
  // A source whose product cannot be sold now gets no entry, and ListInput then drops that offer
  // from the lists.
  if (MarketManager* market = MarketServices::Market())
    for (const auto& source : d.OfferableProductSources)
      if (source && source->IsAllowed() && market->CanSell(source->ProductId()))
        if (auto product = market->GetProduct(source->ProductId())) d.MapOfOffers[source->ProductId()] = product;
  return d;
}

void MarketDialogMediator::ShowDialog() {
  ShowForcedDialog();
  if (MarketDialog* view = Dialog()) {
    std::weak_ptr<bool> alive = alive_;
    // Added only once the dialog exists. The weak flag keeps the handler from touching a mediator
    // that has been deleted.
    jobCompleted_ = view->onJobCompleted.Add([this, alive](BaseDialog*) {
      if (!alive.expired()) OnJobCompleted();
    });
  } else {
    Platform::Log::Error(kArea, "the market could not be shown");
    // Nothing will ever close a dialog that was not created, so the opening ends here and whoever
    // waits on OnClose can go on.
    closed_ = true;
    OnClose.Invoke();
  }
}

void MarketDialogMediator::SendOpenDialogEvent() {
  // An opener that gave no name is reported as the active scene, or as an empty string if no scene
  // provider is set.
  std::optional<std::string> from = from_;
  if (from_.empty()) from = MarketServices::activeScene ? MarketServices::activeScene() : std::string();
  DialogFramework::SendAnalytics(OpenDialogEvent(MarketDialog::kClassName, AutoShow, from));
}

namespace {
// The mediator of an offer a card opened, kept until the offer is done.
struct KeptOffer {
  std::shared_ptr<IBaseDialogMediator> mediator;
  Platform::RoutineHandle release;
};
}  // namespace

Platform::Routine MarketDialogMediator::ReleaseNextFrame(std::shared_ptr<IBaseDialogMediator> mediator) {
  // The coroutine's parameter owns the mediator across the frame. The body uses no member, which
  // matters because it is started before the caller checks that the market's mediator still
  // exists.
  co_await Platform::NextFrame{};
  mediator.reset();
}

void MarketDialogMediator::ActionHandler(const std::string& action) {
  const int64_t now = MarketServices::MonotonicMs();
  // Cancel always passes. With a separator of 500 ms, after a tap handled at 1000 one at 1300 is
  // dropped and one at 1600 goes through; a dropped tap does not extend the wait. A negative time
  // means no tap has been handled yet.
  if (action != kCancel && lastHandledTap_ >= 0 && now - lastHandledTap_ < ACTION_SEPARATOR_MS) return;
  MarketDialog* view = Dialog();
  if (action == kCancel) {
    // Sent before closing, while the view can still give its open time and current tab.
    DialogFramework::SendAnalytics(CloseDialogEvent(MarketDialog::kClassName, false, view ? view->TimeOpened() : 0,
                                                    view ? std::optional<std::string>(view->currentTab()) : std::nullopt));
    CloseDialog();
    // Closing can already have ended the opening through OnJobCompleted, so the flag is tested
    // again before OnClose is raised.
    if (!closed_) {
      closed_ = true;
      OnClose.Invoke();
    }
    return;
  }
  // Does not record the tap time, so a purchase tapped right after the list expands is not held
  // up.
  if (action == kMoreOffers) {
    if (view) view->ShowFullList();
    return;
  }
  // The ad card's watch button: the ad plays over the market, which stays open.
  if (action == OfferWallProductView::kCardId) {
    lastHandledTap_ = now;
    if (auto* tile = view ? dynamic_cast<OfferWallProductView*>(view->Card(action)) : nullptr) tile->OnClick();
    return;
  }
  if (action == AdsMarketProductView::kCardId) {
    lastHandledTap_ = now;
    if (auto* card = view ? dynamic_cast<AdsMarketProductView*>(view->Card(action)) : nullptr) card->OnClick();
    return;
  }
  lastChosenCode_ = action;
  lastHandledTap_ = now;
  // Bundles and coin packs go through the inherited purchase flow, and the market stays open until
  // Success or a cancel.
  if (view && view->CheckBundleOrCoinPack(action)) {
    PaymentDialogMediator::ActionHandler(action);
    return;
  }
  // An offer card: the market closes and the offer's own dialog opens; the market is over when
  // that dialog is done (at once when no feature sells the card's product).
  makeATriggerAfterClose_ = false;
  std::shared_ptr<IOfferableProductSource> source;
  for (const auto& s : view ? view->data().OfferableProductSources : std::vector<std::shared_ptr<IOfferableProductSource>>{})
    if (s && s->ProductId() == action) source = s;
  offerMediator_ = source ? source->GetDialogMediator(MarketDialog::kClassName) : nullptr;
  if (!offerMediator_) Platform::Log::Warning(kArea, "no offer source for '" + action + "'");
  CloseDialog();
  if (onOfferSelected_) onOfferSelected_();
  BaseDialog* offer = nullptr;
  if (offerMediator_) {
    offerMediator_->ShowForcedDialog();
    offer = offerMediator_->GetDialog();
  }
  if (offer) {
    offerOpen_ = true;
    std::weak_ptr<bool> alive = alive_;
    // The offer's mediator answers the offer's buttons: it lives until the offer is done, also when
    // the market's own mediator is dropped once the market has gone.
    auto keep = std::make_shared<KeptOffer>();
    keep->mediator = offerMediator_;
    offer->onJobCompleted.Add([this, alive, keep](BaseDialog*) {
      // The offer's mediator is let go on the next frame: it is still inside its own close now.
      if (keep->mediator && MarketServices::startOnHost)
        keep->release = MarketServices::startOnHost(ReleaseNextFrame(std::move(keep->mediator)));
      // The release above needs only keep and so runs even if the market's mediator has gone;
      // everything below uses members.
      if (alive.expired()) return;
      offerOpen_ = false;
      if (closed_) return;
      closed_ = true;
      OnClose.Invoke();
    });
    return;
  }
  // No offer dialog came up, so no completion will follow and the opening ends now.
  if (!closed_) {
    closed_ = true;
    OnClose.Invoke();
  }
}

void MarketDialogMediator::Success(const Transaction& transaction) {
  // A purchase was made, so the closed-without-purchase hook must not run when the market closes
  // below.
  makeATriggerAfterClose_ = false;
  MarketDialog* view = Dialog();
  if (transaction.productGameId == MarketDialog::STARTER_PACK && view) {
    if (auto profile = MarketServices::Profile(); profile && profile->PaymentHistory) {
      profile->PaymentHistory->starterPackWasPurchased = true;
      profile->PaymentHistory->Notify();
    }
    view->RemoveStarterPack();
  }
  HideLocker();
  // Set before the market closes, so that OnJobCompleted leaves the ending to the success dialog.
  successPending_ = true;
  std::weak_ptr<bool> alive = alive_;
  ShowSuccessDialog(transaction, nullptr);
  if (BaseDialog* success = successfulDialog_ ? successfulDialog_->GetDialog() : nullptr)
    success->onJobCompleted.Add([this, alive](BaseDialog*) {
      if (!alive.expired()) OnSuccessDialogCompleted();
    });
  else
    OnSuccessDialogCompleted();
  CloseDialog();
}

void MarketDialogMediator::OnSuccessDialogCompleted() {
  successPending_ = false;
  // A cancel or another road may have ended the opening already.
  if (closed_) return;
  closed_ = true;
  OnClose.Invoke();
}

void MarketDialogMediator::OnJobCompleted() {
  // The flag has been cleared if the player bought something or left for an offer, so the hook
  // runs only for a plain close. It does not depend on closed_, so a cancel that has already
  // raised OnClose can still reach it.
  if (makeATriggerAfterClose_ && MarketServices::onClosedWithoutPurchase) MarketServices::onClosedWithoutPurchase();
  // A market closed by any other road still ends its opening; after a purchase it ends with the
  // success dialog.
  // While the offer a card opened is on screen the market is not over: its owner would drop this
  // mediator and with it the offer's, leaving a dialog no button closes.
  if (!closed_ && !successPending_ && !offerOpen_) {
    closed_ = true;
    OnClose.Invoke();
  }
}

void MarketDialogMediator::OnProductWereUpdated() {
  // Has to come first, since GetData copies the maps this refills. The cards on screen get new
  // content, but the list is not rebuilt.
  UpdateProducts();
  if (MarketDialog* view = Dialog()) view->UpdateProduct(GetData());
}

void MarketDialogMediator::Destroy() {
  if (MarketDialog* view = Dialog(); view && jobCompleted_) view->onJobCompleted.Remove(jobCompleted_);
  // Zero marks the handler as removed, so the destructor does not remove it a second time.
  jobCompleted_ = 0;
  PaymentDialogMediator::Destroy();
}

}  // namespace Tillbrook::Game
