// The profile record: defaults, the link step, change forwarding and its small operations.
#include <gtest/gtest.h>

#include <set>

#include "DataTestSupport.h"
#include "data/DataStorage.h"
#include "data/PreferencesDataProxy.h"
#include "data/RecordText.h"
#include "data/StoredJson.h"
#include "data/UserProfileData.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

namespace Tillbrook::Game {
namespace {

using Testing::Parse;

// Joins a profile to a writable storage over the preferences, so a test can change a record and
// read back what was stored. The clock value `now` comes from the base fixture and may be set
// before linking.
class ProfileTest : public Testing::DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    proxy = std::make_shared<PreferencesDataProxy>(prefs, true);
    storage = std::make_unique<DataStorage<UserProfileData>>("UserProfile", proxy, false);
    catalog = std::make_shared<ProfileData>();
    catalog->Id = 1;
    // The opening balance is compared with this amount, which shows that it was taken from the
    // catalog.
    catalog->coins = 300;
    catalog->selectedStepIndex = 4;
  }
  // As the data module does: hold and listen first, then link.
  std::shared_ptr<UserProfileData> Linked(std::shared_ptr<UserProfileData> p = nullptr) {
    // A test may pass a profile it has already filled, to see which values the link step respects.
    if (!p) p = std::make_shared<UserProfileData>();
    p->Id = 1;
    // Id 0 keeps the record's own Id, and false writes nothing: this only starts the listening. It
    // must come before InjectData, or the link step's changes would reach no listener and stay
    // unstored.
    storage->Set(p, 0, false);
    p->InjectData(catalog);
    return p;
  }
  Json Stored() { return Parse(prefs->GetString("UserProfile1")); }
  // Counts the profile's announcements while the change runs, the same event the storage listens
  // to. The handler refers to a local counter, so it is removed before returning.
  int Writes(UserProfileData& p, const std::function<void()>& change) {
    int writes = 0;
    auto id = p.OnUpdated.Add([&](DataItem&) { ++writes; });
    change();
    p.OnUpdated.Remove(id);
    return writes;
  }

  std::shared_ptr<PreferencesDataProxy> proxy;
  std::unique_ptr<DataStorage<UserProfileData>> storage;
  std::shared_ptr<ProfileData> catalog;
};

TEST_F(ProfileTest, ANewProfileHasTheDefaults) {
  // Not linked, so these are the values of construction alone, before the catalog or the clock has
  // any say.
  UserProfileData p;
  EXPECT_TRUE(p.IsNewUser());
  EXPECT_EQ(p.CountryCode(), "Unknown");
  EXPECT_EQ(p.DefaultUserName(), "Me");
  EXPECT_EQ(p.GetAmountOfActiveDays(), 0);
  EXPECT_EQ(p.priceOfLastOpenedLevel, 1000);
  EXPECT_EQ(p.selectedStepId, 1);
  // These sub-records exist from construction, so code may use them before a profile is linked.
  EXPECT_TRUE(p.AppVersion && p.Harvest && p.LeagueData && p.NotificationData && p.learningProgressData);
  EXPECT_TRUE(p.RewardedAdsData.empty());
}

TEST_F(ProfileTest, SubRecordsForwardOnceEachTheQuietOnesNeverAndAMissingOneIsSkipped) {
  auto p = Linked();
  std::set<const DataItem*> forwarding;
  for (const auto& child : p->ForwardingChildren()) {
    ASSERT_NE(child, nullptr);
    // insert gives false for a record already in the set. A child listed twice would make one
    // change announce the profile twice.
    EXPECT_TRUE(forwarding.insert(child.get()).second) << child->ClassName() << " is listed twice";
  }
  const std::vector<const DataItem*> quiet = {p->AppVersion.get(), p->ProgressiveDaily.get(), p->Tournament.get(),
                                              p->learningProgressData.get()};
  // The harvest's timer forwards: a collection must be saved with it; so do the missions, whose
  // earned rewards wait in their record.
  EXPECT_EQ(forwarding.count(p->Harvest.get()), 1u);
  EXPECT_EQ(forwarding.count(p->Missions.get()), 1u);
  for (const DataItem* child : quiet) EXPECT_EQ(forwarding.count(child), 0u) << child->ClassName();
  // A sub-record a feature has dropped is left out of the forwarding, not handed on as null.
  const DataItem* dropped = p->FreeHelpers.get();
  p->FreeHelpers = nullptr;
  const auto remaining = p->ForwardingChildren();
  // Exactly one fewer: dropping a sub-record must not take its neighbours out of the list.
  EXPECT_EQ(remaining.size(), forwarding.size() - 1);
  for (const auto& child : remaining) {
    ASSERT_NE(child, nullptr);
    EXPECT_NE(child.get(), dropped);
  }
}

