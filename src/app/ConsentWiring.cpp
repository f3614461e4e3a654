/*
 * Sets up the consent prompt and the map's tracking prompt. AddConsentModule first chooses how the
 * alert is answered, then reads the packaged texts, and finally configures the consent module with
 * its services before giving it the texts. Problems with the text file are logged and leave the
 * prompt without texts, but do not stop the set-up. The tracking prompt is a separate map feature
 * whose dialog, when continued, reaches the attribution adapter among the outside services.
 */
#include "app/ConsentWiring.h"

#include <nlohmann/json.hpp>

#include "app/AppManager.h"
#include "app/OutsideServicesWiring.h"
#include "app/PackagedPages.h"
#include "map/MapScreenFeature.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/services/NativeAlert.h"
#include "platform/storage/Files.h"
#include "services/Consent.h"
#include "services/OutsideAdapters.h"
#include "services/localization/LMLocalizationManager.h"
#include "services/localization/Locale.h"
#include "ui/settings/ConsentDialogs.h"
#include "ui/settings/SettingsDialog.h"

namespace Tillbrook::Game {
namespace {
constexpr const char* kConsentWiringArea = "ConsentWiring";

// Collects one text per language from the object stored under `name`. A missing name or a value
// that is not an object gives an empty result, and a language whose value is not a string is left
// out while the others are kept.
Corvanta::Privacy::LocalisedString Texts(const nlohmann::json& json, const char* name) {
  Corvanta::Privacy::LocalisedString out;
  if (auto it = json.find(name); it != json.end() && it->is_object())
    for (const auto& [language, text] : it->items())
      if (text.is_string()) out[language] = text.get<std::string>();
  return out;
}
class TrackingPromptMapFeature final : public MapScreenFeature {
 public:
  // The presenter is made once and handed out by each Presenters() call, so Destroy() reaches the
  // same one the map was given. The dialog itself is made on demand by the second callback.
  TrackingPromptMapFeature()
      : presenter_(std::make_shared<IDFAPresenter>([] { return AppManager::mainActionManager.get(); },
                                                   [] { return std::make_shared<IDFARequestDialogMediator>(InitTracking); })) {}
  std::vector<std::shared_ptr<IStartViewPresenter>> Presenters() override { return {presenter_}; }
  void Destroy() override { presenter_->Destroy(); }

 private:
  static void InitTracking() {
    for (const auto& adapter : CurrentOutsideServices().adapters)
      if (auto* af = dynamic_cast<Corvanta::Analytics::AppsFlyerAnalyticsAdapter*>(adapter.get())) {
        // The search ends at the first matching adapter, whether or not it could start. A failure
        // is logged and not retried here.
        if (!af->InitTracking())
          Platform::Log::Warning(kConsentWiringArea, "tracking not started: the attribution service has not started");
        return;
      }
  }

  std::shared_ptr<IDFAPresenter> presenter_;
};
}  // namespace

std::shared_ptr<MapScreenFeature> MakeTrackingPromptMapFeature() { return std::make_shared<TrackingPromptMapFeature>(); }

bool IsConsentAnswer(const std::string& answer) { return answer == "agree" || answer == "policy" || answer == "hold"; }

Corvanta::Privacy::GDPRManager* AddConsentModule(Platform::SceneObject& root, const std::filesystem::path& assetsDir,
                                                 bool windowed, const std::string& answer,
                                                 std::function<void(const Corvanta::Analytics::HACustomEvent&)> send) {
  using Platform::Services::AlertOutcome;
  auto* consent = root.AddComponent<Corvanta::Privacy::GDPRManager>();
  Corvanta::Privacy::GDPRManager::Services services;
  // The window is used only when no answer was given: a windowed run with an answer is scripted
  // too.
  if (windowed && answer.empty()) {
    services.alert = std::make_shared<Platform::Services::WindowAlert>(&root);
  } else if (answer == "hold") {
    // No outcome is queued, so the prompt stays unanswered.
    services.alert = std::make_shared<Platform::Services::ScriptedAlert>(std::deque<AlertOutcome>{}, true);
  } else if (answer == "policy") {
    // The outcomes are used in order: the negative button opens the policy, then the positive one
    // agrees.
    services.alert = std::make_shared<Platform::Services::ScriptedAlert>(
        std::deque<AlertOutcome>{AlertOutcome::Negative, AlertOutcome::Positive});
  } else {
    // Reached by "agree", by an empty answer without a window, and by any text not matched above,
    // since the answer is not checked here.
    services.alert = std::make_shared<Platform::Services::ScriptedAlert>(std::deque<AlertOutcome>{AlertOutcome::Positive});
  }
  // The texts are read here, not from the localization table, which may not be loaded yet.
  nlohmann::json json = nlohmann::json::object();
  if (!assetsDir.empty()) {
    auto text = Platform::ReadFile(assetsDir / "Resources" / "Consent" / "ConsentTexts.json");
    // Parsing with exceptions off turns bad JSON into a discarded value, and an unreadable file
    // gives null. Neither is an object, so both end in the fallback below. An empty assetsDir
    // skips this and logs nothing.
    json = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (!json.is_object()) {
      Platform::Log::Error(kConsentWiringArea, "no consent texts: the prompt shows without them");
      json = nlohmann::json::object();
    }
  }
  services.privacyPolicyUrl = json.value("privacyPolicyUrl", std::string());
  // The settings' and the map menu's privacy entries open the same page.
  if (const auto& settings = SettingsServices::Default(); settings && settings->addresses.privacyPolicy.empty())
    settings->addresses.privacyPolicy = services.privacyPolicyUrl;
  // Read at each call, so a language saved after this set-up is still picked up.
  services.savedLocale = [] { return LocaleName(static_cast<Locale>(LMLocalizationManager::GetSavedLocale())); };
  services.openUrl = [](const std::string& url) { OpenPage(url); };
  services.send = std::move(send);
  consent->Configure(std::move(services));
  consent->SetTexts(Texts(json, "title"), Texts(json, "message"), Texts(json, "privacyPolicy"));
  consent->SetPolicyTexts(Texts(json, "policyMessage"), Texts(json, "close"));
  return consent;
}

}  // namespace Tillbrook::Game
