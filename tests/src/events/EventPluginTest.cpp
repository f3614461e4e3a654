// An event type is one folder that registers what it brings: the one declared in this file alone,
// listed in no other file, is made by the live-ops module, takes part in a round, plays its card
// step on the card queue, its tip in the round's tutorial and its map step on the map, and its
// action kind is known to the round.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ActionKind.h"
#include "game/table/CardAction.h"
#include "game/table/CardStorage.h"
#include "liveops/LiveOpsEvent.h"
#include "liveops/LiveOpsManager.h"
#include "liveops/kits/tournaments/TournamentActionTypes.h"
#include "map/MapAnimationFactory.h"
#include "map/MapSteps.h"
#include "platform/engine/Engine.h"
#include "round/animation/CardAnimationConfigs.h"
#include "round/animation/CardAnimationFactory.h"
#include "round/animation/CardSteps.h"
#include "round/table/GameScreen.h"
#include "round/table/RoundDriver.h"
#include "round/tutorial/RoundTipAnimations.h"
#include "src/round/table/RoundTestSupport.h"
#include "tutorial/LearningActions.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {
namespace {

// Declares a small event through namespace-scope registration objects and then checks what the
// registries make of it. The objects register when they are constructed, during static
// initialization, so the tests only look things up by the names below. The live-ops module builds
// a LanternEvent, which hands a LanternPart to a round and drops it when the screen is destroyed.
// The animation factories answer with a LanternStep, told apart by its name. A registration lasts
// as long as its object: these hold for the whole run, while one made inside a test ends with its
// scope.
constexpr const char* kType = "TestLanterns";
constexpr const char* kLanternFlight = "TEST_FLYING_LANTERNS";
constexpr const char* kLanternOnCard = "TEST_LANTERN_ON_CARD";
constexpr const char* kLanternTip = "TEST_SHOW_LANTERN_RULES";

// Stands in for a whole animation: the text its maker passes comes back as the class name, which
// tells a test which maker answered.
class LanternStep : public BaseAnimation {
 public:
  explicit LanternStep(std::string what) : what_(std::move(what)) {}
  // The view points into what_, so it is valid only while the step lives; the tests compare it in
  // the same expression that holds the step's pointer.
  std::string_view ClassName() const override { return what_; }

 private:
  std::string what_;
};

class LanternPart : public LiveOpsGameManager {
 public:
  // Keeps the storage the round passes in, so that the first test can check it is the very object
  // the screen uses.
  void Init(const LiveOpsRoundContext& context) override { cards = context.cardStorage; }
  bool IsAvailable() const override { return true; }
  void Destroy() override {}
  std::shared_ptr<CardStorage> cards;
};

class LanternEvent : public LiveopsEventManager, public IHasGameManager, public IHasLevelStartHandler {
 public:
  explicit LanternEvent(const LiveOpsEventContext& context) : module(context.liveOps) {}
  bool IsCurrentMetaGameEventActive() const override { return active; }
  // Makes a new part on a call and keeps a shared reference, so GameManager() answers with the
  // same object the round was given.
  std::shared_ptr<LiveOpsGameManager> CreateGameManager() override {
    part = std::make_shared<LanternPart>();
    return part;
  }
  std::shared_ptr<LiveOpsGameManager> GameManager() const override { return part; }
  // Drops only the event's own reference; the part itself dies with its last owner. A null part
  // afterwards shows that this was called.
  void DestroyGameManager() override { part.reset(); }
  void OnLevelStart() override { ++levelStarts; }