TEST_F(ProfileTest, LinkStepOfAFreshProfileStampsTheInstall) {
  now = 1709646420000;  // 13:47 UTC
  auto p = Linked();
  // The opening balance is the ledger's booking, not the link step's write.
  EXPECT_EQ(p->coins, 0);
  EXPECT_EQ(p->OpeningBalanceDue(), 300);
  EXPECT_EQ(p->version, "2.41.7");
  EXPECT_EQ(p->installTime, now);
  // 48600000 ms is 13 h 30 min after midnight, the half hour below 13:47. Rounding to the nearest
  // half hour would give 14:00 instead.
  EXPECT_EQ(p->installTimeRounded, 48600000);
  // The same moment as installTime, held in ticks instead of milliseconds.
  EXPECT_EQ(p->installDay, UnixMsToTicks(now));
  EXPECT_EQ(p->PaymentHistory->dateOfChangingPayerSegment, p->installDay);
  EXPECT_EQ(p->PaymentHistory->lastPayerSegment, PayerSegments::NoOnePurchase);
  // Written while linked, with everything the link step set.
  EXPECT_EQ(Stored()["installTime"], now);
  // The 300 coins are owed but not yet in the balance, so the stored profile still says 0.
  EXPECT_EQ(Stored()["coins"], 0);
}

TEST_F(ProfileTest, LinkStepJustAfterMidnightRoundsToZero) {
  now = 1709597400000;  // 00:10 UTC
  EXPECT_EQ(Linked()->installTimeRounded, 0);
}

TEST_F(ProfileTest, CoinsOfANewPlayerAreKept) {
  auto p = std::make_shared<UserProfileData>();
  // Any amount but 0 will do here; the catalog's 300 must neither replace it nor be added to it.
  p->coins = 5;
  EXPECT_EQ(Linked(p)->coins, 5);
  EXPECT_EQ(p->OpeningBalanceDue(), 0) << "a player who holds coins is owed nothing";
}

TEST_F(ProfileTest, AReturningPlayerWithoutCompletedLevelsKeepsInstallStampsAndPayerSegment) {
  auto p = std::make_shared<UserProfileData>();
  // This and the small numbers below are values the link step could not work out from the clock,
  // so overwriting one of them would show.
  p->installTime = 1700000000000;
  p->installDay = 111;
  p->installTimeRounded = 5;
  p->PaymentHistory->completedTransactions.push_back(Parse(R"({"item":"pack"})"));
  p->PaymentHistory->lastPayerSegment = PayerSegments::SinglePurchase;
  p->PaymentHistory->dateOfChangingPayerSegment = 222;
  Linked(p);
  EXPECT_EQ(p->installTime, 1700000000000);
  EXPECT_EQ(p->installDay, 111);
  EXPECT_EQ(p->installTimeRounded, 5);
  EXPECT_EQ(p->PaymentHistory->lastPayerSegment, PayerSegments::SinglePurchase);
  EXPECT_EQ(p->PaymentHistory->dateOfChangingPayerSegment, 222);
  // The test filled only the list of transactions; the count per item is built from it while
  // linking, here one "pack".
  EXPECT_EQ(p->PaymentHistory->transactionCount.at("pack"), 1);
  // The version is brought up to date even where the install stamps are kept.
  EXPECT_EQ(p->version, "2.41.7");
}

