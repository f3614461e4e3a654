// What the player has learned: the stored numbers of the knowledge values, the knowledge of each
// mechanic, the common knowledge of a round and what a round records when it ends.
#include <gtest/gtest.h>

#include "game/learning/LearningRules.h"
#include "src/map/MapTestSupport.h"
#include "tutorial/TutorialEvents.h"

namespace {

using namespace Tillbrook::Game;
using MapTest::MapWorld;

// Pairs a knowledge value with the integer its cast must give. That integer is what the profile's
// JSON holds, so a value inserted in the middle of the enum would shift the later ones and make an
// old save read as other lessons.
struct Stored {
  Knowledge knowledge;
  int32_t number;
};

class KnowledgeNumberTest : public testing::TestWithParam<Stored> {};

TEST_P(KnowledgeNumberTest, KeepsItsStoredNumber) {
  EXPECT_EQ(static_cast<int32_t>(GetParam().knowledge), GetParam().number) << KnowledgeName(GetParam().knowledge);
}

// The table samples the enum from 0 to 144 instead of listing it whole, so a shift anywhere
// between two samples shows at the next one. The case names come from KnowledgeName; gtest needs
// them unique and made only of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Save, KnowledgeNumberTest,
                         testing::Values(Stored{Knowledge::NONE, 0}, Stored{Knowledge::ADD_CARDS, 15},
                                         Stored{Knowledge::DOOR_MECHANIC, 20}, Stored{Knowledge::BEE_MECHANIC_LAST_CARD, 24},
                                         Stored{Knowledge::RADEVO_SAFE, 40},
                                         Stored{Knowledge::RADEVO_GET_CARD_FROM_DECK_MORE, 54},
                                         Stored{Knowledge::BOMB_USE_WILD, 66}, Stored{Knowledge::CURTAIN_RANDOM_MECHANIC, 122},
                                         Stored{Knowledge::COLLECTION_ENDING, 143},
                                         Stored{Knowledge::CUSTOMIZATION_EDIT_PROFILE, 144}),
                         [](const testing::TestParamInfo<Stored>& i) { return std::string(KnowledgeName(i.param.knowledge)); });

TEST(LearningRules, KnowledgeIsStoredAsIntegersAndSurvivesARestart) {
  MapWorld w({});
  LearningRules rules([&w] { return w.Profile(); });
  rules.AddKnowledge(Knowledge::BOMB_DEFUSE);
  // Added twice on purpose: the text searched for below closes its bracket right after 64, so a
  // second entry, as in [64,64], would fail the test.
  rules.AddKnowledge(Knowledge::BOMB_DEFUSE);
  EXPECT_NE(w.prefs->GetString("UserProfile1").find("\"haveGotKnowledge\":[64]"), std::string::npos);
  // Load plays the restart. No save is asked for before it, so AddKnowledge, and DropKnowledge
  // further down, must write the profile themselves.
  w.Load();
  LearningRules again([&w] { return w.Profile(); });
  EXPECT_TRUE(again.WasKnowledgeGot(Knowledge::BOMB_DEFUSE));
  again.DropKnowledge(Knowledge::BOMB_DEFUSE);
  w.Load();
  EXPECT_FALSE(LearningRules([&w] { return w.Profile(); }).WasKnowledgeGot(Knowledge::BOMB_DEFUSE));
}

TEST(LearningRules, TheKnowledgeOfAMechanicLeavesOutWhatIsGotButIsNeverEmpty) {
  MapWorld w({});
  LearningRules rules([&w] { return w.Profile(); });
  // The flag says whether knowledge already got is kept in the answer. With nothing got yet, false
  // still gives all four bomb lessons.
  EXPECT_EQ(rules.GetKindOfKnowledge(Mechanics::BOMB_CARD, false).size(), 4u);
  for (Knowledge k : {Knowledge::BOMB_CARD, Knowledge::BOMB_DEFUSE, Knowledge::BOMB_DEFUSE_WILD, Knowledge::BOMB_USE_WILD})
    rules.AddKnowledge(k);
  EXPECT_EQ(rules.GetKindOfKnowledge(Mechanics::BOMB_CARD, true).size(), 4u);
  // With all four got, the filter leaves nothing and the answer is a single NONE, not an empty
  // vector. A caller has to compare with NONE, as testing for empty() would never tell it that the
  // lessons are over.
  EXPECT_EQ(rules.GetKindOfKnowledge(Mechanics::BOMB_CARD, false), std::vector<Knowledge>{Knowledge::NONE});
  EXPECT_FALSE(rules.HasKnowledgeToLearn(Mechanics::BOMB_CARD));
  rules.AddKnowledge(Knowledge::BEE_MECHANIC_START);
  EXPECT_EQ(rules.GetKindOfKnowledge(Mechanics::BEE, false), std::vector<Knowledge>{Knowledge::BEE_MECHANIC_LAST_CARD});
  // NONE therefore has two meanings: everything is learned, as for the bomb above, or the mechanic
  // has no lesson at all, as here.
  EXPECT_EQ(rules.GetKindOfKnowledge(Mechanics::FIREWORKS, false), std::vector<Knowledge>{Knowledge::NONE}) << "never taught";
  EXPECT_TRUE(rules.IsStackableKnowledge(Knowledge::NET_REMOVING));
  EXPECT_FALSE(rules.IsStackableKnowledge(Knowledge::BOMB_CARD));
}

