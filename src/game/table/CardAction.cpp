/*
 * Builds the round actions that carry cards, and sets down how each card action type behaves in
 * undo, at the round's end and towards other actions still playing. Every constructor leaves
 * cards_ pointing at a list, so readers here use it without a null test, though the list may be
 * empty or hold a null card. The kinds table stands apart from the class: the two share only the
 * type strings, and the table is handed over during static initialisation.
 */
#include "game/table/CardAction.h"

#include "core/ActionKind.h"
#include "core/KeepUnit.h"
#include "game/mechanics/LockMechanic.h"
#include "game/mechanics/MechanicAction.h"

namespace Tillbrook::Game {

// The braces pick the vector's element-list constructor, so the list has size 1 whatever the card
// is. A null card therefore passes an emptiness test, and users of the list must test the card
// too.
CardAction::CardAction(CardPtr card, std::string type, Priority priority)
    : BaseAction(std::move(type), priority), cards_(std::make_shared<CardList>(CardList{std::move(card)})) {}

CardAction::CardAction(CardPtr card, std::any payload, std::string type, Priority priority)
    : BaseAction(std::move(type), priority, std::move(payload)), cards_(std::make_shared<CardList>(CardList{std::move(card)})) {}

CardAction::CardAction(std::string type, Priority priority)
    : BaseAction(std::move(type), priority), cards_(std::make_shared<CardList>()) {}

// A constructor taking (std::any, type, priority) would clash with the CardPtr one: a shared_ptr
// to a derived card converts equally well to either, and the call would be ambiguous.
std::shared_ptr<CardAction> CardAction::WithData(std::any payload, std::string type, Priority priority) {
  auto action = std::make_shared<CardAction>(std::move(type), priority);
  action->data = std::move(payload);
  return action;
}

// A null list is replaced by a new empty one, which keeps cards_ non-null. A bare nullptr as first
// argument does not compile, as it fits CardPtr just as well.
CardAction::CardAction(CardListPtr cards, std::string type, Priority priority)
    : BaseAction(std::move(type), priority), cards_(cards ? std::move(cards) : std::make_shared<CardList>()) {}

// Calling front() on an empty vector is undefined, hence the test first. A null answer means
// either an empty list or a null first card.
CardPtr CardAction::GetFirstCard() const { return cards_->empty() ? nullptr : cards_->front(); }

// Neither the action's type nor its cards are looked at, so the caller must already know it has a
// drop.
bool CardAction::IsRegularCardDrop(const CardAction& action) {
  const auto* data = action.DataAs<CardActionData>();
  // The first DropCardReason is the struct's field, the second the enum of the same name. Firework
  // with any TargetPlace gives false; a default CardActionData gives true.
  return !data || data->DropCardReason == DropCardReason::Regular;
}

}  // namespace Tillbrook::Game

