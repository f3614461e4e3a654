// The glade in the game as it ships: back on the map after a won round the stars fly into the
// current glade and its bar fills, and the round that fills the glade plays its completion, shows
// the glade-complete dialog with the glade's final rewards, books them on the tap and opens the next
// glade; the HUD is usable again at the end of every visit; all of it is read back after a restart,
// and a frame drawn offscreen shows the completed glade.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "admin/AdminTools.h"
#include "app/AppManager.h"
#include "core/ActionManager.h"
#include "data/MapRecords.h"
#include "data/UserProfileData.h"
#include "game/table/GameSessionModel.h"
#include "map/GladeCompleteDialog.h"
#include "map/GladeViews.h"
#include "map/MapHUD.h"
#include "map/MapMoveManager.h"
#include "map/RadevoLevelMap.h"
#include "map/RadevoLevelMapScreen.h"
#include "platform/engine/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/ui/RectTransform.h"
#include "resources/DataManager.h"
#include "round/endround/RadevoEndGameManager.h"
#include "round/endround/RadevoGameScreen.h"
#include "src/app/AssembledGame.h"
#include "src/app/RoundDialogs.h"
#include "ui/framework/BaseDialog.h"
#include "ui/views/FXAction.h"

namespace {

using namespace Tillbrook::Game;
using TillbrookTest::AssembledGame;

#ifdef TILLBROOK_DEV_TOOLS

std::shared_ptr<UserGladeData> GladeRecord(int32_t id) {
  const auto data = AppManager::GetInheritorsOf<DataManager>();
  if (data.empty()) return nullptr;
  for (const auto& map : data.front()->GetAllMapData())
    if (const auto glade = map ? map->GetGladeById(id) : nullptr) return glade;
  return nullptr;
}

Glade* GladeView(AssembledGame& game, int32_t id) {
  RadevoLevelMapScreen* screen = game.player().Map();
  return screen && screen->map() ? screen->map()->GladeById(id) : nullptr;
}

// The effects this visit of the map has handed on, in queue order.
std::vector<std::string> Steps() {
  std::vector<std::string> types;
  if (ActionManager* queue = AppManager::mainActionManager.get())
    for (const auto& a : queue->GetAllActions<FXAction>()) types.push_back(a->type);
  return types;
}

bool HudUsable(AssembledGame& game) {
  RadevoLevelMapScreen* screen = game.player().Map();
  ActionManager* queue = AppManager::mainActionManager.get();
  return screen && screen->Initialized() && screen->hud() && !screen->hud()->ButtonsLocked() && queue &&
         queue->WaitingCount() == 0;
}

// Plays on from the map (dialogs answered, play pressed) until a new round waits, wins it through
// the developer panel (one star) and runs until the map is set up again.
bool WinTheNextRound(AssembledGame& game, std::shared_ptr<GameSessionModel>& last) {
  const auto before = last;
  auto waits = [&] {
    RadevoGameScreen* round = game.player().Round();
    return round && round->gameSessionModel() && round->gameSessionModel() != before && game.player().RoundWaitsForPlayer();
  };
  for (int i = 0; i < 60 * 60 && !waits(); ++i)
    if (game.player().RoundWaitsForPlayer() || game.player().PlayStep() == GamePlayer::Move::Wait) game.player().Step();
  if (!waits() || !game.player().Round()->endGameManager()) return false;
  last = game.player().Round()->gameSessionModel();
  game.player().Round()->endGameManager()->TestEndGame(true, false);
  return game.PlayUntilMap();
}

TEST(AssembledGlade, StarsFlyIntoTheGladeWhichCompletesWithItsDialogAndOpensTheNextAcrossARestart) {
  AssembledGame game;
  ASSERT_TRUE(game.Start());
  std::shared_ptr<GameSessionModel> session;
  const auto first = GladeRecord(1);
  ASSERT_NE(first, nullptr);
  const int32_t target = first->StarsToComplete();
  ASSERT_GT(target, 2);
  game.Profile()->SetCoins(1000000);

  // A round that fills the glade part way: the stars fly into its plate and the bar fills.
  first->SetStarsProgress(target - 3);
  ASSERT_TRUE(WinTheNextRound(game, session));
  const int32_t afterFirst = first->StarsProgress();
  ASSERT_GT(afterFirst, target - 3) << "the round's stars went into the glade";
  ASSERT_LT(afterFirst, target);
  Glade* glade = GladeView(game, 1);
  ASSERT_NE(glade, nullptr);
  GladeProgressState* plate = glade->StateContainer()->progressState.get();
  ASSERT_NE(plate, nullptr);
  EXPECT_FLOAT_EQ(plate->BarFill(), static_cast<float>(target - 3) / target) << "the bar waits for the stars";
  float filling = -1;
  const int32_t coinsBeforeMiddle = game.Profile()->Coins();
  const bool middleDue = first->CheckMiddleRewardShow();
  const int middleDialogs = TillbrookTest::CollectRewardsUntil(game.player(), [&] {
    if (plate->BarFill() > static_cast<float>(target - 3) / target && plate->BarFill() < static_cast<float>(afterFirst) / target)
      filling = plate->BarFill();
    return HudUsable(game);
  });
  ASSERT_TRUE(HudUsable(game)) << "the HUD is usable once the queue has played";
  EXPECT_GT(filling, 0) << "the bar moved through the values between";
  if (middleDue) {
    // The middle reward came through its reward dialog and was booked on the tap, once.
    EXPECT_EQ(middleDialogs, 1);
    EXPECT_TRUE(first->MiddleProgressRewardsShown());
    EXPECT_GT(game.Profile()->Coins(), coinsBeforeMiddle);
  }
  std::vector<std::string> steps = Steps();
  EXPECT_NE(std::find(steps.begin(), steps.end(), "FLYING_LEVEL_MAP_STARS"), steps.end());
  EXPECT_FLOAT_EQ(plate->BarFill(), static_cast<float>(afterFirst) / target);
  EXPECT_EQ(glade->ProgressText(), std::to_string(afterFirst) + " / " + std::to_string(target) + " stars");
  EXPECT_GT(std::find(steps.rbegin(), steps.rend(), "TIME_INTERVAL_CALLBACK").base() - steps.begin(),
            std::find(steps.begin(), steps.end(), "FLYING_LEVEL_MAP_STARS") - steps.begin())
      << "the HUD's unlock comes after the stars";

  // The round that fills it: its completion, its dialog with the final rewards, the next glade opened.
  first->SetStarsProgress(target - 1);
  const int32_t coins = game.Profile()->Coins();
  ASSERT_TRUE(WinTheNextRound(game, session));
  EXPECT_TRUE(first->IsComplete());
  ASSERT_EQ(game.Profile()->CurrentGladeId(), 2);
  glade = GladeView(game, 1);
  Glade* next = GladeView(game, 2);
  ASSERT_NE(next, nullptr);
  EXPECT_TRUE(next->StateContainer()->IsLocked()) << "the next glade shows locked until its unlock plays";
  TillbrookTest::CollectRewardsUntil(game.player(), [&] {
    BaseDialog* d = game.player().TopDialog();
    return d && d->ClassName() == "RadevoGladeCompleteDialog";
  });
  auto* dialog =
      dynamic_cast<RadevoGladeCompleteDialog*>(TillbrookTest::WaitForDialog(game.player(), "RadevoGladeCompleteDialog"));
  ASSERT_NE(dialog, nullptr) << "the glade-complete dialog";
  EXPECT_TRUE(glade->StateContainer()->ShowsCompleted()) << "the completion played before the dialog";
  EXPECT_EQ(dialog->ItemsShown(), 2) << "the shipped glade gives coins and a booster";
  EXPECT_NE(dialog->TitleText().find("completed"), std::string::npos);
  EXPECT_FALSE(first->IsRewardApplied());
  if (const char* out = std::getenv("TILLBROOK_GLADE_DIALOG_PNG")) {
    const Platform::Engine& engine = Platform::Engine::Current();
    if (auto renderer = Platform::OffscreenRenderer::Create(engine.screenWidth(), engine.screenHeight())) {
      renderer->RenderFrame(const_cast<Platform::Engine&>(engine));
      renderer->SavePng(out);
    }
  }
  ASSERT_TRUE(TillbrookTest::TapDialogAction(game.player(), "APPLY"));
  ASSERT_TRUE(game.player().StepUntil([&] { return HudUsable(game) && !game.player().TopDialog(); }, 60 * 20));
  EXPECT_TRUE(first->IsRewardApplied());
  EXPECT_GT(game.Profile()->Coins(), coins) << "the final coins are booked";
  EXPECT_FALSE(next->StateContainer()->IsLocked()) << "the next glade is open";
  EXPECT_FALSE(next->StateContainer()->lockState.get()->gameObject().activeSelf());
  EXPECT_EQ(next->ProgressText(), "0 / " + std::to_string(GladeRecord(2)->StarsToComplete()) + " stars");
  steps = Steps();
  const std::vector<std::string> order = {"SHOW_GLADE_COMPLETE_ANIMATION", "SHOW_DIALOG", "FOCUS_ON_GLADE",
                                          "SHOW_GLADE_UNLOCK_ANIMATION"};
  auto at = steps.begin();
  for (const auto& type : order) {
    at = std::find(at, steps.end(), type);
    EXPECT_NE(at, steps.end()) << type << " in its place";
  }
  EXPECT_NE(std::find(at, steps.end(), "TIME_INTERVAL_CALLBACK"), steps.end())
      << "the HUD's unlock after the unlock of the glade";

  // Drawn: the completed glade in its golden look, its plate gone.
  {
    RadevoLevelMapScreen* screen = game.player().Map();
    screen->mapMoveManager()->FocusOnGlade(glade, nullptr, false);
    game.player().Step(2);
    const Platform::Engine& engine = Platform::Engine::Current();
    auto renderer = Platform::OffscreenRenderer::Create(engine.screenWidth(), engine.screenHeight());
    ASSERT_TRUE(renderer);
    renderer->RenderFrame(const_cast<Platform::Engine&>(engine));
    if (const char* out = std::getenv("TILLBROOK_GLADE_PNG")) renderer->SavePng(out);
    const auto pixel = [&](Platform::Vector2 p) {
      return renderer->PixelAt(static_cast<int>(std::lround(p.x)),
                               engine.screenHeight() - 1 - static_cast<int>(std::lround(p.y)));
    };
    const Platform::Vector2 centre = GamePlayer::ScreenPointOf(*glade->GetComponent<Platform::RectTransform>());
    const float sx = engine.screenWidth() / 1080.0f, sy = engine.screenHeight() / 1920.0f;
    const Platform::Color ground = pixel({centre.x - 300 * sx, centre.y - 150 * sy});
    EXPECT_GT(ground.r, 0.7f) << "golden";
    EXPECT_GT(ground.r, ground.g);
    EXPECT_LT(ground.b, 0.45f);
    // Where the plate stood, the golden ground shows.
    const Platform::Color foot = pixel({centre.x, centre.y + (1040 * 0.5f - 80) * sy});
    EXPECT_GT(foot.r, 0.7f);
    EXPECT_LT(foot.b, 0.45f) << "no plate at the completed glade's foot";
  }

  // Read back after a restart: glade 1 complete and rewarded (no dialog again), glade 2 open.
  ASSERT_TRUE(game.Restart());
  ASSERT_TRUE(game.AnswerStartDialogs());
  EXPECT_TRUE(game.player().StepUntil([&] { return HudUsable(game); }, 60 * 20));
  EXPECT_EQ(game.player().TopDialog(), nullptr) << "a rewarded glade shows no dialog again";
  EXPECT_TRUE(GladeRecord(1)->IsComplete());
  EXPECT_TRUE(GladeRecord(1)->IsRewardApplied());
  EXPECT_TRUE(GladeRecord(2)->IsUnlocked());
  EXPECT_EQ(game.Profile()->CurrentGladeId(), 2);
  EXPECT_TRUE(GladeView(game, 1)->StateContainer()->ShowsCompleted());
  EXPECT_FALSE(GladeView(game, 2)->StateContainer()->IsLocked());
  EXPECT_TRUE(GladeView(game, 3)->StateContainer()->IsLocked());
  const nlohmann::json stored = game.StoredProfile();
  EXPECT_EQ(stored["currentGladeId"].get<int>(), 2);
  EXPECT_EQ(stored["completedGlades"].size(), 1u);
}

// The game quit while a glade's dialog was open: its rewards are neither lost nor granted twice,
// and a later run shows no dialog for it.
TEST(AssembledGlade, QuittingWithTheGladesDialogOpenLosesNothingAndGrantsOnce) {
  AssembledGame game;
  ASSERT_TRUE(game.Start());
  std::shared_ptr<GameSessionModel> session;
  const auto first = GladeRecord(1);
  ASSERT_NE(first, nullptr);
  first->SetStarsProgress(first->StarsToComplete() - 1);
  game.Profile()->SetCoins(1000000);
  first->SetMiddleProgressRewardsShown(true);
  ASSERT_TRUE(WinTheNextRound(game, session));
  ASSERT_NE(TillbrookTest::WaitForDialog(game.player(), "RadevoGladeCompleteDialog"), nullptr);
  const int32_t coins = game.Profile()->Coins();
  ASSERT_TRUE(game.Restart());
  // Whether granted as the game quit or shown again on the first visit, it is answered at most once.
  int shown = 0;
  for (int i = 0; i < 60 * 20 && !HudUsable(game); ++i) {
    if (BaseDialog* d = game.player().TopDialog(); d && d->ClassName() == "RadevoGladeCompleteDialog" && !d->IsAppearing()) {
      ++shown;
      ASSERT_TRUE(TillbrookTest::TapDialogAction(game.player(), "APPLY"));
      game.player().Step(30);
    } else if (d && !d->IsAppearing()) {
      if (Platform::Button* b = GamePlayer::GoingOnButton(*d)) game.player().TapButton(*b);
    }
    game.player().Step();
  }
  // The welcome story of the player's first round may follow: answered as a player goes on.
  ASSERT_TRUE(game.AnswerStartDialogs());
  ASSERT_TRUE(game.player().StepUntil([&] { return HudUsable(game) && !game.player().TopDialog(); }, 60 * 20))
      << (game.player().TopDialog() ? game.player().TopDialog()->ClassName() : std::string("no dialog"));
  EXPECT_LE(shown, 1);
  EXPECT_TRUE(GladeRecord(1)->IsRewardApplied());
  const int32_t granted = game.Profile()->Coins();
  EXPECT_GT(granted, coins) << "the glade's coins reached the player";
  ASSERT_TRUE(game.Restart());
  ASSERT_TRUE(game.AnswerStartDialogs());
  EXPECT_TRUE(game.player().StepUntil([&] { return HudUsable(game); }, 60 * 20));
  EXPECT_EQ(game.player().TopDialog(), nullptr);
  EXPECT_EQ(game.Profile()->Coins(), granted) << "granted once";
}

// An object's rectangle in world units: lowest y, highest y.
std::pair<float, float> WorldSpan(const Platform::SceneObject& o) {
  const auto* rect = o.GetComponent<Platform::RectTransform>();
  if (!rect) return {0, 0};
  Platform::Vector3 c[4];
  rect->GetWorldCorners(c);
  float low = c[0].y, high = c[0].y;
  for (const auto& p : c) low = std::min(low, p.y), high = std::max(high, p.y);
  return {low, high};
}

// Every glade of the map, the glades of many levels too (glade 11 holds four rows of steps): its
// crops and trees grow under the lowest row of steps, never over a step's number.
TEST(AssembledGlade, EveryGladesCropsGrowUnderItsSteps) {
  AssembledGame game;
  ASSERT_TRUE(game.StartPastTheFirstRound());
  AdminTools* panel = TillbrookTest::DeveloperPanel();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->controller().JumpToGlade(11));
  ASSERT_TRUE(game.PlayUntilMap());
  ASSERT_TRUE(game.player().StepUntil([&] { return game.player().Map() && game.player().Map()->Initialized(); }, 60 * 20));
  game.player().Step(30);
  RadevoLevelMap* map = game.player().Map()->map();
  ASSERT_NE(map, nullptr);
  constexpr float kSlack = 0.5f;
  int glades = 0, withCrops = 0;
  for (const auto& handle : map->Glades) {
    const Glade* glade = handle.get();
    if (!glade || !glade->record()) continue;
    ++glades;
    const Platform::SceneObject& g = glade->gameObject();
    float stepsBottom = WorldSpan(g).second;
    for (const auto& child : g.children())
      if (child && child->name().rfind("Step ", 0) == 0) stepsBottom = std::min(stepsBottom, WorldSpan(*child).first);
    for (const char* name : {"HarvestPlants", "HarvestTrees"}) {
      const Platform::SceneObject* crops = g.Find(name);
      if (!crops) continue;
      ++withCrops;
      for (const auto& plant : crops->children()) {
        if (!plant) continue;
        EXPECT_LE(WorldSpan(*plant).second, stepsBottom + kSlack)
            << "glade " << glade->Id() << ": a plant of " << name << " grows over the steps";
      }
    }
  }
  EXPECT_GE(glades, 11);
  EXPECT_GT(withCrops, 0);
}

#endif

}  // namespace
