// The invite event against the stand-in game server over real HTTP: an inviter's share carries its
// link, the invitee reaches the goal and is registered under the inviter's key, and the inviter
// collects the stage chest of that friend; a refused registration is tried again, a lost level is
// no step toward the goal, and a friends' count out of range is not taken. The stages' rows and
// chests, and the welcome bonus's reminders as the clock moves.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/GameConfig.h"
#include "core/Preferences.h"
#include "core/StringUtils.h"
#include "data/UserProfileData.h"
#include "economy/AccountantManager.h"
#include "events/viral/InviteManagers.h"
#include "events/viral/ViralConfig.h"
#include "events/viral/ViralEvent.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/services/ShareSheet.h"
#include "server/BackendServerStarter.h"
#include "server/standin/GameServerStandIn.h"
#include "services/analytics/AnalyticsEvent.h"
#include "services/summary/BundlesSummaryManager.h"
#include "src/RealTime.h"

namespace Tillbrook::Game {
namespace {
using Corvanta::Core::Summary::BundlesSummaryManager;
using Fault = GameServerStandIn::Fault;
using FaultKind = GameServerStandIn::FaultKind;

RewardData Coins(int32_t n) { return {RewardTypes::coins, n, {}}; }

// Rewards are numbered so that the amount names its place: row r, stage s pays 100 x (r + 1) + s
// coins, thus 202 for row 1, stage 2. The goal is five levels and the welcome bonus 300 coins.
std::shared_ptr<ViralConfig> Config(int32_t stages, int32_t rows) {
  auto c = std::make_shared<ViralConfig>();
  c->StagesAmount = stages;
  c->Requirements.Levels = 5;
  c->WelcomeFriendRewards = {Coins(300)};
  c->NotificationHours = {10, 20};
  for (int32_t r = 0; r < rows; ++r) {
    RewardPacks row;
    for (int32_t s = 0; s < stages; ++s) row.Pack.push_back({s + 1, 0, {Coins(100 * (r + 1) + s)}});
    c->ProgressRewards.push_back(row);
  }
  return c;
}

// One install of the game: its preferences, its server modules against the stand-in, its profile
// and ledger. Only one install's preferences are in use at a time (Use()).
struct Install {
  std::shared_ptr<MemoryPreferencesStore> prefs = std::make_shared<MemoryPreferencesStore>();
  std::shared_ptr<Platform::SceneObject> root = Platform::SceneObject::Create("AppManager");
  // The three pointers are null until Rig::Start() adds the components to root, which must outlive
  // their use.
  BackendServerStarter* starter = nullptr;
  BundlesSummaryManager* summary = nullptr;
  AccountantManager* ledger = nullptr;
  std::shared_ptr<UserProfileData> profile = std::make_shared<UserProfileData>();
  std::shared_ptr<Platform::Share::ShareSheetStandIn> share = std::make_shared<Platform::Share::ShareSheetStandIn>();
  std::shared_ptr<Platform::Event<const std::string&>> conversion = std::make_shared<Platform::Event<const std::string&>>();
  std::string storedConversion;
  std::vector<std::string> events;

  // The store in use is shared by the whole process, so a test that goes back to another install
  // has to call this first.
  void Use() const { Preferences::Use(prefs); }
  // To be called after Rig::Start(), as the summary and the ledger are taken as they are at that
  // moment. The profile, server and stored conversion are asked for through lambdas on this
  // install, which therefore must outlive the managers built from them.
  ViralServices Services() {
    ViralServices s;
    s.summary = Platform::SceneObject::HandleOf(summary);
    s.server = [this] { return starter->backendServer(); };
    s.profile = [this] { return profile; };
    s.share = share;
    s.conversion = conversion;
    s.storedConversion = [this] { return storedConversion; };
    s.rewards = RewardServices().WithLedger(ledger);
    s.send = [this](const Corvanta::Analytics::HACustomEvent& e) { events.push_back(e.name()); };
    return s;
  }
};

struct Rig {
  Platform::Engine engine;
  std::string key = GameServerStandIn::NewTestKey();
  GameServerStandIn standIn{{key, "", "", true}};
  std::unique_ptr<Platform::RoutineHost> host;

