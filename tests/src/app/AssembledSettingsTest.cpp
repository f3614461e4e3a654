// The settings dialog and the map's menu in the game as it ships: reached from the map by taps,
// each setting changed, its event sent, its state stored and read back after a restart.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "RoundDialogs.h"
#ifdef TB_HAVE_STANDIN
#include "StandInServer.h"
#include "server/standin/GameServerStandIn.h"
#endif
#include "accounts/SocialLoginDialogs.h"
#include "app/AppManager.h"
#include "app/PackagedPages.h"
#include "core/Preferences.h"
#include "data/UserProfileData.h"
#include "map/MapHUD.h"
#include "map/RadevoLevelMapScreen.h"
#include "map/cosmetics/ShirtsDialog.h"
#include "platform/engine/Engine.h"
#include "platform/render/TextLabel.h"
#include "platform/services/SystemShell.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "round/endround/RadevoEndGameManager.h"
#include "round/endround/RadevoGameScreen.h"
#include "services/BaseAnalyticsManager.h"
#include "services/SupportDesk.h"
#include "src/app/AssembledGame.h"
#include "tutorial/Narrative.h"
#include "ui/framework/DialogsManager.h"
#include "ui/framework/StandardDialogs.h"
#include "ui/settings/AppRaterDialog.h"
#include "ui/settings/SettingsChoices.h"
#include "ui/settings/SettingsDialog.h"
#include "ui/settings/WebPageSheet.h"

