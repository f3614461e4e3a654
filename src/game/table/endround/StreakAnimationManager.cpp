/*
 * Answers whether a purpose change is still in the streak queue, and supplies the streak steps for
 * a round without a meter to draw. Those steps last until the next frame, but on starting they
 * still set off the follow-up actions for reward cards and coins.
 */
#include "game/table/endround/StreakAnimationManager.h"

#include "game/animation/NextFrameAnimation.h"
#include "game/table/CardAction.h"
#include "game/table/endround/RadevoStreakManager.h"

namespace Tillbrook::Game {

namespace {
bool IsPurposeChange(const std::string& type) {
  return type == StreakActionTypes::TAKE_CARDS_AND_CHANGE_PURPOSE || type == StreakActionTypes::TAKE_COINS_AND_CHANGE_PURPOSE ||
         type == StreakActionTypes::CHANGE_PURPOSE;
}
}  // namespace

// Looks at running and waiting actions alike, so a change counts from the time it is queued until
// it has played.
bool StreakAnimationManager::IsChangingPurpose() const {
  for (const auto& [action, animation] : GetMapOfCurrentActionsAndAnimations())
    if (action && IsPurposeChange(action->type)) return true;
  for (const auto& waiting : GetAwaitActions())
    if (waiting && IsPurposeChange(waiting->type)) return true;
  return false;
}

HeadlessStreakAnimationFactory::HeadlessStreakAnimationFactory(RoutineHostHandle host, ActionManager* actionManager,
                                                               std::weak_ptr<RadevoStreakManager> streakManager)
    : host_(std::move(host)), actionManager_(actionManager), streakManager_(std::move(streakManager)) {}

void HeadlessStreakAnimationFactory::Destroy() {
  host_.reset();
  actionManager_ = nullptr;
  streakManager_.reset();
}

AnimationPtr HeadlessStreakAnimationFactory::CreateAnimationByAction(const BaseAction::ActionPtr& action) {
  NextFrameAnimation::Effects effects;
  auto streak = std::dynamic_pointer_cast<StreakAction>(action);
  if (streak && streak->type == StreakActionTypes::TAKE_CARDS_AND_CHANGE_PURPOSE) {
    // The reward step: the card queue flies the reward cards into the deck.
    ActionManager* log = actionManager_;
    // The callback holds the action weakly, so it doesn't prolong its life; if the action is gone
    // by the start, nothing is logged.
    std::weak_ptr<StreakAction> weak = streak;
    effects.onStart = [log, weak] {
      auto a = weak.lock();
      if (!a || !log) return;
      if (auto reward = a->GetSubActionByType(CardActionTypes::STREAK_CARD_REWARD)) log->AddAction(reward);
    };
  } else if (streak && streak->type == StreakActionTypes::TAKE_COINS_AND_CHANGE_PURPOSE) {
    std::weak_ptr<RadevoStreakManager> manager = streakManager_;
    std::weak_ptr<StreakAction> weak = streak;
    effects.onStart = [manager, weak] {
      auto a = weak.lock();
      auto m = manager.lock();
      if (!a || !m) return;
      // Skipped when the manager is gone. Only the flight is lost then, as the coins were kept on
      // completion.
      if (const auto* data = a->DataAs<AnimationOfChangingPurposeData>()) m->TakeCoinsReward(a->previousPurpose, *data);
    };
  }
  // Every action gets an animation, even a null or unrelated one; its effects are simply empty.
  return std::make_shared<NextFrameAnimation>(CardList{}, std::move(effects), host_);
}

}  // namespace Tillbrook::Game
