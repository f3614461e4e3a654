/*
 * Leads the player through a tutorial duel stage by stage, and does nothing further in a regular
 * one once the constructor has set what is visible. TryShowTutorial begins the lesson, the
 * player's score brings the opponent in, the opponent's catching up pauses it, and timed waits
 * lead on to the countdown and the regular opponent. Tips and waits go onto the action queue as
 * learning actions, and the factories registered here turn the duel's own types into animations.
 * stage_ lets each score transition happen once, while alive_ and destroyed_ silence callbacks
 * that outlive the manager.
 */
#include "events/pvp/round/PvpCoreFtueManager.h"

#include "core/ActionManager.h"
#include "core/KeepUnit.h"
#include "events/pvp/round/FakeOpponentManager.h"
#include "events/pvp/round/PvpRoundStart.h"
#include "events/pvp/round/PvpScoreManager.h"
#include "game/cards/CardActionTypes.h"
#include "game/table/CardAction.h"
#include "game/table/CardStorage.h"
#include "game/table/GameSessionModel.h"
#include "game/table/UnlockedCardManager.h"
#include "platform/engine/Log.h"
#include "round/tutorial/RoundTipAnimations.h"
#include "tutorial/LearningActions.h"
#include "tutorial/Tips.h"
#include "ui/views/FXAction.h"
#include "ui/views/TimeIntervalAnimation.h"

