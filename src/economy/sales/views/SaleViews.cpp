/*
 * Puts the running sales on screen: it builds their dialogs, badges and market cards, opens them
 * at the right moment and reports how they closed. Control mostly runs from a trigger or a badge
 * tap to a presenter, through QueueSaleDialog and the ShowSale step to a mediator, whose OnClosed
 * notice comes back to the presenter. ShowOfferAndMarket is the second route: it shows one offer
 * directly and opens the market after it unless something was bought. The run itself stays in its
 * BaseSaleManager, looked up through SaleAccess at the time of use and possibly null. Several
 * callbacks can outlive their owner, so they hold a handle or a weak token and test it first.
 */
#include "economy/sales/views/SaleViews.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <tuple>

#include "core/ActionKind.h"
#include "core/ActionManager.h"
#include "core/KeepUnit.h"
#include "core/LocalizedText.h"
#include "core/SceneLockManager.h"
#include "core/StringUtils.h"
#include "economy/market/MarketDialog.h"
#include "economy/market/MarketProductViews.h"
#include "economy/market/MarketServices.h"
#include "economy/market/MarketTemplates.h"
#include "economy/sales/PersonalOffers.h"
#include "economy/sales/views/MarketGiftViews.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/anim/Tweens.h"
#include "platform/engine/Log.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "resources/ObjectTemplate.h"
#include "ui/components/Badges.h"
#include "ui/framework/CustomButtonAction.h"
#include "ui/framework/DialogAnalyticsEvents.h"
#include "ui/framework/DialogButton.h"
#include "ui/framework/DialogsManager.h"
#include "ui/framework/FrameworkTemplates.h"
#include "ui/framework/StandardDialogs.h"
#include "ui/framework/UiServices.h"
#include "ui/views/FXAction.h"
#include "ui/views/FXAnimationCreators.h"

