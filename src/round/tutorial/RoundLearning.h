#pragma once
// The tutorial of one round of the card game. At the start of the round the manager decides what
// the round may teach and makes one learning behaviour per such knowledge; a behaviour that sees
// its moment asks to show its tip and the manager approves or refuses: tips appear only while the
// round's HUD is on screen and the tutorial runs, a tip that is not multi-use shows at most once a
// round, and of the stackable tips one at a time. An approved tip is a LearningActions on the
// round's action queue, which the learning queue turns into a tip on screen. When the round
// reaches its final win or lose animation the tips still shown are taken away and the rules record
// what was taught.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/BaseAction.h"
#include "data/Knowledge.h"
#include "game/mechanics/Mechanics.h"
#include "game/table/BaseCard.h"
#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"
#include "round/animation/BaseAnimationManager.h"
#include "round/endround/RoundLearningView.h"
#include "services/AnalyticsEvent.h"
#include "tutorial/LearningActions.h"
#include "tutorial/Tips.h"
#include "ui/views/AnimationHost.h"

namespace Tillbrook::Game {

class ActionManager;
class CardAction;
class CardStorage;
class CardsAnimationManager;
class GameSessionModel;
class LearningRules;
class MechanicsManager;
class OpenDeckManager;
class StreakAction;
class StreakAnimationManager;
class UnlockedCardManager;
class BaseLearningBehavior;
class LearningOfGamePlayAnimationFactory;

// What the round's tutorial reads of the round; the round's screen fills it (RoundLearningMaker).
struct RoundLearningContext {
  ActionManager* actions = nullptr;
  std::shared_ptr<IUndoManager> undo;
  // Hosts the waits of the timed behaviours (game time) and the tips' routines.
  RoutineHostHandle host;
  std::shared_ptr<CardsAnimationManager> cardQueue;
  std::shared_ptr<StreakAnimationManager> streakQueue;
  std::shared_ptr<CardStorage> cards;
  std::shared_ptr<UnlockedCardManager> unlocked;
  std::shared_ptr<OpenDeckManager> openDeck;
  std::shared_ptr<MechanicsManager> mechanics;
  std::shared_ptr<GameSessionModel> session;
  std::shared_ptr<LearningRules> rules;
  std::function<bool()> hudShown;
  std::function<bool()> wildCardButtonInited, undoButtonInited, extraCardsButtonInited;
  // Coins kept aside during the round.
  std::function<int32_t()> pendingCoins;
  std::function<int32_t()> currentGladeId;
  std::function<int32_t()> completedLevels;
  std::function<int32_t(std::string_view)> cohort;
  std::function<void(const Corvanta::Analytics::HACustomEvent&)> send;
};

// Where the round's tips are drawn and what they point at; the round's screen fills it.
struct RoundTipPlaces {
  enum class Hud { CoinsAnchor, StreakMeter, OpenDeck, WildCardButton, UndoButton, ExtraCardsButton };
  std::shared_ptr<TutorialFactory> tips;
  // The HUD's overlay: the container of every tip.
  Platform::Handle<Platform::SceneObject> overlay;
  std::function<Platform::SceneObject*(Hud)> hud;
  // Where a card of the table is on the screen, in pixels; none for a card without a view.
  std::function<std::optional<Platform::Vector2>(const BaseCard&)> screenPointOf;
  // Where a point of the table's world is on the screen, in pixels.
  std::function<std::optional<Platform::Vector2>(Platform::Vector3)> screenPointOfWorld;
  // A look-alike of the card that takes no part in the round, drawn on top; none without views.
  std::function<CardPtr(const BaseCard&, bool blank)> makePhantom;
  // Touches anywhere on the screen (the touch module's screen-space touches).
  Platform::Event<Platform::SceneObject*, Platform::Vector3>* touches = nullptr;
};

class LearningAnimationManager : public BaseAnimationManager<LearningActions> {
 public:
  using BaseAnimationManager::BaseAnimationManager;
};

class RadevoGameLearningManager : public ILearningManager, public IRoundLearning {
 public:
  RadevoGameLearningManager(RoundLearningContext context, RoundTipPlaces places);
  ~RadevoGameLearningManager() override;

  // IRoundLearning
  void StartLearning() override;
  void HideTips() override;
  void ShowHiddenTips() override;
  void Destroy() override;
  Platform::Event<const std::string&>* StepCompleted() override { return &stepCompleted_; }

  void Pause() { isRunning_ = false; }
  void Resume() { isRunning_ = true; }
  void DetectTouchScreen() override;
  void AddedAction(const BaseAction::ActionPtr& action);
  void UndoAction(const BaseAction::ActionPtr& action);
  bool TryToComplete(const BaseAction::ActionPtr& action);
  void GotRequestToShowTip(BaseLearningBehavior* behaviour, const BaseAction::ActionPtr& action, Knowledge knowledge);
  void GotRequestToHideTip(BaseLearningBehavior* behaviour, const BaseAction::ActionPtr& action, Knowledge knowledge);
  void ForceHide(BaseLearningBehavior* behaviour);
  // An approved tip that had nothing to show: it holds no lock, is not counted as shown, and its
  // behaviour may ask again.
  void TipNotShown(const LearningActions& action);
  Mechanics GetFirstMechanic() const;

  // The round's knowledge list, as StartLearning built it.
  const std::vector<Knowledge>& RoundKnowledge() const { return knowledge_; }
  const std::vector<std::unique_ptr<BaseLearningBehavior>>& Behaviors() const { return behaviors_; }
  Knowledge LockedKnowledge() const { return lockedKnowledge_; }
  const std::vector<Knowledge>& StartedKnowledge() const { return listOfStartedKnowledge_; }
  bool IsRunning() const { return isRunning_; }
  bool IsCompleted() const { return completed_; }
  const std::shared_ptr<LearningAnimationManager>& animationManager() const { return learningAnimationManager_; }

 private:
  void InitBehaviors();
  void StopListening();

  RoundLearningContext context_;
  RoundTipPlaces places_;
  std::shared_ptr<LearningOfGamePlayAnimationFactory> animationFactory_;
  std::shared_ptr<LearningAnimationManager> learningAnimationManager_;
  std::vector<std::unique_ptr<BaseLearningBehavior>> behaviors_;
  std::vector<Knowledge> knowledge_;
  Knowledge lockedKnowledge_ = Knowledge::NONE;
  std::vector<Knowledge> listOfStartedKnowledge_;
  bool isRunning_ = false;
  bool completed_ = false;
  bool listening_ = false;
  Platform::Event<const std::string&> stepCompleted_;
  bool destroyed_ = false;
  uint64_t cardListener_ = 0, fxListener_ = 0, learningListener_ = 0;
  Platform::Subscription undoSubscription_;
};

}  // namespace Tillbrook::Game
