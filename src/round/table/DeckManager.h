#pragma once
// The draw deck: built from the level's "deck" list (the first record at the bottom), and on a
// tap on its top card, turns that card onto the open deck, where the deal gives it its value.
#include <functional>
#include <memory>
#include <vector>

#include "core/BaseAction.h"
#include "game/table/BaseCard.h"
#include "game/table/CardModel.h"
#include "platform/engine/Event.h"
#include "round/table/MonotonicClock.h"

namespace Tillbrook::Game {

class ActionManager;
class CardStorage;
class GameBalanceManager;
class GameSessionModel;
class Layers;
class UnlockedCardManager;
class UserProfileData;

class DeckManager {
 public:
  static constexpr double kTimeout = 0.05;  // seconds between two accepted deck taps

  // `clock` measures the tap guard; a monotonic clock by default (a wall clock set back would
  // block draws until it caught up). `profile` may be none: the missed-turn counter then stays.
  // The deck's records are laid out as cards and not kept: the registry holds them from then on.
  DeckManager(ActionManager* actionManager, const std::vector<CardModelPtr>& cardModels, std::shared_ptr<Layers> layers,
              std::shared_ptr<CardStorage> cardStorage, std::shared_ptr<UnlockedCardManager> unlockedCardManager,
              std::shared_ptr<GameBalanceManager> gameBalanceManager, std::shared_ptr<GameSessionModel> session,
              std::shared_ptr<UserProfileData> profile, SecondsClock clock = MonotonicSeconds);
  ~DeckManager();
  DeckManager(const DeckManager&) = delete;
  DeckManager& operator=(const DeckManager&) = delete;

  // Raised with each draw action before it is logged; the mechanics listen.
  Platform::Event<const BaseAction::ActionPtr&> OnDetectAction;

  // A tap on a card: draws when it is the deck's top card. True when a card was drawn.
  bool DetectCardActions(const CardPtr& baseCard);
  // The net mechanic's request: the top card onto an emptied open deck.
  void OpenCardToEmptyOpenDeck();
  void Destroy();
  // Takes the deck's tap state of another table of the level (its clock is the table's own).
  void CopyStateFrom(const DeckManager& source) {
    touched_ = source.touched_;
    lastTimeOfTouching_ = source.lastTimeOfTouching_;
  }

 private:
  void RecountIfActive();

  ActionManager* actionManager_;
  std::shared_ptr<Layers> layers_;
  std::shared_ptr<CardStorage> cardStorage_;
  std::shared_ptr<UnlockedCardManager> unlockedCardManager_;
  std::shared_ptr<GameBalanceManager> gameBalanceManager_;
  std::shared_ptr<GameSessionModel> session_;
  std::shared_ptr<UserProfileData> profile_;
  SecondsClock clock_;
  bool touched_ = false;
  double lastTimeOfTouching_ = 0;
};

}  // namespace Tillbrook::Game