  LiveOpsManager* module = nullptr;
  // What the module and the round read through IsCurrentMetaGameEventActive; a test clears it to
  // take the event out of a round.
  bool active = true;
  std::shared_ptr<LanternPart> part;
  int levelStarts = 0;
};

// The event's folder, as this file declares it.
const LiveOpsEventRegistration kLanterns(kType, [](const LiveOpsEventContext& c) { return std::make_shared<LanternEvent>(c); });
// Must stay above its registrar: objects at namespace scope in one file are constructed in the
// order of their definitions.
const ActionKind kFlightKind{.type = kLanternFlight, .neverUndone = true};
const ActionKindRegistrar kRegisterFlight(kFlightKind);
const MapSteps::Registration kFlight(kLanternFlight,
                                     [](MapAnimationFactory&, const BaseAction::ActionPtr& action) -> AnimationPtr {
                                       return std::make_shared<LanternStep>("LanternFlight");
                                     });
// Answers null without a card storage, so that a test can reach the factory's fallback as well as
// the step.
const CardSteps::Registration kOnCard(kLanternOnCard,
                                      [](const CardStepParts& parts, const std::shared_ptr<CardAction>&) -> AnimationPtr {
                                        return parts.cardStorage ? std::make_shared<LanternStep>("LanternOnCard") : nullptr;
                                      });

const TipSteps::Registration kTip(kLanternTip, [](LearningOfGamePlayAnimationFactory&, const LearningActions&) -> AnimationPtr {
  return std::make_shared<LanternStep>("LanternTip");
});

// Member order matters: the host must exist before the component is added to it, and both before
// the constructor body runs Init, which makes the registered events.
struct Module {
  Platform::Engine engine;
  std::shared_ptr<Platform::SceneObject> host = Platform::SceneObject::Create("App");
  LiveOpsManager* liveOps = host->AddComponent<LiveOpsManager>();
  Module() { liveOps->Init(); }
  // Null both when the module has no manager of the type and when the manager is of another class.
  std::shared_ptr<LanternEvent> lanterns() const {
    return std::dynamic_pointer_cast<LanternEvent>(liveOps->ManagerOfType(kType));
  }
};

TEST(EventPluginTest, TheModuleMakesOneManagerOfTheRegisteredTypeAndTheRoundTakesItsPart) {
  Module m;
  const auto event = m.lanterns();
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(event->module, m.liveOps);
  m.liveOps->MakeRegisteredEvents();  // made once, whatever asks again
  EXPECT_EQ(m.liveOps->GetManagersOfType<LanternEvent>(false).size(), 1u);

  RoundDriverOptions options;
  // Set before the driver is built from the options; this is how the round reaches the event at
  // all.
  options.liveOps = m.liveOps;
  RoundDriver driver(options);
  ASSERT_TRUE(driver.LoadLevelFile(Testing::LevelPath(1)));
  ASSERT_TRUE(driver.Start());
  EXPECT_EQ(event->levelStarts, 1);
  ASSERT_NE(event->part, nullptr);
  EXPECT_EQ(event->part->cards, driver.screen()->cardStorage());
  // The part goes with the screen, while the event itself stays in the module.
  driver.screen()->Destroy();
  EXPECT_EQ(event->part, nullptr);
}

TEST(EventPluginTest, AnEventThatDoesNotRunTakesNoPartInTheRound) {
  Module m;
  // Cleared before the driver starts. The module still holds the event, so the zero count below
  // comes from the round passing it over.
  m.lanterns()->active = false;
  RoundDriverOptions options;
  options.liveOps = m.liveOps;
  RoundDriver driver(options);
  ASSERT_TRUE(driver.LoadLevelFile(Testing::LevelPath(1)));
  ASSERT_TRUE(driver.Start());
  EXPECT_EQ(m.lanterns()->levelStarts, 0);
  EXPECT_EQ(m.lanterns()->part, nullptr);
}

TEST(EventPluginTest, TheEventsStepsPlayOnTheMapAndOnTheCardQueueAndItsKindIsKnown) {
  Platform::Engine engine;
  MapAnimationFactory map(MapAnimationFactory::Context{});
  EXPECT_EQ(map.CreateAnimationByAction(std::make_shared<FXAction>(std::any(), kLanternFlight, Priority::MAJOR))->ClassName(),
            "LanternFlight");
  EXPECT_TRUE(ActionKinds::Of(kLanternFlight).neverUndone);

  // The mode is shared by the whole program, so it is put back at the end. The checks in between
  // are EXPECTs, which carry on after a failure; an ASSERT there would leave the test before the
  // mode is restored.
  const CardAnimationMode before = CardAnimationConfigs::Mode();
  CardAnimationConfigs::SetMode(CardAnimationMode::Real);
  auto storage = std::make_shared<CardStorage>(nullptr);
  CardAnimationFactory cards(storage, nullptr, nullptr, nullptr, {}, {});
  EXPECT_EQ(cards.CreateAnimationByAction(std::make_shared<CardAction>(kLanternOnCard, Priority::MAJOR))->ClassName(),
            "LanternOnCard");
  // Where the step answers none, the instant stand-in plays.
  CardAnimationFactory bare(nullptr, nullptr, nullptr, nullptr, {}, {});
  EXPECT_NE(bare.CreateAnimationByAction(std::make_shared<CardAction>(kLanternOnCard, Priority::MAJOR))->ClassName(),
            "LanternOnCard");
  CardAnimationConfigs::SetMode(before);

  const RoundLearningContext round;
  const RoundTipPlaces places;
  LearningOfGamePlayAnimationFactory tips(nullptr, round, places);
  EXPECT_EQ(tips.CreateAnimationByAction(std::make_shared<LearningActions>(std::any(), Knowledge{}, kLanternTip, Priority::MAJOR))
                ->ClassName(),
            "LanternTip");
}

TEST(EventPluginTest, ATypeIsTakenByOneEntryAndLeavesWithItsRegistration) {
  // The type is held by kLanterns for the whole run, so a second entry is refused and the first
  // stays.
  EXPECT_FALSE(LiveOpsEventTypes::Register(kType, [](const LiveOpsEventContext&) { return nullptr; }));
  EXPECT_FALSE(MapSteps::Register(kLanternFlight, nullptr));
  {
    const MapSteps::Registration scoped("TEST_SCOPED_STEP",
                                        [](MapAnimationFactory&, const BaseAction::ActionPtr&) -> AnimationPtr {
                                          return std::make_shared<LanternStep>("Scoped");
                                        });
    EXPECT_NE(MapSteps::Find("TEST_SCOPED_STEP"), nullptr);
  }
  EXPECT_EQ(MapSteps::Find("TEST_SCOPED_STEP"), nullptr);
  Platform::Engine engine;
  MapAnimationFactory map(MapAnimationFactory::Context{});
  // An action type with no entry still gets an animation, the dummy one, so callers have something
  // to play.
  EXPECT_EQ(map.CreateAnimationByAction(std::make_shared<FXAction>(std::any(), "TEST_SCOPED_STEP", Priority::MAJOR))->ClassName(),
            "DummyAnimation");
}

// A type whose maker makes nothing is left out of the run, and the other types still run.
TEST(EventPluginTest, ATypeThatMakesNoManagerIsLeftOut) {
  // Registered before the module is made, since Init is what calls the makers; as a local it is
  // also gone again for the other tests.
  const LiveOpsEventRegistration broken("TestBroken", [](const LiveOpsEventContext&) { return nullptr; });
  Module m;
  EXPECT_EQ(m.liveOps->ManagerOfType("TestBroken"), nullptr);
  EXPECT_NE(m.lanterns(), nullptr);
}

// The shipped event's unit stays in every program that links the events.
TEST(EventPluginTest, TheTournamentsKindsAreInTheBuild) {
  EXPECT_NE(ActionKinds::Find(TournamentActionTypes::FLYING_TOURNAMENT_POINTS), nullptr);
  EXPECT_TRUE(ActionKinds::Of(TournamentActionTypes::TOURNAMENT_POINTS_FOR_DROPPED_CARD).undoWithPrevious);
}

}  // namespace
}  // namespace Tillbrook::Game
