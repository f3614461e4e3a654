// A number drawn from images by its configuration, and the phases of a stepped bar, both as their
// stored forms hold them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "data/ProgressBarPhases.h"
#include "data/StoredJson.h"
#include "platform/engine/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "src/ui/components/ComponentsFixture.h"
#include "ui/views/NumberImagesLayout.h"

namespace Tillbrook::Game {
namespace {

// Lists the textures in child order, which is the order of the digits. Children waiting to be
// destroyed still belong to the row, so they are skipped; otherwise the digits of the previous
// number would be listed along with the new ones.
std::vector<std::string> ShownTextures(const Platform::SceneObject& row) {
  std::vector<std::string> out;
  for (const auto& child : row.children())
    if (!child->IsDestroyPending())
      if (const auto* image = child->GetComponent<Platform::Image>()) out.push_back(image->texture());
  return out;
}

TEST(NumberImagesLayout, DrawsEachDigitByItsConfiguredImageAndNamesAMissingOne) {
  TestUi::ComponentsFixture ui;
  NumberLayoutImagesConfig config;
  // Keys and values pair up by position, and only 0, 1, 2 and 7 have an image.
  ASSERT_TRUE(config.LoadFromJson(nlohmann::ordered_json::parse(
      R"({"Images":{"m_keys":["0","1","2","7"],"m_values":["digit_0","digit_1","digit_2","digit_7"]}})")));
  auto button = ui.Object("levelButton");
  button->AddComponent<Platform::RectTransform>();
  auto row = ui.Object("number", button.get());
  row->AddComponent<Platform::RectTransform>();
  auto* layout = button->AddComponent<NumberImagesLayout>();
  layout->config_ = &config;
  layout->layoutGroup_ = row->AddComponent<Platform::HorizontalLayoutGroup>();

  EXPECT_TRUE(layout->Show(120));
  EXPECT_EQ(ShownTextures(*row), (std::vector<std::string>{"digit_1", "digit_2", "digit_0"}));
  ui.Frame();
  EXPECT_TRUE(layout->Show(7));
  EXPECT_EQ(ShownTextures(*row), (std::vector<std::string>{"digit_7"})) << "the digits shown before are gone";

  // Capturing starts after the two successful calls, just ahead of the one that is meant to log.
  Platform::LogCapture log;
  EXPECT_FALSE(layout->Show(37));
  // The row holds a lone digit_7 and nothing stands in for the 3.
  EXPECT_EQ(ShownTextures(*row), (std::vector<std::string>{"digit_7"}));
  EXPECT_TRUE(log.Contains("no image for '3' of 37")) << "a digit without an image is named";
}

TEST(ProgressBarPhases, ReadsItsStoredLayoutAndAPhaseIsCompleteAtItsTotal) {
  ProgressBarPhases bar;
  JsonReadReport report;
  StoredJson::ReadFields(bar, nlohmann::ordered_json::parse(R"({"Phases":[
      {"Number":1,"RewardType":"coins","RewardCount":50,"Coast":3,"TotalCoast":3},
      {"Number":2,"RewardType":"freeUndo","RewardCount":1,"Coast":4,"TotalCoast":7}]})"),
                         report);
  // An assertion that ends the test, because the lines below index into the list.
  ASSERT_EQ(bar.Phases.size(), 2u);
  EXPECT_EQ(bar.Phases[1].RewardType, "freeUndo");
  EXPECT_EQ(bar.Phases[1].Coast, 4);
  // Completion is measured against TotalCoast and not the phase's own Coast: 6 is above 4 but
  // below 7, so the phase is still open.
  EXPECT_FALSE(bar.Phases[1].IsPhaseCompleted(6));
  EXPECT_TRUE(bar.Phases[1].IsPhaseCompleted(7));
  // Progress beyond the total counts as well, here 7 against a total of 3.
  EXPECT_TRUE(bar.Phases[0].IsPhaseCompleted(7));
}

}  // namespace
}  // namespace Tillbrook::Game
