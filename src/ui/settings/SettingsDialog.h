#pragma once
// The settings dialog: the player's one place for sound, card backs, language, the social login,
// the support desk, the terms and privacy pages, deleting the account and copying the player id.
// The mediator builds the dialog's record from the services and handles each button's action,
// sending the action's analytics event. Dialogs it opens over itself (card backs, language) bring
// it back with fresh data, once.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "services/AnalyticsEvent.h"
#include "services/SupportDesk.h"
#include "ui/framework/BaseDialog.h"
#include "ui/framework/BaseDialogMediator.h"
#include "ui/framework/CustomButtonAction.h"

namespace Platform {
class Button;
class SystemShell;
class TextLabel;
class Image;
}  // namespace Platform

namespace Tillbrook::Game {

class LMLocalizationManager;
class PlayerSettings;
class ISocialLogin;
class CardBacks;

enum class SettingsActions {
  None = 0,
  MuteButton = 1,
  GdprButton = 2,
  DeleteAccountButton = 3,
  PrivacyNoticeButton = 4,
  FbButton = 5,
  RateButton = 6,
  SupportButton = 7,
  ShirtsButton = 8,
  CopeUserIdButton = 9,
  SelectLocale = 10,
};
const char* EnumName(SettingsActions action);
// The value named by the action string; None for any other text.
SettingsActions ParseSettingsAction(const std::string& action);

class SettingsButtonAction : public EnumableCustomButtonAction<SettingsActions> {
 public:
  std::string ClassName() const override { return "SettingsButtonAction"; }
};

class SettingsSelectorEvent : public Corvanta::Analytics::HACustomEvent {
 public:
  static constexpr const char* TapMusicSettings = "tapMusicSettings";
  static constexpr const char* TapCardDecks = "tapCardDecks";
  static constexpr const char* TapSupport = "tapSupport";
  static constexpr const char* TapAppRater = "tapAppRater";
  static constexpr const char* Login = "login";
  static constexpr const char* Logout = "logout";
  static constexpr const char* TapPrivacyPolicy = "tapPrivacyPolicy";
  static constexpr const char* TapTermsOfUse = "tapTermsOfUse";
  static constexpr const char* TapID = "tapID";
  static constexpr const char* TapDeleteAccount = "tapDeleteAccount";
  static constexpr const char* TapSelectLanguage = "tapSelectLanguage";

  explicit SettingsSelectorEvent(bool musicOn) : HACustomEvent(TapMusicSettings) {
    AddParams("MusicOn", Corvanta::Analytics::AnalyticsValue(musicOn));
  }
  SettingsSelectorEvent(int32_t decksAvailable, const std::string& initialDeck) : HACustomEvent(TapCardDecks) {
    AddParams("DecksAvailable", decksAvailable);
    AddParams("initialDeck", initialDeck);
  }
  explicit SettingsSelectorEvent(const char* name) : HACustomEvent(name) {}
};

// The addresses of the legal and help pages (deployment values) and where the stored overrides are.
// An empty address is a page this build does not know: its button is shown disabled with the reason
// (the support desk and the account-deletion page may still come as stored overrides).
struct SettingsAddresses {
  // Where the start-up summary keeps the addresses the game server sends (the support desk's keys).
  static constexpr const char* kDeleteUrlKey = Corvanta::Support::DeskHelper::DELETE_DATA_KEY;
  static constexpr const char* kSupportUrlKey = Corvanta::Support::DeskHelper::SUPPORT_URL_KEY;
  std::string termsOfUse;
  std::string privacyPolicy;
  std::string deleteAccountHelp;
  std::string supportDesk;
  std::string helpCentrePath = "hc/en-us";
  std::string appVersion;
  std::string platformName = "android";
};

// What the settings reach of the rest of the game; the composition root fills it once.
struct SettingsServices {
  std::shared_ptr<PlayerSettings> settings;
  // The language module of the running game (empty between runs).
  Platform::Handle<LMLocalizationManager> localization;
  std::shared_ptr<ISocialLogin> login;
  std::shared_ptr<CardBacks> cardBacks;
  std::function<std::string()> userId;
  std::function<bool()> isGameRated;
  std::function<void(const Corvanta::Analytics::HACustomEvent&)> send;
  SettingsAddresses addresses;
  // Opens a forced dialog over the settings (card backs, language, the rating); false when it
  // could not be shown.
  std::function<bool(std::shared_ptr<IBaseDialogMediator>)> showForced;
  std::function<bool(const std::string&)> isAvailableDialog;
  // The app rater's dialog opened by the player's choice (no rater test); none: no dialog.
  std::function<std::shared_ptr<IBaseDialogMediator>()> appRaterMediator;
  Platform::SystemShell* shell = nullptr;  // none: the current system shell
  // Opens a page for the player (the game's own pages in the in-app page); none: the shell's browser.
  std::function<bool(const std::string& url)> openPage;

