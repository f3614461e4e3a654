#pragma once
// What the card steps share, whichever file registers them (the card factory's own types, a
// mechanic's, an event's): the cards an action's sub-actions carry, and the instant stand-ins' ways
// of leaving the table as the real step would.
#include <memory>

#include "game/table/BaseCard.h"
#include "round/animation/CardSteps.h"
#include "round/animation/NextFrameAnimation.h"

namespace Tillbrook::Game {

class CardAction;
class Layers;

namespace CardStepTools {

// The cards of every sub-action of the type, or of the first one only; missing cards are left out.
CardList SubActionCards(const CardAction& action, const char* type);
CardList FirstSubActionCards(const CardAction& action, const char* type);
CardList Join(CardList a, const CardList& b);

// Face up, or face down; either way touchable once nothing covers it.
void OpenCards(const CardList& cards);
void CloseCards(const CardList& cards);
// Shows the card in its layout place, in its layer's drawing order.
void PutOnLayer(const CardPtr& card, const std::weak_ptr<Layers>& layers);

// A stand-in that runs its effects on the next frame. Until the cards fly it leaves every deck and
// open-deck card where the model has it, also after its end and its undo's end.
std::shared_ptr<NextFrameAnimation> Placing(CardList cards, NextFrameAnimation::Effects effects, const CardStepParts& parts);

// The stand-in of a field card's drop: the card goes on the open deck, the cards it uncovered turn
// face up; its undo puts it back and turns them down.
std::shared_ptr<BaseAnimation> DropAndOpen(const CardStepParts& parts, const std::shared_ptr<CardAction>& action);
// The stand-in of a shake: the cards stay where they lie.
std::shared_ptr<BaseAnimation> Shake(const CardStepParts& parts, const std::shared_ptr<CardAction>& action);

}  // namespace CardStepTools
}  // namespace Tillbrook::Game
