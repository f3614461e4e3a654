// The consent prompt against the device alert's stand-in: it holds the module's start until the
// player agrees, the policy button brings the prompt back, and an answer once given is kept.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/services/NativeAlert.h"
#include "services/Consent.h"
#include "src/core/AppTestSupport.h"

namespace {
using Corvanta::Privacy::GDPRManager;
using Platform::Services::AlertOutcome;
using Platform::Services::ScriptedAlert;

// Fixture for one app run. The callbacks handed to the component capture this, so the object must
// stay where it was built, and the destructor destroys the scene tree first, while events, opened
// and language still exist.
struct ConsentWorld {
  AppTest::World world;
  std::shared_ptr<Platform::SceneObject> root = Platform::SceneObject::Create("App");
  std::shared_ptr<ScriptedAlert> alert;
  std::vector<std::string> events;
  std::vector<std::string> opened;
  std::string language = "de";

  // The script lists the player's answers in order. Once it is used up, the next prompt stays open
  // until a test calls Answer. No frame runs in here, so the caller decides how far Init gets.
  GDPRManager& Start(std::deque<AlertOutcome> script) {
    alert = std::make_shared<ScriptedAlert>(std::move(script), true);
    auto* consent = root->AddComponent<GDPRManager>();
    GDPRManager::Services s;
    s.alert = alert;
    s.savedLocale = [this] { return language; };
    s.openUrl = [this](const std::string& url) { opened.push_back(url); };
    s.send = [this](const Corvanta::Analytics::HACustomEvent& e) { events.push_back(e.name()); };
    s.privacyPolicyUrl = "https://tillbrook.example/privacy";
    consent->Configure(std::move(s));
    consent->SetTexts({{"en", "Notice"}, {"de", "Hinweis"}}, {{"en", "Please agree"}}, {{"en", "Policy"}, {"de", "Datenschutz"}});
    consent->StartRoutine(consent->Init());
    return *consent;
  }
  ~ConsentWorld() { Platform::SceneObject::Destroy(root.get()); }
};

TEST(GDPRManager, ThePromptHoldsTheStartUntilAgreedAndThePolicyButtonBringsItBack) {
  ConsentWorld w;
  // One scripted answer: the first prompt gets the policy button, and the second finds the script
  // empty and waits.
  GDPRManager& consent = w.Start({AlertOutcome::Negative});
  w.world.Step(30);
  EXPECT_FALSE(consent.IsInitialized()) << "the player has not agreed";
  EXPECT_FALSE(consent.HasAgreed());
  ASSERT_EQ(w.alert->shown().size(), 2u) << "the policy button brings the prompt back";
  EXPECT_EQ(w.opened, std::vector<std::string>{"https://tillbrook.example/privacy"});
  // German where there is German, English where not; the agreeing button is always "Ok".
  const auto& prompt = w.alert->shown().back();
  EXPECT_EQ(prompt.title, "Hinweis");
  EXPECT_EQ(prompt.message, "Please agree");
  EXPECT_EQ(prompt.positive, "Ok");
  EXPECT_EQ(prompt.negative, "Datenschutz");

  ASSERT_TRUE(w.alert->Answer(AlertOutcome::Positive));
  w.world.Step(2);
  EXPECT_TRUE(consent.IsInitialized());
  EXPECT_TRUE(consent.HasAgreed());
  EXPECT_EQ(consent.SharedUserId("player-42"), "player-42");
  EXPECT_EQ(w.world.prefs->GetInt(GDPRManager::PRIVACY_POLICY, 0), 1);
  // The prompt came up twice but "shown" is sent once; "learn" stands for the press on the policy
  // button.
  EXPECT_EQ(w.events, (std::vector<std::string>{"shown", "learn", "agreed"}));
}

TEST(GDPRManager, BeforeTheAnswerTheIdIsKeptBackAndOnceAgreedNothingIsAskedAgain) {
  {
    ConsentWorld w;
    GDPRManager& consent = w.Start({});
    w.world.Step(5);
    EXPECT_EQ(consent.SharedUserId("player-42"), "");
    w.alert->Answer(AlertOutcome::Dismissed);  // dismissing is not agreeing
    // The start is still held after thirty frames, yet a later Positive is accepted, so a
    // dismissal does not use up the question.
    w.world.Step(30);
    EXPECT_FALSE(consent.IsInitialized());
    w.alert->Answer(AlertOutcome::Positive);
    w.world.Step(2);
    EXPECT_TRUE(consent.IsInitialized());
  }
  ConsentWorld again;
  // The stored 1 must be there before Start, because Init reads it. With no answer scripted, a
  // prompt raised here would stay in shown() and hold the start.
  again.world.prefs->SetInt(GDPRManager::PRIVACY_POLICY, 1);
  GDPRManager& consent = again.Start({});
  again.world.Step(2);
  EXPECT_TRUE(consent.IsInitialized());
  EXPECT_TRUE(again.alert->shown().empty());
  EXPECT_TRUE(again.events.empty());
}

}  // namespace
