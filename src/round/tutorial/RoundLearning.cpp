/*
 * Decides which learning tips a round shows and records what the player has been taught.
 * StartLearning gathers the knowledge for the level, starts the animation queue, listens to the
 * action log and makes the behaviours. Logged and undone actions and touches are passed on to the
 * behaviours, whose requests come back through GotRequestToShowTip and GotRequestToHideTip and
 * become learning actions in the same log. The list of started knowledge stops repeats, and the
 * locked knowledge keeps stackable tips from overlapping. A final win or lose animation ends the
 * learning; Destroy tears it down.
 */
#include "round/tutorial/RoundLearning.h"

#include <algorithm>

#include "core/ActionManager.h"
#include "game/learning/LearningRules.h"
#include "game/table/CardAction.h"
#include "game/table/GameSessionModel.h"
#include "round/tutorial/LearningBehaviors.h"
#include "round/tutorial/RoundTipAnimations.h"
#include "tutorial/TutorialEvents.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {

RadevoGameLearningManager::RadevoGameLearningManager(RoundLearningContext context, RoundTipPlaces places)
    : context_(std::move(context)), places_(std::move(places)) {
  // Made before the animation manager, which is built on it.
  animationFactory_ = std::make_shared<LearningOfGamePlayAnimationFactory>(this, context_, places_);
  learningAnimationManager_ = std::make_shared<LearningAnimationManager>(context_.undo, animationFactory_);
  animationFactory_->SetOnNotShown([this](const LearningActions& action) { TipNotShown(action); });
  learningAnimationManager_->onNotifierOfAnimationComplete.Add([this](const BaseAction::ActionPtr& action) {
    if (action && !destroyed_) stepCompleted_.Invoke(action->type);
  });
}

// Takes back what GotRequestToShowTip noted for a tip that turned out to have nothing to show: the
// lock is freed, one start is forgotten and the behaviour may ask again.
void RadevoGameLearningManager::TipNotShown(const LearningActions& action) {
  const Knowledge k = action.knowledge;
  if (k == Knowledge::NONE || completed_ || destroyed_) return;
  if (lockedKnowledge_ == k) lockedKnowledge_ = Knowledge::NONE;
  // A multi-use knowledge can be listed several times, so only its latest start is erased. For {A,
  // B, A} the reverse search stops at the last A; base() alone would point one past it, hence
  // std::next first, which leaves {A, B}.
  if (auto it = std::find(listOfStartedKnowledge_.rbegin(), listOfStartedKnowledge_.rend(), k);
      it != listOfStartedKnowledge_.rend())
    listOfStartedKnowledge_.erase(std::next(it).base());
  for (auto& b : behaviors_)
    if (b->KindOfKnowledge() == k) b->NotShown();
}

RadevoGameLearningManager::~RadevoGameLearningManager() { Destroy(); }

Mechanics RadevoGameLearningManager::GetFirstMechanic() const {
  return context_.session ? context_.session->ActiveTutorialMechanicType : Mechanics::NONE;
}

