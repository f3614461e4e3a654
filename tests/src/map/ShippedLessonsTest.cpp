// The shipped road teaches each mechanic before it is played: the tutorial links name, for every
// mechanic a road level uses and the player has to learn, the first road level that shows it,
// every mechanic the player learns has such a level, and every level of the road passes the level
// check.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "game/learning/LearningRules.h"
#include "game/mechanics/MechanicClasses.h"
#include "game/mechanics/MechanicModels.h"
#include "game/mechanics/MechanicUtils.h"
#include "game/progress/LevelContentManager.h"
#include "game/table/LevelLoader.h"

namespace {

using namespace Tillbrook::Game;

const std::filesystem::path kAssets = std::filesystem::path(TB_SOURCE_DIR) / "assets";

std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

template <class T>
std::shared_ptr<T> Config(const std::string& file) {
  auto c = std::make_shared<T>();
  EXPECT_TRUE(c->OverwriteFromJson(Read(kAssets / "levelpacks" / file))) << file;
  return c;
}

std::set<Mechanics> MechanicsOf(const LevelModel& level) {
  std::set<Mechanics> out;
  for (const auto& m : level.mechanics)
    if (m) out.insert(m->MechanicsType());
  for (const auto& c : level.cards)
    if (const Mechanics m = MechanicUtils::GetMechanicByCardType(c->cardType); m != Mechanics::NONE) out.insert(m);
  return out;
}

TEST(ShippedLessons, EachMechanicIsTaughtByTheFirstRoadLevelThatShowsIt) {
  LevelContentManager content;
  const auto regular = Config<LevelContentConfig>("RegularLevels_1.json");
  content.levelContentFactory()->Add(regular);
  content.levelContentFactory()->Add(Config<TutorialMechanicLevelLinks>("TutorialMechanicLevelLinks.json"));
  content.Init();
  const LearningRules rules([] { return nullptr; });  // a new player: nothing learned

  std::map<Mechanics, int32_t> firstShown;
  for (int32_t n = 1; n <= regular->to; ++n) {
    const auto file = content.GetRegularLevel(n);
    ASSERT_TRUE(file) << "road level " << n << " has no file";
    const auto loaded = LevelLoader::Load(Read(kAssets / "levels" / (*file + ".json")), *file);
    ASSERT_TRUE(loaded.ok()) << *file << ": " << loaded.ErrorText();
    for (Mechanics m : MechanicsOf(*loaded.level))
      if (rules.HasKnowledgeToLearn(m)) firstShown.emplace(m, n);
  }
  ASSERT_FALSE(firstShown.empty()) << "the road teaches no mechanic";
  for (const auto& [mechanic, level] : firstShown)
    EXPECT_EQ(content.GetLearningMechanicLevel(mechanic), level) << MechanicUtils::GetValueName(mechanic);
  // Every mechanic a player learns, and that this build plays, is met on the road: a mechanic
  // without a tutorial level would never be taught.
  for (int32_t k = 0; k <= 18; ++k) {
    const auto m = static_cast<Mechanics>(k);
    if (rules.HasKnowledgeToLearn(m) && MechanicClasses::Has(m)) {
      EXPECT_GT(content.GetLearningMechanicLevel(m), 0) << MechanicUtils::GetValueName(m) << " has no tutorial level";
    }
  }
  // No link points at a level that does not show its mechanic.
  for (int32_t k = 0; k <= 18; ++k) {
    const auto m = static_cast<Mechanics>(k);
    const int32_t level = content.GetLearningMechanicLevel(m);
    if (level > 0) {
      EXPECT_EQ(firstShown.count(m), 1u) << MechanicUtils::GetValueName(m) << " links level " << level;
    }
  }
}

}  // namespace
