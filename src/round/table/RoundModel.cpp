/*
 * Builds a round's parts in dependency order over one shared card registry, then answers what a
 * tap would do and carries taps out. WhatWouldTapDo only reads, while Tap changes the table; both
 * find the card's place in the registry by its id and branch on field or deck. The constructor
 * stops early when the session has no level, leaving the field and deck managers null, so the
 * later methods test them before use.
 */
#include "round/table/RoundModel.h"

#include <algorithm>
#include <typeinfo>

#include "game/balance/GameBalanceManager.h"
#include "game/table/CardStorage.h"
#include "game/table/Cards.h"
#include "game/table/GameSessionModel.h"
#include "game/table/IUndoManager.h"
#include "game/table/Layers.h"
#include "game/table/OpenDeckManager.h"
#include "game/table/UnlockedCardManager.h"
#include "platform/engine/Log.h"
#include "round/table/DeckManager.h"

namespace Tillbrook::Game {

namespace {
constexpr const char* kRoundModelArea = "RoundModel:";

bool Contains(const std::vector<int32_t>& list, int32_t v) { return std::find(list.begin(), list.end(), v) != list.end(); }

// Whether taking `lockId` off the card leaves it unlocked, as the field's drop takes covers off
// (a cover that is no mechanic also lifts a closing whose mechanic is none).
bool WouldOpen(const CardModel& m, int32_t lockId) {
  size_t removed = m.removedLocks.size();
  // Counts lockId as already removed, but only if it really covers the card and is not removed
  // yet. With lockedBy {4, 9} and removedLocks {4}, lockId 9 raises the count from 1 to 2 and the
  // card opens; lockId 4 leaves it at 1 and the card stays locked.
  if (lockId >= 0 && Contains(m.lockedBy, lockId) && !Contains(m.removedLocks, lockId)) ++removed;
  const bool closed = m.features.closedByFeatureState && m.features.ClosedByFeature.MechanicsType != Mechanics::NONE;
  // Only the sizes are compared, so the answer relies on removedLocks holding ids from lockedBy,
  // each once. A card with no covers counts as open unless a mechanic closes it.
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
    case TapEffect::ThrowAtNet: return "throw at its net";
  }
  // Reached only by a value outside the enumerators. The switch has no default, so compilers that
  // check enum switches can report a newly added effect.
  return "?";
}

namespace {
// Whether the card object is a wild card, of its class or one derived from it. Nearly every open
// card is a plain one: its exact class answers at once, and only another class takes the cast's
// walk of the class tree (asked at every draw).
bool IsWildCardObject(const BaseCard& card) {
  // Comparing type_info addresses is enough here: the standard does not promise one object per
  // type, but a mismatch merely falls through to the cast, which settles the answer.
  const std::type_info& cls = typeid(card);
  if (&cls == &typeid(RegularCard)) return false;
  if (&cls == &typeid(WildCard)) return true;
  return dynamic_cast<const WildCard*>(&card) != nullptr;
}
}  // namespace

TapRefusal JudgeDeckTap(const CardStorage& storage, const CardPtr& card) {
  const CardList& deck = storage.GetCards(TypesOfCardPlaces::DECK);
  // The back of the list is the top of the deck. Cards are compared by object, so a card deeper in
  // the deck is refused just like one that is not in it.
  if (deck.empty() || deck.back() != card) return TapRefusal::NotDeckTop;
  const CardList& open = storage.GetCards(TypesOfCardPlaces::OPEN_DECK);
  // An empty open pile does not block a draw; only a wild card on its top does.
  if (!open.empty() && open.back() && IsWildCardObject(*open.back())) return TapRefusal::WildCardOnTop;
  return TapRefusal::None;
}

// The factories receive this model while it is still being built. makeUndo can already use the
// layers and the registry, makeDeal also the undo, open deck and unlocked card managers, and
// makeCoins the deal as well; accessors for later parts still return null at that point.
RoundModel::RoundModel(RoundModelSetup setup) : actionManager_(setup.actionManager), session_(std::move(setup.session)) {
  layers_ = std::make_shared<Layers>();
  cardStorage_ = std::make_shared<CardStorage>(setup.cardsFactory ? std::move(setup.cardsFactory)
                                                                  : std::make_shared<HeadlessCardsFactory>());
  if (setup.makeUndo) undoManager_ = setup.makeUndo(*this);
  if (!undoManager_) undoManager_ = std::make_shared<DummyUndoManager>();
  openDeckManager_ = std::make_shared<OpenDeckManager>(cardStorage_);
  unlockedCardManager_ = std::make_shared<UnlockedCardManager>(cardStorage_, openDeckManager_);
  if (setup.makeDeal) gameBalanceManager_ = setup.makeDeal(*this);
  if (!gameBalanceManager_)
    gameBalanceManager_ = std::make_shared<GameBalanceManager>(cardStorage_, unlockedCardManager_, openDeckManager_, session_);
  // Read from session_, because setup.session has been moved from by now.
  const LevelModelPtr level = session_ ? session_->LevelModel : nullptr;
  if (!level) {
    Platform::Log::Error(kRoundModelArea, "no level on the round record; the round has no field and no deck");
    return;
  }
  // Asked for only once a level is known, so a round without a level never calls makeCoins.
  std::shared_ptr<ICardCoinsManager> coins = setup.makeCoins ? setup.makeCoins(*this) : nullptr;
  fieldManager_ = std::make_shared<FieldManager>(actionManager_, session_, level, layers_, cardStorage_, openDeckManager_,
                                                 gameBalanceManager_, std::move(coins), setup.bonusCardsAddingStyle);
  deckManager_ =
      std::make_shared<DeckManager>(actionManager_, level->deck, layers_, cardStorage_, unlockedCardManager_, gameBalanceManager_,
                                    session_, std::move(setup.profile), std::move(setup.deckClock));
  // Every card laid out may end on the open deck: its pile gets room for them all at once rather
  // than growing as the round draws and drops.
  size_t laidOut = 0;
  // With 20 cards on the field, 10 in next patterns and 24 in the deck, the open pile gets room
  // for 54.
  for (auto place : {TypesOfCardPlaces::FIELD, TypesOfCardPlaces::NEXT_PATTERNS, TypesOfCardPlaces::DECK})
    laidOut += static_cast<size_t>(cardStorage_->CountCards(place));
  cardStorage_->Reserve(TypesOfCardPlaces::OPEN_DECK, laidOut);
}

RoundModel::~RoundModel() = default;

// Starts from the refusal NotOnField and replaces it only once the card's place has given a
// verdict, so each early return reports a refused tap.
TapAnswer RoundModel::WhatWouldTapDo(const CardPtr& card) const {
  TapAnswer answer;
  answer.refusal = TapRefusal::NotOnField;
  if (!cardStorage_ || !BaseCard::IsPresent(card) || !card->Model()) return answer;
  const CardModel& model = *card->Model();
  // The id alone is not enough: the registry may hold another object under it. The lookup may have
  // filled in the place by then, so it is set back to NONE for a stale card.
  if (!cardStorage_->TryGetPlaceOfCard(model.id, answer.place) || cardStorage_->GetCardByCardID(model.id) != card) {
    answer.place = TypesOfCardPlaces::NONE;
    return answer;
  }
  switch (answer.place) {
    case TypesOfCardPlaces::FIELD: {
      // While field actions are blacklisted the answer names FIELD as the place but keeps the
      // refusal NotOnField and no effect.
      if (!fieldManager_ || HasPlace(fieldManager_->BlackListOfActions, answer.place)) return answer;
      const FieldTapVerdict v = JudgeFieldTap(model, openDeckManager_->LastOpenCardModel());
      answer.refusal = v.refusal;
      answer.fits = v.fits;
      switch (v.outcome) {
        case FieldTapOutcome::Drop: answer.effect = TapEffect::Drop; break;
        case FieldTapOutcome::FeatureAction: answer.effect = TapEffect::FeatureAction; break;
        case FieldTapOutcome::Shake: answer.effect = TapEffect::Shake; break;
        case FieldTapOutcome::Nothing: answer.effect = TapEffect::None; break;
        case FieldTapOutcome::ThrowAtNet: answer.effect = TapEffect::ThrowAtNet; break;
      }
      // Only a drop lists freed cards; a throw at a net leaves opens empty. If card 7 locks 3 and
      // 5, where 3 is covered by 7 alone and 5 by 7 and 8 with nothing removed yet, opens becomes
      // {3}.
      if (answer.effect == TapEffect::Drop)
        for (int32_t id : model.locks) {
          TypesOfCardPlaces place = TypesOfCardPlaces::NONE;
          // A covered card that has already left the registry is skipped.
          if (!cardStorage_->TryGetPlaceOfCard(id, place)) continue;
          const CardPtr covered = cardStorage_->GetCardByCardID(id);
          if (BaseCard::IsPresent(covered) && covered->Model() && WouldOpen(*covered->Model(), model.id))
            answer.opens.push_back(id);
        }
      return answer;
    }
    case TypesOfCardPlaces::DECK:
      answer.refusal = JudgeDeckTap(*cardStorage_, card);
      // A card below the top matches neither test, so its effect stays None.
      if (answer.refusal == TapRefusal::None) answer.effect = TapEffect::Draw;
      if (answer.refusal == TapRefusal::WildCardOnTop) answer.effect = TapEffect::WildCardNotice;
      return answer;
    default: answer.refusal = TapRefusal::NotTakenByAPlace; return answer;
  }
}

void RoundModel::Tap(const CardPtr& card) {
  if (!BaseCard::IsPresent(card)) return;
  // Trigger and mistake detection see every tap first, before it changes the table.
  if (gameBalanceManager_) gameBalanceManager_->DetectCardActions(card);
  if (!cardStorage_ || !card->Model()) return;
  TypesOfCardPlaces place = TypesOfCardPlaces::NONE;
  // The place is read after the deal has seen the tap, so the tap goes to wherever the card is
  // now.
  if (!cardStorage_->TryGetPlaceOfCard(card->Model()->id, place)) return;
  switch (place) {
    case TypesOfCardPlaces::FIELD: {
      // Must be read before the field takes the tap. It tells a pile emptied by this tap (1 card
      // to 0) from one that was already empty (0 to 0), which must not make the deck turn a card.
      const bool hadOpenCard = cardStorage_->HasAnyCards(TypesOfCardPlaces::OPEN_DECK);
      if (fieldManager_) fieldManager_->TapOnField(card);
      // Only a throw at a net takes the open card away: the deck turns its top card onto the
      // emptied pile, as after a net card's cut.
      if (hadOpenCard && !cardStorage_->HasAnyCards(TypesOfCardPlaces::OPEN_DECK) && deckManager_)
        deckManager_->OpenCardToEmptyOpenDeck();
      break;
    }
    case TypesOfCardPlaces::DECK:
      if (deckManager_) deckManager_->DetectCardActions(card);
      break;
    default: break;
  }
}

CardList RoundModel::PlayableFieldCards() const {
  return unlockedCardManager_ ? unlockedCardManager_->GetAvailableNeighborCardsForHand() : CardList{};
}

// Builds the whole playable list to take its front, so it costs as much as PlayableFieldCards.
CardPtr RoundModel::FirstPlayableFieldCard() const {
  const CardList playable = PlayableFieldCards();
  return playable.empty() ? nullptr : playable.front();
}

// The pointers are not reset, so the accessors still return the managers afterwards. The
// destructor does not call this; the owner does. Field and deck are null in a round without a
// level.
void RoundModel::DestroyManagers() {
  if (openDeckManager_) openDeckManager_->Destroy();
  if (unlockedCardManager_) unlockedCardManager_->Destroy();
  if (gameBalanceManager_) gameBalanceManager_->Destroy();
  if (fieldManager_) fieldManager_->Destroy();
  if (deckManager_) deckManager_->Destroy();
  if (undoManager_) undoManager_->Destroy();
}

}  // namespace Tillbrook::Game
