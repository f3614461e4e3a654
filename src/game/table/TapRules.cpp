#include "game/table/TapRules.h"

#include "game/table/CardValues.h"
#include "game/table/GameRules.h"

namespace Tillbrook::Game {

bool HeldOnlyByItsNet(const CardModel& card) {
  return card.features.hasExtraLock && card.LockedByItself() && card.ExtraUnlocked() && !card.features.TouchDisable();
}

FieldTapVerdict JudgeFieldTap(const CardModel& card, const CardModel& openTop, bool ignoreNeighborhoods) {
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

const char* TapRefusalName(TapRefusal refusal) {
  switch (refusal) {
    case TapRefusal::None: return "none";
    case TapRefusal::Covered: return "covered";
    case TapRefusal::NotPlayableType: return "not a playable kind";
    case TapRefusal::TouchDisabled: return "touch disabled by a feature";
    case TapRefusal::DoesNotFit: return "does not fit the open card";
    case TapRefusal::NotOnField: return "not a field card";
    case TapRefusal::NotDeckTop: return "not the deck's top card";
    case TapRefusal::WildCardOnTop: return "a wild card lies on the open deck";
    case TapRefusal::NotTakenByAPlace: return "its place takes no tap";
  }
  return "?";
}

const char* FieldTapOutcomeName(FieldTapOutcome outcome) {
  switch (outcome) {
    case FieldTapOutcome::Drop: return "drop";
    case FieldTapOutcome::FeatureAction: return "feature action";
    case FieldTapOutcome::Shake: return "shake";
    case FieldTapOutcome::Nothing: return "nothing";
    case FieldTapOutcome::ThrowAtNet: return "throw at its net";
  }
  return "?";
}

}  // namespace Tillbrook::Game
