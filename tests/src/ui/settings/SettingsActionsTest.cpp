// The settings' actions: each raises its analytics event and does its one thing (sound stored,
// login switched, page opened, id copied); unknown action strings do nothing; stored addresses that
// are not web addresses are never handed to the system.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Preferences.h"
#include "platform/services/SystemShell.h"
#include "services/localization/LMLocalizationManager.h"
#include "services/settings/PlayerSettings.h"
#include "ui/settings/ISocialLogin.h"
#include "ui/settings/SettingsChoices.h"
#include "ui/settings/SettingsDialog.h"

namespace {

using namespace Tillbrook::Game;

// A login that answers at once.
class InstantLogin final : public ISocialLogin {
 public:
  // The answer comes from the flag alone, so it agrees with the last call to any of the four
  // switches below, whether or not that call was a forced one.
  bool IsLoggedIn() const override { return in_; }
  void Login() override { Set(true); }
  void Logout() override { Set(false); }
  void ForceLogin() override { Set(true); }
  void ForceLogout() override { Set(false); }

 private:
  // The flag changes before the event is raised, so a listener that asks IsLoggedIn from within
  // onLoginChanged already gets the new answer.
  void Set(bool in) {
    in_ = in;
    onLoginChanged.Invoke(in);
  }
  bool in_ = false;
};

// One complete set of services for a mediator, built afresh in each test. The callbacks capture
// this and the shell is handed over as a plain pointer, so a World must stay where it was built.
// Each test declares it before the mediator, which is therefore destroyed first.
struct World {
  World() {
    // The store is swapped before the settings, login and card backs are built, so nothing they
    // read or write while being built can reach the store that was in use before.
    Preferences::Use(std::make_shared<MemoryPreferencesStore>());
    services->settings = std::make_shared<PlayerSettings>();
    services->login = std::make_shared<InstantLogin>();
    services->cardBacks = std::make_shared<CardBacks>();
    services->userId = [] { return std::string("player-42"); };
    // A deployment that knows its pages.
    services->addresses.termsOfUse = "https://tillbrook.example.org/legal/terms";
    services->addresses.privacyPolicy = "https://tillbrook.example.org/legal/privacy";
    services->addresses.deleteAccountHelp = "https://tillbrook.example.org/help/delete-account";
    services->addresses.supportDesk = "https://support.tillbrook.example.org";
    // Only the name is kept, in the order of sending. Tests that need an event's parameters put
    // their own function here.
    services->send = [this](const Corvanta::Analytics::HACustomEvent& e) { events.push_back(e.name()); };
    services->shell = &shell;
    // No dialog module here: a forced dialog is counted, not shown.
    services->showForced = [this](std::shared_ptr<IBaseDialogMediator>) {
      ++forced;
      return true;
    };
  }
  // The store was set through a static call and would outlive this object. Letting go of it here
  // keeps a value such as deleteUrl from reaching a later test that builds no World.
  ~World() { Preferences::Use(nullptr); }
  std::shared_ptr<SettingsServices> services = std::make_shared<SettingsServices>();
  Platform::HeadlessSystemShell shell;
  std::vector<std::string> events;
  int forced = 0;
};

// One row of the table below, filled by position, so the order of the fields matters. The event
// list is compared whole: an empty one means that nothing may be sent, and an extra event fails
// the row as well.
struct ActionCase {
  std::string action;
  std::vector<std::string> events;
  size_t pagesOpened;
  int forcedDialogs;
};

class SettingsActionTest : public ::testing::TestWithParam<ActionCase> {};

TEST_P(SettingsActionTest, SendsItsEventAndDoesItsWork) {
  const ActionCase& c = GetParam();
  // Each row has its own World, so the counts start at zero and the login starts switched off,
  // which is why FbButton expects login and not logout.
  World w;
  SettingsDialogMediator mediator(w.services);
  // The action goes in as text, so unknown or differently cased strings take the same path as the
  // real ones.
  mediator.ActionHandler(c.action);
  EXPECT_EQ(w.events, c.events);
  EXPECT_EQ(w.shell.openedUrls().size(), c.pagesOpened);
  EXPECT_EQ(w.forced, c.forcedDialogs);
}

// The action is also the test's name, so a new row needs a distinct action made of letters and
// digits. MuteButton and muteButton differ only in case: the first is an action, the second must
// do nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, SettingsActionTest,
    ::testing::Values(ActionCase{"MuteButton", {"tapMusicSettings"}, 0, 0}, ActionCase{"GdprButton", {"tapTermsOfUse"}, 1, 0},
                      // The account's deletion asks first, over the settings: nothing yet.
                      ActionCase{"DeleteAccountButton", {}, 0, 1}, ActionCase{"PrivacyNoticeButton", {"tapPrivacyPolicy"}, 1, 0},
                      ActionCase{"FbButton", {"login"}, 0, 0},
                      // No rating dialog among the templates: nothing at all.
                      ActionCase{"RateButton", {}, 0, 0}, ActionCase{"SupportButton", {"tapSupport"}, 1, 0},
                      ActionCase{"ShirtsButton", {"tapCardDecks"}, 0, 1}, ActionCase{"CopeUserIdButton", {"tapID"}, 0, 0},
                      ActionCase{"SelectLocale", {"tapSelectLanguage"}, 0, 1}, ActionCase{"None", {}, 0, 0},
                      ActionCase{"muteButton", {}, 0, 0}, ActionCase{"CLOSE", {}, 0, 0}),
    [](const auto& info) { return info.param.action.empty() ? std::string("Empty") : info.param.action; });

