// The first-time duel's lesson on the engine's manual clock, and the round's countdown. The lesson's
// learning actions are played by a stand-in of the learning queue: a tip is touched away at once
// (its callback records the knowledge), a timed callback waits its seconds on the table's routines,
// and a screen-locking tip is a locked tip under the overlay until it is released.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "DuelTableSupport.h"
#include "economy/ShowMarket.h"
#include "events/pvp/round/PvpCoreFtueManager.h"
#include "events/pvp/round/PvpFinalAnimations.h"
#include "events/pvp/round/PvpHudWidgets.h"
#include "events/pvp/round/PvpRoundStart.h"
#include "events/pvp/round/PvpScoreManager.h"
#include "events/pvp/round/PvpTimer.h"
#include "game/cards/CardActionTypes.h"
#include "game/table/CardAction.h"
#include "platform/render/TextLabel.h"
#include "round/animation/CardAnimationConfigs.h"
#include "tutorial/LearningActions.h"
#include "tutorial/Tips.h"
#include "ui/views/DummyAnimation.h"
#include "ui/views/FXAction.h"
#include "ui/views/FXAnimationCreators.h"
#include "ui/views/TimeIntervalAnimation.h"

namespace Tillbrook::Game {
namespace {

using namespace DuelTesting;
// Suit numbers as Spec takes them, 1 to 4; Value casts them straight to CARD_SUIT, so they must
// match that enum's order.
constexpr int kSuitH = 2, kSuitD = 3, kSuitC = 4, kSuitS = 1;

// Ids run from 1 in the order of the values and x equals the id, so the third pair becomes card 3
// at x = 3. No card is given a cover, so the whole row is playable from the start. Level numbers
// its deck from 100, so a row must stay shorter than that to keep the ids distinct.
std::vector<Spec> DuelTutorialRow(std::vector<std::pair<int, int>> values) {
  std::vector<Spec> out;
  int32_t id = 1;
  for (auto [rank, suit] : values) out.push_back(Spec{.id = id, .x = static_cast<float>(id), .rank = rank, .suit = suit}), ++id;
  return out;
}

// Both parameters are taken by value on purpose: the coroutine frame keeps its own copies, while a
// reference to the caller's callback could dangle once the routine waits. An empty callback is
// allowed and just ends the routine.
Platform::Routine After(float seconds, std::function<void()> call) {
  co_await Platform::Seconds{seconds};
  if (call) call();
}

// The fixture of the lesson tests. Set the flags and the config first, then call Build, then
// report the opening's end through TryShowTutorial and move time with PlayerDrops, Run or
// RunUntil. Many callbacks capture this, so a Lesson must stay where it was made. The table is the
// first member and so is destroyed last, after the manager and the score that were given its
// storages.
struct Lesson {
  DuelTable t;
  std::shared_ptr<PvpScoreManager> score = std::make_shared<PvpScoreManager>();
  std::shared_ptr<PvpCompetitionConfig> config = std::make_shared<PvpCompetitionConfig>();
  std::shared_ptr<Platform::SceneObject> overlay = Platform::SceneObject::Create("Overlay");
  std::shared_ptr<Platform::SceneObject> table = Platform::SceneObject::Create("OpponentTable");
  std::shared_ptr<Platform::SceneObject> avatar = Platform::SceneObject::Create("FtueOpponentAvatar");
  std::unique_ptr<PvpCoreFtueManager> ftue;
  // Read through the isTutorial service at the moment of the question, so a test that wants an
  // ordinary duel clears it before Build.
  bool tutorial = true;
  // When false, Play records the locking tip but creates no object and runs no callback, as if the
  // tip had failed to appear.
  bool lockTipShows = true;
  int activations = 0;
  // The argument of each pauseLearning call, in order: true when the round's tips are held back,
  // false when they return.
  std::vector<bool> pauses;
  std::vector<Knowledge> learned;
  std::vector<std::string> queued;  // the learning actions, in order
  std::vector<std::shared_ptr<Platform::SceneObject>> lockTips;
  int released = 0;

  // The two drop delays, 0.2 and 3 seconds, differ so that a test can tell from DropCardDelay.x
  // which record the opponent holds. The speed coefficients are 1 and the card difference of 100
  // is far above the eight cards of either field, which keeps the measured times equal to these
  // delays.
  Lesson() {
    config->FreePlayScore = 2;
    config->FtuePlayerScoreHintTemplateName = TipTemplates::kPvpPlayerScoreHint;
    config->FtueOpponentStartPlayingHintTemplateName = TipTemplates::kPvpOpponentStartPlayingHint;
    config->FtueOpponentScreenIntroducingHintTemplateName = TipTemplates::kPvpOpponentScreenHint;
    config->FtueOpponentReachPlayerHintTemplateName = TipTemplates::kPvpOpponentReachPlayerHint;
    config->TutorialFastOpponentData = Skill(0.2f, 0.2f);
    config->TutorialRegularOpponentData = Skill(3, 3);
    config->CoefSlowDownTutorialOpponent = config->CoefSpeedUpTutorialOpponent = 1;
    config->DiffCardsToChangeTutorialOpponentSpeed = 100;
    config->CoefSlowDownOpponent = config->CoefSpeedUpOpponent = 1;
    config->DiffCardsToChangeOpponentSpeed = 100;
  }

