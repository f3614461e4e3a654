// The win and lose finales step by step on a manual clock, the streak star meter's two rows, and
// the coin counter's count-up times.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/rewards/views/BonusPopUps.h"
#include "game/table/CardModel.h"
#include "game/table/CardStorage.h"
#include "platform/anim/ClipAsset.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/engine/Engine.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/RectTransform.h"
#include "resources/ObjectTemplate.h"
#include "round/endround/CoinAnimationFactory.h"
#include "round/endround/FinalAnimations.h"
#include "round/endround/StreakAnimationManager.h"
#include "round/mechanics/BaseMechanicsView.h"
#include "ui/views/PoolableAnimations.h"

namespace Tillbrook::Game {
namespace {

// Adds no behaviour of its own. SetUp puts it on a scene object so that HostOf has a component to
// make the finales' routine host from.
class HostComponent : public Platform::Component {};

// Writes its calls into the same list as the service callbacks, so one comparison checks the order
// between the mechanics' views and the HUD steps.
class RecordingView : public BaseMechanicsView {
 public:
  // Must be set before a finale reaches the view, because both overrides use the pointer without a
  // check. SetUp points it at the fixture's list.
  std::vector<std::string>* steps = nullptr;
  void HideOnWin() override { steps->push_back("view hides"); }
  void ShowLoseAnimation() override { steps->push_back("view loses"); }
};

// The finale services are replaced by lambdas that each append a line to `steps`; a test then
// compares the whole list, which catches a missing, repeated or misplaced call. The backdrop query
// is not set here, so a test that needs a backdrop sets it before it builds the finale.
class FinalesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    object = Platform::SceneObject::Create("host");
    host = HostOf(object->AddComponent<HostComponent>());
    auto viewObject = Platform::SceneObject::Create("view", object.get());
    auto* v = viewObject->AddComponent<RecordingView>();
    v->steps = &steps;
    view = Platform::SceneObject::HandleOf<BaseMechanicsView>(v);
    services.lockTouch = [this] { steps.push_back("lock"); };
    services.hideUi = [this](const std::string& owner) { steps.push_back("hide ui " + owner); };
    services.hideCardPlate = [this] { steps.push_back("hide card plate"); };
    services.liftStarMeterToMinWin = [this] { steps.push_back("star meter"); };
    // Both numbers are recorded, so a wrong starting amount fails as clearly as a wrong addition:
    // 15 coins on top of 10 read "count 10+15".
    services.countCoins = [this](int32_t from, int32_t add) {
      steps.push_back("count " + std::to_string(from) + "+" + std::to_string(add));
    };
    services.flyingViews = std::make_shared<FlyingPointsViews>();
    services.overlay = object.get();
    storage->RegisterCardPlace(TypesOfCardPlaces::FIELD);
  }
  // The x position equals the id, which lets a test see that a card has not moved yet: card 1
  // stays at x = 1. With `eventItems` the card gets a tournament type, the mark that brings the
  // extra pay-out in the timing test.
  CardPtr Card(int32_t id, bool eventItems = false) {
    auto c = std::make_shared<BaseCard>();
    c->SetModel(std::make_shared<CardModel>(id));
    if (eventItems) c->Model()->features.tournamentType = 1;
    c->SetLocalPosition({float(id), 1, 0});
    return c;
  }
  // An undoubled reward, so the shown and the added amounts are the same. `started` is the
  // counter's value before this card pays, so a list of rewards has to carry the running sum
  // itself.
  RewardForUnusedCardModel Reward(const CardPtr& card, int32_t coins, int32_t started) {
    PopupPayload p;
    p.goldAmountToShow = p.goldAmountToAdd = coins;
    p.startedCoins = started;
    return RewardForUnusedCardModel(card, false, p);
  }
  // At the default step 20 frames make one second; the waits in the tests below are counted in
  // these frames.
  void Frames(int n, float dt = 0.05f) {
    for (int i = 0; i < n; ++i) engine.Step(dt);
  }
  // Declared first, so it is destroyed last: members go in reverse order, and the scene objects
  // and handles below are released while the engine still exists.
  Platform::Engine engine;
  std::shared_ptr<Platform::SceneObject> object;
  RoutineHostHandle host;
  Platform::Handle<BaseMechanicsView> view;
  std::vector<std::string> steps;
  FinaleServices services;
  std::shared_ptr<CardStorage> storage = std::make_shared<CardStorage>(nullptr);
};

