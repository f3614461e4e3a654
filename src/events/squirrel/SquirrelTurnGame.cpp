/*
 * Puts a caterpillar with a countdown on a face-up card and lets the player's moves count it down.
 * Taking the card in time collects its fruit, while a count of zero means the fruit is eaten. The
 * items manager holds the caterpillars, biases the values of field and hand cards towards or away
 * from a fit, and records every move so that undo can reverse it. The game manager passes the
 * round's actions to it, adds up the fruit and keeps the wild card button's light in step with
 * whether a caterpillar is waiting.
 */
#include "events/squirrel/SquirrelTurnGame.h"

#include <algorithm>

#include "core/KeepUnit.h"
#include "data/ProfileSubRecords.h"
#include "events/squirrel/SquirrelMarketManager.h"
#include "game/balance/GameBalanceManager.h"
#include "game/table/CardAction.h"
#include "game/table/CardModel.h"
#include "game/table/CardStorage.h"
#include "platform/engine/Log.h"

namespace Tillbrook::Game {

namespace {
constexpr const char* kSquirrelTurnGameArea = "SquirrelMarket";

// Moves are recorded and undone by this same test; a type accepted on one side alone would leave
// records unmatched.
bool IsMove(const std::string& type) {
  return type == CardActionTypes::DROP_CARD_FROM_FIELD || type == CardActionTypes::MOVE_CARD_FROM_DECK_TO_OPEN_DECK;
}

// The cards the action turned face up.
std::vector<const BaseCard*> OpenedBy(const BaseAction& action) {
  std::vector<const BaseCard*> out;
  for (const auto& sub : action.GetSubActionsByType(CardActionTypes::OPEN_CARDS))
    if (const auto* opened = dynamic_cast<const CardAction*>(sub.get()); opened && opened->cards())
      for (const auto& c : *opened->cards()) out.push_back(c.get());
  return out;
}

// Takes lists of raw or of shared pointers and compares the cards' addresses, not their values.
template <class T>
bool Holds(const std::vector<T>& list, const BaseCard* card) {
  return std::any_of(list.begin(), list.end(), [card](const T& c) {
    if constexpr (std::is_pointer_v<T>)
      return c == card;
    else
      return c.get() == card;
  });
}
}  // namespace

// percentages is a working copy that ChooseCardPercent uses up, while the list in the config stays
// whole. It is read from _config because the config argument may already have been moved from.
SquirrelTurnGameItemsManager::SquirrelTurnGameItemsManager(std::shared_ptr<const SquirrelMarketConfig> config,
                                                           std::function<void(bool)> onChangeFeatureVisible,
                                                           std::function<void()> onFruitEaten, Platform::RandomGenerator* random)
    : _config(config ? std::move(config) : std::make_shared<SquirrelMarketConfig>()),
      _onChangeFeatureVisible(std::move(onChangeFeatureVisible)),
      _onFruitEaten(std::move(onFruitEaten)),
      random_(random),
      percentages(_config->CardSuitablePercentage) {}

// A generator passed in takes the place of the global one, which makes the rolls repeatable with a
// seeded or scripted source.
float SquirrelTurnGameItemsManager::Roll() { return random_ ? random_->Value() : Platform::Random::value(); }

// Gives an index below size. Sizes of 0 and 1 both yield 0 without drawing, so a caller has to
// rule out an empty list before indexing with the result.
int32_t SquirrelTurnGameItemsManager::Pick(int32_t size) {
  return size <= 1 ? 0 : (random_ ? random_->Range(0, size) : Platform::Random::Range(0, size));
}

bool SquirrelTurnGameItemsManager::IsHeld(const BaseCard& card) {
  const auto& model = card.Model();
  return model && !model->features.lockedByFeatures.empty();
}

// A card without a model counts as covered and so is not picked for a caterpillar.
bool SquirrelTurnGameItemsManager::IsUncovered(const BaseCard& card) {
  const auto& model = card.Model();
  return model && !model->Covered();
}

bool SquirrelTurnGameItemsManager::OnField(const BaseCard& card) const {
  const auto storage = CardStorageOf();
  return storage && storage->HasCardID(card.Model() ? card.Model()->id : -1, TypesOfCardPlaces::FIELD);
}

SquirrelTurnGameItemsManager::Caterpillar* SquirrelTurnGameItemsManager::Find(const CardModel* model) {
  for (auto& c : caterpillars_)
    if (c.card && c.card->Model().get() == model) return &c;
  return nullptr;
}

const SquirrelTurnGameItemsManager::Caterpillar* SquirrelTurnGameItemsManager::Find(const CardModel* model) const {
  return const_cast<SquirrelTurnGameItemsManager*>(this)->Find(model);
}

// No value means that the card has no caterpillar, whereas 0 means that it had one whose fruit was
// eaten.
std::optional<int32_t> SquirrelTurnGameItemsManager::CounterOf(const CardModel* model) const {
  const Caterpillar* c = Find(model);
  return c ? std::optional<int32_t>(c->counter) : std::nullopt;
}

bool SquirrelTurnGameItemsManager::IsFruitEaten(const CardModel* model) const {
  const Caterpillar* c = Find(model);
  return c && c->counter < 1;
}

// Nothing once the fruit is eaten, otherwise the card's own amount. Collecting and undoing both
// use it, so they change the total by the same rule.
int32_t SquirrelTurnGameItemsManager::FruitOf(const CardModel* model) const {
  return IsFruitEaten(model) ? 0 : GetItemsByCardModel(model);
}

bool SquirrelTurnGameItemsManager::IsCardSuitableForFeature(const BaseCard& card) const {
  return BaseGameItemsManager::IsCardSuitableForFeature(card) && !IsHeld(card);
}

// Only the first call does anything, and it uses up the chance even when the storage is missing or
// no card fits. Negative pattern ids count as 0, so a card with id -1 belongs to pattern 0.
void SquirrelTurnGameItemsManager::FillPattern(int32_t, int32_t patternId, TypesOfCardPlaces place) {
  if (_isFirstPatternFilled) return;
  _isFirstPatternFilled = true;
  const auto storage = CardStorageOf();
  if (!storage) return;
  CardList open;
  for (const auto& card : storage->GetCards(place))
    if (card && card->Model() && std::max(0, card->Model()->patternId) == patternId && IsUncovered(*card)) open.push_back(card);
  TryOverrideCards(open);
}

// The count kept here is what TryOverrideCards holds against the level's limit of caterpillar
// cards.
void SquirrelTurnGameItemsManager::PrepareFeature(BaseCard& card) {
  BaseGameItemsManager::PrepareFeature(card);
  ++_cardsPlaced;
}

// Places one caterpillar at most per call, and none while another is waiting or once the limit is
// reached. With a limit of 3, the call after the third placed card returns at once.
void SquirrelTurnGameItemsManager::TryOverrideCards(const CardList& cards) {
  if (_isFeatureActive || _cardsPlaced >= _config->TurnBasedMaxCardsAmount) return;
  CardList suitable;
  for (const auto& card : cards) {
    if (!card || !card->Model()) continue;
    // A batch that already holds a caterpillar gets no second one.
    if (card->Model()->features.tournamentType == static_cast<int32_t>(LiveOpsEventType::SquirrelMarket)) return;
    if (IsCardSuitableForFeature(*card) && IsUncovered(*card)) suitable.push_back(card);
  }
  if (suitable.empty()) return;
  const CardPtr card = suitable[static_cast<size_t>(Pick(static_cast<int32_t>(suitable.size())))];
  PrepareFeature(*card);
  // The count starts at 1 or more even if the config says 0, because a caterpillar at 0 would
  // already be treated as eaten.
  caterpillars_.push_back({card, std::max(1, _config->TurnBasedMaxCounter)});
  RefreshView(caterpillars_.back());
  ChangeFeatureVisible(true, card.get());
  _currentFeatureCards.push_back(card);
  // Dealt before the introduction is recorded: the introduction level's first caterpillar fits.
  TrySetNewCardFieldValue(card);
  if (onPlaced_) onPlaced_();
}

// Hiding also takes the card off the list of waiting cards. Showing does not add it, so the
// callers do that themselves.
void SquirrelTurnGameItemsManager::ChangeFeatureVisible(bool isVisible, const BaseCard* card) {
  _isFeatureActive = isVisible;
  if (_onChangeFeatureVisible) _onChangeFeatureVisible(isVisible);
  if (!isVisible && card) {
    const auto it = std::find_if(_currentFeatureCards.begin(), _currentFeatureCards.end(),
                                 [card](const CardPtr& c) { return c.get() == card; });
    if (it != _currentFeatureCards.end()) _currentFeatureCards.erase(it);
  }
}

void SquirrelTurnGameItemsManager::TrySetNewCardFieldValue(const CardPtr& card) {
  // A card whose value was already set is not rolled a second time.
  if (Holds(_overridenBaseCards, card.get())) return;
  ChooseCardPercent();
  RollChancesAndSetCard(card);
}

// Draws the chances without putting them back: from a list of three, the second caterpillar
// chooses among the two that are left. An empty list gives a chance of 0. The chosen value stays
// in _currentPercent and also rules the hand cards dealt while this caterpillar waits.
void SquirrelTurnGameItemsManager::ChooseCardPercent() {
  if (percentages.empty()) {
    _currentPercent = 0;
    return;
  }
  int32_t i = Pick(static_cast<int32_t>(percentages.size()));
  // The introduction level's first caterpillar takes the first chance (a sure fit).
  const bool untouched = static_cast<int32_t>(percentages.size()) == _config->TurnBasedMaxCardsAmount;
  if (introduced_ && !introduced_() && untouched) i = 0;
  _currentPercent = percentages[static_cast<size_t>(i)];
  percentages.erase(percentages.begin() + i);
}

void SquirrelTurnGameItemsManager::RollChancesAndSetCard(const CardPtr& card) {
  // With a chance of 0.7, a roll of 0.6 gives a fitting card and a roll of 0.8 an unsuitable one.
  // The outcome is recorded below even without a balance manager.
  const bool fits = Roll() <= _currentPercent;
  const auto action = fits ? GameBalanceConfig::ACTION::GET_OPEN_DECK_NEIGHBOR : GameBalanceConfig::ACTION::GET_UNSUITABLE;
  Platform::Log::Warning(kSquirrelTurnGameArea,
                         std::string("Override field ") + (fits ? "GET_OPEN_DECK_NEIGHBOR" : "GET_UNSUITABLE"));
  if (balance_) balance_->SetCardValueByAction(action, card);
  deals_.push_back({true, fits});
  _overridenBaseCards.push_back(card.get());
}

// Hand cards are steered only while a caterpillar waits. Each is rolled once against the chance
// drawn for that caterpillar, and no new chance is taken from the list.
void SquirrelTurnGameItemsManager::TrySetNewCardHandValue(const CardPtr& card) {
  if (!card || Holds(_overridenBaseCards, card.get()) || !_isFeatureActive || _currentFeatureCards.empty()) return;
  const bool fits = Roll() <= _currentPercent;
  deals_.push_back({false, fits});
  if (fits) {
    Platform::Log::Warning(kSquirrelTurnGameArea, "Override hand SUITABLE");
    if (balance_) balance_->SetValueSuitableForOtherCard(card, _currentFeatureCards);
  } else {
    Platform::Log::Warning(kSquirrelTurnGameArea, "Override hand UNSUITABLE");
    if (balance_) balance_->SetValueUnsuitableForCards(card, _currentFeatureCards);
  }
  _overridenBaseCards.push_back(card.get());
}

void SquirrelTurnGameItemsManager::RefreshView(const Caterpillar& c) const {
  if (!c.card) return;
  // The count shows on a free card; a card held by a lock hides it until it is free.
  const bool shown = c.counter >= 1 && !IsHeld(*c.card);
  // The counter and the amount are set apart: a locked card with 2 moves left shows no number but
  // keeps an amount of 1, and at 0 both are gone.
  c.card->extraFeature().SetItemCounter(shown ? std::optional<int32_t>(c.counter) : std::nullopt);
  c.card->extraFeature().SetItemAmount(c.counter >= 1 ? 1 : 0);
}

// Returns the cards that really lost a count, so that undo gives back to those and no others.
std::vector<const BaseCard*> SquirrelTurnGameItemsManager::DecrementCounters(const std::vector<const BaseCard*>& ignoreCards) {
  std::vector<const BaseCard*> counted;
  for (Caterpillar& c : caterpillars_) {
    BaseCard& card = *c.card;
    // Skipped are eaten caterpillars, cards off the field, cards this move took or opened, and
    // cards still covered.
    if (c.counter < 1 || !OnField(card) || Holds(ignoreCards, &card) || !IsUncovered(card)) continue;
    if (IsHeld(card)) {
      // Remembered so that the first move that finds the card free can be told from an ordinary
      // one.
      _lockedByFeatureCards.insert(&card);
      RefreshView(c);
      continue;
    }
    if (_lockedByFeatureCards.erase(&card) > 0) {
      // Freed from a lock by this very move: it counts from the next one.
      RefreshView(c);
      continue;
    }
    --c.counter;
    counted.push_back(&card);
    RefreshView(c);
    // Reached once per countdown, since a counter below 1 is skipped at the top of the loop. A
    // counter of 3 gets here on its third counted move.
    if (c.counter == 0) {
      ChangeFeatureVisible(false, &card);
      if (_onFruitEaten) _onFruitEaten();
    }
  }
  return counted;
}

// Keeps one record per move, even if nothing was counted. The record holds the action's address,
// by which OnUndoAction finds it again.
void SquirrelTurnGameItemsManager::ProcessCardAction(const BaseAction::ActionPtr& action) {
  const auto* move = action ? dynamic_cast<const CardAction*>(action.get()) : nullptr;
  if (!move || !IsMove(action->type)) return;
  Move record;
  record.action = action.get();
  const CardPtr first = move->GetFirstCard();
  // Cards turned up by this move are left out, so a caterpillar just uncovered does not lose a
  // count to the move that freed it.
  std::vector<const BaseCard*> ignore = OpenedBy(*action);
  if (first) {
    ignore.push_back(first.get());
    // The card is taken with its fruit still there. It joins the ignore list too, so its own move
    // cannot lower its counter.
    if (Caterpillar* c = Find(first->Model().get()); c && c->counter >= 1) {
      collectedCardsWithFruit.push_back(first.get());
      record.collected = first.get();
      ChangeFeatureVisible(false, first.get());
      record.hidden = first.get();
    }
  }
  // Cards a firework or a tornado takes are no move of the player's: nothing counts down.
  if (CardAction::IsRegularCardDrop(*move)) {
    record.counted = DecrementCounters(ignore);
    // Of the counted cards, those now at 0 were eaten on this very move; undo has to set them
    // waiting again as well as raise their count.
    for (const BaseCard* card : record.counted)
      if (const Caterpillar* c = Find(card->Model().get()); c && c->counter == 0) record.eaten.push_back(card);
  }
  moves_.push_back(std::move(record));
}

void SquirrelTurnGameItemsManager::OnUndoAction(const BaseAction::ActionPtr& action) {
  if (!action || !IsMove(action->type)) return;
  // Searched from the newest record backwards, as undo usually concerns the latest move. An action
  // without a record changes nothing.
  const auto it = std::find_if(moves_.rbegin(), moves_.rend(), [&](const Move& m) { return m.action == action.get(); });
  if (it == moves_.rend()) return;
  // Copied before the erase, which would leave a reference to the record dangling.
  const Move move = *it;
  moves_.erase(std::next(it).base());
  for (const BaseCard* card : move.counted)
    if (Caterpillar* c = Find(card->Model().get())) {
      // Capped at the starting count used when the caterpillar was placed. An eaten one goes from
      // 0 back to 1.
      c->counter = std::min(c->counter + 1, std::max(1, _config->TurnBasedMaxCounter));
      RefreshView(*c);
      // The fruit eaten on the undone move is back, its caterpillar waiting again.
      if (Holds(move.eaten, card)) {
        _currentFeatureCards.push_back(c->card);
        ChangeFeatureVisible(true, card);
      }
    }
  // The newest entry for the card is removed, and its caterpillar waits again with the count it
  // had when the card was taken.
  if (move.collected) {
    const auto at = std::find(collectedCardsWithFruit.rbegin(), collectedCardsWithFruit.rend(), move.collected);
    if (at != collectedCardsWithFruit.rend()) collectedCardsWithFruit.erase(std::next(at).base());
    if (Caterpillar* c = Find(move.collected->Model().get())) {
      _currentFeatureCards.push_back(c->card);
      ChangeFeatureVisible(true, move.collected);
      RefreshView(*c);
    }
  }
}

// ---- the game in a level ----

SquirrelTurnGameManager::SquirrelTurnGameManager(std::weak_ptr<SquirrelMarketManager> manager,
                                                 std::shared_ptr<const SquirrelMarketConfig> config,
                                                 std::shared_ptr<const SquirrelMarketViewConfig> viewConfig,
                                                 Platform::RandomGenerator* random)
    : manager_(std::move(manager)),
      _config(config ? std::move(config) : std::make_shared<SquirrelMarketConfig>()),
      _viewConfig(viewConfig ? std::move(viewConfig) : std::make_shared<SquirrelMarketViewConfig>()),
      random_(random) {}

void SquirrelTurnGameManager::Init(const LiveOpsRoundContext& context) {
  _inited = true;
  BaseItemsOnCardsGameManager::Init(context);
  // The getter is kept and not called yet; SyncLight asks it for the button when the light is
  // first needed.
  wildCardButton_ = context.wildCardButton;
  auto items = std::make_shared<SquirrelTurnGameItemsManager>(
      _config,
      [this](bool visible) {
        _lightOn = visible;
        SyncLight();
      },
      [this] { ++_fruitsEaten; }, random_);
  items->SetBalance(context.gameBalanceManager);
  std::weak_ptr<SquirrelMarketManager> weak = manager_;
  // With the market manager gone this answers yes, so the chance is then drawn at random like on
  // an ordinary level.
  items->SetCaterpillarIntroduced([weak] {
    const auto m = weak.lock();
    return !m || m->CaterpillarFtueSeen();
  });
  // The first caterpillar the player meets introduces it (recorded at once, so that the next level
  // is an ordinary one).
  items->SetOnPlaced([weak] {
    if (const auto m = weak.lock()) m->LearnKnowledge(Knowledge::SQUIRREL_MARKET_CATERPILLAR_INTRODUCING);
  });
  SetItemsManager(items);
}

// If the light cannot be made, light_ stays empty and the next call tries again. OnAddedAction
// calls this after every action, so the light catches up once the button exists.
void SquirrelTurnGameManager::SyncLight() {
  // Made at its first need: the HUD's button comes after the round's parts are prepared.
  if (!light_.get() && _lightOn && wildCardButton_)
    if (SquirrelWcLight* light = SquirrelWcLight::Create(wildCardButton_())) light_ = Platform::SceneObject::HandleOf(light);
  if (SquirrelWcLight* light = light_.get()) light->ChangeState(_lightOn);
}

void SquirrelTurnGameManager::Destroy() {
  if (SquirrelWcLight* light = light_.get()) Platform::SceneObject::Destroy(&light->gameObject());
  light_ = {};
  BaseItemsOnCardsGameManager::Destroy();
}

bool SquirrelTurnGameManager::IsAvailable() const {
  const auto manager = manager_.lock();
  return manager && manager->IsGameManagerAvailable();
}

// Null when no items manager is set or it is of another type, so each caller checks the result.
SquirrelTurnGameItemsManager* SquirrelTurnGameManager::Items() const {
  return dynamic_cast<SquirrelTurnGameItemsManager*>(ItemsManager().get());
}

void SquirrelTurnGameManager::TryOverrideCardOnField(const CardList& cards) {
  if (SquirrelTurnGameItemsManager* items = Items()) items->TryOverrideCards(cards);
}

void SquirrelTurnGameManager::TryOverrideCardInHand(const CardPtr& card) {
  if (SquirrelTurnGameItemsManager* items = Items()) items->TrySetNewCardHandValue(card);
}

void SquirrelTurnGameManager::CountItemsForDroppedCard(const BaseCard& card) {
  if (SquirrelTurnGameItemsManager* items = Items()) AddCollectedItems(items->FruitOf(card.Model().get()));
}

// The dropped card's counter was not lowered by its own move, so a fruit that was there when the
// card was taken is still found here.
void SquirrelTurnGameManager::UndoCountItemsForDroppedCard(const CardModel* model) {
  if (SquirrelTurnGameItemsManager* items = Items()) AddCollectedItems(-items->FruitOf(model));
}

void SquirrelTurnGameManager::OnAddedAction(const BaseAction::ActionPtr& action) {
  // The fruit is counted before the move counts the caterpillars down.
  BaseItemsOnCardsGameManager::OnAddedAction(action);
  if (SquirrelTurnGameItemsManager* items = Items()) items->ProcessCardAction(action);
  SyncLight();
}

// The light needs no call of its own: when a caterpillar waits again, the visibility callback set
// in Init updates it.
void SquirrelTurnGameManager::OnUndoAction(const BaseAction::ActionPtr& action) {
  BaseItemsOnCardsGameManager::OnUndoAction(action);
  if (SquirrelTurnGameItemsManager* items = Items()) items->OnUndoAction(action);
}

// Names one fruit per card on the items manager's collected list, in the order of that list.
// Without a market manager there is nothing to ask for names, and the result is empty.
std::vector<std::string> SquirrelTurnGameManager::GetCollectedItemsList() const {
  std::vector<std::string> out;
  const auto manager = manager_.lock();
  const SquirrelTurnGameItemsManager* items = Items();
  if (!manager || !items) return out;
  for (const BaseCard* card : items->CollectedCardsWithFruit())
    if (card && card->Model()) out.push_back(manager->FruitItemNameByCard(card->Model()->id));
  return out;
}

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(SquirrelTurnGame)
