/*
 * Builds the managers of one card round around a shared card storage and routes each tap to the
 * manager of the place where the card lies. WhatWouldTapDo answers the same question without
 * changing the table, while Tap lets the balance manager see the card first and then hands it to
 * the field or the deck. The constructor's order matters, because the factories in the setup
 * receive the half-built round. A round without a level has neither a field nor a deck manager, so
 * the code that uses them checks for null.
 */
#include "game/table/round/RoundModel.h"

#include <algorithm>

#include "game/balance/GameBalanceManager.h"
#include "game/table/CardStorage.h"
#include "game/table/Cards.h"
#include "game/table/GameSessionModel.h"
#include "game/table/round/DeckManager.h"
#include "game/table/IUndoManager.h"
#include "game/table/Layers.h"
#include "game/table/OpenDeckManager.h"
#include "game/table/UnlockedCardManager.h"
#include "platform/engine/Log.h"

namespace Tillbrook::Game {

namespace {
constexpr const char* kArea = "RoundModel:";

bool Contains(const std::vector<int32_t>& list, int32_t v) { return std::find(list.begin(), list.end(), v) != list.end(); }

// Whether taking `lockId` off the card leaves it unlocked, as the field's drop takes covers off
// (a cover that is no mechanic also lifts a closing whose mechanic is none).
bool WouldOpen(const CardModel& m, int32_t lockId) {
  size_t removed = m.removedLocks.size();
  // The second Contains keeps a cover that is already off from being counted twice. With lockedBy
  // {4, 7} and removedLocks {4}, lockId 7 raises the count from 1 to 2, which equals the two
  // covers, so the card opens unless a feature still closes it.
  if (lockId >= 0 && Contains(m.lockedBy, lockId) && !Contains(m.removedLocks, lockId)) ++removed;
  const bool closed = m.features.closedByFeatureState && m.features.ClosedByFeature.MechanicsType != Mechanics::NONE;
  return removed == m.lockedBy.size() && !closed;
}
}  // namespace

const char* TapEffectName(TapEffect effect) {
  switch (effect) {
    case TapEffect::None: return "none";
    case TapEffect::Drop: return "drop";
    case TapEffect::FeatureAction: return "feature action";
    case TapEffect::Shake: return "shake";
    case TapEffect::Draw: return "draw";
    case TapEffect::WildCardNotice: return "wild card notice";
  }
  // The switch has no default, so only a value outside the listed effects reaches this line.
  return "?";
}

// The order of the checks decides the refusal: a card that is not the deck's top gets NotDeckTop
// even while a wild card lies on the open deck. The comparison is by pointer, so an equal card in
// another object does not count as the top. An empty open deck blocks nothing.
TapRefusal JudgeDeckTap(const CardStorage& storage, const CardPtr& card) {
  CardPtr top;
  if (!storage.TryGetLastCard(TypesOfCardPlaces::DECK, top) || top != card) return TapRefusal::NotDeckTop;
  CardPtr open;
  if (storage.TryGetLastCard(TypesOfCardPlaces::OPEN_DECK, open) && dynamic_cast<WildCard*>(open.get()))
    return TapRefusal::WildCardOnTop;
  return TapRefusal::None;
}

RoundModel::RoundModel(RoundModelSetup setup)
    : _actionManager(setup.actionManager), _session(std::move(setup.session)) {
  _layers = std::make_shared<Layers>();
  _cardStorage = std::make_shared<CardStorage>(setup.cardsFactory ? std::move(setup.cardsFactory)
                                                                   : std::make_shared<HeadlessCardsFactory>());
  // The undo factory runs when only the action manager, session, layers and card storage are set,
  // so it must not use the other managers from the round it is given. A missing factory or a null
  // result falls back to the dummy, which keeps _undoManager non-null.
  if (setup.makeUndo) _undoManager = setup.makeUndo(*this);
  if (!_undoManager) _undoManager = std::make_shared<DummyUndoManager>();
  _openDeckManager = std::make_shared<OpenDeckManager>(_cardStorage);
  _unlockedCardManager = std::make_shared<UnlockedCardManager>(_cardStorage, _openDeckManager);
  // This factory can already reach the undo, open deck and unlocked card managers through the
  // round, but not the field or the deck.
  if (setup.makeDeal) _gameBalanceManager = setup.makeDeal(*this);
  if (!_gameBalanceManager)
    _gameBalanceManager =
        std::make_shared<GameBalanceManager>(_cardStorage, _unlockedCardManager, _openDeckManager, _session);
  const LevelModelPtr level = _session ? _session->LevelModel : nullptr;
  // Leaving here keeps the field and deck managers null; the managers built above still exist and
  // are still destroyed by DestroyManagers.
  if (!level) {
    Platform::Log::Error(kArea, "no level on the round record; the round has no field and no deck");
    return;
  }
  // The coins factory runs after the balance manager exists and before the field manager, which
  // takes the result over; null is passed on when there is no factory.
  std::shared_ptr<ICardCoinsManager> coins = setup.makeCoins ? setup.makeCoins(*this) : nullptr;
  _fieldManager = std::make_shared<FieldManager>(_actionManager, _session, level, _layers, _cardStorage,
                                                 _openDeckManager, _gameBalanceManager, std::move(coins),
                                                 setup.bonusCardsAddingStyle);
  _deckManager = std::make_shared<DeckManager>(_actionManager, level->deck, _layers, _cardStorage,
                                               _unlockedCardManager, _gameBalanceManager, std::move(setup.profile),
                                               std::move(setup.deckClock));
}

RoundModel::~RoundModel() = default;

TapAnswer RoundModel::WhatWouldTapDo(const CardPtr& card) const {
  TapAnswer answer;
  // NotOnField is the starting answer, so each early return below reports it unless a later step
  // has replaced it.
  answer.refusal = TapRefusal::NotOnField;
  if (!_cardStorage || !BaseCard::IsPresent(card) || !card->Model()) return answer;
  const CardModel& model = *card->Model();
  // The id must be known to the storage and must lead back to this very object. A different card
  // object carrying the same id is turned away, and the place the lookup may have filled in is
  // reset to NONE.
  if (!_cardStorage->TryGetPlaceOfCard(model.id, answer.place) || _cardStorage->GetCardByCardID(model.id) != card) {
    answer.place = TypesOfCardPlaces::NONE;
    return answer;
  }
  switch (answer.place) {
    case TypesOfCardPlaces::FIELD: {
      // With the field missing or blacklisted, the answer keeps place FIELD together with the
      // NotOnField refusal and no effect.
      if (!_fieldManager || HasPlace(_fieldManager->BlackListOfActions, answer.place)) return answer;
      const FieldTapVerdict v = JudgeFieldTap(model, *_openDeckManager->GetLastOpenCardModel());
      answer.refusal = v.refusal;
      answer.fits = v.fits;
      switch (v.outcome) {
        case FieldTapOutcome::Drop: answer.effect = TapEffect::Drop; break;
        case FieldTapOutcome::FeatureAction: answer.effect = TapEffect::FeatureAction; break;
        case FieldTapOutcome::Shake: answer.effect = TapEffect::Shake; break;
        case FieldTapOutcome::Nothing: answer.effect = TapEffect::None; break;
      }
      // Only a drop takes covers off, so opens stays empty for other effects. If card 5 has locks
      // {8, 9}, card 8 is covered by {5} and card 9 by {5, 6} with nothing removed yet, then opens
      // becomes {8}.
      if (answer.effect == TapEffect::Drop)
        for (int32_t id : model.locks) {
          TypesOfCardPlaces place = TypesOfCardPlaces::NONE;
          // Ids that the storage no longer places anywhere are skipped.
          if (!_cardStorage->TryGetPlaceOfCard(id, place)) continue;
          const CardPtr covered = _cardStorage->GetCardByCardID(id);
          if (BaseCard::IsPresent(covered) && covered->Model() && WouldOpen(*covered->Model(), model.id))
            answer.opens.push_back(id);
        }
      return answer;
    }
    case TypesOfCardPlaces::DECK:
      answer.refusal = JudgeDeckTap(*_cardStorage, card);
      // A card that is not the deck's top matches neither line and keeps the default effect.
      if (answer.refusal == TapRefusal::None) answer.effect = TapEffect::Draw;
      if (answer.refusal == TapRefusal::WildCardOnTop) answer.effect = TapEffect::WildCardNotice;
      return answer;
    default: answer.refusal = TapRefusal::NotTakenByAPlace; return answer;
  }
}

// The managers judge the tap themselves; WhatWouldTapDo is not consulted here, so a change to the
// tap rules must keep both paths in agreement.
void RoundModel::Tap(const CardPtr& card) {
  if (!BaseCard::IsPresent(card)) return;
  // Trigger and mistake detection see every tap first, before it changes the table.
  if (_gameBalanceManager) _gameBalanceManager->DetectCardActions(card);
  if (!_cardStorage || !card->Model()) return;
  TypesOfCardPlaces place = TypesOfCardPlaces::NONE;
  // The place is read after the balance manager has run, so the routing follows where the card
  // lies at that moment.
  if (!_cardStorage->TryGetPlaceOfCard(card->Model()->id, place)) return;
  switch (place) {
    case TypesOfCardPlaces::FIELD:
      if (_fieldManager) _fieldManager->DetectCardActions(card, false);
      break;
    case TypesOfCardPlaces::DECK:
      if (_deckManager) _deckManager->DetectCardActions(card);
      break;
    default: break;
  }
}

CardList RoundModel::PlayableFieldCards() const {
  return _unlockedCardManager ? _unlockedCardManager->GetAvailableNeighborCardsForHand() : CardList{};
}

// Takes the front of the list in the order the unlocked card manager returns it, or null when no
// card can be played.
CardPtr RoundModel::FirstPlayableFieldCard() const {
  const CardList playable = PlayableFieldCards();
  return playable.empty() ? nullptr : playable.front();
}

// The defaulted destructor does not call this, so the owner has to. The pointers are kept
// afterwards, and the undo manager goes last.
void RoundModel::DestroyManagers() {
  if (_openDeckManager) _openDeckManager->Destroy();
  if (_unlockedCardManager) _unlockedCardManager->Destroy();
  if (_gameBalanceManager) _gameBalanceManager->Destroy();
  if (_fieldManager) _fieldManager->Destroy();
  if (_deckManager) _deckManager->Destroy();
  if (_undoManager) _undoManager->Destroy();
}

}  // namespace Tillbrook::Game