// Puts both kinds of pay-out in one list, in the order of the finale's children. A regular delay
// is kept as it is and an extra one becomes -1 - delay, so an extra pay-out at 0 s reads -1 and
// one at 0.5 s would read -1.5. The sign tells the kinds apart as long as delays are not negative.
std::vector<float> Delays(const FinalWinAnimation& win) {
  std::vector<float> out;
  for (const auto& c : win.Children()) {
    if (auto* b = dynamic_cast<BonusForUnusedCard*>(c.get())) out.push_back(b->delay());
    if (auto* e = dynamic_cast<ExtraBonusForUnusedCard*>(c.get())) out.push_back(-1 - e->delay());
  }
  return out;
}

TEST_F(FinalesTest, AWinWithNoCardLeftHidesTheHudAndCompletesAtOnce) {
  auto win = std::make_shared<FinalWinAnimation>(std::vector<RewardForUnusedCardModel>{}, nullptr, services,
                                                 std::vector<Platform::Handle<BaseMechanicsView>>{view}, host);
  win->Start();
  // No engine frame has run at this point, so with no rewards the finale has to complete inside
  // Start itself.
  EXPECT_TRUE(win->Completed());
  const std::vector<std::string> expected{"lock", "view hides", "star meter", "hide card plate"};
  EXPECT_EQ(steps, expected);
}

TEST_F(FinalesTest, TheRegularPayOutStepsAreSpreadOverTheWholeTime) {
  UnusedCard timing{1.5f, 3.0f, 0.25f, 0.2f};
  std::vector<RewardForUnusedCardModel> rewards;
  for (int i = 0; i < 4; ++i) rewards.push_back(Reward(Card(i + 1), 10, 10 * i));
  auto win = std::make_shared<FinalWinAnimation>(rewards, nullptr, services, std::vector<Platform::Handle<BaseMechanicsView>>{},
                                                 host, timing);
  win->Start();
  const auto delays = Delays(*win);
  ASSERT_EQ(delays.size(), 4u);
  // The four steps are 0.375 s apart, which is 1.5 / 4, and the first one comes at 0.5 s.
  const float expected[] = {0.5f, 0.875f, 1.25f, 1.625f};
  for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(delays[i], expected[i], 1e-4f) << i;
}

TEST_F(FinalesTest, ACardWithEventItemsStartsTheExtraPayOutFirstAndPushesTheRegularOneByAStep) {
  UnusedCard timing{1.5f, 3.0f, 0.25f, 0.2f};
  std::vector<RewardForUnusedCardModel> rewards;
  // Only the third card carries event items, yet the extra pay-out still starts at 0 s and does
  // not wait for that card's turn.
  for (int i = 0; i < 4; ++i) rewards.push_back(Reward(Card(i + 1, i == 2), 10, 10 * i));
  auto win = std::make_shared<FinalWinAnimation>(rewards, nullptr, services, std::vector<Platform::Handle<BaseMechanicsView>>{},
                                                 host, timing);
  win->Start();
  const auto delays = Delays(*win);
  // One extra pay-out and four regular ones.
  ASSERT_EQ(delays.size(), 5u);
  EXPECT_NEAR(delays[0], -1.0f, 1e-4f);  // the extra pay-out at 0 s
  // One step of 0.375 s later than without event items: 0.5 becomes 0.875, and the last card's
  // 1.625 becomes 2.0.
  EXPECT_NEAR(delays[1], 0.875f, 1e-4f);
  EXPECT_NEAR(delays[4], 2.0f, 1e-4f);
}

TEST_F(FinalesTest, TheWinFinaleCountsEachCardsCoinsThenClearsTheHudWhenAllCoinsHaveFlown) {
  UnusedCard timing{0.2f, 1.0f, 0.1f, 0.0f};
  // The second reward starts from 10, where the first one ends.
  std::vector<RewardForUnusedCardModel> rewards{Reward(Card(1), 10, 0), Reward(Card(2), 15, 10)};
  auto win = std::make_shared<FinalWinAnimation>(rewards, nullptr, services,
                                                 std::vector<Platform::Handle<BaseMechanicsView>>{view}, host, timing);
  win->Start();
  EXPECT_FALSE(win->Completed());
  // The limit of 400 frames, 20 s of engine time, turns a finale that never completes into a
  // failed assertion instead of an endless loop.
  for (int f = 0; f < 400 && !win->Completed(); ++f) Frames(1);
  ASSERT_TRUE(win->Completed());
  // The same four steps as in a win with no card left, with the counting in between: the star
  // meter and the card plate have to wait for the last coins.
  const std::vector<std::string> expected{"lock", "view hides", "count 0+10", "count 10+15", "star meter", "hide card plate"};
  EXPECT_EQ(steps, expected);
  EXPECT_FALSE(rewards[0].card->IsActive());
  EXPECT_FALSE(rewards[1].card->IsActive());
}

