// The daily gift's pictures and the download of its puzzles: a painting cut into nine pieces in
// place order, and a download that fails never holds the map's queue.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "map/dailygift/ProgressiveDailyMapFeature.h"
#include "map/dailygift/PuzzleArt.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "ui/framework/EmptyScreen.h"

namespace {

using namespace Tillbrook::Game;

TEST(PuzzleArtTest, APaintingIsCutIntoNinePiecesFromTheTopLeftRowByRow) {
  PuzzlePainting p;
  p.size = 90;
  p.top = p.bottom = "#000000";
  // A white block in the top-left cell only.
  p.shapes = {{"rect", 0, 0, 1.0f / 3, 1.0f / 3, "#ffffff"}};
  const auto px = PaintPuzzle(p);
  ASSERT_EQ(px.size(), 90u * 90u);
  EXPECT_EQ(px[10 * 90 + 10], 0xffffffffu) << "top left is the white block";
  EXPECT_EQ(px[80 * 90 + 80], 0xff000000u) << "bottom right is the sky";
  const PuzzleView view = MakePuzzleView(p);
  ASSERT_EQ(view.pieces.size(), 9u);
  // Texture regions count from the bottom: piece 0 is the top row's first cell.
  EXPECT_NEAR(view.pieces[0].uv.x, 0, 1e-6);
  EXPECT_NEAR(view.pieces[0].uv.y, 2.0f / 3, 1e-6);
  EXPECT_NEAR(view.pieces[8].uv.x, 2.0f / 3, 1e-6);
  EXPECT_NEAR(view.pieces[8].uv.y, 0, 1e-6);
}

TEST(PuzzleArtTest, ColoursReadAsTheyAreWrittenAndABadOneIsWhite) {
  EXPECT_EQ(ParsePuzzleColor("#102030"), 0xff102030u);
  EXPECT_EQ(ParsePuzzleColor("#10203080"), 0x80102030u);
  EXPECT_EQ(ParsePuzzleColor("102030"), 0xffffffffu);
  EXPECT_EQ(ParsePuzzleColor("#10z030"), 0xffffffffu);
}

// The badge's breath under a dialog: while the map is covered it neither swells nor steps its
// breath, so it keeps no frames coming; uncovered, it breathes again.
TEST(DailyBadgeTest, UnderADialogTheBadgeTakesNoBreathAndAsksForNoFrames) {
  Platform::Engine engine;
  auto hud = Platform::SceneObject::Create("Hud");
  auto* badge = ProgressiveDailyBadgeContainer::Build(*hud);
  bool covered = true;
  badge->coveredByDialog = [&covered] { return covered; };
  badge->Show();
  ASSERT_TRUE(badge->IsIdling());
  Platform::SceneObject* content = badge->content.get();
  ASSERT_NE(content, nullptr);
  // Over eight seconds: how wide it swelled, and in how many frames it asked for one within a
  // breath's step (a frame the loop at rest would make for it).
  const auto watch = [&](float& widest, int& asking) {
    widest = 1;
    asking = 0;
    for (int frame = 0; frame < 60 * 8; ++frame) {
      engine.Step(1 / 60.f);
      widest = std::max(widest, content->transform().localScale().x);
      asking += engine.SecondsUntilNeeded() <= 1.0 / ProgressiveDailyBadgeContainer::kIdleStepsPerSecond;
    }
  };
  float widest = 0;
  int asking = 0;
  watch(widest, asking);
  EXPECT_EQ(widest, 1.0f) << "no breath under the dialog";
  const int askingCovered = asking;
  covered = false;
  watch(widest, asking);
  EXPECT_GT(widest, 1.03f) << "it breathes once the dialog is gone";
  // Covered, only the rests' ends come near (a few frames each); a breath steps twenty times a second.
  EXPECT_LT(askingCovered * 4, asking) << askingCovered << " frames asked covered, " << asking << " uncovered";
}

// A loader whose download answers at once as told.
class ScriptedLoader : public BaseResourceLoader {
 public:
  ScriptedLoader() : BaseResourceLoader(nullptr) {}
  bool available = false;
  bool succeeds = false;
  int loads = 0;
  bool IsAvailable(const std::string&) const override { return available; }
  Corvanta::Analytics::HACustomEvent GetDownloadSuccessEvent(const std::string& name, bool success, float time) override {
    return DownloadLevelBackgroundCompleteEvent(name, success, time);
  }
  Platform::Routine Load(std::function<void(bool)> onComplete) override {
    ++loads;
    const bool ok = succeeds;
    co_await Platform::NextFrame{};
    if (onComplete) onComplete(ok);
  }
};

struct DownloadCase {
  const char* name;
  int32_t daysInARow;
  bool available, succeeds;
  bool shows;
  bool deferredShown = false;  // the map's conversion results were shown first
};

class PuzzleDownloadTable : public ::testing::TestWithParam<DownloadCase> {};

TEST_P(PuzzleDownloadTable, CompletesWhateverTheDownloadDoes) {
  const DownloadCase& c = GetParam();
  Platform::Engine engine;
  auto screenObject = Platform::SceneObject::Create("Map");
  auto* screen = screenObject->AddComponent<EmptyScreen>();
  auto loader = std::make_shared<ScriptedLoader>();
  loader->available = c.available;
  loader->succeeds = c.succeeds;
  LoadAbsentPuzzlesPresenter presenter(
      screen, loader, [&] { return c.daysInARow; }, [&] { return c.deferredShown; });
  int completed = 0;
  presenter.WaitComplete([&](IStartViewPresenter*) { ++completed; });
  ASSERT_EQ(presenter.NeedsToShowView(), c.shows);
  if (!c.shows) return;
  presenter.Show();
  for (int i = 0; i < 5; ++i) engine.Step(1 / 60.f);
  EXPECT_EQ(loader->loads, 1);
  EXPECT_EQ(completed, 1) << "the presenters behind it get their turn";
  EXPECT_FALSE(presenter.NeedsToShowView()) << "once a visit";
  Platform::SceneObject::Destroy(screenObject.get());
}

INSTANTIATE_TEST_SUITE_P(Downloads, PuzzleDownloadTable,
                         ::testing::Values(DownloadCase{"FewerThanTwoDaysNeverAsk", 1, false, true, false},
                                           DownloadCase{"APackagedBundleNeedsNone", 5, true, true, false},
                                           DownloadCase{"ASuccessCompletes", 2, false, true, true},
                                           DownloadCase{"AFailureCompletesToo", 2, false, false, true},
                                           DownloadCase{"AfterTheConversionsResultsNone", 2, false, true, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
