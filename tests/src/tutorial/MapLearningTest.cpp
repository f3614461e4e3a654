// The map's tutorial: one knowledge at a time, the play button's tip only while neither the play
// nor the bet button is learned, and a start-of-screen presenter that completes on every path.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tutorial/MapLearning.h"

namespace {

using namespace Tillbrook::Game;

// Holds a player's progress in plain fields and gives the learning manager callbacks that read and
// write them, so a test changes the glade or the learned set and the manager sees it at its next
// question. The callbacks keep a pointer to this object, so it must not be copied or moved. A
// presenter is given its completion callback and then shown; the manager keeps the lesson in
// process until Complete records it, sends one event and lets the presenter finish.
struct World {
  std::set<Knowledge> got;
  std::vector<std::string> events;
  int32_t glade = 1;
  std::shared_ptr<MainLearningManager> manager;
  World() {
    MainLearningManager::Services s;
    s.hasKnowledge = [this](Knowledge k) { return got.count(k) > 0; };
    s.recordKnowledge = [this](Knowledge k) { got.insert(k); };
    s.currentGladeId = [this] { return glade; };
    s.completeLevelsAmount = [] { return 1; };
    s.send = [this](const Corvanta::Analytics::HACustomEvent& e) { events.push_back(e.name()); };
    manager = std::make_shared<MainLearningManager>(std::move(s));
  }
  // Both values are captured by copy and stay fixed for this presenter, so another count of rounds
  // needs another presenter.
  std::shared_ptr<PlayButtonHintPresenter> Presenter(int32_t played, bool betOnMap = false) {
    return std::make_shared<PlayButtonHintPresenter>(
        manager, [played] { return played; }, [betOnMap] { return betOnMap; });
  }
};

TEST(MapLearning, APresenterWithNoTipDueCompletesAtOnce) {
  World w;
  w.got.insert(Knowledge::RADEVO_BET);  // the play tip is never shown once the bet is learned
  auto presenter = w.Presenter(1);
  int completed = 0;
  // The callback must be set before Show, which here completes the presenter before it returns.
  presenter->WaitComplete([&](IStartViewPresenter*) { ++completed; });
  // The presenter wants to show because the play button is not learned, yet the manager finds no
  // tip due, so Show has to complete by itself or whatever waits for it would hang.
  EXPECT_TRUE(presenter->NeedToAutoshow()) << "the play button is not learned";
  presenter->Show();
  EXPECT_EQ(completed, 1) << "nothing is due: the queue of the map goes on";
  EXPECT_EQ(w.manager->GetKnowledgeInProcess(), Knowledge::NONE);
}

TEST(MapLearning, ThePlayTipCompletesThePresenterOnceAndIsLearnedOnce) {
  World w;
  auto presenter = w.Presenter(1);
  int completed = 0;
  presenter->WaitComplete([&](IStartViewPresenter*) { ++completed; });
  ASSERT_TRUE(presenter->NeedToAutoshow());
  presenter->Show();
  EXPECT_EQ(completed, 0) << "the tip is up";
  EXPECT_EQ(w.manager->GetKnowledgeInProcess(), Knowledge::RADEVO_PLAY_BUTTON);
  w.manager->Show(Knowledge::RADEVO_PLAY_BUTTON);  // a second request while busy is ignored
  w.manager->Complete(Knowledge::RADEVO_PLAY_BUTTON);
  EXPECT_EQ(completed, 1);
  // Two requests to show and one close leave a single event.
  EXPECT_EQ(w.events, (std::vector<std::string>{"learning"}));
  EXPECT_TRUE(w.got.count(Knowledge::RADEVO_PLAY_BUTTON));
  EXPECT_EQ(w.manager->GetKnowledgeInProcess(), Knowledge::NONE);
  w.manager->Show(Knowledge::RADEVO_PLAY_BUTTON);
  EXPECT_EQ(w.manager->GetKnowledgeInProcess(), Knowledge::NONE) << "a learned play button queues nothing";
  EXPECT_FALSE(w.Presenter(1)->NeedToAutoshow());
}

TEST(MapLearning, WhenTheTipsAreDue) {
  World w;
  EXPECT_FALSE(w.Presenter(0)->NeedToAutoshow()) << "only after the first round";
  // Of the counts tried, only exactly one played round makes the tip due: 0 is too early and 2 too
  // late.
  EXPECT_FALSE(w.Presenter(2)->NeedToAutoshow());
  EXPECT_FALSE(w.manager->NeedToShowLearningOfBetButton()) << "glade 1";
  w.glade = 2;
  EXPECT_TRUE(w.manager->NeedToShowLearningOfBetButton());
  w.got.insert(Knowledge::RADEVO_BET);
  EXPECT_FALSE(w.manager->NeedToShowLearningOfBetButton());
  // The play button itself was never learned here; knowing the bet button is enough to drop its
  // tip.
  EXPECT_FALSE(w.manager->NeedToShowLearningOfPlayButton());
  EXPECT_FALSE(w.manager->NeedToShowLearningOfGladeProgress()) << "nobody came over from the old map";
}

TEST(MapLearning, ADestroyedPresenterIsNotCompletedByALateClose) {
  World w;
  auto presenter = w.Presenter(1);
  int completed = 0;
  presenter->WaitComplete([&](IStartViewPresenter*) { ++completed; });
  presenter->Show();
  // Destroyed while its tip is still up, the presenter must drop its callback, but the lesson
  // stays in process until the manager closes it.
  presenter->Destroy();
  w.manager->Complete(Knowledge::RADEVO_PLAY_BUTTON);
  EXPECT_EQ(completed, 0);
  EXPECT_TRUE(w.got.count(Knowledge::RADEVO_PLAY_BUTTON)) << "the knowledge is still recorded";
}

TEST(MapLearning, TheHarvestLessonIsDueOnlyAfterALaterRoundOnceThePlayButtonWasLearnedBeforeTheVisit) {
  struct Case {
    int32_t played;
    bool playLearnedBefore, harvestLearned, buttonShown, due;
  };
  // Only the first row is due; each row after it fails one condition: the round count, the earlier
  // play lesson, the harvest lesson, the visible button.
  const Case cases[] = {
      {2, true, false, true, true},    // back from the second round
      {1, true, false, true, false},   // the first map teaches the play button
      {2, false, false, true, false},  // the play button is taught on this visit
      {3, true, true, true, false},    // learned
      {3, true, false, false, false},  // no harvest button on the HUD
  };
  for (const Case& c : cases) {
    World w;
    if (c.playLearnedBefore) w.got.insert(Knowledge::RADEVO_PLAY_BUTTON);
    if (c.harvestLearned) w.got.insert(Knowledge::HARVEST);
    // Whether the play button was already learned is settled when the presenter is made, so it
    // must be built between the inserts above and the one below. Row three shows it: learned only
    // afterwards, it is still not due.
    auto presenter = std::make_shared<HarvestButtonHintPresenter>(
        w.manager, [c] { return c.played; }, [c] { return c.buttonShown; });
    // Learned during the visit (the play button's tip closed) it still waits for the next visit.
    w.got.insert(Knowledge::RADEVO_PLAY_BUTTON);
    EXPECT_EQ(presenter->NeedToAutoshow(), c.due)
        << c.played << " " << c.playLearnedBefore << " " << c.harvestLearned << " " << c.buttonShown;
  }
}

TEST(MapLearning, TheGladeProgressSpotlightIsLearnedOnceAndABusyManagerIgnoresAnotherRequest) {
  World w;
  w.manager->Show(Knowledge::GLADE_PROGRESS);
  EXPECT_EQ(w.manager->GetKnowledgeInProcess(), Knowledge::GLADE_PROGRESS);
  // The request is dropped, not queued: after the close nothing is in process and the harvest
  // lesson is not recorded.
  w.manager->Show(Knowledge::HARVEST);
  EXPECT_EQ(w.manager->GetKnowledgeInProcess(), Knowledge::GLADE_PROGRESS) << "one lesson at a time";
  w.manager->Complete();
  // Complete without an argument closes whatever is in process; with nothing there it records
  // nothing and sends no second event.
  w.manager->Complete();
  EXPECT_EQ(w.manager->GetKnowledgeInProcess(), Knowledge::NONE);
  EXPECT_TRUE(w.got.count(Knowledge::GLADE_PROGRESS));
  EXPECT_FALSE(w.got.count(Knowledge::HARVEST));
  EXPECT_EQ(w.events, (std::vector<std::string>{"learning"})) << "one event for the one lesson";
}

}  // namespace
