// The texts and the sound of the game as it ships: a round's cards are heard through the null
// output, the win dialog speaks the player's language, and the sound switch survives a restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/AppManager.h"
#include "core/Preferences.h"
#include "data/UserProfileData.h"
#include "platform/audio/AudioOutput.h"
#include "platform/render/TextLabel.h"
#include "round/hud/LevelEndDialogs.h"
#include "services/localization/LMLocalizationManager.h"
#include "services/settings/PlayerSettings.h"
#include "services/sound/SoundManager.h"
#include "src/app/AssembledGame.h"
#include "src/app/RoundDialogs.h"
#include "ui/settings/SettingsDialog.h"

namespace {

using namespace Tillbrook::Game;
using TillbrookTest::AssembledGame;

constexpr uint32_t kWinningSeed = 1;

Platform::NullAudioOutput* Output() {
  const auto sounds = AppManager::GetInheritorsOf<SoundManager>();
  if (sounds.size() != 1) return nullptr;
  return dynamic_cast<Platform::NullAudioOutput*>(sounds.front()->output());
}

bool Played(const std::string& key) {
  const auto* out = Output();
  if (!out) return false;
  const auto& played = out->playedSounds();
  return std::find(played.begin(), played.end(), key) != played.end();
}

struct SystemLanguage {
  explicit SystemLanguage(const char* name) {
    LMLocalizationManager::SetSystemLanguageSource([name] { return std::string(name); });
  }
  ~SystemLanguage() { LMLocalizationManager::SetSystemLanguageSource({}); }
};

TEST(AssembledTextsAndSound, ARoundIsHeardAndItsWinDialogSpeaksTheDevicesLanguage) {
  SystemLanguage german("German");
  AssembledGame game;
  ASSERT_TRUE(game.Start(kWinningSeed));
  GamePlayer& player = game.player();
  ASSERT_NE(Output(), nullptr) << "a headless game plays into the null output";
  EXPECT_EQ(Preferences::GetInt("Locale", -1), 1) << "German from the device at the first start";
  ASSERT_TRUE(player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 60 * 30));
  EXPECT_EQ(Output()->currentMusic(), "Ambient") << "the round's music";

  auto winShows = [&] {
    BaseDialog* d = player.TopDialog();
    return d && d->ClassName() == RadevoGameWinDialog::kClassName;
  };
  bool dropHeard = false;
  for (int i = 0; i < 20000 && !winShows(); ++i) {
    player.PlayStep();
    dropHeard = dropHeard || Played("CardTake1");
  }
  EXPECT_TRUE(dropHeard) << "the first card of a run drops with its sound";
  EXPECT_TRUE(Played("CardTake2")) << "the next one a step higher";
  auto* win = dynamic_cast<RadevoGameWinDialog*>(TillbrookTest::WaitForDialog(player, RadevoGameWinDialog::kClassName));
  ASSERT_NE(win, nullptr) << "the bot wins the first level under this seed";
  ASSERT_NE(win->title_.get(), nullptr);
  EXPECT_EQ(win->title_.get()->text(), "Level geschafft!");
  EXPECT_TRUE(Played("WinFireworks"));
  EXPECT_TRUE(Played("DialogOpen"));
}

TEST(AssembledTextsAndSound, TheMutedSoundAndTheChosenLanguageSurviveARestart) {
  SystemLanguage russian("Russian");
  AssembledGame game;
  ASSERT_TRUE(game.Start(kWinningSeed));
  ASSERT_NE(Output(), nullptr);
  EXPECT_TRUE(Output()->soundEnabled());
  SettingsServices::Default()->settings->Mute(false);
  EXPECT_FALSE(Output()->soundEnabled()) << "muted at once";
  ASSERT_TRUE(game.Restart(kWinningSeed));
  ASSERT_NE(Output(), nullptr);
  EXPECT_FALSE(Output()->soundEnabled()) << "still muted after the restart";
  EXPECT_FALSE(Output()->musicPlaying());
  Output()->ClearRecord();
  game.player().Step(30);
  EXPECT_TRUE(Output()->playedSounds().empty());
  const LMLocalizationManager* language = SettingsServices::Default()->localization.get();
  ASSERT_NE(language, nullptr);
  EXPECT_EQ(language->CurrentLocale(), Locale::ru);
  EXPECT_EQ(game.Profile()->Locale(), 3) << "the profile keeps the language once the data is up";
}

}  // namespace
