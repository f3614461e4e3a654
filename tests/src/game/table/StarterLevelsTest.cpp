// Every shipped level loads, validates and survives a write and a second read unchanged.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <set>
#include <vector>

#include "game/mechanics/MechanicModels.h"
#include "game/table/GameRules.h"
#include "game/table/LevelJson.h"
#include "game/table/LevelLoader.h"
#include "game/table/LevelsFactory.h"
#include "src/game/mechanics/HeldGameMechanics.h"

namespace Tillbrook::Game {
namespace {

std::filesystem::path LevelsFolder() { return std::filesystem::path(TB_SOURCE_DIR) / "assets" / "levels"; }

const LevelTexts& Shipped() {
  static const LevelTexts texts = LevelLoader::ReadFolder(LevelsFolder());
  return texts;
}

TEST(StarterLevels, AreThere) {
  ASSERT_TRUE(Shipped().errors.empty()) << Shipped().errors.front();
  EXPECT_GE(Shipped().levels.size(), 14u);
  std::set<std::string> names;
  for (const auto& [name, text] : Shipped().levels) names.insert(name);
  EXPECT_TRUE(names.count("level_1")) << "the first level is missing";
}

TEST(StarterLevels, EveryLevelLoadsAndIsPlayable) {
  const TillbrookTest::HeldGameMechanics mechanics;
  for (const auto& [name, text] : Shipped().levels) {
    SCOPED_TRACE(name);
    const auto loaded = LevelLoader::Load(text, name);
    ASSERT_TRUE(loaded.ok()) << loaded.ErrorText();
    const LevelModel& level = *loaded.level;
    // An event's tutorial level teaches its one rule on a small field; the map's levels fill theirs.
    const bool tutorial = name.size() > 9 && name.compare(name.size() - 9, 9, "_tutorial") == 0;
    EXPECT_GE(level.cards.size(), tutorial ? 10u : 20u);
    EXPECT_LE(level.cards.size(), 60u);
    EXPECT_GE(level.deck.size(), 20u);
    EXPECT_LE(level.deck.size(), 30u);
    EXPECT_FALSE(level.purposes.empty());
    EXPECT_GT(level.prices->priceOfLevel, 0);
    // Something can be played at the start: a field card of the first pattern that nothing covers.
    const int32_t first = level.patterns.empty() ? -1 : 1;
    bool free = false;
    for (const auto& c : level.cards)
      if ((first < 0 ? c->patternId <= 0 : c->patternId == first) && c->lockedBy.empty()) free = true;
    EXPECT_TRUE(free);
  }
}

TEST(StarterLevels, RoundTripUnchanged) {
  // The duel levels' moving pattern is written back only by its registered class.
  const TillbrookTest::HeldGameMechanics mechanics;
  for (const auto& [name, text] : Shipped().levels) {
    SCOPED_TRACE(name);
    const auto first = LevelReader::Read(text, name);
    ASSERT_TRUE(first.ok()) << first.error;
    const auto full = LevelWriter::ToJson(*first.level, false);
    const auto compact = LevelWriter::ToJson(*first.level, true);
    const auto fromFull = LevelReader::Read(full.dump(), name);
    const auto fromCompact = LevelReader::Read(compact.dump(), name);
    ASSERT_TRUE(fromFull.ok()) << fromFull.error;
    ASSERT_TRUE(fromCompact.ok()) << fromCompact.error;
    EXPECT_EQ(LevelWriter::ToJson(*fromFull.level, false), full);
    EXPECT_EQ(LevelWriter::ToJson(*fromCompact.level, false), full);
    // The shipped file is our writer's compact form.
    EXPECT_EQ(nlohmann::ordered_json::parse(text), compact);
  }
}

TEST(StarterLevels, ShapesDiffer) {
  // No two levels of one pack (the map's, the duels') share the same covering graph.
  std::set<std::string> shapes;
  for (const auto& [name, text] : Shipped().levels) {
    const auto r = LevelReader::Read(text, name);
    ASSERT_TRUE(r.ok());
    std::string shape = name.starts_with("pvp_") ? "duel " : "map ";
    for (const auto& c : r.level->cards) {
      shape += std::to_string(c->id) + ":";
      for (int32_t l : c->lockedBy) shape += std::to_string(l) + ",";
      shape += ";";
    }
    EXPECT_TRUE(shapes.insert(shape).second) << name << " repeats another level's layout";
  }
}

TEST(StarterLevels, TheFactoryServesThemByName) {
  const TillbrookTest::HeldGameMechanics mechanics;
  LevelsFactory factory;
  factory.AddLevels(Shipped().levels);
  for (const auto& [name, text] : Shipped().levels) EXPECT_TRUE(factory.LoadLevel(name).ok()) << name;
}

}  // namespace
}  // namespace Tillbrook::Game
