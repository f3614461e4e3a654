/*
 * Turns completed streak purposes into steps of a phased bar and pays points when a step finishes
 * a phase. Init clears the state, picks the phases, builds the bar and listens for streak actions,
 * effect actions and undo. OnAddedAction moves steps and points forward and OnUndoAction moves
 * them back by the mirrored test, so a change to one needs the same change in the other. Both
 * reach the bar through the callbacks in views_, which may be unset. Apart from the counting, two
 * tips are queued once the opened cards have turned, and their callbacks report what the player
 * has learned.
 */
#include "events/squirrel/SquirrelStreakGame.h"

#include <algorithm>

#include "core/KeepUnit.h"
#include "data/ProfileSubRecords.h"
#include "events/squirrel/SquirrelInLevelViews.h"
#include "events/squirrel/SquirrelMarketManager.h"
#include "game/table/CardAction.h"
#include "game/table/GameSessionModel.h"
#include "game/table/IUndoManager.h"
#include "platform/codec/Rounding.h"
#include "round/animation/RoundAnimationManagers.h"
#include "round/endround/StreakAction.h"
#include "tutorial/LearningActions.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {

namespace {
// Adding and undoing both ask this test, which keeps the two sides agreed on which actions are
// worth a step.
bool IsPurposeCompletion(const std::string& type) {
  return type == StreakActionTypes::TAKE_COINS_AND_CHANGE_PURPOSE || type == StreakActionTypes::TAKE_CARDS_AND_CHANGE_PURPOSE;
}
}  // namespace

// A null config is replaced by a default one, so the other methods read _config and _viewConfig
// without checking them.
SquirrelStreakGameManager::SquirrelStreakGameManager(std::weak_ptr<SquirrelMarketManager> manager,
                                                     std::shared_ptr<const SquirrelMarketConfig> config,
                                                     std::shared_ptr<const SquirrelMarketViewConfig> viewConfig)
    : manager_(std::move(manager)),
      _config(config ? std::move(config) : std::make_shared<SquirrelMarketConfig>()),
      _viewConfig(viewConfig ? std::move(viewConfig) : std::make_shared<SquirrelMarketViewConfig>()) {}

// The qualified name makes plain that this class's own Destroy runs: during destruction a virtual
// call would not reach a derived override.
SquirrelStreakGameManager::~SquirrelStreakGameManager() { SquirrelStreakGameManager::Destroy(); }

// Starting with Destroy lets a second Init run without doubling the listeners or leaving the
// former bar in the scene.
void SquirrelStreakGameManager::Init(const LiveOpsRoundContext& context) {
  Destroy();
  context_ = context;
  collectedItems_ = context.collectedPoints;
  _inited = true;
  _overGoalStreaks.clear();
  _points = 0;
  const auto manager = manager_.lock();
  // The level is counted before the phases are chosen below. The lookup subtracts one to get a
  // zero-based index: a record reading 1 after this call gives index 0.
  if (manager) manager->IncreasePlayedGamesCount();
  if (const GameSessionModel* session = context.gameSessionModel.get()) {
    // With a reward multiplier of 1.5 and a bet of 2, each phase reward is later multiplied by 3.
    _currentMultiplier = session->rewardMultiplier * static_cast<float>(session->bet);
    const SquirrelMarketData* record = manager ? manager->Record() : nullptr;
    // The pro index starts at 0 one level above the configured start: with 5 levels in the top and
    // a start of 3, it is 5 - 3 - 1 = 1.
    if (manager && record && manager->IsProPhaseActive())
      _phases = _config->GetProgressProPhases(record->LevelsAmountInTheTop - _config->ExtraGoalsStartsFromLevelsInTheTop - 1);
    else
      _phases = _config->GetProgressPhases(record ? record->AmountPlayedGames - 1 : 0);
  }
  const SquirrelMarketData* shown = manager ? manager->Record() : nullptr;
  const bool pro = manager && manager->IsProPhaseActive();
  const std::string item = manager && shown ? manager->ViewConfig().GetCurrentItemType(*shown) : std::string();
  if (SquirrelGameProgressView* bar =
          SquirrelGameProgressView::Create(context.viewsParent, _phases, _currentMultiplier, pro, item)) {
    _gameProgressView = Platform::SceneObject::HandleOf(bar);
    bar->ShowPoints(0, collectedItems_);
    auto handle = _gameProgressView;
    // collectedItems_ is read when the callback runs, not captured now, so the points must be
    // updated before pointAdded is called.
    views_.pointAdded = [this, handle](int32_t points) {
      if (SquirrelGameProgressView* v = handle.get()) v->ShowPoints(points, collectedItems_);
    };
    // One function serves both directions because it receives the resulting step count, not a
    // difference.
    views_.pointRemoved = views_.pointAdded;
    views_.sad = [handle] {
      if (SquirrelGameProgressView* v = handle.get()) v->OnInterruptedStreakProgress();
    };
    views_.joy = [handle] {
      if (SquirrelGameProgressView* v = handle.get()) v->OnVictoryAnimation();
    };
  }
  if (ActionManager* queue = context.actionManager) {
    streakListener_ =
        queue->AddListenerOfAdding<StreakAction>([this](const BaseAction::ActionPtr& action) { OnAddedAction(action); });
    fxListener_ = queue->AddListenerOfAdding<FXAction>([this](const BaseAction::ActionPtr& action) { OnAddedAction(action); });
  }
  if (context.undoManager) context.undoManager->OnUndoAction.Add(this, &SquirrelStreakGameManager::OnUndoAction);
}

