/*
 * Fills market cards that are already built: a product's price, sale, buffs and contents go onto
 * labels reached through handles, and a label or object that is gone is passed over. The caller
 * hands a payload to SetProductModel; the bundle and coin-pack versions run the base first, then
 * write their contents. Show and Hide are routines that work on the card's alpha over later
 * frames. Show also uses the gift flag that SetProductModel stored, so the model goes in first.
 * One shared helper words the contents, so bundles and packs read alike.
 */
#include "economy/market/MarketProductViews.h"

#include "platform/ui/Image.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/StringUtils.h"
#include "economy/market/MarketServices.h"
#include "platform/engine/Engine.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "ui/framework/CustomButtonAction.h"
#include "ui/framework/DialogButton.h"

namespace Tillbrook::Game {

using Corvanta::Core::Payments::BasePrice;
using Corvanta::Core::Utils::CStringUtils;

namespace {

void SetText(const Platform::Handle<Platform::TextLabel>& label, const std::string& text) {
  if (Platform::TextLabel* l = label.get()) l->SetText(text);
}

void MarketProductViewsSetActive(const Platform::Handle<Platform::SceneObject>& object, bool on) {
  if (Platform::SceneObject* o = object.get()) o->SetActive(on);
}

// What a card says of one thing it holds: coins with the coin sign, a helper by its name and count.
std::string ContentText(const RewardData& reward) {
  const std::string amount = Tillbrook::Utils::StringUtils::GetRewardText(reward, false);
  if (reward.RewardType == RewardTypes::coins) return "<sprite=0> " + amount;
  static const std::map<RewardTypes, std::pair<const char*, const char*>> kNames{
      {RewardTypes::freeUndo, {"market_content_undo", "Undo x{0}"}},
      {RewardTypes::freeWildCard, {"market_content_wild_card", "Wild card x{0}"}},
      {RewardTypes::freeExtraCards, {"market_content_extra_cards", "Extra cards x{0}"}},
      {RewardTypes::freeLevels, {"market_content_free_rounds", "Free rounds x{0}"}}};
  const auto it = kNames.find(reward.RewardType);
  // A reward type without a name here still shows its bare amount, so a new type needs an entry
  // above to be named.
  if (it == kNames.end()) return amount;
  // The translation wins; the English text steps in when the lookup gives nothing. With the amount
  // "3", "Undo x{0}" becomes "Undo x3".
  std::string text = CStringUtils::Localize(it->second.first);
  if (text.empty()) text = it->second.second;
  return CStringUtils::FormatTemplate(text, {amount});
}

}  // namespace

std::string MarketContentText(const RewardData& reward) { return ContentText(reward); }

void ButtonBuy::SetPrice(BasePrice price) {
  MarketProductViewsSetActive(BigTitleContainer, true);
  MarketProductViewsSetActive(SaleTitleContainer, false);
  SetText(BigPrice, price.shortPrice());
  SetText(BigCurrency, price.currencyString);
}

void ButtonBuy::SetPriceWithSale(BasePrice salePrice, const std::string& saleBasePrice) {
  MarketProductViewsSetActive(BigTitleContainer, false);
  MarketProductViewsSetActive(SaleTitleContainer, true);
  SetText(SalePrice, salePrice.shortPrice());
  SetText(SaleCurrency, salePrice.currencyString);
  SetText(SaleBasePrice, saleBasePrice);
  // The price before the sale arrives as a bare string, so its currency label borrows the sale
  // price's currency.
  SetText(SaleBaseCurrency, salePrice.currencyString);
}

void BaseMarketProductView::SetProductModel(const MarketProductViewPayload& payload) {
  payload_ = payload;
  showGift_ = payload.showGift;
  currentModel_ = payload.model;
  // Without a model the card keeps whatever its labels showed before. The overrides test
  // currentModel_ again after calling this, because the early return tells them nothing.
  if (!currentModel_) return;
  if (ButtonBuy* button = buttonBuy.get()) {
    // An empty BaseSalePrice is the one sign of "no sale", for the button here and for the
    // percentage below; SalePercent alone does not start a sale look.
    if (payload.BaseSalePrice.empty())
      button->SetPrice(currentModel_->price);
    else
      button->SetPriceWithSale(currentModel_->price, payload.BaseSalePrice);
  }
  if (SalePercentContainer.get()) {
    MarketProductViewsSetActive(SalePercentContainer, !payload.BaseSalePrice.empty());
    SetText(SalePercentText, std::to_string(payload.SalePercent) + "%");
  }
  // The id is written into the button's action, so BuyAction and the button follow the product now
  // shown, even if the card was built under another id.
  if (DialogButtonAction* action = buyAction.get()) action->action.field = currentModel_->inGameId;
  // Both ends are checked before indexing: a BadgeType below 0 or past the end of the list lights
  // no badge.
  if (payload.BadgeType >= 0 && static_cast<size_t>(payload.BadgeType) < badgeObjects_.size())
    MarketProductViewsSetActive(badgeObjects_[static_cast<size_t>(payload.BadgeType)], true);
  // The buff mark: every buff the product starts, the first one's length (the list opens with a
  // `None` entry).
  if (BuffMarkView* mark = buffMark.get()) {
    // Points into payload.buffs and is used just within this call. The first real buff sets up the
    // mark, and the later ones only add their kind to it.
    const BuffViewData* shown = nullptr;
    for (const auto& b : payload.buffs) {
      if (b.buffType == BuffType::None) continue;
      if (!shown) {
        shown = &b;
        mark->SetBuff(b, payload.isAdsDisablerAvailable);
      } else {
        mark->AddKind(b.buffType);
      }
    }
    mark->gameObject().SetActive(shown != nullptr);
    if (shown) mark->Show();
    // The mark stands at the right end of the title's row: the title keeps to the room left of it
    // (a long title ran under the mark).
    Platform::SceneObject* card = mark->gameObject().parent();
    Platform::SceneObject* title = card ? card->Find("Title") : nullptr;
    auto* titleRect = title ? title->GetComponent<Platform::RectTransform>() : nullptr;
    const auto* markRect = mark->gameObject().GetComponent<Platform::RectTransform>();
    if (titleRect && markRect) {
      // Remembered once, before the first change, because SetAnchors below overwrites the value.
      // Otherwise a card that once had a mark would keep its short title after moving to a product
      // without buffs.
      if (!titleRightEnd_) titleRightEnd_ = titleRect->anchorMax().x;
      // With a title built to 0.62 and a mark starting at 0.42 the title ends at 0.42; with no
      // buff it returns to 0.62. The minimum keeps a mark further right from widening the title.
      const float right = shown ? std::min(*titleRightEnd_, markRect->anchorMin().x) : *titleRightEnd_;
      titleRect->SetAnchors(titleRect->anchorMin(), {right, titleRect->anchorMax().y});
      if (auto* label = title->GetComponent<Platform::TextLabel>()) label->SetShrinkToFit(true);
    }
  }
}

std::string BaseMarketProductView::BuyAction() const {
  const DialogButtonAction* action = buyAction.get();
  return action ? action->GetAction() : std::string();
}

void BaseMarketProductView::SetLimit(int32_t current, int32_t total) {
  std::string text = CStringUtils::Localize(limitsLocKey_);
  if (text.empty()) text = "{0}/{1} left";
  const auto replace = [&](const std::string& mark, const std::string& value) {
    // The search goes on behind the inserted value, so a mark that a translation uses twice is
    // replaced both times and the loop always moves forward. With 2 and 5 the fallback reads "2/5
    // left".
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
      text.replace(at, mark.size(), value);
  };
  replace("{0}", std::to_string(current));
  replace("{1}", std::to_string(total));
  SetText(limitText_, text);
  if (Platform::TextLabel* l = limitText_.get()) l->gameObject().SetActive(true);
}

Platform::Routine BaseMarketProductView::Show(float delay) {
  // The gift mark is settled before the delay, so it is already right when the fade starts.
  if (Platform::SceneObject* gift = Gift.get(); gift && gift->activeSelf() != showGift_) gift->SetActive(showGift_);
  if (delay > 0) co_await Platform::RealSeconds{delay};
  // The appearance: the card fades in over its appear time.
  Platform::CanvasGroup* group = canvasGroup_.get();
  // The floor keeps the division below away from zero; a card with no appear time fades within
  // 0.01 seconds.
  const float seconds = appearSeconds > 0 ? appearSeconds : 0.01f;
  // With 0.2 seconds and frames of 0.05 the alpha goes through about 0, 0.25, 0.5 and 0.75.
  // Unscaled time keeps the fade running while the game's time scale is 0.
  for (float t = 0; group && t < seconds;) {
    group->SetAlpha(t / seconds);
    co_await Platform::NextFrame{};
    t += static_cast<float>(Platform::Engine::Current().time().unscaledDeltaTime);
    // Fetched again after the wait, since the group may have been destroyed while the routine was
    // suspended; a null ends the loop.
    group = canvasGroup_.get();
  }
  // The loop stops before it writes 1, so the full alpha is set here.
  if (Platform::CanvasGroup* g = canvasGroup_.get()) g->SetAlpha(1);
}

Platform::Routine BaseMarketProductView::Hide(float delay) {
  if (delay > 0) co_await Platform::RealSeconds{delay};
  ForceHide();
  co_await Platform::NextFrame{};
  // Destroy may run during either wait; it clears the flag, and then nobody is told. The card
  // vanishes at once without a fade, and listeners hear of it one frame later.
  if (isNorDestroyed_) onDisappearAnimationCompleted.Invoke(this);
}

void BaseMarketProductView::ForceHide() {
  if (Platform::CanvasGroup* g = canvasGroup_.get()) g->SetAlpha(0);
}

void BundleMarketProductView::SetProductModel(const MarketProductViewPayload& payload) {
  BaseMarketProductView::SetProductModel(payload);
  if (!currentModel_) return;
  SetText(Title, currentModel_->ShownTitle());
  const std::map<RewardTypes, Platform::Handle<Platform::TextLabel>*> fields = {
      {RewardTypes::coins, &CoinsAmount},
      {RewardTypes::freeUndo, &UndoAmount},
      {RewardTypes::freeLevels, &FreeLevelsAmount},
      {RewardTypes::freeWildCard, &WCAmount},
      {RewardTypes::freeExtraCards, &AdditionalCardsAmount}};
  // Cleared first, because the card may have shown another bundle, and because an empty label is
  // how the loop below knows that a kind is not held. If a kind comes twice, the later reward's
  // text stays.
  for (const auto& [type, field] : fields) SetText(*field, "");
  for (const RewardData& reward : currentModel_->Rewards()) {
    auto it = fields.find(reward.RewardType);
    if (it != fields.end()) SetText(*it->second, ContentText(reward));
  }
  // The kinds held share the contents' width in the card's order (coins first).
  std::vector<Platform::RectTransform*> shown;
  for (auto* field : {&CoinsAmount, &UndoAmount, &WCAmount, &AdditionalCardsAmount, &FreeLevelsAmount}) {
    Platform::TextLabel* label = field->get();
    Platform::SceneObject* column = label ? &label->gameObject() : nullptr;
    if (!column) continue;
    const bool held = !label->text().empty();
    column->SetActive(held);
    if (auto* rect = column->GetComponent<Platform::RectTransform>(); rect && held) shown.push_back(rect);
  }
  // Each column as wide as its longest word asks, at its own font size: a long kind's name
  // ("Extrakarten") takes the room a short one ("Joker") leaves, rather than all shrinking alike.
  std::vector<float> weights;
  float total = 0;
  for (Platform::RectTransform* rect : shown) {
    const auto* label = rect->gameObject().GetComponent<Platform::TextLabel>();
    size_t longest = 0, word = 0;
    for (const char c : label ? label->text() : std::string()) {
      if (c == ' ' || c == '\n') {
        word = 0;
      } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {  // a character's first byte
        longest = std::max(longest, ++word);
      }
    }
    const float size = label ? label->fontSize() : 1.0f;
    // Weight is letters times font size, with at least 4 letters so that a short text keeps some
    // room. "Extrakarten x2" and "Joker x1" at size 24 weigh 11 * 24 = 264 and 5 * 24 = 120.
    weights.push_back(static_cast<float>(std::max<size_t>(longest, 4)) * size);
    total += weights.back();
  }
  float left = 0;
  for (size_t i = 0; i < shown.size(); ++i) {
    // Each column starts where the last one ended. Weights 264 and 120 of 384 give widths of about
    // 0.426 and 0.194, together 0.62. With nothing held the loop does not run, so a total of 0 is
    // never divided by.
    const float right = left + kContentsWidth * weights[i] / total;
    shown[i]->SetAnchors({left, shown[i]->anchorMin().y}, {right, shown[i]->anchorMax().y});
    left = right;
  }
}

void PiggyBankMarketProductView::SetJar(int32_t shownBalance, int32_t capacity) {
  SetText(balanceText, Tillbrook::Utils::StringUtils::ConvertToMoneyFormat(shownBalance));
  // The casts come before the division, as whole numbers would give 0 for a part-filled jar: 450
  // of 600 fills 0.75. A capacity of 0 leaves the bar empty and the full sign off.
  if (Platform::Image* s = slider.get())
    s->SetFillAmount(capacity > 0 ? static_cast<float>(shownBalance) / static_cast<float>(capacity) : 0.0f);
  MarketProductViewsSetActive(fullIndicator, capacity > 0 && shownBalance == capacity);
}

void CoinsPackMarketProductView::SetProductModel(const MarketProductViewPayload& payload) {
  BaseMarketProductView::SetProductModel(payload);
  if (!currentModel_) return;
  for (const RewardData& reward : currentModel_->Rewards()) {
    if (reward.RewardType != RewardTypes::coins) continue;
    SetText(CoinsAmount, ContentText(reward));
    // The first coin reward is the pack's amount; further ones are ignored.
    break;
  }
  const bool discounted = currentModel_->discount > 0;
  MarketProductViewsSetActive(DiscountContainer, discounted);
  if (discounted) {
    char text[32];
    // %g drops needless zeros: 20 prints as "-20%" and 12.5 as "-12.5%".
    std::snprintf(text, sizeof text, "-%g%%", static_cast<double>(currentModel_->discount));
    SetText(Discount, text);
  }
}

}  // namespace Tillbrook::Game
