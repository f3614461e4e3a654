/*
 * Turns one set of shared services into the settings screen and carries out what its buttons
 * report. The mediator's GetData gathers a plain record, including a reason for the buttons that
 * cannot be used, and the view's OnSetData paints the whole screen from that record. A tap comes
 * back as an action string, which ActionHandler parses and then answers by changing a service,
 * opening a page or opening a forced dialog. Page addresses are resolved by the same functions for
 * the disabled reasons and for the taps, so the two agree. Login and language changes push a new
 * record into the open dialog.
 */
#include "ui/settings/SettingsDialog.h"

#include <cctype>

#include "core/ActionManager.h"
#include "core/Preferences.h"
#include "core/StringUtils.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/engine/Log.h"
#include "platform/render/TextLabel.h"
#include "platform/services/SystemShell.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "services/SupportDesk.h"
#include "services/localization/LMLocalizationManager.h"
#include "services/settings/PlayerSettings.h"
#include "ui/components/Unavailable.h"
#include "ui/framework/DialogAnimations.h"
#include "ui/framework/DialogFramework.h"
#include "ui/framework/DialogsManager.h"
#include "ui/framework/StandardDialogs.h"
#include "ui/framework/UiServices.h"
#include "ui/localization/LocSync.h"
#include "ui/settings/ISocialLogin.h"
#include "ui/settings/SettingsChoices.h"
#include "ui/settings/SettingsTexts.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {

namespace {
constexpr const char* kAppRaterDialog = "AppRaterDialog";
// Both conversions below read this table. An enum value left out of it would be named "None", and
// its own string would parse to None, so its button would do nothing.
constexpr std::pair<SettingsActions, const char*> kNames[] = {
    {SettingsActions::None, "None"},
    {SettingsActions::MuteButton, "MuteButton"},
    {SettingsActions::GdprButton, "GdprButton"},
    {SettingsActions::DeleteAccountButton, "DeleteAccountButton"},
    {SettingsActions::PrivacyNoticeButton, "PrivacyNoticeButton"},
    {SettingsActions::FbButton, "FbButton"},
    {SettingsActions::RateButton, "RateButton"},
    {SettingsActions::SupportButton, "SupportButton"},
    {SettingsActions::ShirtsButton, "ShirtsButton"},
    {SettingsActions::CopeUserIdButton, "CopeUserIdButton"},
    {SettingsActions::SelectLocale, "SelectLocale"},
};

}  // namespace

const char* EnumName(SettingsActions action) {
  for (const auto& [value, name] : kNames)
    if (value == action) return name;
  return "None";
}

// The match is exact, including case. Unknown text and the literal "None" give the same value,
// which ActionHandler ignores.
SettingsActions ParseSettingsAction(const std::string& action) {
  for (const auto& [value, name] : kNames)
    if (action == name) return value;
  return SettingsActions::None;
}

// Returns a reference to the pointer itself, so a caller can fill the shared object or put another
// in its place. A mediator copies the pointer when it is built, so it sees later changes to the
// object's fields but not a replaced object.
std::shared_ptr<SettingsServices>& SettingsServices::Default() {
  static std::shared_ptr<SettingsServices> services = std::make_shared<SettingsServices>();
  return services;
}

std::string SupportRequestAddress(const SettingsAddresses& a, const std::string& storedSupportUrl, const std::string& userId) {
  // A stored value counts only if it is a web address; an empty or malformed one falls back to the
  // configured desk. The result is tested again because the configured one may be empty too.
  std::string base = Platform::SystemShell::IsWebAddress(storedSupportUrl) ? storedSupportUrl : a.supportDesk;
  if (!Platform::SystemShell::IsWebAddress(base)) return {};
  while (!base.empty() && base.back() == '/') base.pop_back();
  Corvanta::Support::ZendeskData data;
  data.version = a.appVersion;
  data.socialNet = "none";
  data.OS = a.platformName;
  data.appName = "tb-android";
  // The trailing slashes were stripped so that exactly one stands before the path: a base ending
  // in "//" and the default path give the base followed by "/hc/en-us/".
  return Corvanta::Support::DeskHelper::NewReportUrlUnder(base + "/" + a.helpCentrePath + "/", data, userId);
}

