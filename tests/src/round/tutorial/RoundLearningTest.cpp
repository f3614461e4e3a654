// The round's tutorial over a headless regular round: which tip each knowledge asks for and when,
// how two tips due at once are arbitrated, and what the end of a round records.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/ActionManager.h"
#include "core/RoutineManager.h"
#include "game/cards/CardActionTypes.h"
#include "game/learning/LearningRules.h"
#include "game/mechanics/MagnetCardMechanic.h"
#include "game/table/CardContainer.h"
#include "game/table/CardStorage.h"
#include "platform/engine/Engine.h"
#include "round/animation/PhantomCardAnimations.h"
#include "round/endround/PendingActionKinds.h"
#include "round/tutorial/LearningBehaviors.h"
#include "round/tutorial/RoundLearning.h"
#include "round/tutorial/RoundLearningMaker.h"
#include "src/round/endround/EndRoundTestSupport.h"
#include "ui/views/AnimationHost.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {
namespace {

using namespace EndRoundTesting;
using K = Knowledge;

// Checks the tutorial at two levels. TaughtRound runs a whole headless round with the tutorial
// wired in, and the tips asked for are read back from the screen's action log after moves and idle
// time. Arbiter leaves the round out: hand-driven behaviours send show and hide requests straight
// to the manager, which approves or refuses them on the spot. The last two tests cover the phantom
// card's flight, its timing and its turn. The type filter here drops hides by prefix, since rfind
// with position 0 matches only at the start of the string.
std::vector<std::string> ShownTips(RadevoGameScreen& screen) {
  std::vector<std::string> types;
  for (const auto& a : screen.actionManager()->GetAllActions<LearningActions>())
    if (a->type != TutorialActionTypes::TRY_TO_HIDE_RADEVO_HINT && a->type.rfind("HIDE_", 0) != 0) types.push_back(a->type);
  return types;
}

// Looks through the log as a whole, so it tells that a tip has been asked for, not when; a test
// that cares about the moment has to call it before and after a wait.
bool Asked(RadevoGameScreen& screen, const std::string& type) {
  const auto t = ShownTips(screen);
  return std::find(t.begin(), t.end(), type) != t.end();
}

// A round with its tutorial; the tips have no templates here, so each approved tip plays as an
// empty animation and frees the round for the next one.
struct TaughtRound {
  TaughtRound(const nlohmann::json& level, std::vector<K> learned, std::function<void(GameSessionModel&)> before = {},
              int32_t glade = 1) {
    // The glade and the learned knowledge must be set before the Round is built at the end,
    // because the tutorial is made and started along with it.
    world.profile->currentGladeId = glade;
    auto profile = world.profile;
    rules = std::make_shared<LearningRules>([profile] { return profile; });
    for (K k : learned) rules->AddKnowledge(k);
    RoundOptions options;
    // The level id is set to 12 first and the test's own hook runs after it, so a test can still
    // replace it, as the first-level test does with 1.
    options.beforeStart = [before](GameSessionModel& s) {
      s.globalLevelId = 12;
      if (before) before(s);
    };
    auto r = rules;
    // A plain pointer is enough: `world` is declared before `round` and so outlives the screen
    // that uses it.
    auto* w = &world;
    options.makeLearning = [r, w, glade](RadevoGameScreen& screen) {
      RoundLearningWiring wiring;
      wiring.rules = r;
      wiring.currentGladeId = [glade] { return glade; };
      wiring.pendingCoins = [w] { return w->accountant->PendingCoins(); };
      return MakeRoundLearning(screen, wiring);
    };
    round = std::make_unique<Round>(world, level, options);
  }
  RadevoGameScreen& screen() { return *round->screen(); }
  RadevoGameLearningManager& learning() { return *dynamic_cast<RadevoGameLearningManager*>(screen().learning().get()); }
  // Turns seconds into frames of 0.05 s. Adding 0.5 rounds to the nearest frame, so 0.2 s gives 4
  // even if the float division falls just short of it.
  void Idle(float seconds) { round->driver->StepFrames(static_cast<int32_t>(seconds / 0.05f + 0.5f)); }

