#pragma once
// The duel opponent's table beside the player's: the field manager lays out the level's cards on
// the small field, drops a field card onto the open deck, uncovers the cards beneath it and clears
// uncovered bonus cards; the deck manager holds the deck and draws; the boost manager places a wild
// card or five extra cards. Every move is announced as a PvPAction on the round's one action queue
// (the drop handled at once, so the scores and the field's scrolling see it before any bonus
// card's step, which is queued behind it).
//
// The table's containers are a Layers of its own (its field, deck, cloud and overlay), placed where
// the duel screen draws the small field; its cards lie in its own card registry.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "data/DataTypes.h"
#include "game/table/BaseCard.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"

namespace Tillbrook::Game {

class ActionManager;
class BaseAction;
class CardStorage;
class FakeOpponentManager;
class GameBalanceManager;
class GameSessionModel;
class Layers;
class OpenDeckManager;
class OpponentVerticalMovingPatternMechanicsModel;
class PvPAction;

class OpponentFieldManager {
 public:
  // The small field's cards lie at their layout places (local units are layout units); its grid has
  // 26 steps to a unit, in which a field card waits hidden at (0, 150) until the preparation
  // animation brings it into place.
  static constexpr float kCellSize = 26.0f;
  static constexpr float kHiddenStartY = 150.0f / kCellSize;
  // The small field scrolls cards in from above this layout y (cards beyond it start held).
  static constexpr float kRightBorder = 4.0f;
  // The drawing orders of a layer's cards; the cards dropped onto the open deck draw above them all.
  static constexpr int32_t kOrdersPerLayer = 200;
  static constexpr int32_t kOpenDeckOrder = 10000;
  // Where the dropped cards land on the table's overlay (its open deck), in layout units, unless the
  // scene puts it elsewhere: under the field.
  static constexpr float kDefaultLandingY = -110.0f / kCellSize;

  explicit OpponentFieldManager(std::shared_ptr<Layers> table);
  ~OpponentFieldManager();
  OpponentFieldManager(const OpponentFieldManager&) = delete;
  OpponentFieldManager& operator=(const OpponentFieldManager&) = delete;

  // The scene parts, when the table is drawn: the picture behind the field (scrolled with it, by
  // its rectangle's anchored y), the booster clips ("AddCards", "WC") and the field's own clips
  // ("Appear").
  Platform::Handle<Platform::SceneObject> Back;
  Platform::Handle<Platform::ClipPlayer> _boosterAnimation;
  Platform::Handle<Platform::ClipPlayer> _animation;
  // The near edge the scrolling field's first card is brought to, in layout units.
  float LeftBorder = -5.6f;
  float LandingY = kDefaultLandingY;

  // Lays the opponent's level out, builds the scrolling rule and listens to the opponent's boosters
  // and to the opponent's actions on the queue.
  void Prepare(ActionManager* actionManager, std::shared_ptr<GameBalanceManager> gameBalanceManager,
               std::shared_ptr<CardStorage> cardStorage, std::shared_ptr<OpenDeckManager> openDeckManager,
               std::shared_ptr<FakeOpponentManager> fakeOpponentManager, std::shared_ptr<GameSessionModel> gameSessionModel);
  // Drops the card when it is uncovered and fits the open card: the cards its drop uncovered.
  // Otherwise nothing (an empty list).
  CardList DetectCardActions(const CardPtr& card);
  Platform::ClipPlayer* Animation() const { return _animation.get(); }
  const std::shared_ptr<Layers>& Table() const { return table_; }
  const std::shared_ptr<OpponentVerticalMovingPatternMechanicsModel>& Mechanic() const { return _mechanic; }
  // The level's vertical pattern's field size (0 for a level without one).
  float FieldSize() const { return fieldSize_; }
  // The ids of the deck cards a bonus card has added, in order (kept, so the bonus card would add
  // the same cards again).
  const std::vector<int32_t>& AddedCardIds(int32_t bonusCardId) const;
  void Destroy();

 private:
  CardList PullDropAction(const CardPtr& card);
  // Takes the card's locks off the cards it covers; those now uncovered. The playable ones are
  // dealt together and, when `open` is given and any is playable, listed in an "OPEN_CARDS"
  // sub-action of it.
  CardList Uncover(const CardPtr& card, const std::shared_ptr<BaseAction>& open);
  void OpenBonusCard(std::vector<std::shared_ptr<BaseAction>>& actions, const CardList& openedCards, CardList* parentOpenedCards);
  void OnPvpAction(const std::shared_ptr<BaseAction>& action);
  void OnUseBooster(RewardTypes boosterType);

  std::shared_ptr<Layers> table_;
  std::shared_ptr<OpponentVerticalMovingPatternMechanicsModel> _mechanic;
  CardList _emptyList;
  ActionManager* actionManager_ = nullptr;
  std::shared_ptr<GameBalanceManager> _gameBalanceManager;
  std::shared_ptr<CardStorage> _cardStorage;
  std::shared_ptr<OpenDeckManager> _openDeckManager;
  // The opponent holds the field: the field only listens to it.
  std::weak_ptr<FakeOpponentManager> _fakeOpponentManager;
  std::shared_ptr<GameSessionModel> _gameSessionModel;
  std::unordered_map<int32_t, std::vector<int32_t>> addedCardIds_;
  float fieldSize_ = 0;
  Platform::HandlerId boosterHandler_ = 0;
  bool listening_ = false;
};

class OpponentDeckManager {
 public:
  OpponentDeckManager(std::shared_ptr<CardStorage> cardStorage, std::shared_ptr<GameBalanceManager> gameBalanceManager);
  // One hidden card per record, in order, on the deck (the last one on top); a record without an id
  // gets the next free one.
  void Prepare(const std::vector<CardModelPtr>& cardModels, const std::shared_ptr<CardContainer>& deck);
  // Draws: the top of the deck goes onto the open deck and is dealt. Nothing with an empty deck.
  void DetectCardActions();
  void Destroy();

 private:
  std::shared_ptr<CardStorage> _cardStorage;
  std::shared_ptr<GameBalanceManager> _gameBalanceManager;
};

class OpponentBoostManager {
 public:
  static constexpr int32_t kExtraCards = 5;

  OpponentBoostManager(std::shared_ptr<CardStorage> cardStorage, std::shared_ptr<CardContainer> deck);
  // A new wild card on the open deck; false (nothing placed) when its top is a wild card already.
  bool UseWildCard();
  // Five new cards beneath the deck.
  bool UseExtraCards();
  // `n` new regular cards beneath the deck, the first made at the very bottom; the new cards.
  CardList AddNumberOffCards(int32_t n);

 private:
  std::shared_ptr<CardStorage> _cardStorage;
  std::shared_ptr<CardContainer> _deck;
};

}  // namespace Tillbrook::Game
