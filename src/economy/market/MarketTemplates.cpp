/*
 * Builds the market dialog, its product cards and the purchase result dialogs as trees of scene
 * objects, taking sizes, colours and text keys from an object template. Register ties the builders
 * to their dialog names. A builder makes the frame, adds the dialog component, creates the
 * children and stores handles to them in that component, which fills them later. Parts that depend
 * on the product or the player's state mostly start switched off. Positions are counted from the
 * parent's middle, or given as anchors, which are fractions of the parent.
 */
#include "economy/market/MarketTemplates.h"

#include <type_traits>
#include "core/StringUtils.h"

#include "economy/market/MarketAdCard.h"
#include "economy/market/MarketDialog.h"
#include "economy/market/MarketGiftWidget.h"
#include "economy/market/MarketLists.h"
#include "economy/market/PiggyBankDialogs.h"
#include "economy/market/PurchaseDialogs.h"
#include "economy/views/CoinCounters.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "resources/ObjectTemplate.h"
#include "ui/components/ScrollLists.h"
#include "ui/framework/CustomButtonAction.h"
#include "ui/framework/DialogButton.h"
#include "ui/framework/FrameworkTemplates.h"

namespace Tillbrook::Game::MarketTemplates {
namespace {

namespace RM = Corvanta::Core::ResourceManagement;
namespace FT = FrameworkTemplates;
using Platform::Color;
using Platform::SceneObject;

constexpr Color kText{0.29f, 0.18f, 0.07f, 1};

// A weak handle to a scene object (components have HandleOf).
Platform::Handle<Platform::SceneObject> ObjHandle(Platform::SceneObject* o) {
  // A null object gives an empty handle, so callers need not test first.
  return o ? o->handle() : Platform::Handle<Platform::SceneObject>();
}

// Spans the part of the parent between the anchors, less a margin all round.
void Area(SceneObject& o, Platform::Vector2 min, Platform::Vector2 max, float margin = 8) {
  auto* rect = o.GetComponent<Platform::RectTransform>();
  rect->SetAnchors(min, max);
  // The size delta is added to the span between the anchors, so a negative one shrinks it on both
  // sides. A span of 558 by 85 with margin 8 leaves 542 by 69.
  rect->SetSizeDelta({-2 * margin, -2 * margin});
  rect->SetAnchoredPosition({0, 0});
}

// One product card: a plate with the product's title, what it holds, and a buy button that shows
// the price and reports the product's id.
template <class TCard>
TCard* MakeCard(SceneObject& content, const std::string& id, const RM::ObjectTemplate& t, Color plate) {
  // These are the size the card is built with; the parts inside mostly use anchors, so that they
  // follow when a list resizes the card.
  const float w = t.Float("cardWidth", 900, 100, 2000);
  const float h = t.Float("cardHeight", 170, 40, 600);
  auto card = FT::Ui(&content, "Card_" + id);
  FT::Place(*card, 0, 0, w, h);
  FT::Shape(*card, plate, 24, false);
  auto* group = card->AddComponent<Platform::CanvasGroup>();
  auto* view = card->AddComponent<TCard>();
  // BaseMarketProductView::Show fades this group, and ForceHide sets its alpha to 0.
  view->canvasGroup_ = SceneObject::HandleOf(group);
  view->appearSeconds = t.Float("cardAppearSeconds", 0.2f, 0, 5);

  // The name "Title" and its place directly under the card matter: SetProductModel finds it by
  // name through the buff mark's parent.
  auto title = FT::Ui(card.get(), "Title");
  Area(*title, {0, 0.5f}, {0.62f, 1});
  // The id stands in as the title until the card's kind or its product supplies the real text.
  auto* titleLabel = FT::Label(*title, id, t.Float("cardTitleFontSize", 40, 8, 200), kText, true);
  auto rewards = FT::Ui(card.get(), "Rewards");
  Area(*rewards, {0, 0}, {0.62f, 0.5f});
  auto* rewardsLabel = FT::Label(*rewards, "", t.Float("cardTextFontSize", 32, 8, 200), kText);

  // The buy button with its price labels.
  const float bw = t.Float("buyButtonWidth", 280, 40, 1000);
  const float bh = t.Float("buyButtonHeight", 110, 20, 400);
  Platform::TextLabel* priceLabel = nullptr;
  // The place and size given here last only until the anchors below replace them; the height still
  // sets the font sizes, 110 giving about 40 for the price and 22 for the currency.
  DialogButton* button = FT::MakeButton(*card, id, w * 0.5f - bw * 0.5f - 24, 0, bw, bh,
                                        t.ColorValue("buyButtonColor", {0.36f, 0.69f, 0.26f, 1}), bh * 0.36f, &priceLabel);
  // The button keeps to the card's right part whatever width the list gives the card (a card of
  // the two-column full list is half as wide as the template's).
  if (auto* rect = button->gameObject().GetComponent<Platform::RectTransform>()) {
    // From 0.64 to 0.98 is 306 units on a card 900 wide and 153 on one 450 wide, right of the
    // title, which ends at 0.62. The zero size delta below drops the fixed size, which would
    // otherwise be added to that span.
    rect->SetAnchors({0.64f, 0.12f}, {0.98f, 0.88f});
    rect->SetSizeDelta({0, 0});
    rect->SetAnchoredPosition({0, 0});
  }
  view->buyButton = SceneObject::HandleOf(button);
  // SetProductModel writes the product's in-game id into this action, and BuyAction reads it back.
  view->buyAction = SceneObject::HandleOf(button->gameObject().GetComponent<DialogButtonAction>());
  auto* buy = button->gameObject().AddComponent<ButtonBuy>();
  buy->BigPrice = SceneObject::HandleOf(priceLabel);
  buy->BigTitleContainer = ObjHandle(&button->gameObject());
  // The currency sits under the price.
  auto currency = FT::Ui(&button->gameObject(), "Currency");
  Area(*currency, {0, 0}, {1, 0.35f});
  buy->BigCurrency = SceneObject::HandleOf(FT::Label(*currency, "", bh * 0.2f, {1, 1, 1, 1}));
  // The price moves up from the button's foot to leave room for the currency line.
  if (priceLabel) Area(priceLabel->gameObject(), {0, 0.3f}, {1, 1}, 0);
  view->buttonBuy = SceneObject::HandleOf(buy);

  // The choice is made while compiling, since the branches set fields that the other card classes
  // do not have. A new card class without a branch of its own falls into the last one and must
  // then have the coin pack's fields.
  if constexpr (std::is_same_v<TCard, BundleMarketProductView>) {
    view->Title = SceneObject::HandleOf(titleLabel);
    // The bundle's contents, one label per reward type, side by side under the title.
    rewardsLabel->gameObject().SetActive(false);
    // Coins come first and the order matches the one in BundleMarketProductView::SetProductModel,
    // so the columns do not change places when that method sets new anchors.
    Platform::Handle<Platform::TextLabel>* fields[] = {&view->CoinsAmount, &view->UndoAmount, &view->WCAmount,
                                                       &view->AdditionalCardsAmount, &view->FreeLevelsAmount};
    // Five columns until the view knows which kinds the bundle holds.
    const float step = BundleMarketProductView::kContentsWidth / 5;
    for (int i = 0; i < 5; ++i) {
      auto part = FT::Ui(card.get(), "Reward" + std::to_string(i));
      Area(*part, {step * static_cast<float>(i), 0}, {step * static_cast<float>(i + 1), 0.5f}, 4);
      // The coins are bold and at full size, the other kinds at 0.8 of it: 30 gives 24. These
      // sizes also weigh in when the columns are shared out later.
      auto* label = FT::Label(*part, "", t.Float("cardTextFontSize", 30, 8, 200) * (i == 0 ? 1.0f : 0.8f), kText, i == 0);
      // A kind's name is longer in some languages than its narrow column: it breaks and, where it
      // must, draws smaller.
      label->SetWrap(true);
      label->SetShrinkToFit(true);
      *fields[i] = SceneObject::HandleOf(label);
    }
  } else if constexpr (std::is_same_v<TCard, PiggyBankMarketProductView>) {
    // The jar: its balance, a fill bar and the full sign under the title.
    Localize(titleLabel, "piggy_bank_title", "Piggy bank");
    rewardsLabel->gameObject().SetActive(false);
    auto balance = FT::Ui(card.get(), "Balance");
    // Balance and full sign share one row, split at 0.4 of the width, and the bar lies below them,
    // so the three do not overlap.
    Area(*balance, {0, 0.25f}, {0.4f, 0.5f}, 4);
    view->balanceText = SceneObject::HandleOf(FT::Label(*balance, "0", t.Float("cardTextFontSize", 32, 8, 200), kText, true));
    auto bar = FT::Ui(card.get(), "Slider");
    Area(*bar, {0.04f, 0.08f}, {0.58f, 0.22f}, 0);
    FT::Shape(*bar, {0.4f, 0.2f, 0.25f, 1}, 10, false);
    auto fill = FT::Ui(bar.get(), "Fill");
    // The inset of 3 lets the darker bar show as a frame around the fill.
    FT::Stretch(*fill, 3, 3, 3, 3);
    auto* fillImage = FT::Shape(*fill, {0.98f, 0.78f, 0.18f, 1}, 8, false);
    // SetJar sets a fill amount from 0 up; the horizontal method makes 0.75 draw three quarters of
    // the bar's length.
    fillImage->SetFillMethod(Platform::FillMethod::Horizontal);
    view->slider = SceneObject::HandleOf(fillImage);
    auto full = FT::Ui(card.get(), "Full");
    Area(*full, {0.4f, 0.25f}, {0.6f, 0.5f}, 4);
    FT::Shape(*full, {0.85f, 0.33f, 0.31f, 1}, 10, false);
    auto fullText = FT::Ui(full.get(), "Label");
    FT::Stretch(*fullText);
    auto* fullLabel = FT::Label(*fullText, "", 24, {1, 1, 1, 1});
    Localize(fullLabel, "piggy_bank_full", "Full!");
    fullLabel->SetShrinkToFit(true);
    // Off until SetJar finds the balance equal to the capacity.
    full->SetActive(false);
    view->fullIndicator = ObjHandle(full.get());
  } else if constexpr (std::is_same_v<TCard, AdsMarketProductView>) {
    // A chest for a video: the views left, or the time until views come back, under the title.
    Localize(titleLabel, "market_ad_lootbox_title", "Free chest");
    rewardsLabel->gameObject().SetActive(false);
    // There is no price to pay, so the price label carries the action's name and the currency line
    // is emptied.
    if (priceLabel) Localize(priceLabel, "market_ad_watch", "Watch");
    if (Platform::TextLabel* currencyLabel = buy->BigCurrency.get()) currencyLabel->SetText("");
    auto counter = FT::Ui(card.get(), "Counter");
    Area(*counter, {0, 0}, {0.62f, 0.5f});
    view->_counter = SceneObject::HandleOf(FT::Label(*counter, "", t.Float("cardTextFontSize", 32, 8, 200), kText));
    auto timer = FT::Ui(card.get(), "Timer");
    Area(*timer, {0, 0}, {0.62f, 0.5f});
    view->_timer = SceneObject::HandleOf(FT::Label(*timer, "", t.Float("cardTextFontSize", 32, 8, 200), kText, true));
    // The timer covers the same area as the counter, so it starts off; with both on, their texts
    // would be drawn over each other.
    timer->SetActive(false);
    // These two handles take the plate's and the button's own background images, not new objects.
    view->_claimBack = SceneObject::HandleOf(card->GetComponent<Platform::Image>());
    view->_buttonIcon = SceneObject::HandleOf(button->gameObject().GetComponent<Platform::Image>());
  } else if constexpr (std::is_same_v<TCard, OfferWallProductView>) {
    Localize(titleLabel, "market_offerwall_title", "Coins for offers");
    rewardsLabel->gameObject().SetActive(false);
    if (priceLabel) Localize(priceLabel, "market_offerwall_open", "Open");
    if (Platform::TextLabel* currencyLabel = buy->BigCurrency.get()) currencyLabel->SetText("");
  } else {
    titleLabel->SetText("");
    // A pack has no title of its own: the title label becomes the coin amount, emptied of the id
    // until SetProductModel writes the coins.
    view->CoinsAmount = SceneObject::HandleOf(titleLabel);
    auto discount = FT::Ui(card.get(), "Discount");
    Area(*discount, {0, 0}, {0.62f, 0.5f});
    view->Discount =
        SceneObject::HandleOf(FT::Label(*discount, "", t.Float("cardTextFontSize", 32, 8, 200), {0.8f, 0.2f, 0.1f, 1}, true));
    // The container is the label's own object, so switching it off hides the discount text as
    // well.
    view->DiscountContainer = ObjHandle(discount.get());
    rewardsLabel->gameObject().SetActive(false);
  }
  // The buff mark, off until the product starts a buff: the kind and the buff's length.
  {
    auto markObject = FT::Ui(card.get(), "BuffMark");
    // The mark covers the right end of the title's area, from 0.42 to 0.62. That is why
    // SetProductModel draws the title back to the mark's left edge while a buff is shown.
    Area(*markObject, {0.42f, 0.5f}, {0.62f, 1}, 6);
    FT::Shape(*markObject, t.ColorValue("buffMarkColor", {0.25f, 0.55f, 0.3f, 1}), 14, false);
    auto* mark = markObject->AddComponent<BuffMarkView>();
    auto kind = FT::Ui(markObject.get(), "Harvest");
    Area(*kind, {0, 0.45f}, {1, 1}, 2);
    Localize(FT::Label(*kind, "", 22, {1, 1, 1, 1}, true), "market_buff_harvest", "+5% harvest");
    mark->harvestBuffView = ObjHandle(kind.get());
    kind->SetActive(false);
    auto spins = FT::Ui(markObject.get(), "FreeSpins");
    Area(*spins, {0, 0.45f}, {1, 1}, 2);
    Localize(FT::Label(*spins, "", 22, {1, 1, 1, 1}, true), "market_buff_free_spins", "Free spins");
    mark->FreeSpinBuffView = ObjHandle(spins.get());
    spins->SetActive(false);
    auto length = FT::Ui(markObject.get(), "Timer");
    Area(*length, {0, 0}, {1, 0.5f}, 2);
    mark->timer = SceneObject::HandleOf(FT::Label(*length, "", 22, {1, 0.95f, 0.6f, 1}));
    // SetProductModel switches the mark on and off through this handle. The mark must stay a
    // direct child of the card, because its parent is searched for the title.
    view->buffMark = SceneObject::HandleOf(mark);
    markObject->SetActive(false);
  }
  // The purchase limit's line, off until a limit is shown.
  auto limit = FT::Ui(card.get(), "Limit");
  Area(*limit, {0.62f, 0}, {1, 0.25f});
  auto* limitLabel = FT::Label(*limit, "", 24, kText);
  view->limitText_ = SceneObject::HandleOf(limitLabel);
  // SetLimit switches the line on after writing its text.
  limit->SetActive(false);
  // The card starts off, and neither SetProductModel nor Show turns it on; that is left to the
  // code that lists the card.
  card->SetActive(false);
  return view;
}

std::shared_ptr<SceneObject> BuildMarket(const RM::ObjectTemplate& t, SceneObject* parent) {
  FT::DialogFrame f = FT::BuildFrame(t, parent);
  Localize(f.title, t.String("titleKey", ""), "Market");
  // The frame may bring a body text, which the market has no use for.
  if (f.text) f.text->SetText("");
  auto* view = f.root->AddComponent<MarketDialog>();
  view->rowHeight = t.Float("rowHeight", 190, 40, 600);
  view->columnWidth = t.Float("columnWidth", 470, 100, 2000);
  view->listTop = t.Float("listTop", 520, -2000, 2000);
  // The lists scroll in a window from the first row's top to the panel's foot: a drag anywhere on
  // it (cards included) moves the rows, which the window clips.
  const float panelHeight = t.Float("height", 1500, 200, 3000);
  // The foot of the panel keeps a line for the test prices' note under the list.
  const float noteHeight = t.Float("testNoteHeight", 60, 0, 300);
  // Heights count from the panel's middle. With listTop 520, rowHeight 190, a panel 1500 high and
  // a note of 60, the top is 520 + 95 + 10 = 625 and the bottom is -750 + 30 + 60 = -660. The
  // window is then 1285 high with its middle at -17.5.
  const float top = view->listTop + view->rowHeight * 0.5f + 10, bottom = -panelHeight * 0.5f + 30 + noteHeight;
  auto viewport = FT::Ui(f.panel.get(), "Viewport");
  FT::Place(*viewport, 0, (top + bottom) * 0.5f, t.Float("width", 1000, 200, 2000) - 40, top - bottom);
  auto* catcher = viewport->AddComponent<Platform::Image>();
  // Fully clear: the image draws nothing and gives the window a surface of its own in the gaps
  // between the cards.
  catcher->SetColor({1, 1, 1, 0});
  viewport->AddComponent<Platform::RectMask>();
  auto* scroll = viewport->AddComponent<Platform::ScrollRect>();
  scroll->vertical = true;
  scroll->horizontal = false;
  auto content = FT::Ui(viewport.get(), "Content");
  auto* contentRect = content->GetComponent<Platform::RectTransform>();
  // Anchored to the window's top edge with the pivot at its own top, the content keeps its first
  // row in place and grows downwards when its height changes.
  contentRect->SetAnchors({0, 1}, {1, 1});
  contentRect->SetPivot({0.5f, 1});
  contentRect->SetAnchoredPosition({0, 0});
  // The width follows the window, as the anchors span it; the height starts as the window's own
  // until the sizing component works it out.
  contentRect->SetSizeDelta({0, top - bottom});
  auto* viewportRect = viewport->GetComponent<Platform::RectTransform>();
  scroll->SetViewport(viewportRect);
  scroll->SetContent(contentRect);
  // The content is as long as its rows (a card a row counted, the gaps between them and a margin
  // above and below), and never shorter than the window.
  auto* sizing = content->AddComponent<ScrollContentBehavior>();
  sizing->content = SceneObject::HandleOf(contentRect);
  sizing->parentRectTransform_ = SceneObject::HandleOf(viewportRect);
  sizing->Vertical = true;
  sizing->SupportMinSizeAsParent = true;
  sizing->step = MarketDialog::kRowGap;
  // Two gaps, one for the margin above the rows and one for the margin below.
  sizing->offset = MarketDialog::kRowGap * 2;
  view->contentContainer_ = ObjHandle(content.get());
  view->scrollRect_ = SceneObject::HandleOf(scroll);
  view->contentSizing_ = SceneObject::HandleOf(sizing);
  const Color bundlePlate = t.ColorValue("bundleColor", {0.99f, 0.86f, 0.6f, 1});
  const Color packPlate = t.ColorValue("packColor", {0.93f, 0.91f, 0.78f, 1});
  // These cards are built up front, one for each listed id, and stored under it. The cast to the
  // base lets cards of different classes share one map.
  for (const auto& id : MarketLists::BundleTypes())
    view->productView_[id] = SceneObject::HandleOf(
        static_cast<BaseMarketProductView*>(MakeCard<BundleMarketProductView>(*content, id, t, bundlePlate)));
  for (const auto& id : MarketLists::PackTypes())
    view->productView_[id] = SceneObject::HandleOf(
        static_cast<BaseMarketProductView*>(MakeCard<CoinsPackMarketProductView>(*content, id, t, packPlate)));
  // An offer's card, made when the offer is first listed, looks like a bundle's.
  view->makeOfferCard = [content = content->handle(), tpl = t, bundlePlate](const std::string& id) -> BaseMarketProductView* {
    // This runs after the builder has returned, so it holds its own copy of the template and a
    // handle to the content instead of references. If the dialog's content is gone it returns
    // null. The new card is not entered in productView_ here.
    SceneObject* c = content.get();
    return c ? MakeCard<BundleMarketProductView>(*c, id, tpl, bundlePlate) : nullptr;
  };
  // The piggy bank's card, shown while the jar is offered.
  view->productView_[PiggyBankDialogMediator::kProductId] =
      SceneObject::HandleOf(static_cast<BaseMarketProductView*>(MakeCard<PiggyBankMarketProductView>(
          *content, PiggyBankDialogMediator::kProductId, t, t.ColorValue("piggyColor", {0.97f, 0.8f, 0.84f, 1}))));
  // The chest for a video, listed while an ad can be shown.
  view->productView_[AdsMarketProductView::kCardId] =
      SceneObject::HandleOf(static_cast<BaseMarketProductView*>(MakeCard<AdsMarketProductView>(
          *content, AdsMarketProductView::kCardId, t, t.ColorValue("adColor", {0.8f, 0.9f, 0.98f, 1}))));
  // The offer wall's tile, listed while the wall can be shown.
  view->productView_[OfferWallProductView::kCardId] =
      SceneObject::HandleOf(static_cast<BaseMarketProductView*>(MakeCard<OfferWallProductView>(
          *content, OfferWallProductView::kCardId, t, t.ColorValue("offerWallColor", {0.86f, 0.95f, 0.8f, 1}))));
  // The more-offers card opens the full list.
  DialogButton* more =
      FT::MakeButton(*content, MarketDialogMediator::kMoreOffers, 0, 0, t.Float("cardWidth", 900, 100, 2000),
                     t.Float("cardHeight", 170, 40, 600) * 0.7f, t.ColorValue("moreColor", {0.45f, 0.55f, 0.8f, 1}), 40);
  if (auto* label = more->gameObject().GetComponentInChildren<Platform::TextLabel>())
    Localize(label, "market_more_offers", "More offers");
  view->moreOffersButton_ = ObjHandle(&more->gameObject());
  // Off until the dialog has more offers to lead to.
  more->gameObject().SetActive(false);
  // The way out.
  const float w = t.Float("width", 1000, 200, 2000);
  const float h = t.Float("height", 1500, 200, 3000);
  // The centre lies 70 in from the right and top edges: at 430, 680 on a panel of 1000 by 1500. A
  // button 100 wide then leaves 20 to each edge.
  DialogButton* cancel = FT::MakeButton(*f.panel, MarketDialogMediator::kCancel, w * 0.5f - 70, h * 0.5f - 70, 100, 100,
                                        t.ColorValue("cancelColor", {0.85f, 0.33f, 0.31f, 1}), 48);
  if (auto* label = cancel->gameObject().GetComponentInChildren<Platform::TextLabel>()) label->SetText("X");
  // The note that the prices are test prices: the store takes no money.
  auto note = FT::Ui(f.panel.get(), "TestPrices");
  // With the same numbers the middle is at -750 + 24 + 30 = -696, so the note reaches up to -666
  // and stays just under the list window's foot at -660. Both places use noteHeight, so a taller
  // note shortens the window.
  FT::Place(*note, 0, -panelHeight * 0.5f + 24 + noteHeight * 0.5f, w - 80, noteHeight);
  auto* noteLabel = FT::Label(*note, "", t.Float("testNoteFontSize", 32, 8, 200), kText, true);
  Localize(noteLabel, "market_test_prices", "Test prices: this store takes no money");
  view->testPricesNote = ObjHandle(note.get());
  note->SetActive(false);
  // The player's coins, top left of the panel: a coin and the balance.
  auto coins = FT::Ui(f.panel.get(), "CoinsCounter");
  // On a panel 1000 wide the plate runs from -460 to -160, level with the cancel button at the
  // other side.
  FT::Place(*coins, -w * 0.5f + 190, h * 0.5f - 70, 300, 90);
  FT::Shape(*coins, t.ColorValue("coinsPlateColor", {0.45f, 0.3f, 0.1f, 0.85f}), 40, false);
  auto coinIcon = FT::Ui(coins.get(), "CoinIcon");
  FT::Place(*coinIcon, -105, 0, 70, 70);
  FT::Shape(*coinIcon, {0.98f, 0.78f, 0.18f, 1}, 35, false);
  auto coinValue = FT::Ui(coins.get(), "Value");
  FT::Place(*coinValue, 35, 0, 200, 80);
  auto* coinLabel = FT::Label(*coinValue, "0", 44, {1, 1, 1, 1});
  // The counter component gets the label to write to and the coin's object; the "0" stands until
  // it writes a balance.
  auto* counter = coins->AddComponent<DialogCoinsCounterManager>();
  counter->value_ = SceneObject::HandleOf(coinLabel);
  counter->icon_ = ObjHandle(coinIcon.get());
  view->coinsCounter = SceneObject::HandleOf(counter);
  // The main sale's gifts: a tag hanging under the panel, with a clock whose hand steps each second.
  auto gift = FT::Ui(f.panel.get(), "MarketGiftWidget");
  // For a height of 1500 the middle is at -812, so the tag's top edge is at -760, 10 below the
  // panel's foot.
  FT::Place(*gift, 0, -panelHeight * 0.5f - 62, t.Float("giftWidth", 760, 100, 2000), 104);
  FT::Shape(*gift, t.ColorValue("giftColor", {0.62f, 0.2f, 0.34f, 0.95f}), 34, false);
  auto giftText = FT::Ui(gift.get(), "Text");
  FT::Place(*giftText, -90, 0, 480, 90);
  auto* widget = gift->AddComponent<MarketGiftWidget>();
  widget->text = SceneObject::HandleOf(FT::Label(*giftText, "", 38, {1, 1, 1, 1}));
  auto clock = FT::Ui(gift.get(), "Clock");
  FT::Place(*clock, 200, 0, 62, 62);
  FT::Shape(*clock, {1, 0.96f, 0.86f, 1}, 31, false);
  auto hand = FT::Ui(clock.get(), "Hand");
  // The pivot sits at the hand's lower end, so it turns about the clock's centre, where that end
  // is placed. With a middle pivot it would spin like a propeller. Its length of 26 stays inside
  // the clock's radius of 31.
  hand->GetComponent<Platform::RectTransform>()->SetPivot({0.5f, 0});
  FT::Place(*hand, 0, 0, 6, 26);
  FT::Shape(*hand, {0.62f, 0.2f, 0.34f, 1}, 0, false);
  widget->timerAnimation = ObjHandle(hand.get());
  auto timer = FT::Ui(gift.get(), "Timer");
  FT::Place(*timer, 300, 0, 150, 90);
  widget->timerText = SceneObject::HandleOf(FT::Label(*timer, "", 32, {1, 1, 1, 1}));
  // The sale's time is out: the tag fades back.
  gift->AddComponent<Platform::CanvasGroup>();
  // If no clip can be made, the widget's clips handle stays empty and the tag has no fade.
  if (auto out = Platform::ClipAsset::Create(MarketGiftWidget::kTimeOutClip, 0.4f, Platform::ClipWrap::Once)) {
    // The empty path means the tag's own object, whose CanvasGroup must therefore exist. The alpha
    // falls from 1 to 0.55 over the clip's 0.4 seconds, so the tag ends up dimmed but still
    // visible.
    out->AddCurve("", "CanvasGroup", "alpha", Platform::AnimationCurve::Linear(0, 1, out->length(), 0.55f));
    auto* clips = gift->AddComponent<Platform::ClipPlayer>();
    clips->AddClip(out);
    widget->clips = SceneObject::HandleOf(clips);
  }
  gift->SetActive(false);
  view->giftWidget = SceneObject::HandleOf(widget);
  return f.root;
}

std::shared_ptr<SceneObject> BuildFailure(const RM::ObjectTemplate& t, SceneObject* parent) {
  FT::DialogFrame f = FT::BuildFrame(t, parent);
  auto* view = f.root->AddComponent<PurchaseDialog>();
  view->templateName = t.name;
  // One builder serves two dialogs: the template's name decides which fallback texts apply, while
  // a translation found under the template's keys takes their place.
  const bool connection = t.name == PurchaseDialog::kConnectionTemplate;
  Localize(f.title, t.String("titleKey", ""), connection ? "No connection" : "Purchase failed");
  Localize(f.text, t.String("textKey", ""),
           connection ? "The store cannot be reached. Please check your connection and try again."
                      : "Nothing was bought and nothing was charged. Please try again.");
  return f.root;
}

std::shared_ptr<SceneObject> BuildSuccess(const RM::ObjectTemplate& t, SceneObject* parent) {
  FT::DialogFrame f = FT::BuildFrame(t, parent);
  auto* view = f.root->AddComponent<PurchaseSuccessfulAnimatableDialog>();
  Localize(f.title, t.String("titleKey", ""), "Thank you!");
  Localize(f.text, t.String("textKey", ""), "Your purchase:");
  const float h = t.Float("height", 760, 200, 3000);
  // The text, the primary row and the secondary row have fixed heights, while their places scale
  // with the panel. At 760 the middles lie at about 213, 61 and -129, which leaves 12 and 5 units
  // between them. The rows need 185 between their middles, a quarter of the height, so a panel
  // lower than 740 makes them overlap.
  if (f.text) FT::Place(f.text->gameObject(), 0, h * 0.28f, t.Float("width", 900, 200, 2000) - 100, 60);
  const float w = t.Float("width", 900, 200, 2000);
  auto primary = FT::Ui(f.panel.get(), "Primary");
  FT::Place(*primary, 0, h * 0.08f, w - 80, 220);
  // The row lays out however many items the purchase brings, centred, so no item places are fixed
  // here.
  auto* row1 = primary->AddComponent<Platform::HorizontalLayoutGroup>();
  row1->spacing = 20;
  row1->childAlignment = Platform::TextAlign::MiddleCenter;
  auto secondary = FT::Ui(f.panel.get(), "Secondary");
  FT::Place(*secondary, 0, -h * 0.17f, w - 80, 150);
  auto* row2 = secondary->AddComponent<Platform::HorizontalLayoutGroup>();
  row2->spacing = 16;
  row2->childAlignment = Platform::TextAlign::MiddleCenter;
  auto target = FT::Ui(f.panel.get(), "FlyTarget");
  // An empty point 200 above the panel's top edge, at 580 for a height of 760; it has no shape and
  // serves as the place the boosters fly to.
  FT::Place(*target, 0, h * 0.5f + 200, 10, 10);
  view->primaryContainer_ = ObjHandle(primary.get());
  view->secondaryContainer_ = ObjHandle(secondary.get());
  // Both rows are stored as the base LayoutGroup, so the dialog can update them without knowing
  // their direction.
  view->layoutsToUpdate_ = {Platform::SceneObject::HandleOf<Platform::LayoutGroup>(row1),
                            Platform::SceneObject::HandleOf<Platform::LayoutGroup>(row2)};
  const Platform::Vector2 big{t.Float("primaryItemWidth", 180, 40, 400), t.Float("primaryItemHeight", 200, 40, 400)};
  const Platform::Vector2 small{t.Float("secondaryItemWidth", 120, 40, 400), t.Float("secondaryItemHeight", 140, 40, 400)};
  // The sizes are captured by value, because the dialog calls these functions after this builder
  // has returned.
  view->primaryItemTemplate_ = [big](SceneObject& p) { return RewardViewLooks::Item(p, big); };
  view->secondaryItemTemplate_ = [small](SceneObject& p) { return RewardViewLooks::Item(p, small); };
  view->boostersFlyTarget = ObjHandle(target.get());
  // The frame may come without a text, and then there is nothing to hide.
  if (f.text) view->hideableParts.push_back(ObjHandle(&f.text->gameObject()));
  // The pace of the reward flight comes from the template, so it can be tuned there without
  // touching the dialog's code.
  view->delayBetweenRewardsStartsToFly_ = t.Float("delayBetweenRewardsStartsToFly", 0.15f, 0, 5);
  view->boosterFlySpeed_ = t.Float("boosterFlySpeed", 0.4f, 0, 5);
  view->delayAfterFlyingIsDone_ = t.Float("delayAfterFlyingIsDone", 0.2f, 0, 5);
  view->particlesAppearDelay_ = t.Float("particlesAppearDelay", 0.4f, 0, 5);
  return f.root;
}

}  // namespace

void Localize(Platform::TextLabel* label, const std::string& key, const std::string& fallback) {
  if (!label) return;
  // An empty key skips the lookup, and a key with no text found ends the same way, with the
  // fallback. So a template without a titleKey shows "Market". The text is set once and does not
  // follow a later change of language.
  std::string text = key.empty() ? std::string() : Corvanta::Core::Utils::CStringUtils::Find(key);
  label->SetText(text.empty() ? fallback : text);
}

void Register() {
  // A builder must be registered before a dialog of its name is asked for. The names are the
  // dialog classes' own constants, so a renamed dialog stays tied to its builder.
  RM::ObjectTemplates::Register("Dialog", MarketDialog::kClassName, BuildMarket);
  RM::ObjectTemplates::Register("Dialog", PurchaseDialog::kFailedTemplate, BuildFailure);
  // The same builder again: it tells the connection dialog from the failed purchase by comparing
  // the template's name with this constant.
  RM::ObjectTemplates::Register("Dialog", PurchaseDialog::kConnectionTemplate, BuildFailure);
  RM::ObjectTemplates::Register("Dialog", PurchaseSuccessfulAnimatableDialog::kClassName, BuildSuccess);
}

}  // namespace Tillbrook::Game::MarketTemplates
