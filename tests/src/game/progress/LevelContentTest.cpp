// The level content lookup: regular packs, cycling packs, the tutorial links, and the exception
// lists, as tables of level numbers to files.
#include <gtest/gtest.h>

#include "game/progress/LevelContentManager.h"
#include "game/progress/LevelExceptionsConfig.h"

namespace {

using namespace Tillbrook::Game;

// Both ends are included, and from above to gives an empty list. Each name carries its level
// number, so an expected file shows at once which level was looked up.
std::vector<std::string> Files(const std::string& prefix, int32_t from, int32_t to) {
  std::vector<std::string> out;
  for (int32_t i = from; i <= to; ++i) out.push_back(prefix + std::to_string(i));
  return out;
}

// Two regular packs (1..100, 101..200), a duel pack of 40 and a tutorial pack of 3.
std::shared_ptr<LevelContentManager> Content() {
  // A pack covers its first number plus as many levels as it has files: 101 with 100 files reaches
  // 200. The packs go into the factory before Init runs.
  auto content = std::make_shared<LevelContentManager>();
  auto factory = content->levelContentFactory();
  factory->Add(LevelContentConfig::Of(LevelContentTypes::Regular, 1, Files("a_", 1, 100)));
  factory->Add(LevelContentConfig::Of(LevelContentTypes::Regular, 101, Files("b_", 101, 200)));
  factory->Add(LevelContentConfig::Of(LevelContentTypes::Pvp, 1, Files("pvp_", 1, 40)));
  factory->Add(LevelContentConfig::Of(LevelContentTypes::Tutorial, 1, Files("tut_", 1, 3)));
  content->Init();
  return content;
}

// One lookup: a level number of a type and the file it must give.
struct FileCase {
  const char* name;
  LevelContentTypes type;
  int32_t level;
  const char* file;  // "" for none
};

class LevelFileTest : public testing::TestWithParam<FileCase> {};

// Each case builds its own content, so no lookup can influence another.
TEST_P(LevelFileTest, NumberToFile) {
  const FileCase& c = GetParam();
  const auto content = Content();
  // Regular levels have their own entry point without cycling; other types go through GetLevel,
  // which wraps around.
  const auto file = c.type == LevelContentTypes::Regular ? content->GetRegularLevel(c.level) : content->GetLevel(c.level, c.type);
  // A lookup without a result is folded into "", which is how the table writes "no file".
  EXPECT_EQ(file.value_or(""), c.file);
}

// Cycling counts from 1: in the duel pack of 40, level 41 gives 41 - 40 = 1, while 80 gives 40 and
// not 0. Regular level 201 has no file, because regular packs do not wrap. A type without a pack
// gives nothing either.
INSTANTIATE_TEST_SUITE_P(Packs, LevelFileTest,
                         testing::Values(FileCase{"LastOfTheFirstPack", LevelContentTypes::Regular, 100, "a_100"},
                                         FileCase{"FirstOfTheSecondPack", LevelContentTypes::Regular, 101, "b_101"},
                                         FileCase{"BeyondEveryPack", LevelContentTypes::Regular, 201, ""},
                                         FileCase{"BelowEveryPack", LevelContentTypes::Regular, -1, ""},
                                         FileCase{"DuelInRange", LevelContentTypes::Pvp, 39, "pvp_39"},
                                         FileCase{"DuelAtItsEnd", LevelContentTypes::Pvp, 40, "pvp_40"},
                                         FileCase{"DuelCyclesToTheFirst", LevelContentTypes::Pvp, 41, "pvp_1"},
                                         FileCase{"DuelTwiceRound", LevelContentTypes::Pvp, 80, "pvp_40"},
                                         FileCase{"TutorialCycles", LevelContentTypes::Tutorial, 4, "tut_1"},
                                         FileCase{"NoPackOfTheType", LevelContentTypes::Hard, 5, ""}),
                         [](const testing::TestParamInfo<FileCase>& i) { return std::string(i.param.name); });

TEST(LevelContent, CyclingIndexesAndTheNextNumber) {
  const auto content = Content();
  // 0 stays 0 instead of wrapping to the last level, and 40 stays on the last level.
  EXPECT_EQ(content->ConvertLevelToIndex(0, LevelContentTypes::Pvp), 0);
  EXPECT_EQ(content->ConvertLevelToIndex(40, LevelContentTypes::Pvp), 40);
  EXPECT_EQ(content->ConvertLevelToIndex(41, LevelContentTypes::Pvp), 1);
  // Asks for the number after the given one: 199 leads to 200, which exists, but 200 would lead to
  // 201, which no pack holds.
  EXPECT_EQ(content->GetLevelId(199, 275), 200);
  EXPECT_EQ(content->GetLevelId(200, 275), 275) << "past the packs play falls back to the caller's number";
  // A pack is identified by its last level, so 150, inside 101 to 200, gives 200; a level outside
  // the packs gives -1.
  EXPECT_EQ(content->GetMapIdByLevel(150), 200);
  EXPECT_EQ(content->GetMapIdByLevel(300), -1);
  // Stricter than GetLevel: level 40, the last of the pack, gives no file here, although GetLevel
  // finds pvp_40.
  EXPECT_EQ(content->GetNotCycledPvpLevel(0), "");
  EXPECT_EQ(content->GetNotCycledPvpLevel(40), "");
  EXPECT_EQ(content->GetNotCycledPvpLevel(12), "pvp_12");
  EXPECT_EQ(content->LastRegularLevel(), 200);
}

TEST(LevelContent, AMissingEntryGivesThePacksLastFile) {
  auto pack = LevelContentConfig::Of(LevelContentTypes::Regular, 1, {"x_1", "x_2", "x_3"});
  // Leaves a hole in the middle of the pack: level 2 is still in range but has no entry, so the
  // last file, x_3, is given.
  pack->mapLevelButtonIndexToFiles.Remove(2);
  EXPECT_EQ(pack->GetLevelContent(2).value_or(""), "x_3");
  EXPECT_FALSE(LevelContentConfig::Of(LevelContentTypes::Regular, 1, {})->GetLevelContent(1)) << "an empty pack names nothing";
}

// Both packs are regular and end at level 10. The later one must take the earlier one's place, so
// that new content can override old levels.
TEST(LevelContent, ALaterPackWithTheSameEndReplacesTheEarlier) {
  auto content = std::make_shared<LevelContentManager>();
  content->Add(LevelContentConfig::Of(LevelContentTypes::Regular, 1, Files("old_", 1, 10)));
  content->Add(LevelContentConfig::Of(LevelContentTypes::Regular, 1, Files("new_", 1, 10)));
  EXPECT_EQ(content->GetRegularLevel(5).value_or(""), "new_5");
}

TEST(TutorialLinks, NextMechanicAndTutorialLevels) {
  auto content = std::make_shared<LevelContentManager>();
  // Without links both queries must still answer, with -1 and NONE.
  EXPECT_EQ(content->GetLearningMechanicLevel(Mechanics::LOCK), -1) << "no links delivered";
  EXPECT_EQ(content->GetNextMechanic(1), Mechanics::NONE);
  auto links = std::make_shared<TutorialMechanicLevelLinks>();
  // The links are set out of level order (30, 12, 50), so the next mechanic has to be chosen by
  // level and not by order of insertion.
  links->mapLevelButtonIndexToFiles.Set(Mechanics::LOCK, 30);
  links->mapLevelButtonIndexToFiles.Set(Mechanics::MAGNET_CARD, 12);
  links->mapLevelButtonIndexToFiles.Set(Mechanics::BOMB_CARD, 50);
  content->levelContentFactory()->Add(links);
  // The nearest link at or after the level wins: 13 passes the link at 12 and finds 30, while 12
  // itself still counts. After 50 nothing is left.
  EXPECT_EQ(content->GetNextMechanic(13), Mechanics::LOCK);
  EXPECT_EQ(content->GetNextMechanic(12), Mechanics::MAGNET_CARD);
  EXPECT_EQ(content->GetNextMechanic(51), Mechanics::NONE);
  EXPECT_EQ(content->GetLearningMechanicLevel(Mechanics::BOMB_CARD), 50);
  EXPECT_EQ(content->GetLearningMechanicLevel(Mechanics::BEE), -1);
}

// A feature that holds back levels of its own: 9 for duels, 4 for every other game type. The
// numbers appear in neither of the config's lists, so a hit on them can only come from here.
class HeldBack : public IHasExceptionLevelList {
 public:
  std::vector<int32_t> GetExceptions(GameType type) const override {
    return type == GameType::PvP ? std::vector<int32_t>{9} : std::vector<int32_t>{4};
  }
};

struct ExceptionCase {
  const char* name;
  GameType type;
  int32_t level;
  bool skipped;
};

class ExceptionTest : public testing::TestWithParam<ExceptionCase> {};

// A level is skipped when either the config's list for the game type or a registered feature names
// it.
TEST_P(ExceptionTest, ListsOfTheGameType) {
  LevelExceptionsConfig config;
  config.regularLevelExceptions = {6, 7};
  config.pvpLevelExceptions = {3};
  // The local pointer keeps the feature alive until the check below has run.
  auto feature = std::make_shared<HeldBack>();
  config.AddLevelExceptionManager(feature);
  EXPECT_EQ(config.CheckException(GetParam().type, GetParam().level), GetParam().skipped);
}

// Hard levels share the regular list, duels have their own, and neither list leaks into the other:
// 6 is skipped as a regular level but not as a duel.
INSTANTIATE_TEST_SUITE_P(Exceptions, ExceptionTest,
                         testing::Values(ExceptionCase{"RegularList", GameType::Regular, 6, true},
                                         ExceptionCase{"HardUsesTheRegularList", GameType::Hard, 7, true},
                                         ExceptionCase{"DuelList", GameType::PvP, 3, true},
                                         ExceptionCase{"DuelIgnoresTheRegularList", GameType::PvP, 6, false},
                                         ExceptionCase{"RegularIgnoresTheDuelList", GameType::Regular, 3, false},
                                         ExceptionCase{"FeatureRegular", GameType::Regular, 4, true},
                                         ExceptionCase{"FeatureDuel", GameType::PvP, 9, true},
                                         ExceptionCase{"NotListed", GameType::Regular, 5, false}),
                         [](const testing::TestParamInfo<ExceptionCase>& i) { return std::string(i.param.name); });

}  // namespace
