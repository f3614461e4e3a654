// The gem hunt's tips in a level with counters: the counter's introduction at the first gem card that
// shows one, and the last chance at the wild-card helper. Both are taught once per player; their
// ends are effect steps of their own, for whoever waits for them.
#include "core/ActionKind.h"
#include "core/KeepUnit.h"
#include "events/gemhunt/GemHuntGame.h"
#include "round/endround/PendingActionKinds.h"
#include "round/tutorial/RoundTipAnimations.h"

namespace Tillbrook::Game {
namespace {

using Factory = LearningOfGamePlayAnimationFactory;

const ActionKind kGemHuntTipEnds[] = {
    {.type = GemHuntActionTypes::GEM_HUNT_TIMER_INTRODUCE_END, .neverUndone = true},
    {.type = GemHuntActionTypes::GEM_HUNT_TIMER_SPOTLIGHT_BOOSTER_END, .neverUndone = true},
};
const ActionKindRegistrar kRegisterGemHuntTipEnds(kGemHuntTipEnds);

// At the tip's card, or at the wild-card helper for a tip without one.
AnimationPtr GemHuntTipsAtCardOrHelper(Factory& f, const LearningActions& action) { return f.AtCardOrHelper(action); }

const TipSteps::Registration kGemHuntTipsIntroduce(LevelGameActionTypes::GEM_HUNT_TIMER_INTRODUCE, GemHuntTipsAtCardOrHelper);
const TipSteps::Registration kGemHuntTipsLastChance(LevelGameActionTypes::GEM_HUNT_TIMER_SPOTLIGHT_BOOSTER,
                                                    GemHuntTipsAtCardOrHelper);

}  // namespace
}  // namespace Tillbrook::Game

TB_KEEP_UNIT(GemHuntTips)
