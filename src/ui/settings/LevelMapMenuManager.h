#pragma once
// The map's menu: quitting asks first (a queued question dialog), the login entry logs in or out,
// the consent entry opens the privacy page (this build has no consent dialog of its own).
#include <functional>
#include <memory>

#include "ui/components/MenuManager.h"

namespace Tillbrook::Game {

class PlayerSettings;
class ISocialLogin;
struct SettingsServices;

class LevelMapMenuManager : public BaseMenuManager {
 public:
  static constexpr const char* DIALOG_TITLE = "quit_game_dialog_title";
  static constexpr const char* DIALOG_TEXT = "quit_game_dialog_text";
  static constexpr const char* YES_BUTTON = "quit_game_dialog_ok";
  static constexpr const char* NO_BUTTON = "standard_text_continue";

  LevelMapMenuManager(std::shared_ptr<SettingsServices> services, std::function<void()> quitGame);

  void Exit() override;
  void FB() override;
  void GDPR() override;
  std::string GDPRUnavailableReason() const override;
  std::string LoginUnavailableReason() const override;
  bool IsLoggedIn() const override;

 private:
  std::shared_ptr<SettingsServices> services_;
  std::function<void()> quitGame_;
};

}  // namespace Tillbrook::Game
