#pragma once
// The rules of the round's two bought helpers, bound by the HUD's buttons: the add-cards button
// (five cards into an empty deck) and the wild-card button (a card that fits any rank onto the
// open deck). Each decides whether it may be used, checks that the player can pay (the price, or
// a free helper), sends its tap analytics, and either records the coin deficit and opens the
// market or uses the helper. Neither charges: the round's coin flow charges when the helper's
// action is logged.
#include <cstdint>
#include <functional>
#include <memory>

#include "core/BaseAction.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "services/AnalyticsEvent.h"

namespace Tillbrook::Game {

class ActionManager;
class AddCardsManager;
class CardStorage;
class CoinsManager;
class GameSessionModel;
class IUndoManager;
class Layers;
class OpenDeckManager;
class ProgressivePriceCounter;
class UnlockedCardManager;
class UserProfileData;
struct FreeHelper;

// "tapAddCards" and "tapWildCard": success, price (0 while a free helper is held), the price
// counter's step, whether no move is left, and the round's context.
class TapHelperEvent : public Corvanta::Analytics::HACustomEvent {
 public:
  TapHelperEvent(const char* name, bool success, const ProgressivePriceCounter* counter, const FreeHelper* freeHelper,
                 bool noTurns, const GameSessionModel* session);
};

class GUIAddCardsManager {
 public:
  GUIAddCardsManager();
  virtual ~GUIAddCardsManager();
  GUIAddCardsManager(const GUIAddCardsManager&) = delete;
  GUIAddCardsManager& operator=(const GUIAddCardsManager&) = delete;

  // Raised with true to show the button, false to hide it.
  Platform::Event<bool> OnVisibilityChanged;

  void InjectInto(std::shared_ptr<AddCardsManager> addCardsManager, std::shared_ptr<CoinsManager> coinsManager,
                  ActionManager* actionManager, std::shared_ptr<IUndoManager> undoManager,
                  std::shared_ptr<CardStorage> cardStorage, std::shared_ptr<UnlockedCardManager> unlockedCardManager,
                  std::shared_ptr<UserProfileData> profile, std::shared_ptr<OpenDeckManager> openDeckManager,
                  std::shared_ptr<GameSessionModel> session);
  // Hidden while the deck holds a card or a dice booster card lies on the open deck.
  virtual void ChangeButtonVisibility();
  // Leaving the round: no more cards are added.
  void DisableAddingCards() { canAddCards_ = false; }
  // The tap. True when cards were added.
  virtual bool OnClick();
  virtual void Destroy();

  bool IsInited() const { return isInited_; }
  bool CanAddCards() const { return canAddCards_; }
  bool IsVisible() const { return visible_; }

 protected:
  void SetVisible(bool visible);
  void OnAddedAction(const BaseAction::ActionPtr& action);

  std::shared_ptr<AddCardsManager> addCardsManager_;
  std::shared_ptr<CoinsManager> coinsManager_;
  std::shared_ptr<IUndoManager> undoManager_;
  std::shared_ptr<CardStorage> cardStorage_;
  std::shared_ptr<UnlockedCardManager> unlockedCardManager_;
  std::shared_ptr<UserProfileData> profile_;
  std::shared_ptr<OpenDeckManager> openDeckManager_;
  std::shared_ptr<GameSessionModel> session_;
  ActionManager* actionManager_ = nullptr;
  uint64_t cardListener_ = 0, fxListener_ = 0, streakListener_ = 0;
  bool isInited_ = false;
  bool canAddCards_ = false;
  bool visible_ = false;
};

class GUIUseWildCardManager {
 public:
  GUIUseWildCardManager();
  virtual ~GUIUseWildCardManager();
  GUIUseWildCardManager(const GUIUseWildCardManager&) = delete;
  GUIUseWildCardManager& operator=(const GUIUseWildCardManager&) = delete;

  void InjectInto(std::shared_ptr<CardStorage> cardStorage, ActionManager* actionManager, std::shared_ptr<Layers> layers,
                  std::shared_ptr<CoinsManager> coinsManager, std::shared_ptr<UnlockedCardManager> unlockedCardManager,
                  std::shared_ptr<UserProfileData> profile, std::shared_ptr<GameSessionModel> session);
  // Where on the table a bought wild card starts its jump (the button's place); none: the open deck.
  void SetOrigin(std::function<Platform::Vector3()> origin) { origin_ = std::move(origin); }
  // The tap. True when a wild card was bought.
  virtual bool OnClick();
  // Raised when a wild card was bought (the button plays its "ShowNextCard" clip).
  Platform::Event<> OnWildCardBought;
  virtual void Destroy();
  bool IsInited() const { return isInited_; }

 private:
  void AddWildCardToHand();

  std::shared_ptr<CardStorage> cardStorage_;
  std::shared_ptr<Layers> layers_;
  std::shared_ptr<CoinsManager> coinsManager_;
  std::shared_ptr<UnlockedCardManager> unlockedCardManager_;
  std::shared_ptr<UserProfileData> profile_;
  std::shared_ptr<GameSessionModel> session_;
  ActionManager* actionManager_ = nullptr;
  std::function<Platform::Vector3()> origin_;
  bool isInited_ = false;
};

}  // namespace Tillbrook::Game
