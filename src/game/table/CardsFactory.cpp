#include "game/table/CardsFactory.h"

#include "game/table/Cards.h"

namespace Tillbrook::Game {

namespace {

// The card-type table itself. Built into the headless factory, which makes every card of every
// table through it: the call there cost as much as a card's own hooks.
[[gnu::always_inline]] inline CardPtr MakeOfType(CARD_TYPE type) {
  switch (type) {
    case CARD_TYPE::REGULAR_CARD: return std::make_shared<RegularCard>();
    case CARD_TYPE::BONUS_CARD: return std::make_shared<BonusCard>();
    case CARD_TYPE::WILD_CARD: return std::make_shared<WildCard>();
    case CARD_TYPE::MULTIRANK_CARD: return std::make_shared<MultirankCard>();
    case CARD_TYPE::MAGNET_CARD: return std::make_shared<MagnetCard>();
    case CARD_TYPE::BEE_CARD: return std::make_shared<BeeCard>();
    case CARD_TYPE::PHANTOM_CARD: return std::make_shared<PhantomCard>();
    case CARD_TYPE::ONLY_SUIT_CARD: return std::make_shared<OnlySuitCard>();
    case CARD_TYPE::BOMB_CARD: return std::make_shared<BombCard>();
    case CARD_TYPE::KEYLOCK_CARD: return std::make_shared<KeylockCard>();
    case CARD_TYPE::NET_CARD: return std::make_shared<NetCard>();
    case CARD_TYPE::BOOSTER_TORNADO: return std::make_shared<TornadoCard>();
    case CARD_TYPE::BOOSTER_DICE: return std::make_shared<DiceCard>();
    case CARD_TYPE::REWARD_CARD: return std::make_shared<RewardCard>();
  }
  return nullptr;
}

}  // namespace

CardPtr CardTypeClasses::Make(CARD_TYPE type) { return MakeOfType(type); }

std::string_view CardTypeClasses::ClassName(CARD_TYPE type) {
  const auto card = Make(type);
  return card ? card->ClassName() : std::string_view();
}

CardPtr HeadlessCardsFactory::CreateCard(CardModelPtr model, const std::shared_ptr<CardContainer>& parent) {
  if (!model) return nullptr;
  auto card = MakeOfType(model->cardType);
  if (!card) return nullptr;
  card->DefineComponents();  // as when a card object is made from its template
  if (parent) parent->Attach(card);
  card->SetModel(std::move(model));
  card->Close();  // every new card lies face down, whatever the record's open flag says
  return card;
}

std::shared_ptr<CardsLayer> HeadlessCardsFactory::CreateCardsLayer(const std::shared_ptr<CardContainer>& parent) {
  auto layer = std::make_shared<CardsLayer>();
  if (parent) {  // a field layer sits where the field sits
    layer->origin = parent->origin;
    layer->scale = parent->scale;
  }
  return layer;
}

}  // namespace Tillbrook::Game