void RadevoGameLearningManager::StartLearning() {
  if (destroyed_ || !context_.actions || !context_.rules) return;
  ActionManager& log = *context_.actions;
  // Ahead of the learning queue: the behaviours hear of every tip shown and closed (a closed hint
  // restarts the waits of the repeated ones).
  learningListener_ = log.AddListenerOfAdding<LearningActions>([this](const BaseAction::ActionPtr& a) { AddedAction(a); });
  const int32_t level = context_.session ? context_.session->globalLevelId : 0;
  context_.rules->StartStepByLevel(level);
  knowledge_ = context_.rules->GetCommonRadevoKnowledge(GetFirstMechanic());
  knowledge_.push_back(Knowledge::RADEVO_USE_BOOSTERS_MORE);
  if (context_.currentGladeId && context_.currentGladeId() <= 2) {
    knowledge_.push_back(Knowledge::RADEVO_NEXT_CARD);
    knowledge_.push_back(Knowledge::RADEVO_GET_CARD_FROM_DECK_MORE);
  }
  for (Knowledge k : context_.rules->GetActualKnowledge(level)) knowledge_.push_back(k);
  learningAnimationManager_->Init(log);
  learningAnimationManager_->Start();
  // Needs the whole knowledge list, so it follows the last push_back.
  animationFactory_->PrepareAnimations(knowledge_);
  cardListener_ = log.AddListenerOfAdding<CardAction>([this](const BaseAction::ActionPtr& a) { AddedAction(a); });
  fxListener_ = log.AddListenerOfAdding<FXAction>([this](const BaseAction::ActionPtr& a) { AddedAction(a); });
  if (context_.undo)
    undoSubscription_ = context_.undo->OnUndoAction.Subscribe([this](const BaseAction::ActionPtr& a) { UndoAction(a); });
  listening_ = true;
  // Runs while isRunning_ is still false, so a request raised during the set-up is dropped by
  // GotRequestToShowTip.
  InitBehaviors();
  // The first level's "tutorialStart" is sent by the level's start, once.
  isRunning_ = true;
}

void RadevoGameLearningManager::InitBehaviors() {
  for (Knowledge k : knowledge_) {
    auto behaviour = MakeLearningBehavior(k, context_);
    if (!behaviour) continue;
    behaviour->OnActionOfShowingWasDetected.Add(
        [this](BaseLearningBehavior* b, BaseAction::ActionPtr a, Knowledge kn) { GotRequestToShowTip(b, a, kn); });
    behaviour->OnActionOfHidingWasDetected.Add(
        [this](BaseLearningBehavior* b, BaseAction::ActionPtr a, Knowledge kn) { GotRequestToHideTip(b, a, kn); });
    behaviors_.push_back(std::move(behaviour));
  }
}

void RadevoGameLearningManager::GotRequestToShowTip(BaseLearningBehavior* behaviour, const BaseAction::ActionPtr& action,
                                                    Knowledge knowledge) {
  if (!behaviour || completed_ || destroyed_) return;
  // Without a hudShown callback the HUD counts as shown.
  if ((context_.hudShown && !context_.hudShown()) || !isRunning_) return;
  const bool started =
      std::find(listOfStartedKnowledge_.begin(), listOfStartedKnowledge_.end(), knowledge) != listOfStartedKnowledge_.end();
  if (started && !behaviour->Multiusable()) return;
  const bool stackable = context_.rules && context_.rules->IsStackableKnowledge(knowledge);
  // One stackable tip at a time: while the lock is held, even a multi-use knowledge cannot ask
  // again for itself. Knowledge that is not stackable passes beside it.
  if (stackable && lockedKnowledge_ != Knowledge::NONE) return;
  // Approval, lock and list entry all come before the action is added: should adding it lead
  // straight back to TipNotShown, there is already something to undo.
  behaviour->Approve();
  if (stackable) lockedKnowledge_ = knowledge;
  listOfStartedKnowledge_.push_back(knowledge);
  if (action && context_.actions) context_.actions->AddAction(action);
  if (context_.send) context_.send(LearningEvent(knowledge, context_.session ? context_.session->globalLevelId : 0));
}

void RadevoGameLearningManager::GotRequestToHideTip(BaseLearningBehavior*, const BaseAction::ActionPtr& action,
                                                    Knowledge knowledge) {
  if (destroyed_) return;
  if (lockedKnowledge_ == knowledge) lockedKnowledge_ = Knowledge::NONE;
  // Only started knowledge is saved as learnt, though the hide action is added either way. The
  // entry stays in the list, so a tip that is not multi-use does not come back this round.
  if (std::find(listOfStartedKnowledge_.begin(), listOfStartedKnowledge_.end(), knowledge) != listOfStartedKnowledge_.end() &&
      context_.rules)
    context_.rules->SaveByLevelCompletion(knowledge);
  if (action && context_.actions) context_.actions->AddAction(action);
}

