// The game's sound: effects and music by key through the null output, the music of each scene,
// the player's switches (saved at once, read back by the next run) and the packaged sound set.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "core/Preferences.h"
#include "platform/audio/AudioOutput.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "services/settings/PlayerSettings.h"
#include "services/sound/SoundManager.h"

namespace {

using namespace Tillbrook::Game;
namespace fs = std::filesystem;

// Runs a SoundManager against a null output that records what it is asked to play, with
// preferences kept in memory and stub sound files in a temporary folder. Start builds a new
// object, manager, output and settings over the same store and folder, so calling it again stands
// for the next run, and the pointers held here must be read anew afterwards. The manager asks for
// the current scene through a callback bound to this object, so a Rig must stay where it was
// built. The later tests need no Rig: they check the key table, the settings parser and the
// packaged configuration against the files and the sources.
struct Rig {
  Platform::Engine engine;
  std::shared_ptr<MemoryPreferencesStore> store = std::make_shared<MemoryPreferencesStore>();
  // The process id keeps test processes that run side by side out of each other's folder, which
  // the destructor deletes whole.
  fs::path folder = fs::temp_directory_path() / ("tb_sound_" + std::to_string(::getpid()));
  std::shared_ptr<Platform::SceneObject> object = Platform::SceneObject::Create("Sound");
  SoundManager* sound = nullptr;
  Platform::NullAudioOutput* out = nullptr;
  std::shared_ptr<PlayerSettings> settings;
  std::string scene = "RadevoLevelMap";

  Rig() {
    Preferences::Use(store);
    fs::create_directories(folder);
    // Each stub holds only the letters RIFF, which shows that a file is found, not that it can be
    // decoded. No stub is made for "gone".
    for (const char* f : {"click", "drop", "map", "round"}) std::ofstream(folder / (std::string(f) + ".wav")) << "RIFF";
    Start();
  }
  ~Rig() {
    // This body runs before the members are destroyed, so the manager and the settings go when the
    // store is already detached and the folder deleted.
    Preferences::Use(nullptr);
    fs::remove_all(folder);
  }
  // A new run over the same preferences.
  void Start() {
    // The old run is let go before the new object is made, so two managers never stand side by
    // side.
    if (object) object.reset();
    object = Platform::SceneObject::Create("Sound");
    sound = object->AddComponent<SoundManager>();
    auto config = SoundConfig::FromJson(R"({"sounds":{"Click":{"file":"click"},"CardTake1":{"file":"drop","type":"Reactive"},
                                                      "CardMiss":{"file":"gone"}},
                                            "music":{"MainSoundtrack":{"file":"map"},"Ambient":{"file":"round"}}})");
    EXPECT_TRUE(config.has_value());
    sound->SetConfig(*config, folder.string());
    auto output = std::make_unique<Platform::NullAudioOutput>();
    // The plain pointer is taken before the move, which leaves output empty; from then on it only
    // observes.
    out = output.get();
    sound->SetOutput(std::move(output));
    settings = std::make_shared<PlayerSettings>();
    settings->Init();
    sound->SetPlayerSettings(settings);
    // The scene is read at each call, so a changed name counts without setting the source again.
    sound->SetActiveSceneSource([this] { return scene; });
    sound->Init();
  }
};

// The record must hold exactly the two playable keys in call order. CardMiss has an entry without
// a file and Applause has no entry at all; both calls return quietly and leave no trace.
TEST(Sound, EffectsPlayByKeyThroughTheirOutputAndUnknownOrMissingOnesPlayNothing) {
  Rig r;
  r.sound->PlaySound(SoundKey::Click);
  r.sound->PlaySound(SoundKey::CardTake1);
  r.sound->PlaySound(SoundKey::CardMiss);  // its file is missing
  r.sound->PlaySound(SoundKey::Applause);  // no entry
  EXPECT_EQ(r.out->playedSounds(), (std::vector<std::string>{"Click", "CardTake1"}));
}

TEST(Sound, MusicFollowsTheSceneAndStartsOnce) {
  Rig r;
  EXPECT_EQ(r.out->startedMusic(), std::vector<std::string>{"MainSoundtrack"}) << "the scene's music when the switches apply";
  // This music already plays from the Rig's own Start, so asking again must not start it over: the
  // four calls here add only "Ambient" to the list.
  r.sound->PlayMusic(SoundKey::MainSoundtrack);
  r.sound->PlayMusicForScene("RadevoGameScene");
  r.sound->PlayMusicForScene("RadevoGameScene");
  r.sound->PlayMusicForScene("SomeOtherScene");
  EXPECT_EQ(r.out->startedMusic(), (std::vector<std::string>{"MainSoundtrack", "Ambient"}));
  EXPECT_EQ(r.out->currentMusic(), "Ambient") << "a scene without music keeps what plays";
  r.sound->ChangeMusicVolume(0.25f);
  EXPECT_FLOAT_EQ(r.out->musicVolume(), 0.25f);
}