  // A field of eight cards the opponent plays one by one from its open card 5.
  void Build() {
    // The deck's single card is moved to the open deck by DuelTable::Build, so the opponent has
    // nothing to draw, and with no boosters in its record dropping is its one way on. The
    // step-by-step flag stays false, which leaves the opponent prepared but not started;
    // activateBotCallback below starts it.
    t.Build(
        Level(DuelTutorialRow(
                  {{6, kSuitH}, {7, kSuitD}, {8, kSuitC}, {9, kSuitS}, {10, kSuitH}, {11, kSuitD}, {12, kSuitC}, {13, kSuitS}}),
              {{5, kSuitS}}),
        Skill(3, 3), 8);
    // This and the parts below copy pointers that t.Build creates, so they have to come after it.
    score->Prepare(t.playerStorage, t.storage, t.session, nullptr, &t.log);
    // The listener is in place before the lesson's manager exists, so queued holds the manager's
    // first learning action too.
    t.log.AddListenerOfAdding<LearningActions>([this](const BaseAction::ActionPtr& a) { Play(a); });
    PvpCoreFtueManager::Parts parts;
    parts.scoreManager = score;
    parts.opponentGameSessionModel = t.session;
    parts.opponentCardStorage = t.storage;
    parts.unlockedCardManager = t.unlocked;
    parts.opponentManager = t.opponent;
    parts.overlay = overlay->handle();
    parts.opponentFieldManager = t.field;
    parts.opponentTable = table->handle();
    parts.ftueOpponentAvatar = avatar->handle();
    parts.pauseLearning = [this](bool paused) { pauses.push_back(paused); };
    // The one place in this fixture that starts the opponent, so activations tells both whether
    // and how often the lesson did it.
    parts.activateBotCallback = [this] {
      ++activations;
      t.StartOpponent();
    };
    PvpCoreFtueManager::Services s;
    s.actions = &t.log;
    s.routines = HostOf(t.routines);
    s.config = config;
    s.isTutorial = [this] { return tutorial; };
    s.regularOpponent = [this] { return config->TutorialRegularOpponentData; };
    s.learn = [this](Knowledge k) { learned.push_back(k); };
    ftue = std::make_unique<PvpCoreFtueManager>(std::move(parts), std::move(s));
  }

  // Sorts an action by the data it carries: a timed callback first, then a tip. A learning action
  // with neither is recorded and otherwise ignored.
  void Play(const BaseAction::ActionPtr& action) {
    auto* learning = dynamic_cast<LearningActions*>(action.get());
    if (!learning) return;
    // Recorded before anything is played, so the order stays right even if a callback adds the
    // next action from inside this call, and a tip that is not shown still counts as queued.
    queued.push_back(action->type);
    if (const auto* wait = action->DataAs<TimeIntervalCallbackAnimation::Data>()) {
      // The routine runs on the table's host, so its delay passes with the same manual clock as
      // the opponent's moves.
      t.routines->StartRoutine(After(wait->delay, wait->callback));
      return;
    }
    const auto* tip = action->DataAs<ShowTipToTargetData>();
    if (!tip) return;
    if (action->type == PvpLearningActionTypes::SHOW_AMD_LOCK_SCREEN_UNTIL_CALLBACK_HINT) {
      if (!lockTipShows) return;
      // The parent is the same overlay object that Build handed to the manager, which is where the
      // manager can reach the tip to release it.
      auto object = Platform::SceneObject::Create(tip->assetName + "(Clone)", overlay.get());
      auto* lock = object->AddComponent<ScreenLockingTip>();
      lock->templateName = tip->assetName;
      // The callback and the knowledge are copied into the closure because tip points into the
      // action's data, and the release comes many frames later, when the action may be gone.
      lock->release = [this, callback = tip->callback, k = tip->tipByKnowledge] {
        ++released;
        if (callback) callback(k);
      };
      lockTips.push_back(object);
      return;
    }
    // The touch is immediate, so an ordinary tip takes no time on the clock and the seconds
    // measured by the tests come from the lesson's own waits.
    if (tip->callback) tip->callback(tip->tipByKnowledge);
  }