// Whatever is configured or stored, a value that is not a web address comes out empty. Callers
// therefore need only test for empty to know that the page cannot be opened.
std::string PageAddress(const SettingsServices& services, SettingsPage page) {
  const SettingsAddresses& a = services.addresses;
  auto web = [](const std::string& url) { return Platform::SystemShell::IsWebAddress(url) ? url : std::string(); };
  switch (page) {
    case SettingsPage::TermsOfUse: return web(a.termsOfUse);
    case SettingsPage::PrivacyPolicy: return web(a.privacyPolicy);
    case SettingsPage::DeleteAccount: {
      // The override is read from the preferences on each call, so an address stored while the
      // settings are open counts at the next tap or refresh.
      const std::string stored = web(Preferences::GetString(SettingsAddresses::kDeleteUrlKey, ""));
      return stored.empty() ? web(a.deleteAccountHelp) : stored;
    }
    case SettingsPage::Support:
      return SupportRequestAddress(a, Preferences::GetString(SettingsAddresses::kSupportUrlKey, ""),
                                   services.userId ? services.userId() : std::string());
  }
  return {};
}

// The text keys of the buttons whose captions carry a reason when they cannot be used.
static const char* CaptionKey(SettingsActions action) {
  switch (action) {
    case SettingsActions::RateButton: return "settings_rate";
    case SettingsActions::SupportButton: return "settings_support";
    case SettingsActions::GdprButton: return "settings_terms";
    case SettingsActions::PrivacyNoticeButton: return "settings_privacy";
    case SettingsActions::FbButton: return "settings_login";
    case SettingsActions::DeleteAccountButton: return "settings_delete_account";
    case SettingsActions::CopeUserIdButton: return "settings_copy_id";
    // Null tells OnSetData to keep the caption the button was built with, as for ShirtsButton or
    // MuteButton.
    default: return nullptr;
  }
}

std::string PageUnavailableReason(const SettingsServices& services, SettingsPage page) {
  return PageAddress(services, page).empty() ? SettingsTexts::Localize("settings_page_unavailable") : std::string();
}

// ---- the view ----

void SettingsDialog::OnSetData() {
  // A template may leave out some of these objects; an empty handle is skipped.
  auto on = [](Platform::Handle<Platform::SceneObject>& h, bool v) {
    if (auto* o = h.get()) o->SetActive(v);
  };
  on(MutedIcon, data_.IsMuted);
  on(MusicIcon, !data_.IsMuted);
  on(RateGameButton, !data_.IsGameRated);
  on(FacebookMark, data_.IsFacebookConnected);
  on(FacebookLogout, data_.IsFacebookConnected);
  on(FacebookLogin, !data_.IsFacebookConnected);
  if (auto* img = CardShirtImage.get()) img->SetColor(data_.CurrentShirtColor);
  // A back that was not found has no name, so its id is shown instead.
  if (auto* l = CardShirtName.get()) l->SetText(data_.CurrentShirtName.empty() ? data_.CurrentShirtId : data_.CurrentShirtName);
  if (auto* l = UserIdText.get()) {
    l->SetText(data_.UserId.empty() ? SettingsTexts::Localize(NO_USER_ID_LOC_KEY)
                                    : Corvanta::Core::Utils::CStringUtils::FormatTemplate(
                                          SettingsTexts::Localize(USER_ID_LOC_KEY), {data_.UserId}));
    // The text is set directly above in either case, so the label is filled even before
    // localization is ready. The binding is added only once it is.
    if (Loc::IsReady()) {
      if (data_.UserId.empty())
        BindText(*l, NO_USER_ID_LOC_KEY);
      else
        BindText(*l, USER_ID_LOC_KEY, data_.UserId);
    }
  }
  // The captions as built, kept the first time: a reason is added to them, never to itself. A
  // caption of a text key is taken anew each time, in the language shown now.
  if (captions_.empty())
    for (const auto& [action, handle] : ActionButtons)
      if (Platform::Button* b = handle.get())
        if (auto* l = b->gameObject().GetComponentInChildren<Platform::TextLabel>(true))
          captions_.emplace_back(action, l->text());
  // Caption and reason start empty for each button and are looked up by action, so the order of
  // the three lists does not matter.
  for (const auto& [action, handle] : ActionButtons) {
    Platform::Button* b = handle.get();
    if (!b) continue;
    std::string caption, reason;
    for (const auto& [a, c] : captions_)
      if (a == action) caption = c;
    if (const char* key = CaptionKey(action)) caption = SettingsTexts::Localize(key);
    for (const auto& [a, r] : data_.Unavailable)
      if (a == action) reason = r;
    // Called with an empty reason as well, so that a button whose reason has gone since the last
    // record is updated too.
    Unavailable::Show(*b, caption, reason);
  }
  if (auto* l = FbConnectionStatus.get()) {
    const char* key = data_.IsFacebookConnected ? FB_CONNECTED_LOC_KEY : FB_DISCONNECTED_LOC_KEY;
    l->SetText(SettingsTexts::Localize(key));
    if (Loc::IsReady()) BindText(*l, key);
  }
  if (auto* l = LocaleText.get()) l->SetText(LocaleDisplayName(data_.CurrentLocale));
}

