#pragma once
// What a round asks of the running live-ops events: their in-level parts and the capabilities
// those parts offer. Events implement these; the round attaches and detaches them.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "economy/Currency.h"
#include "game/mechanics/BaseMechanicsModel.h"
#include "liveops/LiveopsEventManager.h"
#include "platform/engine/Event.h"

namespace Platform {
class SceneObject;
}

namespace Tillbrook::Game {

class ActionManager;
class BaseCard;
class CardStorage;
class GameBalanceManager;
class GameSessionModel;
class IUndoManager;
class MechanicsManager;
class CardsAnimationManager;
class CardSelectionManager;

// The round's collaborators handed to an event's in-level part.
struct LiveOpsRoundContext {
  ActionManager* actionManager = nullptr;
  std::shared_ptr<IUndoManager> undoManager;
  std::shared_ptr<GameSessionModel> gameSessionModel;
  std::shared_ptr<CardStorage> cardStorage;
  std::shared_ptr<CardsAnimationManager> cardsAnimationManager;
  std::shared_ptr<GameBalanceManager> gameBalanceManager;
  int32_t collectedPoints = 0;
  // Where the part's own views go (its counters over the table, its flights); none: a round
  // without views (bots, rule tests).
  Platform::SceneObject* viewsParent = nullptr;
  // Raised once a second of the game's clock, for the parts that count time; none: nothing counts.
  Platform::Event<>* secondPassed = nullptr;
  // Which field card a remover may take for each mechanic kind (the fireworks); none: a round
  // without a field (bots, rule tests) or one that removes nothing.
  std::shared_ptr<CardSelectionManager> cardSelectionManager;
  // Raised with the type of each of the round's learning steps as it completes; none: the round
  // shows no tips.
  Platform::Event<const std::string&>* learningStepCompleted = nullptr;
  // Dims the table's background while a holder keeps it (reference-counted by holder); none: a
  // round without a background.
  std::function<void(bool fadeOut, const void* holder)> fadeBackground;
  // The HUD's wild-card button, for the parts that light it up; none: a round without a HUD.
  std::function<Platform::SceneObject*()> wildCardButton;
};

// The in-level part of an event.
class LiveOpsGameManager {
 public:
  virtual ~LiveOpsGameManager() = default;
  virtual void Init(const LiveOpsRoundContext& context) = 0;
  virtual bool IsAvailable() const = 0;
  virtual bool Is3DObjectActive() const { return false; }
  virtual void Destroy() = 0;
  // The round's end, heard once when it is decided (inside the round's one write of the profile):
  // a win with what the part collected, or a loss, the player leaving included.
  virtual void OnGameWin(int32_t /*collectedItems*/) {}
  virtual void OnGameLose() {}
  // What the part has collected in this round (0 for a part that collects nothing).
  virtual int32_t CollectedItems() const { return 0; }
};

// An event whose in-level part collects the event's own currency in the round (gems, drops, keys,
// a slot's coins). A won round's haul is booked into the event when the win is decided, in the
// round's one write, so that a game closed on the win dialog keeps it; a rewarded ad watched on
// the win dialog adds the ad's share of the haul to the events it affects, as it does to the coins.
class IHasGameCollectables {
 public:
  virtual ~IHasGameCollectables() = default;
  // Books `amount` of the event's currency won in a round; saved at once.
  virtual void ApplyCollectedCurrency(int32_t amount) = 0;
  virtual bool IsAffectedByAd() const = 0;
};

// An in-level part whose items lie on the draw deck's cards and pay when the level is won with those
// cards left over: the finale moves each left card off with what it pays shown over it.
class IHasLeftCardsReward {
 public:
  virtual ~IHasLeftCardsReward() = default;
  struct Reward {
    CurrencyTypes currencyType = CurrencyTypes::None;
    int32_t amount = 0;
    // The pop-up element that shows it over the card (a "TournamentItems" template).
    std::string popUpTemplate;
  };
  // What `card` pays; none (amount 0) for a card without the part's items.
  virtual Reward RewardOfLeftCard(const BaseCard& card) const = 0;
};

// An in-level part with a one-time tip before a won level's finale (the first level won while its
// event runs): true when the tip was queued, and `then` runs when it ends; false: `then` is not
// called and the finale goes on at once.
class IHasEndGameTip {
 public:
  virtual ~IHasEndGameTip() = default;
  virtual bool TryShowEndGameTip(std::function<void()> then) = 0;
};

// An event manager that has an in-level part.
class IHasGameManager {
 public:
  virtual ~IHasGameManager() = default;
  virtual std::shared_ptr<LiveOpsGameManager> CreateGameManager() = 0;
  virtual std::shared_ptr<LiveOpsGameManager> GameManager() const = 0;
  virtual void DestroyGameManager() = 0;
};

// How an event places its items on cards (liveops/EventItems.h).
class BaseGameItemsManager;

class IHasItemsOnCards {
 public:
  virtual ~IHasItemsOnCards() = default;
  virtual bool IsAvailable() const = 0;
  virtual std::shared_ptr<BaseGameItemsManager> ItemsManager() const = 0;
};

class IHasMechanics {
 public:
  virtual ~IHasMechanics() = default;
  virtual bool IsMechanicAvailable() const = 0;
  virtual std::shared_ptr<BaseMechanicsModel> CreateMechanics(MechanicsManager* mechanicsManager) = 0;
};

// An in-level part whose first-time tips must have been shown before the first firework of a level
// flies: the learning steps (their action types) the fireworks wait for; asked once per level.
class IHasFireworkLockActions {
 public:
  virtual ~IHasFireworkLockActions() = default;
  virtual std::vector<std::string> GetActions() const = 0;
};

// An in-level part whose launches at a level's start take cards off the table before the player may
// play (the fireworks): other parts hold back their first-time tips while launches are still to
// come, so that no tip points at a table that is about to change under it.
class IHasFireworksLeft {
 public:
  virtual ~IHasFireworksLeft() = default;
  // The launches still to come in this level: 0 when there are none, when they are over, or when
  // the level plays without them.
  virtual int32_t FireworksLeft() const = 0;
};

class IHasLevelStartHandler {
 public:
  virtual ~IHasLevelStartHandler() = default;
  virtual void OnLevelStart() = 0;
};

// A running event manager that hears once that a round has really ended.
class IHasEndGameHandler {
 public:
  virtual ~IHasEndGameHandler() = default;
  virtual void OnEndGame(GameSessionModel& gameSessionModel) = 0;
};

// One row of a duel's result: what a duel paid of one currency (coins, stars or an event's own),
// from which value the result dialog counts it and whether it flies to the HUD.
struct PvpResultRow {
  LiveOpsEventType eventType = LiveOpsEventType::None;  // None for the duel's coins and stars
  bool isStars = false;
  int32_t amount = 0;
  int32_t startValue = 0;
  bool flyToHud = false;
  CurrencyTypes currency = CurrencyTypes::Coin;
};

// The duel event's table of rewards, as the events that pay their own currency for duels ask it.
class IPvpRewardTable {
 public:
  virtual ~IPvpRewardTable() = default;
  // What a duel of `stars` pays of `currency`: 100 % is the duel configuration's capacity of that
  // currency, or `rewardCapacity`.
  virtual int32_t GetRewardAmount(CurrencyTypes currency, int32_t stars) = 0;
  virtual int32_t GetRewardAmount(CurrencyTypes currency, int32_t stars, int32_t rewardCapacity) = 0;
};

// A running event that pays its own currency for duels.
class IHasPvpSupport {
 public:
  virtual ~IHasPvpSupport() = default;
  virtual LiveOpsEventType PvpEventType() const = 0;
  // The name of the main HUD's element that shows the event's currency, and of its flying view.
  virtual std::string PvpValueItem() const = 0;
  virtual std::string FlyingCurrency() const = 0;
  // The event's reward for a duel of `stars`.
  virtual int32_t GetRewardAmount(int32_t stars) = 0;
  // Adds the event's row to a duel's result rows.
  virtual void AddPvpMatchResult(std::vector<PvpResultRow>& rows, int32_t stars) = 0;
};

// What an event shows as its badge in the level-start dialog.
struct LevelStartBadgeData {
  std::string templateName;
  int32_t previousValue = 0;
  int32_t newValue = 0;
  // The badge counts from none (its count is shown at 0 too).
  bool showsZero = false;
};

// A running event with a badge in the level-start dialog: whether it has one now, and the dialog a
// tap on it opens.
class IBaseDialogMediator;
class IHasLevelStartBadge {
 public:
  virtual ~IHasLevelStartBadge() = default;
  virtual bool TryCreateBadgeDataForLevelStart(LevelStartBadgeData& data) const = 0;
  virtual std::shared_ptr<IBaseDialogMediator> BadgeStartLevelInfoDialogMediator() = 0;
  virtual std::string BadgeLevelStartName() const = 0;
  virtual int32_t LevelStartBadgePriority() const = 0;
};

class IHasSpecialLevelBackground {
 public:
  virtual ~IHasSpecialLevelBackground() = default;
  virtual int32_t GetLevelBackgroundId(const GameSessionModel& gameSessionModel) const = 0;
};

}  // namespace Tillbrook::Game
