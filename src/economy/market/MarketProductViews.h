#pragma once
// The market's product cards: the card base (price on its buy button, sale percentage, badge,
// purchase limit, gift mark, appear and disappear), the bundle and coin-pack cards, and the price
// labels of a buy button. A card's buy button reports the product's in-game id to the market.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "economy/buffs/BuffViews.h"
#include "economy/buffs/BuffsManager.h"

#include "core/BaseComponent.h"
#include "economy/purchases/Products.h"
#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"

namespace Platform {
class Image;
class TextLabel;
class CanvasGroup;
}  // namespace Platform

namespace Tillbrook::Game {

class DialogButton;
class DialogButtonAction;

// What a product card says of one thing it holds: "<coin> 3,000", "Undo x3", "Wild card x1".
std::string MarketContentText(const RewardData& reward);

struct MarketProductViewPayload {
  std::shared_ptr<Corvanta::Core::Payments::CustomProduct> model;
  bool showGift = false;
  bool isAdsDisablerAvailable = false;
  std::string BaseSalePrice;  // the price before a sale, formatted; empty: no sale
  int32_t SalePercent = 0;
  int32_t BadgeType = 0;
  // The buffs the product starts now (a `None` entry first, as the buffs give them).
  std::vector<BuffViewData> buffs;
};

// The price labels of a buy button: the normal price, or the sale price with the price before it.
class ButtonBuy : public Corvanta::Core::Structure::BaseComponent {
 public:
  Platform::Handle<Platform::TextLabel> BigPrice, BigCurrency, SalePrice, SaleCurrency, SaleBasePrice, SaleBaseCurrency;
  Platform::Handle<Platform::SceneObject> BigTitleContainer, SaleTitleContainer;

  void SetPrice(Corvanta::Core::Payments::BasePrice price);
  void SetPriceWithSale(Corvanta::Core::Payments::BasePrice salePrice, const std::string& saleBasePrice);
  std::string ClassName() const override { return "ButtonBuy"; }
};

class BaseMarketProductView : public Corvanta::Core::Structure::BaseComponent {
 public:
  Platform::Event<BaseMarketProductView*> onDisappearAnimationCompleted;

  Platform::Handle<Platform::CanvasGroup> canvasGroup_;
  Platform::Handle<DialogButton> buyButton;
  Platform::Handle<DialogButtonAction> buyAction;
  Platform::Handle<Platform::SceneObject> Gift, SalePercentContainer;
  Platform::Handle<Platform::TextLabel> SalePercentText, limitText_;
  Platform::Handle<ButtonBuy> buttonBuy;
  std::vector<Platform::Handle<Platform::SceneObject>> badgeObjects_;
  Platform::Handle<BuffMarkView> buffMark;
  std::string limitsLocKey_ = "market_limit";
  float appearSeconds = 0.2f;

  virtual void SetProductModel(const MarketProductViewPayload& payload);
  void SetLimit(int32_t current, int32_t total);
  Platform::Routine Show(float delay);
  Platform::Routine Hide(float delay);
  void ForceHide();
  virtual void Destroy() {
    isNorDestroyed_ = false;
    onDisappearAnimationCompleted.Clear();
  }

  const std::shared_ptr<Corvanta::Core::Payments::CustomProduct>& currentModel() const { return currentModel_; }
  // The action string the buy button reports (the product's in-game id).
  std::string BuyAction() const;
  std::string ClassName() const override { return "BaseMarketProductView"; }

 protected:
  std::shared_ptr<Corvanta::Core::Payments::CustomProduct> currentModel_;
  MarketProductViewPayload payload_;
  bool showGift_ = false;
  bool isNorDestroyed_ = true;
  // The title's right end as built, before a buff mark took the end of its row.
  std::optional<float> titleRightEnd_;
};

class BundleMarketProductView : public BaseMarketProductView {
 public:
  Platform::Handle<Platform::TextLabel> CoinsAmount, UndoAmount, FreeLevelsAmount, WCAmount, AdditionalCardsAmount, Title;
  // The part of the card's width, from its left edge, that the contents share: the kinds the
  // bundle holds take equal columns of it, so a long kind's name has room in a small bundle.
  static constexpr float kContentsWidth = 0.62f;
  void SetProductModel(const MarketProductViewPayload& payload) override;
  std::string ClassName() const override { return "BundleMarketProductView"; }
};

// The piggy bank's tile: the jar's shown balance, a fill bar and the full sign.
class PiggyBankMarketProductView : public BaseMarketProductView {
 public:
  Platform::Handle<Platform::TextLabel> balanceText;
  Platform::Handle<Platform::Image> slider;
  Platform::Handle<Platform::SceneObject> fullIndicator;
  // The jar as shown (its balance without the coins still on their way) and its capacity.
  void SetJar(int32_t shownBalance, int32_t capacity);
  std::string ClassName() const override { return "PiggyBankMarketProductView"; }
};

class CoinsPackMarketProductView : public BaseMarketProductView {
 public:
  Platform::Handle<Platform::TextLabel> CoinsAmount, Discount;
  Platform::Handle<Platform::SceneObject> DiscountContainer;
  void SetProductModel(const MarketProductViewPayload& payload) override;
  std::string ClassName() const override { return "CoinsPackMarketProductView"; }
};

}  // namespace Tillbrook::Game