// The stored record changes along with the icons, so data_ stays in step without a full SetData
// for one toggle.
void SettingsDialog::UpdateMute(bool isMuted) {
  data_.IsMuted = isMuted;
  if (auto* o = MutedIcon.get()) o->SetActive(isMuted);
  if (auto* o = MusicIcon.get()) o->SetActive(!isMuted);
}

void SettingsDialog::SetHintText(const std::string& text) {
  if (Platform::SceneObject* hint = userIdHint_.get())
    if (auto* l = hint->GetComponentInChildren<Platform::TextLabel>()) l->SetText(text);
}

// A notice that arrives while the bubble is up replaces its text but does not extend its time or
// start a second routine.
void SettingsDialog::ShowNotice(const std::string& text) {
  SetHintText(text);
  if (hintShowing_) return;
  hintShowing_ = true;
  hint_ = StartRoutine(ShowHint(), "SettingsDialog.ShowHint");
}

void SettingsDialog::ShowUserIdHint() {
  SetHintText(SettingsTexts::Localize("settings_user_id_copied"));
  if (hintShowing_) return;  // a copy while the hint plays copies again but does not restart it
  // Set before the routine starts, because ShowHint itself clears the flag when there is no
  // bubble. Setting it afterwards could leave it true and block later hints.
  hintShowing_ = true;
  hint_ = StartRoutine(ShowHint(), "SettingsDialog.ShowHint");
}

Platform::Routine SettingsDialog::ShowHint() {
  Platform::SceneObject* hint = userIdHint_.get();
  if (!hint) {
    hintShowing_ = false;
    co_return;
  }
  hint->SetActive(true);
  auto* clips = hint->GetComponent<Platform::ClipPlayer>();
  if (clips && clips->HasClip("Appear")) {
    clips->Play("Appear");
    // One frame passes before the first check, so that the clip just started is not judged by its
    // state in the starting frame.
    co_await Platform::NextFrame{};
    // Captures the handle, not the raw pointer, and resolves it at each check, because the bubble
    // can disappear during the wait. A missing object or player counts as stopped, so the routine
    // cannot wait forever on it.
    auto stopped = [h = userIdHint_] {
      auto* o = h.get();
      auto* c = o ? o->GetComponent<Platform::ClipPlayer>() : nullptr;
      return !c || !c->IsPlaying();
    };
    co_await Platform::Until{stopped};
  } else {
    // Without an "Appear" clip there is no end to wait for, so the bubble stays for one second.
    co_await Platform::Seconds{1.0f};
  }
  if (auto* o = userIdHint_.get()) o->SetActive(false);
  hintShowing_ = false;
}

// A stopped routine does not reach its last lines, so the flag is cleared here. The routine is
// stopped before the base class tears the dialog down.
void SettingsDialog::Destroy() {
  hint_.Stop();
  hintShowing_ = false;
  TypedBaseDialog<SettingsDialogData>::Destroy();
}

// ---- the mediator ----

