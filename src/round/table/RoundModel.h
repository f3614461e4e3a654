#pragma once
// One round of the card game without a view: the card registry, the table containers, the open
// deck, the field queries, the deal, the field and the draw deck, built in one fixed order over a
// level and an action log. The game screen, the deal simulation, the scripted round driver, the
// tests and the benchmarks all build their round here, so that they play the same round.
//
// It also answers the one question about a tap ("what would this tap do") and delivers a tap
// the way the touch path does: the deal sees it first, then the manager of the card's place.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/cards/CardEnums.h"
#include "game/table/BaseCard.h"
#include "game/table/CardsFactory.h"
#include "game/table/TapRules.h"
#include "round/table/FieldManager.h"
#include "round/table/MonotonicClock.h"

namespace Tillbrook::Game {

class ActionManager;
class CardStorage;
class DeckManager;
class GameBalanceManager;
class GameSessionModel;
class ICardCoinsManager;
class IUndoManager;
class Layers;
class OpenDeckManager;
class RoundModel;
class UnlockedCardManager;
class UserProfileData;

// What a tap on a card would do now, without doing it.
enum class TapEffect : int32_t {
  None,            // refused without a sign
  Drop,            // a field card onto the open deck
  FeatureAction,   // the field card's mechanic takes the tap
  Shake,           // a refused field card shakes
  Draw,            // the deck's top card onto the open deck
  WildCardNotice,  // a draw refused while a wild card is open; the player is told
  ThrowAtNet,      // the open card tears the field card's own net
};

struct TapAnswer {
  TypesOfCardPlaces place = TypesOfCardPlaces::NONE;
  TapEffect effect = TapEffect::None;
  TapRefusal refusal = TapRefusal::None;
  bool fits = false;           // a field card: whether it fits the open card
  std::vector<int32_t> opens;  // a drop: the field cards it frees, in the card's lock order
  bool Plays() const { return effect == TapEffect::Drop || effect == TapEffect::Draw || effect == TapEffect::ThrowAtNet; }
  bool Refused() const { return refusal != TapRefusal::None; }
};
const char* TapEffectName(TapEffect effect);

// The deck's part of the rule: a draw takes the top card, and not while a wild card is open.
TapRefusal JudgeDeckTap(const CardStorage& storage, const CardPtr& card);

struct RoundModelSetup {
  ActionManager* actionManager = nullptr;       // the round's log; the managers log into it
  std::shared_ptr<GameSessionModel> session;    // the round record, with the level to play
  std::shared_ptr<ICardsFactory> cardsFactory;  // card objects without views when none
  // Each factory is called once, in this order, with the parts built before it; a factory left
  // empty (or answering none) gives: no undo, the level's own deal, no coins on cards.
  std::function<std::shared_ptr<IUndoManager>(const RoundModel&)> makeUndo;
  std::function<std::shared_ptr<GameBalanceManager>(const RoundModel&)> makeDeal;
  std::function<std::shared_ptr<ICardCoinsManager>(const RoundModel&)> makeCoins;
  CardsAddingStyle bonusCardsAddingStyle = CardsAddingStyle::Beginning;
  std::shared_ptr<UserProfileData> profile;  // the missed-turn counter; none keeps it
  SecondsClock deckClock;                    // the deck's tap guard; monotonic when empty
};

class RoundModel {
 public:
  // Builds every part; the level must be on the session (an error in the log otherwise, and
  // no field or deck).
  explicit RoundModel(RoundModelSetup setup);
  ~RoundModel();
  RoundModel(const RoundModel&) = delete;
  RoundModel& operator=(const RoundModel&) = delete;

  // What a tap on the card would do now. A card of no place, a placeholder or a stale object
  // is refused as not on the field.
  TapAnswer WhatWouldTapDo(const CardPtr& card) const;
  // A tap as the touch path delivers it, after the card's own OnTouch: the deal, then the
  // manager of the card's place (the field or the draw deck); other places take no tap.
  void Tap(const CardPtr& card);
  // The field cards a tap would play onto the open card now (the field tap's rule), then the
  // mechanic cards that could be played; the bots choose from it.
  CardList PlayableFieldCards() const;
  // The first field card in table order that a tap would play now, or none.
  CardPtr FirstPlayableFieldCard() const;

  // The managers' teardown, in the order the screen always used: open deck, field queries,
  // deal, field, deck, undo. The registry and containers stay for the views' teardown.
  void DestroyManagers();

  ActionManager* actionManager() const { return actionManager_; }
  const std::shared_ptr<GameSessionModel>& session() const { return session_; }
  const std::shared_ptr<CardStorage>& cardStorage() const { return cardStorage_; }
  const std::shared_ptr<Layers>& layers() const { return layers_; }
  const std::shared_ptr<IUndoManager>& undoManager() const { return undoManager_; }
  const std::shared_ptr<OpenDeckManager>& openDeckManager() const { return openDeckManager_; }
  const std::shared_ptr<UnlockedCardManager>& unlockedCardManager() const { return unlockedCardManager_; }
  const std::shared_ptr<GameBalanceManager>& gameBalanceManager() const { return gameBalanceManager_; }
  const std::shared_ptr<FieldManager>& fieldManager() const { return fieldManager_; }
  const std::shared_ptr<DeckManager>& deckManager() const { return deckManager_; }

 private:
  ActionManager* actionManager_ = nullptr;
  std::shared_ptr<GameSessionModel> session_;
  std::shared_ptr<Layers> layers_;
  std::shared_ptr<CardStorage> cardStorage_;
  std::shared_ptr<IUndoManager> undoManager_;
  std::shared_ptr<OpenDeckManager> openDeckManager_;
  std::shared_ptr<UnlockedCardManager> unlockedCardManager_;
  std::shared_ptr<GameBalanceManager> gameBalanceManager_;
  std::shared_ptr<FieldManager> fieldManager_;
  std::shared_ptr<DeckManager> deckManager_;
};

}  // namespace Tillbrook::Game
