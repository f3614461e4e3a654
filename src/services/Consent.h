#pragma once
// The player's agreement to the privacy policy and terms of use. On a first start the consent
// module's start-up does not finish until the player has agreed: the start-scene loader waits for
// it, so the game stays on the loading screen while the device's alert asks. The other button opens
// the policy page and the alert comes back. Once agreed ("PrivacyPolicy" = 1 in the preferences) it
// never asks again. Until then nothing that names the player leaves the device.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/BaseAppModule.h"
#include "platform/engine/Event.h"
#include "services/AnalyticsEvent.h"

namespace Platform::Services {
class INativeAlert;
}

namespace Corvanta::Privacy {

// What the outside services may ask of the player's consent.
class IConsentQuery {
 public:
  virtual ~IConsentQuery() = default;
  // The player has agreed; false while the prompt waits and on a first start before it.
  virtual bool HasAgreed() const = 0;
  // The id when the player agreed; empty otherwise.
  std::string SharedUserId(const std::string& userId) const { return HasAgreed() ? userId : std::string(); }
};

// Texts by language ("en", "de", ...); a language without an entry takes the "en" one.
using LocalisedString = std::map<std::string, std::string>;

class GDPRManager final : public Corvanta::Core::Structure::BaseAppModule, public IConsentQuery {
 public:
  static constexpr const char* PRIVACY_POLICY = "PrivacyPolicy";
  static constexpr float kRepeatSeconds = 0.1f;

  struct Services {
    std::shared_ptr<Platform::Services::INativeAlert> alert;
    std::function<std::string()> savedLocale;         // the saved language, chosen on a first start
    std::function<void(const std::string&)> openUrl;  // the device's browser
    std::function<void(const Analytics::HACustomEvent&)> send;
    std::string privacyPolicyUrl;
  };

  std::string ClassName() const override { return "GDPRManager"; }
  void Configure(Services services) { services_ = std::move(services); }
  void SetTexts(LocalisedString title, LocalisedString mainText, LocalisedString privacyPolicy) {
    gdprTitle_ = std::move(title);
    gdprMainText_ = std::move(mainText);
    gdprPrivacyPolicy_ = std::move(privacyPolicy);
  }
  // The menus' policy prompt: its message and its close button.
  void SetPolicyTexts(LocalisedString message, LocalisedString close) {
    policyMessage_ = std::move(message);
    policyClose_ = std::move(close);
  }
  // The preload manager, which starts first.
  void SetDependencies(std::vector<Corvanta::Core::Structure::IAppModule*> modules) { dependencies_ = std::move(modules); }
  std::vector<Corvanta::Core::Structure::IAppModule*> dependencies() const override { return dependencies_; }

  Platform::Routine Init() override;
  // Only once the answer is known: an earlier start's agreement read at start-up, or the tap now.
  bool HasAgreed() const override { return agreed_; }
  // Raised once, when the answer is known to be yes.
  Platform::Event<> OnAgreed;
  Platform::Services::INativeAlert* alert() const { return services_.alert.get(); }

  void ShowDialog();
  // The menus' privacy entry: the policy page on offer whether or not the player has agreed.
  void ShowPolicyDialog();
  void Agree();
  void OpenWebsite();
  void OnSelected(bool agree);

 private:
  static std::string In(const LocalisedString& text, const std::string& language);
  void Send(const char* name) const;

  Services services_;
  std::vector<Corvanta::Core::Structure::IAppModule*> dependencies_;
  void MarkAgreed();

  bool agree_ = true;
  bool agreed_ = false;
  bool repeat_ = false;
  LocalisedString gdprTitle_;
  LocalisedString gdprMainText_;
  LocalisedString gdprPrivacyPolicy_;
  LocalisedString policyMessage_;
  LocalisedString policyClose_;
};

}  // namespace Corvanta::Privacy