namespace {

using namespace Tillbrook::Game;
using TillbrookTest::AssembledGame;

#ifdef TILLBROOK_DEV_TOOLS

bool MapReady(AssembledGame& game) {
  RadevoLevelMapScreen* map = game.player().Map();
  return map && map->Initialized() && map->map() && map->hud() && !map->hud()->ButtonsLocked();
}

BaseDialog* Current();

bool WinTheFirstRound(AssembledGame& game) {
  auto waits = [&] { return game.player().Round() && game.player().RoundWaitsForPlayer(); };
  if (!game.player().StepUntil(waits, 60 * 60)) return false;
  game.player().Round()->endGameManager()->TestEndGame(true, false);
  if (!game.PlayUntilMap() || !game.player().StepUntil([&] { return MapReady(game); }, 60 * 10)) return false;
  // The welcome story and the play button's tip come first after the first round.
  return game.AnswerStartDialogs();
}

BaseDialog* Current() {
  auto* dialogs = AppManager::dialogsManager.get();
  return dialogs ? dialogs->GetCurrentDialog() : nullptr;
}

template <class T>
T* SettingsShown(AssembledGame& game) {
  T* found = nullptr;
  game.player().StepUntil(
      [&] {
        found = dynamic_cast<T*>(Current());
        return found && !found->IsAppearing();
      },
      60 * 3);
  return found;
}

// The active button of that object name under `root`.
Platform::Button* ShownButtonNamed(Platform::SceneObject& root, const std::string& name) {
  for (auto* b : root.GetComponentsInChildren<Platform::Button>())
    if (b->gameObject().name() == name && b->gameObject().activeInHierarchy()) return b;
  return nullptr;
}

// The button is the topmost thing under its own centre (no cover or dialog over it).
bool Topmost(Platform::SceneObject& root, const std::string& name) {
  Platform::Button* b = ShownButtonNamed(root, name);
  if (!b) return false;
  const auto hits = Platform::EventSystem::Current().RaycastUi(
      Tillbrook::Game::GamePlayer::ScreenPointOf(*b->gameObject().GetComponent<Platform::RectTransform>()));
  return !hits.empty() && hits.front().object == &b->gameObject();
}

bool Tap(AssembledGame& game, Platform::SceneObject& root, const std::string& name) {
  Platform::Button* b = ShownButtonNamed(root, name);
  if (!b) return false;
  game.player().TapButton(*b);
  game.player().Step(3);
  return true;
}

std::string SettingsText(const Platform::Handle<Platform::TextLabel>& label) {
  const auto* l = label.get();
  return l ? l->text() : std::string();
}

TEST(AssembledSettings, ThePlayerChangesEverySettingFromTheMapAndFindsItAgainAfterARestart) {
#ifndef TB_HAVE_STANDIN
  GTEST_SKIP() << "the login links the device through the game server";
#else
  // The login links the device through the game server.
  TillbrookTest::StandInServer standIn;
#endif
  AssembledGame game;
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(WinTheFirstRound(game));
  auto* shell = dynamic_cast<Platform::HeadlessSystemShell*>(&Platform::SystemShell::Current());
  ASSERT_NE(shell, nullptr) << "a headless run keeps the clipboard and the browser in memory";
  std::vector<std::pair<std::string, std::string>> events;  // name, MusicOn or DecksAvailable
  const auto sub = AppManager::analyticsManager.get()->eventLogged.Add([&](const Corvanta::Analytics::HACustomEvent& e) {
    std::string value;
    if (const auto* v = e.Find("MusicOn")) value = std::get<bool>(*v) ? "true" : "false";
    if (const auto* v = e.Find("DecksAvailable")) value = std::to_string(std::get<int64_t>(*v));
    events.emplace_back(e.name(), value);
  });
  auto sent = [&](const std::string& name) {
    for (const auto& [n, v] : events)
      if (n == name) return true;
    return false;
  };

  // A deployment that knows its pages, and a player the server has given an id.
  SettingsAddresses& addresses = SettingsServices::Default()->addresses;
  addresses.termsOfUse = "https://pages.test/terms";
  addresses.privacyPolicy = "https://pages.test/privacy";
  addresses.deleteAccountHelp = "https://pages.test/delete";
  addresses.supportDesk = "https://desk.test";
  game.Profile()->SetUserId("player-42");

  Platform::SceneObject& hud = game.player().Map()->hud()->gameObject();
  ASSERT_TRUE(game.player().StepUntil([&] { return Topmost(hud, "SettingsButton"); }, 60 * 5))
      << "the settings button shows over the map once the loading cover has gone";
  ASSERT_TRUE(Tap(game, hud, "SettingsButton"));
  SettingsDialog* settings = SettingsShown<SettingsDialog>(game);
  ASSERT_NE(settings, nullptr) << "the settings button opens the settings";
  Platform::SceneObject& view = settings->gameObject();
  EXPECT_EQ(SettingsText(settings->UserIdText), "Player id: player-42");
  EXPECT_TRUE(settings->MusicIcon.get()->activeSelf());
  EXPECT_NE(SettingsText(settings->UserIdText).find(game.Profile()->UserId()), std::string::npos);
  EXPECT_EQ(SettingsText(settings->FbConnectionStatus), "Not connected");
  EXPECT_EQ(SettingsText(settings->LocaleText), "English");

  // Sound off: stored, the muted icon, the event with MusicOn false.
  ASSERT_TRUE(Tap(game, view, "Button_MuteButton"));
  EXPECT_EQ(Preferences::GetString("Settings"), R"({"UnMute":false,"MusicEnabled":true,"SoundFxEnabled":true})");
  EXPECT_TRUE(settings->MutedIcon.get()->activeSelf());
  EXPECT_FALSE(settings->MusicIcon.get()->activeSelf());
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back(), (std::pair<std::string, std::string>{"tapMusicSettings", "false"}));

  // The id goes to the clipboard and the hint shows.
  ASSERT_TRUE(Tap(game, view, "Button_CopeUserIdButton"));
  EXPECT_EQ(shell->ClipboardText(), game.Profile()->UserId());
  EXPECT_TRUE(settings->IsHintShowing());
  EXPECT_TRUE(sent("tapID"));

  // Pages in the browser: support (a new request), terms, privacy, account deletion.
  const size_t opened = shell->openedUrls().size();
  for (const char* button :
       {"Button_SupportButton", "Button_GdprButton", "Button_PrivacyNoticeButton", "Button_DeleteAccountButton"})
    ASSERT_TRUE(Tap(game, view, button)) << button;
  // The account's deletion asks first; the player's yes opens its page.
  ASSERT_EQ(shell->openedUrls().size(), opened + 3);
  EXPECT_FALSE(sent("tapDeleteAccount")) << "nothing before the yes";
  ASSERT_NE(TillbrookTest::WaitForDialog(game.player(), "QuestionDialog"), nullptr);
  ASSERT_TRUE(TillbrookTest::TapDialogAction(game.player(), "YES"));
  ASSERT_TRUE(game.player().StepUntil([&] { return SettingsShown<SettingsDialog>(game) == settings; }, 60 * 5));
  ASSERT_EQ(shell->openedUrls().size(), opened + 4);
  EXPECT_NE(shell->openedUrls()[opened].find("/requests/new?"), std::string::npos);
  for (const char* name : {"tapSupport", "tapTermsOfUse", "tapPrivacyPolicy", "tapDeleteAccount"})
    EXPECT_TRUE(sent(name)) << name;