// The pop-up template of the pay-out: a text and a "Show" clip of 0.5 s.
std::shared_ptr<PoolableAnimationsFactory> PopUps(Platform::SceneObject* container) {
  namespace RM = Corvanta::Core::ResourceManagement;
  // The registry is reached through static calls and is not owned by the fixture, so the test that
  // calls this function unregisters the template when it is done.
  RM::ObjectTemplates::Register(
      "FinalesTestHUD", AddCoinsForUnusedCardAnimation::kPopUp, [](const RM::ObjectTemplate& t, Platform::SceneObject* parent) {
        auto root = Platform::SceneObject::Create(t.name, parent);
        root->AddComponent<Platform::RectTransform>();
        root->AddComponent<PoolableAnimation>();
        auto* popup = root->AddComponent<BonusPopUpMultiple>();
        popup->goldAmountText = Platform::SceneObject::HandleOf(root->AddComponent<Platform::TextLabel>());
        popup->bonusTemplate = "+{0}";
        popup->bonusTemplateX2 = "+{0} x2";
        auto* clips = root->AddComponent<Platform::ClipPlayer>();
        // The clip's length decides how long the pop-up stays: unfinished after 5 frames (0.25 s),
        // finished after 15 (0.75 s).
        clips->AddClip(Platform::ClipAsset::Create("Show", 0.5f, Platform::ClipWrap::Once));
        popup->animation_ = Platform::SceneObject::HandleOf(clips);
        return root;
      });
  auto config = std::make_shared<PoolableObjectsConfig>();
  // A range of one makes reuse visible: a second pop-up has to take the view that the first one
  // gave back.
  config->PoolRange.Set(AddCoinsForUnusedCardAnimation::kPopUp, 1);
  auto factory = std::make_shared<PoolableAnimationsFactory>("Config/Test", "FinalesTestHUD", [config] { return config; });
  factory->SetPoolContainer(container);
  factory->AddBuiltTemplate(AddCoinsForUnusedCardAnimation::kPopUp);
  return factory;
}

TEST_F(FinalesTest, EachCardsCoinsShowInAPopUpWithTheBaseCoinsDoubledForAWildCardUntilItsShowHasPlayed) {
  auto pool = Platform::SceneObject::Create("pool", object.get());
  auto overlay = Platform::SceneObject::Create("overlay", object.get());
  overlay->AddComponent<Platform::RectTransform>();
  const auto popUps = PopUps(pool.get());
  struct Case {
    int32_t base;
    bool doubled;
    std::string shown;
  };
  // Both cases run against the same pool, so the second one also checks that a reused view gets
  // its new text.
  for (const Case& c : std::vector<Case>{{10, false, "+10"}, {15, true, "+15 x2"}}) {
    PopupPayload payload;
    payload.goldAmountToShow = c.base;
    // For the wild card 30 coins are to be added while the text shows the base, "+15 x2".
    payload.goldAmountToAdd = c.doubled ? 2 * c.base : c.base;
    payload.isDoubled = c.doubled;
    auto popUp = std::make_shared<AddCoinsForUnusedCardAnimation>(payload, Card(1), popUps, overlay.get(), host);
    popUp->Start();
    // Hides the fixture's `view` inside the loop. The pointer is still used after Destroy below,
    // which relies on the pool keeping the object and only deactivating it.
    BonusPopUpMultiple* view = popUp->popup();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->goldAmountText->text(), c.shown);
    EXPECT_TRUE(view->gameObject().activeInHierarchy());
    EXPECT_EQ(view->gameObject().parent(), overlay.get());
    Frames(5, 0.05f);
    EXPECT_FALSE(popUp->Completed()) << "the show plays";
    Frames(10, 0.05f);
    EXPECT_TRUE(popUp->Completed());
    popUp->Destroy();
    EXPECT_FALSE(view->gameObject().activeSelf()) << "back in its pool";
    EXPECT_EQ(popUps->poolMap[AddCoinsForUnusedCardAnimation::kPopUp]->Count(), 1u) << "the one view serves every card";
  }
  Corvanta::Core::ResourceManagement::ObjectTemplates::Unregister("FinalesTestHUD", AddCoinsForUnusedCardAnimation::kPopUp);
}