// Without the pages' addresses, the rating dialog or a player id, the dialog's record names each such
// button with its reason, and the button's action does nothing: no event, no page, nothing copied.
TEST(SettingsActions, WhatTheBuildCannotDoIsNamedWithItsReasonAndItsActionDoesNothing) {
  World w;
  w.services->addresses = SettingsAddresses{};
  w.services->userId = [] { return std::string(); };
  // With a known text in place, an untouched clipboard can be told from one overwritten with the
  // empty id.
  w.shell.SetClipboardText("before");
  SettingsDialogMediator mediator(w.services);
  const SettingsDialogData data = mediator.GetData();
  // Compared as a whole with the dialog's record, so the order of the entries counts as well as
  // the reasons.
  const std::vector<std::pair<SettingsActions, std::string>> expected{
      {SettingsActions::RateButton, "Not in this version"},
      {SettingsActions::SupportButton, "No page in this version"},
      {SettingsActions::GdprButton, "No page in this version"},
      {SettingsActions::PrivacyNoticeButton, "No page in this version"},
      {SettingsActions::DeleteAccountButton, "No page in this version"},
      {SettingsActions::CopeUserIdButton, "No player id yet"}};
  EXPECT_EQ(data.Unavailable, expected);
  for (const auto& [action, reason] : expected) mediator.ActionHandler(EnumName(action));
  EXPECT_TRUE(w.events.empty());
  EXPECT_TRUE(w.shell.openedUrls().empty());
  EXPECT_EQ(w.shell.ClipboardText(), "before");
  // A stored address of the account-deletion page (the server's configuration) makes it usable.
  Preferences::SetString("deleteUrl", "https://pages.test/delete");
  // The record is asked for again from the same mediator: a stored address counts at once, without
  // building a new dialog.
  const SettingsDialogData again = mediator.GetData();
  for (const auto& [action, reason] : again.Unavailable) EXPECT_NE(action, SettingsActions::DeleteAccountButton);
  mediator.ActionHandler("DeleteAccountButton");
  EXPECT_EQ(w.forced, 1) << "the question first";
  EXPECT_TRUE(w.shell.openedUrls().empty());
  // The deletion takes two steps. The button only raises the question; the event and the page both
  // come with the confirmation, as the checks before and after this call show.
  mediator.DeleteAccountConfirmed();
  ASSERT_EQ(w.shell.openedUrls().size(), 1u);
  EXPECT_EQ(w.shell.openedUrls()[0], "https://pages.test/delete");
  EXPECT_EQ(w.events, (std::vector<std::string>{"tapDeleteAccount"}));
}