TEST_F(ProfileTest, APlayerWithCompletedLevelsAndNoInstallTimeGetsOneStamp) {
  auto p = std::make_shared<UserProfileData>();
  // Completed levels mark a player who is not new. The missing install time is filled in, but the
  // payer segment is not reset as it is for a fresh profile.
  p->completeLevelsAmount = 3;
  p->PaymentHistory->lastPayerSegment = PayerSegments::DoublePurchase;
  Linked(p);
  EXPECT_EQ(p->installTime, now);
  EXPECT_EQ(p->PaymentHistory->lastPayerSegment, PayerSegments::DoublePurchase);
  EXPECT_EQ(p->coins, 0);
  EXPECT_EQ(p->OpeningBalanceDue(), 0) << "coins come from the catalog only while no level is completed";
}

TEST_F(ProfileTest, CosmeticNameFromTheSocialNameOrARandomNumber) {
  auto social = std::make_shared<UserProfileData>();
  social->socialUserName = "Ann";
  EXPECT_EQ(Linked(social)->CosmeticData->customUserName, "Ann");

  // A fixed seed makes the drawn number the same on each run.
  Platform::Random::InitState(7);
  auto anonymous = Linked();
  const std::string name = anonymous->CosmeticData->customUserName;
  ASSERT_EQ(name.rfind("Player", 0), 0u);
  // Skips the six letters of "Player". stoi throws if no digits follow, which fails the test as
  // well.
  const int number = std::stoi(name.substr(6));
  EXPECT_GE(number, 100000);
  EXPECT_LE(number, 999998);
}

TEST_F(ProfileTest, ForwardingSubRecordsWriteTheWholeProfile) {
  auto p = Linked();
  // Assigning the field stores nothing. Notify on the sub-record makes the profile announce
  // itself, and the storage then writes the whole profile.
  p->FreeHelpers->freeUndo.value = 9;
  p->FreeHelpers->Notify();
  EXPECT_EQ(Stored()["FreeHelpers"]["freeUndo"]["value"], 9);
  for (const auto& child : p->ForwardingChildren()) EXPECT_EQ(Writes(*p, [&] { child->Notify(); }), 1) << child->ClassName();
}

// The profile keeps the text of each sub-record it listens to: whatever is changed and told, in
// whatever order, what is stored is the whole profile as written from scratch.
TEST_F(ProfileTest, KeptSubRecordTextsStoreWhatAWholeWriteStores) {
  auto p = Linked();
  // The reference: every field written from scratch, without the texts the profile keeps.
  const auto whole = [&] {
    std::string text;
    StoredJson::WriteFieldsText(*p, text);
    return text;
  };
  // The entries run in order on one profile, so each meets the texts kept by those before it.
  // freeUndo goes 9, 4, 6, 4: returning to an earlier value must still replace the text stored in
  // between.
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"a sub-record", [&] { p->FreeHelpers->freeUndo.value = 9, p->FreeHelpers->Notify(); }},
      {"another", [&] { p->CosmeticData->customUserName = "Wren", p->CosmeticData->Notify(); }},
      {"the first again", [&] { p->FreeHelpers->freeUndo.value = 4, p->FreeHelpers->Notify(); }},
      {"the profile's own field", [&] { p->SetStars(7); }},
      {"a quiet sub-record, then the profile", [&] { p->AppVersion->Major = 3, p->SetStars(8); }},
      {"a sub-record told while the profile is held",
       [&] {
         // The sub-record is told during the hold, but the write comes only when the hold goes at
         // the end of the block. The old text must not be used then.
         DataItem::NotifyHold hold(*p);
         p->CosmeticData->customUserName = "Ash";
         p->CosmeticData->Notify();
       }},
      {"a new rewarded-ad entry",
       [&] { p->GetRewardedAdData("chest")->showCountTotal = 2, p->GetRewardedAdData("chest")->Notify(); }},
      {"a board marked quietly, stored with another record's save",
       [&] {
         // MarkChanged announces nothing by itself. The place 12 must still be in the text that
         // the next record's Notify causes to be written.
         p->DicesUserData->leaderboardPlace = 12, p->DicesUserData->MarkChanged();
         p->FreeHelpers->Notify();
       }},
      {"a sub-record changed quietly, saved with the profile", [&] { p->FreeHelpers->freeUndo.value = 6, p->SetStars(10); }},
      {"that sub-record told again", [&] { p->FreeHelpers->freeUndo.value = 4, p->FreeHelpers->Notify(); }},
      {"a board marked quietly, stored with the profile's own save",
       [&] { p->SlotsUserData->leaderboardPlace = 4, p->SlotsUserData->MarkChanged(), p->SetStars(9); }},
  };
  Platform::LogCapture log;  // a developer build checks each write against a whole one
  for (const auto& [what, change] : changes) {
    change();
    // Compares the texts and not the parsed values, so the order of fields counts too.
    EXPECT_EQ(prefs->GetString("UserProfile1"), whole()) << what;
    EXPECT_FALSE(log.Contains("changed without telling")) << what;
  }
  EXPECT_EQ(Stored()["FreeHelpers"]["freeUndo"]["value"], 4);
  EXPECT_EQ(Stored()["CosmeticData"]["customUserName"], "Ash");
  EXPECT_EQ(Stored()["DicesUserData"]["leaderboardPlace"], 12);
  EXPECT_EQ(Stored()["SlotsUserData"]["leaderboardPlace"], 4);

  // A profile read afresh writes every sub-record again from what it read.
  JsonReadReport report;
  Json other = Stored();
  // One value now differs from the profile in memory, where freeUndo is 4.
  other["FreeHelpers"]["freeUndo"]["value"] = 1;
  p->ReadJson(other, report);
  // Another sub-record is told on purpose: the 1 can reach the store only if reading has dropped
  // the text kept for FreeHelpers.
  p->CosmeticData->Notify();
  EXPECT_EQ(Stored()["FreeHelpers"]["freeUndo"]["value"], 1);
}

