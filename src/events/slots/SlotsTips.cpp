// The slot tournament's tips in a level with counters: the counter's introduction at the first
// currency card that shows one, and the last chance at the wild-card helper. Both are taught once
// per player; their ends are effect steps of their own, for whoever waits for them.
#include "core/ActionKind.h"
#include "core/KeepUnit.h"
#include "events/slots/SlotsGameManager.h"
#include "round/endround/PendingActionKinds.h"
#include "round/tutorial/RoundTipAnimations.h"

namespace Tillbrook::Game {
namespace {

const ActionKind kSlotsTipEnds[] = {
    {.type = SlotsActionTypes::SLOTS_TIMER_INTRODUCE_END, .neverUndone = true},
    {.type = SlotsActionTypes::SLOTS_TIMER_SPOTLIGHT_BOOSTER_END, .neverUndone = true},
};
const ActionKindRegistrar kRegisterSlotsTipEnds(kSlotsTipEnds);

AnimationPtr AtCardOrHelper(LearningOfGamePlayAnimationFactory& f, const LearningActions& action) {
  return f.AtCardOrHelper(action);
}

const TipSteps::Registration kIntroduce(LevelGameActionTypes::SLOTS_TIMER_INTRODUCE, AtCardOrHelper);
const TipSteps::Registration kLastChance(LevelGameActionTypes::SLOTS_TIMER_SPOTLIGHT_BOOSTER, AtCardOrHelper);

}  // namespace
}  // namespace Tillbrook::Game

TB_KEEP_UNIT(SlotsTips)
