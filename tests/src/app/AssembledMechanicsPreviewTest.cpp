// The level-start dialog of the game as it ships shows the mechanics of the level it opens for as
// two rows of icons: the packaged data with the second level replaced by a level of four special
// mechanics, the first round won, the map's play button pressed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "game/table/GameSessionModel.h"
#include "map/LevelStartDialog.h"
#include "map/MechanicsPreview.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextLabel.h"
#include "round/endround/RadevoEndGameManager.h"
#include "round/endround/RadevoGameScreen.h"
#include "src/app/AssembledGame.h"
#include "ui/looks/WidgetLooks.h"

namespace {

namespace fs = std::filesystem;
using namespace Tillbrook::Game;
using TillbrookTest::AssembledGame;

std::vector<std::string> IconTexts(Platform::SceneObject* row) {
  std::vector<std::string> out;
  if (!row) return out;
  for (const auto& child : row->children())
    if (child && child->activeSelf())
      if (Platform::TextLabel* label = WidgetLooks::LabelOf(*child)) out.push_back(label->text());
  return out;
}

TEST(AssembledMechanicsPreview, TheLevelStartDialogShowsTheLevelsMechanicsAsTwoRowsOfIcons) {
  AssembledGame game;
  const fs::path assets =
      TillbrookTest::AssetsWithFirstLevel(game.assetsDir(), fs::path(TB_BINARY_DIR) / "preview_assets", "wild_1");
  const fs::path second = assets / "Resources" / "Temp" / "LevelAsset" / "level_2.json";
  fs::remove(second);
  fs::copy_file(fs::path(TB_SOURCE_DIR) / "assets" / "mechaniclevels" / "special_mix2.json", second);
  game.SetAssetsDir(assets);
  game.SetLooksShown(true);
  ASSERT_TRUE(game.Start(1));

  // The first round starts by itself: won through the developer panel, back to the map.
  ASSERT_TRUE(game.player().StepUntil([&] { return game.player().RoundWaitsForPlayer(); }, 60 * 60));
  game.player().Round()->endGameManager()->TestEndGame(true, false);
  ASSERT_TRUE(game.PlayUntilMap());

  LevelStartDialog* dialog = nullptr;
  for (int i = 0; i < 60 * 60 && !dialog; ++i) {
    auto* top = dynamic_cast<LevelStartDialog*>(game.player().TopDialog());
    if (top && top->IsStarted() && !top->IsAppearing())
      dialog = top;
    else if (top)
      game.player().Step();  // it is still coming in: nothing to tap yet
    else
      game.player().PlayStep();
  }
  ASSERT_NE(dialog, nullptr) << "the play button opens the level-start dialog";
  MechanicsPreview* preview = dialog->mechanicsPreview_.get();
  ASSERT_NE(preview, nullptr);
  EXPECT_TRUE(preview->gameObject().activeInHierarchy());

  // Net, keylock, curtains and only-suit listed, and only-suit cards in the layout: each kind once
  // in each row (the cards add no second only-suit icon to the listed one).
  std::vector<std::string> left = IconTexts(preview->parentLeft), right = IconTexts(preview->parentRight);
  std::sort(left.begin(), left.end());
  std::sort(right.begin(), right.end());
  const std::vector<std::string> expected = {"CURTAIN", "KEY", "NET", "SUIT"};
  EXPECT_EQ(left, expected);
  EXPECT_EQ(right, expected);
  // Side by side: no two icons of a row on the same spot.
  std::vector<float> xs;
  for (const auto& child : preview->parentLeft->children()) xs.push_back(child->transform().localPosition().x);
  std::sort(xs.begin(), xs.end());
  EXPECT_EQ(std::adjacent_find(xs.begin(), xs.end()), xs.end());
  // The rows ripple: the icons idle from different phases.
  std::vector<float> phases;
  for (const auto& child : preview->parentLeft->children())
    if (auto* item = child->GetComponent<MechanicsPreviewItem>()) phases.push_back(item->IdleTime());
  ASSERT_EQ(phases.size(), 4u);
  std::sort(phases.begin(), phases.end());
  EXPECT_EQ(std::adjacent_find(phases.begin(), phases.end()), phases.end());
  // What the player sees, kept beside the build for a look.
  game.player().Step(30);
  ASSERT_EQ(game.player().TopDialog(), dialog) << "the dialog waits for the player";
  std::string why;
  EXPECT_TRUE(Platform::WriteScreenshot(game.engine(), (fs::path(TB_BINARY_DIR) / "preview_dialog.png").string(), &why)) << why;
}

}  // namespace
