// The texts and the sound of the game as it ships: a round's cards are heard through the null
// output, the win dialog speaks the player's language, every dialog a German or Russian player
// meets on the way to the star wheel shows no English, and the sound switch survives a restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/AppManager.h"
#include "core/Preferences.h"
#include "data/MapRecords.h"
#include "data/RouletteRecords.h"
#include "data/UserProfileData.h"
#include "game/table/GameSessionModel.h"
#include "map/RadevoLevelMap.h"
#include "map/RadevoLevelMapScreen.h"
#include "platform/audio/AudioOutput.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/RectTransform.h"
#include "resources/DataManager.h"
#include "round/endround/RadevoEndGameManager.h"
#include "round/endround/RadevoGameScreen.h"
#include "round/hud/LevelEndDialogs.h"
#include "services/localization/LMLocalizationManager.h"
#include "services/localization/LocalizationModel.h"
#include "services/settings/PlayerSettings.h"
#include "services/sound/SoundManager.h"
#include "src/app/AssembledGame.h"
#include "src/app/RoundDialogs.h"
#include "ui/settings/SettingsDialog.h"

namespace {

using namespace Tillbrook::Game;
using TillbrookTest::AssembledGame;

// The tests start and restart the game with this one seed. The win dialog below is reached only if
// the bot wins the first level under it, so another value needs that checked again.
constexpr uint32_t kTextsAndSoundWinningSeed = 1;

// Gives null unless exactly one SoundManager exists and its output is the null output. The tests
// ask for it afresh at each use, also after a restart, instead of keeping the pointer.
Platform::NullAudioOutput* Output() {
  const auto sounds = AppManager::GetInheritorsOf<SoundManager>();
  if (sounds.size() != 1) return nullptr;
  return dynamic_cast<Platform::NullAudioOutput*>(sounds.front()->output());
}

// Searches the whole record, so it answers "since the last ClearRecord", not "just now". Without a
// null output it answers false.
bool Played(const std::string& key) {
  const auto* out = Output();
  if (!out) return false;
  const auto& played = out->playedSounds();
  return std::find(played.begin(), played.end(), key) != played.end();
}

// Holds the device's language for a scope. Declare it before the AssembledGame: the source is then
// in place when the game first reads it and, as locals die in reverse order, outlasts the game.
struct SystemLanguage {
  explicit SystemLanguage(const char* name) {
    // The lambda keeps the pointer, not the characters, so the name must live as long as the
    // source does; the string literals passed here do.
    LMLocalizationManager::SetSystemLanguageSource([name] { return std::string(name); });
  }
  // The source is static, so without this reset the language would carry over into the next test
  // of the process.
  ~SystemLanguage() { LMLocalizationManager::SetSystemLanguageSource({}); }
};

TEST(AssembledTextsAndSound, ARoundIsHeardAndItsWinDialogSpeaksTheDevicesLanguage) {
  SystemLanguage german("German");
  AssembledGame game;
  ASSERT_TRUE(game.Start(kTextsAndSoundWinningSeed));
  GamePlayer& player = game.player();
  ASSERT_NE(Output(), nullptr) << "a headless game plays into the null output";
  // The default of -1 tells a preference that was never written from a stored locale number.
  EXPECT_EQ(Preferences::GetInt("Locale", -1), 1) << "German from the device at the first start";
  ASSERT_TRUE(player.StepUntil([&] { return player.RoundWaitsForPlayer(); }, 60 * 30));
  EXPECT_EQ(Output()->currentMusic(), "Ambient") << "the round's music";

  auto winShows = [&] {
    BaseDialog* d = player.TopDialog();
    return d && d->ClassName() == RadevoGameWinDialog::kClassName;
  };
  // Latched over the whole round: one hearing after whichever step is enough, and the record is no
  // longer searched for it afterwards.
  bool dropHeard = false;
  // The bound ends a round that never comes to a win; the wait for the dialog below then reports
  // the failure instead of the test hanging.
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

// ---- no English where the player reads German or Russian ----

std::set<std::string> Words(const std::string& text) {
  // Collects the distinct lower-case runs of ASCII letters, three or longer. "<sprite=0> Level 5
  // OK" gives only "level": the tag is skipped, the digit ends a run and "ok" is too short.
  std::set<std::string> out;
  std::string word;
  bool tag = false;  // "<sprite=0>", "<color=...>": markup, not words
  // The added space ends the last word, which would otherwise never reach the set.
  for (char c : text + " ") {
    if (c == '<' || c == '>') {
      tag = c == '<';
      word.clear();
      continue;
    }
    if (tag) continue;
    // The cast is needed because isalpha is undefined for negative char values. Bytes from 0x80 up
    // end a word, so a UTF-8 umlaut splits it: "Geschäft" leaves "gesch", and "ft" is dropped.
    // Table and label are split alike, so the fragments still match.
    if (std::isalpha(static_cast<unsigned char>(c)) && static_cast<unsigned char>(c) < 0x80) {
      word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } else {
      if (word.size() >= 3) out.insert(word);
      word.clear();
    }
  }
  return out;
}

// What reads as English in a label of the language: a word of three Latin letters or more that
// the language's own texts never use and the English ones do (in Russian: any such word the
// Russian texts never use); and a counting text shown with all its forms.
class EnglishFinder {
 public:
  // On a table that can't be parsed it returns early with loaded_ still false. The sets are then
  // empty and German would pass nearly any label, so check loaded() before trusting English().
  EnglishFinder(const std::filesystem::path& table, Locale locale) {
    std::ifstream in(table);
    std::stringstream text;
    text << in.rdbuf();
    const auto model = LocalizationModel::FromJson(text.str());
    if (!model) return;
    std::set<std::string> own, english;
    for (const auto& key : model->GetKeys()) {
      for (const auto& w : Words(model->GetString(key, locale).value_or(""))) own.insert(w);
      for (const auto& w : Words(model->GetString(key, Locale::en).value_or(""))) english.insert(w);
    }
    // For German, keeps the English words that no German text uses; "level" is left out, since
    // "Level geschafft!" has it too. For Russian the set stays empty, because English() asks own_
    // instead.
    for (const auto& w : locale == Locale::ru ? std::set<std::string>{} : english)
      if (!own.count(w)) foreign_.insert(w);
    russian_ = locale == Locale::ru;
    own_ = std::move(own);
    loaded_ = true;
  }
  bool loaded() const { return loaded_; }
  bool English(const std::string& text) const {
    if (text.find('|') != std::string::npos) return true;
    // The two languages differ for a word found in neither table, such as a name in Latin letters:
    // Russian reports it, German lets it pass.
    for (const auto& w : Words(text))
      if (russian_ ? !own_.count(w) : foreign_.count(w) > 0) return true;
    return false;
  }

 private:
  std::set<std::string> own_, foreign_;
  bool russian_ = false;
  bool loaded_ = false;
};

struct LanguageCase {
  const char* system;
  Locale locale;
};

class AssembledDialogsInTheLanguage : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(AssembledDialogsInTheLanguage, EveryDialogOnTheWayToTheStarWheelShowsNoEnglish) {
  SystemLanguage language(GetParam().system);
  AssembledGame game;
  ASSERT_TRUE(game.Start(kTextsAndSoundWinningSeed));
  const EnglishFinder finder(game.assetsDir() / "Resources" / "Localization" / "Localization.json", GetParam().locale);
  ASSERT_TRUE(finder.loaded());
  GamePlayer& player = game.player();
  // Dialogs in the order met; one that stays on top over many frames is entered once, but it is
  // entered again if another came between.
  std::vector<std::string> met;
  std::set<std::string> english;
  // Every dialog on top, at every frame it shows (its texts change as it goes on).
  auto look = [&] {
    BaseDialog* d = player.TopDialog();
    if (!d || d->IsAppearing()) return;
    if (met.empty() || met.back() != d->ClassName()) met.push_back(d->ClassName());
    for (auto* label : d->gameObject().GetComponentsInChildren<Platform::TextLabel>())
      if (label->gameObject().activeInHierarchy() && finder.English(label->text()))
        english.insert(d->ClassName() + ": \"" + label->text() + "\"");
  };
  // Looks before each move, since the move may answer the dialog and take its texts away. When the
  // bot can only wait, a step is made so that time goes on. The condition is asked once more at
  // the end, so success on the last pass counts.
  auto playUntil = [&](const std::function<bool()>& done, int frames) {
    for (int i = 0; i < frames && !done(); ++i) {
      look();
      if (player.PlayStep() == GamePlayer::Move::Wait) player.Step();
    }
    return done();
  };
  auto onTheMap = [&] { return player.Map() && player.Map()->Initialized() && !player.TopDialog(); };
  ASSERT_TRUE(playUntil(onTheMap, 60 * 600)) << "the first round is won and the map comes";
  // One star short of the wheel and of the first glade: the next win brings both.
  DataManager* data = AppManager::GetInheritorsOf<DataManager>().front();
  auto wheel = game.Profile()->UserRouletteData;
  wheel->SetStarsProgress(wheel->StarsToComplete() - 1);
  for (const auto& map : data->GetAllMapData())
    if (const auto glade = map ? map->GetGladeById(1) : nullptr) {
      glade->SetStarsProgress(glade->StarsToComplete() - 1);
      glade->SetMiddleProgressRewardsShown(true);
    }
  // Kept to tell the next round from the finished one, whose screen may still be there.
  const auto first = player.Round() ? player.Round()->gameSessionModel() : nullptr;
  ASSERT_TRUE(playUntil(
      [&] { return player.Round() && player.Round()->gameSessionModel() != first && player.RoundWaitsForPlayer(); }, 60 * 120));
  Output()->ClearRecord();
  // Ends the round directly, so this part doesn't depend on how the bot plays the second level.
  player.Round()->endGameManager()->TestEndGame(true, false);
  const auto wheelMet = [&] { return std::find(met.begin(), met.end(), "WheelOfFortuneDialog") != met.end(); };
  // The wheel counts as met from its first look, so the return to the map is awaited too; by then
  // its later texts have been read and its stop can be heard.
  ASSERT_TRUE(playUntil([&] { return wheelMet() && onTheMap(); }, 60 * 300)) << "met: " << ::testing::PrintToString(met);
  EXPECT_TRUE(Played("FortuneWheelSpin")) << "the wheel is heard turning";
  EXPECT_TRUE(Played("FortuneWheelStop")) << "and stopping";
  for (const char* dialog : {"LevelStartDialog", "RadevoGameWinDialog", "RadevoGladeCompleteDialog"})
    EXPECT_NE(std::find(met.begin(), met.end(), dialog), met.end()) << dialog << " met: " << ::testing::PrintToString(met);
  // On the map a tap on a locked step says which level to finish first, in the language shown.
  ASSERT_TRUE(game.AnswerStartDialogs());
  Glade* glade = player.Map()->map()->GladeById(game.Profile()->CurrentGladeId());
  ASSERT_NE(glade, nullptr);
  // Taps locked steps in turn until one brings up the note; levels without a marker or in another
  // state are passed over.
  for (int32_t level = 1; level <= 60 && glade->LockedNote().empty(); ++level)
    if (Platform::RectTransform* step = glade->StepMarker(level); step && glade->StepStateOf(level) == StepButtonState::Locked) {
      player.TapAt(GamePlayer::ScreenPointOf(*step));
      player.Step(3);
    }
  ASSERT_FALSE(glade->LockedNote().empty()) << "no locked step answered a tap";
  // The note belongs to the glade, not to a dialog, so look() never sees it and it is checked
  // here.
  if (finder.English(glade->LockedNote())) english.insert("the locked step's note: \"" + glade->LockedNote() + "\"");
  EXPECT_TRUE(english.empty()) << ::testing::PrintToString(english);
}

INSTANTIATE_TEST_SUITE_P(Languages, AssembledDialogsInTheLanguage,
                         ::testing::Values(LanguageCase{"German", Locale::de}, LanguageCase{"Russian", Locale::ru}),
                         [](const auto& info) { return std::string(LocaleName(info.param.locale)); });

TEST(AssembledTextsAndSound, TheMutedSoundAndTheChosenLanguageSurviveARestart) {
  SystemLanguage russian("Russian");
  AssembledGame game;
  ASSERT_TRUE(game.Start(kTextsAndSoundWinningSeed));
  ASSERT_NE(Output(), nullptr);
  EXPECT_TRUE(Output()->soundEnabled());
  // The argument is the wanted sound state, not the muting: false turns the sound off.
  SettingsServices::Default()->settings->Mute(false);
  EXPECT_FALSE(Output()->soundEnabled()) << "muted at once";
  ASSERT_TRUE(game.Restart(kTextsAndSoundWinningSeed));
  ASSERT_NE(Output(), nullptr);
  EXPECT_FALSE(Output()->soundEnabled()) << "still muted after the restart";
  EXPECT_FALSE(Output()->musicPlaying());
  // Clears what the start may have recorded, so the silence is measured over the 30 steps that
  // follow.
  Output()->ClearRecord();
  game.player().Step(30);
  EXPECT_TRUE(Output()->playedSounds().empty());
  const LMLocalizationManager* language = SettingsServices::Default()->localization.get();
  ASSERT_NE(language, nullptr);
  EXPECT_EQ(language->CurrentLocale(), Locale::ru);
  EXPECT_EQ(game.Profile()->Locale(), 3) << "the profile keeps the language once the data is up";
}

}  // namespace
