// The squirrel market's tips in a level: the streak meter's at the HUD's meter, the bar's at the
// level's progress bar. Each teaches once per player: its knowledge is recorded when the player
// takes it away. A tip with nothing to point at ends at once, so the fireworks never wait for it.
#include "core/KeepUnit.h"
#include "events/squirrel/SquirrelStreakGame.h"
#include "round/tutorial/RoundTipAnimations.h"

namespace Tillbrook::Game {
namespace {

using Factory = LearningOfGamePlayAnimationFactory;

AnimationPtr AtMeterOrBar(Factory& f, const LearningActions& action) {
  const ShowTipToTargetData* data = action.DataAs<ShowTipToTargetData>();
  if (!data) return f.Nothing(action);
  ShowTipToTargetData settings = *data;
  Platform::SceneObject* target = settings.target.get();
  if (!target && f.places().hud) target = f.places().hud(RoundTipPlaces::Hud::StreakMeter);
  TipWithHint* tip = settings.assetName.empty() || !target ? nullptr : f.Tip(settings.assetName.c_str());
  if (!tip) {
    if (auto ended = std::exchange(settings.EndedCallback, nullptr)) ended();
    return f.Nothing(action);
  }
  auto spot = f.SpotOfObject(target);
  return std::make_shared<ShowTipToTarget>(Platform::SceneObject::HandleOf(tip), std::move(spot), std::move(settings),
                                           f.places().touches, f.context().host);
}

const TipSteps::Registration kStreakMeter(SquirrelStreakTipTypes::STREAK_METER, AtMeterOrBar);
const TipSteps::Registration kProgressBar(SquirrelStreakTipTypes::PROGRESS_BAR, AtMeterOrBar);

}  // namespace
}  // namespace Tillbrook::Game

TB_KEEP_UNIT(SquirrelTips)