TEST_F(FinalesTest, TheLoseFinaleWaitsForTheBackdropThenAsksForTheDialogAndThrowsTheCards) {
  bool backdrop = true;
  // Captured by reference, so the test can take the backdrop away while the finale is already
  // waiting.
  services.isDialogBackdropVisible = [&] { return backdrop; };
  FinalLoseAnimation::Data data;
  CardPtr a = Card(1), b = Card(2);
  storage->PopCard(a, TypesOfCardPlaces::FIELD);
  storage->PopCard(b, TypesOfCardPlaces::FIELD);
  data.Cards = {a, b};
  data.fieldMechanics = {view};
  data.cardStorage = storage;
  double dialogAt = -1, throwStart = -1;
  data.OnShowDialogCallback = [&] {
    steps.push_back("dialog");
    dialogAt = engine.time().time;
  };
  auto lose = std::make_shared<FinalLoseAnimation>(data, services, nullptr, host);
  lose->Start();
  // Half a second is longer than the 0.35 s the dialog takes once the way is free, so only the
  // backdrop can be holding the finale here.
  Frames(10);
  EXPECT_TRUE(lose->IsWaitingForBackdrop());
  // Card 1 is still where Card() put it, so no throw has begun.
  EXPECT_EQ(a->LocalPosition().x, 1.0f);
  backdrop = false;
  // Taken after the backdrop goes, so that the time spent waiting does not count towards the
  // dialog's delay.
  throwStart = engine.time().time;
  for (int f = 0; f < 200 && !lose->Completed(); ++f) Frames(1);
  ASSERT_TRUE(lose->Completed());
  const std::vector<std::string> expected{"lock", "hide ui FinalLoseAnimation", "hide card plate", "view loses", "dialog"};
  EXPECT_EQ(steps, expected);
  // The dialog can only come on a frame, so the tolerance is slightly more than one frame of 0.05
  // s.
  EXPECT_NEAR(dialogAt - throwStart, 0.35, 0.06);
  EXPECT_EQ(storage->CountCards(TypesOfCardPlaces::FIELD), 0);
}

TEST_F(FinalesTest, ALoseFinaleWithNoCardCompletesRightAfterTheDialogIsAskedFor) {
  FinalLoseAnimation::Data data;
  int dialogs = 0;
  data.OnShowDialogCallback = [&] { ++dialogs; };
  auto lose = std::make_shared<FinalLoseAnimation>(data, services, nullptr, host);
  lose->Start();
  // With no backdrop and no cards only the 0.35 s before the dialog remain: five frames fall short
  // of it, and the two after them reach it.
  Frames(5);  // 0.25 s
  EXPECT_FALSE(lose->Completed());
  Frames(2);
  EXPECT_TRUE(lose->Completed());
  EXPECT_EQ(dialogs, 1);
}

// The round closes while a dialog's backdrop still shows: the finale is stopped and freed, and the
// backdrop going later must not reach it.
TEST_F(FinalesTest, AStoppedLoseFinaleNeverThrowsOrAsksForTheDialogLater) {
  bool backdrop = true;
  services.isDialogBackdropVisible = [&] { return backdrop; };
  FinalLoseAnimation::Data data;
  data.Cards = {Card(1)};
  int dialogs = 0;
  data.OnShowDialogCallback = [&] { ++dialogs; };
  auto lose = std::make_shared<FinalLoseAnimation>(data, services, nullptr, host);
  lose->Start();
  Frames(3);
  // Stopped while it still waits for the backdrop. The test then drops its own pointer, so a
  // callback left behind would have to deal with a finale that may be gone.
  lose->Destroy();
  lose.reset();
  backdrop = false;
  // Three seconds, far beyond the 0.35 s after which a live finale would ask for the dialog.
  Frames(60);
  EXPECT_EQ(dialogs, 0);
}

// ---- the streak star meter ------------------------------------------------------------------------

class Meter : public IStreakStarMeter {
 public:
  void SetFill(float f) override { fills.push_back(f); }
  // Keeps `done` instead of calling it, so the test decides when the growth ends and can look at
  // the state before that. The value goes into the same list as the jumps of SetFill.
  void ShowFill(float f, std::function<void()> done) override {
    fills.push_back(f);
    pending = std::move(done);
  }
  void Hide(std::function<void()> done) override {
    hidden = true;
    pending = std::move(done);
  }
  std::vector<float> fills;
  // Holds only the latest callback and is empty until ShowFill or Hide has run; calling an empty
  // std::function throws.
  std::function<void()> pending;
  bool hidden = false;
};