namespace Tillbrook::Game {

namespace {
constexpr const char* kPvpCoreFtueManagerArea = "PvpCoreFtueManager";

// Both parameters are taken by value because the coroutine keeps them across the wait; a reference
// could dangle by the time the call is made.
Platform::Routine PvpCoreFtueManagerAfter(float seconds, std::function<void()> call) {
  co_await Platform::Seconds{seconds};
  if (call) call();
}

// ---- the lesson's steps on the learning queue ----

// The opponent's table comes into view: the stand-in picture goes, the table shows and its cards
// fly into place and open.
AnimationPtr OpponentScreen(LearningOfGamePlayAnimationFactory&, const LearningActions& action) {
  const auto* data = action.DataAs<PvpOpponentScreenData>();
  // Data of another type gives a DummyAnimation rather than a null pointer; the two factories
  // below do the same.
  if (!data) return std::make_shared<DummyAnimation>();
  if (auto* avatar = data->tutorialAvatar.get()) avatar->SetActive(false);
  return std::make_shared<ShowOpponentField>(data->field, data->table, data->routines, OpponentAnimationTimings::OfTheRound());
}

// A tip that ends only when its owner releases it: taps on it do nothing.
AnimationPtr LockingTip(LearningOfGamePlayAnimationFactory& factory, const LearningActions& action) {
  const auto* data = action.DataAs<ShowTipToTargetData>();
  if (!data) return std::make_shared<DummyAnimation>();
  // The action's data is read-only, so the lock flag is set on a copy made for this showing.
  ShowTipToTargetData settings = *data;
  settings.IsScreenLockable = true;
  TipWithHint* tip = factory.Tip(settings.assetName.c_str());
  auto animation = std::make_shared<ShowTipToTarget>(
      Platform::SceneObject::HandleOf(tip), factory.SpotOfObject(settings.target.get()), settings, factory.places().touches,
      factory.context().host, ShowTipToTarget::Ending::Never);
  if (tip) {
    // The component sits on the tip's own object, so FindScreenLockingTip can find it under the
    // overlay later. The template name is kept for the search in case the object's name differs.
    auto* lock = tip->gameObject().AddComponent<ScreenLockingTip>();
    lock->templateName = settings.assetName;
    // Held weakly so the component does not keep the animation alive; releasing after the
    // animation is gone does nothing.
    std::weak_ptr<ShowTipToTarget> weak = animation;
    lock->release = [weak] {
      if (auto a = weak.lock()) a->Hide();
    };
  }
  return animation;
}

AnimationPtr IntervalWithCallback(LearningOfGamePlayAnimationFactory& factory, const LearningActions& action) {
  const auto* data = action.DataAs<TimeIntervalCallbackAnimation::Data>();
  if (!data) return std::make_shared<DummyAnimation>();
  return std::make_shared<TimeIntervalCallbackAnimation>(*data, factory.context().host);
}

// Constructing these objects is what registers the factories, so each type has to be the same
// constant that the queued action carries.
const TipSteps::Registration kOpponentScreen(PvpLearningActionTypes::SHOW_PVP_OPPONENT_SCREEN, OpponentScreen);
const TipSteps::Registration kLockingTip(PvpLearningActionTypes::SHOW_AMD_LOCK_SCREEN_UNTIL_CALLBACK_HINT, LockingTip);
const TipSteps::Registration kInterval(PvpLearningActionTypes::TIME_INTERVAL_CALLBACK, IntervalWithCallback);
}  // namespace

// Matches by part of a name, so "TipA" also finds an object called "TipA(Clone)". An empty name is
// refused because it would match every tip, and a tip without a release function is passed over.
ScreenLockingTip* FindScreenLockingTip(Platform::SceneObject* overlay, const std::string& name) {
  if (!overlay || name.empty()) return nullptr;
  for (ScreenLockingTip* tip : overlay->GetComponentsInChildren<ScreenLockingTip>()) {
    if (!tip || !tip->release) continue;
    if (tip->gameObject().name().find(name) != std::string::npos || tip->templateName.find(name) != std::string::npos) return tip;
  }
  return nullptr;
}

PvpCoreFtueManager::PvpCoreFtueManager(Parts parts, Services services)
    : parts_(std::move(parts)), services_(std::move(services)) {
  // The lesson needs both a tutorial answer and a configuration. A missing isTutorial function
  // counts as a regular duel.
  tutorial_ = services_.isTutorial && services_.isTutorial() && services_.config;
  if (services_.isTutorial && services_.isTutorial() && !services_.config)
    Platform::Log::Error(kPvpCoreFtueManagerArea, "the tutorial duel has no configuration: it plays as a regular duel");
  stage_ = tutorial_ ? Stage::WaitingForOpening : Stage::Off;
  // The opponent's table shows outside the lesson; its stand-in picture only during it.
  if (auto* table = parts_.opponentTable.get()) table->SetActive(!tutorial_);
  if (auto* avatar = parts_.ftueOpponentAvatar.get()) avatar->SetActive(tutorial_);
}

PvpCoreFtueManager::~PvpCoreFtueManager() { Destroy(); }

const PvpCompetitionConfig& PvpCoreFtueManager::Config() const {
  // The empty configuration is static, so the returned reference stays valid when no configuration
  // was supplied.
  static const PvpCompetitionConfig kNone;
  return services_.config ? *services_.config : kNone;
}

std::function<void()> PvpCoreFtueManager::Later(void (PvpCoreFtueManager::*step)()) {
  std::weak_ptr<bool> alive = alive_;
  return [this, alive, step] {
    // alive is tested first: destroyed_ is a member and may be read only while the manager still
    // exists.
    if (!alive.lock() || destroyed_) return;
    (this->*step)();
  };
}

// Starts the lesson at most once, as the stage moves on at the first completed preparation. In a
// tutorial duel the answer is true for every action type, even when nothing is started and even in
// NormalPlay, until Destroy.
bool PvpCoreFtueManager::TryShowTutorial(const std::string& actionType) {
  if (!tutorial_ || destroyed_) return false;
  if (actionType == CardActionTypes::PREPARING_IS_COMPLETED && stage_ == Stage::WaitingForOpening) {
    // 1. The player's score first; the opponent does not play yet.
    stage_ = Stage::WaitingForPlayerScore;
    QueueTip(LearningActionTypes::SHOW_HINT, Knowledge::PVP_3_COMPETITION_PLAYER_SCORE, Config().FtuePlayerScoreHintTemplateName,
             parts_.playerScore);
    if (parts_.scoreManager)
      playerScoreHandler_ = parts_.scoreManager->OnPlayerScoreChanged.Add([alive = std::weak_ptr<bool>(alive_), this] {
        if (alive.lock()) OnPlayerScoreChanged();
      });
    // With a free-play score of 0 the opponent comes with the first drop, not before it.
  }
  return true;
}

void PvpCoreFtueManager::OnPlayerScoreChanged() {
  if (stage_ != Stage::WaitingForPlayerScore || !parts_.scoreManager) return;
  // The score only has to reach the threshold, so one drop may jump past it: with a FreePlayScore
  // of 500, 480 keeps waiting, while 500 and 540 both go on.
  if (parts_.scoreManager->PlayerCurrentScore() < Config().FreePlayScore) return;
  // 2. The opponent is introduced.
  parts_.scoreManager->OnPlayerScoreChanged.Remove(playerScoreHandler_);
  playerScoreHandler_ = 0;
  stage_ = Stage::OpponentRacing;
  // Learning stays paused through the following steps until StartRegularOpponent passes false.
  if (parts_.pauseLearning) parts_.pauseLearning(true);
  if (ActionManager* log = services_.actions)
    log->AddAction(
        std::make_shared<LearningActions>(std::any(kStepSeconds), Knowledge::NONE, FXAction::TIME_INTERVAL, Priority::MAJOR));
  QueueTip(LearningActionTypes::SHOW_HINT, Knowledge::PVP_4_COMPETITION_OPPONENT_START_PLAYING,
           Config().FtueOpponentStartPlayingHintTemplateName, parts_.bothScores);
  if (ActionManager* log = services_.actions) {
    PvpOpponentScreenData screen;
    screen.field.OpponentFieldManager = parts_.opponentFieldManager;
    // The cards are gathered now, when the step is queued, not when it plays. This class activates
    // the opponent only from the wait queued after it.
    if (parts_.opponentCardStorage) screen.field.CardOnField = parts_.opponentCardStorage->CopyCards(TypesOfCardPlaces::FIELD);
    if (parts_.unlockedCardManager) screen.field.OpenedCards = parts_.unlockedCardManager->GetAllOpenedCard();
    CardPtr top;
    // The top card of the open deck goes in last, after the cards the unlocked-card manager
    // reports.
    if (parts_.opponentCardStorage && parts_.opponentCardStorage->TryGetLastCard(TypesOfCardPlaces::OPEN_DECK, top))
      screen.field.OpenedCards.push_back(top);
    screen.table = parts_.opponentTable;
    screen.tutorialAvatar = parts_.ftueOpponentAvatar;
    screen.routines = services_.routines;
    log->AddAction(std::make_shared<LearningActions>(std::any(std::move(screen)),
                                                     Knowledge::PVP_5_COMPETITION_OPPONENT_SCREEN_INTRODUCING,
                                                     PvpLearningActionTypes::SHOW_PVP_OPPONENT_SCREEN, Priority::MAJOR));
  }
  // This wait has to stand ahead of the locking tip. That tip ends only on release, the release
  // comes when the opponent catches up, and the opponent is started from this wait; behind the
  // tip, the lesson would wait for itself.
  QueueWait(kStepSeconds, Later(&PvpCoreFtueManager::StartFastOpponent));
  // Points at the opponent's panel, or at the whole table when there is no panel.
  QueueTip(PvpLearningActionTypes::SHOW_AMD_LOCK_SCREEN_UNTIL_CALLBACK_HINT,
           Knowledge::PVP_5_COMPETITION_OPPONENT_SCREEN_INTRODUCING, Config().FtueOpponentScreenIntroducingHintTemplateName,
           parts_.opponentPanel.get() ? parts_.opponentPanel : parts_.opponentTable);
  // Subscribed before the fast opponent is started, so its first points are already seen.
  if (parts_.scoreManager)
    opponentScoreHandler_ = parts_.scoreManager->OnOpponentScoreChanged.Add([alive = std::weak_ptr<bool>(alive_), this] {
      if (alive.lock()) OnOpponentScoreChanged();
    });
}

void PvpCoreFtueManager::StartFastOpponent() {
  // 3. A fast opponent, a moment after its table has come.
  const PvpCompetitionConfig& c = Config();
  if (parts_.opponentManager) {
    parts_.opponentManager->SetSpeed(c.CoefSlowDownTutorialOpponent, c.CoefSpeedUpTutorialOpponent,
                                     c.DiffCardsToChangeTutorialOpponentSpeed);
    // The manager gets a clone, so the configuration keeps its own data.
    if (c.TutorialFastOpponentData) parts_.opponentManager->ChangeOpponentData(c.TutorialFastOpponentData->Clone());
  }
  // Captures the callback itself and not this, so the routine reads no member of the manager when
  // it fires.
  auto start = [activate = parts_.activateBotCallback, alive = std::weak_ptr<bool>(alive_)] {
    if (alive.lock() && activate) activate();
  };
  // The routine is kept in a member so that Destroy can stop it during the delay.
  _ftueBotActivationRoutine = StartOnHost(services_.routines, PvpCoreFtueManagerAfter(kFastOpponentStartSeconds, start));
  if (!_ftueBotActivationRoutine.IsRunning()) {
    Platform::Log::Error(kPvpCoreFtueManagerArea, "no routine host: the fast opponent starts at once");
    // If the opponent never started, it could not catch up, and the locking tip would not be
    // released.
    start();
  }
}

void PvpCoreFtueManager::OnOpponentScoreChanged() {
  if (stage_ != Stage::OpponentRacing || !parts_.scoreManager) return;
  // A tie counts as caught up: against a player at 300, the opponent goes on racing at 290 and is
  // stopped at 300.
  if (parts_.scoreManager->OpponentCurrentScore() < parts_.scoreManager->PlayerCurrentScore()) return;
  // 4. Caught up: the opponent waits while the lesson shows it.
  stage_ = Stage::OpponentCaughtUp;
  // The pause lasts until StartRegularOpponent calls Continue.
  if (parts_.opponentManager) parts_.opponentManager->Pause();
  parts_.scoreManager->OnOpponentScoreChanged.Remove(opponentScoreHandler_);
  opponentScoreHandler_ = 0;
  if (ScreenLockingTip* lock = FindScreenLockingTip(parts_.overlay.get(), Config().FtueOpponentScreenIntroducingHintTemplateName))
    lock->Release();
  else
    // The tip that locks the screen did not show (no template, or taken away): nothing holds the
    // screen, and the duel must not stay with a paused opponent.
    Platform::Log::Warning(kPvpCoreFtueManagerArea,
                           "the screen-locking tip was not found: the lesson goes on without releasing it");
  QueueTip(LearningActionTypes::SHOW_HINT, Knowledge::PVP_6_COMPETITION_OPPONENT_REACH_PLAYER,
           Config().FtueOpponentReachPlayerHintTemplateName, parts_.bothScores);
  // Queued after the hint, so the countdown is not requested until the queue has come past it.
  QueueWait(kStepSeconds, Later(&PvpCoreFtueManager::AfterCatchUp));
}

// The stage remains OpponentCaughtUp here, so score changes during the countdown start nothing.
void PvpCoreFtueManager::AfterCatchUp() {
  // 5. The countdown, then the regular opponent.
  if (ActionManager* log = services_.actions)
    log->AddAction(std::make_shared<CardAction>(PvpCardActionTypes::SHOW_PVP_PREPARE, Priority::MAJOR));
  QueueWait(kStepSeconds, Later(&PvpCoreFtueManager::StartRegularOpponent));
}

void PvpCoreFtueManager::StartRegularOpponent() {
  // 6. From here the duel runs as any other.
  stage_ = Stage::NormalPlay;
  const PvpCompetitionConfig& c = Config();
  if (parts_.opponentManager) {
    // Speed and data are changed before Continue, so the opponent does not resume at the
    // tutorial's pace.
    parts_.opponentManager->SetSpeed(c.CoefSlowDownOpponent, c.CoefSpeedUpOpponent, c.DiffCardsToChangeOpponentSpeed);
    std::optional<FakeOpponentData> regular = services_.regularOpponent ? services_.regularOpponent() : std::nullopt;
    // Without regular data the opponent keeps the data it has, and only its speed changes.
    if (regular) parts_.opponentManager->ChangeOpponentData(regular->Clone());
    parts_.opponentManager->Continue();
  }
  if (parts_.pauseLearning) parts_.pauseLearning(false);
}

// The knowledge is given twice: on the action, and in the data for the tip's callback, which
// reports it as learned. Without a queue neither the tip nor the report happens.
void PvpCoreFtueManager::QueueTip(const char* type, Knowledge knowledge, const std::string& templ,
                                  Platform::Handle<Platform::SceneObject> target) {
  ActionManager* log = services_.actions;
  if (!log) return;
  ShowTipToTargetData data;
  data.assetName = templ;
  data.target = std::move(target);
  data.tipByKnowledge = knowledge;
  std::weak_ptr<bool> alive = alive_;
  data.callback = [this, alive](Knowledge k) {
    if (alive.lock()) TrackTutorialProgress(k);
  };
  log->AddAction(std::make_shared<LearningActions>(std::any(std::move(data)), knowledge, type, Priority::MAJOR));
}

// The next step hangs on the queued action, so without a queue then is not called.
void PvpCoreFtueManager::QueueWait(float seconds, std::function<void()> then) {
  ActionManager* log = services_.actions;
  if (!log) return;
  TimeIntervalCallbackAnimation::Data data;
  data.delay = seconds;
  data.callback = std::move(then);
  log->AddAction(std::make_shared<LearningActions>(std::any(std::move(data)), Knowledge::NONE,
                                                   PvpLearningActionTypes::TIME_INTERVAL_CALLBACK, Priority::MAJOR));
}

void PvpCoreFtueManager::TrackTutorialProgress(Knowledge knowledge) {
  // NONE marks steps that teach nothing, such as the waits, and is not reported.
  if (knowledge == Knowledge::NONE || destroyed_) return;
  if (services_.learn) services_.learn(knowledge);
}

// May be called more than once, as the destructor calls it too. Dropping alive_ first turns the
// callbacks still held by queued actions into no-ops; then the delayed start and the score
// handlers are taken away.
void PvpCoreFtueManager::Destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  alive_.reset();
  if (_ftueBotActivationRoutine.IsRunning()) _ftueBotActivationRoutine.Stop();
  if (parts_.scoreManager) {
    // An id of 0 means the handler was not added or was already removed when its stage passed.
    if (playerScoreHandler_) parts_.scoreManager->OnPlayerScoreChanged.Remove(playerScoreHandler_);
    if (opponentScoreHandler_) parts_.scoreManager->OnOpponentScoreChanged.Remove(opponentScoreHandler_);
  }
  playerScoreHandler_ = opponentScoreHandler_ = 0;
}

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(PvpCoreFtueManager)