bool SquirrelStreakGameManager::IsAvailable() const {
  const auto manager = manager_.lock();
  return manager && manager->IsGameManagerAvailable();
}

// The listeners and the undo hook are removed while context_ still holds the queue and the undo
// manager; clearing context_ first would leave them registered with a pointer to this game. The
// step count and the collected points are left as they are.
void SquirrelStreakGameManager::Destroy() {
  if (ActionManager* queue = context_.actionManager) {
    if (streakListener_) queue->RemoveListenerOfAdding(typeid(StreakAction), streakListener_);
    if (fxListener_) queue->RemoveListenerOfAdding(typeid(FXAction), fxListener_);
  }
  streakListener_ = fxListener_ = 0;
  if (context_.undoManager) context_.undoManager->OnUndoAction.Remove(this, &SquirrelStreakGameManager::OnUndoAction);
  cardsOpened_.Reset();
  context_ = LiveOpsRoundContext{};
  views_ = {};
  if (Platform::SceneObject* bar = _gameProgressView.get() ? &_gameProgressView.get()->gameObject() : nullptr)
    Platform::SceneObject::Destroy(bar);
  _gameProgressView = {};
}

std::optional<Currency> SquirrelStreakGameManager::TryChangeItemsCountOnStreak(float) {
  if (!IsAvailable()) return std::nullopt;
  return Currency(collectedItems_, collectedItems_ + 1);
}

std::string SquirrelStreakGameManager::GetStreakIconName() const { return _viewConfig->StreakIconName; }

// Rounding half to even is symmetric around zero, so an undo takes back exactly what was added:
// 1.5 × 5 = 7.5 adds 8, and 1.5 × -5 = -7.5 takes 8 away. If the rounding yields no value, the
// total stays unchanged.
void SquirrelStreakGameManager::AddCollectedItems(int32_t points) {
  const auto rounded = Platform::RoundHalfEvenToInt32(static_cast<double>(_currentMultiplier) * static_cast<double>(points));
  collectedItems_ += rounded ? *rounded : 0;
}

// Compares addresses and does not look into the action, so the undo has to deliver the same object
// that was added.
bool SquirrelStreakGameManager::IsOverGoal(const BaseAction* action) const {
  return std::find(_overGoalStreaks.begin(), _overGoalStreaks.end(), action) != _overGoalStreaks.end();
}

void SquirrelStreakGameManager::OnAddedAction(const BaseAction::ActionPtr& action) {
  if (!action || !IsAvailable()) return;
  if (auto* streak = dynamic_cast<StreakAction*>(action.get())) {
    if (IsPurposeCompletion(action->type)) {
      // The test uses the count before this step. The step that completes the last phase is
      // therefore still counted and paid, and the ones after it go to the over-goal list.
      if (IsLastPhaseComplete(_phases, _points)) {
        _overGoalStreaks.push_back(action.get());
        return;
      }
      ++_points;
      const PhaseData* phase = PhaseOfPoints(_phases, _points);
      // Pays on the crossing alone: for a phase that is complete from 5 points on, the step from 4
      // to 5 pays and a later step inside it does not.
      if (phase && !phase->IsPhaseCompleted(_points - 1) && phase->IsPhaseCompleted(_points))
        AddCollectedItems(phase->RewardCount);
      if (views_.pointAdded) views_.pointAdded(_points);
    } else if (action->type == StreakActionTypes::CLEAN_ALL) {
      const StreakPurposeState& interrupted = streak->previousPurpose;
      // Three of four steps done is exactly 0.75 and counts as nearly done; three of five is 0.6
      // and does not. The check on steps also prevents a division by zero.
      const bool nearlyDone = interrupted.steps > 0 &&
                              static_cast<float>(interrupted.completed.size()) / static_cast<float>(interrupted.steps) >= 0.75f;
      if (nearlyDone && !IsLastPhaseComplete(_phases, _points) && views_.sad) views_.sad();
    }
    return;
  }
  // Streak actions have returned above, so this is reached by the effect listener's actions. The
  // points the round started with count as collected too.
  if (action->type == FXAction::FINAL_WIN_ANIMATION && collectedItems_ > 0 && views_.joy) views_.joy();
}

