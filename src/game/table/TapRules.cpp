/*
 * Tells whether a covered card is held by its own net alone, which turns a refused tap into a
 * throw, and names tap verdicts as text.
 */
#include "game/table/TapRules.h"

#include "game/table/CardValues.h"
#include "game/table/GameRules.h"

namespace Tillbrook::Game {

bool HeldOnlyByItsNet(const CardModel& card) {
  // JudgeFieldTap asks this only of a covered card; if one test fails, say a mechanic also
  // disables touch, the tap ends as Shake with Covered.
  return card.features.hasExtraLock && card.LockedByItself() && card.ExtraUnlocked() && !card.features.TouchDisable();
}

const char* TapRefusalName(TapRefusal refusal) {
  switch (refusal) {
    case TapRefusal::None: return "none";
    case TapRefusal::Covered: return "covered";
    case TapRefusal::NotPlayableType: return "not a playable kind";
    case TapRefusal::TouchDisabled: return "touch disabled by a feature";
    case TapRefusal::DoesNotFit: return "does not fit the open card";
    // JudgeFieldTap itself never sets this reason or the three after it.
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
  // Reached only by a value outside the enumerators; every result is a string literal, so never
  // null and never freed.
  return "?";
}

}  // namespace Tillbrook::Game
