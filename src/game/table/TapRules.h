#pragma once
// The one rule of a tap on a field card: what it does (drop it, hand it to its mechanic, shake
// it, or nothing) and, when it is refused, why. The field's tap, the "can be played" lists, the
// bots and the table views all ask it, so a change of the rule shows everywhere at once.
#include <cstdint>

#include "game/table/CardModel.h"
#include "game/table/CardValues.h"
#include "game/table/GameRules.h"

namespace Tillbrook::Game {

enum class FieldTapOutcome : int32_t {
  Drop,           // onto the open deck
  FeatureAction,  // the card's mechanic takes the tap
  Shake,          // refused, and the card says so
  Nothing,        // refused without a sign
  ThrowAtNet,     // the open card is thrown at the card's own net (an extra lock), which tears
};

enum class TapRefusal : int32_t {
  None,
  Covered,           // a covering card is still on it
  NotPlayableType,   // its kind is never played from the field
  TouchDisabled,     // a feature locks or closes it
  DoesNotFit,        // it does not fit the open card
  NotOnField,        // not a card of the field, or the field takes no taps now
  NotDeckTop,        // a deck card below the top
  WildCardOnTop,     // the open card is a wild card: play it before drawing
  NotTakenByAPlace,  // a card of a place no tap is for (open deck, cloud, waiting patterns)
};

struct FieldTapVerdict {
  FieldTapOutcome outcome = FieldTapOutcome::Shake;
  TapRefusal refusal = TapRefusal::None;  // None for a drop and for a feature action
  bool fits = false;                      // whether it fits the open card (or the fit was waived)
  bool Drops() const { return outcome == FieldTapOutcome::Drop; }
};

// A tap on `card` lying on the field with `openTop` the open deck's top record (an empty record
// for an empty pile). `ignoreNeighborhoods` waives the fit, as boosters that play any card do.
// The covering test compares the two lock lists only: a card closed by a feature but otherwise
// free counts as uncovered with its touch disabled. A card held by nothing but its own net (an
// extra lock whose other holders are gone) takes the open card, whatever its value, to tear the net.
inline FieldTapVerdict JudgeFieldTap(const CardModel& card, const CardModel& openTop, bool ignoreNeighborhoods = false);

// A tap on the card would drop it onto `onto`.
// Only its own net holds the card: nothing else covers it, no other card's extra lock is left on it
// and no mechanic locks it.
bool HeldOnlyByItsNet(const CardModel& card);

// Inline: every field tap asks it, and so does every search for a card that would drop, which
// knows the fit already.
inline FieldTapVerdict JudgeFieldTap(const CardModel& card, const CardModel& openTop, bool ignoreNeighborhoods) {
  FieldTapVerdict v;
  v.fits = ignoreNeighborhoods || GameRules::AreNeighbors(card, openTop);
  const bool covered = card.Covered();
  const bool overrideTap = card.features.UsedByFeature.hasNotNeighborActionOverride;
  // An empty open deck answers with a record of id 0: there is nothing to throw.
  if (covered && HeldOnlyByItsNet(card) && openTop.id != 0) {
    v.outcome = FieldTapOutcome::ThrowAtNet;
  } else if (covered) {
    v.outcome = FieldTapOutcome::Shake;
    v.refusal = TapRefusal::Covered;
  } else if (!CardValues::IsPlayableCard(card.cardType)) {
    v.outcome = FieldTapOutcome::Shake;
    v.refusal = TapRefusal::NotPlayableType;
  } else if (card.features.TouchDisable()) {
    // A locked card that fits, or one whose mechanic overrides the fit, is the mechanic's tap;
    // any other tap on it passes without a sign.
    if (v.fits || overrideTap) {
      v.outcome = FieldTapOutcome::FeatureAction;
    } else {
      v.outcome = FieldTapOutcome::Nothing;
      v.refusal = TapRefusal::TouchDisabled;
    }
  } else if (v.fits) {
    v.outcome = FieldTapOutcome::Drop;
  } else if (overrideTap) {
    v.outcome = FieldTapOutcome::FeatureAction;
  } else {
    v.outcome = FieldTapOutcome::Shake;
    v.refusal = TapRefusal::DoesNotFit;
  }
  return v;
}

// `ontoTerms` are GameRules::FitTermsOf(onto), read once by a walk that asks it of many cards.
inline bool WouldDrop(const CardModel& card, const CardModel& onto, const GameRules::FitTerms& ontoTerms) {
  // Only an uncovered card that fits drops: the two cheap tests, mostly false, are asked first,
  // the covering one first of all as it reads the card's own record alone (most of a field is
  // covered, and its values need not be read). The fit is known by then: the judgement is told to
  // take it as given rather than ask it again.
  return !card.Covered() && GameRules::AreNeighbors(card, ontoTerms) && JudgeFieldTap(card, onto, true).Drops();
}

inline bool WouldDrop(const CardModel& card, const CardModel& onto) {
  // A covered card does not read the other card at all.
  return !card.Covered() && WouldDrop(card, onto, GameRules::FitTermsOf(onto));
}

const char* TapRefusalName(TapRefusal refusal);
const char* FieldTapOutcomeName(FieldTapOutcome outcome);

}  // namespace Tillbrook::Game