TEST(LearningRules, TheCommonKnowledgeOfARoundInItsOrder) {
  MapWorld w({});
  LearningRules rules([&w] { return w.Profile(); });
  EXPECT_EQ(rules.GetCommonRadevoKnowledge(Mechanics::NONE),
            (std::vector<Knowledge>{Knowledge::RADEVO_GET_CARD_FROM_DECK, Knowledge::RADEVO_UNDO, Knowledge::RADEVO_USE_BOOSTERS,
                                    Knowledge::RADEVO_WILD_CARD_USING, Knowledge::RADEVO_EXTRA_CARDS}));
  rules.AddKnowledge(Knowledge::RADEVO_UNDO);
  // The mechanic's own lesson goes before the common ones. The count stays at five: five common
  // lessons, less the undo already got, plus the one for the lock.
  EXPECT_EQ(rules.GetCommonRadevoKnowledge(Mechanics::LOCK).front(), Knowledge::LOCK_MECHANIC);
  EXPECT_EQ(rules.GetCommonRadevoKnowledge(Mechanics::LOCK).size(), 5u);
}

TEST(LearningRules, FinishingTheFirstLevelRecordsItsStepOnce) {
  MapWorld w({});
  LearningRules rules([&w] { return w.Profile(); });
  // The three calls follow the order of a round: the step is opened by level number, the knowledge
  // earned by completing the level is handed in, and FinishStep closes the step.
  rules.StartStepByLevel(1);
  rules.SaveByLevelCompletion(Knowledge::RADEVO_SAFE);
  rules.FinishStep();
  const auto data = rules.Data();
  // The first entry comes from the step of level 1 itself and the second from the call above.
  // Vectors compare in order, so the order of recording is checked as well.
  EXPECT_EQ(data->HaveGotKnowledge(), (std::vector<Knowledge>{Knowledge::RADEVO_DROP_FIRST_CARD, Knowledge::RADEVO_SAFE}));
  EXPECT_EQ(data->HaveCompletedSteps(), std::vector<int32_t>{1});
  EXPECT_TRUE(rules.GetActualKnowledge(1).empty()) << "a completed step teaches nothing again";
  rules.StartStepByLevel(2);
  rules.FinishStep();
  // Finishing level 2 adds no entry, so the list is still {1}. The data was fetched before that
  // second step and is read again here, so it has to show later changes of the profile.
  EXPECT_EQ(data->HaveCompletedSteps(), std::vector<int32_t>{1});
  w.Load();
  EXPECT_EQ(w.Profile()->learningProgressData->HaveCompletedSteps(), std::vector<int32_t>{1}) << "saved with the profile";
}

TEST(LearningRules, ATutorialRoundTeachesItsMechanicOnceItsStepFinishes) {
  MapWorld w({});
  LearningRules rules([&w] { return w.Profile(); });
  rules.StartStepByLevel(10);
  // The lesson is only noted here, between the start and the end of the step; FinishStep is what
  // turns it into knowledge.
  rules.StartMechanicLesson(Mechanics::KEYLOCK_CARD);
  EXPECT_TRUE(rules.HasKnowledgeToLearn(Mechanics::KEYLOCK_CARD)) << "learned when the round ends, not when it starts";
  rules.FinishStep();
  EXPECT_FALSE(rules.HasKnowledgeToLearn(Mechanics::KEYLOCK_CARD)) << "both keylock lessons";
  w.Load();
  EXPECT_FALSE(LearningRules([&w] { return w.Profile(); }).HasKnowledgeToLearn(Mechanics::KEYLOCK_CARD)) << "saved";

  // The next round records only its own lessons: a knowledge taken back stays taken back.
  rules.DropKnowledge(Knowledge::KEYLOCK_KEY_CARD_MECHANIC);
  // This round has no mechanic lesson. If the keylock lesson of the round before were still
  // waiting, FinishStep would record it again and bring back the knowledge just dropped.
  rules.StartStepByLevel(11);
  rules.StartMechanicLesson(Mechanics::NONE);
  rules.FinishStep();
  EXPECT_FALSE(rules.WasKnowledgeGot(Knowledge::KEYLOCK_KEY_CARD_MECHANIC));
  // DropKnowledge takes away only the value it is given: the other keylock lesson is still known.
  EXPECT_TRUE(rules.WasKnowledgeGot(Knowledge::KEYLOCK_LOCK_CARD_MECHANIC));
}

TEST(TutorialEvents, TheOpeningTutorialEventsAndTheLearningEvent) {
  EXPECT_EQ(TutorialStartEvent().name(), "tutorialStart");
  EXPECT_EQ(TutorialCompleteEvent().name(), "tutorialCompletion");
  const LearningEvent e(Knowledge::RADEVO_SAFE, 3);
  EXPECT_EQ(e.name(), "learning");
  // Has to be an ASSERT: front() on an empty container is undefined, so the test must stop here
  // when the event carries no parameters.
  ASSERT_FALSE(e.map().empty());
  EXPECT_EQ(e.map().front().first, "name");
  // The lesson is sent as its name in text, not as its stored number. std::get throws if the
  // parameter holds another type, which also fails the test.
  EXPECT_EQ(std::get<std::string>(e.map().front().second), "RADEVO_SAFE");
}

}  // namespace