void SquirrelStreakGameManager::OnUndoAction(const BaseAction::ActionPtr& action) {
  if (!action || !dynamic_cast<StreakAction*>(action.get()) || !IsPurposeCompletion(action->type)) return;
  // An over-goal streak changed neither steps nor points, so forgetting it is the whole undo.
  if (IsOverGoal(action.get())) {
    _overGoalStreaks.erase(std::find(_overGoalStreaks.begin(), _overGoalStreaks.end(), action.get()));
    return;
  }
  if (_points < 1) return;
  const PhaseData* phase = PhaseOfPoints(_phases, _points);
  // Looked up before _points drops, so it finds the phase that the adding side found. Going from 5
  // back to 4 takes away the reward that the step from 4 to 5 paid.
  if (phase && phase->IsPhaseCompleted(_points) && !phase->IsPhaseCompleted(_points - 1)) AddCollectedItems(-phase->RewardCount);
  --_points;
  if (views_.pointRemoved) views_.pointRemoved(_points);
}

// The names returned are the action types under which QueueTips queues the tips, so the two must
// stay the same.
std::vector<std::string> SquirrelStreakGameManager::GetActions() const {
  std::vector<std::string> out;
  const auto manager = manager_.lock();
  if (!manager || !IsAvailable()) return out;
  if (!manager->HasKnowledge(Knowledge::SQUIRREL_MARKET_STREAK_METER)) out.emplace_back(SquirrelStreakTipTypes::STREAK_METER);
  if (!manager->HasKnowledge(Knowledge::SQUIRREL_MARKET_PROGRESS_BAR)) out.emplace_back(SquirrelStreakTipTypes::PROGRESS_BAR);
  return out;
}

void SquirrelStreakGameManager::ShowAnimationAfterCardsOpened() {
  const auto manager = manager_.lock();
  // The bar's knowledge alone decides, since its tip is the later of the two.
  if (!manager || !context_.actionManager || !IsAvailable() || manager->HasKnowledge(Knowledge::SQUIRREL_MARKET_PROGRESS_BAR))
    return;
  // The start is queued at once and plays after: the tips wait until the opened cards have turned,
  // so that they never point at a table still being dealt.
  const std::shared_ptr<CardsAnimationManager> cards = context_.cardsAnimationManager;
  if (!cards) {
    QueueTips();
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  // Other finished animations pass by without effect. Dropping the subscription after the first
  // match keeps a later one from queuing the tips again.
  cardsOpened_ = cards->onNotifierOfAnimationComplete.Subscribe([this, alive](const BaseAction::ActionPtr& action) {
    if (!alive.lock() || !action || action->type != CardActionTypes::PREPARE_OPENED_CARDS) return;
    QueueTips();
    cardsOpened_.Reset();
  });
}

void SquirrelStreakGameManager::QueueTips() {
  ActionManager* queue = context_.actionManager;
  if (!queue) return;
  // Both are queued while the bar is still to be learned: the meter's tip explains what the bar
  // counts, so it comes first again in a level left before the bar's tip was seen.
  const std::pair<Knowledge, const char*> tips[] = {
      {Knowledge::SQUIRREL_MARKET_STREAK_METER, SquirrelStreakTipTypes::STREAK_METER},
      {Knowledge::SQUIRREL_MARKET_PROGRESS_BAR, SquirrelStreakTipTypes::PROGRESS_BAR},
  };
  std::weak_ptr<bool> alive = alive_;
  for (const auto& [knowledge, type] : tips) {
    ShowTipToTargetData data;
    data.tipByKnowledge = knowledge;
    data.offsetZ = -1;
    // The queued data can outlive this game, so the callbacks hold a weak flag and test it before
    // using this.
    data.GetHintData = [this, alive](const std::string& t) { return alive.lock() ? GetHintData(t) : HintData{}; };
    const HintData hint = GetHintData(type);
    data.assetName = hint.hintTemplateName;
    data.target = hint.anchor;
    data.callback = [this, alive](Knowledge k) {
      if (alive.lock()) OnKnowledgeGot(k);
    };
    queue->AddAction(std::make_shared<LearningActions>(std::any(std::move(data)), knowledge, type, Priority::MAJOR));
  }
}

// Any type other than the bar's is treated as the streak meter's and leaves the anchor empty; the
// tip's factory then falls back to the HUD's meter.
HintData SquirrelStreakGameManager::GetHintData(const std::string& actionType) const {
  HintData hint;
  if (actionType == SquirrelStreakTipTypes::PROGRESS_BAR) {
    hint.hintTemplateName = _viewConfig->FtueProgressBarIntroducingTemplateName;
    // The frame goes round the whole bar, basket and steps: it is centred on the bar's middle.
    if (SquirrelGameProgressView* bar = _gameProgressView.get()) {
      Platform::SceneObject* middle = bar->gameObject().Find("Middle");
      hint.anchor = (middle ? middle : &bar->gameObject())->handle();
    }
  } else {
    // Anchored at the HUD's streak meter, which the round's tip places know.
    hint.hintTemplateName = _viewConfig->FtueStreakMeterIntroducingTemplateName;
  }
  return hint;
}

void SquirrelStreakGameManager::OnKnowledgeGot(Knowledge knowledge) {
  if (const auto manager = manager_.lock()) manager->LearnKnowledge(knowledge);
}

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(SquirrelStreakGame)
