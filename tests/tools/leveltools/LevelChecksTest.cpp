#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "game/table/LevelLoader.h"
#include "tools/leveltools/LayoutTools.h"
#include "tools/leveltools/LevelChecks.h"

namespace Tillbrook::Game {
namespace {

CardModelPtr Card(int32_t id, float x, float y, int32_t layer, int32_t pattern = -1) {
  auto c = std::make_shared<CardModel>(id);
  c->x = x;
  c->y = y;
  c->layerId = layer;
  c->patternId = pattern;
  return c;
}

TEST(Covering, TheHigherLayerCoversAndBothListsMirror) {
  LevelModel level;
  level.cards = {Card(1, 0, 0, 1), Card(2, 1.0f, 1.0f, 2), Card(3, 0.5f, 0, 2, 7), Card(4, 1.2f, 1.5f, 2), Card(5, 9, 9, 1)};
  std::vector<std::string> sameLayer;
  ComputeCovering(level, &sameLayer);
  EXPECT_EQ(level.cards[0]->lockedBy, (std::vector<int32_t>{2, 4}));
  EXPECT_EQ(level.cards[1]->locks, (std::vector<int32_t>{1}));
  EXPECT_EQ(level.cards[3]->locks, (std::vector<int32_t>{1}));
  EXPECT_TRUE(level.cards[2]->lockedBy.empty() && level.cards[2]->locks.empty());  // another pattern
  EXPECT_TRUE(level.cards[4]->lockedBy.empty());
  // Cards 2 and 4 overlap on one layer: neither covers the other, the pair is reported once.
  ASSERT_EQ(sameLayer.size(), 1u);
  EXPECT_EQ(sameLayer[0], "layer 2: cards 2 and 4 overlap");
}

TEST(Depths, LongestChainOfCoveringCardsAndCyclesNamed) {
  // A pyramid of three rows, and card 7 covered both by a depth-0 card and by a depth-1 card.
  LevelModel level;
  level.cards = {Card(1, 0, 0, 1), Card(2, -0.8f, 1, 2), Card(3, 0.8f, 1, 2), Card(4, 0, 2, 3),
                 Card(7, 5, 0, 1), Card(8, 5, 1, 3),     Card(9, 6, 1, 2)};
  level.cards[0]->lockedBy = {2, 3};
  level.cards[1]->lockedBy = {4};
  level.cards[2]->lockedBy = {4};
  level.cards[4]->lockedBy = {8, 9};
  level.cards[6]->lockedBy = {8};
  DepthGroups groups = GetCardsByLayers(level);
  EXPECT_TRUE(groups.cycle.empty());
  EXPECT_EQ(groups.byDepth[0], (std::vector<int32_t>{4, 8}));
  EXPECT_EQ(groups.byDepth[1], (std::vector<int32_t>{2, 3, 9}));
  EXPECT_EQ(groups.byDepth[2], (std::vector<int32_t>{1, 7}));

  level.cards[3]->lockedBy = {1};  // 1 under 2 under 4 under 1
  groups = GetCardsByLayers(level);
  EXPECT_TRUE(groups.byDepth.empty());
  EXPECT_EQ(groups.cycle, (std::vector<int32_t>{1, 2, 4}));
}

std::string ShippedText(const std::string& name) {
  std::ifstream in(std::filesystem::path(TB_SOURCE_DIR) / "assets" / "levels" / (name + ".json"));
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool Has(const std::vector<std::string>& findings, const std::string& text) {
  for (const auto& f : findings)
    if (f.find(text) != std::string::npos) return true;
  return false;
}

TEST(Lint, EachKindOfFindingIsOneLineNamingFileAndCard) {
  EXPECT_TRUE(LintLevel("level_16.json", ShippedText("level_16")).empty());

  nlohmann::ordered_json doc = nlohmann::ordered_json::parse(ShippedText("level_7"));
  auto& cards = doc["cards"];
  // The first cards of the upper and lower right arms pushed onto each other (one layer).
  cards[3]["y"] = -0.9;
  // Card 6 moved off card 2, which still lists it; card 2 now lies under nothing it does not list.
  cards[5]["x"] = 9.0;
  cards[5]["y"] = 9.0;
  doc["prices"]["undo"]["definedSteps"] = {250, 0, 500};
  const auto findings = LintLevel("level_7.json", LayoutLevelText(doc));
  EXPECT_TRUE(Has(findings, "level_7.json: layer 2: cards 2 and 4 overlap")) << ::testing::PrintToString(findings);
  EXPECT_TRUE(Has(findings, "level_7.json: card 2 lists card 6 as covering it, but their boxes do not overlap"));
  EXPECT_TRUE(Has(findings, "level_7.json: prices.undo step 2 is free"));

  // A card laid on another without listing it.
  nlohmann::ordered_json under = nlohmann::ordered_json::parse(ShippedText("level_7"));
  under["cards"][24]["x"] = 0.3;
  under["cards"][24]["y"] = 0.2;
  EXPECT_TRUE(Has(LintLevel("level_7.json", LayoutLevelText(under)), "card 1 lies under card 25 but does not list it"));

  // The game's own checks come first: an id shared by a field card and a deck card.
  nlohmann::ordered_json dup = nlohmann::ordered_json::parse(ShippedText("level_7"));
  dup["deck"][0]["id"] = 3;
  const auto dupFindings = LintLevel("level_7.json", LayoutLevelText(dup));
  ASSERT_FALSE(dupFindings.empty());
  EXPECT_EQ(dupFindings[0].rfind("level_7.json: ", 0), 0u);
}

TEST(Lint, CoverRewritesTheListsTheBoxesGive) {
  // The shipped level's lists are what its boxes give: working them out again changes nothing.
  const LevelLoadResult loaded = LevelLoader::Load(ShippedText("level_16"), "level_16");
  ASSERT_TRUE(loaded.ok());
  LevelModelPtr copy = loaded.level->Clone();
  for (auto& c : copy->cards) c->lockedBy = {}, c->locks = {};
  ComputeCovering(*copy, nullptr);
  for (size_t i = 0; i < copy->cards.size(); ++i) {
    auto a = copy->cards[i]->lockedBy, b = loaded.level->cards[i]->lockedBy;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    EXPECT_EQ(a, b) << "card " << copy->cards[i]->id;
  }
}

}  // namespace
}  // namespace Tillbrook::Game

namespace Tillbrook::Game {
namespace {

std::vector<float> Xs(const std::vector<CardModelPtr>& cards) {
  std::vector<float> xs;
  for (const auto& c : cards) xs.push_back(c->x);
  return xs;
}

TEST(StartAnimation, PrimaryAndSecondaryOrders) {
  using P = PropertiesOfPrimaryDirectionIndexing;
  struct Case {
    P primary;
    std::vector<float> xs, expected;
  };
  const Case cases[] = {
      {P::FromCenterToEdges, {3, -2, 1, 0, -1}, {-1, 0, -2, 1, 3}},
      {P::FromEdgesToCenter, {3, -2, 1, 0, -1}, {-2, 3, -1, 1, 0}},
      {P::FromRightToLeft, {3, -2, 1}, {3, 1, -2}},
      {static_cast<P>(8), {3, -2, 1}, {3, -2, 1}},
  };
  for (const Case& c : cases) {
    std::vector<CardModelPtr> cards;
    for (float x : c.xs) cards.push_back(Card(static_cast<int32_t>(cards.size()) + 1, x, 0, 1));
    SortForStartAnimation(cards, static_cast<int32_t>(c.primary), 0);
    EXPECT_EQ(Xs(cards), c.expected) << static_cast<int>(c.primary);
  }
  // Top to bottom, each row left to right.
  std::vector<CardModelPtr> grid = {Card(1, 1, 0, 1), Card(2, -1, 0, 1), Card(3, 1, 2, 1), Card(4, -1, 2, 1)};
  SortForStartAnimation(grid, static_cast<int32_t>(P::FromTopToBottom),
                        static_cast<int32_t>(PropertiesOfSecondaryDirectionIndexing::FromLeftToRight));
  EXPECT_EQ(Xs(grid), (std::vector<float>{-1, 1, -1, 1}));
  EXPECT_EQ(grid[0]->id, 4);
}

TEST(LockAreas, ACornerInsideMarksTheCardAndOldMarksGo) {
  LevelModel level;
  level.cards = {Card(1, 0, 0, 1), Card(2, 5, 0, 1)};
  // Card 1's top right corner (0.8, 1.1) lies just inside the area.
  MarkLockAreas(level, Mechanics::LOCK, {{7, {0.7f, 1.0f, 3.0f, 3.0f}}});
  EXPECT_EQ(level.cards[0]->features.LockedByFeature, (FeatureInfo{Mechanics::LOCK, 7}));
  EXPECT_TRUE(level.cards[0]->features.IsLockedBy(Mechanics::LOCK));
  EXPECT_FALSE(level.cards[1]->features.IsLockedBy(Mechanics::LOCK));
  // The area moved over card 2: card 1 is no longer marked.
  MarkLockAreas(level, Mechanics::LOCK, {{7, {4.0f, -2.0f, 6.0f, 2.0f}}});
  EXPECT_FALSE(level.cards[0]->features.IsLockedBy(Mechanics::LOCK));
  EXPECT_EQ(level.cards[0]->features.LockedByFeature.MechanicsType, Mechanics::NONE);
  EXPECT_TRUE(level.cards[1]->features.IsLockedBy(Mechanics::LOCK));
}

TEST(UiOverlap, OneReportPerCardAgainstTheFirstRectangle) {
  LevelModel level;
  level.cards = {Card(1, 0, 0, 1), Card(2, 5, 5, 1)};
  const auto found = DetectUiIntersections(level, {{"TopBar", {-1, 1, 1, 2}}, {"Wide", {-10, -10, 10, 10}}});
  EXPECT_EQ(found, (std::vector<std::string>{"UI intersection detected! card id:1 -> TopBar",
                                             "UI intersection detected! card id:2 -> Wide"}));
}

}  // namespace
}  // namespace Tillbrook::Game