  // Each drop takes the card out of the player's storage before the action is added, so whoever
  // counts the field on hearing of the action finds it already smaller. One frame of 0.05 s
  // follows each drop. An empty field ends the loop early: ten drops asked of eight cards make
  // eight.
  void PlayerDrops(int n) {
    for (int i = 0; i < n; ++i) {
      const CardList field = t.playerStorage->CopyCards(TypesOfCardPlaces::FIELD);
      if (field.empty()) return;
      t.playerStorage->RemoveCard(field.front());
      t.log.AddAction(std::make_shared<CardAction>(CardActionTypes::DROP_CARD_FROM_FIELD, Priority::MINOR));
      t.Run(0.05f);
    }
  }
  // Frames of the manual clock until the condition holds; the seconds it took (none: it never did).
  std::optional<float> RunUntil(const std::function<bool()>& done, float maxSeconds) {
    // The condition is tested before each frame, so one that already holds gives 0 seconds, which
    // is still a found result because the callers test the optional and not its number. The answer
    // is exact to one frame of 0.05 s. The loop's t hides the table, hence this->t.
    for (float t = 0; t <= maxSeconds; t += 0.05f) {
      if (done()) return t;
      this->t.Run(0.05f);
    }
    return std::nullopt;
  }
  // Two frames, enough for actions queued by the previous call to be handed on before a test
  // looks.
  void Settle() { t.Run(0.1f); }
  // Counts over the whole log and not since the last call, so a second countdown would show as 2.
  int Countdowns() const {
    int n = 0;
    for (const auto& a : t.log.GetAllActions<CardAction>())
      if (a->type == PvpCardActionTypes::SHOW_PVP_PREPARE) ++n;
    return n;
  }
  // The manager goes first, since it was given the opponent and the score that are shut down after
  // it. Its Destroy may already have been called by the test and must bear a second call. The
  // opponent exists only after Build, so a Lesson has to be built before it ends.
  ~Lesson() {
    if (ftue) ftue->Destroy();
    t.opponent->Stop();
    score->Destroy();
  }
};

TEST(DuelTutorial, OutsideTheTutorialDuelTheDuelOpensAsAnyOther) {
  Lesson l;
  l.tutorial = false;
  l.Build();
  for (const char* type :
       {CardActionTypes::PREPARE_LOCATION_CARDS, CardActionTypes::PREPARING_IS_COMPLETED, PvpCardActionTypes::SHOW_PVP_PREPARE})
    EXPECT_FALSE(l.ftue->TryShowTutorial(type)) << type;
  EXPECT_TRUE(l.table->activeSelf());
  EXPECT_FALSE(l.avatar->activeSelf());
  // Three drops pass the free-play score of 2, so the score alone does not start the lesson
  // either.
  l.PlayerDrops(3);
  EXPECT_TRUE(l.queued.empty());
  EXPECT_EQ(l.ftue->stage(), PvpCoreFtueManager::Stage::Off);
}

TEST(DuelTutorial, HiddenOpponentThenAFastOneThenARegularOne) {
  Lesson l;
  l.Build();
  // During the lesson the stand-in picture shows where the opponent's table comes later.
  EXPECT_FALSE(l.table->activeSelf());
  EXPECT_TRUE(l.avatar->activeSelf());
  // Every notice of the opening is the lesson's; the opening's end starts it.
  EXPECT_TRUE(l.ftue->TryShowTutorial(CardActionTypes::PREPARE_LOCATION_CARDS));
  l.Settle();
  EXPECT_TRUE(l.queued.empty());
  EXPECT_TRUE(l.ftue->TryShowTutorial(CardActionTypes::PREPARING_IS_COMPLETED));
  l.Settle();
  EXPECT_EQ(l.queued, std::vector<std::string>{LearningActionTypes::SHOW_HINT});
  EXPECT_EQ(l.learned, std::vector<Knowledge>{Knowledge::PVP_3_COMPETITION_PLAYER_SCORE});

  // Below the free-play score the opponent stays away.
  l.PlayerDrops(1);
  // With one drop the score is 1, below the free-play score of 2. Five seconds is longer than the
  // 2 seconds in which the opponent would otherwise be introduced and started.
  l.t.Run(5);
  EXPECT_EQ(l.queued.size(), 1u);
  EXPECT_EQ(l.activations, 0);
  EXPECT_EQ(l.t.storage->CountCards(TypesOfCardPlaces::FIELD), 8);

  // At the free-play score: the round's tips wait, the opponent is introduced and its table locked.
  l.PlayerDrops(1);
  l.Settle();
  EXPECT_EQ(l.pauses, std::vector<bool>{true});
  EXPECT_EQ(l.queued, (std::vector<std::string>{LearningActionTypes::SHOW_HINT, FXAction::TIME_INTERVAL,
                                                LearningActionTypes::SHOW_HINT, PvpLearningActionTypes::SHOW_PVP_OPPONENT_SCREEN,
                                                PvpLearningActionTypes::TIME_INTERVAL_CALLBACK,
                                                PvpLearningActionTypes::SHOW_AMD_LOCK_SCREEN_UNTIL_CALLBACK_HINT}));
  EXPECT_EQ(l.ftue->stage(), PvpCoreFtueManager::Stage::OpponentRacing);
  EXPECT_EQ(l.lockTips.size(), 1u);

  // Half a second on it gets the fast opponent's record, and 1.5 s after that it starts.
  const auto fast = l.RunUntil([&] { return l.t.opponent->OpponentData().DropCardDelay.x == 0.2f; }, 2);
  ASSERT_TRUE(fast);
  EXPECT_NEAR(*fast, 0.5f, 0.15f);
  EXPECT_EQ(l.activations, 0);
  const auto started = l.RunUntil([&] { return l.activations > 0; }, 3);
  ASSERT_TRUE(started);
  EXPECT_NEAR(*started, 1.5f, 0.15f);
  EXPECT_EQ(l.activations, 1);

  // It plays fast until it has the player's score; then it waits and the lock is released.
  ASSERT_TRUE(l.RunUntil([&] { return l.ftue->stage() == PvpCoreFtueManager::Stage::OpponentCaughtUp; }, 2));
  // One more frame lets the pause and the release that go with the new stage take effect before
  // they are checked.
  l.t.Run(0.05f);
  EXPECT_EQ(l.score->OpponentCurrentScore(), 2);
  EXPECT_TRUE(l.t.opponent->IsPaused());
  EXPECT_EQ(l.released, 1);
  EXPECT_EQ(l.queued.back(), PvpLearningActionTypes::TIME_INTERVAL_CALLBACK);
  EXPECT_EQ(l.Countdowns(), 0);
  // Remembered here, while the opponent is paused, to show after the countdown that it dropped
  // nothing in between.
  const int32_t waiting = l.t.storage->CountCards(TypesOfCardPlaces::FIELD);

  // The countdown, then the regular opponent plays on and the round's tips come back.
  ASSERT_TRUE(l.RunUntil([&] { return l.Countdowns() == 1; }, 1));
  EXPECT_TRUE(l.t.opponent->IsPaused());
  ASSERT_TRUE(l.RunUntil([&] { return l.ftue->stage() == PvpCoreFtueManager::Stage::NormalPlay; }, 1));
  EXPECT_EQ(l.t.storage->CountCards(TypesOfCardPlaces::FIELD), waiting) << "no drop while it waited";
  EXPECT_FALSE(l.t.opponent->IsPaused());
  EXPECT_EQ(l.t.opponent->OpponentData().DropCardDelay.x, 3.0f);
  EXPECT_EQ(l.pauses, (std::vector<bool>{true, false}));
  EXPECT_EQ(l.learned,
            (std::vector<Knowledge>{
                Knowledge::PVP_3_COMPETITION_PLAYER_SCORE, Knowledge::PVP_4_COMPETITION_OPPONENT_START_PLAYING,
                Knowledge::PVP_5_COMPETITION_OPPONENT_SCREEN_INTRODUCING, Knowledge::PVP_6_COMPETITION_OPPONENT_REACH_PLAYER}));
  // A regular opponent's pace: three seconds between drops.
  const int32_t before = l.t.storage->CountCards(TypesOfCardPlaces::FIELD);
  // The limit of 3.5 s leaves half a second over the regular delay of 3 s. The 2.5 s run that
  // follows is shorter than that delay, so no second drop may fall into it.
  ASSERT_TRUE(l.RunUntil([&] { return l.t.storage->CountCards(TypesOfCardPlaces::FIELD) < before; }, 3.5f));
  const int32_t after = l.t.storage->CountCards(TypesOfCardPlaces::FIELD);
  l.t.Run(2.5f);
  EXPECT_EQ(l.t.storage->CountCards(TypesOfCardPlaces::FIELD), after);
}

TEST(DuelTutorial, WithoutTheLockingTipTheLessonStillGoesOnToNormalPlay) {
  Lesson l;
  l.lockTipShows = false;
  l.Build();
  l.ftue->TryShowTutorial(CardActionTypes::PREPARING_IS_COMPLETED);
  l.PlayerDrops(2);
  // Four seconds hold the half second and the 1.5 s before the start, two fast drops of 0.2 s each
  // and then the countdown.
  l.t.Run(4);
  // The opponent is not left paused for good: the countdown plays and it plays on.
  EXPECT_EQ(l.ftue->stage(), PvpCoreFtueManager::Stage::NormalPlay);
  EXPECT_EQ(l.Countdowns(), 1);
  EXPECT_FALSE(l.t.opponent->IsPaused());
  EXPECT_EQ(l.pauses, (std::vector<bool>{true, false}));
}

TEST(DuelTutorial, WithAFreePlayScoreOfZeroTheOpponentComesWithTheFirstDrop) {
  Lesson l;
  l.config->FreePlayScore = 0;
  l.Build();
  l.ftue->TryShowTutorial(CardActionTypes::PREPARING_IS_COMPLETED);
  // The score of 0 already meets the limit of 0, yet two seconds change nothing: the score is
  // weighed when a card drops, not when the lesson begins.
  l.t.Run(2);
  EXPECT_EQ(l.ftue->stage(), PvpCoreFtueManager::Stage::WaitingForPlayerScore);
  l.PlayerDrops(1);
  l.Settle();
  EXPECT_EQ(l.ftue->stage(), PvpCoreFtueManager::Stage::OpponentRacing);
}

TEST(DuelTutorial, ClosedBeforeTheFastOpponentStartsItNeverStarts) {
  Lesson l;
  l.Build();
  l.ftue->TryShowTutorial(CardActionTypes::PREPARING_IS_COMPLETED);
  l.PlayerDrops(2);
  // About 1.1 s after the limit is reached the opponent has its fast record, given at 0.5 s, but
  // its start is not due until about 2 s. The manager is destroyed in that gap, and the three
  // seconds after it run well past the due time.
  l.t.Run(1.0f);
  l.ftue->Destroy();
  l.t.Run(3);
  EXPECT_EQ(l.activations, 0);
  EXPECT_FALSE(l.ftue->TryShowTutorial(CardActionTypes::PREPARING_IS_COMPLETED));
}

// ---- the HUD's widgets ----

TEST(DuelCardsmeter, EachBarIsTheShareOfItsSidesFieldCleared) {
  struct Case {
    int32_t total, left;
    float progress;
  };
  // Progress is (total - left) / total, so 40 cards with 25 left give 15 / 40 = 0.375. A total of
  // 0 gives 0 instead of a division by zero, and more cards left than the total, 12 of 10, gives 0
  // instead of -0.2.
  const Case cases[] = {{40, 10, 0.75f}, {40, 25, 0.375f}, {40, 40, 0}, {40, 0, 1}, {0, 0, 0}, {10, 12, 0}};
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(CardsmeterManager::Progress(c.total, c.left), c.progress) << c.total << " " << c.left;
}

TEST(DuelCardsmeter, FollowsBothSidesDrops) {
  DuelTable t;
  // Built step by step, so the opponent has no routine host and moves just when the test calls
  // DoAction. Both fields have four cards, so one drop on either side is a quarter of its bar.
  t.Build(Level(DuelTutorialRow({{6, kSuitH}, {7, kSuitD}, {8, kSuitC}, {9, kSuitS}}), {{5, kSuitS}}), Skill(3, 3), 4, true);
  PvpScoreManager score;
  score.Prepare(t.playerStorage, t.storage, t.session, nullptr, &t.log);
  CardsmeterManager meter;
  meter.Prepare(t.playerStorage, t.storage, &score, 4);
  EXPECT_EQ(meter.PlayerProgress(), 0);
  const CardPtr first = t.playerStorage->CopyCards(TypesOfCardPlaces::FIELD).front();
  t.playerStorage->RemoveCard(first);
  t.log.AddAction(std::make_shared<CardAction>(CardActionTypes::DROP_CARD_FROM_FIELD, Priority::MINOR));
  t.Run(0.1f);
  EXPECT_FLOAT_EQ(meter.PlayerProgress(), 0.25f);
  t.opponent->DoAction();
  t.Run(0.1f);
  EXPECT_FLOAT_EQ(meter.OpponentProgress(), 0.25f);
  // The meter holds a pointer to the score, so it is taken down first.
  meter.Destroy();
  score.Destroy();
}

TEST(DuelLeaderGlow, TheFirstChangeOfLeaderPlaysABecomeClipEveryLaterOneAnAheadClip) {
  struct Case {
    const char* what;
    std::vector<bool> leaders;
    std::vector<std::string> played;
  };
  using G = LeaderGlowManager;
  // In leaders, true means the player is ahead. The last case shows that a repeated leader is not
  // filtered out: the second call still plays the ahead clip.
  const Case cases[] = {
      {"the player first", {true, false, true}, {G::PlayerBecomeLeader, G::OpponentAhead, G::PlayerAhead}},
      {"the opponent first", {false, true}, {G::OpponentBecomeLeader, G::PlayerAhead}},
      {"the same leader again", {true, true}, {G::PlayerBecomeLeader, G::PlayerAhead}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new manager for every case, because it remembers that its first clip has been played.
    LeaderGlowManager glow;
    std::vector<std::string> played;
    glow.play = [&](const std::string& clip) { played.push_back(clip); };
    for (bool leader : c.leaders) glow.Ahead(leader);
    EXPECT_EQ(played, c.played);
    EXPECT_TRUE(glow.IsAppeared);
  }
}

// ---- the duel's finales ----

// The round's lose finale as the duel's waits for it: it completes when the test says.
class HeldFinale : public BaseAnimation {
 public:
  // Counts the start and does not complete, so whatever waits for this animation keeps waiting
  // until the test calls OnCompleted.
  void OnInitialStart() override { ++started; }
  int started = 0;
};

struct Finale {
  Platform::Engine engine;
  std::shared_ptr<Platform::SceneObject> host = Platform::SceneObject::Create("Host");
  RoutineManager* routines = host->AddComponent<RoutineManager>();
  std::shared_ptr<Platform::SceneObject> layer = Platform::SceneObject::Create("Overlay");
  int locks = 0, hidden = 0;
  // Without a layer popUpLayer returns null, which is how a finale learns that it has nowhere to
  // show its pop-up. The callbacks capture this, so the parts must not outlive the fixture.
  PvpFinaleParts Parts(bool withLayer) {
    PvpFinaleParts p;
    p.lockTouch = [this] { ++locks; };
    p.hideUi = [this](const std::string&) { ++hidden; };
    p.popUpLayer = [this, withLayer]() -> Platform::SceneObject* { return withLayer ? layer.get() : nullptr; };
    p.routines = HostOf(routines);
    return p;
  }
  void Run(float seconds) {
    // The small margin keeps rounding in the summed steps from adding a frame: 0.1 s is two
    // frames, not three.
    for (float t = 0; t < seconds - 1e-4f; t += 0.05f) engine.Step(0.05f);
  }
};

TEST(DuelFinale, AVictoryShowsItsPopUpAndEndsAndWithoutAPopUpItEndsAllTheSame) {
  for (bool withLayer : {true, false}) {
    SCOPED_TRACE(withLayer ? "with its pop-up" : "without a pop-up");
    Finale f;
    auto win = std::make_shared<PvpFinalWinAnimation>(f.Parts(withLayer));
    win->Start();
    EXPECT_EQ(f.locks, 1);
    EXPECT_EQ(f.hidden, 1);
    f.Run(0.1f);
    EXPECT_EQ(f.layer->Find(PvpFinishGamePopup::kWin) != nullptr, withLayer);
    EXPECT_FALSE(win->Completed());
    // With the 0.1 s before, this makes 1.7 s, by which time the finale has to be complete with or
    // without its pop-up.
    f.Run(1.6f);
    EXPECT_TRUE(win->Completed()) << "the duel goes on to its result";
    win->Destroy();
    f.Run(0.05f);
    EXPECT_EQ(f.layer->Find(PvpFinishGamePopup::kWin), nullptr) << "the pop-up goes with the finale";
  }
}

TEST(DuelFinale, ADefeatShowsItsPopUpThenTheRoundsLoseFinaleAndWithoutAPopUpTheRoundsAtOnce) {
  for (bool withLayer : {true, false}) {
    SCOPED_TRACE(withLayer ? "with its pop-up" : "without a pop-up");
    Finale f;
    auto base = std::make_shared<HeldFinale>();
    // The factory hands out the same object on every call, so started would reach 2 if the lose
    // finale were played twice.
    auto lose = std::make_shared<PvpFinalLoseAnimation>(f.Parts(withLayer), [base] { return base; });
    lose->Start();
    // Without a pop-up the round's finale starts inside Start itself, before any frame has passed.
    EXPECT_EQ(base->started, withLayer ? 0 : 1);
    f.Run(PvpFinishGamePopup::kShowSeconds + PvpFinishGamePopup::kHoldSeconds + 0.1f);
    EXPECT_EQ(base->started, 1) << "the round's lose finale plays once";
    EXPECT_FALSE(lose->Completed());
    base->OnCompleted();
    EXPECT_TRUE(lose->Completed()) << "it ends with the round's finale";
    lose->Destroy();
  }
}

// ---- the round's countdown ----

struct CountdownCase {
  const char* what;
  float start;
  // One entry longer than seconds when both lists are complete, since the text at the start has no
  // event of its own.
  std::vector<std::string> shown;  // the text at the start and after each second
  std::vector<int32_t> seconds;    // the per-second events
};

TEST(DuelCountdown, CountsWholeSecondsFromTheCeilingDownToZeroThenEnds) {
  const CountdownCase cases[] = {
      {"three seconds", 3, {"00:03", "00:02", "00:01", "00:00"}, {2, 1, 0}},
      {"a fraction starts from the next whole second", 2.4f, {"00:03", "00:02", "00:01", "00:00"}, {2, 1, 0}},
      {"more than a minute", 61, {"01:01", "01:00", "00:59"}, {60, 59}},
      {"nothing left", 0, {"00:00"}, {}},
      {"a negative start shows no negative time", -2.5f, {"00:00"}, {}},
  };
  for (const CountdownCase& c : cases) {
    SCOPED_TRACE(c.what);
    Platform::Engine engine;
    auto host = Platform::SceneObject::Create("Host");
    auto* routines = host->AddComponent<RoutineManager>();
    auto* label = host->AddComponent<Platform::TextLabel>();
    RoundCountdown countdown;
    countdown.text = Platform::SceneObject::HandleOf(label);
    std::vector<int32_t> seconds;
    countdown.OnSecond.Add([&](int32_t s) { seconds.push_back(s); });
    int ended = 0;
    countdown.Start(
        c.start, [&] { ++ended; }, HostOf(routines));
    std::vector<std::string> shown{label->text()};
    // The first text was read before any step, so four texts need three steps and a single text
    // needs none.
    const int steps = static_cast<int>(c.shown.size()) - 1;
    for (int i = 0; i < steps; ++i) {
      engine.Step(1.0f);
      shown.push_back(label->text());
    }
    EXPECT_EQ(shown, c.shown);
    // It runs to its end once, and never below zero.
    for (int i = 0; i < 70; ++i) engine.Step(1.0f);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(label->text(), "00:00");
    EXPECT_FALSE(countdown.IsRunning());
    // The 70 extra seconds let the count from 61 run on past its two listed events, 60 and 59,
    // down to 0, so the full list is compared only for the short counts.
    if (c.start <= 3) {
      EXPECT_EQ(seconds, c.seconds);
    }
    EXPECT_EQ(countdown.SecondsLeft(), 0);
  }
}

// The round's factory behind the duel's: what it was asked for.
class RoundCardSteps : public IAnimationFactory {
 public:
  // The types passed on by the duel's factory, in order; an empty list means that the duel made
  // the animation itself.
  std::vector<std::string> asked;
  AnimationPtr CreateAnimationByAction(const BaseAction::ActionPtr& action) override {
    asked.push_back(action->type);
    return std::make_shared<DummyAnimation>();
  }
  void Destroy() override {}
};

TEST(DuelCardSteps, TheDuelsQuickStepsAndARewindAtTwiceTheSpeedWithRealAnimationsAndTheRoundsOtherwise) {
  struct Case {
    const char* type;
    std::string duelStep;  // the duel's own step with real animations; empty: the round's
  };
  const Case cases[] = {
      {CardActionTypes::MOVE_CARD_FROM_DECK_TO_OPEN_DECK, "PvpMoveFromDeckToOpenDeckAnimation"},
      {CardActionTypes::MOVE_CARD_FROM_DECK_TO_EMPTY_OPEN_DECK, "PvpMoveFromDeckToOpenDeckAnimation"},
      {CardActionTypes::FIRST_TAKE_CARD_FROM_DECK, "PvpMoveFromDeckToOpenDeckAnimation"},
      {CardActionTypes::GET_WILD_CARD, "WildCardAnimation"},
      {CardActionTypes::ADD_CARDS_TO_DECK, "AddMoreCardsAnimation"},
      {CardActionTypes::ADD_CARDS_TO_DECK_FOR_AD, "AddMoreCardsAnimation"},
      {PvpCardActionTypes::SHOW_PVP_PREPARE, "PvPCountDownAnimation"},
      {CardActionTypes::DROP_CARD_FROM_FIELD, ""},
  };
  Platform::Engine engine;
  // The mode is shared by the whole process, so it is saved here and put back at the end for the
  // tests that run later.
  const CardAnimationMode before = CardAnimationConfigs::Mode();
  auto storage = std::make_shared<CardStorage>(std::make_shared<HeadlessCardsFactory>());
  storage->RegisterCardPlace(TypesOfCardPlaces::DECK);
  const CardPtr card = storage->CreateCard(std::make_shared<CardModel>(1), nullptr);
  for (const CardAnimationMode mode : {CardAnimationMode::Real, CardAnimationMode::Instant}) {
    CardAnimationConfigs::SetMode(mode);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.type) + (mode == CardAnimationMode::Real ? " real" : " instant"));
      // A new recorder for each case, so the size of asked speaks for this one action.
      auto round = std::make_shared<RoundCardSteps>();
      PvpCardAnimationFactory duel(round, storage, std::make_shared<Layers>(), RoutineHostHandle{});
      auto action = std::make_shared<CardAction>(std::make_shared<CardList>(CardList{card}), c.type, Priority::MAJOR);
      const AnimationPtr made = duel.CreateAnimationByAction(action);
      ASSERT_NE(made, nullptr);
      // A wild card in Real mode gives WildCardAnimation and no request to the round; the same
      // action in Instant mode gives the round's DummyAnimation and one request.
      const bool own = mode == CardAnimationMode::Real && !c.duelStep.empty();
      EXPECT_EQ(std::string(made->ClassName()), own ? c.duelStep : "DummyAnimation");
      EXPECT_EQ(round->asked.size(), own ? 0u : 1u) << "every other step is the round's";
      if (auto* draw = dynamic_cast<PvpMoveFromDeckToOpenDeckAnimation*>(made.get())) {
        EXPECT_FLOAT_EQ(draw->UndoSpeed(), -2.0f) << "a draw taken back rewinds twice as fast";
      }
    }
  }
  CardAnimationConfigs::SetMode(before);
}

