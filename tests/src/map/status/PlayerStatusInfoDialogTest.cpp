// The ranks' explanation marks the player's rank: the rows up to it opaque and the later ones faded,
// the reached mark on its own row only, and the arrows green for the steps taken.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "map/status/PlayerStatusDialog.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/CanvasGroup.h"
#include "ui/components/KitLooks.h"
#include "ui/components/Tooltips.h"

namespace {
using namespace Tillbrook::Game;

// A dialog with rank rows from `firstRank` on and the steps between them, built by hand.
struct InfoDialog {
  Platform::Engine engine;
  std::shared_ptr<Platform::SceneObject> root = Platform::SceneObject::Create("PlayerStatusInfoDialog");
  std::vector<std::shared_ptr<Platform::SceneObject>> parts;
  PlayerStatusInfoDialog* view = root->AddComponent<PlayerStatusInfoDialog>();

  explicit InfoDialog(int firstRank = 1, int rows = 5) {
    view->firstRank_ = firstRank;
    for (int j = 0; j < rows; ++j) {
      auto row = Part("Rank" + std::to_string(j + firstRank));
      view->ranksCanvasGroups_.push_back(Platform::SceneObject::HandleOf(row->AddComponent<Platform::CanvasGroup>()));
      view->achievedIcons_.push_back(Part("Achieved")->handle());
    }
    for (int i = 0; i + 1 < rows; ++i) {
      view->greenArrows_.push_back(Part("Green")->handle());
      view->blueArrows_.push_back(Part("Blue")->handle());
    }
  }
  std::shared_ptr<Platform::SceneObject> Part(const std::string& name) {
    parts.push_back(Platform::SceneObject::Create(name, root.get()));
    return parts.back();
  }
  // "G" or "B" per step, "x" or "." per reached mark, the rows' alphas.
  std::string Arrows() const {
    std::string s;
    for (size_t i = 0; i < view->greenArrows_.size(); ++i) {
      const bool green = view->greenArrows_[i].get()->activeSelf(), blue = view->blueArrows_[i].get()->activeSelf();
      s += green && !blue ? "G" : blue && !green ? "B" : "?";
    }
    return s;
  }
  std::string Marks() const {
    std::string s;
    for (const auto& icon : view->achievedIcons_) s += icon.get()->activeSelf() ? "x" : ".";
    return s;
  }
  std::vector<float> Alphas() const {
    std::vector<float> a;
    for (const auto& g : view->ranksCanvasGroups_) a.push_back(g.get()->alpha());
    return a;
  }
};

TEST(PlayerStatusInfoDialog, MarksTheRowsArrowsAndReachedIconOfTheRank) {
  struct Case {
    int firstRank;
    int rank;
    const char* arrows;
    const char* marks;
    std::vector<float> alphas;
  };
  const std::vector<Case> cases = {
      // Rows from the first rank after the start.
      {1, 0, "BBBB", ".....", {1, 1, 1, 1, 1}},              // nothing reached yet: every rank shown alike
      {1, 1, "BBBB", "x....", {1, 0.5f, 0.5f, 0.5f, 0.5f}},  // the first rank reached, no step taken
      {1, 2, "GBBB", ".x...", {1, 1, 0.5f, 0.5f, 0.5f}},
      {1, 5, "GGGG", "....x", {1, 1, 1, 1, 1}},  // the top rank
      // Rows from the starting rank, which a new player holds: its row is marked.
      {0, 0, "BBBBB", "x.....", {1, 1, 1, 1, 1, 1}},
      {0, 1, "GBBBB", ".x....", {1, 1, 0.5f, 0.5f, 0.5f, 0.5f}},
      {0, 5, "GGGGG", ".....x", {1, 1, 1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    InfoDialog d(c.firstRank, c.firstRank == 0 ? 6 : 5);
    PlayerStatusInfoDialogData data;
    data.PlayerRank = c.rank;
    d.view->SetData(data);
    EXPECT_EQ(d.Arrows(), c.arrows) << "rank " << c.rank;
    EXPECT_EQ(d.Marks(), c.marks) << "rank " << c.rank;
    EXPECT_EQ(d.Alphas(), c.alphas) << "rank " << c.rank;
  }
}

TEST(PlayerStatusDialogActions, EveryValueNameParsesBackAndOtherTextsNameNone) {
  for (int v = 0; v <= 6; ++v) {
    const auto action = static_cast<PlayerStatusDialogActions>(v);
    const std::string name = EnumName(action);
    ASSERT_FALSE(name.empty()) << v;
    EXPECT_EQ(PlayerStatusDialogActionByName(name), action) << name;
  }
  EXPECT_EQ(EnumName(PlayerStatusDialogActions::OpenInfoDialog), std::string("OpenInfoDialog"));
  EXPECT_FALSE(PlayerStatusDialogActionByName("CLOSE").has_value());
  EXPECT_FALSE(PlayerStatusDialogActionByName("").has_value());
}

}  // namespace

namespace {
using namespace Tillbrook::Game;

// The rows' tooltips tell where each rank starts, and one shows at a time.
TEST(PlayerStatusInfoDialog, ARowsTooltipNamesTheRankAndItsFirstLevelOneAtATime) {
  Platform::Engine engine;
  auto root = Platform::SceneObject::Create("PlayerStatusInfoDialog");
  auto* view = root->AddComponent<PlayerStatusInfoDialog>();
  for (int j = 0; j < 3; ++j) {
    Tooltip* tip = KitLooks::TextTooltip(root.get(), {300, 90}, "");
    tip->Init();
    view->_tooltips.push_back(Platform::SceneObject::HandleOf(tip));
  }
  const std::vector<std::string> names{"Sprout", "Seedling", "Gardener", "Farmer"};
  const std::vector<int32_t> firstLevels{0, 5, 10, 16};
  PlayerStatusInfoDialogData data;
  data.PlayerRank = 1;
  data.rankName = [&](int32_t rank) { return names.at(static_cast<size_t>(rank)); };
  data.levelByRank = [&](int32_t rank) { return firstLevels.at(static_cast<size_t>(rank)); };
  view->SetData(data);
  EXPECT_EQ(view->RankTooltipText(0), "Seedling: from level 5") << "the first row is the first rank after the start";
  EXPECT_EQ(view->RankTooltipText(2), "Farmer: from level 16");
  view->firstRank_ = 0;
  EXPECT_EQ(view->RankTooltipText(0), "Sprout: from the start") << "the starting rank is held from the first level";
  EXPECT_EQ(view->RankTooltipText(1), "Seedling: from level 5");

  auto shown = [&] {
    std::string s;
    for (const auto& h : view->_tooltips) s += h.get()->gameObject().activeSelf() ? "o" : ".";
    return s;
  };
  auto step = [&](int frames) {
    for (int i = 0; i < frames; ++i) engine.Step(0.05f);
  };
  EXPECT_EQ(shown(), "...");
  view->ShowRankTooltip(1);
  step(10);
  EXPECT_EQ(shown(), ".o.");
  EXPECT_EQ(view->_tooltips[1].get()->text_.get()->text(), "Gardener: from level 10") << "the text set with the data";
  view->ShowRankTooltip(2);
  step(10);
  EXPECT_EQ(shown(), "..o") << "another row's tap closes the first";
  view->ShowRankTooltip(-1);
  step(10);
  EXPECT_EQ(shown(), "...");
}

// The rank reward layer says which rank pays, with the top level's words only at the top level.
TEST(PlayerStatusSimpleRewardLayer, TitlesTheRankAndShowsTheTopLevelsWordsOnlyThere) {
  Platform::Engine engine;
  auto root = Platform::SceneObject::Create("RankRewardLayer");
  auto* layer = root->AddComponent<PlayerStatusSimpleRewardLayer>();
  auto name = Platform::SceneObject::Create("RankName", root.get());
  layer->_rankNameText = Platform::SceneObject::HandleOf(name->AddComponent<Platform::TextLabel>());
  auto last = Platform::SceneObject::Create("LastLevelText", root.get());
  auto regular = Platform::SceneObject::Create("RegularRewardText", root.get());
  layer->_lastLevelText = last->handle();
  layer->_regularRewardText = regular->handle();
  const std::vector<RewardData> rewards{{RewardTypes::coins, 360, ""}, {RewardTypes::cardShirt, 1, "meadow"}};
  for (const bool top : {false, true}) {
    layer->OnSetData(rewards, top, "Seedling reward");
    EXPECT_EQ(layer->RankName(), "Seedling reward");
    EXPECT_EQ(last->activeSelf(), top);
    EXPECT_EQ(regular->activeSelf(), !top);
    EXPECT_EQ(layer->rewards(), rewards);
    EXPECT_TRUE(layer->IsPlaying) << "it plays until collected";
  }
  layer->OnCollectReward();
  EXPECT_FALSE(layer->IsPlaying);
  EXPECT_TRUE(layer->isCollected());
}

}  // namespace
