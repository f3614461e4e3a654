/*
 * Chooses the animation for an effect action in a fixed order: the HUD's hook, then the lose
 * finale, the win finale and the dialog step, and the base factory for whatever is left. The
 * finales are built from the services, card storage and mechanics views reached through finales_,
 * which Destroy empties.
 */
#include "round/endround/RoundEndAnimationFactory.h"

#include "game/table/CardStorage.h"
#include "round/animation/CardAnimationConfigs.h"
#include "round/endround/RadevoEndGameManager.h"
#include "round/mechanics/BaseMechanicsView.h"
#include "round/mechanics/MechanicsManager.h"
#include "ui/framework/DialogAnimations.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {

// Collected anew for each finale, so it holds the views that exist when the finale is created.
// Empty without a mechanics manager.
std::vector<Platform::Handle<BaseMechanicsView>> RoundEndFXAnimationFactory::Views() const {
  std::vector<Platform::Handle<BaseMechanicsView>> out;
  if (finales_.mechanicsManager)
    for (auto* view : finales_.mechanicsManager->AllViews()) out.push_back(Platform::SceneObject::HandleOf(view));
  return out;
}

AnimationPtr RoundEndFXAnimationFactory::CreateAnimationByAction(const BaseAction::ActionPtr& action) {
  if (finales_.hudEffects)
    if (AnimationPtr hud = finales_.hudEffects(action)) return hud;
  // Looked up before the kind is tested because both finales take it. It stays null without a card
  // storage.
  CardPtr lastOpened;
  if (finales_.cardStorage) finales_.cardStorage->TryGetLastCard(TypesOfCardPlaces::OPEN_DECK, lastOpened);
  if (action && action->type == FXAction::FINAL_LOSE_ANIMATION) {
    FinalLoseAnimation::Data data;
    // An action without this data still gets its finale, with the cards and the callback left at
    // their defaults.
    if (const auto* lose = action->DataAs<FinalLoseAnimationData>()) {
      data.Cards = lose->cards;
      data.OnShowDialogCallback = lose->onCompleted;
    }
    data.fieldMechanics = Views();
    data.cardStorage = finales_.cardStorage;
    return std::make_shared<FinalLoseAnimation>(std::move(data), finales_.services, lastOpened, routineManager_);
  }
  if (action && action->type == FXAction::FINAL_WIN_ANIMATION) {
    std::vector<RewardForUnusedCardModel> rewards;
    // Copied, not moved, because the action keeps its own data.
    if (const auto* data = action->DataAs<std::vector<RewardForUnusedCardModel>>()) rewards = *data;
    return std::make_shared<FinalWinAnimation>(std::move(rewards), lastOpened, finales_.services, Views(), routineManager_,
                                               CardAnimationConfigs::Current().UnusedCard);
  }
  if (action && action->type == FXAction::SHOW_DIALOG) {
    // A dialog action without data falls through to the base factory.
    if (const auto* data = action->DataAs<ShowDialogAnimation::Data>()) return std::make_shared<ShowDialogAnimation>(*data);
  }
  return FXAnimationFactory::CreateAnimationByAction(action);
}

void RoundEndFXAnimationFactory::Destroy() {
  FXAnimationFactory::Destroy();
  // Assigning an empty value releases the shared managers and whatever the HUD hook has captured.
  finales_ = Finales{};
}

}  // namespace Tillbrook::Game
