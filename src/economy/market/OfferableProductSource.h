#pragma once
// A feature that the market shows as an offer card (the piggy bank): its kind (the lists' order
// and priority), whether it may show at all and in the short list, the product its card sells, its
// own dialog that a tap on the card opens, and what its card shows beside the price.
#include <memory>
#include <string>

namespace Tillbrook::Game {

class BaseMarketProductView;
class IBaseDialogMediator;

class IOfferableProductSource {
 public:
  virtual ~IOfferableProductSource() = default;
  virtual std::string KindOfOffer() const = 0;
  virtual bool IsAllowed() const = 0;
  virtual bool IsAllowedInShortMarket() const = 0;
  // The in-game id of the product its card sells (the card's action).
  virtual std::string ProductId() const = 0;
  virtual std::shared_ptr<IBaseDialogMediator> GetDialogMediator(const std::string& showFrom) = 0;
  virtual void FillCard(BaseMarketProductView& card) const = 0;
};

}  // namespace Tillbrook::Game
