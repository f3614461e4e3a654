// The developer page over the slot tournament: the chosen outcome takes the paid spins after the
// taught one, an outcome past the table or a text that is no number changes nothing, the currency
// set is a saved change, and points join the board.
#include <gtest/gtest.h>

#ifdef TILLBROOK_DEV_TOOLS
#include "SlotsWorld.h"
#include "events/slots/SlotsAdminModule.h"

namespace Tillbrook::Game {
namespace {

using SlotsTest::World;

TEST(SlotsAdmin, TheChosenOutcomeTakesTheSpinsAndBadInputChangesNothing) {
  World w;
  const auto event = w.Start();
  ASSERT_NE(event, nullptr);
  AdminPanelSlots page([event] { return event.get(); });
  page.Refresh();
  EXPECT_EQ(page.rewardInput, "0");
  struct Case {
    std::string input;
    bool applied;
    int32_t preset;
  };
  for (const Case& c :
       std::vector<Case>{{"3", true, 2}, {"4", false, 2}, {"-1", false, 2}, {"x", false, 2}, {"0", true, -1}, {"2", true, 1}}) {
    page.rewardInput = c.input;
    EXPECT_EQ(page.ApplyReward(), c.applied) << c.input;
    EXPECT_EQ(event->PresetRewardIndex(), c.preset) << c.input;
  }
  w.profile->learningProgressData->KnowledgeWasGot(Knowledge::SLOTS_TUTORIAL_REWARD);
  page.currencyInput = "40";
  const int writes = w.writes;
  ASSERT_TRUE(page.ApplyCurrency());
  EXPECT_EQ(w.Record().currentCollectedCurrency, 40);
  EXPECT_GT(w.writes, writes) << "saved at once";
  SlotMachine machine(event, w.Machine(nullptr));
  machine.Open();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(machine.Spin().outcome.points, 30) << "the second outcome, every spin";
  page.pointsInput = "25";
  const int32_t points = w.Record().currentCollectedPoints;
  ASSERT_TRUE(page.ApplyPoints());
  EXPECT_EQ(w.Record().currentCollectedPoints, points + 25);
  EXPECT_NE(page.Status().find("entry 2"), std::string::npos);
}

}  // namespace
}  // namespace Tillbrook::Game
#endif