void RadevoGameLearningManager::ForceHide(BaseLearningBehavior* behaviour) {
  if (!behaviour) return;
  const Knowledge k = behaviour->KindOfKnowledge();
  if (std::find(listOfStartedKnowledge_.begin(), listOfStartedKnowledge_.end(), k) != listOfStartedKnowledge_.end())
    GotRequestToHideTip(behaviour, behaviour->GetHideAction(), k);
}

void RadevoGameLearningManager::DetectTouchScreen() {
  if (completed_ || destroyed_) return;
  // A copy: a behaviour's hide may change nothing of the list, but the walk stays safe.
  std::vector<BaseLearningBehavior*> all;
  for (auto& b : behaviors_) all.push_back(b.get());
  for (BaseLearningBehavior* b : all) b->OnScreenTouched();
}

void RadevoGameLearningManager::AddedAction(const BaseAction::ActionPtr& action) {
  if (!action || completed_ || destroyed_) return;
  // The final animation ends the learning and is not passed to the behaviours.
  if (TryToComplete(action)) return;
  std::vector<BaseLearningBehavior*> all;
  for (auto& b : behaviors_) all.push_back(b.get());
  for (BaseLearningBehavior* b : all) b->OnAddedAction(action);
}

void RadevoGameLearningManager::UndoAction(const BaseAction::ActionPtr& action) {
  if (!action || completed_ || destroyed_) return;
  std::vector<BaseLearningBehavior*> all;
  for (auto& b : behaviors_) all.push_back(b.get());
  for (BaseLearningBehavior* b : all) b->OnUndoAction(action);
}

bool RadevoGameLearningManager::TryToComplete(const BaseAction::ActionPtr& action) {
  if (!action || (action->type != FXAction::FINAL_WIN_ANIMATION && action->type != FXAction::FINAL_LOSE_ANIMATION)) return false;
  for (auto& b : behaviors_) {
    // Must come before StopListening and the flags below, so the hide actions still reach the
    // listeners. It calls the hide handler directly, so clearing the events afterwards loses
    // nothing.
    ForceHide(b.get());
    b->OnActionOfShowingWasDetected.Clear();
    b->OnActionOfHidingWasDetected.Clear();
  }
  StopListening();
  completed_ = true;
  isRunning_ = false;
  // Follows the forced hides, because they save their knowledge through the same rules.
  if (context_.rules) context_.rules->FinishStep();
  return true;
}

void RadevoGameLearningManager::StopListening() {
  // Both completion and Destroy come here; the second call does nothing.
  if (!listening_) return;
  listening_ = false;
  if (ActionManager* log = context_.actions) {
    log->RemoveListenerOfAdding(typeid(CardAction), cardListener_);
    log->RemoveListenerOfAdding(typeid(FXAction), fxListener_);
    log->RemoveListenerOfAdding(typeid(LearningActions), learningListener_);
  }
  cardListener_ = fxListener_ = learningListener_ = 0;
  undoSubscription_.Reset();
}

void RadevoGameLearningManager::HideTips() {
  // Leaves the lock and the started list as they are, so hiding tips this way does not count as
  // learning them.
  if (places_.tips) places_.tips->HideTips();
}

void RadevoGameLearningManager::ShowHiddenTips() {
  if (places_.tips) places_.tips->ShowHiddenTips();
}

void RadevoGameLearningManager::Destroy() {
  if (destroyed_) return;
  for (auto& b : behaviors_) {
    // Cleared before the behaviour's own Destroy, so a request raised while it shuts down goes
    // nowhere and, unlike at completion, no knowledge is saved.
    b->OnActionOfShowingWasDetected.Clear();
    b->OnActionOfHidingWasDetected.Clear();
    b->Destroy();
  }
  behaviors_.clear();
  if (learningAnimationManager_) learningAnimationManager_->Destroy();
  if (animationFactory_) animationFactory_->Destroy();
  StopListening();
  isRunning_ = false;
  destroyed_ = true;
}

}  // namespace Tillbrook::Game
