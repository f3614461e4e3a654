#pragma once
// What a round hands each of its mechanic models when it binds them: the round's table, its
// managers, its queues and its hosts. Parts a screen does not have stay empty; a model checks
// for what it uses.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/SceneLockManager.h"
#include "game/mechanics/Mechanics.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"

namespace Tillbrook::Game {

class ActionManager;
class BaseAction;
class BaseCard;
class CardStorage;
class CardsAnimationManager;
class DeckManager;
class FieldManager;
class GameBalanceManager;
class GameSessionModel;
class IFieldCardsEditor;
class IUndoManager;
class Layers;
class OpenDeckManager;
class RoutineManager;
class UnlockedCardManager;

// What the mechanics may ask of the card animation queue, which sits above them: whether it still
// plays, or still has to play an action of one of the given types, and its completion event.
struct CardQueueWatch {
  std::function<bool(const std::vector<std::string>& awaitedTypes)> isBusy;
  // Calls the handler after every card animation that completes, until removed by its id.
  std::function<Platform::HandlerId(std::function<void()> handler)> subscribeCompleted;
  std::function<void(Platform::HandlerId)> unsubscribeCompleted;
};

// A slide of the field that a moving pattern asks for: the "MOVE_FIELD" step the screen makes (its
// animation data lives with the animations).
struct MoveFieldRequest {
  std::shared_ptr<BaseCard> card;  // the played card the slide follows
  float moveFrom = 0, moveTo = 0;  // the field's coordinate along the axis, before and after
  std::vector<std::shared_ptr<BaseCard>> unlockedCards;
  bool vertical = false;
  float fieldSize = 0;  // the whole pattern's extent (vertical patterns)
  // The round's background picture, which a vertical slide scrolls with the field (none: it stays).
  Platform::Handle<Platform::SceneObject> background;
};

// The curtain over one card, as the curtains' rules play it (the view lives with the card's object).
class ICurtainCardView {
 public:
  virtual ~ICurtainCardView() = default;
  virtual void ShowAppear() = 0;
  virtual void ShowDisappear(bool isActive) = 0;
  virtual void ShowActivated() = 0;
  virtual void ShowDeactivated() = 0;
  virtual void ShowOpenAnimation(bool isOpened) = 0;
};

struct MechanicsRoundContext {
  std::shared_ptr<GameSessionModel> gameSessionModel;
  ActionManager* actionManager = nullptr;  // the round's log
  std::shared_ptr<IUndoManager> undoManager;
  std::shared_ptr<FieldManager> fieldManager;
  // The field's drop and open steps, for the mechanics that take cards off the field themselves.
  std::shared_ptr<IFieldCardsEditor> fieldEditor;
  std::shared_ptr<DeckManager> deckManager;
  std::shared_ptr<OpenDeckManager> openDeckManager;
  std::shared_ptr<CardStorage> cardStorage;
  std::shared_ptr<Layers> layers;
  RoutineManager* routineManager = nullptr;  // routines over several frames
  std::shared_ptr<UnlockedCardManager> unlockedCardManager;
  std::shared_ptr<GameBalanceManager> gameBalanceManager;
  // The card animation queue; set when the manager binds its models.
  std::shared_ptr<CardsAnimationManager> cardsAnimationManager;
  CardQueueWatch cardQueue;  // set by the screen with the card queue
  // The field's and the deck's detection of a move, raised before its cards are dealt (the
  // field's and the deck's own events; empty without those managers).
  Platform::Event<const std::shared_ptr<BaseAction>&>* onFieldDetectAction = nullptr;
  Platform::Event<const std::shared_ptr<BaseAction>&>* onDeckDetectAction = nullptr;
  Platform::Handle<SceneLockManager> sceneLockManager;
  // Frees the field cards with these ids of the kind's lock and opens those now free as part of the
  // drop (its "OPEN_CARDS" step; the deal gives them their values). Set by the screen with the
  // field; empty without one.
  std::function<void(const std::vector<int32_t>& ids, Mechanics kind, const std::shared_ptr<BaseAction>& drop)> openCardsByIds;
  // Pays the player coins a mechanic gives (the source names the mechanic): books them and flies
  // them from the place to the coin counter. Set by the screen with the coin ledger; empty without.
  std::function<void(int32_t coins, const std::string& source, Platform::Vector3 from)> payCoins;
  // The deck's opening of its top card onto an emptied open deck (the deck manager's own step).
  std::function<void()> openCardToEmptyOpenDeck;
  // Whether a card is still flying onto the open deck (the open-deck keeper's answer).
  std::function<bool()> cardLandingOnOpenDeck;
  // Makes (does not log) the "MOVE_FIELD" step of a slide.
  std::function<std::shared_ptr<BaseAction>(const MoveFieldRequest&)> makeMoveField;
  // The object of the round's background picture, or none when the round shows none.
  std::function<Platform::Handle<Platform::SceneObject>()> findBackground;
  // Makes the curtain view of a card for a curtain kind; none when the card has no object to hang it on.
  std::function<std::shared_ptr<ICurtainCardView>(const std::shared_ptr<BaseCard>&, Mechanics kind)> makeCurtainView;
};

// The tail of a model's Destroy: it stops acting on the round and lets go of the round's parts.
inline void Unbind(bool& bound, MechanicsRoundContext& context) {
  bound = false;
  context = MechanicsRoundContext{};
}

}  // namespace Tillbrook::Game
