// The round's side of the live-ops events: capacities of the events that put items on cards,
// and the attach and detach steps of the game screen.
#include <gtest/gtest.h>

#include "liveops/EventItems.h"
#include "liveops/LiveOpsManager.h"
#include "platform/engine/Engine.h"
#include "round/table/GameScreen.h"
#include "round/table/RoundDriver.h"
#include "src/round/table/RoundTestSupport.h"

namespace Tillbrook::Game {
namespace {

// Checks how free cards are shared among events that want to place items, and how a round attaches
// and detaches those events. The table cases call the sharing function directly, while the later
// tests use a live-ops component, first with nothing registered and then with two stub events in a
// full round. The stubs only record what reaches them, so a test reads results through manager,
// part and items in turn. Events are registered before the driver starts, and a part exists only
// once its manager has been asked to create it.
struct CapacityCase {
  std::vector<int32_t> wanted;
  int32_t free;
  std::vector<int32_t> capacities;
};

class CapacityTest : public ::testing::TestWithParam<CapacityCase> {};

TEST_P(CapacityTest, SharesOutTheFeatureFreeCards) {
  const auto& c = GetParam();
  EXPECT_EQ(LiveOpsManager::ShareOutItemCards(c.wanted, c.free), c.capacities);
}

// The expected shares are even, capped by what an entry wants, with odd cards going to earlier
// entries: 9 cards for {6, 5} give {5, 4}, and 7 for {3, 3, 3} give {3, 2, 2}. With 30 free the
// surplus stays unused, and a negative count yields a capacity of 0.
INSTANTIATE_TEST_SUITE_P(Cases, CapacityTest,
                         ::testing::Values(CapacityCase{{6, 5}, 8, {4, 4}}, CapacityCase{{6, 5}, 9, {5, 4}},
                                           CapacityCase{{6, 5}, 11, {6, 5}}, CapacityCase{{6, 5}, 30, {6, 5}},
                                           CapacityCase{{3, 3, 3}, 7, {3, 2, 2}}, CapacityCase{{}, 10, {}},
                                           CapacityCase{{4}, -2, {0}}),
                         [](const ::testing::TestParamInfo<CapacityCase>& info) {
                           // GoogleTest allows only letters, digits and underscores in these names
                           // and needs them unique, so the sign is spelled out: {4} with -2
                           // becomes Wanted4FreeMinus2, and the empty list WantedNothingFree10.
                           std::string name = "Wanted";
                           for (size_t i = 0; i < info.param.wanted.size(); ++i)
                             name += (i ? "_" : "") + std::to_string(info.param.wanted[i]);
                           if (info.param.wanted.empty()) name += "Nothing";
                           const int32_t free = info.param.free;
                           return name + "Free" + (free < 0 ? "Minus" + std::to_string(-free) : std::to_string(free));
                         });

class ItemsManagerStub : public BaseGameItemsManager {
 public:
  explicit ItemsManagerStub(int32_t wanted) : wanted(wanted) {}
  LiveOpsEventType EventType() const override { return LiveOpsEventType::GemHunt; }
  int32_t GetTotalCardsCount() const override { return wanted; }
  int32_t GetPoints() override { return 1; }
  void PrepareCards(int32_t pattern, int32_t available) override {
    preparedPattern = pattern;
    preparedWith = available;
  }
  int32_t wanted;
  // Both start at -1 because the round test expects pattern 0; a missing PrepareCards call cannot
  // pass for it.
  int32_t preparedPattern = -1, preparedWith = -1;
};

class EventPart : public LiveOpsGameManager, public IHasItemsOnCards {
 public:
  explicit EventPart(int32_t wanted) : items(std::make_shared<ItemsManagerStub>(wanted)) {}
  // Becomes true only if the context carries a card storage, not merely because Init was called.
  void Init(const LiveOpsRoundContext& context) override { inited = context.cardStorage != nullptr; }
  bool IsAvailable() const override { return true; }
  void Destroy() override { destroyed = true; }
  std::shared_ptr<BaseGameItemsManager> ItemsManager() const override { return items; }
  std::shared_ptr<ItemsManagerStub> items;
  bool inited = false, destroyed = false;
};

class EventManager : public LiveopsEventManager, public IHasGameManager, public IHasLevelStartHandler {
 public:
  explicit EventManager(int32_t wanted) : wanted(wanted) {}
  bool IsCurrentMetaGameEventActive() const override { return true; }
  std::shared_ptr<LiveOpsGameManager> CreateGameManager() override {
    part = std::make_shared<EventPart>(wanted);
    return part;
  }
  std::shared_ptr<LiveOpsGameManager> GameManager() const override { return part; }
  // Sets a flag and keeps the part, so the test can still read it after teardown. The part's own
  // destroyed flag therefore needs a separate Destroy call on the part.
  void DestroyGameManager() override { partDestroyedByManager = true; }
  void OnLevelStart() override { ++levelStarts; }
  int32_t wanted;
  std::shared_ptr<EventPart> part;
  bool partDestroyedByManager = false;
  int levelStarts = 0;
};

TEST(LiveOpsRoundTest, NoEventRunsInAModuleWithoutEvents) {
  Platform::Engine engine;
  auto host = Platform::SceneObject::Create("LiveOps");
  auto* liveOps = host->AddComponent<LiveOpsManager>();
  EXPECT_TRUE(liveOps->GetActiveGameManager().empty());
  EXPECT_TRUE(liveOps->GetGameManagersOfType<IHasItemsOnCards>(true).empty());
}

TEST(LiveOpsRoundTest, RunningEventsAreAttachedWithTheirCapacitiesAndDetachedAtTeardown) {
  Platform::Engine engine;
  auto first = std::make_shared<EventManager>(20);
  auto second = std::make_shared<EventManager>(15);
  auto host = Platform::SceneObject::Create("LiveOps");
  auto* liveOps = host->AddComponent<LiveOpsManager>();
  liveOps->Register(first);
  liveOps->Register(second);
  {
    RoundDriverOptions options;
    options.liveOps = liveOps;
    RoundDriver driver(options);
    ASSERT_TRUE(driver.LoadLevelFile(Testing::LevelPath(1)));
    ASSERT_TRUE(driver.Start());
    ASSERT_NE(first->part, nullptr);
    EXPECT_TRUE(first->part->inited);
    // 28 feature-free cards for 35 wanted: 14 each.
    EXPECT_EQ(first->part->items->preparedWith, 14);
    // The split is even and not by demand, which would give 16 and 12 of the 28.
    EXPECT_EQ(second->part->items->preparedWith, 14);
    EXPECT_EQ(first->part->items->preparedPattern, 0);
    EXPECT_EQ(first->levelStarts, 1);
    // Teardown is called by hand inside the block, while the driver still holds the screen.
    driver.screen()->Destroy();
    EXPECT_TRUE(first->partDestroyedByManager);
    EXPECT_TRUE(second->part->destroyed);
  }
}

}  // namespace
}  // namespace Tillbrook::Game
