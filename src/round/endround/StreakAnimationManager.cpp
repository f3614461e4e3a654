/*
 * Turns streak actions into animations: star fills and clears drive the meter, and other steps go
 * to an inner factory. The headless factory gives each step a next-frame animation, and the card
 * and coin rewards are triggered from its start effect. Completion callbacks hold their animation
 * weakly, so one that arrives after the animation has gone does nothing. The meter and the action
 * log are plain pointers that are not owned here, and they must outlive the animations using them.
 */
#include "round/endround/StreakAnimationManager.h"

#include <algorithm>

#include "game/table/CardAction.h"
#include "round/animation/NextFrameAnimation.h"
#include "round/endround/RadevoStreakManager.h"
#include "ui/views/DummyAnimation.h"

namespace Tillbrook::Game {

namespace {
bool IsPurposeChange(const std::string& type) {
  return type == StreakActionTypes::TAKE_CARDS_AND_CHANGE_PURPOSE || type == StreakActionTypes::TAKE_COINS_AND_CHANGE_PURPOSE ||
         type == StreakActionTypes::CHANGE_PURPOSE;
}
// A purpose change that paid cards: forwards, its reward step logs the cards' flight into the deck;
// its undo plays that flight's undo, so the cards fly back to the meter, and completes when they
// are back.
class TakeCardsAndChangePurposeAnimation : public BaseAnimation {
 public:
  TakeCardsAndChangePurposeAnimation(AnimationPtr forwards, BaseAction::ActionPtr reward,
                                     HeadlessStreakAnimationFactory::CardFlights flights)
      : forwards_(std::move(forwards)), reward_(std::move(reward)), flights_(std::move(flights)) {}
  std::string_view ClassName() const override { return "TakeCardsAndChangePurposeAnimation"; }

  void OnInitialStart() override { Follow(forwards_, false); }
  // The flight is made only when the undo is asked for. Without a reward card action or a flight
  // maker there is nothing to fly back, so the undo completes at once instead of leaving its
  // caller waiting.
  void Undo() override {
    BaseAnimation::Undo();
    flight_ = reward_ && flights_ ? flights_(reward_) : nullptr;
    if (!flight_) {
      OnCompleted();
      return;
    }
    Follow(flight_, true);
  }
  void Stop() override {
    if (forwards_) forwards_->Stop();
    if (flight_) flight_->Stop();
  }

 protected:
  void DoDestroy() override {
    // The loop goes over the addresses of the members, so the reset clears the members themselves
    // and a second pass finds nothing to destroy.
    for (auto* a : {&forwards_, &flight_})
      if (*a) {
        (*a)->Destroy();
        a->reset();
      }
    BaseAnimation::DoDestroy();
  }

 private:
  void Follow(const AnimationPtr& inner, bool undo) {
    if (!inner) {
      OnCompleted();
      return;
    }
    // This animation owns the inner one, which owns the callback; a strong pointer here would
    // close a cycle and keep all three alive.
    std::weak_ptr<BaseAnimation> weak = weak_from_this();
    // Added before the inner animation starts, so that a completion during Start or Undo is not
    // missed.
    inner->OnCompletedCallback.Add([weak](BaseAnimation*) {
      if (auto self = weak.lock(); self && !self->Completed() && !self->IsDestroyed()) self->OnCompleted();
    });
    if (undo)
      inner->Undo();
    else
      inner->Start();
  }

  AnimationPtr forwards_;
  BaseAction::ActionPtr reward_;
  HeadlessStreakAnimationFactory::CardFlights flights_;
  AnimationPtr flight_;
};

}  // namespace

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

// Animations made earlier keep their own copies of the log pointer and the flight maker; clearing
// them here affects only later ones.
void HeadlessStreakAnimationFactory::Destroy() {
  cardFlights_ = nullptr;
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
    // The effect captures the log and a weak action, not the factory, so it can run after the
    // factory has gone. If the action has gone by then, nothing is logged.
    std::weak_ptr<StreakAction> weak = streak;
    effects.onStart = [log, weak] {
      auto a = weak.lock();
      if (!a || !log) return;
      if (auto reward = a->GetSubActionByType(CardActionTypes::STREAK_CARD_REWARD)) log->AddAction(reward);
    };
    auto forwards = std::make_shared<NextFrameAnimation>(CardList{}, std::move(effects), host_);
    BaseAction::ActionPtr reward = streak->GetSubActionByType(CardActionTypes::STREAK_CARD_REWARD);
    // Only a card action is kept for the undo's flight; any other reward is dropped, and the undo
    // then completes at once.
    if (!std::dynamic_pointer_cast<CardAction>(reward)) reward.reset();
    return std::make_shared<TakeCardsAndChangePurposeAnimation>(std::move(forwards), std::move(reward), cardFlights_);
  } else if (streak && streak->type == StreakActionTypes::TAKE_COINS_AND_CHANGE_PURPOSE) {
    std::weak_ptr<RadevoStreakManager> manager = streakManager_;
    std::weak_ptr<StreakAction> weak = streak;
    effects.onStart = [manager, weak] {
      auto a = weak.lock();
      auto m = manager.lock();
      if (!a || !m) return;
      if (const auto* data = a->DataAs<AnimationOfChangingPurposeData>()) m->TakeCoinsReward(a->previousPurpose, *data);
    };
  }
  // Steps without a reward, and actions that are not streak actions, get here with no effects.
  return std::make_shared<NextFrameAnimation>(CardList{}, std::move(effects), host_);
}

