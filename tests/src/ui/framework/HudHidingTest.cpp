// HUD hiding: the parts hide under a dialog except those it keeps, they all come back after it, and
// a HUD with no parts is shown (and unlocked) at once.
#include <gtest/gtest.h>

#include "FrameworkTestSupport.h"
#include "ui/framework/UIHideManager.h"

namespace FrameworkTest {
namespace {

class HudHidingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hud = Platform::SceneObject::Create("HUD");
    manager = hud->AddComponent<UIHideManager>();
    // Records the order of calls: true when the HUD is locked, false when it is unlocked.
    manager->SetLockHandler([this](bool lock) { locks.push_back(lock); });
  }
  // Creates a part under the HUD and registers it with the manager, so a test must not add it
  // again unless it wants a second entry.
  UIHideComponent* Part(const std::string& name) {
    auto o = Platform::SceneObject::Create(name, hud.get());
    auto* p = o->AddComponent<UIHideComponent>();
    manager->AddComponentsToHide({p});
    return p;
  }

  // Declared before hud, so the engine exists when SetUp creates objects and is still there when
  // hud is released.
  World w;
  std::shared_ptr<Platform::SceneObject> hud;
  UIHideManager* manager = nullptr;
  std::vector<bool> locks;
};

// Without the mend the HUD would stay locked for good after the first dialog.
TEST_F(HudHidingTest, AHudWithNoPartsIsShownAndUnlockedAtOnce) {
  manager->Hide("AnyDialog");
  EXPECT_EQ(locks, std::vector<bool>{true});
  manager->Show("");
  EXPECT_TRUE(manager->IsShown);
  EXPECT_FALSE(manager->IsShowing);
  EXPECT_EQ(locks, (std::vector<bool>{true, false}));
}

TEST_F(HudHidingTest, PartsKeptByADialogStayTheOthersHide) {
  UIHideComponent* coins = Part("Coins");
  UIHideComponent* play = Part("Play");
  UIHideComponent* hiddenKept = Part("Stars");
  manager->AddIgnoreInfo(DialogUIHideIgnoreInfo("MarketDialog", {coins, hiddenKept}));
  // Brings the three parts into view first; without this the checks after Hide could not tell a
  // kept part from one that had not yet appeared.
  manager->Show("");
  ASSERT_TRUE(coins->IsShown() && play->IsShown() && hiddenKept->IsShown());
  // Hidden again on purpose, so that the two kept parts cover both starting states, one shown and
  // one hidden.
  hiddenKept->HideByDefault();
  manager->Hide("MarketDialog");
  EXPECT_TRUE(coins->IsStaying()) << "kept and shown: stays";
  EXPECT_TRUE(coins->IsShown());
  EXPECT_TRUE(hiddenKept->IsStaying()) << "kept and hidden: comes in to stay";
  EXPECT_TRUE(hiddenKept->IsShown());
  EXPECT_FALSE(play->IsShown());
  EXPECT_FALSE(manager->IsShown);
  manager->Show("");
  for (auto* p : {coins, play, hiddenKept}) {
    EXPECT_TRUE(p->IsShown());
    EXPECT_FALSE(p->IsStaying());
  }
  EXPECT_TRUE(manager->IsShown);
  EXPECT_EQ(locks.back(), false);
}

TEST_F(HudHidingTest, ADisabledManagerLeavesTheHudAsItIs) {
  UIHideComponent* play = Part("Play");
  manager->Show("");
  manager->IsEnable = false;
  manager->Hide("Dialog");
  EXPECT_TRUE(play->IsShown());
  // The single false comes from the Show above. A lock entry here would mean that the disabled
  // manager still blocked input.
  EXPECT_TRUE(locks == std::vector<bool>{false});
}

TEST_F(HudHidingTest, APartInAnInactiveObjectCountsAsShownAtOnce) {
  UIHideComponent* play = Part("Play");
  // If the manager waited for an appear animation on this part, its IsShown would stay false and
  // the HUD would not finish showing.
  play->gameObject().SetActive(false);
  manager->Show("");
  EXPECT_TRUE(play->IsShown());
  EXPECT_TRUE(manager->IsShown);
}

TEST_F(HudHidingTest, TheCoinCounterHidesOnlyWhenItsCountIsOver) {
  auto o = Platform::SceneObject::Create("Coins", hud.get());
  auto* coins = o->AddComponent<CoinsCounterHideComponent>();
  manager->AddComponentsToHide({coins});
  manager->Hide("");
  // Brings the counter back over the hidden HUD. The request and the running count must both be
  // set before Hide, because together they make Hide wait; ending the count then carries out the
  // delayed hide.
  coins->ShowAsStayed();
  coins->RequestHidingAfterActiveAnimation();
  coins->SetAnimating(true);
  coins->Hide();
  EXPECT_TRUE(coins->IsShown()) << "the hide waits for the count";
  coins->SetAnimating(false);
  EXPECT_FALSE(coins->IsShown());
}

TEST_F(HudHidingTest, RemovingAPartAddedTwiceRemovesOneOccurrence) {
  UIHideComponent* play = Part("Play");
  // Part has already registered it once, so the list now holds two entries for one component and
  // the removal leaves one.
  manager->AddComponentsToHide({play});
  ASSERT_EQ(manager->ComponentCount(), 2u);
  manager->RemoveComponentsToHide({play});
  EXPECT_EQ(manager->ComponentCount(), 1u);
}

}  // namespace
}  // namespace FrameworkTest
