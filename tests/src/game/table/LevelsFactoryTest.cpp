/*
 * Registers level texts under names and checks what the factory hands back: the exact text for a
 * known name, null or a not-found error otherwise. Texts arrive singly, as pairs, as a map or
 * through a reader run on demand, and LoadLevel turns the found text into a checked level. The
 * last test leaves the factory aside and reads a folder it has just written.
 */
#include "game/table/LevelsFactory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "TableTestLevels.h"

namespace Tillbrook::Game {
namespace {

TEST(LevelsFactory, KnownNamesOnly) {
  LevelsFactory factory;
  // Fewer than a hundred entries, and more: an unknown name is never answered by another level.
  for (int i = 1; i <= 150; ++i) factory.AddAsset("level_" + std::to_string(i), "{\"backgroundId\": " + std::to_string(i) + "}");
  EXPECT_EQ(factory.Count(), 150u);
  ASSERT_TRUE(factory.GetLevel("level_42"));
  EXPECT_EQ(*factory.GetLevel("level_42"), "{\"backgroundId\": 42}");
  EXPECT_TRUE(factory.HasLevel("level_150"));
  EXPECT_FALSE(factory.HasLevel(""));
  EXPECT_FALSE(factory.HasLevel("level_151"));
  EXPECT_EQ(factory.GetLevel(""), nullptr);
  EXPECT_EQ(factory.GetLevel("level_151"), nullptr);

  // A single entry must not stand in for other names either: asking for b with just a registered
  // gives null, and LoadLevel reports one error instead of throwing.
  LevelsFactory small;
  small.AddAsset("a", "{}");
  EXPECT_EQ(small.GetLevel("b"), nullptr);
  const auto missing = small.LoadLevel("b");
  EXPECT_FALSE(missing.ok());
  ASSERT_EQ(missing.errors.size(), 1u);
  EXPECT_EQ(missing.errors[0], "level 'b' not found");
}

TEST(LevelsFactory, ALaterTextReplacesAndKeepsTheFirstPlace) {
  LevelsFactory factory;
  factory.AddAsset("b", "1");
  factory.AddAsset("a", "2");
  factory.AddAsset("b", "3");
  EXPECT_EQ(factory.Names(), (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(*factory.GetLevel("b"), "3");
  // The map hands its entries over in key order, a before c, whatever the order in the braces. The
  // known a keeps its second place and c joins at the end.
  factory.AddLevels(std::map<std::string, std::string>{{"c", "4"}, {"a", "5"}});
  EXPECT_EQ(factory.Names(), (std::vector<std::string>{"b", "a", "c"}));
  EXPECT_EQ(*factory.GetLevel("a"), "5");
  factory.Clear();
  EXPECT_EQ(factory.Count(), 0u);
}

// A level given as a reader is read when it is first asked for, once; one that cannot be read is
// known by name but not found, and a later text of its name replaces the reader.
TEST(LevelsFactory, AReaderIsReadOnFirstUseOnce) {
  LevelsFactory factory;
  int reads = 0;
  factory.AddAssetSource("lazy", [&reads]() -> std::optional<std::string> {
    ++reads;
    return std::string("{\"backgroundId\": 7}");
  });
  factory.AddAssetSource("unreadable", []() -> std::optional<std::string> { return std::nullopt; });
  factory.AddAsset("plain", "1");
  EXPECT_EQ(factory.Names(), (std::vector<std::string>{"lazy", "unreadable", "plain"}));
  EXPECT_TRUE(factory.HasLevel("lazy"));
  EXPECT_EQ(reads, 0) << "nothing is read before it is asked for";
  ASSERT_TRUE(factory.GetLevel("lazy"));
  EXPECT_EQ(*factory.GetLevel("lazy"), "{\"backgroundId\": 7}");
  EXPECT_EQ(reads, 1);
  EXPECT_EQ(factory.GetLevel("unreadable"), nullptr);
  EXPECT_EQ(factory.LoadLevel("unreadable").errors, (std::vector<std::string>{"level 'unreadable' not found"}));
  factory.AddAsset("unreadable", "2");
  ASSERT_TRUE(factory.GetLevel("unreadable"));
  EXPECT_EQ(*factory.GetLevel("unreadable"), "2");
  EXPECT_EQ(factory.Count(), 3u);
}

TEST(LevelsFactory, LoadLevelReadsAndValidates) {
  LevelsFactory factory;
  // The broken text is well-formed JSON with a number where deck needs a list, so it fails on
  // content, not on syntax.
  factory.AddLevels(
      std::vector<std::pair<std::string, std::string>>{{"good", TableTest::SmallLevel().dump()}, {"broken", "{\"deck\": 5}"}});
  const auto good = factory.LoadLevel("good");
  ASSERT_TRUE(good.ok()) << good.ErrorText();
  EXPECT_EQ(good.level->cards.size(), 3u);
  const auto broken = factory.LoadLevel("broken");
  EXPECT_FALSE(broken.ok());
  EXPECT_NE(broken.ErrorText().find("level 'broken': deck: expected a list"), std::string::npos) << broken.ErrorText();
}

TEST(LevelLoader, ReadsEveryJsonFileOfAFolder) {
  // The process id keeps test processes that run at the same time out of each other's folder.
  const auto dir = std::filesystem::temp_directory_path() / ("tb_levels_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir / "sub");
  std::ofstream(dir / "level_2.json") << "{\"backgroundId\": 2}";
  std::ofstream(dir / "level_1.json") << "{}";
  std::ofstream(dir / "notes.txt") << "not a level";
  std::ofstream(dir / "sub" / "level_9.json") << "{}";
  const auto texts = LevelLoader::ReadFolder(dir);
  // The texts are already in memory, so the folder goes before the checks and a failing ASSERT
  // cannot leave it behind.
  std::filesystem::remove_all(dir);
  EXPECT_TRUE(texts.errors.empty());
  // Four files were written but two count: the .txt is skipped and the subfolder is not entered.
  // level_2 was written first, yet level_1 leads the list.
  ASSERT_EQ(texts.levels.size(), 2u);
  EXPECT_EQ(texts.levels[0].first, "level_1");
  EXPECT_EQ(texts.levels[1].second, "{\"backgroundId\": 2}");

  // dir itself has been removed by now, so this path cannot exist; the result is one error and no
  // levels.
  const auto none = LevelLoader::ReadFolder(dir / "gone");
  EXPECT_TRUE(none.levels.empty());
  EXPECT_EQ(none.errors.size(), 1u);
}

}  // namespace
}  // namespace Tillbrook::Game