  // The login: the network's offer over the settings, answered; the network's stand-in logs the
  // player in and the game server links the device; the settings say so.
  ASSERT_TRUE(Tap(game, view, "Button_FbButton"));
  EXPECT_TRUE(sent("login"));
  ASSERT_NE(TillbrookTest::WaitForDialog(game.player(), FBLoginDialog::kClassName), nullptr);
  ASSERT_TRUE(TillbrookTest::TapDialogAction(game.player(), "YES"));
  ASSERT_TRUE(
      TillbrookTest::StepInRealTimeUntil(game, [&] { return SettingsText(settings->FbConnectionStatus) == "Connected"; }));
  // The link's reward for a first login, collected; the settings come back.
  ASSERT_NE(TillbrookTest::WaitForDialog(game.player(), FBRewardDialog::kClassName), nullptr);
  ASSERT_TRUE(TillbrookTest::TapDialogAction(game.player(), "COLLECT"));
  ASSERT_TRUE(game.player().StepUntil([&] { return SettingsShown<SettingsDialog>(game) == settings; }, 60 * 5));
  EXPECT_TRUE(settings->FacebookLogout.get()->activeSelf());

  // The card backs: the one the player owns is worn; the settings come back.
  ASSERT_TRUE(Tap(game, view, "Button_ShirtsButton"));
  EXPECT_NE(std::find(events.begin(), events.end(), std::pair<std::string, std::string>{"tapCardDecks", "1"}), events.end())
      << "one card back owned";
  ShirtsDialog* backs = SettingsShown<ShirtsDialog>(game);
  ASSERT_NE(backs, nullptr);
  EXPECT_EQ(backs->gridElements().at("default").get()->state(), ShirtState::Selected);
  ASSERT_TRUE(Tap(game, backs->gameObject(), "Button_CLOSE"));
  ASSERT_EQ(SettingsShown<SettingsDialog>(game), settings) << "the settings show again after the card backs";

