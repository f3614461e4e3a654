// Buttons that keep their promise, in the game as it ships: the consent's and the round menu's
// privacy buttons open our own policy page in the in-app page (over the prompt, which is there again
// once the page is closed), the daily gift's badge on the map opens the gift, and offline the login
// buttons say there is no connection before they are tapped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "app/AppManager.h"
#include "app/PackagedPages.h"
#include "economy/dailygift/ProgressiveDailyManager.h"
#include "game/table/GameSessionModel.h"
#include "map/MapHUD.h"
#include "map/RadevoLevelMapScreen.h"
#include "map/dailygift/ProgressiveDailyDialog.h"
#include "map/dailygift/ProgressiveDailyMapFeature.h"
#include "map/harvest/HarvestMapFeature.h"
#include "platform/render/TextLabel.h"
#include "platform/services/NativeAlert.h"
#include "platform/services/WebView.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "round/endround/RadevoEndGameManager.h"
#include "round/endround/RadevoGameScreen.h"
#include "services/Consent.h"
#include "src/app/AssembledGame.h"
#include "src/app/DailyGiftPlay.h"
#include "src/app/RoundDialogs.h"
#include "ui/settings/SettingsDialog.h"
#include "ui/settings/WebPageSheet.h"

namespace {

using namespace Tillbrook::Game;
using TillbrookTest::AssembledGame;
using TillbrookTest::ButtonNamed;

Corvanta::Privacy::GDPRManager* PlayerPolishConsent() {
  const auto modules = AppManager::GetInheritorsOf<Corvanta::Privacy::GDPRManager>();
  return modules.size() == 1 ? modules.front() : nullptr;
}

// The in-app page while it shows one of our pages.
WebPageSheet* PageShown() {
  AppManager* app = AppManager::Instance();
  auto* pages = app ? app->gameObject().GetComponent<PackagedPages>() : nullptr;
  return pages ? pages->ShownSheet() : nullptr;
}

Platform::Services::WindowAlert* Alert() {
  return PlayerPolishConsent() ? dynamic_cast<Platform::Services::WindowAlert*>(PlayerPolishConsent()->alert()) : nullptr;
}

void TapOn(AssembledGame& game, Platform::SceneObject& object) {
  game.player().TapAt(GamePlayer::ScreenPointOf(*object.GetComponent<Platform::RectTransform>()));
  game.player().Step(3);
}

// The page comes with the policy's title and text, and its Close leaves the game as it was.
void ExpectThePolicyPageAndCloseIt(AssembledGame& game, const std::string& picture) {
  ASSERT_TRUE(game.player().StepUntil([] { return PageShown() && !PageShown()->titleLabel()->text().empty(); }, 60 * 2))
      << "the policy page opens in the game";
  WebPageSheet* page = PageShown();
  EXPECT_EQ(page->Address(), "https://tillbrook.example/privacy");
  EXPECT_EQ(page->webView()->CurrentUrl(), page->Address()) << "loaded by the web view under its address";
  EXPECT_EQ(page->titleLabel()->text(), "Privacy Policy");
  EXPECT_NE(page->textLabel()->text().find("Advertising and analytics services start only after you agree"), std::string::npos)
      << page->textLabel()->text();
  EXPECT_EQ(page->textLabel()->text().find('<'), std::string::npos) << "the page's text, not its markup";
  game.SaveWindow(picture);
  TapOn(game, page->closeButton()->gameObject());
  game.player().Step(5);
  EXPECT_EQ(PageShown(), nullptr) << "Close takes the page away";
}

TEST(AssembledPlayerPolish, ThePrivacyButtonsOfTheConsentAndTheRoundMenuOpenOurPolicyPage) {
  AssembledGame game;
  game.SetWindowed(true);
  game.SetConsentAnswer("");
  ASSERT_TRUE(game.Launch()) << game.windowProblem();
  game.player().Step(120);
  ASSERT_NE(Alert(), nullptr);
  ASSERT_TRUE(Alert()->IsShowing());
  TapOn(game, *Alert()->negativeButton());
  ExpectThePolicyPageAndCloseIt(game, "polish_policy_over_the_consent.png");
  ASSERT_TRUE(game.player().StepUntil([] { return Alert()->IsShowing(); }, 60)) << "the prompt waits under the page";
  EXPECT_FALSE(PlayerPolishConsent()->HasAgreed()) << "reading the policy is no agreement";
  TapOn(game, *Alert()->positiveButton());
  ASSERT_TRUE(game.player().StepUntil([&] { return game.player().Round() && game.player().RoundWaitsForPlayer(); }, 60 * 60));
  EXPECT_TRUE(PlayerPolishConsent()->HasAgreed());

  // The round's menu: its privacy entry asks through the policy notice, whose policy button opens the page.
  RadevoGameScreen* round = game.player().Round();
  Platform::Button* menu = ButtonNamed(round->gameObject(), "MenuButton");
  ASSERT_NE(menu, nullptr);
  TapOn(game, menu->gameObject());
  Platform::Button* privacy = ButtonNamed(round->gameObject(), "Menu_GDPR");
  ASSERT_NE(privacy, nullptr);
  TapOn(game, privacy->gameObject());
  ASSERT_TRUE(game.player().StepUntil([] { return Alert()->IsShowing(); }, 60)) << "the policy notice";
  TapOn(game, *Alert()->negativeButton());
  ExpectThePolicyPageAndCloseIt(game, "polish_policy_from_the_round_menu.png");
  EXPECT_TRUE(game.player().RoundWaitsForPlayer()) << "the round is there as it was";
}

// A returning player is pointed at the play button first, under a veil that takes every other tap;
// a tap on the veil puts the lesson away, as a player would.
void PutTheLessonAway(AssembledGame& game) {
  // The lessons come a moment after the map is at rest, one after another.
  for (int frame = 0; frame < 60 * 6; ++frame) {
    game.player().Step();
    for (auto* b : game.player().Map()->hud()->gameObject().GetComponentsInChildren<Platform::Button>())
      if (b->gameObject().parent() && b->gameObject().parent()->name() == "LightPointer" && b->gameObject().activeInHierarchy()) {
        game.player().TapButton(*b);
        break;
      }
  }
}

#ifdef TILLBROOK_DEV_TOOLS
ProgressiveDailyBadgeContainer* PlayerPolishGiftBadge(AssembledGame& game) {
  RadevoLevelMapScreen* map = game.player().Map();
  RadevoLevelMapHUD* hud = map ? map->hud() : nullptr;
  return hud ? hud->gameObject().GetComponentInChildren<ProgressiveDailyBadgeContainer>(true) : nullptr;
}

ProgressiveDailyDialog* PlayerPolishGiftDialog(AssembledGame& game) {
  return dynamic_cast<ProgressiveDailyDialog*>(game.player().TopDialog());
}

// A new run before its first round: the gift is due, its badge shows but the gift waits for a
// round; a tap on the badge opens it at once.
TEST(AssembledPlayerPolish, TheGiftBadgeOnTheMapOpensTheDailyGift) {
  TillbrookTest::ClockGuard clock;
  AssembledGame game;
  ASSERT_TRUE(game.Start());
  std::shared_ptr<GameSessionModel> session;
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(TillbrookTest::WinARound(game, session));
    ASSERT_TRUE(game.AnswerUntil([&] { return game.player().MapWaitsForPlayer() && !game.player().TopDialog(); }));
  }
  ASSERT_TRUE(game.Restart());
  ASSERT_TRUE(game.AnswerUntil([&] { return game.player().MapWaitsForPlayer() && !game.player().TopDialog(); }));
  PutTheLessonAway(game);
  // The harvest's lesson lets only the harvest through: the player collects it first.
  IMapHarvest* harvest = game.player().Map()->harvest() ? game.player().Map()->harvest()->Harvest() : nullptr;
  if (harvest && harvest->IsHarvestReady() && harvest->HarvestButton()) {
    game.player().TapButton(*harvest->HarvestButton());
    ASSERT_TRUE(game.AnswerUntil([&] { return game.player().MapWaitsForPlayer() && !game.player().TopDialog(); }));
    PutTheLessonAway(game);
    ASSERT_TRUE(game.AnswerUntil([&] { return game.player().MapWaitsForPlayer() && !game.player().TopDialog(); }));
  }
  game.player().Step(60);  // the last dialog's shade has faded
  ProgressiveDailyBadgeContainer* badge = PlayerPolishGiftBadge(game);
  ASSERT_NE(badge, nullptr);
  ASSERT_TRUE(badge->IsShown()) << "today's gift is due";
  EXPECT_EQ(PlayerPolishGiftDialog(game), nullptr) << "by itself it waits for a round";
  ASSERT_NE(badge->button.get(), nullptr);
  ASSERT_TRUE(game.player().TapButton(*badge->button.get()));
  ASSERT_TRUE(game.player().StepUntil(
      [&] {
        ProgressiveDailyDialog* d = PlayerPolishGiftDialog(game);
        return d && !d->IsAppearing();
      },
      60 * 10))
      << "the badge's tap opens the gift";
  EXPECT_EQ(PlayerPolishGiftDialog(game)->data().CurrentDay, 0);
}
#endif

