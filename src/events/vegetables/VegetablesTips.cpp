// The vegetables' tip in a level: before the first won level's finale, the cards plate is pointed
// at, where the cards left in the deck will pay their drops. It is taught once per player; the
// finale waits for its end.
#include "core/ActionKind.h"
#include "core/KeepUnit.h"
#include "events/vegetables/VegetablesGame.h"
#include "round/tutorial/RoundTipAnimations.h"

namespace Tillbrook::Game {
namespace {

using Factory = LearningOfGamePlayAnimationFactory;

const ActionKind kVegetablesTips[] = {
    {.type = VegetablesActionTypes::VEGETABLES_GAME_HINT, .neverUndone = true},
};
const ActionKindRegistrar kRegisterVegetablesTips(kVegetablesTips);

// At the cards plate (the open deck's place). A tip with nothing to show ends at once, so the
// finale never waits for it.
AnimationPtr AtCardsPlate(Factory& f, const LearningActions& action) {
  const ShowTipToTargetData* data = action.DataAs<ShowTipToTargetData>();
  if (!data) return f.Nothing(action);
  ShowTipToTargetData settings = *data;
  Platform::SceneObject* plate = f.places().hud ? f.places().hud(RoundTipPlaces::Hud::OpenDeck) : nullptr;
  TipWithHint* tip = settings.assetName.empty() || !plate ? nullptr : f.Tip(settings.assetName.c_str());
  if (!tip) {
    if (auto ended = std::exchange(settings.EndedCallback, nullptr)) ended();
    return f.Nothing(action);
  }
  auto spot = f.SpotOfObject(plate);
  return std::make_shared<ShowTipToTarget>(Platform::SceneObject::HandleOf(tip), std::move(spot), std::move(settings),
                                           f.places().touches, f.context().host);
}

const TipSteps::Registration kGameHint(VegetablesActionTypes::VEGETABLES_GAME_HINT, AtCardsPlate);

}  // namespace
}  // namespace Tillbrook::Game

TB_KEEP_UNIT(VegetablesTips)