TEST(Sound, TheSwitchesAreSavedAtOnceAndTheNextRunStartsWithThem) {
  Rig r;
  EXPECT_FALSE(Preferences::HasKey("Settings")) << "nothing is written before the first change";
  // The argument is the new value of UnMute, so false silences everything and true brings sound
  // back.
  r.settings->Mute(false);
  // The text is compared whole, so the order of the fields and the missing blanks are fixed too,
  // and the other two switches keep their true.
  EXPECT_EQ(Preferences::GetString("Settings"), R"({"UnMute":false,"MusicEnabled":true,"SoundFxEnabled":true})");
  EXPECT_FALSE(r.out->soundEnabled());
  EXPECT_FALSE(r.out->musicPlaying());
  r.out->ClearRecord();
  r.sound->PlaySound(SoundKey::Click);
  EXPECT_TRUE(r.out->playedSounds().empty()) << "muted";

  // The new run has a new output, so its record starts empty and the muted click below is judged
  // alone.
  r.Start();
  EXPECT_FALSE(r.settings->Data().UnMute) << "read back by the next run";
  r.sound->PlaySound(SoundKey::Click);
  EXPECT_TRUE(r.out->playedSounds().empty());
  // Music is switched off while all is muted, so lifting the mute must bring back the effects but
  // not the music.
  r.settings->MusicEnable(false);
  r.settings->Mute(true);
  r.sound->PlaySound(SoundKey::Click);
  EXPECT_EQ(r.out->playedSounds(), std::vector<std::string>{"Click"}) << "effects come back";
  EXPECT_FALSE(r.out->musicPlaying()) << "music stays off by its own switch";
  r.settings->MusicEnable(true);
  EXPECT_TRUE(r.out->musicPlaying()) << "switching music on restarts the scene's music";
  EXPECT_EQ(r.out->currentMusic(), "MainSoundtrack");
}

// Text that does not parse must give the defaults, all three switches on, instead of an exception.
TEST(Sound, AnUnreadableRecordGivesSoundOn) {
  const PlayerSettingsData d = PlayerSettingsData::FromJson("{not json");
  EXPECT_TRUE(d.UnMute && d.MusicEnabled && d.SoundFxEnabled);
}

// The index is held between 1 and 15: 0 gives CardTake1, 2 gives CardTake2 and 20 gives
// CardTake15.
TEST(Sound, TheCardTakeSoundStepsWithTheCardAndHoldsAtTheLast) {
  for (const auto& [index, key] : std::vector<std::pair<int, SoundKey>>{{0, SoundKey::CardTake1},
                                                                        {1, SoundKey::CardTake1},
                                                                        {2, SoundKey::CardTake2},
                                                                        {15, SoundKey::CardTake15},
                                                                        {20, SoundKey::CardTake15}})
    EXPECT_EQ(SoundHelper::GetCardTakeSoundKey(index), key) << index;
  // Two values and the size of the table are pinned, so adding a key means updating the count
  // here.
  EXPECT_EQ(static_cast<int>(SoundKey::CardTake1), 22);
  EXPECT_EQ(static_cast<int>(SoundKey::CollectionComplete), 417);
  EXPECT_EQ(AllSoundKeys().size(), 272u);
}

TEST(Sound, EveryKeyThePackagedConfigurationNamesHasAGeneratedFile) {
  // The sound files come from the build tree and the configuration from the source tree, so the
  // assets must be built before this test runs.
  const fs::path sounds = fs::path(TB_BINARY_DIR) / "src/assets/Resources/Sounds";
  auto config = SoundConfig::Load((fs::path(TB_SOURCE_DIR) / "assets/resources/Sounds/SoundConfig.json").string());
  ASSERT_TRUE(config.has_value());
  // These keys are asked for by name because the loop below would also pass on empty tables.
  for (const SoundKey key : {SoundKey::Click, SoundKey::CardTake1, SoundKey::CardTake15, SoundKey::CardMiss, SoundKey::CardTurn,
                             SoundKey::WinFireworks, SoundKey::CoinsCount, SoundKey::DailyChestOpen})
    EXPECT_TRUE(config->Sounds().count(key)) << SoundKeyName(key);
  EXPECT_TRUE(config->Music().count(SoundKey::MainSoundtrack));
  EXPECT_TRUE(config->Music().count(SoundKey::Ambient));
  for (const auto* table : {&config->Sounds(), &config->Music()})
    for (const auto& [key, info] : *table) {
      const fs::path file = sounds / (info.file + ".wav");
      // A missing file must end the test here, since file_size throws for a path that does not
      // exist.
      ASSERT_TRUE(fs::is_regular_file(file)) << SoundKeyName(key) << ": " << file;
      EXPECT_GT(fs::file_size(file), 1000u) << file;
    }
}

// A key the code plays that the packaged set lacks is logged as an error when it plays (which stops
// a developer's autoplay): every key the game's code names has its entry.
TEST(Sound, EveryKeyTheGameCodePlaysHasAnEntryInThePackagedSet) {
  auto config = SoundConfig::Load((fs::path(TB_SOURCE_DIR) / "assets/resources/Sounds/SoundConfig.json").string());
  ASSERT_TRUE(config.has_value());
  // The search is over plain text, so a key named in a comment counts as well, while a key worked
  // out from a number at run time is not seen.
  const std::regex named(R"(SoundKey::([A-Za-z0-9_]+))");
  std::set<std::string> missing;
  size_t files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(TB_SOURCE_DIR) / "src")) {
    const fs::path& path = entry.path();
    if (!entry.is_regular_file() || (path.extension() != ".cpp" && path.extension() != ".h")) continue;
    if (path.parent_path().filename() == "sound" && path.stem() == "SoundKey") continue;  // the table itself
    ++files;
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    const std::string code = text.str();
    for (std::sregex_iterator it(code.begin(), code.end(), named), end; it != end; ++it) {
      const std::string name = (*it)[1];
      // A name that is not in the key table, and None, need no entry.
      const auto key = SoundKeyFromName(name);
      if (!key || *key == SoundKey::None) continue;
      if (!config->Sounds().count(*key) && !config->Music().count(*key))
        missing.insert(name + " (" + path.filename().string() + ")");
    }
  }
  // Without this a wrong source path would find no files, so nothing missing, and pass.
  EXPECT_GT(files, 100u) << "the game's sources were not found";
  std::string list;
  for (const auto& m : missing) list += " " + m;
  EXPECT_TRUE(missing.empty()) << "played but not packaged:" << list;
}

}  // namespace