// The duel screen's own market step, as the market registers it.
class DuelMarketStep : public DummyAnimation {
 public:
  // The name is what tells this step from its base class, which the round's recorder returns.
  std::string_view ClassName() const override { return "DuelMarketStep"; }
};

TEST(DuelEffects, TheMarketIsTheDuelScreensOwnStepAndEveryOtherEffectTheRounds) {
  auto round = std::make_shared<RoundCardSteps>();
  PvpFXAnimationFactory duel(round, PvpFinaleParts{});
  const auto market = std::make_shared<FXAction>(std::any(), ShowMarket::SHOW_MARKET, Priority::MAJOR);
  // This check has to come before the registration below, because Register is static and the test
  // does not take the creator out again. The same factory is then used on both sides of it, which
  // shows that the creator is looked up at each request and not when the factory is built.
  EXPECT_EQ(std::string(duel.CreateAnimationByAction(market)->ClassName()), "DummyAnimation")
      << "without the duel's market step the round's market opens";
  FXAnimationCreators::Register(ShowMarket::PVP_SHOW_MARKET_CREATOR,
                                [](const BaseAction::ActionPtr&) { return std::make_shared<DuelMarketStep>(); });
  EXPECT_EQ(std::string(duel.CreateAnimationByAction(market)->ClassName()), "DuelMarketStep");
  const auto other = std::make_shared<FXAction>(std::any(), FXAction::WAIT_FOR_UI, Priority::MAJOR);
  duel.CreateAnimationByAction(other);
  // The market appears once, from the request before the registration; the second one was met by
  // the duel's own step and did not reach the round.
  EXPECT_EQ(round->asked, (std::vector<std::string>{ShowMarket::SHOW_MARKET, FXAction::WAIT_FOR_UI}));
}

