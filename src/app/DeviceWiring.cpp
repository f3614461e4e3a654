/*
 * Builds the text and sound modules under the given root object and publishes them through
 * process-wide slots that the rest of the game calls. Texts are set up first, then the player's
 * settings, then the sound, which needs those settings. The slots hold handles to the modules, so
 * a call that comes after a module has gone gives a neutral answer or does nothing.
 * UnwireTextsAndSound clears the text lookups and the settings' link to the language module.
 */
#include "app/DeviceWiring.h"

#include <filesystem>

#include "core/StringUtils.h"
#include "data/UserProfileData.h"
#include "platform/audio/AudioOutput.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "resources/BaseResourceManager.h"
#include "resources/DataManager.h"
#include "resources/SoundFactory.h"
#include "services/localization/LMLocalizationManager.h"
#include "services/localization/LocalizationManager.h"
#include "services/settings/PlayerSettings.h"
#include "services/sound/SoundManager.h"
#include "ui/framework/ScreenManager.h"
#include "ui/framework/UiServices.h"
#include "ui/settings/SettingsDialog.h"

namespace Tillbrook::Game {
namespace {
constexpr const char* kArea = "DeviceWiring";
}

void WireTextsAndSound(Platform::SceneObject& root, const std::string& assetsDir, bool headless, DataManager& data,
                       ScreenManager& screens) {
  // With an empty assetsDir the paths below become relative, such as
  // Localization/Localization.json, and are looked up from the working directory.
  const std::filesystem::path resources =
      assetsDir.empty() ? std::filesystem::path() : std::filesystem::path(assetsDir) / "Resources";

  // The texts come first: the loading screen's are the first to be shown.
  auto textsObject = Platform::SceneObject::Create("Localization", &root);
  auto* texts = textsObject->AddComponent<LocalizationManager>();
  auto* language = textsObject->AddComponent<LMLocalizationManager>();
  language->SetLocalizationManager(texts);
  // The callback stores a new language in the profile, and skips the write when the profile
  // already has it. It captures data by reference, so the data manager must outlive the language
  // module.
  language->SetDataManager(&data, [&data](Locale locale) {
    if (auto profile = data.Profile(); profile && profile->Locale() != static_cast<int32_t>(locale))
      profile->SetLocale(static_cast<int32_t>(locale));
  });
  // The table is loaded before the language module starts, so that the module starts on texts that
  // are already there.
  texts->LoadAsset((resources / "Localization" / "Localization.json").string());
  language->StartNow();
  const Platform::Handle<LocalizationManager> textsHandle = Platform::SceneObject::HandleOf(texts);
  Corvanta::Core::Utils::CStringUtils::SetLocalizer([textsHandle](const std::string& key) {
    LocalizationManager* manager = textsHandle.get();
    // A key without a text gives an empty string, not the key itself, and so does a lookup after
    // the module has gone.
    return manager ? manager->FindString(key).value_or(std::string()) : std::string();
  });
  Corvanta::Core::Utils::CStringUtils::SetCountLocalizer([textsHandle](const std::string& key, int64_t count) {
    LocalizationManager* manager = textsHandle.get();
    return manager ? manager->FindCountString(key, count).value_or(std::string()) : std::string();
  });
  const Platform::Handle<LMLocalizationManager> languageHandle = Platform::SceneObject::HandleOf(language);
  UiServices::locale = [languageHandle] {
    const LMLocalizationManager* l = languageHandle.get();
    return l ? l->CurrentLocale() : Locale::en;
  };

  // The switches as the player left them, one record for the settings dialog and the sound.
  std::shared_ptr<SettingsServices>& services = SettingsServices::Default();
  // services refers to the shared slot itself, so this fills the slot. Objects that are already
  // there are kept and only the gaps are filled, though Init runs on every wiring.
  if (!services) services = std::make_shared<SettingsServices>();
  if (!services->settings) services->settings = std::make_shared<PlayerSettings>();
  services->settings->Init();
  services->localization = languageHandle;

  auto soundObject = Platform::SceneObject::Create("SoundManager", &root);
  auto* sound = soundObject->AddComponent<SoundManager>();
  const std::filesystem::path sounds = resources / "Sounds";
  std::string error;
  // A configuration that fails to load does not stop the start: the error is logged and the rest
  // of the sound wiring goes on.
  if (auto config = SoundConfig::Load((sounds / "SoundConfig.json").string(), &error))
    sound->SetConfig(std::move(*config), sounds.string());
  else
    Platform::Log::Error(kArea, "no sound configuration (" + error + "): nothing is heard");
  // A bundle may bring a sound configuration of its own: kept, while the packaged one plays.
  Corvanta::Core::ResourceManagement::BaseResourceManager::AddFactory(std::make_shared<SoundFactory>());
  // Without a device the output says so once and records what would have been heard.
  sound->SetOutput(Platform::AudioOutput::Create(headless));
  // The same settings object the settings dialog works on, already initialised above, so both see
  // one state of the switches.
  sound->SetPlayerSettings(services->settings);
  // screens is captured by reference here, so the screen manager has to outlive the sound module's
  // use of this function.
  sound->SetActiveSceneSource([&screens] { return screens.ActiveScene().value_or(std::string()); });
  const Platform::Handle<SoundManager> soundHandle = Platform::SceneObject::HandleOf(sound);
  // The sound module is held by handle because it may go before the screen manager does; the
  // reference to screens is valid whenever this runs, as the event belongs to screens.
  screens.OnScreenChanged.Add([soundHandle, &screens] {
    if (SoundManager* s = soundHandle.get()) s->PlayMusicForScene(screens.ActiveScene().value_or(std::string()));
  });
  UiServices::dialogSound = [soundHandle](SoundKey key) {
    if (SoundManager* s = soundHandle.get()) s->PlaySound(key);
  };
  UiServices::dialogMusic = [soundHandle](SoundKey key) {
    if (SoundManager* s = soundHandle.get()) s->PlayMusic(key);
  };
  UiServices::musicVolume = [soundHandle](float volume) {
    if (SoundManager* s = soundHandle.get()) s->ChangeMusicVolume(volume);
  };
}

void UnwireTextsAndSound() {
  Corvanta::Core::Utils::CStringUtils::SetLocalizer(nullptr);
  Corvanta::Core::Utils::CStringUtils::SetCountLocalizer(nullptr);
  // Only the link to the language module is dropped. The settings record stays in the slot, and
  // the next wiring picks it up again.
  if (auto& services = SettingsServices::Default()) services->localization = {};
}

}  // namespace Tillbrook::Game
