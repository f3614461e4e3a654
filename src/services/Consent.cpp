/*
 * Holds the start-up until the player agrees. Init looks at agree_ frame by frame while the
 * alert's answer arrives through OnSelected: a yes goes to Agree, which stores the answer and ends
 * the wait; any other outcome opens the policy page and sets repeat_, on which Init shows the
 * alert again. agree_ only releases the loop; agreed_ is what HasAgreed reports, and it keeps
 * OnAgreed to a single call.
 */
#include "services/Consent.h"

#include "core/Preferences.h"
#include "platform/engine/Log.h"
#include "platform/services/NativeAlert.h"

namespace Corvanta::Privacy {
namespace {
constexpr const char* kConsentArea = "GDPRManager";
}

Platform::Routine GDPRManager::Init() {
  // A missing entry reads as 0. agree_ starts out true, so a stored yes skips the loop below.
  if (Tillbrook::Game::Preferences::GetInt(PRIVACY_POLICY, 0) == 0) {
    agree_ = false;
    Send("shown");
    ShowDialog();
  } else {
    MarkAgreed();
  }
  while (!agree_) {
    if (repeat_) {
      // Cleared before the wait, so one refusal brings one new alert.
      repeat_ = false;
      co_await Platform::Seconds{kRepeatSeconds};
      ShowDialog();
    }
    co_await Platform::AnyFrame{};
  }
  SetIsInitialized(true);
}

std::string GDPRManager::In(const LocalisedString& text, const std::string& language) {
  // An entry that exists but is empty is returned as it is; English steps in only when the
  // language is absent.
  if (auto it = text.find(language); it != text.end()) return it->second;
  if (auto it = text.find("en"); it != text.end()) return it->second;
  return {};
}

void GDPRManager::ShowDialog() {
  if (!services_.alert) {
    // Without a device alert nobody can be asked: the start-up would wait for ever.
    Platform::Log::Error(kConsentArea, "no alert to ask for consent with; the start-up waits");
    return;
  }
  const std::string language = services_.savedLocale ? services_.savedLocale() : std::string("en");
  services_.alert->Show(
      {In(gdprTitle_, language), In(gdprMainText_, language), "Ok", In(gdprPrivacyPolicy_, language)},
      [this](Platform::Services::AlertOutcome outcome) { OnSelected(outcome == Platform::Services::AlertOutcome::Positive); });
}

void GDPRManager::OnSelected(bool agree) {
  if (agree) {
    Agree();
    return;
  }
  OpenWebsite();
  repeat_ = true;
}

void GDPRManager::Agree() {
  agree_ = true;
  Tillbrook::Game::Preferences::SetInt(PRIVACY_POLICY, 1);
  Tillbrook::Game::Preferences::Save();
  Send("agreed");
  MarkAgreed();
}

void GDPRManager::MarkAgreed() {
  if (agreed_) return;
  // Set before the event, so a listener that asks HasAgreed gets true.
  agreed_ = true;
  OnAgreed.Invoke();
}

void GDPRManager::OpenWebsite() {
  if (services_.openUrl && !services_.privacyPolicyUrl.empty()) services_.openUrl(services_.privacyPolicyUrl);
  Send("learn");
}

void GDPRManager::ShowPolicyDialog() {
  if (!services_.alert) return;
  // In the language the consent was asked in; the English words where the texts hold none.
  const std::string language = services_.savedLocale ? services_.savedLocale() : std::string("en");
  const auto text = [&](const LocalisedString& texts, const char* english) {
    std::string t = In(texts, language);
    return t.empty() ? std::string(english) : t;
  };
  services_.alert->Show({text(gdprTitle_, "Important"), text(policyMessage_, "Our Terms of Use and Privacy Policy"),
                         text(policyClose_, "Close"), text(gdprPrivacyPolicy_, "Privacy Policy")},
                        [this](Platform::Services::AlertOutcome outcome) {
                          // Unlike the consent alert this leaves repeat_ alone, so the prompt does
                          // not come back.
                          if (outcome != Platform::Services::AlertOutcome::Positive) OpenWebsite();
                        });
}

void GDPRManager::Send(const char* name) const {
  if (services_.send) services_.send(Analytics::HACustomEvent(name));
}

}  // namespace Corvanta::Privacy
