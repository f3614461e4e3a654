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

// At the tip's card, or at the wild-card helper for a tip without one. A tip with nothing to show
// ends at once, so the counters never wait for it.
AnimationPtr AtCardOrHelper(Factory& f, const LearningActions& action) {
  const ShowTipToTargetData* data = action.DataAs<ShowTipToTargetData>();
  if (!data) return f.Nothing(action);
  ShowTipToTargetData settings = *data;
  Platform::SceneObject* helper =
      settings.targetCard || !f.places().hud ? nullptr : f.places().hud(RoundTipPlaces::Hud::WildCardButton);
  TipWithHint* tip = settings.assetName.empty() ? nullptr : f.Tip(settings.assetName.c_str());
  const bool target = settings.targetCard ? BaseCard::IsPresent(settings.targetCard) : helper != nullptr;
  if (!tip || !target) {
    if (auto ended = std::exchange(settings.EndedCallback, nullptr)) ended();
    return f.Nothing(action);
  }
  auto spot = settings.targetCard ? f.SpotOfCard(settings.targetCard) : f.SpotOfObject(helper);
  return std::make_shared<ShowTipToTarget>(Platform::SceneObject::HandleOf(tip), std::move(spot), std::move(settings),
                                           f.places().touches, f.context().host);
}

const TipSteps::Registration kIntroduce(LevelGameActionTypes::GEM_HUNT_TIMER_INTRODUCE, AtCardOrHelper);
const TipSteps::Registration kLastChance(LevelGameActionTypes::GEM_HUNT_TIMER_SPOTLIGHT_BOOSTER, AtCardOrHelper);

}  // namespace
}  // namespace Tillbrook::Game

TB_KEEP_UNIT(GemHuntTips)
