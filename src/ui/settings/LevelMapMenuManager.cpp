/*
 * Carries out the map menu's entries through the shared settings services, with quitting left to a
 * callback. The constructor guarantees that `services_` is not null, so the methods use it
 * unchecked, but the login inside it may be absent and is tested each time.
 */
#include "ui/settings/LevelMapMenuManager.h"

#include "ui/framework/StandardDialogs.h"
#include "ui/settings/ISocialLogin.h"
#include "ui/settings/SettingsDialog.h"
#include "ui/settings/SettingsTexts.h"

namespace Tillbrook::Game {

LevelMapMenuManager::LevelMapMenuManager(std::shared_ptr<SettingsServices> services, std::function<void()> quitGame)
    : services_(services ? std::move(services) : std::make_shared<SettingsServices>()), quitGame_(std::move(quitGame)) {}

void LevelMapMenuManager::Exit() {
  // The answer's lambda gets its own copy of the callback, so it does not depend on this manager
  // still existing when the player answers.
  auto quit = quitGame_;
  auto question = std::make_shared<QuestionDialogMediator>(
      SettingsTexts::Localize(DIALOG_TITLE), SettingsTexts::Localize(DIALOG_TEXT), SettingsTexts::Localize(YES_BUTTON),
      SettingsTexts::Localize(NO_BUTTON),
      [quit] {
        if (quit) quit();
      },
      nullptr);
  question->ShowDialog();
  // The dialogs manager holds the view; the mediator lives as long as its dialog's actions can come.
  if (BaseDialog* view = question->GetDialog()) {
    // The box is emptied when the view is destroyed, which drops this reference to the mediator
    // even if the event still holds the lambda. Without it, the local pointer's share would end
    // with this function.
    auto keep = std::make_shared<std::shared_ptr<QuestionDialogMediator>>(question);
    view->onDestroyed.Add([keep] { keep->reset(); });
  }
}

void LevelMapMenuManager::FB() {
  if (!services_->login) return;
  if (services_->login->IsLoggedIn())
    services_->login->Logout();
  else
    services_->login->Login();
}

void LevelMapMenuManager::GDPR() {
  const std::string url = PageAddress(*services_, SettingsPage::PrivacyPolicy);
  if (url.empty()) return;
  OpenSettingsPage(*services_, url);
}

std::string LevelMapMenuManager::GDPRUnavailableReason() const {
  return PageUnavailableReason(*services_, SettingsPage::PrivacyPolicy);
}

std::string LevelMapMenuManager::LoginUnavailableReason() const {
  return services_->login ? services_->login->LoginUnavailableReason() : std::string();
}

// No login service counts as logged out.
bool LevelMapMenuManager::IsLoggedIn() const { return services_->login && services_->login->IsLoggedIn(); }

}  // namespace Tillbrook::Game