SettingsDialogMediator::SettingsDialogMediator(std::shared_ptr<SettingsServices> services)
    : services_(services ? std::move(services) : std::make_shared<SettingsServices>()) {
  // The login answers later (after the network's screen and the server): the dialog shows the new
  // state when it comes.
  if (services_->login)
    loginChanged_ = services_->login->onLoginChanged.Add([this](bool) {
      // The bool is ignored: GetData asks the services again, so the record reflects the login
      // state as it is now. There may be no view at that moment, hence the test.
      if (SettingsDialog* view = Dialog()) view->SetData(GetData());
    });
  // A language chosen over the settings: their captions, reasons and language name follow at once.
  languageChanged_ = Loc::Subscribe([this] {
    if (SettingsDialog* view = Dialog()) view->SetData(GetData());
  });
}

// Both handlers capture this, so they must be gone before the mediator is. The login handler is
// removed through services_->login, which must still be the object it was added to.
SettingsDialogMediator::~SettingsDialogMediator() {
  if (services_->login && loginChanged_) services_->login->onLoginChanged.Remove(loginChanged_);
  Loc::Unsubscribe(languageChanged_);
}

SettingsDialogData SettingsDialogMediator::GetData() {
  SettingsDialogData d;
  d.IsFirstShow = true;
  {
    // With no card backs given, a temporary base object stands in, which knows only the classic
    // back.
    const auto backs = services_->cardBacks ? services_->cardBacks : std::make_shared<CardBacks>();
    d.CurrentShirtId = backs->Current();
    // If the current id is not found, the name stays empty and the colour keeps the record's
    // default grey (0.5, 0.5, 0.5).
    if (const auto back = backs->Find(d.CurrentShirtId)) {
      d.CurrentShirtName = back->name;
      d.CurrentShirtColor = back->color;
    }
  }
  d.UserId = services_->userId ? services_->userId() : std::string();
  d.IsMuted = services_->settings ? !services_->settings->Data().UnMute : false;
  d.IsFacebookConnected = services_->login && services_->login->IsLoggedIn();
  d.IsGameRated = services_->isGameRated && services_->isGameRated();
  const LMLocalizationManager* localization = services_->localization.get();
  d.CurrentLocale = LocaleName(localization ? localization->CurrentLocale() : Locale::en);
  // An empty reason means the button can be used, so it is not listed. This lets the calls below
  // pass their result without testing it first.
  auto unavailable = [&d](SettingsActions action, std::string reason) {
    if (!reason.empty()) d.Unavailable.emplace_back(action, std::move(reason));
  };
  const bool rater = services_->isAvailableDialog && services_->isAvailableDialog(kAppRaterDialog);
  unavailable(SettingsActions::RateButton, rater ? std::string() : SettingsTexts::Localize("settings_rate_unavailable"));
  unavailable(SettingsActions::SupportButton, PageUnavailableReason(*services_, SettingsPage::Support));
  unavailable(SettingsActions::GdprButton, PageUnavailableReason(*services_, SettingsPage::TermsOfUse));
  unavailable(SettingsActions::PrivacyNoticeButton, PageUnavailableReason(*services_, SettingsPage::PrivacyPolicy));
  unavailable(SettingsActions::DeleteAccountButton, PageUnavailableReason(*services_, SettingsPage::DeleteAccount));
  // Only the login needs the connection: a linked account is unlinked on the device.
  if (!d.IsFacebookConnected && services_->login)
    unavailable(SettingsActions::FbButton, services_->login->LoginUnavailableReason());
  unavailable(SettingsActions::CopeUserIdButton,
              d.UserId.empty() ? SettingsTexts::Localize("settings_copy_id_unavailable") : std::string());
  return d;
}

// The services' own sender replaces the framework's; an event never goes to both.
void SettingsDialogMediator::Send(const Corvanta::Analytics::HACustomEvent& e) const {
  if (services_->send)
    services_->send(e);
  else
    DialogFramework::SendAnalytics(e);
}

bool OpenSettingsPage(const SettingsServices& services, const std::string& url) {
  // The answer of openPage is final: a false from it is not followed by a try in the shell's
  // browser.
  if (services.openPage) return services.openPage(url);
  Platform::SystemShell& shell = services.shell ? *services.shell : Platform::SystemShell::Current();
  return shell.OpenUrl(url);
}

