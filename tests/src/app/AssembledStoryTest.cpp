// The welcome story in the game as it ships: after the first round the mascot tells it on the map,
// line by line under the player's taps, and then points at the play button; both come once, also
// across a restart.
#include <gtest/gtest.h>

#include <string>

#include "app/AppManager.h"
#include "data/UserProfileData.h"
#include "map/MapHUD.h"
#include "map/RadevoLevelMapScreen.h"
#include "platform/ui/Button.h"
#include "round/endround/RadevoEndGameManager.h"
#include "round/endround/RadevoGameScreen.h"
#include "src/app/AssembledGame.h"
#include "tutorial/Narrative.h"
#include "tutorial/Tips.h"
#include "ui/framework/DialogsManager.h"

namespace {

using namespace Tillbrook::Game;
using TillbrookTest::AssembledGame;

#ifdef TILLBROOK_DEV_TOOLS

BaseDialog* StoryCurrent() {
  auto* dialogs = AppManager::dialogsManager.get();
  return dialogs ? dialogs->GetCurrentDialog() : nullptr;
}

NarrativeDialog* Story(AssembledGame& game, int frames) {
  NarrativeDialog* story = nullptr;
  game.player().StepUntil(
      [&] {
        story = dynamic_cast<NarrativeDialog*>(StoryCurrent());
        return story && !story->IsAppearing();
      },
      frames);
  return story;
}

bool StoryKnown(AssembledGame& game) {
  const auto stored = game.StoredProfile();
  const auto& got = stored["learningProgressData"]["haveGotKnowledge"];
  for (const auto& k : got)
    if (k.get<int>() == static_cast<int>(Knowledge::NARRATIVE_WELCOME)) return true;
  return false;
}

TEST(AssembledStory, TheWelcomeStoryIsToldOnceLineByLineAfterTheFirstRound) {
  AssembledGame game;
  ASSERT_TRUE(game.Start());
  auto waits = [&] { return game.player().Round() && game.player().RoundWaitsForPlayer(); };
  ASSERT_TRUE(game.player().StepUntil(waits, 60 * 60));
  game.player().Round()->endGameManager()->TestEndGame(true, false);
  ASSERT_TRUE(game.PlayUntilMap());

  NarrativeDialog* story = Story(game, 60 * 10);
  ASSERT_NE(story, nullptr) << "the welcome story on the map after the first round";
  EXPECT_TRUE(StoryKnown(game)) << "recorded as soon as it is told";
  EXPECT_EQ(story->emotion(), NarrativeEmotion::Happy) << "the first line is a happy one";
  EXPECT_EQ(story->MainText().find("~happy"), std::string::npos) << "the tag is not shown";
  EXPECT_NE(story->MainText().find("Welcome to Tillbrook"), std::string::npos);
  ASSERT_TRUE(story->IsTextAnimationPlaying()) << "the line is typed letter by letter";

  auto tap = [&] {
    Platform::SceneObject* skip = story->gameObject().Find("Button_Skip");
    ASSERT_NE(skip, nullptr);
    game.player().TapButton(*skip->GetComponent<Platform::Button>());
    game.player().Step(2);
  };
  // A tap while typing completes the line without moving on.
  const std::string first = story->MainText();
  tap();
  EXPECT_FALSE(story->IsTextAnimationPlaying());
  EXPECT_EQ(story->MainText(), first);
  // The next tap shows the next line.
  tap();
  game.player().Step(20);
  EXPECT_NE(story->MainText(), first);
  EXPECT_NE(story->MainText().find("quiet for years"), std::string::npos);
  EXPECT_EQ(story->emotion(), NarrativeEmotion::Neutral);
  // Through the last line: the third is a sad one; the tap after the fourth closes the story.
  int taps = 0;
  while (StoryCurrent() == story && taps < 20) {
    if (story->MainText().find("barn roof") != std::string::npos) {
      EXPECT_EQ(story->emotion(), NarrativeEmotion::Sad);
    }
    tap();
    game.player().Step(20);
    ++taps;
  }
  ASSERT_TRUE(game.player().StepUntil([] { return StoryCurrent() == nullptr; }, 60 * 3)) << "closed after the last line";
  EXPECT_LE(taps, 8);

  // Then the play button's tip: lit over the play button, a hint above it; a touch on the shade
  // closes it and the player has learned the play button.
  RadevoLevelMapHUD* hud = game.player().Map()->hud();
  TipWithHint* tip = nullptr;
  ASSERT_TRUE(game.player().StepUntil(
      [&] {
        auto tips = hud->Overlay.get()->GetComponentsInChildren<TipWithHint>();
        tip = tips.empty() ? nullptr : tips.front();
        return tip != nullptr;
      },
      60 * 3))
      << "the play button's tip follows the story";
  EXPECT_EQ(tip->gameObject().name(), "DoderiTipOfRadevoPlayButton");
  const auto hole = tip->lightPointer.get()->Target.get()->gameObject().transform().position();
  const auto play = hud->playButton()->gameObject().transform().position();
  EXPECT_NEAR(hole.x, play.x, 1.0f);
  EXPECT_NEAR(hole.y, play.y, 1.0f) << "the hole is over the play button";
  game.player().Step(30);
  game.player().TapButton(*tip->lightPointer.get()->LeftTop.get()->gameObject().GetComponent<Platform::Button>());
  ASSERT_TRUE(game.player().StepUntil([&] { return hud->Overlay.get()->GetComponentsInChildren<TipWithHint>().empty(); }, 60 * 3))
      << "a touch closes the tip";
  const auto stored = game.StoredProfile()["learningProgressData"]["haveGotKnowledge"];
  bool learned = false;
  for (const auto& k : stored) learned = learned || k.get<int>() == static_cast<int>(Knowledge::RADEVO_PLAY_BUTTON);
  EXPECT_TRUE(learned) << "the play button is learned";

  // Told once: not after a restart, though the player has still played one round.
  ASSERT_TRUE(game.Restart());
  ASSERT_TRUE(game.player().StepUntil([&] { return game.player().Map() && game.player().Map()->Initialized(); }, 60 * 10));
  EXPECT_EQ(game.Profile()->PlayedLevelsAmount(), 1);
  EXPECT_EQ(Story(game, 60 * 3), nullptr);
  EXPECT_TRUE(game.player().Map()->hud()->Overlay.get()->GetComponentsInChildren<TipWithHint>().empty()) << "nor the tip";
}

#endif

}  // namespace
