// Stored profiles no play can produce, in the game as it ships: the game starts to the map, the
// damaged value is refused or brought back and named in the log, the loader keeps the record's text
// aside, and no other record is rewritten from it. A value the loader cannot judge (a card back the
// catalogue does not hold, a wheel in use without a target) is brought back by its feature at start.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "app/AppManager.h"
#include "data/UserProfileData.h"
#include "game/cosmetics/CardShirtsManager.h"
#include "map/MapHUD.h"
#include "map/RadevoLevelMapScreen.h"
#include "map/harvest/GUIHarvestButton.h"
#include "map/harvest/HarvestMapFeature.h"
#include "platform/engine/Log.h"
#include "platform/storage/Prefs.h"
#include "src/app/AssembledGame.h"

namespace {

using namespace Tillbrook::Game;
using TillbrookTest::AssembledGame;

// Used as the stop condition while the game is stepped, so it must cope with a start that is half
// done: each pointer is tested before the next call goes through it, and a null map simply means
// not yet. Readiness ends with the HUD's buttons being unlocked, not with the map existing.
bool MapReady(AssembledGame& game) {
  RadevoLevelMapScreen* map = game.player().Map();
  return map && map->Initialized() && map->map() && map->hud() && !map->hud()->ButtonsLocked();
}

// Gives null when the store cannot be opened, so callers assert on the result before they use it.
// The test opens the file only while the game is not running, to plant the profile before a start
// and to read it after a stop.
std::unique_ptr<Platform::Prefs> OpenPrefs(const AssembledGame& game) {
  auto prefs = Platform::Prefs::Open(game.dataDir() / Platform::kPrefsFileName);
  return prefs ? std::move(*prefs) : nullptr;
}

int64_t NowSeconds() { return TimeManager::NowInSeconds(); }

// Parsing throws on text that is not JSON, so a profile left empty or cut short ends the test
// there instead of passing a check.
nlohmann::json StoredProfile(Platform::Prefs& prefs) { return nlohmann::json::parse(prefs.GetString("UserProfile1")); }

// Anything but exactly one module yields a text that equals no card back's id, so the comparison
// fails with a readable message and front() is never called on an empty list.
std::string CurrentCardBack() {
  const auto shirts = AppManager::GetInheritorsOf<CardShirtsManager>();
  return shirts.size() == 1 ? shirts.front()->GetCurrentShirtId() : std::string("(no card-back module)");
}

TEST(AssembledStoredDamage, AStoredValueNoPlayGivesStartsTheGameAndIsBroughtBackByName) {
  // Lying 100 seconds back puts a harvest of 14400 seconds under way: 14300 seconds are left,
  // which is 3:58:20.
  const int64_t begin = NowSeconds() - 100;
  // A gift paid two days ago: its stamps as play leaves them (Unix ms).
  const int64_t paid = (NowSeconds() - 2 * 86400) * 1000;
  // Both callbacks run after each of the two starts, so they must hold for the first repair and
  // for the reload of the repaired record alike. onTheMap sees the live game, stays sees what was
  // on disk once the game stopped.
  const struct Case {
    const char* what;
    nlohmann::json stored;  // members of the player's profile beside those of a player on the map
    // Must be in the log of the first start and absent from the second, so the text has to be
    // specific enough that no ordinary line contains it.
    const char* named;      // what the first start's log says of it
    std::function<void(AssembledGame&)> onTheMap;
    // The profile is const here, so a member read with [] has to exist in the record; value() is
    // the form for members that may be absent.
    std::function<void(const nlohmann::json& profile, Platform::Prefs&)> stays;
    bool keptAside;  // refused by the loader (a feature's own repair brings back the others)
  } cases[] = {
      {"a harvest ending in the far future (its timer's text overflowed)",
       {{"Harvest", {{"endTime", 9.3e11}, {"beginTime", begin}, {"growPeriod", 14400}}}},
       "endTime: out of range",
       [](AssembledGame& game) {
         // An ASSERT inside a callback leaves only that callback. It protects the dereferences
         // below it, while the loop still goes on to stop the game and look at the stored record.
         auto* harvest = dynamic_cast<HarvestMapFeature*>(game.player().Map()->harvest());
         ASSERT_NE(harvest, nullptr);
         ASSERT_NE(harvest->button(), nullptr);
         EXPECT_EQ(harvest->button()->CurrentState(), GUIRadevoHarvestButton::BUTTON_STATE::LOCKED);
         // The prefix holds from 03:59:59 down to 03:50:00. Starting from 3:58:20, that leaves 500
         // seconds for the start to reach the map, so the check does not depend on the exact
         // second.
         EXPECT_EQ(harvest->button()->TimerText().substr(0, 4), "03:5") << "one period from its begin";
       },
       [begin](const nlohmann::json& profile, Platform::Prefs&) {
         // Exact equality of doubles is sound here, as whole seconds of this size are represented
         // without rounding.
         EXPECT_EQ(profile["Harvest"]["endTime"].get<double>(), static_cast<double>(begin + 14400));
       },
       true},
      {"a current glade beyond the map",
       {{"currentGladeId", 99999}},
       "The stored currentGladeId 99999",
       [](AssembledGame& game) { EXPECT_EQ(game.Profile()->CurrentGladeId(), 1); },
       [](const nlohmann::json&, Platform::Prefs& prefs) {
         const auto keys = prefs.KeysWithPrefix("UserGlades");
         // Without this check, a store with no glade records would let the loop below pass without
         // having looked at anything.
         EXPECT_FALSE(keys.empty());
         for (const auto& key : keys) {
           // Keys with a dot are side records, in the way UserProfile1.corrupt is for the profile,
           // and are not judged as glades.
           if (key.find('.') != std::string::npos) continue;
           const auto glade = nlohmann::json::parse(prefs.GetString(key));
           // An absent member counts as untouched. A glade marked complete, rewarded or given
           // stars would mean that the id 99999 had been taken as progress through the glades
           // before it.
           EXPECT_FALSE(glade.value("isComplete", false)) << key;
           EXPECT_FALSE(glade.value("isRewardApplied", false)) << key;
           EXPECT_EQ(glade.value("starsProgress", 0), 0) << key;
         }
       },
       false},
      {"the status XP at the largest int (the level look-ups overflowed)",
       {{"PlayerStatusUserData", {{"Xp", 2147483647}, {"PendingXp", 30}, {"PendingBadgeXp", 30}}}},
       "Xp: out of range (2147483647), clamped to 1000000000",
       [](AssembledGame& game) {
         const auto& status = *game.Profile()->PlayerStatusUserData;
         // The sum is checked, not the two parts, so XP moved from pending to counted during the
         // start makes no difference: 1000000000 + 30 either way. It is widened first because an
         // unclamped 2147483647 + 30 would overflow int.
         EXPECT_EQ(int64_t{status.Xp} + status.PendingXp, static_cast<int64_t>(kMaxStoredXp) + 30);
       },
       [](const nlohmann::json& profile, Platform::Prefs&) {
         const auto& status = profile["PlayerStatusUserData"];
         // The same total after the second start shows that the pending 30 is neither lost nor
         // added twice on a reload.
         EXPECT_EQ(status["Xp"].get<int64_t>() + status["PendingXp"].get<int64_t>(), static_cast<int64_t>(kMaxStoredXp) + 30);
       },
       true},
      {"negative XP",
       {{"PlayerStatusUserData", {{"Xp", -500}, {"PendingXp", -20}, {"PendingBadgeXp", -20}}}},
       "PendingXp: out of range (-20), clamped to 0",
       [](AssembledGame& game) {
         // The two members are brought back separately, -500 to 0 and -20 to 0, so neither
         // negative value is carried into the other.
         EXPECT_EQ(game.Profile()->PlayerStatusUserData->Xp, 0);
         EXPECT_EQ(game.Profile()->PlayerStatusUserData->PendingXp, 0);
       },
       [](const nlohmann::json& profile, Platform::Prefs&) {
         EXPECT_EQ(profile["PlayerStatusUserData"]["Xp"].get<int64_t>(), 0);
         EXPECT_EQ(profile["PlayerStatusUserData"]["PendingXp"].get<int64_t>(), 0);
       },
       true},
      {"the daily gift's weeks at the largest int (the gift's day overflowed)",
       {{"levelPlayedSessionCount", 4}, {"ProgressiveDaily", {{"daysInARow", 3}, {"chain", 2147483647}}}},
       "chain: out of range (2147483647), clamped to 100000",
       [](AssembledGame& game) { EXPECT_EQ(game.Profile()->ProgressiveDaily->chain, static_cast<int32_t>(kMaxGiftDays)); },
       [](const nlohmann::json& profile, Platform::Prefs&) {
         // Unlike the refused stamps further down, a count that is too large is cut to its limit
         // and keeps that value through both starts.
         EXPECT_EQ(profile["ProgressiveDaily"]["chain"].get<int64_t>(), static_cast<int64_t>(kMaxGiftDays));
       },
       true},
      {"negative days in a row",
       {{"levelPlayedSessionCount", 4},
        {"ProgressiveDaily", {{"daysInARow", -4}, {"lastRewardCollectedDay", paid}, {"lastCompletedDay", paid}}}},
       "daysInARow: out of range (-4), clamped to 0",
       [](AssembledGame& game) { EXPECT_EQ(game.Profile()->ProgressiveDaily->daysInARow, 0); },
       [](const nlohmann::json& profile, Platform::Prefs&) {
         // Both stamps of this case are equal, so no gift is waiting; a count still at 0 also
         // shows that neither start paid one and raised it.
         EXPECT_EQ(profile["ProgressiveDaily"]["daysInARow"].get<int64_t>(), 0);
       },
       true},
      // Today the stamp, read as ticks, is a time 27,000 years ahead: the gift counts as prepared and
      // not paid, and the start pays it.
      {"a prepared gift's stamp of 9.2e18",
       {{"levelPlayedSessionCount", 4},
        {"ProgressiveDaily", {{"daysInARow", 3}, {"lastRewardCollectedDay", paid}, {"lastCompletedDay", 9200000000000000000}}}},
       "lastCompletedDay: out of range (9200000000000000000), refused",
       [paid](AssembledGame& game) {
         // 9200000000000000000 still fits a signed 64-bit integer, so it is read as a number and
         // refused for its range. The stamp then takes the value of its intact partner, not the
         // nearest limit, because a limit would still lie after the paid stamp and leave a gift
         // waiting.
         const auto& daily = *game.Profile()->ProgressiveDaily;
         EXPECT_EQ(daily.daysInARow, 3) << "no gift was paid";
         EXPECT_EQ(daily.lastRewardCollectedDay, paid);
         EXPECT_EQ(daily.lastCompletedDay, paid) << "no gift waits";
       },
       [paid](const nlohmann::json& profile, Platform::Prefs&) {
         EXPECT_EQ(profile["ProgressiveDaily"]["daysInARow"].get<int64_t>(), 3);
         EXPECT_EQ(profile["ProgressiveDaily"]["lastCompletedDay"].get<int64_t>(), paid);
       },
       true},
      {"a paid gift's stamp of 9.2e18",
       {{"levelPlayedSessionCount", 4},
        {"ProgressiveDaily", {{"daysInARow", 3}, {"lastRewardCollectedDay", 9200000000000000000}, {"lastCompletedDay", paid}}}},
       "lastRewardCollectedDay: out of range (9200000000000000000), refused",
       [paid](AssembledGame& game) {
         // The mirror of the case before: here the paid stamp is the damaged one and takes its
         // value from lastCompletedDay. Falling back to zero instead would make a gift already
         // paid look unpaid.
         const auto& daily = *game.Profile()->ProgressiveDaily;
         EXPECT_EQ(daily.daysInARow, 3) << "the gift paid is not paid again";
         EXPECT_EQ(daily.lastRewardCollectedDay, paid);
       },
       [paid](const nlohmann::json& profile, Platform::Prefs&) {
         EXPECT_EQ(profile["ProgressiveDaily"]["daysInARow"].get<int64_t>(), 3);
         EXPECT_EQ(profile["ProgressiveDaily"]["lastRewardCollectedDay"].get<int64_t>(), paid);
       },
       true},
      {"a running mission that ends in 1e300 seconds (its timer overflowed)",
       {{"Missions",
         {{"model", {{"currentEventId", "tut_simplemission_1"}, {"isActive", true}}},
          {"missionType", 1},
          {"missionId", "default_1"},
          {"startTime", begin},
          {"startTaskTime", begin},
          {"endTime", 1e300}}}},
       "endTime: out of range (1e+300), clamped to 253402300799.0",
       [](AssembledGame& game) { EXPECT_LE(game.Profile()->Missions->endTime, kLatestStoredSecond); },
       [](const nlohmann::json& profile, Platform::Prefs&) {
         // Only the upper bound is asserted, so an end time that the running game has since set
         // lower passes too.
         EXPECT_LE(profile["Missions"]["endTime"].get<double>(), kLatestStoredSecond);
       },
       true},
      {"a negative count of free helpers",
       {{"appliedFirstBoosters", true}, {"FreeHelpers", {{"freeUndo", {{"value", -3}, {"type", 1}}}}}},
       "value: out of range (-3), clamped to 0",
       [](AssembledGame& game) { EXPECT_EQ(game.Profile()->FreeHelpers->freeUndo.value, 0); },
       [](const nlohmann::json& profile, Platform::Prefs&) {
         // The log line names the inner member, value, and not freeUndo; the -3 in it is what ties
         // the message to this case.
         EXPECT_EQ(profile["FreeHelpers"]["freeUndo"]["value"].get<int64_t>(), 0);
       },
       true},
      {"a product limit of -1 (the limited pack sold without end)",
       {{"MarketData", {{"ProductLimits", {{"m_keys", {"starter_pack"}}, {"m_values", {-1}}}}}}},
       "ProductLimits: out of range (-1), clamped to 0",
       [](AssembledGame& game) {
         const int32_t* left = game.Profile()->MarketData->ProductLimits.Find("starter_pack");
         // The entry has to survive with 0 left. A repair that dropped the key would fail here.
         ASSERT_NE(left, nullptr);
         EXPECT_EQ(*left, 0);
       },
       [](const nlohmann::json& profile, Platform::Prefs&) {
         // m_keys and m_values are parallel lists, so the whole array is compared: one key, and
         // exactly one value for it.
         EXPECT_EQ(profile["MarketData"]["ProductLimits"]["m_values"], nlohmann::json::array({0}));
       },
       true},
      {"a booster discount of 150 % (the helpers for nothing)",
       {{"PaymentHistory",
         {{"lastActiveSale",
           {{"kind", "boosters"},
            {"discountData", {{"discountType", 1}, {"discountPercent", 150}, {"boostersDiscountType", 3}}}}}}}},
       "discountPercent: out of range (150), refused",
       [](AssembledGame& game) {
         for (const auto& sale : game.Profile()->PaymentHistory->GetLastActiveSales())
           if (sale) {
             EXPECT_LE(sale->discountData.discountPercent, 100u) << sale->kind;
           }
       },
       [](const nlohmann::json& profile, Platform::Prefs&) {
         // The value is refused rather than clamped, so the test does not fix what replaces 150;
         // it only demands a percentage of at most 100.
         EXPECT_LE(profile["PaymentHistory"]["lastActiveSale"]["discountData"]["discountPercent"].get<int64_t>(), 100);
       },
       true},
      {"a current card back the player does not own",
       {{"CardShirtsUserData", {{"_model", {{"currentShirtId", "night"}, {"unlockedShirts", {"default"}}}}}}},
       "the stored card back 'night' is not owned",
       [](AssembledGame&) { EXPECT_EQ(CurrentCardBack(), "default"); },
       [](const nlohmann::json& profile, Platform::Prefs&) {
         // The id and the list of owned backs are each well formed and only disagree with each
         // other. The feature settles that after loading, so no copy of the record is set aside.
         EXPECT_EQ(profile["CardShirtsUserData"]["_model"]["currentShirtId"], "default");
       },
       false},
      {"a current card back the catalogue does not hold",
       {{"CardShirtsUserData", {{"_model", {{"currentShirtId", "golden"}, {"unlockedShirts", {"default", "golden"}}}}}}},
       "the stored card back 'golden' is not in the catalogue",
       [](AssembledGame&) { EXPECT_EQ(CurrentCardBack(), "default"); },
       [](const nlohmann::json& profile, Platform::Prefs&) {
         // This time golden is in the owned list, so the ownership check of the case above would
         // let it through and only the catalogue can reject it.
         EXPECT_EQ(profile["CardShirtsUserData"]["_model"]["currentShirtId"], "default");
       },
       false},
      // Today the configured target silently replaces it.
      {"a star wheel in use without a target",
       {{"UserRouletteData", {{"starsToComplete", 0}, {"starsProgress", 5}, {"_index", 2}}}},
       "holds 5 stars but no target",
       [](AssembledGame& game) { EXPECT_GT(game.Profile()->UserRouletteData->StarsToComplete(), 5); },
       [](const nlohmann::json& profile, Platform::Prefs&) {
         // The player's 5 stars must be kept while the target is filled in. The target is only
         // required to exceed 5, so its configured value can change without touching this test,
         // and the wheel is not complete at once.
         EXPECT_EQ(profile["UserRouletteData"]["starsProgress"].get<int64_t>(), 5);
         EXPECT_GT(profile["UserRouletteData"]["starsToComplete"].get<int64_t>(), 5);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new game for each case keeps one case's repairs from reaching the next.
    AssembledGame game;
    nlohmann::json profile = {{"Id", 1}, {"completeLevelsAmount", 3}, {"coins", 900}, {"movedToRadevo", true}};
    // update replaces whole top-level members and does not merge nested ones, so an object such as
    // Harvest is stored exactly as the case spells it.
    profile.update(c.stored);
    {
      // The inner scope closes this handle before the game starts and opens the store itself.
      auto prefs = OpenPrefs(game);
      ASSERT_TRUE(prefs);
      ASSERT_TRUE(prefs->SetString("UserProfile1", profile.dump()));
    }
    // The second round plants nothing. It loads what the first one saved, which shows that the
    // repair was written back and not just made in memory.
    for (int start = 0; start < 2; ++start) {
      SCOPED_TRACE(start == 0 ? "the first start" : "the start after");
      // Created afresh in each round and before Start, so it catches messages from loading, and
      // the first start's lines cannot be mistaken for the second's.
      Platform::LogCapture log;
      ASSERT_TRUE(game.Start());
      // A start that never reaches the map runs into the step limit and fails. Being in the test
      // body, this ASSERT ends the whole test, so the remaining cases are not run.
      ASSERT_TRUE(game.player().StepUntil([&] { return MapReady(game); }, 60 * 60));
      if (start == 0)
        EXPECT_TRUE(log.Contains(c.named)) << c.named;
      else
        EXPECT_FALSE(log.Contains(c.named)) << "the brought-back record is not damaged again";
      // Has to come before Stop, since it reads the live map, modules and profile.
      c.onTheMap(game);
      game.Stop();
      auto prefs = OpenPrefs(game);
      ASSERT_TRUE(prefs);
      // Reading after Stop means that what is judged is the record the next start will load.
      c.stays(StoredProfile(*prefs), *prefs);
      // Checked in both directions: a loader refusal must leave the copy, a feature's repair must
      // not. The copy from the first start is still there after the second, so the same
      // expectation serves both rounds.
      EXPECT_EQ(prefs->HasKey("UserProfile1.corrupt"), c.keptAside);
      EXPECT_FALSE(prefs->HasKey("UserProfile1.corrupt2")) << "the brought-back record is not damaged again";
    }
  }
}

}  // namespace
