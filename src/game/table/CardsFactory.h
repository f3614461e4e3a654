#pragma once
// Making card objects: one card class per card type, every new card face down.
#include <memory>
#include <string_view>

#include "game/table/BaseCard.h"
#include "game/table/CardContainer.h"

namespace Tillbrook::Game {

class ICardsFactory {
 public:
  virtual ~ICardsFactory() = default;
  // A new card of the class for model.cardType under `parent`, holding the model, face down;
  // none when the type has no card class (or no template to copy).
  virtual CardPtr CreateCard(CardModelPtr model, const std::shared_ptr<CardContainer>& parent) = 0;
  virtual std::shared_ptr<CardsLayer> CreateCardsLayer(const std::shared_ptr<CardContainer>& parent) = 0;
  // Prepares templates ahead of use.
  virtual void WarmUp() {}
};

// The card type to card class table.
class CardTypeClasses {
 public:
  // A new, empty card object of the type's class; none for a type without one.
  static CardPtr Make(CARD_TYPE type);
  // The class name of the type ("RegularCard"), empty for a type without one.
  static std::string_view ClassName(CARD_TYPE type);
};

// Cards without templates: the objects of the table with no scene behind them. Used headless
// (rules, tools, tests, bots) and by the view factory as its model step.
class HeadlessCardsFactory : public ICardsFactory {
 public:
  CardPtr CreateCard(CardModelPtr model, const std::shared_ptr<CardContainer>& parent) override;
  std::shared_ptr<CardsLayer> CreateCardsLayer(const std::shared_ptr<CardContainer>& parent) override;
};

}  // namespace Tillbrook::Game