  Rig() {
    // Only the share message has a text; its {0} is the place for the link. Other keys give an
    // empty string.
    Corvanta::Core::Utils::CStringUtils::SetLocalizer(
        [](const std::string& key) { return key == "viral_message" ? std::string("Farm with me: {0}") : std::string(); });
    // The server runs before its base address is read into the configuration.
    standIn.Start();
    Corvanta::Core::Build::BuildConfig config;
    config.serverUrl = standIn.BaseUrl();
    config.backendSecretKey = key;
    Corvanta::Core::Build::GameConfig::Override(config);
    host = std::make_unique<Platform::RoutineHost>();
  }
  // Takes back the settings that outlive this object: the localizer, the configuration and the
  // preferences store. Otherwise the next test would begin with them.
  ~Rig() {
    Corvanta::Core::Utils::CStringUtils::SetLocalizer(nullptr);
    host.reset();
    Corvanta::Core::Build::GameConfig::Reset();
    Preferences::Use(nullptr);
  }
  // One frame. Only the given install's server module is polled, so answers for another install
  // wait until that one is stepped. Before its start an install has no module, hence the check.
  void Step(Install& i) {
    if (i.starter) i.starter->backendServer()->Poll();
    engine.Step(1.0f / 60.0f);
  }
  // Frames go on until the condition holds or the limit in real milliseconds is over; the traffic
  // is real HTTP, so no fixed number of frames would do.
  bool StepUntil(Install& i, const std::function<bool()>& done, int limitMs = 8000) {
    return RealTime::StepUntil(
        done, [&] { Step(i); }, limitMs);
  }
  // True means the routine has ended, not that it succeeded; callers check its effect themselves.
  bool Run(Install& i, Platform::Routine routine) {
    auto handle = host->Start(std::move(routine));
    return StepUntil(i, [&] { return !handle.IsRunning(); });
  }
  // The install's start: registered with the stand-in, its summary taken.
  bool Start(Install& i) {
    // The preferences are switched before the modules are added, so that they work on this
    // install's store. The summary's routine runs after the starter's own and is skipped if that
    // one does not end. As an ended routine may still have failed, the summary's arrival is asked
    // for last.
    i.Use();
    i.starter = i.root->AddComponent<BackendServerStarter>();
    i.summary = i.root->AddComponent<BundlesSummaryManager>();
    i.summary->SetServerStarter(i.starter);
    i.ledger = i.root->AddComponent<AccountantManager>();
    i.ledger->SetProfile(i.profile);
    i.starter->Prepare();
    return Run(i, i.starter->Init()) && Run(i, i.summary->Init()) && i.summary->SummaryReceived();
  }
};

// Takes everything after "invite/", whose length is the 7 added, to the end of the text. This
// works because the message ends with its link. A text without a link gives an empty key.
std::string LinkKey(const std::string& shared) {
  const auto at = shared.find("invite/");
  return at == std::string::npos ? std::string() : shared.substr(at + 7);
}

TEST(Viral, AShareReachesTheInviteeWhoseRegistrationOpensTheInvitersStageChest) {
  Rig rig;
  // Set before the first install starts, since the link's template comes with the summary.
  rig.standIn.SetSummary(
      {{"actions", {{{"action", "ClientVersions"}, {"data", {{"inviteUrl", "https://tillbrook.example/invite/{0}"}}}}}}});
  const auto config = Config(5, 2);

  // The inviter: its key from the summary, a share with its link.
  Install a;
  ASSERT_TRUE(rig.Start(a));
  InviterManager inviter(a.Services(), config);
  const std::string keyA = a.profile->ViralData->ReferralKey;
  ASSERT_FALSE(keyA.empty());
  inviter.Share();
  // Waits for both the sheet and the event, as the analytics event need not come in the same frame
  // as the share.
  ASSERT_TRUE(rig.StepUntil(a, [&] { return !a.share->shared().empty() && !a.events.empty(); }));
  EXPECT_EQ(LinkKey(a.share->shared().front()), keyA);
  EXPECT_NE(a.share->shared().front().find("https://tillbrook.example/invite/" + keyA), std::string::npos);
  EXPECT_EQ(a.events.front(), "sharingResult");
  // A cancelled sheet still counts the invitation.
  a.share->SetScript({Platform::Share::ShareResult::NotShared, "", 0});
  inviter.Share();
  ASSERT_TRUE(rig.StepUntil(a, [&] { return a.share->shared().size() == 2; }));
  // Both shares count, the completed one and the cancelled one.
  EXPECT_EQ(inviter.GetInvitationAmount(), 2);
  EXPECT_FALSE(inviter.CollectNextStage()) << "no friend yet";

  // The invitee: installed through the link, four levels done.
  Install b;
  ASSERT_TRUE(rig.Start(b));
  // One short of the goal of five, so the link alone must not lead to a registration.
  b.profile->SetCompleteLevelsAmount(4);
  InviteeManager invitee(b.Services(), config);
  EXPECT_FALSE(invitee.NeedToShowWelcomeFriendDialog());
  // The attribution is handled within the call: the key is in the profile right after it, with no
  // frame in between.
  b.conversion->Invoke(nlohmann::json{{"af_status", "Non-organic"}, {"af_invite", LinkKey(a.share->shared().front())}}.dump());
  EXPECT_EQ(b.profile->ViralData->InvitationKey, keyA);
  EXPECT_TRUE(invitee.NeedToShowWelcomeFriendDialog());
  EXPECT_FALSE(invitee.NeedToShowWelcomeRewardDialog());
  // A lost level is no step toward the goal; a second attribution changes nothing.
  invitee.OnEndGame(false);
  b.conversion->Invoke(nlohmann::json{{"af_invite", "someone-else"}}.dump());
  EXPECT_EQ(b.profile->ViralData->InvitationKey, keyA);
  // Half a second of frames gives a request sent by mistake time to arrive before its absence is
  // checked.
  for (int i = 0; i < 30; ++i) rig.Step(b);
  EXPECT_TRUE(rig.standIn.ExchangesOf("friendRegister").empty());
  // The fifth level won: registered under the inviter's key.
  b.profile->SetCompleteLevelsAmount(5);
  // The level count is raised first, because the call itself says only that the level was won.
  invitee.OnEndGame(true);
  ASSERT_TRUE(rig.StepUntil(b, [&] { return b.profile->ViralData->IsReferralRegistered; }));
  EXPECT_EQ(rig.standIn.FriendsOf(keyA), 1);
  EXPECT_TRUE(invitee.NeedToShowWelcomeRewardDialog());
  const int32_t coinsB = b.profile->Coins();
  // Paying and closing are two steps: this one books the 300 coins, the next one marks the bonus
  // as claimed, and after that neither dialog is due.
  invitee.RewardManager().ApplyRewards();
  invitee.OnWelcomeRewardClaimed();
  EXPECT_EQ(b.profile->Coins(), coinsB + 300);
  EXPECT_FALSE(invitee.NeedToShowWelcomeRewardDialog());
  EXPECT_FALSE(invitee.NeedToShowWelcomeFriendDialog());

  // The inviter: the friends' count asked at a screen change, the first stage's chest collected.
  a.Use();
  // The inviter's preferences are back in use before its side goes on. The screen change asks the
  // server for the count, so the friend shows up only some frames later.
  inviter.OnSceneChanged();
  ASSERT_TRUE(rig.StepUntil(a, [&] { return inviter.GetPendingFiendsAmount() == 1; }));
  const int32_t coinsA = a.profile->Coins();
  // The result is the chest's type, 9 for the first stage. Its reward is row 0, stage 0 of the
  // configuration, 100 coins.
  EXPECT_EQ(inviter.CollectNextStage(), 9);
  EXPECT_EQ(a.profile->Coins(), coinsA + 100);
  EXPECT_EQ(inviter.GetCurrentFriendsAmount(), 1);
  EXPECT_FALSE(inviter.CollectNextStage()) << "one chest per friend";
  EXPECT_EQ(a.events.back(), "getViralGift");
}

// The invitee here has already passed the goal and holds a stored attribution, so the first
// request goes out without a level being played.
TEST(Viral, ARefusedRegistrationIsTriedAgainUntilTheServerAcceptsIt) {
  Rig rig;
  Install a, b;
  ASSERT_TRUE(rig.Start(a));
  // Read from the summary itself, as this test makes no manager for the inviter.
  const std::string keyA = a.summary->Summary().viralData.referralKey;
  ASSERT_FALSE(keyA.empty());
  ASSERT_TRUE(rig.Start(b));
  b.profile->SetCompleteLevelsAmount(7);
  // Set before the manager is made, together with the refusal below: the manager may register from
  // the start on.
  b.storedConversion = nlohmann::json{{"af_invite", keyA}}.dump();
  rig.standIn.RefuseFriendRegister(1);
  InviteeManager invitee(b.Services(), Config(5, 1));
  // The request's arrival at the server is not enough; the client must have handled the answer
  // too, or the checks below could run too early.
  ASSERT_TRUE(rig.StepUntil(b, [&] { return rig.standIn.ExchangesOf("friendRegister").size() == 1 && !invitee.Registering(); }));
  EXPECT_FALSE(b.profile->ViralData->IsReferralRegistered) << "success:false is no registration";
  EXPECT_EQ(rig.standIn.FriendsOf(keyA), 0);
  // The next trigger (a won level) asks again.
  invitee.OnEndGame(true);
  ASSERT_TRUE(rig.StepUntil(b, [&] { return b.profile->ViralData->IsReferralRegistered; }));
  EXPECT_EQ(rig.standIn.FriendsOf(keyA), 1);
  // Registered: never asked again.
  invitee.OnEndGame(true);
  for (int i = 0; i < 30; ++i) rig.Step(b);
  // Two requests in all, the refused one and the accepted one; the win after that added none.
  EXPECT_EQ(rig.standIn.ExchangesOf("friendRegister").size(), 2u);
}

TEST(Viral, AFriendsCountOutOfRangeIsNotTaken) {
  Rig rig;
  Install a;
  ASSERT_TRUE(rig.Start(a));
  InviterManager inviter(a.Services(), Config(5, 1));
  // A negative count, one of a hundred million, and a number written as a string.
  for (const char* body : {R"({"referralKey":"k","friendsAmount":-3})", R"({"referralKey":"k","friendsAmount":100000000})",
                           R"({"referralKey":"k","friendsAmount":"7"})"}) {
    rig.standIn.InjectFault("getViralData", Fault(FaultKind::Body, 200, body));
    // Counted anew for each body, so the wait below is for this round's exchange and not for an
    // earlier one.
    const size_t before = rig.standIn.ExchangesOf("getViralData").size();
    ASSERT_TRUE(rig.Run(a, inviter.RequestFriends()));
    ASSERT_TRUE(rig.StepUntil(a, [&] { return rig.standIn.ExchangesOf("getViralData").size() == before + 1; }));
    EXPECT_EQ(inviter.GetPendingFiendsAmount(), 0) << body;
    // With no count taken there is no friend to collect for, so no chest opens.
    EXPECT_FALSE(inviter.CollectNextStage()) << body;
  }
}

TEST(Viral, StagesFillRowByRowAndTheLastRowRepeats) {
  const auto c = Config(5, 2);
  struct Case {
    int32_t friends;
    int32_t row;
    int32_t stage;
    int32_t chest;
  };
  // With five stages, 7 friends fill row 0 and stand at stage 2 of row 1, which pays 202 coins. 10
  // friends would be in a third row; the last one is used again, at stage 0. 23 friends stand at
  // stage 3, as 23 = 4 x 5 + 3. The chest is 9 at the first stage, 10 at the last and 11 between.
  for (const Case& k : {Case{0, 0, 0, 9}, Case{2, 0, 2, 11}, Case{4, 0, 4, 10}, Case{5, 1, 0, 9}, Case{7, 1, 2, 11},
                        Case{9, 1, 4, 10}, Case{10, 1, 0, 9}, Case{23, 1, 3, 11}}) {
    // Compares addresses: the pack returned is the configuration's own row, not a copy, and so is
    // valid no longer than the configuration.
    EXPECT_EQ(c->GetRewardPack(k.friends), &c->ProgressRewards[k.row]) << k.friends;
    EXPECT_EQ(c->StageOf(k.friends), k.stage) << k.friends;
    EXPECT_EQ(c->ChestType(k.friends), k.chest) << k.friends;
    EXPECT_EQ(c->StageRewards(k.friends), (std::vector<RewardData>{Coins(100 * (k.row + 1) + k.stage)})) << k.friends;
  }
  const auto single = Config(1, 1);
  // A single stage is both first and last; the first stage's chest wins.
  for (int32_t f : {0, 1, 6}) EXPECT_EQ(single->ChestType(f), 9);
  // With no rows there is a null pack, and asking for rewards gives an empty list.
  ViralConfig empty;
  EXPECT_EQ(empty.GetRewardPack(3), nullptr);
  EXPECT_TRUE(empty.StageRewards(3).empty());
}

TEST(Viral, TheWelcomeBonusReminderFollowsTheClock) {
  const auto c = Config(5, 1);
  constexpr int64_t kHour = 3'600'000, kDay = 24 * kHour;
  const int64_t day = 20'000 * kDay;  // a midnight, UTC
  struct Case {
    int64_t nowLocal;  // ms after the local midnight
    int64_t offsetSeconds;
    int32_t levels;
    std::optional<std::string> key;
    int64_t atLocal;  // ms after the local midnight of `day`
  };
  // The hours are 10 and 20. At 9:30 both are ahead and the later one is taken; at 21:00 none is
  // left, so it is 10:00 the next day. The key changes at four levels, one short of the goal. At
  // 22:00 with an offset of -5 hours it is already 3:00 of the next day in UTC, yet the day is
  // counted by local time.
  const Case cases[] = {
      {9 * kHour + 30 * 60'000, 0, 3, "InviteBonus1", 20 * kHour},  // the last hour still to come
      {21 * kHour, 0, 4, "InviteBonus2", kDay + 10 * kHour},        // none left today: the first, tomorrow
      {9 * kHour, 2 * 3600, 0, "InviteBonus1", 20 * kHour},         // by the device's local hours
      {22 * kHour, -5 * 3600, 2, "InviteBonus1", kDay + 10 * kHour},
      {9 * kHour, 0, 5, std::nullopt, 0},  // the goal reached: none
  };
  for (const auto& k : cases) {
    // Local time less the offset gives UTC: 9:00 at +2 hours is 7:00 UTC. The expected time is
    // turned back in the same way.
    const int64_t nowUtc = day + k.nowLocal - k.offsetSeconds * 1000;
    const auto r = WelcomeBonusReminder(*c, k.levels, nowUtc, k.offsetSeconds);
    ASSERT_EQ(r.has_value(), k.key.has_value()) << k.nowLocal;
    // The rows without a reminder end here; the assertion above has made sure that the rest hold a
    // value and a key.
    if (!r) continue;
    EXPECT_EQ(r->key, *k.key);
    EXPECT_EQ(r->timestamp, day + k.atLocal - k.offsetSeconds * 1000) << k.nowLocal << " " << k.offsetSeconds;
  }
  // A copy, so that the shared configuration keeps its hours. With no hours there is no time to
  // choose, and so no reminder.
  ViralConfig noHours = *c;
  noHours.NotificationHours.clear();
  EXPECT_FALSE(WelcomeBonusReminder(noHours, 0, day, 0));
}

// Needs no server: only the profile and the configuration are provided. The clock is not held, so
// the test looks at the keys and not at the times.
TEST(Viral, OnlyAnInvitedPlayerIsRemindedOfTheWelcomeBonus) {
  Platform::Engine engine;
  auto profile = std::make_shared<UserProfileData>();
  profile->SetCompleteLevelsAmount(2);
  ViralServices s;
  s.profile = [profile] { return profile; };
  const std::shared_ptr<const ViralConfig> config = Config(5, 1);
  s.config = [config] { return config; };
  ViralManager viral(s);
  viral.InitParts();
  EXPECT_TRUE(viral.GetIndependentPushes().empty()) << "nobody invited this player";
  // Changed in the profile after the manager was built: the pushes are worked out from the record
  // at each call.
  profile->ViralData->InvitationKey = "ref-friend";
  const auto pushes = viral.GetIndependentPushes();
  ASSERT_EQ(pushes.size(), 1u);
  EXPECT_EQ(pushes[0].key, "InviteBonus1");
  // The claim alone ends the reminders, though the invitation's key stays and the player is still
  // below the goal.
  profile->ViralData->WelcomeFriendClaimed = true;
  EXPECT_TRUE(viral.GetIndependentPushes().empty()) << "the bonus is collected";
  EXPECT_FALSE(viral.IsCurrentMetaGameEventActive()) << "no key of its own: the inviter's side does not run";
}

}  // namespace
}  // namespace Tillbrook::Game