  // The language: German chosen in the language dialog, shown by the settings when they return.
  ASSERT_TRUE(Tap(game, view, "Button_SelectLocale"));
  EXPECT_TRUE(sent("tapSelectLanguage"));
  LocalizationDialog* locales = SettingsShown<LocalizationDialog>(game);
  ASSERT_NE(locales, nullptr);
  ASSERT_TRUE(Tap(game, locales->gameObject(), "Option1"));
  ASSERT_EQ(SettingsShown<SettingsDialog>(game), settings);
  EXPECT_EQ(SettingsText(settings->LocaleText), "Deutsch") << "refreshed with the forced dialog's result";
  EXPECT_EQ(Preferences::GetInt("Locale", -1), 1);
  // The settings' own labels and the map's button, live all the while, speak German at once.
  const Platform::SceneObject* title = view.Find("Panel") ? view.Find("Panel")->Find("Title") : nullptr;
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->GetComponent<Platform::TextLabel>()->text(), "Einstellungen");
  EXPECT_EQ(SettingsText(settings->FbConnectionStatus), "Verbunden");
  const Platform::SceneObject* mapButton = hud.Find("SettingsButton");
  ASSERT_NE(mapButton, nullptr);
  EXPECT_EQ(mapButton->GetComponentInChildren<Platform::TextLabel>()->text(), "Einstellungen");

  ASSERT_TRUE(Tap(game, view, "Button_CLOSE"));
  ASSERT_TRUE(game.player().StepUntil([] { return Current() == nullptr; }, 60 * 3));

  // The map's menu: the sound entry switches the sound back on; quitting asks first.
  ASSERT_TRUE(game.player().StepUntil([&] { return Topmost(hud, "MenuButton"); }, 60 * 5));
  ASSERT_TRUE(Tap(game, hud, "MenuButton"));
  Platform::SceneObject* panel = hud.Find("MenuPanel");
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(ShownButtonNamed(*panel, "Menu_FBLogin"), nullptr) << "a connected player is offered the logout";
  EXPECT_NE(ShownButtonNamed(*panel, "Menu_FBLogout"), nullptr);
  ASSERT_TRUE(Tap(game, *panel, "Menu_Sound"));
  EXPECT_EQ(Preferences::GetString("Settings"), R"({"UnMute":true,"MusicEnabled":true,"SoundFxEnabled":true})");
  EXPECT_FALSE(panel->activeSelf()) << "an entry closes the menu";
  ASSERT_TRUE(Tap(game, hud, "MenuButton"));
  ASSERT_TRUE(Tap(game, *panel, "Menu_Exit"));
  auto* question = SettingsShown<QuestionDialog>(game);
  ASSERT_NE(question, nullptr) << "quitting asks first";
  ASSERT_TRUE(Tap(game, question->gameObject(), "Button_NO"));
  game.player().Step(30);
  EXPECT_FALSE(game.engine().QuitRequested()) << "declining keeps the game running";
  ASSERT_TRUE(Tap(game, hud, "MenuButton"));
  ASSERT_TRUE(Tap(game, *panel, "Menu_Exit"));
  question = SettingsShown<QuestionDialog>(game);
  ASSERT_NE(question, nullptr);
  ASSERT_TRUE(Tap(game, question->gameObject(), "Button_YES"));
  EXPECT_TRUE(game.engine().QuitRequested()) << "accepting quits the game";

  AppManager::analyticsManager.get()->eventLogged.Remove(sub);

  // After a restart: the sound, the language and the login as the player left them.
  ASSERT_TRUE(game.Restart());
  ASSERT_TRUE(game.player().StepUntil([&] { return MapReady(game); }, 60 * 10));
  ASSERT_TRUE(game.AnswerStartDialogs());
  ASSERT_TRUE(
      game.player().StepUntil([&] { return Topmost(game.player().Map()->hud()->gameObject(), "SettingsButton"); }, 60 * 5));
  ASSERT_TRUE(Tap(game, game.player().Map()->hud()->gameObject(), "SettingsButton"));
  settings = SettingsShown<SettingsDialog>(game);
  ASSERT_NE(settings, nullptr);
  EXPECT_TRUE(settings->MusicIcon.get()->activeSelf());
  EXPECT_EQ(SettingsText(settings->LocaleText), "Deutsch");
  EXPECT_EQ(SettingsText(settings->FbConnectionStatus), "Verbunden") << "in the language chosen before the restart";
}

// What this build cannot do says so: without the pages' addresses, the rating dialog and a player
// id, their buttons are greyed with the reason under their caption, and a tap on them does nothing
// (no page, no event, nothing copied). A stored support address brings the support button back.
#ifdef TB_HAVE_STANDIN
// A first start whose registration completes after the player's records were loaded: the support
// desk and the support request learn the player's id as the registration gives it.
TEST(AssembledSettings, ARegistrationAfterTheStartGivesTheSupportRequestThePlayersId) {
  TillbrookTest::StandInServer standIn;
  standIn.server.SetSummary(
      {{"actions", {{{"action", "ClientVersions"}, {"data", {{"minVersion", "0.0.1"}, {"supportUrl", "https://desk.test/"}}}}}}});
  standIn.server.InjectFault("register", GameServerStandIn::Fault{GameServerStandIn::FaultKind::Delay, 200, "", 1500});
  AssembledGame game;
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(game.Profile()->UserId().empty()) << "the registration came before the records' load";
  ASSERT_TRUE(TillbrookTest::StepInRealTimeUntil(game, [] { return !Preferences::GetString("UserId", "").empty(); }));
  const std::string id = Preferences::GetString("UserId", "");
  EXPECT_EQ(Corvanta::Support::DeskHelper::UserId(), id);

  ASSERT_TRUE(WinTheFirstRound(game));
  auto* shell = dynamic_cast<Platform::HeadlessSystemShell*>(&Platform::SystemShell::Current());
  ASSERT_NE(shell, nullptr);
  Platform::SceneObject& hud = game.player().Map()->hud()->gameObject();
  ASSERT_TRUE(game.player().StepUntil([&] { return Topmost(hud, "SettingsButton"); }, 60 * 5));
  ASSERT_TRUE(Tap(game, hud, "SettingsButton"));
  SettingsDialog* settings = SettingsShown<SettingsDialog>(game);
  ASSERT_NE(settings, nullptr);
  const size_t opened = shell->openedUrls().size();
  ASSERT_TRUE(Tap(game, settings->gameObject(), "Button_SupportButton"));
  ASSERT_EQ(shell->openedUrls().size(), opened + 1);
  const std::string link = shell->openedUrls().back();
  EXPECT_EQ(link.rfind("https://desk.test/", 0), 0u) << link;
  EXPECT_NE(link.find("&hvid=" + id), std::string::npos) << link;
}
#endif