namespace Tillbrook::Game {
namespace {

// Fields left out of a row take ActionKind's defaults, and those given must follow its declaration
// order. A row with finishesRound also has either roundEndWaitsForIt or a roundEndNote saying why
// not. Stop lists work one way, so a pair that stops each other needs an entry in both rows, as
// the bonus drop and the deck-to-open-deck move have.
const ActionKind kCardActionKinds[] = {
    {.type = CardActionTypes::DROP_CARD_FROM_FIELD,
     .makesUndoAvailable = true,
     .undoOnlyAsOrdinaryDrop = true,
     .finishesRound = true,
     .roundEndWaitsForIt = true,
     .stopsPlaying = {CardActionTypes::SHAKE_UNSUITABLE_OPENED_CARD, CardActionTypes::SHAKE_UNSUITABLE_LOCKED_CARD,
                      CardActionTypes::SHAKE_CARD_ON_FIELD},
     .stopsPlayingOnUndo = {MechanicActionTypes::DROP_EXTRA_LOCK, CardActionTypes::SHAKE_UNSUITABLE_OPENED_CARD,
                            CardActionTypes::SHAKE_UNSUITABLE_LOCKED_CARD}},
    {.type = CardActionTypes::OPEN_CARDS},
    {.type = CardActionTypes::DROP_BONUS_CARD_FROM_FIELD,
     .undoWithPrevious = true,
     .makesUndoAvailable = true,
     .finishesRound = true,
     .roundEndWaitsForIt = true,
     .stopsPlaying = {CardActionTypes::MOVE_CARD_FROM_DECK_TO_OPEN_DECK},
     .stopsPlayingOnUndo = {CardActionTypes::MOVE_CARD_FROM_DECK_TO_OPEN_DECK}},
    {.type = CardActionTypes::ADD_CARDS_TO_DECK, .neverUndone = true, .undoWithPrevious = true},
    {.type = CardActionTypes::SHAKE_UNSUITABLE_OPENED_CARD, .neverUndone = true, .undoWithPrevious = true},
    {.type = CardActionTypes::SHAKE_UNSUITABLE_LOCKED_CARD, .neverUndone = true, .undoWithPrevious = true},
    {.type = CardActionTypes::FIELD_TAP_ON_CARD_WITH_FEATURE, .neverUndone = true, .undoWithPrevious = true},
    {.type = CardActionTypes::MOVE_CARD_FROM_DECK_TO_OPEN_DECK,
     .makesUndoAvailable = true,
     .stopsPlaying = {CardActionTypes::ADD_CARD_TO_DECK_FROM_STREAK, CardActionTypes::DROP_BONUS_CARD_FROM_FIELD,
                      MechanicActionTypes::DROP_EXTRA_LOCK},
     .stopsPlayingOnUndo = {CardActionTypes::ADD_CARD_TO_DECK_FROM_STREAK, CardActionTypes::DROP_BONUS_CARD_FROM_FIELD,
                            MechanicActionTypes::DROP_EXTRA_LOCK}},
    {.type = CardActionTypes::SHAKE_CARD_ON_FIELD,
     .neverUndone = true,
     .undoWithPrevious = true,
     .stopsPlaying = {CardActionTypes::SHAKE_CARD_ON_FIELD},
     .stopsPlayingOnUndo = {}},
    {.type = CardActionTypes::MOVE_CARD_FROM_DECK_TO_EMPTY_OPEN_DECK,
     .undoWithPrevious = true,
     .stopsPlaying = {},
     .stopsPlayingOnUndo = {MechanicActionTypes::DROP_EXTRA_LOCK}},
    {.type = CardActionTypes::DISAPPEAR_CARDS_PATTERN_ANIMATION, .neverUndone = true},
    {.type = CardActionTypes::APPEAR_CARDS_PATTERN_ANIMATION, .undoEdge = true},
    {.type = CardActionTypes::APPEAR_CARDS_PATTERN_ANIMATION_COMPLETE, .neverUndone = true},
    {.type = CardActionTypes::MOVE_CARD_FROM_DECK_END_GAME},
    {.type = CardActionTypes::STREAK_CARD_REWARD,
     .neverUndone = true,
     .finishesRound = true,
     .roundEndNote = "the reward cards travel inside the purpose change, whose animation the win waits for"},
    {.type = CardActionTypes::PREPARE_LOCATION_CARDS},
    {.type = CardActionTypes::PREPARE_OPENED_CARDS},
    {.type = CardActionTypes::FIRST_TAKE_CARD_FROM_DECK, .undoEdge = true},
    {.type = CardActionTypes::PREPARING_IS_COMPLETED, .neverUndone = true, .undoEdge = true},
    {.type = CardActionTypes::PREPARE_FIELD_MECHANICS_AFTER_CARDS_PLACED, .undoEdge = true},
    {.type = CardActionTypes::PREPARE_FIELD_MECHANICS_AFTER_START_ANIMATION_COMPLETED, .undoEdge = true},
    {.type = CardActionTypes::DROPPING_FIRST_CARD, .neverUndone = true},
    {.type = CardActionTypes::DROP_PHANTOM_CARD_FROM_FIELD, .neverUndone = true, .undoWithPrevious = true},
    {.type = CardActionTypes::MOVE_PHANTOM_CARD_FROM_DECK_TO_OPEN_DECK, .neverUndone = true, .undoWithPrevious = true},
    {.type = CardActionTypes::ADD_CARDS_TO_DECK_FOR_AD, .neverUndone = true, .undoWithPrevious = true},
    {.type = CardActionTypes::ADD_CARD_TO_DECK_FROM_STREAK,
     .undoWithPrevious = true,
     .makesUndoAvailable = true,
     .stopsPlaying = {CardActionTypes::MOVE_CARD_FROM_DECK_TO_OPEN_DECK},
     .stopsPlayingOnUndo = {CardActionTypes::MOVE_CARD_FROM_DECK_TO_OPEN_DECK}},
    {.type = CardActionTypes::ADD_FROM_STREAK_REWARD, .neverUndone = true, .undoWithPrevious = true},
    {.type = CardActionTypes::GET_WILD_CARD, .undoEdge = true},
    {.type = CardActionTypes::MOVE_FIELD, .undoWithPrevious = true},
    {.type = CardActionTypes::REMOVE_CARD_FROM_FLYING_QUEUE, .neverUndone = true},
};
// Must stay below the table: objects of one source file are initialised in order of definition, so
// the rows are complete when this constructor reads them.
const ActionKindRegistrar kRegisterCardActionKinds(kCardActionKinds);

}  // namespace
}  // namespace Tillbrook::Game

TB_KEEP_UNIT(CardActionKinds)
