// The decor screen's parts without the game: the index a marker's action carries, read only when
// it is a whole number; the stage slider's values; and the garden view, whose markers open their
// tooltips with the buy button only when the balance covers the price, and whose purchases end
// (also when nothing of the upgrade can be drawn) with the new decorations standing and the old
// ones gone.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/ProfileSubRecords.h"
#include "events/decor/DecorConfig.h"
#include "events/decor/DecorGarden.h"
#include "events/decor/DecorScreen.h"
#include "events/decor/UpgradeManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

namespace Tillbrook::Game {
namespace {

// An empty optional stands for a refusal, which keeps index 0 ("APPLY0") apart from no index at
// all.
TEST(DecorScreenActions, TheIndexAfterTheActionIsReadOnlyWhenItIsAWholeNumber) {
  struct Case {
    const char* action;
    const char* prefix;
    std::optional<int32_t> index;
  };
  // The prefix must open the action and only digits may follow it to the end, so a sign, a space
  // or a trailing letter refuses the whole text instead of giving the 3 that is in it. 99999999999
  // is all digits but does not fit in int32_t, and it is refused too.
  const Case cases[] = {
      {"APPLY3", "APPLY", 3},   {"APPLY0", "APPLY", 0},   {"YES12", "YES", 12},     {"APPLY", "APPLY", {}},
      {"APPLY-1", "APPLY", {}}, {"APPLY3x", "APPLY", {}}, {"APPLY 3", "APPLY", {}}, {"APPLY99999999999", "APPLY", {}},
      {"XAPPLY3", "APPLY", {}}, {"YES3", "APPLY", {}},    {"APPLY+3", "APPLY", {}}, {"", "YES", {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DecorScreenMediator::IndexAfter(c.action, c.prefix), c.index) << "\"" << c.action << "\" after " << c.prefix;
}

TEST(DecorScreenSlider, TheStageShowsItsBoughtUpgradesOfItsOwnShare) {
  // The thresholds are running totals, not sizes: stage 1 covers purchases 5 to 8. With 5 bought
  // it shows 5 - 4 = 1 of 8 - 4 = 4, a share of 0.25.
  const std::vector<int32_t> thresholds{4, 8, 12};
  struct Case {
    int32_t bought;
    int32_t stage;
    int32_t current;
    int32_t total;
    float share;
  };
  // A stage outside the list, -1 or 3 here, gives a total of 0, and its share must come out as 0
  // and not as a division by zero.
  const Case cases[] = {
      {0, 0, 0, 4, 0},  {3, 0, 3, 4, 0.75f}, {4, 0, 4, 4, 1},                    // the stage just completed stays full
      {4, 1, 0, 4, 0},  {5, 1, 1, 4, 0.25f}, {12, 2, 4, 4, 1}, {2, 3, 0, 0, 0},  // past the list: empty
      {2, -1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const auto v = ProgressSlider::ValuesFor(thresholds, c.bought, c.stage);
    EXPECT_EQ(v.current, c.current) << c.bought << " bought, stage " << c.stage;
    EXPECT_EQ(v.total, c.total) << c.bought << " bought, stage " << c.stage;
    EXPECT_FLOAT_EQ(v.share, c.share) << c.bought << " bought, stage " << c.stage;
  }
}

TEST(DecorScreenExperience, APurchaseEarnsTheExperienceOfTheStageItWasMadeIn) {
  // Stages count from 0 and share keys in groups: 0 to 2, 3 and 4, 5 and 6. A stage on either side
  // of that range gives an empty key.
  const std::pair<int32_t, const char*> cases[] = {{0, "decor1"}, {1, "decor1"}, {2, "decor1"}, {3, "decor2"}, {4, "decor2"},
                                                   {5, "decor3"}, {6, "decor3"}, {7, ""},       {-1, ""}};
  for (const auto& [stage, key] : cases) EXPECT_EQ(DecorScreenMediator::XpKeyForStage(stage), key) << "stage " << stage;
}

// Each skin the game draws has a drawing of its own for every decoration of the garden; a skin it
// does not draw builds no garden at all, so that the screen can fall back instead of showing a bare
// plot.
TEST(DecorGardenSkins, EveryDrawnSkinDrawsEveryDecorationInItsOwnWay) {
  // The engine is declared before the root, so it is destroyed after the scene objects.
  Platform::Engine engine;
  const char* names[] = {"WeedsD", "LawnD",     "FenceD",    "StumpD",      "AppleTreeD",  "MudD",
                         "PondD",  "OldShedD",  "WindmillD", "SunflowersD", "BeehiveD",    "ScarecrowD",
                         "BenchD", "LanternsD", "ArbourD",   "PumpkinsD",   "BrokenFenceD"};
  auto root = Platform::SceneObject::Create("Root");
  for (const char* name : names) {
    auto garden = DecorGardenLooks::BuildDecoration(name, *root, "garden");
    auto coast = DecorGardenLooks::BuildDecoration(name, *root, "coast");
    ASSERT_TRUE(garden && coast) << name;
    EXPECT_FALSE(garden->children().empty()) << name << " is drawn in the garden";
    EXPECT_FALSE(coast->children().empty()) << name << " is drawn on the coast";
    // The skins are told apart by the names of their direct children, in order. A different colour
    // or position under the same names would not count as a different drawing.
    std::vector<std::string> a, b;
    for (const auto& c : garden->children()) a.push_back(c->name());
    for (const auto& c : coast->children()) b.push_back(c->name());
    EXPECT_NE(a, b) << name << " looks the same in both skins";
    EXPECT_EQ(DecorGardenLooks::BuildDecoration(name, *root, "winter"), nullptr) << name;
  }
  EXPECT_TRUE(DecorGardenLooks::HasSkin("garden"));
  EXPECT_TRUE(DecorGardenLooks::HasSkin("coast"));
  EXPECT_FALSE(DecorGardenLooks::HasSkin("winter"));
  EXPECT_FALSE(DecorGardenLooks::HasSkin(""));
  // The whole view follows the same rule as a single decoration: an unknown skin gives null, so
  // callers must check the result before using it.
  EXPECT_EQ(UpgradesView::Build(*root, "winter"), nullptr);
  UpgradesView* coast = UpgradesView::Build(*root, "coast");
  ASSERT_NE(coast, nullptr);
  EXPECT_NE(coast->gameObject().Find("Ground")->Find("Sea"), nullptr) << "the coast's garden lies by the sea";
}

// A garden with one phase of two upgrades and a balance between their prices, so the same record
// can pay for one marker and not for the other.
class DecorGardenView : public ::testing::Test {
 protected:
  void SetUp() override {
    config_ = std::make_shared<DecorConfig>();
    UpgradeData cheap, dear;
    cheap.price = 10;
    dear.price = 50;
    // The order matters: index 0 is the cheap upgrade here and "Ghost" in upgradesList below,
    // index 1 is the dear one and "MowLawn". Reordering one list alone would pair prices with the
    // wrong decorations.
    config_->UpgradeDatasList = {cheap, dear};
    config_->upgradesCountForPhaze = {2};
    config_->upgradesCountForStage = {2};
    config_->DecorationStagesList.resize(1);
    auto links = std::make_shared<DecorationLinksConfig>();
    links->upgradesList = {"Ghost", "MowLawn"};
    // The weeds stand before anything is bought, which gives the second upgrade something to
    // remove.
    links->StartStages = {DecorGardenUpgradeString("WeedsD")};
    // The first upgrade places a decoration the garden cannot draw.
    links->UpgradeLinksMap.Set("Ghost", UpgradeLinks1{{DecorGardenDecorationString("NoSuchD")}, {}});
    // The first list holds what the upgrade puts up, the second what it takes away: the lawn
    // replaces the weeds.
    links->UpgradeLinksMap.Set("MowLawn",
                               UpgradeLinks1{{DecorGardenDecorationString("LawnD")}, {DecorGardenDecorationString("WeedsD")}});
    links_ = links;
    record_.currentCollectedCurrency = 20;
    // The manager reads the record through this callback, so the record must outlive it. The order
    // of the members below sees to that, since they are destroyed from last to first.
    manager_ = std::make_unique<UpgradeManager>(config_, [this] { return &record_; });
    root_ = Platform::SceneObject::Create("Root");
    view_ = UpgradesView::Build(*root_, "garden");
    view_->Init(manager_.get(), links_, "garden");
  }
  // Each step is a sixtieth of a second, so 60 frames make one second and 90 make one and a half.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_.Step(1.0f / 60);
  }

  Platform::Engine engine_;
  std::shared_ptr<DecorConfig> config_;
  std::shared_ptr<const DecorationLinksConfig> links_;
  DecorUserData record_;
  std::unique_ptr<UpgradeManager> manager_;
  std::shared_ptr<Platform::SceneObject> root_;
  UpgradesView* view_ = nullptr;
};

TEST_F(DecorGardenView, AMarkersTooltipOffersTheBuyButtonOnlyWhenTheBalanceCoversThePrice) {
  view_->SetDecorated(record_.stagesBought);
  view_->ShowCurrentPhazeUpgrades();
  ASSERT_EQ(view_->Upgrades().size(), 2u);
  Frames(60);
  Upgrade* cheap = view_->UpgradeAt(0);
  Upgrade* dear = view_->UpgradeAt(1);
  ASSERT_TRUE(cheap && dear);
  // The result tells whether the tooltip is open after the call, not whether the marker exists: a
  // first tap gives true, a second tap on the same marker gives false.
  EXPECT_TRUE(view_->ShowTooltip(0));
  EXPECT_TRUE(cheap->_buyButton->activeSelf()) << "20 covers 10";
  EXPECT_TRUE(view_->ShowTooltip(1));
  EXPECT_FALSE(cheap->isShown()) << "opening one closes the others";
  EXPECT_FALSE(dear->_buyButton->activeSelf()) << "20 does not cover 50";
  EXPECT_TRUE(dear->_notEnough->activeSelf());
  EXPECT_FALSE(view_->ShowTooltip(1)) << "a second tap closes it";
  EXPECT_FALSE(dear->isShown());
}

TEST_F(DecorGardenView, APurchaseEndsWithItsDecorationsStandingAlsoWhenNoneCanBeDrawn) {
  view_->SetDecorated(record_.stagesBought);
  // With nothing bought, only the start decoration stands.
  EXPECT_EQ(view_->StandingDecorations(), (std::vector<std::string>{"WeedsD"}));
  view_->ShowCurrentPhazeUpgrades();
  Frames(60);
  // A counter is used instead of a flag, so a callback that ran twice would fail the test as well.
  int ghostDone = 0;
  // No frame runs between this call and the check, so the callback has to come from inside
  // Decorate itself.
  view_->Decorate(0, [&] { ++ghostDone; });
  EXPECT_EQ(ghostDone, 1) << "nothing to draw: the purchase ends at once, the screen is not left locked";
  int lawnDone = 0;
  view_->Decorate(1, [&] { ++lawnDone; });
  EXPECT_EQ(lawnDone, 0) << "the lawn grows first";
  Frames(90);
  EXPECT_EQ(lawnDone, 1);
  // The exact list shows three things at once: the lawn was added, the weeds were removed, and the
  // name that cannot be drawn was never counted as standing.
  EXPECT_EQ(view_->StandingDecorations(), (std::vector<std::string>{"LawnD"}));
  EXPECT_TRUE(view_->UpgradeAt(1)->isRemoved());
  EXPECT_FALSE(view_->UpgradeAt(1)->gameObject().activeSelf()) << "the marker has left";
  // A visit after the purchases builds the same garden without animation.
  auto again = Platform::SceneObject::Create("Again");
  UpgradesView* later = UpgradesView::Build(*again, "garden");
  later->Init(manager_.get(), links_, "garden");
  // The 1 is the index of "MowLawn". No frames are run before the check, so the lawn must stand
  // and the weeds be gone as soon as the call returns.
  later->SetDecorated({1});
  EXPECT_EQ(later->StandingDecorations(), (std::vector<std::string>{"LawnD"}));
}

}  // namespace
}  // namespace Tillbrook::Game