  static std::shared_ptr<SettingsServices>& Default();
};

// Opens a page of the settings or the menus: through `openPage` when the game gave one, else in the
// shell's browser. False when it could not be opened.
bool OpenSettingsPage(const SettingsServices& services, const std::string& url);

// The support desk's new-request address: the desk's address (the stored one, else the
// configured one), the help centre's path, "requests/new" and the request's fields; empty when
// neither address is a web address.
std::string SupportRequestAddress(const SettingsAddresses& addresses, const std::string& storedSupportUrl,
                                  const std::string& userId);

// The pages the settings and the map's menu open in the browser.
enum class SettingsPage { TermsOfUse, PrivacyPolicy, DeleteAccount, Support };
// The page's address now (stored overrides first, where a page has one); empty when none is known.
std::string PageAddress(const SettingsServices& services, SettingsPage page);
// Why the page's button cannot be used (empty when its address is known).
std::string PageUnavailableReason(const SettingsServices& services, SettingsPage page);

struct SettingsDialogData {
  bool IsFirstShow = false;
  bool IsFacebookConnected = false;
  bool IsGameRated = false;
  bool IsMuted = false;
  std::string UserId;
  std::string CurrentShirtId;
  std::string CurrentShirtName;
  Platform::Color CurrentShirtColor{0.5f, 0.5f, 0.5f, 1};
  std::string CurrentLocale;
  // Why a button cannot be used now, by its action (an action not listed can be used).
  std::vector<std::pair<SettingsActions, std::string>> Unavailable;
};

class SettingsDialog : public TypedBaseDialog<SettingsDialogData> {
 public:
  using Data = SettingsDialogData;
  static constexpr const char* kClassName = "SettingsDialog";
  static constexpr const char* USER_ID_LOC_KEY = "settings_user_id";
  static constexpr const char* FB_CONNECTED_LOC_KEY = "settings_facebook_connected";
  static constexpr const char* FB_DISCONNECTED_LOC_KEY = "settings_facebook_disconnected";
  static constexpr const char* NO_USER_ID_LOC_KEY = "settings_user_id_none";

  Platform::Handle<Platform::SceneObject> FacebookMark, FacebookLogin, FacebookLogout, RateGameButton, MutedIcon, MusicIcon;
  Platform::Handle<Platform::Image> CardShirtImage;
  Platform::Handle<Platform::TextLabel> CardShirtName, UserIdText, FbConnectionStatus, LocaleText;
  Platform::Handle<Platform::SceneObject> userIdHint_;

  // The buttons that may be unavailable, with their captions.
  std::vector<std::pair<SettingsActions, Platform::Handle<Platform::Button>>> ActionButtons;

  void UpdateMute(bool isMuted);
  void ShowUserIdHint();
  // The hint's bubble with another message (a page the browser could not open).
  void ShowNotice(const std::string& text);
  bool IsHintShowing() const { return hintShowing_; }
  void Destroy() override;
  std::string ClassName() const override { return kClassName; }

 protected:
  void OnSetData() override;

 private:
  Platform::Routine ShowHint();
  void SetHintText(const std::string& text);
  Platform::RoutineHandle hint_;
  std::vector<std::pair<SettingsActions, std::string>> captions_;
  bool hintShowing_ = false;
};

class SettingsDialogMediator : public BaseDialogMediator<SettingsDialog, SettingsDialogData> {
 public:
  explicit SettingsDialogMediator(std::shared_ptr<SettingsServices> services = SettingsServices::Default());
  ~SettingsDialogMediator() override;

  SettingsDialogData GetData() override;
  void ActionHandler(const std::string& action) override;
  void Destroy() override;
  // The player said yes to deleting the account: its page opens (the stored one, else the
  // default), as the button did before it asked.
  void DeleteAccountConfirmed();

 private:
  void Send(const Corvanta::Analytics::HACustomEvent& e) const;
  // Opens the page; when the browser cannot, the dialog says so.
  bool Open(const std::string& url);
  void OpenForced(std::shared_ptr<IBaseDialogMediator> mediator);
  std::shared_ptr<SettingsServices> services_;
  // The dialog opened over the settings: its mediator lives while it can still act.
  std::shared_ptr<IBaseDialogMediator> forced_;
  Platform::HandlerId loginChanged_ = 0;
  Platform::HandlerId languageChanged_ = 0;
};

// The HUD's settings button: opens the settings dialog through the main action queue.
class SettingsButton {
 public:
  static void OpenSettingsDialog(std::shared_ptr<SettingsServices> services = SettingsServices::Default());
};

}  // namespace Tillbrook::Game