// Only the number of completed entries matters to these tests, so they are left default-made: (3,
// 5) stands for three of five steps done.
StreakPurposeState FinalesPurpose(int32_t completed, int32_t steps) {
  StreakPurposeState s;
  s.steps = steps;
  s.completed.resize(static_cast<size_t>(completed));
  s.isSet = true;
  return s;
}

TEST(StreakStarMeterTest, FillStarJumpsToTheStepBeforeGrowsAndGoesBackOnUndo) {
  Meter meter;
  StreakAnimationFactory factory(&meter, nullptr);
  auto action =
      std::make_shared<StreakAction>(FinalesPurpose(3, 5), StreakPurposeState{}, StreakActionTypes::FILL_STAR, Priority::MAJOR);
  auto fill = factory.CreateAnimationByAction(action);
  ASSERT_NE(dynamic_cast<FillStreakStarAnimation*>(fill.get()), nullptr);
  fill->Start();
  // Three of five steps are done: the meter jumps to 2 / 5 = 0.4 and then grows to 3 / 5 = 0.6.
  EXPECT_EQ(meter.fills, (std::vector<float>{0.4f, 0.6f}));
  EXPECT_FALSE(fill->Completed());
  meter.pending();
  EXPECT_TRUE(fill->Completed());
  // A new animation that is never started: Undo has to work out the earlier fill of 0.4 from the
  // action alone.
  auto undo = factory.CreateAnimationByAction(action);
  undo->Undo();
  EXPECT_FLOAT_EQ(meter.fills.back(), 0.4f);
}

TEST(StreakStarMeterTest, AnEmptyPurposeFillsNothingAndATotalOfZeroDividesNothing) {
  Meter meter;
  StreakAnimationFactory factory(&meter, nullptr);
  factory
      .CreateAnimationByAction(std::make_shared<StreakAction>(FinalesPurpose(0, 5), StreakPurposeState{},
                                                              StreakActionTypes::FILL_STAR, Priority::MAJOR))
      ->Start();
  factory
      .CreateAnimationByAction(std::make_shared<StreakAction>(FinalesPurpose(2, 0), StreakPurposeState{},
                                                              StreakActionTypes::FILL_STAR, Priority::MAJOR))
      ->Start();
  // Each of the two animations writes a jump and a growth. For 0 of 5 the step before would be -1,
  // and for 2 of 0 the share would divide by zero; both give 0.
  EXPECT_EQ(meter.fills, (std::vector<float>{0, 0, 0, 0}));
}

TEST(StreakStarMeterTest, CleanStarHidesTheMeterThenEmptiesIt) {
  Meter meter;
  StreakAnimationFactory factory(&meter, nullptr);
  auto clean = factory.CreateAnimationByAction(
      std::make_shared<StreakAction>(FinalesPurpose(4, 5), StreakPurposeState{}, StreakActionTypes::CLEAN_STAR, Priority::MAJOR));
  clean->Start();
  EXPECT_TRUE(meter.hidden);
  // Nothing may be emptied while the meter is still hiding; the single 0 comes only from the
  // callback that ends the hiding.
  EXPECT_TRUE(meter.fills.empty());
  meter.pending();
  EXPECT_EQ(meter.fills, (std::vector<float>{0}));
  EXPECT_TRUE(clean->Completed());
}

TEST(CoinCounterTest, CountUpTimeFollowsTheChange) {
  struct Case {
    int32_t diff;
    float seconds;
  };
  // Gains of 50 and 120 take 0.01 s a coin. A gain of 5 is held up at 0.1 s, as is no change at
  // all, and 500 is held down at 1.2 s, which 120 reaches exactly. The loss of 30 takes 0.2 s, not
  // the 0.3 s its size would give.
  for (const Case c : {Case{5, 0.1f}, Case{50, 0.5f}, Case{120, 1.2f}, Case{500, 1.2f}, Case{-30, 0.2f}, Case{0, 0.1f}})
    EXPECT_NEAR(AddCurrencyAnimation::DurationFor(c.diff), c.seconds, 1e-5f) << c.diff;
}

}  // namespace
}  // namespace Tillbrook::Game