  Platform::Engine engine;
  World world;
  std::shared_ptr<LearningRules> rules;
  std::unique_ptr<Round> round;
};

// Everything but the knowledge under test is learned, so each row sees only its own tip.
std::vector<K> AllBut(K keep) {
  // The next-card and magnet knowledge are not in this list, so for them all six come back. Next
  // card therefore stays unlearned in the other rows, which play in glade 3 while its own row
  // takes glade 2.
  std::vector<K> out;
  for (K k : {K::RADEVO_GET_CARD_FROM_DECK, K::RADEVO_UNDO, K::RADEVO_USE_BOOSTERS, K::RADEVO_WILD_CARD_USING,
              K::RADEVO_EXTRA_CARDS, K::RADEVO_DROP_FIRST_CARD})
    if (k != keep) out.push_back(k);
  return out;
}

// The two waits add up: `idleUntil` is counted from the end of `idleBefore`. With 2.5 and 1.0 the
// tip must be absent at 2.5 s and present at 3.5 s. An `idleBefore` of 0 leaves out the check for
// absence.
struct Row {
  const char* name;
  K knowledge;
  nlohmann::json level;
  std::function<void(TaughtRound&)> play;  // the player's moves before the wait
  float idleBefore;                        // idle seconds after which the tip must not be asked yet
  float idleUntil;                         // idle seconds by which it must have been asked
  std::string tip;
  int32_t glade = 3;
  std::function<void(GameSessionModel&)> before = {};
};

TEST(RoundLearningTest, EachKnowledgeAsksForItsTipAtItsMoment) {
  // Cards are {rank, suit} and the last deck entry is the open card. In the first row 9 and 12 do
  // not fit the 5, so a draw is due. In the undo row the 4 does fit the 5, but the draw puts a 9
  // on top. In the extra-cards row the draw uses the last deck card, a 2, which neither 9 nor 7
  // fits.
  const std::vector<Row> rows{
      {"deck draw when nothing fits", K::RADEVO_GET_CARD_FROM_DECK, RowLevel({{9, 1}, {12, 2}}, {{2, 3}, {5, 1}}), nullptr, 2.5f,
       1.0f, TutorialActionTypes::GET_RADEVO_CARD_FROM_DECK},
      {"undo after a draw that passed a fitting card", K::RADEVO_UNDO, RowLevel({{4, 1}, {12, 2}}, {{9, 3}, {5, 1}}),
       [](TaughtRound& r) { r.round->Draw(); }, 2.5f, 1.0f, TutorialActionTypes::SHOW_RADEVO_UNDO_USING},
      {"extra cards once the last draw leaves nothing to play", K::RADEVO_EXTRA_CARDS,
       RowLevel({{9, 1}, {7, 2}}, {{2, 3}, {5, 1}}), [](TaughtRound& r) { r.round->Draw(); }, 2.5f, 1.0f,
       TutorialActionTypes::SHOW_RADEVO_EXTRA_CARDS_USING},
      {"the boosters after the player backed out of leaving", K::RADEVO_USE_BOOSTERS,
       RowLevel({{9, 1}, {12, 2}}, {{2, 3}, {5, 1}}),
       [](TaughtRound& r) {
         // Only the logged action is needed; no dialog is opened. The tip answers the action
         // rather than idle time, hence the short 0.3 s window.
         r.screen().actionManager()->AddAction(std::make_shared<FXAction>(std::any{}, FXAction::CANCELED_LEAVING_FROM_GAME));
       },
       0.0f, 0.3f, TutorialActionTypes::SHOW_RADEVO_USE_BOOSTERS},
      {"the next card in the first glades after five idle seconds", K::RADEVO_NEXT_CARD,
       RowLevel({{6, 1}, {12, 2}}, {{9, 3}, {5, 1}}), nullptr, 4.5f, 1.0f, TutorialActionTypes::SHOW_RADEVO_NEXT_CARD, 2},
      {"the magnet explained at the lay-out", K::MAGNET_CARD_MECHANIC, RowLevel({{6, 1}, {12, 2}}, {{9, 3}, {5, 1}}), nullptr,
       0.0f, 0.2f, MechanicActionTypes::SHOW_MAGNET_CARD_RULES, 3,
       [](GameSessionModel& s) { s.ActiveTutorialMechanicType = Mechanics::MAGNET_CARD; }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TaughtRound r(row.level, AllBut(row.knowledge), row.before, row.glade);
    ASSERT_TRUE(r.round->started);
    // The round has to come to rest first, and again after the moves, so that the idle seconds are
    // not used up by running animations.
    ASSERT_TRUE(r.round->driver->Settle());
    if (row.play) {
      row.play(r);
      ASSERT_TRUE(r.round->driver->Settle());
    }
    if (row.idleBefore > 0) {
      r.Idle(row.idleBefore);
      EXPECT_FALSE(Asked(r.screen(), row.tip)) << "not before its moment";
    }
    r.Idle(row.idleUntil);
    EXPECT_TRUE(Asked(r.screen(), row.tip)) << ::testing::PrintToString(ShownTips(r.screen()));
  }
}

TEST(RoundLearningTest, EveryMoveRestartsTheIdleWaitAndAFieldDropCancelsTheUndoTip) {
  // The 5 is open and the 4 fits it. Drawing puts the 11 on top, which the 10 fits, so there is a
  // field move to make after the passed chance.
  TaughtRound r(RowLevel({{4, 1}, {10, 2}, {12, 2}}, {{9, 3}, {11, 1}, {5, 1}}), AllBut(K::RADEVO_UNDO));
  ASSERT_TRUE(r.round->driver->Settle());
  r.round->Draw();  // a 4 fitted the 5; the draw passed it
  ASSERT_TRUE(r.round->driver->Settle());
  // Short of the 2.5 s at which the undo row above still expects no tip, so the request is still
  // pending when the card is tapped.
  r.Idle(2.0f);
  r.round->Tap(2);  // a field drop (10 on 11): the undo tip is off
  ASSERT_TRUE(r.round->driver->Settle());
  // Longer than the 3.5 s by which the undo row expects its tip, so a wait that was merely
  // restarted by the tap would have run out here.
  r.Idle(4.0f);
  EXPECT_FALSE(Asked(r.screen(), TutorialActionTypes::SHOW_RADEVO_UNDO_USING));
}

TEST(RoundLearningTest, TheFirstLevelTeachesItsStepAndRecordsWhatWasShownWhenTheRoundEnds) {
  // Nothing is learned beforehand and the level id becomes 1, so the tutorial starts from scratch.
  TaughtRound r(
      RowLevel({{6, 1}, {12, 2}}, {{9, 3}, {5, 1}}), {}, [](GameSessionModel& s) { s.globalLevelId = 1; }, 1);
  ASSERT_TRUE(r.round->driver->Settle());
  r.Idle(0.2f);
  const auto tips = ShownTips(r.screen());
  ASSERT_FALSE(tips.empty());
  EXPECT_EQ(tips.front(), CardActionTypes::DROPPING_FIRST_CARD) << "the first tip of the first level, before any move";
  // A tip that could show nothing holds no lock: the deck's tip may follow.
  EXPECT_EQ(r.learning().LockedKnowledge(), K::NONE);
  // The profile is checked only after the round has been ended and its finish played through, as
  // that is when the tutorial completes.
  r.round->end().TestEndGame(true, false);
  r.round->Finish(120);
  EXPECT_TRUE(r.learning().IsCompleted()) << "the final animation ends the tutorial";
  EXPECT_TRUE(r.world.profile->learningProgressData->Has(K::RADEVO_DROP_FIRST_CARD)) << "the step's knowledge";
  EXPECT_EQ(r.world.profile->learningProgressData->HaveCompletedSteps(), std::vector<int32_t>{1});
  EXPECT_FALSE(r.world.profile->learningProgressData->Has(K::RADEVO_UNDO)) << "never shown, never learned";
}

// ---- arbitration, with behaviours asked by hand ----

class HandBehaviour : public BaseLearningBehavior {
 public:
  HandBehaviour(const RoundLearningContext& c, K k, bool multi) : BaseLearningBehavior(c), k_(k), multi_(multi) {}
  K KindOfKnowledge() const override { return k_; }
  bool Multiusable() const override { return multi_; }
  // The manager calls this when it grants a request, before Ask returns, so tests can read the
  // count straight away.
  void Approve() override { ++approved; }
  // Every behaviour asks with the same type and priority; the outcome then hangs on the knowledge,
  // the multi-use flag and the manager's state.
  void Ask() { SendRequestToShow(Learning(LearningActionTypes::SHOW_HINT, Priority::MINOR)); }
  // A null action asks for the tip to be released without anything being queued, which keeps the
  // log's count to the shown tips.
  void Close() { SendRequestToHide(nullptr); }
  int approved = 0;

 private:
  K k_;
  bool multi_;
};

struct Arbiter {
  Arbiter() {
    auto p = profile;
    profile->InitDefaultValuesOnCreate();
    profile->InjectChildData();
    // The context is filled in before the manager is built from it. It holds a plain pointer to
    // `log`, which is declared ahead of the manager and so outlives it.
    context.actions = &log;
    context.rules = std::make_shared<LearningRules>([p] { return p; });
    // Read through `this` at each call, so a test can flip `hudShown` midway. The Arbiter must
    // therefore stay where it was built.
    context.hudShown = [this] { return hudShown; };
    manager = std::make_unique<RadevoGameLearningManager>(context, RoundTipPlaces{});
    manager->Resume();
  }
  std::unique_ptr<HandBehaviour> Make(K k, bool multi = false) {
    auto b = std::make_unique<HandBehaviour>(context, k, multi);
    // Both events are passed straight to the manager, as a round would do. The handlers keep
    // `this`, so a behaviour must not ask once its Arbiter is gone.
    b->OnActionOfShowingWasDetected.Add(
        [this](BaseLearningBehavior* x, BaseAction::ActionPtr a, K kn) { manager->GotRequestToShowTip(x, a, kn); });
    b->OnActionOfHidingWasDetected.Add(
        [this](BaseLearningBehavior* x, BaseAction::ActionPtr a, K kn) { manager->GotRequestToHideTip(x, a, kn); });
    return b;
  }
  Platform::Engine engine;
  std::shared_ptr<UserProfileData> profile = std::make_shared<UserProfileData>();
  ActionManager log;
  bool hudShown = true;
  RoundLearningContext context;
  std::unique_ptr<RadevoGameLearningManager> manager;
};

TEST(RoundLearningTest, OfTwoStackableTipsDueAtOnceTheSecondWaitsUntilTheFirstIsTakenAway) {
  Arbiter a;
  a.log.Start(true);
  auto first = a.Make(K::RADEVO_GET_CARD_FROM_DECK);
  auto second = a.Make(K::RADEVO_UNDO);
  auto bomb = a.Make(K::BOMB_CARD);
  first->Ask();
  second->Ask();
  EXPECT_EQ(first->approved, 1);
  EXPECT_EQ(second->approved, 0) << "refused while the first is on screen";
  EXPECT_EQ(a.manager->LockedKnowledge(), K::RADEVO_GET_CARD_FROM_DECK);
  bomb->Ask();
  EXPECT_EQ(bomb->approved, 1) << "the bomb's tip is not one of the one-at-a-time tips";
  EXPECT_EQ(a.manager->LockedKnowledge(), K::RADEVO_GET_CARD_FROM_DECK) << "and takes no lock";
  first->Close();
  EXPECT_EQ(a.manager->LockedKnowledge(), K::NONE);
  second->Ask();
  EXPECT_EQ(second->approved, 1) << "asked again after the first went";
  // The three are the first tip, the bomb's and the second tip's later request; its refused one
  // left no trace.
  EXPECT_EQ(a.log.GetAllActions<LearningActions>().size(), 3u) << "a refused tip is not queued";
}

TEST(RoundLearningTest, OnlyMultiUseTipsShowTwiceInARoundAndNothingShowsUnderADialog) {
  Arbiter a;
  a.log.Start(true);
  auto once = a.Make(K::RADEVO_SAFE);
  auto again = a.Make(K::RADEVO_NEXT_CARD, true);
  // Closing after each request frees the lock, so in the second pass a refusal of `once` can come
  // only from its having been shown already.
  for (int i = 0; i < 2; ++i) {
    once->Ask();
    once->Close();
    again->Ask();
    again->Close();
  }
  EXPECT_EQ(once->approved, 1);
  EXPECT_EQ(again->approved, 2);
  // The multi-use behaviour is the one asked from here on, since a refusal of `once` would prove
  // nothing about the HUD.
  a.hudShown = false;
  again->Ask();
  EXPECT_EQ(again->approved, 2) << "refused while a dialog hides the HUD";
  // Put back before the pause, so that the pause alone accounts for the next refusal.
  a.hudShown = true;
  a.manager->Pause();
  again->Ask();
  EXPECT_EQ(again->approved, 2) << "refused while paused";
}

// The demonstration's copy of a card flies in its own time whatever the frame rate: at twenty frames
// a second it has landed and gone once its flight time has passed, as at sixty.
TEST(RoundLearningTest, APhantomCardFliesInItsOwnTimeAtAnyFrameRate) {
  TaughtRound r(RowLevel({{6, 1}, {12, 2}}, {{9, 3}, {5, 1}}), {});
  RadevoGameScreen& screen = r.screen();
  const auto storage = screen.cardStorage();
  const auto field = storage->GetCards(TypesOfCardPlaces::FIELD);
  ASSERT_FALSE(field.empty());
  const CardPtr card = field.front();
  // A clone, because the id and the type are changed next and the real field card must keep its
  // own.
  auto model = card->Model()->Clone();
  model->id = 0;
  model->cardType = CARD_TYPE::PHANTOM_CARD;
  auto layer = std::make_shared<BaseCardLayer>();
  const CardPtr phantom = storage->CreateCard(model, layer);
  ASSERT_NE(phantom, nullptr);
  // The flight starts from where the real card lies.
  phantom->PutInPlace(card->WorldPosition());
  auto flight = std::make_shared<PhantomCardFlightAnimation>(phantom, screen.layers(), false, HostOf(screen.routineManager()));
  bool landed = false;
  flight->OnCompletedCallback.Add([&](BaseAnimation*) { landed = true; });
  flight->Start();
  constexpr float kFrame = 1.0f / 20;
  int frames = 0;
  // The cap of 60 frames, 3 s at this rate, ends the loop if the card never lands. The frame in
  // which it lands is counted too.
  for (; frames < 60 && !landed; ++frames) Platform::Engine::Current().Step(kFrame);
  EXPECT_TRUE(landed);
  // Two frames, 0.1 s, are allowed for rounding to whole frames. A flight that advanced by a fixed
  // 1/60 s per frame would take three times as long here and fail.
  EXPECT_LE(frames * kFrame, PhantomCardFlightAnimation::kSeconds + 2 * kFrame) << "it flew for " << frames << " frames";
  EXPECT_FALSE(phantom->IsActive()) << "and is hidden where it landed";
  flight->Destroy();
}

TEST(RoundLearningTest, APhantomCardTurnsAWholeTurnTowardsWhereItFlies) {
  struct Case {
    float angle;
    bool left;
    float end;
  };
  // Each end is a multiple of 360, so the card lands upright: rising for left, falling for right.
  // Near multiples are passed over when the turn would be too small. From 100 to the left, 360
  // would be a turn of 260, so it goes on to 720; to the right, 0 would be only 100, so it goes to
  // -360. From 45 left and 300 right, turns of 315 and 300 are enough.
  for (const Case& c : {Case{45, true, 360}, Case{100, true, 720}, Case{300, false, 0}, Case{100, false, -360}})
    EXPECT_NEAR(PhantomCardFlightAnimation::EndRotation(c.angle, c.left), c.end, 1e-3f)
        << c.angle << (c.left ? " left" : " right");
}

}  // namespace
}  // namespace Tillbrook::Game