// The result matters to DeleteAccountConfirmed, which tries a second address after a failure.
bool SettingsDialogMediator::Open(const std::string& url) {
  if (OpenSettingsPage(*services_, url)) return true;
  if (SettingsDialog* view = Dialog()) view->ShowNotice(SettingsTexts::Localize("settings_browser_failed"));
  return false;
}

void SettingsDialogMediator::OpenForced(std::shared_ptr<IBaseDialogMediator> mediator) {
  // A null mediator leaves an already open forced dialog untouched.
  if (!mediator) return;
  // Only one dialog is held over the settings. The previous one is destroyed before its pointer is
  // replaced, since nothing here could reach it afterwards.
  if (forced_) forced_->Destroy();
  forced_ = mediator;
  // Subscribed first, so that the settings come back with the forced dialog's result, once.
  UpdateDialogDataAfterForce();
  bool shown = false;
  if (services_->showForced) {
    shown = services_->showForced(mediator);
  } else {
    mediator->ShowForcedDialog();
    // On this path success is read straight after the call, so a dialog that came into being only
    // later would be logged as not shown.
    shown = mediator->GetDialog() != nullptr;
  }
  if (!shown) Platform::Log::Warning("SettingsDialog", "the dialog over the settings could not be shown");
}

void SettingsDialogMediator::ActionHandler(const std::string& action) {
  const SettingsActions a = ParseSettingsAction(action);
  SettingsDialog* view = Dialog();
  switch (a) {
    case SettingsActions::None: return;
    case SettingsActions::MuteButton: {
      // The value after the tap, read before the setting changes. With UnMute true it becomes
      // false: the view shows the muted icon and the event carries MusicOn false. Without a
      // settings service it is true.
      const bool unMute = services_->settings ? !services_->settings->Data().UnMute : true;
      if (services_->settings) services_->settings->Mute(unMute);
      if (view) view->UpdateMute(!unMute);
      // A bool picks the constructor that adds MusicOn; the Tap constants, being const char*, pick
      // the one that sends just a name.
      Send(SettingsSelectorEvent(unMute));
      return;
    }
    case SettingsActions::GdprButton: {
      const std::string url = PageAddress(*services_, SettingsPage::TermsOfUse);
      if (url.empty()) return;
      Open(url);
      Send(SettingsSelectorEvent(SettingsSelectorEvent::TapTermsOfUse));
      return;
    }
    case SettingsActions::DeleteAccountButton: {
      // Checked before asking, so the player is not made to confirm something that has no page to
      // open.
      if (PageAddress(*services_, SettingsPage::DeleteAccount).empty()) return;
      // An account is not given up by a stray tap: the player says yes first, over the settings.
      OpenForced(std::make_shared<QuestionDialogMediator>(
          SettingsTexts::Localize("settings_delete_account_question_title"),
          SettingsTexts::Localize("settings_delete_account_question_text"),
          SettingsTexts::Localize("settings_delete_account_question_yes"), SettingsTexts::Localize("standard_text_cancel"),
          [this] { DeleteAccountConfirmed(); }, nullptr));
      return;
    }
    case SettingsActions::PrivacyNoticeButton: {
      const std::string url = PageAddress(*services_, SettingsPage::PrivacyPolicy);
      if (url.empty()) return;
      Open(url);
      Send(SettingsSelectorEvent(SettingsSelectorEvent::TapPrivacyPolicy));
      return;
    }
    case SettingsActions::FbButton:
      // The login state is read before either call, since ForceLogout and ForceLogin may change
      // it, and the event names what the player asked for, not how it ended.
      if (services_->login && services_->login->IsLoggedIn()) {
        Send(SettingsSelectorEvent(SettingsSelectorEvent::Logout));
        services_->login->ForceLogout();
      } else {
        Send(SettingsSelectorEvent(SettingsSelectorEvent::Login));
        if (services_->login) services_->login->ForceLogin();
      }
      // A login that answers at once shows now; a later one when it changes.
      if (view) view->SetData(GetData());
      return;
    case SettingsActions::RateButton:
      // Without the rating dialog the button is shown disabled with its reason.
      if (!services_->isAvailableDialog || !services_->isAvailableDialog(kAppRaterDialog)) return;
      Send(SettingsSelectorEvent(SettingsSelectorEvent::TapAppRater));
      // The event has already gone out at this point; without a mediator factory no dialog follows
      // it.
      if (services_->appRaterMediator) OpenForced(services_->appRaterMediator());
      return;
    case SettingsActions::SupportButton: {
      const std::string url = PageAddress(*services_, SettingsPage::Support);
      if (url.empty()) return;
      Send(SettingsSelectorEvent(SettingsSelectorEvent::TapSupport));
      Open(url);
      return;
    }
    case SettingsActions::ShirtsButton: {
      auto backs = services_->cardBacks ? services_->cardBacks : std::make_shared<CardBacks>();
      // Sent before the picker opens, so the deck it reports is the one in use before the player
      // chooses.
      Send(SettingsSelectorEvent(static_cast<int32_t>(backs->Unlocked().size()), backs->Current()));
      auto dialog = backs->MakeDialog();
      // The fallback mediator shares ownership of backs, so a base object made just above lives on
      // after this case returns.
      OpenForced(dialog ? std::move(dialog) : std::make_shared<CardBacksDialogMediator>(backs));
      return;
    }
    case SettingsActions::CopeUserIdButton: {
      const std::string id = services_->userId ? services_->userId() : std::string();
      if (id.empty()) return;  // shown disabled: there is no id to copy
      Send(SettingsSelectorEvent(SettingsSelectorEvent::TapID));
      Platform::SystemShell& shell = services_->shell ? *services_->shell : Platform::SystemShell::Current();
      shell.SetClipboardText(id);
      if (view) view->ShowUserIdHint();
      return;
    }
    case SettingsActions::SelectLocale:
      Send(SettingsSelectorEvent(SettingsSelectorEvent::TapSelectLanguage));
      OpenForced(std::make_shared<LocalizationDialogMediator>(services_->localization));
      return;
  }
}