TEST(DuelEndGameAlert, ComesOnceWhenTheAlertsSecondsAreLeftAndGoesWithTheDuelsEnd) {
  Platform::Engine engine;
  auto host = Platform::SceneObject::Create("Host");
  auto* routines = host->AddComponent<RoutineManager>();
  auto countdown = std::make_shared<RoundCountdown>();
  PvpEndGameAlertAnimator alert;
  alert._timer = countdown;
  alert.alertSeconds = 10;
  std::vector<std::pair<int32_t, std::string>> clips;  // the seconds left when each clip played
  alert.play = [&](const std::string& clip) { clips.emplace_back(countdown->SecondsLeft(), clip); };
  alert.Hide();
  EXPECT_TRUE(clips.empty()) << "an alert not shown has nothing to take away";
  // Prepared before the countdown starts, so that the alert can follow the count from its first
  // second.
  alert.Prepare();
  countdown->Start(15, nullptr, HostOf(routines));
  // After five steps 15 becomes 10 and the alert appears; the other fifteen run through the
  // remaining seconds and past the end, where a repeat would add a second clip.
  for (int i = 0; i < 20; ++i) engine.Step(1.0f);
  EXPECT_EQ(clips, (std::vector<std::pair<int32_t, std::string>>{{10, "Appear"}})) << "once a round";
  EXPECT_TRUE(alert.IsAppeared());
  alert.Hide();
  alert.Hide();
  EXPECT_EQ(clips.back().second, "Disappear");
  EXPECT_EQ(clips.size(), 2u) << "it goes once";
  // Another count in the same round brings it back no more.
  countdown->Start(5, nullptr, HostOf(routines));
  // This count begins at 5, already under the limit of 10, and six steps take it past its end, so
  // the alert has every chance to return and must not.
  for (int i = 0; i < 6; ++i) engine.Step(1.0f);
  EXPECT_EQ(clips.size(), 2u);
}

}  // namespace
}  // namespace Tillbrook::Game