TEST(SettingsActions, MutingTwiceRestoresTheSoundAndTheLoginSwitchesBothWays) {
  World w;
  SettingsDialogMediator mediator(w.services);
  std::vector<bool> musicOn;
  // Replaced after the mediator was built, which works because both share one services object and
  // the function is looked up when an event is sent. Events without MusicOn are passed over.
  w.services->send = [&](const Corvanta::Analytics::HACustomEvent& e) {
    if (const auto* v = e.Find("MusicOn")) musicOn.push_back(std::get<bool>(*v));
  };
  mediator.ActionHandler("MuteButton");
  // The setting and the dialog's record are opposites: UnMute false means IsMuted true. The event
  // carries the new state, so two taps report false and then true.
  EXPECT_FALSE(w.services->settings->Data().UnMute);
  EXPECT_TRUE(mediator.GetData().IsMuted);
  mediator.ActionHandler("MuteButton");
  EXPECT_TRUE(w.services->settings->Data().UnMute);
  EXPECT_EQ(musicOn, (std::vector<bool>{false, true}));

  std::vector<std::string> names;
  w.services->send = [&](const Corvanta::Analytics::HACustomEvent& e) { names.push_back(e.name()); };
  // The same button works both ways: it logs in when logged out and logs out when logged in, so
  // two taps end where they began.
  mediator.ActionHandler("FbButton");
  EXPECT_TRUE(mediator.GetData().IsFacebookConnected);
  mediator.ActionHandler("FbButton");
  EXPECT_FALSE(mediator.GetData().IsFacebookConnected);
  EXPECT_EQ(names, (std::vector<std::string>{"login", "logout"}));
}

TEST(SettingsActions, TheIdIsCopiedAndTheSupportRequestCarriesTheGameAndThePlayer) {
  World w;
  // The space is there on purpose: it has to arrive in the address as %20.
  w.services->addresses.appVersion = "1.2 beta";
  SettingsDialogMediator mediator(w.services);
  mediator.ActionHandler("CopeUserIdButton");
  EXPECT_EQ(w.shell.ClipboardText(), "player-42");
  mediator.ActionHandler("SupportButton");
  ASSERT_EQ(w.shell.openedUrls().size(), 1u);
  EXPECT_EQ(w.shell.openedUrls()[0],
            "https://support.tillbrook.example.org/hc/en-us/requests/new?hvgt=tb-android&hvgv=1.2%20beta&hvpl=none&hvos=android"
            "&hvpt=0&hvid=player-42");
}

TEST(SettingsActions, StoredAddressesThatAreNotWebPagesAreNeverOpened) {
  World w;
  SettingsDialogMediator mediator(w.services);
  // A changed preference must not make the game open a local file or start a program.
  Preferences::SetString("deleteUrl", "file:///etc/passwd");
  // Confirming without the button opens the page directly. The stored file address is passed over
  // and the deployment's own help page takes its place.
  mediator.DeleteAccountConfirmed();
  ASSERT_EQ(w.shell.openedUrls().size(), 1u);
  EXPECT_EQ(w.shell.openedUrls()[0], w.services->addresses.deleteAccountHelp) << "the default page instead";
  Preferences::SetString("supportUrl", "javascript:alert(1)");
  mediator.ActionHandler("SupportButton");
  ASSERT_EQ(w.shell.openedUrls().size(), 2u);
  // Searching backwards from position 0 can match only at the very start, so this asks whether the
  // address begins with the support desk's.
  EXPECT_EQ(w.shell.openedUrls()[1].rfind(w.services->addresses.supportDesk, 0), 0u);
  // In turn: nothing at all, a scheme without a host, another scheme, a space, a line break, and
  // no scheme.
  for (const char* bad : {"", "http://", "ftp://x", "https://a b", "https://a\nb", "calc.exe"})
    EXPECT_FALSE(Platform::SystemShell::IsWebAddress(bad)) << bad;
  EXPECT_TRUE(Platform::SystemShell::IsWebAddress("https://tillbrook.example.org/x?y=1"));
}

TEST(SettingsActions, OnlySupportedLanguagesAndOwnedCardBacksAreStored) {
  // Not used by name, but it puts the preferences in memory, so the values set below touch no
  // other store.
  World w;
  EXPECT_FALSE(LocaleFromName("xx").has_value());
  EXPECT_EQ(LocaleFromName("ru"), Locale::ru);
  Preferences::SetInt("Locale", 9);
  // The numbers listed run from 0 to 3, so the stored 9 belongs to none of these languages.
  Preferences::SetString("LocalesAvailable", R"({"English":0,"German":1,"French":2,"Russian":3})");
  EXPECT_EQ(LMLocalizationManager::GetSavedLocale(), 0) << "a stored number the game has no texts of reads as English";
  CardBacks backs;
  EXPECT_FALSE(backs.Select("golden"));
  EXPECT_TRUE(backs.Select(CardBacks::kClassic));
  EXPECT_EQ(backs.Current(), CardBacks::kClassic);
}

}  // namespace