void SettingsDialogMediator::DeleteAccountConfirmed() {
  // Resolved again rather than carried over from the tap, because the stored address can change
  // while the question is open.
  const std::string url = PageAddress(*services_, SettingsPage::DeleteAccount);
  if (url.empty()) return;
  Send(SettingsSelectorEvent(SettingsSelectorEvent::TapDeleteAccount));
  const std::string help = services_->addresses.deleteAccountHelp;
  // The default help page is tried only if the first address failed and was a different one. If a
  // stored page fails, help is opened; if url already was the help page, the same failure is not
  // repeated.
  if (!Open(url) && url != help && Platform::SystemShell::IsWebAddress(help)) Open(help);
}

void SettingsDialogMediator::Destroy() {
  BaseDialogMediator<SettingsDialog, SettingsDialogData>::Destroy();
  if (services_->login && loginChanged_) services_->login->onLoginChanged.Remove(loginChanged_);
  // Zeroed so that the destructor, or a second Destroy, does not remove the handler again. The
  // language subscription stays until the destructor, and its handler copes with a missing view.
  loginChanged_ = 0;
  // The forced dialog goes with the settings: the delete question's callback holds a raw pointer
  // to this mediator and must not be answered after it is gone.
  if (forced_) forced_->Destroy();
  forced_.reset();
}

void SettingsButton::OpenSettingsDialog(std::shared_ptr<SettingsServices> services) {
  ShowDialogAnimation::Data show;
  show.mediator = std::make_shared<SettingsDialogMediator>(std::move(services));
  show.debugFrom = "SettingsButton";
  Platform::Log::Info("SettingsButton", "open the settings");
  // With an action manager the dialog waits its turn in the queue. Without one it is shown
  // directly, and show is still intact there because it is moved only in the first branch.
  if (ActionManager* actions = UiServices::mainActionManager.get())
    actions->AddAction(std::make_shared<FXAction>(std::any(std::move(show)), FXAction::SHOW_DIALOG, Priority::MAJOR));
  else
    show.mediator->ShowDialog();
}

}  // namespace Tillbrook::Game