#ifdef TILLBROOK_DEV_TOOLS
// A sub-record changed without telling would keep its old text. A developer build writes it again
// anyway and names it.
TEST_F(ProfileTest, ASubRecordChangedWithoutTellingIsWrittenAgainAndNamed) {
  auto p = Linked();
  // Gives the profile a kept text of this sub-record, which the untold change below then makes out
  // of date.
  p->FreeHelpers->Notify();
  Platform::LogCapture log;
  p->FreeHelpers->freeUndo.value = 5;
  // The write is caused by a different sub-record, so nothing has announced the change of
  // freeUndo.
  p->CosmeticData->Notify();
  EXPECT_EQ(Stored()["FreeHelpers"]["freeUndo"]["value"], 5);
  EXPECT_TRUE(log.Contains("the sub-record FreeHelpersData changed without telling the profile")) << log.Lines().size();
}
#endif

// Deferred, the profile's changes of a step are stored once at its end, whole; a held change within
// it is stored when its hold goes, and a change held past the step's end when the hold goes.
TEST_F(ProfileTest, DeferredChangesAreStoredOnceAtTheStepsEndAndAHeldChangeWhenItsHoldGoes) {
  auto p = Linked();
  const auto whole = [&] {
    std::string text;
    StoredJson::WriteFieldsText(*p, text);
    return text;
  };
  // Stores a known value, so the check in the middle of the step can tell that nothing newer was
  // written.
  p->SetStars(1);
  // Three changes, one to the profile and two to sub-records, become a single announcement when
  // the deferral is released.
  int writes = Writes(*p, [&] {
    p->DeferNotify();
    p->SetStars(2);
    p->FreeHelpers->freeUndo.value = 7, p->FreeHelpers->Notify();
    p->CosmeticData->customUserName = "Wren", p->CosmeticData->Notify();
    EXPECT_EQ(Stored()["stars"], 1) << "nothing is stored before the step's end";
    p->ReleaseDeferred();
  });
  EXPECT_EQ(writes, 1);
  EXPECT_EQ(prefs->GetString("UserProfile1"), whole());

  writes = Writes(*p, [&] {
    p->DeferNotify();
    p->SetStars(3);
    {
      // When this hold goes, the whole profile is written, including the 3 set before it.
      // ReleaseDeferred then finds nothing waiting, so the count stays at 1.
      DataItem::NotifyHold hold(*p);
      p->FreeHelpers->freeUndo.value = 2, p->FreeHelpers->Notify();
    }
    EXPECT_EQ(prefs->GetString("UserProfile1"), whole()) << "a held change is stored when its hold goes";
    p->ReleaseDeferred();
  });
  EXPECT_EQ(writes, 1) << "the step's end has nothing left to store";

  writes = Writes(*p, [&] {
    p->DeferNotify();
    p->SetStars(4);
    // The hold begins inside the deferral and outlasts it. Ending the deferral writes nothing
    // while a hold is open; the last release stores the change, once.
    p->HoldNotify();
    p->ReleaseDeferred();
    EXPECT_EQ(Stored()["stars"], 3) << "the step's change waits for the hold begun within it";
    p->ReleaseNotify();
  });
  EXPECT_EQ(writes, 1);
  EXPECT_EQ(Stored()["stars"], 4);
  // A deferral left open would swallow this change and give 0.
  EXPECT_EQ(Writes(*p, [&] { p->SetStars(5); }), 1) << "no deferral is left";
}