// Offline (no game server named), the login entries of the settings and the map's menu say there is
// no connection on their caption, greyed, before any tap.
TEST(AssembledPlayerPolish, OfflineTheLoginButtonsSayThereIsNoConnectionBeforeTheTap) {
  unsetenv("TILLBROOK_SERVER_URL");
  AssembledGame game;
  game.SetWindowed(true);
  ASSERT_TRUE(game.StartPastTheFirstRound());
  ASSERT_TRUE(game.player().StepUntil([&] { return game.player().MapWaitsForPlayer() && !game.player().TopDialog(); }, 60 * 20));
  PutTheLessonAway(game);
  Platform::SceneObject& hud = game.player().Map()->hud()->gameObject();

  Platform::Button* menu = ButtonNamed(hud, "MenuButton");
  ASSERT_NE(menu, nullptr);
  game.player().TapButton(*menu);
  game.player().Step(5);
  Platform::SceneObject* panel = hud.Find("MenuPanel");
  ASSERT_NE(panel, nullptr);
  Platform::Button* login = nullptr;
  for (auto* b : panel->GetComponentsInChildren<Platform::Button>())
    if (b->gameObject().name() == "Menu_FBLogin" && b->gameObject().activeInHierarchy()) login = b;
  ASSERT_NE(login, nullptr) << "a player without an account is offered the login";
  EXPECT_FALSE(login->IsInteractable()) << "greyed: it cannot work now";
  auto* caption = login->gameObject().GetComponentInChildren<Platform::TextLabel>();
  ASSERT_NE(caption, nullptr);
  EXPECT_NE(caption->PlainText().find("No connection"), std::string::npos) << caption->PlainText();
  game.SaveWindow("polish_offline_login_in_the_menu.png");
  game.player().TapButton(*menu);
  game.player().Step(5);

  Platform::Button* settingsButton = ButtonNamed(hud, "SettingsButton");
  ASSERT_NE(settingsButton, nullptr);
  game.player().TapButton(*settingsButton);
  auto* settings = dynamic_cast<SettingsDialog*>(TillbrookTest::WaitForDialog(game.player(), "SettingsDialog"));
  ASSERT_NE(settings, nullptr);
  game.player().Step(30);
  Platform::Button* settingsLogin = nullptr;
  for (auto* b : settings->gameObject().GetComponentsInChildren<Platform::Button>())
    if (b->gameObject().name() == "Button_FbButton" && b->gameObject().activeInHierarchy()) settingsLogin = b;
  ASSERT_NE(settingsLogin, nullptr);
  EXPECT_FALSE(settingsLogin->IsInteractable());
  auto* settingsCaption = settingsLogin->gameObject().GetComponentInChildren<Platform::TextLabel>();
  ASSERT_NE(settingsCaption, nullptr);
  EXPECT_NE(settingsCaption->PlainText().find("No connection"), std::string::npos) << settingsCaption->PlainText();
  game.SaveWindow("polish_offline_login_in_the_settings.png");

  // The settings' privacy entry opens the same page of our own.
  Platform::Button* privacy = ButtonNamed(settings->gameObject(), "Button_PrivacyNoticeButton");
  ASSERT_NE(privacy, nullptr) << "usable: the page is packaged";
  game.player().TapButton(*privacy);
  ASSERT_TRUE(game.player().StepUntil([] { return PageShown() != nullptr; }, 60));
  EXPECT_EQ(PageShown()->Address(), "https://tillbrook.example/privacy");
}

}  // namespace