namespace Tillbrook::Game {

namespace {
constexpr const char* kArea = "Sales:";
namespace RM = Corvanta::Core::ResourceManagement;
namespace FT = FrameworkTemplates;
using Platform::SceneObject;
constexpr Platform::Color kText{0.29f, 0.18f, 0.07f, 1};

const ActionKind kShowSaleKind{.type = ShowSale::SHOW_SALE, .neverUndone = true};
// Namespace-scope objects of one unit are initialised from top to bottom, so kShowSaleKind has to
// stay above the registrar that is built from it.
const ActionKindRegistrar kRegisterShowSaleKind(kShowSaleKind);

// Turns a queued action of the SHOW_SALE kind into the step that runs it. An action without data
// of the right type yields empty data, hence no mediator, and ShowSale::OnInitialStart then
// completes at once instead of holding up the queue.
const FXAnimationCreatorRegistrar kShowSale(ShowSale::SHOW_SALE, [](const BaseAction::ActionPtr& action) {
  const auto* data = action ? action->DataAs<ShowSale::Data>() : nullptr;
  return std::make_shared<ShowSale>(data ? *data : ShowSale::Data{});
});

using FrameworkTemplates::SetText;

}  // namespace

// Writes one line per reward; a null product gives an empty text. With withCoins false the coins
// are left out, for dialogs that show them in a large label of their own.
std::string OfferRewardsText(const std::shared_ptr<Corvanta::Core::Payments::CustomProduct>& product, bool withCoins) {
  std::string out;
  if (!product) return out;
  // The amount and what it is, in the form the count takes in the language shown: an offer's dialog
  // has no reward icons to tell the helpers apart. Free rounds read as the market's cards write them.
  for (const RewardData& r : product->Rewards()) {
    if (!withCoins && r.RewardType == RewardTypes::coins) continue;
    // The line break goes in front of a reward and only when something is already written, so a
    // skipped coins reward leaves no blank line: coins followed by two helpers gives two lines
    // with one break between them.
    if (!out.empty()) out += "\n";
    switch (r.RewardType) {
      case RewardTypes::coins:
      case RewardTypes::freeUndo:
      case RewardTypes::freeWildCard:
      case RewardTypes::freeExtraCards: out += MarketGiftText(r); break;
      default: out += MarketContentText(r);
    }
  }
  return out;
}

std::string OfferPriceBeforeText(const Corvanta::Core::Payments::BasePrice& price, double valueBefore) {
  // Written as the price under it is: with the separators of the language shown.
  Corvanta::Core::Payments::BasePrice before = price;
  // Only the value of the copy changes. The number may come from another product, as in the mini
  // offer, while the currency text stays that of the price the player pays.
  before.setValue(valueBefore);
  return before.shortPrice() + " " + price.currencyString;
}

namespace {

std::string RewardsText(const std::shared_ptr<Corvanta::Core::Payments::CustomProduct>& product, bool withCoins = true) {
  return OfferRewardsText(product, withCoins);
}

// The coins a product grants, in the money format and named; empty without a coins reward.
std::string CoinsText(const std::shared_ptr<Corvanta::Core::Payments::CustomProduct>& product) {
  if (!product) return {};
  // The first coins reward decides and the search ends there; amounts of several coins rewards are
  // not added up.
  for (const RewardData& r : product->Rewards())
    if (r.RewardType == RewardTypes::coins)
      return Tillbrook::Utils::StringUtils::ConvertToMoneyFormat(r.Count) + " " +
             Corvanta::Core::Utils::LocalizeFormat("sale_coins", "coins", {});
  return {};
}

// A missing product gives an empty text, so the label that takes it is blanked instead of keeping
// an older price.
std::string PriceText(const std::shared_ptr<Corvanta::Core::Payments::CustomProduct>& product) {
  return product ? product->price.shortPrice() + " " + product->price.currencyString : std::string();
}

// A booster discount is announced, not sold: the sale's product only marks it as a sale of the store.
bool IsBoosterDiscount(const BaseSale& sale) { return sale.discountData.discountType == DiscountType::BoosterDiscount; }

// What a booster discount takes off, and from which helpers.
std::string DiscountText(const DiscountData& discount) {
  using Corvanta::Core::Utils::LocalizeFormat;
  const std::vector<std::string> percent{std::to_string(discount.discountPercent)};
  switch (discount.boostersDiscountType) {
    case BoosterDiscountType::WildCard: return LocalizeFormat("sale_discount_wild_card", "-{0}% on the wild card", percent);
    case BoosterDiscountType::ExtraCards: return LocalizeFormat("sale_discount_extra_cards", "-{0}% on extra cards", percent);
    case BoosterDiscountType::WildCardAndExtraCard:
      return LocalizeFormat("sale_discount_wild_card_and_extra_cards", "-{0}% on the wild card and extra cards", percent);
    // None, like a value that no case names, ends in the percentage alone after the switch: 20
    // reads -20%.
    case BoosterDiscountType::None: break;
  }
  return LocalizeFormat("sale_discount", "-{0}%", percent);
}

// A dynamic offer's bonus as a discount: a bonus of 150 percent reads -50%; a bonus of 100 percent
// or less reads -30%.
std::string OfferDiscountBadgeText(const BaseSale& sale) { return "-" + std::to_string(OfferDiscountPercent(sale)) + "%"; }

// The offer dialog of a kind, the parts every offer has: the frame with the product's title, the
// time left and the close button.
template <class TView>
FT::DialogFrame BuildOfferFrame(const RM::ObjectTemplate& t, SceneObject* parent, TView*& view, float& w, float& h) {
  // view, w and h are outputs: the caller places its own parts by them once the frame stands.
  // TView has to offer titleText and discountText, which the classes derived from OfferDialog
  // share.
  FT::DialogFrame f = FT::BuildFrame(t, parent);
  view = f.root->AddComponent<TView>();
  w = t.Float("width", 860, 200, 2000);
  h = t.Float("height", 900, 200, 3000);
  if (f.title) view->titleText = SceneObject::HandleOf(f.title);
  if (f.text) f.text->SetText("");
  // A dynamic offer's bonus, as the badge of a discount.
  auto discount = FT::Ui(f.panel.get(), "Discount");
  // Places count from the middle of the panel with y pointing up. With a height of 900 the badge
  // sits at 270, and the close button below at 410, which is 40 under the top edge.
  FT::Place(*discount, 0, h * 0.3f, 300, 60);
  // The label starts empty and is written by FillProducts, so an offer without a discount to show
  // simply keeps it blank.
  view->discountText = SceneObject::HandleOf(FT::Label(*discount, "", 44, {0.85f, 0.2f, 0.15f, 1}, true));
  // The way out comes first: whoever takes the dialog's first button for going on leaves it
  // without buying.
  // In the corner, over the frame: clear of a long title.
  DialogButton* close = FT::MakeButton(*f.panel, "CLOSE", w * 0.5f - 40, h * 0.5f - 40, 96, 96,
                                       t.ColorValue("cancelColor", {0.85f, 0.33f, 0.31f, 1}), 48);
  if (auto* label = close->gameObject().GetComponentInChildren<Platform::TextLabel>()) label->SetText("X");
  FT::KeepTitleClearOfCorner(f, w, 130);
  return f;
}

// Adds the countdown label, empty until ShowTime writes it. The caller picks the height, as the
// space left by the other parts differs between the layouts.
void AddTimer(OfferDialog& view, SceneObject& panel, float y, float w) {
  auto timer = FT::Ui(&panel, "Timer");
  FT::Place(*timer, 0, y, w - 100, 70);
  view.timerText = SceneObject::HandleOf(FT::Label(*timer, "", 44, {0.8f, 0.25f, 0.2f, 1}, true));
}

// The offer dialog of a kind: the product's rewards, the time left, and the buy button with the
// price.
std::shared_ptr<SceneObject> BuildOfferDialog(const RM::ObjectTemplate& t, SceneObject* parent) {
  OfferDialog* view = nullptr;
  float w = 0, h = 0;
  FT::DialogFrame f = BuildOfferFrame(t, parent, view, w, h);
  auto rewards = FT::Ui(f.panel.get(), "Rewards");
  FT::Place(*rewards, 0, h * 0.12f, w - 100, 260);
  view->rewardsText = SceneObject::HandleOf(FT::Label(*rewards, "", 44, kText, true));
  AddTimer(*view, *f.panel, -h * 0.1f, w);
  // MakeButton hands back its label through this pointer. Kept as priceText, it lets FillProducts
  // write the price straight onto the buy button.
  Platform::TextLabel* price = nullptr;
  FT::MakeButton(*f.panel, OfferDialog::kBuy, 0, -h * 0.5f + 100, 360, 120, t.ColorValue("buttonColor", {0.36f, 0.69f, 0.26f, 1}),
                 44, &price);
  view->priceText = SceneObject::HandleOf(price);
  return f.root;
}

// One coin pack at a reduced price: its coins large, the price before crossed out above the buy
// button that carries the price now.
std::shared_ptr<SceneObject> BuildFirstTimeOfferDialog(const RM::ObjectTemplate& t, SceneObject* parent) {
  FirstTimeOfferDialog* view = nullptr;
  float w = 0, h = 0;
  FT::DialogFrame f = BuildOfferFrame(t, parent, view, w, h);
  auto coins = FT::Ui(f.panel.get(), "Coins");
  FT::Place(*coins, 0, h * 0.17f, w - 100, 90);
  view->coinsText = SceneObject::HandleOf(FT::Label(*coins, "", 64, {0.8f, 0.55f, 0.05f, 1}, true));
  auto rewards = FT::Ui(f.panel.get(), "Rewards");
  FT::Place(*rewards, 0, h * 0.02f, w - 100, 160);
  view->rewardsText = SceneObject::HandleOf(FT::Label(*rewards, "", 36, kText, true));
  AddTimer(*view, *f.panel, -h * 0.13f, w);
  auto last = FT::Ui(f.panel.get(), "LastPrice");
  FT::Place(*last, 0, -h * 0.5f + 200, 300, 56);
  view->lastPriceText = SceneObject::HandleOf(FT::Label(*last, "", 40, {0.55f, 0.45f, 0.35f, 1}, true));
  // The line through the price before.
  auto strike = FT::Ui(last.get(), "Strike");
  // The bar is a child of the price before, so it stays on that text wherever the text is placed.
  FT::Place(*strike, 0, 0, 200, 5);
  FT::Shape(*strike, {0.85f, 0.2f, 0.15f, 1}, 0, false);
  Platform::TextLabel* price = nullptr;
  FT::MakeButton(*f.panel, OfferDialog::kBuy, 0, -h * 0.5f + 100, 360, 120, t.ColorValue("buttonColor", {0.36f, 0.69f, 0.26f, 1}),
                 44, &price);
  // Both handles name the same label on the buy button, so the price written by
  // OfferDialog::FillProducts through priceText is already the new price.
  view->priceText = view->newPriceText = SceneObject::HandleOf(price);
  return f.root;
}

// The mini offer: its coins large, the reference pack's price crossed out above the buy button,
// which carries the offer's price.
std::shared_ptr<SceneObject> BuildMiniOfferDialog(const RM::ObjectTemplate& t, SceneObject* parent) {
  // The places are the same as in the first-time offer, but the view keeps its labels under other
  // names, so a change of layout usually has to be made in both builders while the handles differ.
  MiniOfferDialog* view = nullptr;
  float w = 0, h = 0;
  FT::DialogFrame f = BuildOfferFrame(t, parent, view, w, h);
  auto coins = FT::Ui(f.panel.get(), "Coins");
  FT::Place(*coins, 0, h * 0.17f, w - 100, 90);
  view->coinsValueText = SceneObject::HandleOf(FT::Label(*coins, "", 64, {0.8f, 0.55f, 0.05f, 1}, true));
  auto rewards = FT::Ui(f.panel.get(), "Rewards");
  FT::Place(*rewards, 0, h * 0.02f, w - 100, 160);
  view->rewardsText = SceneObject::HandleOf(FT::Label(*rewards, "", 36, kText, true));
  AddTimer(*view, *f.panel, -h * 0.13f, w);
  auto last = FT::Ui(f.panel.get(), "PrevPrice");
  FT::Place(*last, 0, -h * 0.5f + 200, 300, 56);
  view->prevPriceText = SceneObject::HandleOf(FT::Label(*last, "", 40, {0.55f, 0.45f, 0.35f, 1}, true));
  auto strike = FT::Ui(last.get(), "Strike");
  FT::Place(*strike, 0, 0, 200, 5);
  FT::Shape(*strike, {0.85f, 0.2f, 0.15f, 1}, 0, false);
  Platform::TextLabel* price = nullptr;
  FT::MakeButton(*f.panel, OfferDialog::kBuy, 0, -h * 0.5f + 100, 360, 120, t.ColorValue("buttonColor", {0.36f, 0.69f, 0.26f, 1}),
                 44, &price);
  // One label again serves both handles: what the base writes to priceText appears as the offer's
  // new price.
  view->priceText = view->newPriceValueText = SceneObject::HandleOf(price);
  return f.root;
}

// Two coin packs side by side, each with its rewards and its own buy button with its price; the
// big pack is marked as the better buy.
std::shared_ptr<SceneObject> BuildFirstTimeOffer2PriceDialog(const RM::ObjectTemplate& t, SceneObject* parent) {
  FirstTimeOffer2PriceDialog* view = nullptr;
  float w = 0, h = 0;
  FT::DialogFrame f = BuildOfferFrame(t, parent, view, w, h);
  // For a width of 860 a column is (860 - 120) / 2 = 370 wide and the centres lie at -195 and 195.
  // That leaves 20 between the packs and 50 between a pack and the panel's edge.
  const float column = (w - 120) / 2;
  const float left = -column / 2 - 10, right = column / 2 + 10;
  // Builds one pack and returns its object with the two labels still empty; FillProducts writes
  // them. The object is returned as well because the big pack has to be switched off when there is
  // no second product.
  const auto pack = [&](const char* name, float x, Platform::Color color) {
    auto o = FT::Ui(f.panel.get(), name);
    FT::Place(*o, x, h * 0.02f, column, h * 0.46f);
    FT::Shape(*o, color, 24, false);
    auto coins = FT::Ui(o.get(), "Coins");
    FT::Place(*coins, 0, h * 0.14f, column - 20, 70);
    auto* coinsLabel = FT::Label(*coins, "", 48, {0.8f, 0.55f, 0.05f, 1}, true);
    auto rewards = FT::Ui(o.get(), "Rewards");
    FT::Place(*rewards, 0, -h * 0.04f, column - 20, h * 0.26f);
    auto* rewardsLabel = FT::Label(*rewards, "", 32, kText, true);
    return std::make_tuple(o, coinsLabel, rewardsLabel);
  };
  auto [small, smallCoins, smallRewards] = pack("SmallPack", left, {1, 0.97f, 0.88f, 1});
  auto [big, bigCoins, bigRewards] = pack("BigPack", right, {1, 0.9f, 0.7f, 1});
  view->coinsValue1Text = SceneObject::HandleOf(smallCoins);
  view->coinsValue2Text = SceneObject::HandleOf(bigCoins);
  view->rewards1Text = SceneObject::HandleOf(smallRewards);
  view->rewards2Text = SceneObject::HandleOf(bigRewards);
  view->bigPack = big->handle();
  AddTimer(*view, *f.panel, -h * 0.28f, w);
  const Platform::Color buy = t.ColorValue("buttonColor", {0.36f, 0.69f, 0.26f, 1});
  Platform::TextLabel* price1 = nullptr;
  Platform::TextLabel* price2 = nullptr;
  // The buttons stand on the panel and not inside the packs, so hiding a pack does not hide its
  // button. The two actions differ, which is how the mediator tells which product is meant.
  FT::MakeButton(*f.panel, OfferDialog::kBuy, left, -h * 0.5f + 100, column - 20, 120, buy, 40, &price1);
  FT::MakeButton(*f.panel, OfferDialog::kBuySecond, right, -h * 0.5f + 100, column - 20, 120, buy, 40, &price2);
  // The small pack's price doubles as priceText, so the base's FillProducts fills it too.
  view->priceText = view->price1Text = SceneObject::HandleOf(price1);
  view->price2Text = SceneObject::HandleOf(price2);
  return f.root;
}

// The announcement of a booster discount: one part per set of discounted helpers (its text and its
// countdown), the close button and the OK button.
std::shared_ptr<SceneObject> BuildBoosterDiscountDialog(const RM::ObjectTemplate& t, SceneObject* parent) {
  FT::DialogFrame f = FT::BuildFrame(t, parent);
  auto* view = f.root->AddComponent<BoosterDiscountDialog>();
  const float w = t.Float("width", 860, 200, 2000);
  const float h = t.Float("height", 760, 200, 3000);
  if (f.title) f.title->SetText(Corvanta::Core::Utils::LocalizeFormat("sale_booster_discount_title", "Helpers on sale", {}));
  if (f.text) f.text->SetText("");
  // The three parts lie on the same spot and are built switched off. BoosterDiscountDialog::Show
  // turns on the one that fits the discount, so their texts never lie over each other.
  const auto part = [&](const char* name, BoosterDiscountDialog::DiscountContent& content) {
    auto root = FT::Ui(f.panel.get(), name);
    FT::Place(*root, 0, h * 0.05f, w - 100, 300);
    auto text = FT::Ui(root.get(), "Text");
    FT::Place(*text, 0, 60, w - 100, 160);
    content.text = SceneObject::HandleOf(FT::Label(*text, "", 48, kText, true));
    auto timer = FT::Ui(root.get(), "Timer");
    FT::Place(*timer, 0, -100, w - 100, 70);
    content.timerText = SceneObject::HandleOf(FT::Label(*timer, "", 44, {0.8f, 0.25f, 0.2f, 1}, true));
    content.root = root->handle();
    root->SetActive(false);
  };
  part("WildCard", view->wildCardDiscountContent);
  part("ExtraCards", view->extraCardDiscountContent);
  part("WildCardAndExtraCard", view->wildCardAndExtraCardDiscountContent);
  DialogButton* close = FT::MakeButton(*f.panel, "CLOSE", w * 0.5f - 70, h * 0.5f - 70, 100, 100,
                                       t.ColorValue("cancelColor", {0.85f, 0.33f, 0.31f, 1}), 48);
  if (auto* label = close->gameObject().GetComponentInChildren<Platform::TextLabel>()) label->SetText("X");
  Platform::TextLabel* ok = nullptr;
  FT::MakeButton(*f.panel, BoosterDiscountDialog::kOk, 0, -h * 0.5f + 100, 360, 120,
                 t.ColorValue("buttonColor", {0.36f, 0.69f, 0.26f, 1}), 44, &ok);
  if (ok) ok->SetText(Corvanta::Core::Utils::LocalizeFormat("standard_text_ok", "OK", {}));
  return f.root;
}

// A sale's badge: the kind's plate and the time left; a tap goes to its slot.
template <class TBadge>
std::shared_ptr<SceneObject> BuildBadge(SceneObject* parent, const std::string& kind, const std::string& plateKey,
                                        const std::string& plateEnglish, const SaleBadgeTextBinder& bind) {
  // TBadge has to derive from SaleBadge: the tap handler casts to it and the time label is stored
  // in it. The object's name is the one the badge is registered under in RegisterSaleBadges.
  auto root = FT::Ui(parent, kind + "Badge");
  FT::Place(*root, 0, 0, 120, 120);
  FT::Shape(*root, {0.98f, 0.62f, 0.2f, 1}, 60)->SetOutline(4, {0.6f, 0.3f, 0.1f, 1});
  auto* button = root->AddComponent<Platform::Button>();
  auto* badge = root->AddComponent<TBadge>();
  // The slot answers the tap (its lock and double-tap guard).
  button->onClick.Add([h = SceneObject::HandleOf(static_cast<SaleBadge*>(badge))] {
    SaleBadge* b = h.get();
    if (auto* slot = b ? b->gameObject().GetComponentInParent<SaleBadgeContainer>() : nullptr) slot->OnClick();
  });
  // An empty key leaves the upper line free; the booster discount's badge uses that to put its own
  // texts there.
  if (!plateKey.empty()) {
    auto sale = FT::Ui(root.get(), "Sale");
    FT::Place(*sale, 0, 18, 110, 44);
    auto* label = FT::Label(*sale, Corvanta::Core::Utils::LocalizeFormat(plateKey, plateEnglish), 30, {1, 1, 1, 1}, true);
    // The label must not catch the touch, or a tap on the word would miss the button beneath it.
    label->SetRaycastTarget(false);
    // "СКИДКА" is wider than "SALE": the plate's word and the time shrink rather than spill off the badge.
    label->SetShrinkToFit(true);
    if (bind) bind(*label, plateKey);
  }
  auto time = FT::Ui(root.get(), "Time");
  FT::Place(*time, 0, -28, 116, 36);
  auto* timeLabel = FT::Label(*time, "", 22, {0.3f, 0.12f, 0.05f, 1}, true);
  timeLabel->SetRaycastTarget(false);
  timeLabel->SetShrinkToFit(true);
  badge->timeLabel = SceneObject::HandleOf(timeLabel);
  return root;
}

// The booster discount's badge: the same plate, its upper line naming the discounted helpers.
std::shared_ptr<SceneObject> BuildBoosterDiscountBadge(SceneObject* parent, const std::string& kind,
                                                       const SaleBadgeTextBinder& bind) {
  // The empty plate key skips the usual word. Three lines are put in its place instead, all
  // switched off until InitState shows the one that matches the discount.
  auto root = BuildBadge<BoosterDiscountBadge>(parent, kind, "", "", bind);
  auto* badge = root->GetComponent<BoosterDiscountBadge>();
  const auto content = [&](const char* name, const std::string& key, const std::string& english) {
    auto o = FT::Ui(root.get(), name);
    FT::Place(*o, 0, 18, 110, 44);
    auto* label = FT::Label(*o, Corvanta::Core::Utils::LocalizeFormat(key, english, {}), 22, {1, 1, 1, 1}, true);
    label->SetRaycastTarget(false);
    label->SetShrinkToFit(true);
    if (bind) bind(*label, key);
    o->SetActive(false);
    return o->handle();
  };
  badge->wildCardDiscountContent = content("WildCard", "sale_badge_wild_card", "Wild card");
  badge->extraCardDiscountContent = content("ExtraCards", "sale_badge_extra_cards", "Extra cards");
  badge->wildCardAndExtraCardDiscountContent = content("WildCardAndExtraCard", "sale_badge_wild_card_and_extra_cards", "Helpers");
  return root;
}
}  // namespace

// Formats whole seconds as hours, minutes and seconds with at least two digits each: 3725 gives
// 01:02:05. Hours are not turned into days, so 360000 gives 100:00:00, and a negative time counts
// as zero.
std::string SaleTimerText(int64_t seconds) {
  if (seconds < 0) seconds = 0;
  const auto two = [](int64_t v) { return (v < 10 ? "0" : "") + std::to_string(v); };
  return two(seconds / 3600) + ":" + two(seconds / 60 % 60) + ":" + two(seconds % 60);
}

void RegisterSaleBadges(const std::vector<std::string>& kinds, MetaGameEventBadgeFactory& badges, SaleBadgeTextBinder bindText) {
  for (const std::string& kind : kinds)
    badges.Register(kind + "Badge", [kind, bindText](SceneObject* parent) {
      // The creator is run later by the factory, so it holds copies of the kind and the binder; a
      // reference to the loop's string could by then point to nothing.
      return kind == OfferKind::DiscountEvent ? BuildBoosterDiscountBadge(parent, kind, bindText)
                                              : BuildBadge<SaleBadge>(parent, kind, "sale_badge_plate", "SALE", bindText);
    });
}

// The bonus is stored as a percentage of the plain amount, so what lies above 100 is the discount:
// 150 gives 50 and 101 gives 1. From 100 down the fixed 30 is used, which also keeps the unsigned
// subtraction from wrapping round.
uint32_t OfferDiscountPercent(const BaseSale& sale) {
  return sale.discountData.discountPercent > 100 ? sale.discountData.discountPercent - 100 : 30;
}

// Registers a builder under the kind's name followed by Dialog. A kind without a layout of its own
// gets the plain offer dialog, so a new kind works without a change here. The booster discount is
// registered once, under its class name, since its mediator opens it by that name.
void RegisterSaleTemplates(const std::vector<std::string>& kinds) {
  // The first-time offers have layouts of their own: the pack at a reduced price, and the two packs.
  for (const std::string& kind : kinds)
    RM::ObjectTemplates::Register("Dialog", kind + "Dialog",
                                  kind == "FirstTimeOffer2Price"    ? BuildFirstTimeOffer2PriceDialog
                                  : kind == "BasedOnFirstTimeOffer" ? BuildFirstTimeOfferDialog
                                  : kind == MiniOfferManager::kKind ? BuildMiniOfferDialog
                                                                    : BuildOfferDialog);
  RM::ObjectTemplates::Register("Dialog", BoosterDiscountDialog::kClassName, BuildBoosterDiscountDialog);
}

// Picks the mediator for the run that is current now. It returns null without a manager, for a
// dummy run, and for a discount event whose discount is not on boosters, so callers have to test
// the result. Only the plain offer mediator is told where it was opened from.
std::shared_ptr<IOfferDialogMediator> MakeOfferMediator(const SaleAccess& access, bool autoOpen, const std::string& from) {
  BaseSaleManager* m = access.Manager();
  if (!m || m->CurrentSale().IsDummy()) return nullptr;
  const BaseSale& sale = m->CurrentSale();
  if (sale.kind == OfferKind::DiscountEvent) {
    if (!IsBoosterDiscount(sale)) return nullptr;
    return std::make_shared<BoosterDiscountDialogMediator>(access, autoOpen);
  }
  // A market gift sells nothing itself: its dialog shows the gifts and leads to the market.
  if (sale.kind == OfferKind::MarketGift) return std::make_shared<MarketGiftDialogMediator>(access, autoOpen);
  return std::make_shared<OfferDialogMediator>(access, autoOpen, from);
}

// ---- the offer dialog ----

void OfferDialog::FillProducts() {
  // Fills the parts that offer dialogs share. The special kinds call this first and then overwrite
  // what they show differently. Without a product the kind's name stands in for the title and the
  // texts for rewards and price are emptied.
  const Data& d = data();
  SetText(titleText, d.product ? d.product->ShownTitle() : d.sale.kind);
  SetText(rewardsText, RewardsText(d.product));
  SetText(priceText, PriceText(d.product));
  SetText(discountText, d.sale.discountData.discountType == DiscountType::DynamicBonus ? OfferDiscountBadgeText(d.sale) : "");
}

// Works back from the reduced price to the one before it and rounds to two decimals. For 3.49 at
// 30 percent: 349 / 70 = 4.9857, which becomes 4.99.
double FirstTimeOfferDialog::OldPrice(double price, uint32_t percent) {
  // At 100 percent the division would be by zero and above it the result would be negative, so the
  // price is returned unchanged. A bonus of 200 leads here, as OfferDiscountPercent makes 100 of
  // it.
  if (percent >= 100) return price;
  return std::round(price * 100.0 / (100.0 - percent) * 100.0) / 100.0;
}

// The coins large, the other rewards below; the price now on the buy button, the price before
// crossed out above it; the discount read from the kind's text.
void FirstTimeOfferDialog::FillProducts() {
  // The base has to run first: it writes the rewards with the coins and its own discount text, and
  // both are replaced below. The other way round the coins would be shown twice.
  OfferDialog::FillProducts();
  const Data& d = data();
  SetText(coinsText, CoinsText(d.product));
  SetText(rewardsText, RewardsText(d.product, false));
  // The same percentage goes into the badge and into the price before, so the two figures agree
  // with each other.
  const uint32_t percent = OfferDiscountPercent(d.sale);
  SetText(discountText, Corvanta::Core::Utils::LocalizeFormat(d.sale.kind + DISCOUNT_AMOUNT, "-{0}%", {std::to_string(percent)}));
  if (d.product) SetText(lastPriceText, OfferPriceBeforeText(d.product->price, OldPrice(d.product->price.value(), percent)));
}

// The offer's price now; the reference pack's price value with the offer's currency text crossed
// out (nothing when the catalogue lacks the reference pack); the fixed discount.
void MiniOfferDialog::FillProducts() {
  OfferDialog::FillProducts();
  const Data& d = data();
  SetText(coinsValueText, CoinsText(d.product));
  SetText(rewardsText, RewardsText(d.product, false));
  // The discount is a constant and is not worked out from the two prices. The crossed-out figure
  // below is the reference pack's own price, so changing one does not change the other.
  SetText(discountText, std::to_string(MiniOfferManager::kShownDiscount) + "%");
  MarketManager* market = MarketServices::Market();
  const auto reference = market ? market->GetProduct(MiniOfferManager::kReferenceProduct) : nullptr;
  SetText(prevPriceText,
          reference && d.product ? OfferPriceBeforeText(d.product->price, reference->price.value()) : std::string());
}

// Each pack its coins, its other rewards and its price; without a second product only the small
// pack is offered.
void FirstTimeOffer2PriceDialog::FillProducts() {
  OfferDialog::FillProducts();
  const Data& d = data();
  // Replaces the product's title written by the base, since the dialog sells two products and
  // neither title would fit both.
  SetText(titleText, Corvanta::Core::Utils::LocalizeFormat("sale_first_time_offer_title", "Welcome offer", {}));
  SetText(coinsValue1Text, CoinsText(d.product));
  SetText(rewards1Text, RewardsText(d.product, false));
  SetText(price1Text, PriceText(d.product));
  SetText(coinsValue2Text, CoinsText(d.secondProduct));
  SetText(rewards2Text, RewardsText(d.secondProduct, false));
  SetText(price2Text, PriceText(d.secondProduct));
  // Without a second product the pack disappears; its texts were already emptied above. A later
  // fill with a second product switches it on again.
  if (SceneObject* big = bigPack.get()) big->SetActive(d.secondProduct != nullptr);
  // The second buy button lies outside the pack, so it is found by its action and switched along
  // with it. Left on, it would offer a purchase for which there is no product.
  for (DialogButton* b : gameObject().GetComponentsInChildren<DialogButton>(true))
    if (b->buttonAction() && b->buttonAction()->GetAction() == kBuySecond) b->gameObject().SetActive(d.secondProduct != nullptr);
}

void OfferDialog::Show() {
  // Cleared before ShowTime, which both tests and sets it, so a dialog that is shown again can
  // report the end of its time again. The texts are filled before the base shows the dialog, so it
  // does not appear empty.
  timedOut_ = false;
  FillProducts();
  ShowTime();
  // A dialog shown twice without a Hide in between would otherwise have two loops running; the old
  // one is stopped first.
  tick_.Stop();
  tick_ = StartRoutine(Tick(), "OfferDialog.Tick");
  TypedBaseDialog::Show();
}

// Closes the dialog, with a flight to the badge where there is one to fly to. The base's Hide runs
// either at once or when the flight ends.
void OfferDialog::Hide() {
  tick_.Stop();
  // The place is asked for only now, as the badge may have moved or gone since the dialog opened.
  // The function is then dropped, so a second Hide does not ask again and keeps the place already
  // found.
  if (hideTarget) SetHidePosition(hideTarget());
  hideTarget = nullptr;
  const Platform::Vector3 to = hidePosition_;
  // Three cases close without a flight: one is already under way, so a second Hide cuts it short;
  // the dialog has not started yet; or the place is the zero vector, which HidePosition returns
  // for no place at all.
  if (flight_.IsActive() || !IsStarted() || to == Platform::Vector3{}) {
    flight_.Kill();
    TypedBaseDialog::Hide();
    return;
  }
  // The offer goes where the player finds it again: it flies to its badge, growing small on the
  // way, and fades there as every dialog does. The dialog is closed meanwhile: no button acts.
  SceneObject& root = gameObject();
  const Platform::Vector3 from = root.transform().position();
  const Platform::Vector3 scale = root.transform().localScale();
  // The flight lasts as long as the dialog's Disappear clip, if it has one, and the default time
  // otherwise.
  float seconds = kDefaultFlightSeconds;
  if (Platform::ClipPlayer* clips = animation())
    if (const Platform::ClipState* disappear = clips->State("Disappear")) seconds = disappear->length();
  const Platform::Handle<SceneObject> self = root.handle();
  // The tween reads and writes its progress through two functions that live on after this method
  // returns, so the value is shared between them and not kept on the stack.
  auto progress = std::make_shared<float>(0.0f);
  flight_ = Platform::Tweens::To([progress] { return *progress; },
                                 [progress, self, from, to, scale](float t) {
                                   *progress = t;
                                   SceneObject* o = self.get();
                                   if (!o) return;
                                   o->transform().SetPosition(Platform::Vector3::Lerp(from, to, t));
                                   // At t = 0 the factor is 1 and at t = 1 it is kFlightEndScale.
                                   // It multiplies the scale the dialog had at the start, so a
                                   // dialog that was already scaled shrinks from there without a
                                   // jump.
                                   o->transform().SetLocalScale(scale * (1.0f + (kFlightEndScale - 1.0f) * t));
                                 },
                                 1.0f, seconds)
                .SetEase(Platform::Ease::InQuad)
                .SetTarget(self)
                .OnComplete([this, self] {
                  // The handle is tested before the captured this is used, because the dialog can
                  // be destroyed in flight. Only here does the ordinary closing begin.
                  if (self.get()) TypedBaseDialog::Hide();
                });
}

void OfferDialog::ShowTime() {
  const int64_t left = data().secondsLeft ? data().secondsLeft() : 0;
  SetText(timerText, SaleTimerText(left));
  // The end of time is reported once per showing. The flag is set before the listeners are called,
  // so one that leads back here does not start a second report. Without a time source the label
  // reads 00:00:00, but nothing is reported.
  if (left < 1 && !timedOut_ && data().secondsLeft) {
    timedOut_ = true;
    OnTimeIsOut.Invoke();
  }
}

// Exchanges the data of an open dialog and writes all texts anew. The flag for the end of time is
// left alone, so an end already reported is not reported again because of an update.
void OfferDialog::UpdateProducts(Data data) {
  SetData(std::move(data));
  FillProducts();
  ShowTime();
}

Platform::Routine OfferDialog::Tick() {
  // The loop has no end of its own: Show and Hide stop it through tick_. It waits first, since
  // Show has just written the time.
  for (;;) {
    co_await Platform::RealSeconds{1};
    ShowTime();
  }
}

OfferDialogMediator::OfferDialogMediator(SaleAccess access, bool autoShow, std::string from)
    : PaymentDialogMediator(std::move(from)), access_(std::move(access)) {
  AutoShow = autoShow;
  // The mediator works on a copy of the run. The copy is brought up to date once more as the
  // dialog shows, by TakeTheRunAsItStands.
  if (BaseSaleManager* m = access_.Manager()) sale_ = m->CurrentSale();
}

OfferCloseWatch::~OfferCloseWatch() {
  // A notice still waiting for the next frame is dropped together with the watch.
  closing_.Stop();
  Unhook();
}

void OfferCloseWatch::Hook(BaseDialog* view, const char* area, const std::string& name, std::function<bool()> closesOnJob) {
  // The watch follows one dialog at a time; hooking again first lets go of the previous one, so
  // showing a dialog twice does not leave two subscriptions.
  Unhook();
  // If no dialog came up, nothing will ever report its end. Closing at once keeps whoever waits
  // for the notice from waiting forever.
  if (!view) {
    Platform::Log::Warning(area, "no dialog '" + name + "' to show");
    Close();
    return;
  }
  view_ = SceneObject::HandleOf(view);
  std::weak_ptr<bool> alive = alive_;
  // The token is tested first, and only then the condition, which may itself use the owner. An
  // empty condition means that the end of the dialog's job closes the offer.
  jobDone_ = view->onJobCompleted.Add([this, alive, closesOnJob = std::move(closesOnJob)](BaseDialog*) {
    if (!alive.expired() && (!closesOnJob || closesOnJob())) Close();
  });
}

void OfferCloseWatch::Unhook() {
  // The dialog may already be gone, in which case the handle gives null and there is nothing to
  // remove. A zero id stands for no subscription, so this can be called repeatedly.
  if (BaseDialog* view = view_.get(); view && jobDone_) view->onJobCompleted.Remove(jobDone_);
  jobDone_ = 0;
  view_ = {};
}

void OfferCloseWatch::Close() {
  // The notice is given once, however many ways lead here: a dialog's end, a missing dialog or the
  // end of a purchase.
  if (closed_) return;
  closed_ = true;
  if (notice_ == Notice::NextFrame && MarketServices::startOnHost) {
    closing_ = MarketServices::startOnHost(CloseNextFrame(alive_));
    // If the routine runs, it will give the notice in the next frame. If the host could not run
    // it, the notice is given right here so that it is not lost.
    if (closing_.IsRunning()) return;
  }
  onClosed_.Invoke();
  if (notice_ == Notice::AtOnce) onClosed_.Clear();
}

// The token is a parameter by value, so it lives in the routine's own frame. After the wait the
// watch may no longer exist, so the token has to be tested before onClosed_ is touched.
Platform::Routine OfferCloseWatch::CloseNextFrame(std::weak_ptr<bool> alive) {
  co_await Platform::NextFrame{};
  if (!alive.expired()) onClosed_.Invoke();
}

OfferDialogMediator::~OfferDialogMediator() = default;

OfferDialog::Data OfferDialogMediator::GetData() {
  OfferDialog::Data d;
  d.sale = sale_;
  // Without a market or a product id both products stay null; the dialog then falls back to the
  // kind's name and empty prices. The second product is filled only when ProductIdOf names one.
  if (MarketManager* market = MarketServices::Market(); market && !CurrentProductId().empty()) {
    d.product = market->GetProduct(CurrentProductId());
    if (const std::string second = ProductIdOf(OfferDialog::kBuySecond); !second.empty())
      d.secondProduct = market->GetProduct(second);
  }
  // Holds its own copy of the access and not the mediator, so the dialog can go on asking after
  // the mediator is gone. The manager is looked up at each call, and with none the time left is
  // zero.
  d.secondsLeft = [access = access_]() -> int64_t {
    BaseSaleManager* m = access.Manager();
    return m ? m->GetCurrentMetaGameEventTimer() : 0;
  };
  return d;
}

void OfferDialogMediator::TakeTheRunAsItStands() {
  // The run was started as its dialog's turn came, after this mediator was made.
  BaseSaleManager* m = access_.Manager();
  if (!m) return;
  const BaseSale& current = m->CurrentSale();
  // The fresh run is taken only if it is the one this mediator was made for: the same kind, and
  // either the same id or a copy that had none yet. Otherwise a run that changed in the meantime
  // would appear under the wrong dialog.
  if (!current.IsDummy() && current.kind == sale_.kind && (sale_.EntityID == 0 || sale_.EntityID == current.EntityID))
    sale_ = current;
}

void OfferDialogMediator::ShowDialog() {
  // The order matters: the run is refreshed before the base shows the dialog, which takes its data
  // from sale_, and the hooks follow last because the dialog exists only after that.
  TakeTheRunAsItStands();
  PaymentDialogMediator::ShowDialog();
  Hook();
}

void OfferDialogMediator::ShowForcedDialog() {
  TakeTheRunAsItStands();
  PaymentDialogMediator::ShowForcedDialog();
  Hook();
}

void OfferDialogMediator::Hook() {
  // The run's time running out while the dialog is open is its last chance, given as the dialog
  // closes (before the offer's close notice).
  if (auto* view = dynamic_cast<OfferDialog*>(Dialog())) {
    // Kept apart from the mediator's current dialog, so that Destroy removes the handlers from the
    // very dialog they were added to.
    hooked_ = SceneObject::HandleOf<BaseDialog>(view);
    timeOut_ = view->OnTimeIsOut.Add([this] { timeWasOut_ = true; });
    // Added ahead of close_.Hook, which listens to the same event, so the last chance is settled
    // before the offer counts as closed.
    closedJob_ = view->onJobCompleted.Add([this](BaseDialog*) {
      if (timeWasOut_) LastChanceOfCurrentSaleWasGiven();
      timeWasOut_ = false;
    });
  }
  // After a purchase the offer is over when the purchase's own dialog is done.
  close_.Hook(Dialog(), kArea, GetName(), [this] { return !purchased_; });
  if (auto* view = dynamic_cast<OfferDialog*>(Dialog())) view->hideTarget = hideTarget_;
}

void OfferDialogMediator::LastChanceOfCurrentSaleWasGiven() {
  // The mini offer owes none.
  if (access_.category == SaleCategories::MiniOffer) return;
  BaseSaleManager* m = access_.Manager();
  // The manager may have moved on to another run while the dialog was open, so the kind is
  // compared again. The flag on the run keeps a last chance from being given twice.
  if (m && !m->CurrentSale().IsDummy() && m->CurrentSale().kind == sale_.kind && !m->CurrentSale().wasShowedForLastChance)
    m->LastChanceOfCurrentSaleWasGiven();
}

void OfferDialogMediator::OnProductWereUpdated() {
  if (auto* view = dynamic_cast<OfferDialog*>(Dialog())) view->UpdateProducts(GetData());
}

void OfferDialogMediator::SetHideTarget(std::function<Platform::Vector3()> target) {
  hideTarget_ = std::move(target);
  if (auto* view = dynamic_cast<OfferDialog*>(Dialog())) view->hideTarget = hideTarget_;
}

void OfferDialogMediator::ActionHandler(const std::string& action) {
  // A cancel right after a buy tap cannot close the dialog under the purchase that is starting.
  if (action == OfferDialog::kCancel) {
    // While taps are not accepted the cancel is swallowed and the dialog stays as it is.
    if (AcceptsTap()) ActionHandlerWithClose("CLOSE");
    return;
  }
  if (!IsBuyAction(action)) {
    Platform::Log::Warning(kArea, "'" + action + "' is no buy action of " + GetName() + "; nothing is bought");
    return;
  }
  // The base is handed a product id in place of the button's action. No id means there is nothing
  // to sell behind this button, and the tap ends here.
  const std::string product = ProductIdOf(action);
  if (product.empty()) return;
  PaymentDialogMediator::ActionHandler(product);
}

// Maps a buy button to its product. An empty result for the second button means that no second
// pack is offered; GetData and ActionHandler both rely on it, so what is shown and what can be
// bought follow the same rule.
std::string OfferDialogMediator::ProductIdOf(const std::string& action) const {
  if (action != OfferDialog::kBuySecond) return CurrentProductId();
  // A dynamic offer sells one bonus variant only.
  if (sale_.saleType == SaleRecordType::Dynamic || sale_.ProductIds.size() < 2) return {};
  return sale_.ProductIds[1];
}

void OfferDialogMediator::AddReason(nlohmann::ordered_json& context) const {
  // Only a dialog that opened by itself has a reason to tell; one opened by the player's tap has
  // none.
  if (!AutoShow) return;
  const CommonSaleManager* module = access_.module.get();
  if (!module) return;
  // The triggers are written as JSON text inside a string value, not as a nested object.
  context["reason"] = nlohmann::json(module->saleTriggerManager().GetLastTriggers()).dump();
}

// Each kind tells its own: the mini offer nothing, the personal offer the rewards of its product,
// the pack's dialog the player's payer segment, the run's cool-down in days and whether it is a flash
// offer; those that opened by themselves why.
std::string OfferDialogMediator::GetAnalyticsContext() const {
  // The mini offer sends an empty text and not an empty JSON object, unlike the other kinds when
  // they have nothing to add.
  if (access_.category == SaleCategories::MiniOffer) return {};
  nlohmann::ordered_json context = nlohmann::ordered_json::object();
  if (access_.category == SaleCategories::PersonalOffer) {
    MarketManager* market = MarketServices::Market();
    const auto product = market && !sale_.ProductIds.empty() ? market->GetProduct(sale_.ProductIds.front()) : nullptr;
    // The rewards are keyed by the name of their type, so of two rewards of one type the later
    // count remains.
    if (product)
      for (const RewardData& r : product->Rewards()) context[std::string(RewardTypeName(r.RewardType))] = std::to_string(r.Count);
  } else {
    const CommonSaleManager* module = access_.module.get();
    const auto history = module ? module->rules().facts().History() : nullptr;
    context["segment"] = SegmentName(history ? history->LastPayerSegment() : PayerSegments::None);
    // A day has 1440 minutes and the division drops the rest: 4320 gives 3, and 1000 gives 0.
    context["days"] = std::to_string(sale_.timeOutInMinutes / 1440);
    context["flashOffer"] = sale_.flashOffer ? "True" : "False";
  }
  AddReason(context);
  return context.dump();
}

void OfferDialogMediator::SendOpenDialogEvent() {
  MarketServices::Send(OpenDialogEvent(GetName(), AutoShow, from_, std::nullopt, GetAnalyticsContext()));
}

void OfferDialogMediator::Success(const Transaction& transaction) {
  // Set before CloseDialog, because the condition given to close_.Hook reads it: the end of the
  // offer's own dialog then no longer counts as the close, and the success dialog takes over that
  // part.
  purchased_ = true;
  HideLocker();
  std::weak_ptr<bool> alive = close_.alive();
  ShowSuccessDialog(transaction, nullptr);
  // The close notice waits for the success dialog to finish. If none came up there is nothing to
  // wait for, so the notice is given directly. The token guards against a mediator destroyed while
  // that dialog is still open.
  if (BaseDialog* success = successfulDialog_ ? successfulDialog_->GetDialog() : nullptr)
    success->onJobCompleted.Add([this, alive](BaseDialog*) {
      if (!alive.expired()) close_.Close();
    });
  else
    close_.Close();
  CloseDialog();
}

void OfferDialogMediator::Destroy() {
  // Both handlers hold a bare this with no token, so they have to be removed here while the dialog
  // may still live on. The ids are then cleared, which lets Destroy be called again.
  if (auto* view = dynamic_cast<OfferDialog*>(hooked_.get())) {
    view->OnTimeIsOut.Remove(timeOut_);
    view->onJobCompleted.Remove(closedJob_);
  }
  hooked_ = {};
  timeOut_ = closedJob_ = 0;
  close_.Unhook();
  PaymentDialogMediator::Destroy();
}

// ---- the booster discount ----

void BoosterDiscountDialog::Show() {
  // All parts go off first, since a dialog shown again may announce another discount than the time
  // before.
  for (const DiscountContent* c : {&wildCardDiscountContent, &extraCardDiscountContent, &wildCardAndExtraCardDiscountContent})
    if (SceneObject* o = c->root.get()) o->SetActive(false);
  switch (data().discountType) {
    case BoosterDiscountType::WildCard: current_ = &wildCardDiscountContent; break;
    case BoosterDiscountType::ExtraCards: current_ = &extraCardDiscountContent; break;
    case BoosterDiscountType::WildCardAndExtraCard: current_ = &wildCardAndExtraCardDiscountContent; break;
    case BoosterDiscountType::None: current_ = nullptr; break;
  }
  if (current_) {
    if (SceneObject* o = current_->root.get()) o->SetActive(true);
    // DiscountText reads just these two fields, so a temporary with nothing else filled is enough.
    DiscountData discount;
    discount.boostersDiscountType = data().discountType;
    discount.discountPercent = data().discountPercent;
    SetText(current_->text, DiscountText(discount));
  }
  UpdateTimer(data().secondsLeft ? data().secondsLeft() : 0);
  tick_.Stop();
  tick_ = StartRoutine(Tick(), "BoosterDiscountDialog.Tick");
  TypedBaseDialog::Show();
}

void BoosterDiscountDialog::Hide() {
  tick_.Stop();
  TypedBaseDialog::Hide();
}

// Writes the time to the part that is on; with none on, the end of time is still reported. A
// dialog without a time source passes zero here and so reports at once, unlike the offer dialog.
void BoosterDiscountDialog::UpdateTimer(int64_t seconds) {
  seconds = std::max<int64_t>(0, seconds);
  if (current_)
    SetText(current_->timerText,
            Tillbrook::Utils::StringUtils::TitleTimeFormat(Tillbrook::Utils::TimeSpan::FromSeconds(seconds)));
  // The dialog stays open at zero; the player closes it.
  if (seconds == 0 && !isPlayingTimeIsOutAnimation_) {
    // Set before the listeners are called, so the ticks that follow at zero do not report again.
    isPlayingTimeIsOutAnimation_ = true;
    OnTimeIsOut.Invoke();
  }
}

Platform::Routine BoosterDiscountDialog::Tick() {
  for (;;) {
    co_await Platform::RealSeconds{1};
    UpdateTimer(data().secondsLeft ? data().secondsLeft() : 0);
  }
}

BoosterDiscountDialogMediator::BoosterDiscountDialogMediator(SaleAccess access, bool autoOpen) : access_(std::move(access)) {
  AutoShow = autoOpen;
  if (BaseSaleManager* m = access_.Manager()) sale_ = m->CurrentSale();
  // The discount is fixed from the copied run when the mediator is made, whereas the time left is
  // asked of the manager at each call.
  data_.discountType = sale_.discountData.boostersDiscountType;
  data_.discountPercent = sale_.discountData.discountPercent;
  data_.secondsLeft = [access = access_]() -> int64_t {
    BaseSaleManager* m = access.Manager();
    return m ? m->GetCurrentMetaGameEventTimer() : 0;
  };
}

BoosterDiscountDialogMediator::~BoosterDiscountDialogMediator() = default;

void BoosterDiscountDialogMediator::ShowDialog() {
  BaseDialogMediator::ShowDialog();
  // Hooked after the base has shown the dialog, as it does not exist before. No condition is
  // passed: nothing can be bought here, so the end of the dialog is always the close.
  close_.Hook(Dialog(), kArea, BoosterDiscountDialog::kClassName);
}

// Opened from the market's card, over the market.
void BoosterDiscountDialogMediator::ShowForcedDialog() {
  BaseDialogMediator::ShowForcedDialog();
  close_.Hook(Dialog(), kArea, BoosterDiscountDialog::kClassName);
}

// Every button closes the announcement; nothing is bought.
void BoosterDiscountDialogMediator::ActionHandler(const std::string&) { CloseDialog(); }

std::string BoosterDiscountDialogMediator::GetAnalyticsContext() const {
  const auto name = [](BoosterDiscountType t) {
    switch (t) {
      case BoosterDiscountType::WildCard: return "WildCard";
      case BoosterDiscountType::ExtraCards: return "ExtraCards";
      case BoosterDiscountType::WildCardAndExtraCard: return "WildCardAndExtraCard";
      case BoosterDiscountType::None: break;
    }
    return "None";
  };
  Json context = Json::object();
  context["discountType"] = IsBoosterDiscount(sale_) ? "BoosterDiscount" : "None";
  context["discountItems"] = name(sale_.discountData.boostersDiscountType);
  context["time"] = std::to_string(sale_.totalTimeInMinutes);
  return context.dump();
}

void BoosterDiscountDialogMediator::SendOpenDialogEvent() {
  MarketServices::Send(
      OpenDialogEvent(BoosterDiscountDialog::kClassName, AutoShow, sale_.kind + "Dialog", std::nullopt, GetAnalyticsContext()));
}

void BoosterDiscountDialogMediator::Destroy() {
  // Unhooked before the base takes the dialog down, so a job that ends during the teardown sends
  // no close notice.
  close_.Unhook();
  BaseDialogMediator::Destroy();
}

void BoosterDiscountBadge::Init(const BaseSale& sale) {
  SaleBadge::Init(sale);
  // A sale that is no booster discount is passed on as None, which matches no line, so all three
  // stay off.
  InitState(IsBoosterDiscount(sale) ? sale.discountData.boostersDiscountType : BoosterDiscountType::None);
}

// Switches every line on each call, so a badge used for a new run does not keep the line of the
// previous one.
void BoosterDiscountBadge::InitState(BoosterDiscountType type) {
  const std::pair<BoosterDiscountType, SceneObject*> contents[] = {
      {BoosterDiscountType::WildCard, wildCardDiscountContent.get()},
      {BoosterDiscountType::ExtraCards, extraCardDiscountContent.get()},
      {BoosterDiscountType::WildCardAndExtraCard, wildCardAndExtraCardDiscountContent.get()}};
  for (const auto& [t, o] : contents)
    if (o) o->SetActive(t == type);
}

// ---- the sale step ----

void ShowSale::OnInitialStart() {
  SceneLockManager* locks = MarketServices::Locks();
  // With no mediator or with the touch locked, the dialog cannot be shown. OnClosed would then
  // never fire, so the callback tells the owner instead, and the step completes to let the queue
  // go on.
  if (!data_.Mediator || (locks && locks->IsLockedTouch())) {
    if (data_.ForceCloseCallback) data_.ForceCloseCallback();
    OnCompleted();
    return;
  }
  // Subscribed before the dialog is shown: if the dialog cannot be built, the mediator can give
  // its notice while ShowDialog is still running, and the step would miss it and never complete.
  closed_ = data_.Mediator->OnClosed.Add([this] {
    if (!completed) OnCompleted();
  });
  // Called before ShowDialog, because the presenter starts the run in it and the mediator then
  // takes over the run as it has become.
  if (data_.Showing) data_.Showing();
  data_.Mediator->ShowDialog();
}

void ShowSale::DoDestroy() {
  BaseAnimation::DoDestroy();
  // The handler holds a bare this and the mediator may be kept alive by others, so it has to come
  // off before the step goes.
  if (data_.Mediator && closed_) data_.Mediator->OnClosed.Remove(closed_);
  closed_ = 0;
  data_.Mediator.reset();
}

// ---- the presenter ----

namespace {
// The runs shown by themselves since the game started, per category.
std::map<SaleCategories, std::map<int64_t, bool>>& ShownOnStart() {
  // Built at first use and shared by the presenters. The inner key is the run's EntityID, so a new
  // run of the same category counts as not yet shown.
  static std::map<SaleCategories, std::map<int64_t, bool>> shown;
  return shown;
}
}  // namespace

void BaseOfferPresenter::ForgetShownRuns() { ShownOnStart().clear(); }

BaseOfferPresenter::BaseOfferPresenter(SaleAccess access, BaseBadgeContainer* badge)
    : access_(std::move(access)), badge_(SceneObject::HandleOf(badge)) {
  SetCanAutoshow(true);
  // The trigger manager and the slot can outlive this presenter, so their callbacks carry a weak
  // token and do nothing once it has expired.
  std::weak_ptr<bool> alive = alive_;
  if (CommonSaleManager* module = access_.module.get())
    triggers_ = module->saleTriggerManager().OnActivatedTriggers.Add([this, alive](const SaleEntryPoint& t) {
      if (!alive.expired()) OnActivatedTriggers(t);
    });
  if (badge)
    click_ = badge->OnBadgeClick.Add([this, alive](const std::string&) {
      if (!alive.expired()) OnBaseBadgeClick();
    });
  // A trigger may have fired before this presenter existed, so the last one is checked now. This
  // only marks the offer as due; nothing is shown from here. In a constructor the call reaches
  // this class's own version, not an override.
  CheckTriggers();
}

BaseOfferPresenter::~BaseOfferPresenter() {
  *alive_ = false;
  Destroy();
}

bool BaseOfferPresenter::InterruptWhenShowingOnStartImportant(const BaseSale& sale) const {
  const auto& shown = ShownOnStart()[access_.category];
  auto it = shown.find(sale.EntityID);
  return it != shown.end() && it->second;
}

// Decides whether the offer should open by itself and records it in needToShow_. A run that is
// missing, was shown already, or was started and shown in this session is left as it is; an
// expired one clears the mark.
void BaseOfferPresenter::CheckTriggers() {
  BaseSaleManager* m = access_.Manager();
  if (!m) return;
  const BaseSale& sale = m->CurrentSale();
  if (sale.IsDummy() || WasShown() || (sale.WasStarted() && InterruptWhenShowingOnStartImportant(sale))) return;
  if (m->IsExpiredSale(sale)) {
    needToShow_ = false;
    return;
  }
  const auto before = m->GetSameCompletedSale(sale);
  const bool shownBefore = before && before->showedSameSaleTimes > 0;
  CommonSaleManager* module = access_.module.get();
  const SaleEntryPoint& last = module->saleTriggerManager().lastTriggers();
  for (EntryPoints t : sale.supportedTriggers) {
    // If the same sale ran before and was shown, the entry point meant for its first launch no
    // longer counts; the other triggers still do.
    if (shownBefore && sale.hasFirstSpecificLaunch && t == sale.firstSpecificLaunchEntryPoint) continue;
    for (EntryPoints e : last.entryPoint) {
      // The offer is due when one of its triggers is among the last ones and the level is reached:
      // with availableFromLevel 10, a trigger at level 9 does not count and one at level 10 does.
      // One match is enough and ends the search.
      if (e == t && last.level >= sale.availableFromLevel) needToShow_ = true;
      if (needToShow_) return;
    }
  }
}

void BaseOfferPresenter::OnActivatedTriggers(const SaleEntryPoint&) {
  CheckTriggers();
  // A mediator that exists means the dialog is already queued or open, so a further trigger must
  // not create a second one.
  if (!needToShow_ || mediator_) return;
  wasClicked_ = false;
  Show();
}

void BaseOfferPresenter::OnBaseBadgeClick() {
  if (mediator_) return;
  // A tap opens the offer whatever the triggers say. wasClicked_ also makes the mediator count as
  // opened by the player, so no trigger is reported as the reason.
  needToShow_ = wasClicked_ = true;
  Show();
}

void BaseOfferPresenter::Show() {
  // Already on its way (a reported situation showed it): the queue's turn waits for its close.
  if (mediator_) return;
  BaseSaleManager* m = access_.Manager();
  // The run may have ended between the decision and this call. Completing lets whoever waits for
  // this presenter go on.
  if (!m || m->CurrentSale().IsDummy()) {
    needToShow_ = false;
    Complete();
    return;
  }
  // The run is started, its last chance given and it is counted as shown only as its dialog shows:
  // a step that is cut short (the screen changed, the touch was locked) leaves the run unseen.
  ShowDialog(!m->CurrentSale().wasShowed);
}

void BaseOfferPresenter::DialogShowing() {
  BaseSaleManager* m = access_.Manager();
  if (!m || m->CurrentSale().IsDummy()) return;
  // The start comes first, so the checks and records below deal with the started run, and the id
  // stored at the end is its id.
  if (!m->CurrentSale().WasStarted()) m->StartCurrentSale();
  if (m->IsExpiredSale(m->CurrentSale()) && m->CurrentSale().supportLastChance) m->LastChanceOfCurrentSaleWasGiven();
  m->MarkCurrentSaleShown();
  ShownOnStart()[access_.category][m->CurrentSale().EntityID] = true;
}

std::shared_ptr<IOfferDialogMediator> BaseOfferPresenter::CreateMediator(bool autoOpen, const std::string& from) {
  return MakeOfferMediator(access_, autoOpen, from);
}

MainSaleOfferPresenter::MainSaleOfferPresenter(SaleAccess access, BaseBadgeContainer* badge)
    : BaseOfferPresenter(std::move(access), badge) {
  // The base's check ran while this presenter was not yet itself.
  CheckTriggers();
}

void MainSaleOfferPresenter::CheckTriggers() {
  BaseOfferPresenter::CheckTriggers();
  BaseSaleManager* m = access().Manager();
  if (!m || m->CurrentSale().IsDummy() || WasShown()) return;
  // The base may have marked the offer as due, and this takes the mark back when too little time
  // would be left once the dialog is up. It applies only to a run that has not been shown.
  if (m->rules().SecondsLeftIfShownNow(m->CurrentSale()) < kLeastSecondsToShow) SetNeedToShow(false);
}

std::shared_ptr<IOfferDialogMediator> MainSaleOfferPresenter::CreateMediator(bool autoOpen, const std::string& from) {
  BaseSaleManager* m = access().Manager();
  if (!m || (m->CurrentSale().kind != OfferKind::DiscountEvent && m->CurrentSale().kind != OfferKind::MarketGift)) return nullptr;
  return MakeOfferMediator(access(), autoOpen, from);
}

void BaseOfferPresenter::ShowDialog(bool) {
  // An offer not opened by a tap counts as opened by itself. The name of the scene is optional and
  // empty when nobody supplies it.
  mediator_ = CreateMediator(!wasClicked_, MarketServices::activeScene ? MarketServices::activeScene() : "");
  ActionManager* queue = MarketServices::MainQueue();
  if (!queue || !mediator_) {
    DialogClosed();
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  // The place is worked out when the dialog closes, not now. If the presenter is gone by then, the
  // zero vector makes the dialog close on the spot.
  mediator_->SetHideTarget([this, alive] { return alive.expired() ? Platform::Vector3{} : HidePosition(); });
  QueueSaleDialog(
      *queue, mediator_,
      [this, alive] {
        if (!alive.expired()) DialogClosed();
      },
      [this, alive] {
        if (!alive.expired()) DialogShowing();
      });
}

bool BaseOfferPresenter::CheckHideToPositionAvailable() const {
  // After a purchase the offer is over, and without a slot there is nowhere to fly, so the dialog
  // closes where it is. The same goes for a locked screen; a missing dialogs manager counts as not
  // locked.
  if (!mediator_ || mediator_->IsPurchaseSuccess() || !badge_.get()) return false;
  const DialogsManager* dialogs = UiServices::dialogsManager.get();
  return !dialogs || !dialogs->CheckLockScreenConditions();
}

Platform::Vector3 BaseOfferPresenter::HidePosition() const {
  if (!CheckHideToPositionAvailable()) return {};
  BaseBadgeContainer* slot = badge_.get();
  BaseEventBadge* badge = slot ? slot->Badge() : nullptr;
  return badge ? badge->DialogHidePosition() : Platform::Vector3{};
}

void QueueSaleDialog(ActionManager& queue, const std::shared_ptr<IOfferDialogMediator>& mediator, std::function<void()> closed,
                     std::function<void()> showing) {
  // The callback goes to two places, as either may be the one that fires: OnClosed after a dialog,
  // and the step's own callback if the dialog could not be shown. It is copied here before being
  // moved in the next statement, so the two must not change places.
  mediator->OnClosed.Add(closed);
  queue.AddAction(std::make_shared<FXAction>(ShowSale::Data{std::move(closed), mediator, std::move(showing)}, ShowSale::SHOW_SALE,
                                             Priority::MAJOR));
}

void BaseOfferPresenter::DialogClosed() {
  // A notice that comes after the first finds no mediator and is ignored. Letting go of the
  // mediator is also what allows the next trigger or tap to show the offer again.
  if (!mediator_) return;
  mediator_.reset();
  needToShow_ = false;
  if (!WasShown()) Complete();
}

void BaseOfferPresenter::Destroy() {
  if (CommonSaleManager* module = access_.module.get(); module && triggers_)
    module->saleTriggerManager().OnActivatedTriggers.Remove(triggers_);
  if (BaseBadgeContainer* badge = badge_.get(); badge && click_) badge->OnBadgeClick.Remove(click_);
  // The ids are zeroed, so the call from the destructor does nothing more if Destroy was already
  // called.
  triggers_ = click_ = 0;
  callToShow_ = nullptr;
  RemoveEventListeners();
}

// ---- the market's card ----

std::string SaleOfferSource::KindOfOffer() const {
  BaseSaleManager* m = access_.Manager();
  return m ? m->KindOfOffer() : std::string();
}

bool SaleOfferSource::IsAllowed() const {
  BaseSaleManager* m = access_.Manager();
  return m && m->IsAllowed();
}

std::string SaleOfferSource::ProductId() const {
  BaseSaleManager* m = access_.Manager();
  // The card stands for the offer's main product, which for an offer of two packs is the second
  // one.
  return m ? TwoPriceOfferMarketProductView::GetMainProduct(m->CurrentSale()) : std::string();
}

std::shared_ptr<IBaseDialogMediator> SaleOfferSource::GetDialogMediator(const std::string& showFrom) {
  // The player opens this dialog from the market, so it is not marked as opened by itself.
  return std::dynamic_pointer_cast<IBaseDialogMediator>(MakeOfferMediator(access_, false, showFrom));
}

namespace {
// A plate of its own on a sale's market card: one label, on a rounded plate when it has a fill.
struct CardPlate {
  const char* name;
  Platform::Vector2 centre, size;
  float fontSize;
  Platform::Color text;
  std::optional<Platform::Color> fill;
};

// The card's view component of type TView with its plate, made once per card (a card shown again
// keeps them); `keep` hands the new view its plate and label.
template <class TView>
TView& CardPart(BaseMarketProductView& card, const CardPlate& plate,
                const std::function<void(TView&, SceneObject& plate, Platform::TextLabel& label)>& keep) {
  // A card that already has the view keeps it and keep is not called again. Whatever changes from
  // run to run therefore has to be set on the returned view, as FillCard does.
  if (auto* view = card.gameObject().GetComponent<TView>()) return *view;
  auto* view = card.gameObject().AddComponent<TView>();
  auto o = FT::Ui(&card.gameObject(), plate.name);
  FT::Place(*o, plate.centre.x, plate.centre.y, plate.size.x, plate.size.y);
  // Half the height as the corner radius gives round ends: 28 for a plate 56 high.
  if (plate.fill) FT::Shape(*o, *plate.fill, plate.size.y * 0.5f, false);
  keep(*view, *o, *FT::Label(*o, "", plate.fontSize, plate.text, true));
  return *view;
}

constexpr Platform::Color kCardText{0.29f, 0.18f, 0.07f, 1};
const CardPlate kTimerPlate{"SaleTimer", {-140, -50}, {300, 50}, 30, {0.8f, 0.25f, 0.2f, 1}, std::nullopt};
const CardPlate kDiscountPlate{"OfferDiscount", {150, 50}, {130, 56}, 32, {1, 1, 1, 1}, Platform::Color{0.85f, 0.2f, 0.15f, 1}};
const CardPlate kPackPlate{"OfferPack", {150, 50}, {160, 50}, 26, kCardText, std::nullopt};
const CardPlate kPackRewardPlate{"OfferPackReward", {150, 50}, {160, 50}, 26, kCardText, std::nullopt};
}  // namespace

void SaleOfferSource::FillCard(BaseMarketProductView& card) const {
  SaleCardTimer& timer = CardPart<SaleCardTimer>(
      card, kTimerPlate,
      [](SaleCardTimer& t, SceneObject&, Platform::TextLabel& label) { t.label = SceneObject::HandleOf(&label); });
  // Set anew at each fill, so a reused card counts down for the sale it now shows. The function
  // copies the access, as the card may outlive this source.
  timer.secondsLeft = [access = access_]() -> int64_t {
    BaseSaleManager* m = access.Manager();
    return m ? m->GetCurrentMetaGameEventTimer() : 0;
  };
  // The time left stands beside the title, clear of the contents under it: the title gives it the
  // right part of its row.
  if (Platform::TextLabel* label = timer.label.get()) {
    if (auto* rect = label->gameObject().GetComponent<Platform::RectTransform>()) {
      // The anchors are shares of the parent and replace the place given by the plate. On a card
      // 800 wide the time takes 320 to 480 in the upper half, and the title below is limited to 0
      // to 320, so they meet without overlapping.
      rect->SetAnchors({0.4f, 0.5f}, {0.6f, 1});
      rect->SetSizeDelta({0, 0});
      rect->SetAnchoredPosition({0, 0});
    }
    label->SetShrinkToFit(true);
  }
  if (auto* bundle = dynamic_cast<BundleMarketProductView*>(&card))
    if (Platform::TextLabel* title = bundle->Title.get())
      if (auto* rect = title->gameObject().GetComponent<Platform::RectTransform>()) {
        rect->SetAnchors({0, 0.5f}, {0.4f, 1});
        rect->SetSizeDelta({-16, -16});
        rect->SetAnchoredPosition({0, 0});
        title->SetShrinkToFit(true);
      }
  timer.Begin();
  BaseSaleManager* m = access_.Manager();
  // Without a run the card keeps just its countdown; the plates below all need to know the kind.
  if (!m || m->CurrentSale().IsDummy()) return;
  const std::string kind = m->CurrentSale().kind;
  MarketManager* market = MarketServices::Market();
  auto product = market ? market->GetProduct(ProductId()) : nullptr;
  if (kind == "BasedOnFirstTimeOffer") {
    CardPart<FirsTimeOfferMarketProductView>(card, kDiscountPlate,
                                             [](FirsTimeOfferMarketProductView& v, SceneObject&, Platform::TextLabel& label) {
                                               v.discount = SceneObject::HandleOf(&label);
                                             })
        .SetMetaGameEventManager(*m);
  } else if (kind == "FirstTimeOffer2Price") {
    CardPart<TwoPriceOfferMarketProductView>(
        card, kPackPlate,
        [](TwoPriceOfferMarketProductView& v, SceneObject& plate, Platform::TextLabel& label) {
          v.smallPackText = SceneObject::HandleOf(&label);
          v.smallPack = plate.handle();
        })
        .SetPack(product);
  } else if (kind == "FarmersPack" || kind == "BasedOnFarmersPack") {
    CardPart<FarmersOfferMarketProductView>(card, kPackRewardPlate,
                                            [](FarmersOfferMarketProductView& v, SceneObject& plate, Platform::TextLabel& label) {
                                              v.smallPackCount = SceneObject::HandleOf(&label);
                                              v.smallPackReward = plate.handle();
                                            })
        .SetPack(product);
  }
}

namespace {
// Returns a copy of the first album pack, or nothing when the product is null or holds none; both
// SetPack methods use this to decide whether their plate is shown.
std::optional<RewardData> AlbumPackOf(const std::shared_ptr<Corvanta::Core::Payments::CustomProduct>& product) {
  if (!product) return std::nullopt;
  for (const RewardData& r : product->Rewards())
    if (r.RewardType == RewardTypes::AlbumPack) return r;
  return std::nullopt;
}
}  // namespace

void FirsTimeOfferMarketProductView::SetMetaGameEventManager(BaseSaleManager& source) {
  const BaseSale& sale = source.CurrentSale();
  // Written before the product is looked up, so the discount is right even if the market does not
  // know the product and the price stays untouched.
  SetText(discount, OfferDiscountBadgeText(sale));
  MarketManager* market = MarketServices::Market();
  auto product = market ? market->GetProduct(SaleRules::SaleProductId(sale)) : nullptr;
  if (!product) return;
  // Rounding to three decimals removes the noise of binary fractions: 3.4899999 becomes 3.49.
  SetText(priceText, Corvanta::Core::Payments::InvariantDecimal(std::round(product->price.value() * 1000.0) / 1000.0));
  SetText(currencyText, product->price.currencyString);
}

std::string TwoPriceOfferMarketProductView::GetMainProduct(const BaseSale& sale) {
  // The second product is the main one of an offer with two packs, the same that the dialog's
  // second button sells. A dynamic offer, or one with a single product, goes by the general rule.
  if (sale.saleType != SaleRecordType::Dynamic && sale.ProductIds.size() > 1) return sale.ProductIds[1];
  return SaleRules::SaleProductId(sale);
}

void TwoPriceOfferMarketProductView::SetPack(const std::shared_ptr<Corvanta::Core::Payments::CustomProduct>& main) {
  const auto pack = AlbumPackOf(main);
  // The plate is switched both ways, as the card may be filled again for a product without an
  // album pack.
  if (SceneObject* o = smallPack.get()) o->SetActive(pack.has_value());
  if (pack)
    SetText(smallPackText, "+ " + Corvanta::Core::Utils::LocalizeFormat("sale_album_pack", "album pack {0}", {pack->Key}));
}

void FarmersOfferMarketProductView::SetPack(const std::shared_ptr<Corvanta::Core::Payments::CustomProduct>& main) {
  const auto pack = AlbumPackOf(main);
  if (SceneObject* o = smallPackReward.get()) o->SetActive(pack.has_value());
  if (pack) SetText(smallPackCount, "x" + std::to_string(pack->Count));
}

std::string SaleCardTimer::Text() const {
  const Platform::TextLabel* l = label.get();
  return l ? l->text() : std::string();
}

void SaleCardTimer::Begin() {
  // A card can be filled again while its countdown runs, so the old loop is stopped first. The
  // time is written at once, because the loop waits a second before its first update.
  routine_.Stop();
  if (Platform::TextLabel* l = label.get()) l->SetText(SaleTimerText(secondsLeft ? secondsLeft() : 0));
  routine_ = StartRoutine(Tick(), "SaleCardTimer");
}

Platform::Routine SaleCardTimer::Tick() {
  for (;;) {
    co_await Platform::RealSeconds{1};
    if (Platform::TextLabel* l = label.get()) l->SetText(SaleTimerText(secondsLeft ? secondsLeft() : 0));
  }
}

// ---- the offer before the market ----

ShowOfferAndMarket::ShowOfferAndMarket(ShowMarket::Data data, Platform::Handle<CommonSaleManager> module)
    : ShowMarketAnimation(std::move(data)), module_(std::move(module)) {}

ShowOfferAndMarket::~ShowOfferAndMarket() {
  *alive_ = false;
  Release();
}

void ShowOfferAndMarket::OnInitialStart() {
  SceneLockManager* locks = MarketServices::Locks();
  CommonSaleManager* module = module_.get();
  // With the touch locked or the sales module gone no offer is shown, but the market the player
  // asked for still opens.
  if ((locks && locks->IsLockedTouch()) || !module) {
    OpenMarket();
    return;
  }
  // Done before the offers are gathered: a flash run started here can then be chosen in the same
  // pass.
  PrepareFlashOffers(*module);
  // The first source of each kind of the pre-market order, in that order; a flash offer goes first
  // wherever its kind stands.
  std::vector<BaseSaleManager*> offers;
  for (const std::string& kind : module->GetSaleList()->preMarketOfferOrder) {
    for (BaseSaleManager* m : module->GetActiveSaleManagers()) {
      if (m->KindOfOffer().empty() || m->KindOfOffer() != kind) continue;
      if (m->IsAllowed() && !m->CurrentSale().IsDummy()) offers.push_back(m);
      // The first manager that holds the kind settles it, even if its offer is not allowed; a
      // later manager of the same kind is not tried.
      break;
    }
  }
  // A flash offer of a kind another category holds first still goes first.
  BaseSaleManager& flash = module->flashOfferManager();
  if (std::find(offers.begin(), offers.end(), &flash) == offers.end() && flash.IsAllowed() && !flash.CurrentSale().IsDummy())
    offers.insert(offers.begin(), &flash);
  BaseSaleManager* chosen = nullptr;
  // The flash offer wins wherever it stands in the list, otherwise the first entry does: from a
  // pack and a flash offer the flash offer is taken, from a pack and a mini offer in that order
  // the pack.
  for (BaseSaleManager* m : offers)
    if (m == &flash) chosen = m;
  if (!chosen && !offers.empty()) chosen = offers.front();
  // The category is kept and not the manager, so the manager is looked up anew after a dialog has
  // been open. With no offer it stays None, and ShowOffer opens the market.
  if (chosen) chosen_ = chosen->saleCategories();
  ShowOffer(MarketServices::activeScene ? MarketServices::activeScene() : "");
}

void ShowOfferAndMarket::ShowOffer(const std::string& from) {
  // The same offer may be shown a second time after the question, so the earlier mediator is taken
  // down before a new one replaces it.
  if (offer_) offer_->Destroy();
  offer_ = chosen_ == SaleCategories::None ? nullptr : MakeOfferMediator(SaleAccess{module_, chosen_}, true, from);
  if (!offer_) {
    OpenMarket();
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  offer_->OnClosed.Add([this, alive] {
    if (!alive.expired()) OnOfferClosed();
  });
  offer_->ShowForcedDialog();
}

void ShowOfferAndMarket::OnOfferClosed() {
  // Late notices are ignored once the step is complete, the market is open or the offer has been
  // released.
  if (completed || marketOpened_ || !offer_) return;
  if (offer_->IsPurchaseSuccess()) {
    // Bought: the market does not open.
    OnCompleted();
    return;
  }
  CommonSaleManager* module = module_.get();
  BaseSaleManager* source = module ? module->Manager(chosen_) : nullptr;
  // A flash offer that is still there is not simply closed: the player is asked first, and the
  // market waits for the answer.
  if (source && source->CurrentSale().flashOffer && !source->CurrentSale().IsDummy()) {
    AskToGiveUpFlashOffer();
    return;
  }
  OpenMarket();
}

void ShowOfferAndMarket::AskToGiveUpFlashOffer() {
  using Corvanta::Core::Utils::LocalizeFormat;
  // The buttons only record the choice; it is acted on when the question's dialog has finished. If
  // it closes without either button the text stays empty, which OnQuestionAnswered treats as no
  // decision.
  choice_.clear();
  std::weak_ptr<bool> alive = alive_;
  // The yes button gives the offer up; the no button keeps it.
  question_ = std::make_shared<QuestionDialogMediator>(
      std::optional<std::string>(kFlashOfferConfirmDialog), std::string(),
      LocalizeFormat("alarm_wof_close_dialog", "Give it up? It will not come back.", {}),
      LocalizeFormat("alarm_wof_decline_btn", "Give up", {}), LocalizeFormat("alarm_wof_keep_btn", "Keep it", {}),
      [this, alive] {
        if (!alive.expired()) choice_ = kDoClose;
      },
      [this, alive] {
        if (!alive.expired()) choice_ = kShowAgain;
      });
  question_->ShowForcedDialog();
  BaseDialog* dialog = question_->GetDialog();
  if (!dialog) {
    Platform::Log::Warning(kArea, std::string("no dialog '") + kFlashOfferConfirmDialog + "' to ask; the market opens");
    question_.reset();
    OpenMarket();
    return;
  }
  questionDialog_ = SceneObject::HandleOf(dialog);
  questionDone_ = dialog->onJobCompleted.Add([this, alive](BaseDialog*) {
    if (!alive.expired()) OnQuestionAnswered(choice_);
  });
}

void ShowOfferAndMarket::OnQuestionAnswered(const std::string& choice) {
  if (BaseDialog* q = questionDialog_.get(); q && questionDone_) q->onJobCompleted.Remove(questionDone_);
  questionDone_ = 0;
  questionDialog_ = {};
  CommonSaleManager* module = module_.get();
  BaseSaleManager* source = module ? module->Manager(chosen_) : nullptr;
  if (choice == kDoClose) {
    if (source && !source->CurrentSale().IsDummy()) {
      // Given up: over a millisecond ago, so no later check finds it running.
      source->CurrentSale().expiredTime = source->rules().facts().NowTicks() - 10'000;
      source->SaveCurrentRun();
    }
    MarketServices::Send(UsersChoiceEvent(kFlashOfferConfirmDialog, kDoClose));
    OpenMarket();
    return;
  }
  if (choice == kShowAgain) {
    MarketServices::Send(UsersChoiceEvent(kFlashOfferConfirmDialog, kShowAgain));
    // The offer comes back only if the run still exists; if it ended while the question was open,
    // the market opens instead.
    if (source && !source->CurrentSale().IsDummy()) {
      ShowOffer(kFlashOfferConfirmDialog);
      return;
    }
  }
  // No choice was made, so the run stays as it is and only the market opens.
  OpenMarket();
}

void ShowOfferAndMarket::OpenMarket() {
  if (marketOpened_ || completed) return;
  // Several paths lead here, so the flag makes sure the market is opened once. It is set before
  // the base starts, so anything that calls back during the start is turned away.
  marketOpened_ = true;
  ShowMarketAnimation::OnInitialStart();
}

void ShowOfferAndMarket::PrepareFlashOffers(CommonSaleManager& module) {
  BaseSaleManager& flash = module.flashOfferManager();
  flash.Refresh();
  // A reference into the manager and not a copy, so the changes below reach the run that
  // SaveCurrentRun stores. It is taken after Refresh, which may change the current run.
  BaseSale& sale = flash.CurrentSale();
  if (sale.IsDummy() || flash.IsExpiredSale(sale)) return;
  // A flash offer that is already running keeps its end; otherwise each opening of the market
  // would give it a new hour.
  if (sale.WasStarted()) return;
  flash.MarkCurrentOfferAsFlash();
  flash.StartCurrentSale();
  // A flash offer runs for an hour, and owes no last chance.
  sale.expiredTime = flash.rules().facts().NowTicks() + 60 * SaleRules::kTicksPerMinute;
  sale.supportLastChance = false;
  flash.SaveCurrentRun();
}

void ShowOfferAndMarket::Release() {
  // Takes down the offer and the question in whatever state they are. What is cleared here stays
  // cleared, so the call from DoDestroy and the one from the destructor can follow each other.
  if (offer_) offer_->Destroy();
  offer_.reset();
  if (BaseDialog* q = questionDialog_.get(); q && questionDone_) q->onJobCompleted.Remove(questionDone_);
  questionDone_ = 0;
  questionDialog_ = {};
  question_.reset();
}

void ShowOfferAndMarket::DoDestroy() {
  Release();
  ShowMarketAnimation::DoDestroy();
}

// ---- the badge ----

void SaleBadgeContainer::Bind(SaleAccess access, MetaGameEventBadgeFactory* badges, TimeManager* time) {
  access_ = std::move(access);
  // Forgetting the last run lets the same run fill the slot again after a new binding.
  lastSaleId_ = 0;
  BaseSaleManager* m = access_.Manager();
  Init(badges, time, m);
  // A run that was already active before the slot was bound is passed on by hand, so the badge
  // does not depend on a start event that may have come earlier.
  if (m && !m->CurrentSale().IsDummy() && m->IsCurrentMetaGameEventActive()) OnStartedMetaGameEvent(m->KindOfOffer());
}

void SaleBadgeContainer::OnStartedMetaGameEvent(const std::string& name) {
  BaseSaleManager* m = access_.Manager();
  if (!m || m->CurrentSale().IsDummy() || !m->IsCurrentMetaGameEventActive()) return;
  // The same run can be announced more than once; only a new id builds the badge anew.
  if (m->CurrentSale().EntityID == lastSaleId_) return;
  lastSaleId_ = m->CurrentSale().EntityID;
  // The map's slot keeps its content off until a feature fills it.
  if (Platform::SceneObject* content = content_.get()) content->SetActive(true);
  BaseBadgeContainer::OnStartedMetaGameEvent(name);
  // The subscription for the previous run is dropped first, so at most one is held. For a run with
  // a last chance the slot hides once that chance was shown, and the handle covers a slot that is
  // gone by then.
  if (lastChance_) m->OnLastChanceWasShowed.Remove(lastChance_);
  lastChance_ = 0;
  if (m->CurrentSale().supportLastChance)
    lastChance_ = m->OnLastChanceWasShowed.Add([h = SceneObject::HandleOf(this)] {
      if (SaleBadgeContainer* c = h.get()) c->Hide();
    });
}

void SaleBadgeContainer::InitBadge() {
  // The badge gets its run before the base finishes setting it up. Another type of badge, or a
  // slot without a manager, simply skips this.
  if (auto* badge = dynamic_cast<SaleBadge*>(Badge()))
    if (BaseSaleManager* m = access_.Manager()) badge->Init(m->CurrentSale());
  BaseBadgeContainer::InitBadge();
}

void SaleBadgeContainer::Destroy() {
  BaseBadgeContainer::Destroy();
  // The manager can outlive the slot, so the handler is taken off here; the cleared id keeps a
  // second Destroy from removing it again.
  if (BaseSaleManager* m = access_.Manager(); m && lastChance_) m->OnLastChanceWasShowed.Remove(lastChance_);
  lastChance_ = 0;
  lastSaleId_ = 0;
}

}  // namespace Tillbrook::Game

// The ShowSale step registers itself through static objects near the top, which take effect only
// if this unit ends up in the program; a linker may drop a library unit that nothing refers to.
TB_KEEP_UNIT(SaleViews)