// ---- the streak star meter ---------------------------------------------------------------------

float FillStreakStarAnimation::Fraction(int32_t collected, int32_t total) {
  // 2 of 5 gives 0.4. A total of 0 would divide by zero, and a negative count is taken as 0. There
  // is no upper cap, so collected must not exceed total if the fill is to stay within 1.
  if (total <= 0) return 0;
  return float(std::max(collected, 0)) / float(total);
}

// weak_from_this works only on an animation owned by a shared pointer, so make these with
// make_shared, as the factory does.
std::function<void()> FillStreakStarAnimation::CompleteLater() {
  std::weak_ptr<BaseAnimation> weak = weak_from_this();
  return [weak] {
    if (auto self = weak.lock(); self && !self->IsDestroyed()) self->OnCompleted();
  };
}

void FillStreakStarAnimation::OnInitialStart() {
  if (!manager_) {
    OnCompleted();
    return;
  }
  // For 3 of 5 the meter is set to 0.4 and then grows to 0.6, whatever it showed before.
  manager_->SetFill(Fraction(std::max(collected_ - 1, 0), total_));
  manager_->ShowFill(Fraction(collected_, total_), CompleteLater());
}

void FillStreakStarAnimation::Undo() {
  BaseAnimation::Undo();
  if (!manager_) {
    OnCompleted();
    return;
  }
  // Moves from the fill shown now, without a jump: undoing step 3 of 5 goes to 0.4.
  manager_->ShowFill(Fraction(std::max(collected_ - 1, 0), total_), CompleteLater());
}

void FillStreakStarAnimation::DoDestroy() {
  manager_ = nullptr;
  BaseAnimation::DoDestroy();
}

void ClearStreakStarAnimation::OnInitialStart() {
  if (!manager_) {
    OnCompleted();
    return;
  }
  std::weak_ptr<BaseAnimation> weak = weak_from_this();
  // Copied because DoDestroy clears manager_; the callback uses the copy only after finding the
  // animation alive.
  IStreakStarMeter* meter = manager_;
  manager_->Hide([weak, meter] {
    auto self = weak.lock();
    if (!self || self->IsDestroyed()) return;
    // Emptied only once hidden, so the fill is not seen dropping to zero.
    meter->SetFill(0);
    self->OnCompleted();
  });
}

void ClearStreakStarAnimation::Undo() {
  BaseAnimation::Undo();
  if (!manager_) {
    OnCompleted();
    return;
  }
  // Clearing took away the whole fill, so the undo returns to the full count, not one step less: 4
  // of 5 comes back as 0.8.
  manager_->ShowFill(Fraction(collected_, total_), CompleteLater());
}

AnimationPtr StreakAnimationFactory::CreateAnimationByAction(const BaseAction::ActionPtr& action) {
  if (auto* streak = dynamic_cast<StreakAction*>(action.get())) {
    // The fill is counted from the purpose carried by the action, not from the live streak, so a
    // later change of the streak does not alter it.
    const auto collected = static_cast<int32_t>(streak->currentPurpose.completed.size());
    const int32_t total = streak->currentPurpose.steps;
    if (streak->type == StreakActionTypes::FILL_STAR)
      return std::make_shared<FillStreakStarAnimation>(starMeter_, collected, total);
    if (streak->type == StreakActionTypes::CLEAN_STAR)
      return std::make_shared<ClearStreakStarAnimation>(starMeter_, collected, total);
  }
  if (others_) return others_->CreateAnimationByAction(action);
  // With no inner factory the caller still gets an animation, not a null pointer.
  return std::make_shared<DummyAnimation>();
}

void StreakAnimationFactory::Destroy() {
  // Star animations made after this get no meter and complete at once.
  starMeter_ = nullptr;
  if (others_) others_->Destroy();
}

}  // namespace Tillbrook::Game