TEST_F(ProfileTest, NonForwardingSubRecordsWaitForTheNextProfileChange) {
  auto p = Linked();
  // learningProgressData is left out although it is not among the forwarding children: its lessons
  // do cause a write.
  std::vector<DataItem*> quiet = {p->AppVersion.get(), p->ProgressiveDaily.get(), p->Tournament.get()};
  for (auto* child : quiet) EXPECT_EQ(Writes(*p, [&] { child->Notify(); }), 0) << child->ClassName();
  p->AppVersion->Major = 41;
  p->AppVersion->Notify();
  // Telling a quiet sub-record changes nothing in the store; the 41 is so far only in memory.
  EXPECT_EQ(Stored()["AppVersion"]["Major"], 0);
  // Any write of the profile carries the quiet sub-records as they are at that moment.
  p->SetStars(2);
  EXPECT_EQ(Stored()["AppVersion"]["Major"], 41);
}

TEST_F(ProfileTest, UnsubscribeDetachesEverything) {
  auto p = Linked();
  // This entry is made after linking and has its own subscription, which must be undone as well.
  auto entry = p->GetRewardedAdData("interstitial");
  p->UnsubscribeOnChildrenUpdate();
  // The storage's listener goes too, so changes made after this call are no longer stored.
  EXPECT_EQ(p->OnUpdated.Count(), 0u);
  for (const auto& child : p->ForwardingChildren()) EXPECT_EQ(child->OnUpdated.Count(), 0u) << child->ClassName();
  EXPECT_EQ(entry->OnUpdated.Count(), 0u);
  // It is not in ForwardingChildren, so the loop above does not cover it.
  EXPECT_EQ(p->learningProgressData->OnUpdated.Count(), 0u);
}

// A lesson is written at once, with the whole profile: a quiet sub-record's change goes with it (as
// it does with the profile's own announcement), and no sub-record reads as changed untold.
TEST_F(ProfileTest, ALessonLearnedWritesTheProfileAtOnce) {
  auto p = Linked();
  // Changed without telling anyone; the lesson's write below has to take it along.
  p->AppVersion->Major = 41;
  EXPECT_EQ(Writes(*p, [&] { p->learningProgressData->KnowledgeWasGot(Knowledge::DECOR_OPEN); }), 1);
  EXPECT_EQ(Stored()["AppVersion"]["Major"], 41);
  EXPECT_EQ(Stored()["learningProgressData"]["haveGotKnowledge"].size(), 1u);
  // Forgetting a lesson is written at once, just like learning it.
  EXPECT_EQ(Writes(*p, [&] { p->learningProgressData->Drop(Knowledge::DECOR_OPEN); }), 1);
  EXPECT_TRUE(Stored()["learningProgressData"]["haveGotKnowledge"].empty());
}

