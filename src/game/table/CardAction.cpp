#include "game/table/CardAction.h"

namespace Tillbrook::Game {

CardAction::CardAction(CardPtr card, std::string type, Priority priority)
    : BaseAction(std::move(type), priority), _cards(std::make_shared<CardList>(CardList{std::move(card)})) {}

CardAction::CardAction(CardPtr card, std::any payload, std::string type, Priority priority)
    : BaseAction(std::move(type), priority, std::move(payload)),
      _cards(std::make_shared<CardList>(CardList{std::move(card)})) {}

CardAction::CardAction(std::string type, Priority priority)
    : BaseAction(std::move(type), priority), _cards(std::make_shared<CardList>()) {}

std::shared_ptr<CardAction> CardAction::WithData(std::any payload, std::string type, Priority priority) {
  auto action = std::make_shared<CardAction>(std::move(type), priority);
  action->data = std::move(payload);
  return action;
}

CardAction::CardAction(CardListPtr cards, std::string type, Priority priority)
    : BaseAction(std::move(type), priority), _cards(cards ? std::move(cards) : std::make_shared<CardList>()) {}

CardPtr CardAction::GetFirstCard() const { return _cards->empty() ? nullptr : _cards->front(); }

bool CardAction::IsRegularCardDrop(const CardAction& action) {
  const auto* data = action.DataAs<CardActionData>();
  return !data || data->DropCardReason == DropCardReason::Regular;
}

}  // namespace Tillbrook::Game
