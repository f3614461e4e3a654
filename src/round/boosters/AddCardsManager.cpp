/*
 * Makes new cards through the card storage and inserts them into the draw deck, where index 0 is
 * the bottom and the card count is the top. Purchases and advertisement cards share one path:
 * create under the deck, perhaps give one card a fitting value, log the action, then tell the
 * balance manager. Booster cards go in one by one, each at an index worked out from the deck as
 * the previous insert left it. After Destroy the adding methods find no storage and return empty
 * lists.
 */
#include "round/boosters/AddCardsManager.h"

#include <algorithm>

#include "core/ActionManager.h"
#include "data/UserProfileData.h"
#include "game/balance/GameBalanceManager.h"
#include "game/cards/CardActionTypes.h"
#include "game/table/CardAction.h"
#include "game/table/CardStorage.h"
#include "game/table/GameSessionModel.h"
#include "game/table/Layers.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

namespace Tillbrook::Game {

AddCardsManager::AddCardsManager(ActionManager* actionManager, std::shared_ptr<CardStorage> cardStorage,
                                 std::shared_ptr<GameBalanceManager> gameBalanceManager,
                                 std::shared_ptr<GameSessionModel> sessionModel, std::shared_ptr<Layers> layers,
                                 std::shared_ptr<UserProfileData> profile)
    : actionManager_(actionManager),
      cardStorage_(std::move(cardStorage)),
      gameBalanceManager_(std::move(gameBalanceManager)),
      sessionModel_(std::move(sessionModel)),
      layers_(std::move(layers)),
      profile_(std::move(profile)) {}

AddCardsManager::~AddCardsManager() = default;

// A missing or destroyed storage gives an empty list, which both callers take as the sign to log
// no action and leave the balance manager alone.
CardList AddCardsManager::CreateUnderDeck(int32_t count) {
  if (!cardStorage_ || cardStorage_->IsDestroyed()) return {};
  CardList cards = cardStorage_->CreateCards(CARD_TYPE::REGULAR_CARD, count, layers_ ? layers_->deck : nullptr);
  // From the last made to the first, each at the very bottom: the first made ends lowest and the
  // new cards lie in creation order below every card already there.
  for (auto it = cards.rbegin(); it != cards.rend(); ++it) cardStorage_->AddCardTo(*it, TypesOfCardPlaces::DECK, 0);
  return cards;
}

CardList AddCardsManager::AddCards() {
  CardList cards = CreateUnderDeck(CARDS_AMOUNT);
  if (cards.empty()) {
    Platform::Log::Error("AddCards:", "no card could be made; nothing was added");
    return cards;
  }
  // 5 - 5 = 0, so the card chosen is the first one made, which CreateUnderDeck leaves lowest. The
  // size check below keeps the index valid if fewer cards come back than were asked for.
  const size_t suitable = static_cast<size_t>(CARDS_AMOUNT - SUITABLE_CARD_INDEX);
  if (sessionModel_ && sessionModel_->globalLevelId <= MAX_SUPPORTED_LEVEL_FOR_ADDING_SUITABLE_CARD && gameBalanceManager_ &&
      suitable < cards.size())
    gameBalanceManager_->SetSuitableValues(cards[suitable]);
  // The action holds its own copy of the list, so a caller that edits the returned list does not
  // change what the action carries.
  if (actionManager_)
    actionManager_->AddAction(
        std::make_shared<CardAction>(std::make_shared<CardList>(cards), CardActionTypes::ADD_CARDS_TO_DECK, Priority::MINOR));
  if (gameBalanceManager_) gameBalanceManager_->AddCards(false);
  return cards;
}

CardList AddCardsManager::AddCardsForAd(int32_t count) {
  CardList cards = CreateUnderDeck(std::max(0, count));
  if (cards.empty()) return cards;
  const bool firstEver = profile_ && !profile_->ExtraCardsForAdsWereBought();
  // The draw stands first in the condition, so a random number is used up even when the first-ever
  // case would decide alone. That case guarantees a fitting card once per profile; without a
  // profile only the draw counts.
  if (Platform::Random::Range(0, 100) >= 50 || firstEver) {
    const int32_t at = Platform::Random::Range(0, static_cast<int32_t>(cards.size()));
    if (gameBalanceManager_) gameBalanceManager_->SetSuitableValues(cards[static_cast<size_t>(at)]);
    if (firstEver) profile_->SetExtraCardsForAdsWereBought(true);
  }
  if (actionManager_)
    actionManager_->AddAction(std::make_shared<CardAction>(std::make_shared<CardList>(cards),
                                                           CardActionTypes::ADD_CARDS_TO_DECK_FOR_AD, Priority::MINOR));
  if (gameBalanceManager_) gameBalanceManager_->AddCards(true);
  // Counts uses, not cards: an ad that pays for three cards adds 1.
  ++numberOfUsedExtraCardsForAds;
  return cards;
}

// For a deck of 20, FifthFromStart gives 16, leaving four cards above. MiddleWithGap gives 10 for
// the first card and, with 21 cards by then, 21 / 2 - 2 = 8 for the second. The clamps keep the
// index within 0 to n in small decks.
int32_t AddCardsManager::IndexFor(CardsAddingStyle style, int32_t i, int32_t n) {
  switch (style) {
    case CardsAddingStyle::Random: return n <= 0 ? 0 : Platform::Random::Range(0, n);
    case CardsAddingStyle::MiddleWithGap: return std::max(0, n / 2 - 2 * i);
    case CardsAddingStyle::FifthFromStart: return std::max(0, n - 4);
    case CardsAddingStyle::End: return std::min(i, n);
    // The field's bonus cards mean the top of the deck by it; booster cards do the same.
    case CardsAddingStyle::Beginning: return n;
  }
  return 0;
}

CardList AddCardsManager::PrepareReward(CARD_TYPE cardType, int32_t amount, CardsAddingStyle style) {
  CardList placed;
  if (!cardStorage_ || cardStorage_->IsDestroyed()) return placed;
  int32_t previous = 0;
  for (int32_t i = 0; i < amount; ++i) {
    CardList made = cardStorage_->CreateCards(cardType, 1, layers_ ? layers_->cloud : nullptr);
    if (made.empty()) continue;
    const CardPtr& card = made.front();
    // Counted again for each card, because the one before has already made the deck longer.
    const int32_t n = cardStorage_->CountCards(TypesOfCardPlaces::DECK);
    const int32_t index = IndexFor(style, i, n);
    cardStorage_->AddCardTo(card, TypesOfCardPlaces::DECK, index);
    // A card that went higher than the one before leads the list, so the list runs from the top
    // of the deck down as the animations fly them in.
    if (index > previous)
      placed.insert(placed.begin(), card);
    else
      placed.push_back(card);
    // With End, three cards get the indexes 0, 1 and 2, so the list comes out as third, second,
    // first.
    previous = index;
  }
  return placed;
}

void AddCardsManager::Destroy() {
  cardStorage_.reset();
  gameBalanceManager_.reset();
  sessionModel_.reset();
  layers_.reset();
  profile_.reset();
  actionManager_ = nullptr;
  numberOfUsedExtraCardsForAds = 0;
}

}  // namespace Tillbrook::Game