TEST_F(ProfileTest, ADestroyedProfileLetsGoOfSharedSubRecords) {
  std::shared_ptr<BuffsData> buffs;
  {
    auto p = Linked();
    buffs = p->Buffs;
    // The storage holds the profile as well. With it gone, the end of this block drops the last
    // reference, while the sub-record lives on through `buffs`.
    storage.reset();
  }
  // The destroyed profile must have removed its handler, which would otherwise refer to a record
  // that is gone.
  EXPECT_EQ(buffs->OnUpdated.Count(), 0u);
  buffs->Notify();  // no handler of a gone profile is called
}

TEST_F(ProfileTest, CurrentGladeIdClearsTheGladeCountOnlyWhenMovingOn) {
  auto p = Linked();
  struct Case {
    int from, to, expectedCount;
  } cases[] = {{4, 5, 0}, {5, 5, 3}, {5, 3, 3}};
  // From 4 to 5 is a move forward, so the count of 3 is cleared. Staying on 5 or going back from 5
  // to 3 keeps it.
  for (const auto& c : cases) {
    p->currentGladeId = c.from;
    p->numberOfPlayedLevelsOnCurrentGlade = 3;
    p->SetCurrentGladeId(c.to);
    EXPECT_EQ(p->numberOfPlayedLevelsOnCurrentGlade, c.expectedCount) << c.from << "->" << c.to;
    EXPECT_EQ(Stored()["currentGladeId"], c.to);
  }
}

TEST_F(ProfileTest, GladesAndMessagesAreKeptOnce) {
  auto p = Linked();
  EXPECT_EQ(Writes(*p,
                   [&] {
                     // The first call adds the glade and announces it; the second finds it there
                     // and stays silent, so one write is counted.
                     p->CompleteGlade(7);
                     p->CompleteGlade(7);
                   }),
            1);
  EXPECT_EQ(p->completedGlades, std::vector<int>{7});
  // Removing a glade that is not in the list is no change and is not announced.
  EXPECT_EQ(Writes(*p, [&] { p->RemoveCompletedGlade(8); }), 0);
  EXPECT_EQ(Writes(*p, [&] { p->RemoveCompletedGlade(7); }), 1);
  EXPECT_FALSE(p->HasGladeCompleted(7));
  EXPECT_EQ(Writes(*p,
                   [&] {
                     p->AcceptAdminMessage("m");
                     p->AcceptAdminMessage("m");
                   }),
            1);
  EXPECT_TRUE(p->HasMessageAccepted("m"));
}

TEST_F(ProfileTest, RewardedAdsEntriesAreMadeOnceAndForward) {
  auto p = Linked();
  std::shared_ptr<RewardedAdsData> entry;
  // Asking for an unknown placement creates its entry, and that is a change to be stored.
  EXPECT_EQ(Writes(*p, [&] { entry = p->GetRewardedAdData("coins"); }), 1);
  EXPECT_EQ(Writes(*p, [&] { EXPECT_EQ(p->GetRewardedAdData("coins"), entry); }), 0);
  EXPECT_EQ(p->RewardedAdsData.size(), 1u);
  // A new entry is listened to from its creation, without linking the profile again.
  EXPECT_EQ(Writes(*p, [&] { entry->Notify(); }), 1);
  EXPECT_EQ(Stored()["RewardedAdsData"][0]["placementId"], "coins");
}

TEST_F(ProfileTest, PredictionsKeepTheLastThree) {
  auto p = Linked();
  // The fourth prediction pushes out the oldest: 1, 2, 3 becomes 2, 3, 4.
  for (int g : {1, 2, 3, 4}) p->AddLastGamePrediction(static_cast<GameBalancers>(g));
  EXPECT_EQ(p->GetHistoryOfGamePredictions(), (std::vector<GameBalancers>{GameBalancers{2}, GameBalancers{3}, GameBalancers{4}}));
  EXPECT_EQ(Stored()["historyOfGamePredictions"], Parse("[2,3,4]"));
}