TEST(AssembledSettings, TheBuildsOwnPagesOpenInTheGameAndWhatItCannotDoIsShownDisabledWithItsReason) {
  AssembledGame game;
  ASSERT_TRUE(game.Start());
  ASSERT_TRUE(WinTheFirstRound(game));
  auto* shell = dynamic_cast<Platform::HeadlessSystemShell*>(&Platform::SystemShell::Current());
  ASSERT_NE(shell, nullptr);
  shell->SetClipboardText("before");
  std::vector<std::string> events;
  const auto sub = AppManager::analyticsManager.get()->eventLogged.Add(
      [&](const Corvanta::Analytics::HACustomEvent& e) { events.push_back(e.name()); });
  const size_t opened = shell->openedUrls().size();
  auto* pages = AppManager::Instance()->gameObject().GetComponent<PackagedPages>();
  ASSERT_NE(pages, nullptr);

  Platform::SceneObject& hud = game.player().Map()->hud()->gameObject();
  ASSERT_TRUE(game.player().StepUntil([&] { return Topmost(hud, "SettingsButton"); }, 60 * 5));
  ASSERT_TRUE(Tap(game, hud, "SettingsButton"));
  SettingsDialog* settings = SettingsShown<SettingsDialog>(game);
  ASSERT_NE(settings, nullptr);
  EXPECT_EQ(SettingsText(settings->UserIdText), "Player id: none yet");
  // The support form, the terms and the account's deletion are pages the game ships: each opens in
  // the in-app page, with its event; the deletion after the player's yes.
  const struct {
    const char* button;
    const char* address;  // what the page's address starts with
    const char* event;
    bool asks;
  } kPages[] = {{"Button_SupportButton", "https://support.tillbrook.example/hc/en-us/requests/new?", "tapSupport", false},
                {"Button_GdprButton", "https://tillbrook.example/terms", "tapTermsOfUse", false},
                {"Button_DeleteAccountButton", "https://tillbrook.example/delete-account", "tapDeleteAccount", true}};
  for (const auto& c : kPages) {
    Platform::Button* b = ShownButtonNamed(settings->gameObject(), c.button);
    ASSERT_NE(b, nullptr) << c.button;
    EXPECT_TRUE(b->IsInteractable()) << c.button;
    ASSERT_TRUE(Tap(game, settings->gameObject(), c.button));
    if (c.asks) {
      EXPECT_EQ(pages->ShownSheet(), nullptr) << c.button << " asks first";
      EXPECT_EQ(std::count(events.begin(), events.end(), c.event), 0) << "nothing sent before the yes";
      ASSERT_NE(TillbrookTest::WaitForDialog(game.player(), "QuestionDialog"), nullptr);
      ASSERT_TRUE(TillbrookTest::TapDialogAction(game.player(), "YES"));
    }
    ASSERT_TRUE(game.player().StepUntil([&] { return pages->ShownSheet() != nullptr; }, 60 * 3)) << c.button;
    EXPECT_EQ(pages->ShownSheet()->Address().rfind(c.address, 0), 0u) << pages->ShownSheet()->Address();
    ASSERT_NE(pages->ShownSheet()->textLabel(), nullptr);
    EXPECT_FALSE(pages->ShownSheet()->textLabel()->text().empty()) << c.button << ": the page's text shows";
    EXPECT_EQ(std::count(events.begin(), events.end(), c.event), 1) << c.event;
    pages->ShownSheet()->Close();
    game.player().Step(5);
    settings = SettingsShown<SettingsDialog>(game);
    ASSERT_NE(settings, nullptr) << "back to the settings after " << c.button;
  }
  // A player without an id has nothing to copy: the button says so and does nothing.
  {
    Platform::Button* b = ShownButtonNamed(settings->gameObject(), "Button_CopeUserIdButton");
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->IsInteractable());
    const auto* label = b->gameObject().GetComponentInChildren<Platform::TextLabel>();
    ASSERT_NE(label, nullptr);
    EXPECT_NE(label->text().find("No player id yet"), std::string::npos) << label->text();
    const size_t sentBefore = events.size();
    ASSERT_TRUE(Tap(game, settings->gameObject(), "Button_CopeUserIdButton"));
    EXPECT_EQ(events.size(), sentBefore) << "sends nothing";
  }
  EXPECT_EQ(shell->openedUrls().size(), opened) << "no page went to the browser";
  EXPECT_EQ(shell->ClipboardText(), "before") << "nothing copied";
  EXPECT_FALSE(settings->IsHintShowing());
  // The rate button opens the rater's dialog over the settings, by the player's choice: no test of
  // the rater's rules stops it offline.
  ASSERT_TRUE(Tap(game, settings->gameObject(), "Button_RateButton"));
  ASSERT_TRUE(game.player().StepUntil([&] { return SettingsShown<AppRaterDialog>(game) != nullptr; }, 60 * 3));
  ASSERT_TRUE(TillbrookTest::TapDialogAction(game.player(), "CLOSE"));
  ASSERT_TRUE(game.player().StepUntil([&] { return SettingsShown<SettingsDialog>(game) != nullptr; }, 60 * 3))
      << "back to the settings";
  settings = SettingsShown<SettingsDialog>(game);
  ASSERT_TRUE(Tap(game, settings->gameObject(), "Button_CLOSE"));
  ASSERT_TRUE(game.player().StepUntil([] { return Current() == nullptr; }, 60 * 3));

  // The map's menu: the support entry alike; the privacy entry opens the page of our own, in the game.
  ASSERT_TRUE(game.player().StepUntil([&] { return Topmost(hud, "MenuButton"); }, 60 * 5));
  ASSERT_TRUE(Tap(game, hud, "MenuButton"));
  Platform::SceneObject* panel = hud.Find("MenuPanel");
  ASSERT_NE(panel, nullptr);
  Platform::Button* supportEntry = ShownButtonNamed(*panel, "Menu_Support");
  ASSERT_NE(supportEntry, nullptr);
  EXPECT_TRUE(supportEntry->IsInteractable());
  ASSERT_TRUE(Tap(game, *panel, "Menu_Support"));
  ASSERT_TRUE(pages->ShownSheet());
  EXPECT_EQ(pages->ShownSheet()->Address().rfind("https://support.tillbrook.example/", 0), 0u);
  pages->ShownSheet()->Close();
  game.player().Step(5);
  if (!panel->activeSelf()) {
    ASSERT_TRUE(Tap(game, hud, "MenuButton"));
  }
  ASSERT_TRUE(Tap(game, *panel, "Menu_GDPR"));
  ASSERT_TRUE(pages && pages->ShownSheet());
  EXPECT_EQ(pages->ShownSheet()->Address(), "https://tillbrook.example/privacy");
  pages->ShownSheet()->Close();
  EXPECT_EQ(shell->openedUrls().size(), opened) << "no page went to the browser";
  if (panel->activeSelf()) {
    ASSERT_TRUE(Tap(game, hud, "MenuButton"));  // the menu is put away
  }
  game.player().Step(10);

  // A support address stored by the server's configuration: the support button goes to that desk, in the browser.
  Preferences::SetString(SettingsAddresses::kSupportUrlKey, "https://desk.test");
  ASSERT_TRUE(game.player().StepUntil([&] { return Topmost(hud, "SettingsButton"); }, 60 * 5));
  ASSERT_TRUE(Tap(game, hud, "SettingsButton"));
  settings = SettingsShown<SettingsDialog>(game);
  ASSERT_NE(settings, nullptr);
  Platform::Button* support = ShownButtonNamed(settings->gameObject(), "Button_SupportButton");
  ASSERT_NE(support, nullptr);
  EXPECT_TRUE(support->IsInteractable());
  EXPECT_EQ(support->gameObject().GetComponentInChildren<Platform::TextLabel>()->text(), "Support");
  ASSERT_TRUE(Tap(game, settings->gameObject(), "Button_SupportButton"));
  ASSERT_EQ(shell->openedUrls().size(), opened + 1);
  EXPECT_EQ(shell->openedUrls().back().rfind("https://desk.test/", 0), 0u);
  AppManager::analyticsManager.get()->eventLogged.Remove(sub);
}

#endif

}  // namespace
