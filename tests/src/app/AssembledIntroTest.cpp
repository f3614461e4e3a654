// The intro in the game as it ships: a new installation plays its first round on the story's
// background, and on the way from that round to the map the narrative loading cover tells the intro
// in pictures and subtitles; a tap skips it, the map comes, and the installation keeps the plain
// cover from then on, across a restart.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "app/AppManager.h"
#include "core/Preferences.h"
#include "platform/ui/Button.h"
#include "round/endround/RadevoEndGameManager.h"
#include "round/endround/RadevoGameScreen.h"
#include "src/app/AssembledGame.h"
#include "src/app/SentReports.h"
#include "tutorial/NarrativeIntro.h"
#include "ui/backgrounds/GameBackgrounds.h"
#include "ui/framework/ScreenManager.h"

namespace {

using namespace Tillbrook::Game;
using TillbrookTest::AssembledGame;
using BT = LoadingScreenCover::HINT_BACKSTAGE_TYPE;

#ifdef TILLBROOK_DEV_TOOLS

LoadingScreenNarrativeCoverComponent* IntroOnScreen() {
  ScreenManager* screens = AppManager::ScreenManager.get();
  LoadingScreenCover* cover = screens ? screens->CurrentLoadingCover() : nullptr;
  if (!cover || !cover->showing()) return nullptr;
  return dynamic_cast<LoadingScreenNarrativeCoverComponent*>(cover->currentBackstage());
}

bool IntroPanelIn(LoadingScreenCover* cover) {
  if (!cover) return false;
  auto it = cover->backs_.find(BT::NARRATIVE);
  return it != cover->backs_.end() && dynamic_cast<LoadingScreenNarrativeCoverComponent*>(it->second.get()) != nullptr;
}

// The "skipped" of the last "cutsceneEnd" sent, or -1 without one.
int CutsceneEndSkipped() {
  int skipped = -1;
  for (const auto& e : AppManager::analyticsManager->SentEvents()) {
    if (e.name() != "cutsceneEnd") continue;
    const auto* value = e.Find("skipped");
    const auto* message = e.Find("message");
    if (!value || !std::holds_alternative<bool>(*value) || !message || !std::holds_alternative<std::string>(*message)) continue;
    if (std::get<std::string>(*message) == "intro") skipped = std::get<bool>(*value) ? 1 : 0;
  }
  return skipped;
}

TEST(AssembledIntro, ANewInstallationTellsTheIntroAfterItsFirstRoundOnceAndATapSkipsIt) {
  AssembledGame game;
  ASSERT_TRUE(game.Start());
  auto waits = [&] { return game.player().Round() && game.player().RoundWaitsForPlayer(); };
  ASSERT_TRUE(game.player().StepUntil(waits, 60 * 60)) << "a new player starts in the first round, no intro before it";
  EXPECT_EQ(TillbrookTest::SentCount("cutsceneStart"), 0u);
  ASSERT_TRUE(IntroPanelIn(AppManager::ScreenManager->MainLoadingCover())) << "a new installation has the narrative cover";

  // The first level plays on the story's own picture.
  RadevoGameScreen* round = game.player().Round();
  auto* background = dynamic_cast<NarrativeBackgroundManager*>(round->backgroundManager());
  ASSERT_NE(background, nullptr);
  ASSERT_NE(background->background(), nullptr);
  EXPECT_EQ(background->background()->gameObject().name(), NarrativeBackgroundManager::kBackgroundName);

  round->endGameManager()->TestEndGame(true, false);
  LoadingScreenNarrativeCoverComponent* intro = nullptr;
  ASSERT_TRUE(game.player().StepUntil(
      [&] {
        intro = IntroOnScreen();
        return intro && !intro->subtitles().empty();
      },
      60 * 120))
      << "the way to the map tells the intro";
  EXPECT_EQ(TillbrookTest::SentCount("cutsceneStart"), 1u);
  EXPECT_NE(intro->subtitles().find("Tillbrook"), std::string::npos) << "the first picture's subtitle";
  EXPECT_EQ(Preferences::GetInt(LoadingScreenNarrativeCoverComponent::kIsIntroShown, 0), 0) << "not before it has ended";
  // The story goes on by itself: the next picture's subtitle follows.
  const std::string first = intro->subtitles();
  ASSERT_TRUE(game.player().StepUntil([&] { return !intro->subtitles().empty() && intro->subtitles() != first; }, 60 * 10));

  Platform::SceneObject* skip = intro->gameObject().Find("Button_Skip");
  ASSERT_NE(skip, nullptr);
  game.player().TapButton(*skip->GetComponent<Platform::Button>());
  ASSERT_TRUE(game.player().StepUntil([] { return IntroOnScreen() == nullptr; }, 60 * 5)) << "a tap ends the intro at once";
  ASSERT_TRUE(game.PlayUntilMap());
  EXPECT_EQ(Preferences::GetInt(LoadingScreenNarrativeCoverComponent::kIsIntroShown, 0), 1);
  EXPECT_EQ(CutsceneEndSkipped(), 1);

  // The same installation again: the plain cover, no intro on any way to the map.
  ASSERT_TRUE(game.Restart());
  ASSERT_TRUE(game.PlayUntilMap());
  EXPECT_FALSE(IntroPanelIn(AppManager::ScreenManager->MainLoadingCover())) << "the plain cover from now on";
  EXPECT_EQ(TillbrookTest::SentCount("cutsceneStart"), 0u);
}

TEST(AssembledIntro, TheIntroPlayedToItsEndIsStoredAsShownAndNotSkipped) {
  AssembledGame game;
  ASSERT_TRUE(game.Start());
  auto waits = [&] { return game.player().Round() && game.player().RoundWaitsForPlayer(); };
  ASSERT_TRUE(game.player().StepUntil(waits, 60 * 60));
  game.player().Round()->endGameManager()->TestEndGame(true, false);
  ASSERT_TRUE(game.player().StepUntil([] { return IntroOnScreen() != nullptr; }, 60 * 120));
  ASSERT_TRUE(game.PlayUntilMap());
  EXPECT_EQ(Preferences::GetInt(LoadingScreenNarrativeCoverComponent::kIsIntroShown, 0), 1);
  EXPECT_EQ(CutsceneEndSkipped(), 0) << "played to its end";
  ASSERT_TRUE(game.Restart());
  ASSERT_TRUE(game.PlayUntilMap());
  EXPECT_FALSE(IntroPanelIn(AppManager::ScreenManager->MainLoadingCover()));
}

#endif

}  // namespace