TEST_F(ProfileTest, AttemptsToWin) {
  auto p = Linked();
  p->SaveNewNumberAttemptToWinForLevel(12, 3);
  EXPECT_EQ(p->GetCurrentNumberAttemptToWinForLevel(12), 3);
  // The count belongs to level 12, and asking for another level gives 0 and not the last count.
  EXPECT_EQ(p->GetCurrentNumberAttemptToWinForLevel(13), 0);
  EXPECT_EQ(Stored()["lastAttemptToWinModel"], Parse(R"({"level":12,"attemptToWin":3})"));
}

TEST_F(ProfileTest, EasierRoundsMode) {
  auto p = Linked();
  p->completeLevelsAmount = 40;
  p->TurnOnEasyGamesToTargetMode();
  EXPECT_TRUE(p->AvailableEasyGamesToTargetMode());
  p->DropEasyGamesToTargetMode();
  EXPECT_FALSE(p->AvailableEasyGamesToTargetMode());
  EXPECT_EQ(Stored()["startedLevelWithEaseGameMode"], -1);

  // With no completed level, turning the mode on leaves it unavailable.
  auto fresh = std::make_shared<UserProfileData>();
  fresh->TurnOnEasyGamesToTargetMode();
  EXPECT_FALSE(fresh->AvailableEasyGamesToTargetMode());
}

TEST_F(ProfileTest, PlayStatisticsCountOnlyNewVictories) {
  auto p = Linked();
  p->SavePlayStatistic(GameResult(GameResultTypes::VICTORY, GameType::Regular, GameResultReasonTypes::NONE, 1, false));
  EXPECT_EQ(p->GetAmountOfActiveDays(), 0) << "an empty list stays empty";
  // The day's entry must exist already, since saving a result does not create one.
  p->dailyPlayStatistics.push_back({});
  // A victory whose last argument is true and a defeat both leave the day's count at 0; the
  // booster victory below counts as 1.
  p->SavePlayStatistic(GameResult(GameResultTypes::VICTORY, GameType::Regular, GameResultReasonTypes::NONE, 1, true));
  p->SavePlayStatistic(GameResult(GameResultTypes::DEFEAT, GameType::Regular, GameResultReasonTypes::NONE, 1, false));
  EXPECT_EQ(p->dailyPlayStatistics.back().DailyWinCounter(), 0);
  p->SavePlayStatistic(
      GameResult(GameResultTypes::VICTORY_WITH_BOOSTER, GameType::Regular, GameResultReasonTypes::NONE, 1, false));
  EXPECT_EQ(p->dailyPlayStatistics.back().DailyWinCounter(), 1);
  p->SaveIndexOfLastMarkerForProgressLimiter();
  EXPECT_EQ(p->dailyPlayStatistics.back().indexOfLastMarker, 2);
}

TEST_F(ProfileTest, GameStatus) {
  auto p = Linked();
  p->currentGladeId = 12;
  p->ProgressiveDaily->chain = 2;
  p->ProgressiveDaily->daysInARow = 15;
  p->FreeHelpers->freeWildCard.value = 2;
  p->ViralData->InvitationKey = "inv";
  // The sources are shared by all profiles, so they are cleared here and again at the end;
  // otherwise the lambdas set here would answer in other tests.
  auto& sources = UserProfileData::StatusSources();
  sources = {};
  sources.isPlayerInPostgame = [] { return true; };
  Json status = p->GetGameStatus();
  // Glade 12 is reported as 10012, which is 10000 above its own id.
  EXPECT_EQ(status["gladeId"], 10012);
  EXPECT_EQ(status["postgame"], 1);
  EXPECT_EQ(status["progressiveDailyChain"], 4);
  EXPECT_EQ(status["freeWildCard"], 2);
  EXPECT_EQ(status["invitationKey"], "inv");
  // A source that is not set leaves its key out of the status; no 0 is reported in its place.
  EXPECT_FALSE(status.contains("playerStatusLevel"));
  EXPECT_EQ(status.begin().key(), "coins");
  // The sources are asked on each call, so the same profile now reports the level.
  sources.playerStatusLevel = [] { return std::optional<std::int32_t>(6); };
  EXPECT_EQ(p->GetGameStatus()["playerStatusLevel"], 6);
  sources = {};
}

}  // namespace
}  // namespace Tillbrook::Game
