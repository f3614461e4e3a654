/*
 * Turns an old-map player's progress into glades, stars and coins, steered by a delivered table.
 * The start routine loads the table, fetches the current map if a conversion is due and the map is
 * absent, then calls ConvertUserData. That runs a glade step and a VIP step, each closed by a flag
 * in the profile's results record, so an interrupted conversion resumes after the last finished
 * step. Near the last glade the glade pass runs a second time from a lowered level count and
 * replaces what the first pass wrote.
 */
#include "map/progress/RadevoConvertManager.h"

#include <algorithm>
#include <cmath>

#include "data/MapRecords.h"
#include "data/UserProfileData.h"
#include "economy/AccountantManager.h"
#include "platform/engine/Log.h"
#include "resources/ConfigAssetJson.h"

namespace Tillbrook::Game {

TB_CONFIG_ASSET_JSON(LevelMapsRadevoConvertInformation)

namespace {
constexpr const char* kRadevoConvertManagerArea = "RadevoConvertManager:";
}

// ---- the table ----

void LevelMapsRadevoConvertInformation::Check(
    Corvanta::Core::ResourceManagement::ConfigCheck<LevelMapsRadevoConvertInformation>& c) {
  c.AtLeast("StarsPerLevelReward", &LevelMapsRadevoConvertInformation::StarsPerLevelReward, 0);
  c.AtLeast("RouletteProgress", &LevelMapsRadevoConvertInformation::RouletteProgress, 0);
  c.AtLeast("VipPointCoinsReward", &LevelMapsRadevoConvertInformation::VipPointCoinsReward, 0);
  c.AtLeast("VipPointCoinsReward_noStatus", &LevelMapsRadevoConvertInformation::VipPointCoinsReward_noStatus, 0);
  c.That(
      "_gladeDataList", &LevelMapsRadevoConvertInformation::gladeDataList_,
      [](const std::vector<RadevoConvertGladeData>& list) {
        // An empty list passes, so the lookups below have to cope with one. TryRollbackProgress
        // relies on the other half of the rule when it takes the front of a glade's level list.
        return std::all_of(list.begin(), list.end(), [](const auto& g) { return g.gladeId >= 1 && !g.levels.empty(); });
      },
      "must hold glades of id 1 or more, each with its level counts");
}

const VIPBenefits* LevelMapsRadevoConvertInformation::GetTargetVipBenefits(std::int32_t points) const {
  // Null comes back only for an empty tier list; ConvertVip reads it as status None.
  if (Benefits.empty()) return nullptr;
  // Below the first tier's bound the first tier holds (read literally the last tier would).
  if (points < Benefits.front().TillTo) return &Benefits.front();
  // A tier holds from its own bound to just below the next: with bounds 10, 20 and 30, 25 points
  // give the second tier, and 30 or more the last.
  for (size_t i = 0; i < Benefits.size(); ++i) {
    if (i + 1 == Benefits.size()) return &Benefits[i];
    if (Benefits[i].TillTo <= points && Benefits[i + 1].TillTo > points) return &Benefits[i];
  }
  return &Benefits.back();
}

const RadevoConvertGladeData* LevelMapsRadevoConvertInformation::GladeEntry(std::int32_t gladeId) const {
  for (const auto& g : gladeDataList_)
    if (g.gladeId == gladeId) return &g;
  return nullptr;
}

const RadevoConvertMapData* LevelMapsRadevoConvertInformation::MapEntry(std::int32_t mapId) const {
  for (const auto& m : mapDataList_)
    if (m.mapId == mapId) return &m;
  return nullptr;
}

std::int32_t LevelMapsRadevoConvertInformation::GetCurrentGladeIdByUserLevel(std::int32_t completeLevels) const {
  for (const auto& g : gladeDataList_)
    if (std::find(g.levels.begin(), g.levels.end(), completeLevels) != g.levels.end()) return g.gladeId;
  if (gladeDataList_.empty()) return 1;
  const auto last = std::max_element(gladeDataList_.begin(), gladeDataList_.end(),
                                     [](const auto& a, const auto& b) { return a.gladeId < b.gladeId; });
  // A count found in no list is either past the end or unlisted lower down. If the highest glade
  // ends at 40, then 41 gives that glade, while an unlisted 0 falls back to glade 1.
  const std::int32_t top = last->levels.empty() ? 0 : *std::max_element(last->levels.begin(), last->levels.end());
  return completeLevels > top ? last->gladeId : 1;
}

double LevelMapsRadevoConvertInformation::GetCurrentGladeLevelProgress(std::int32_t gladeId, std::int32_t completeLevels) const {
  const RadevoConvertGladeData* g = GladeEntry(gladeId);
  if (!g || g->levels.empty()) return 0;
  const std::int32_t first = *std::min_element(g->levels.begin(), g->levels.end());
  // For levels 11 to 20, a count of 13 gives (13 + 1 - 11) / 10 = 0.3. A count of 20 gives 1,
  // which is cut to 0.99 so that the current glade still counts as unfinished.
  const double progress = double(completeLevels + 1 - first) / double(g->levels.size());
  return progress >= 1 ? 0.99 : progress;
}

std::int32_t LevelMapsRadevoConvertInformation::GetLastGladeId() const {
  if (gladeDataList_.empty()) return 0;
  // When the last id equals the length of the list it is taken as the answer; otherwise the list
  // is searched for its largest id.
  if (gladeDataList_.back().gladeId == static_cast<std::int32_t>(gladeDataList_.size())) return gladeDataList_.back().gladeId;
  std::int32_t top = 0;
  for (const auto& g : gladeDataList_) top = std::max(top, g.gladeId);
  return top;
}

// ---- the module ----

const LevelMapsRadevoConvertInformation& RadevoConvertManager::ConvertGladesConfig() const {
  static const LevelMapsRadevoConvertInformation defaults;
  return table_ ? *table_ : defaults;
}

Platform::Routine RadevoConvertManager::Init() { return InitRoutine(); }

Platform::Routine RadevoConvertManager::InitRoutine() {
  if (!table_ && services_.table) table_ = services_.table();
  if (!table_)
    Platform::Log::Warning(kRadevoConvertManagerArea, "no conversion table delivered; old-map players are converted to glade 1");
  auto profile = services_.profile ? services_.profile() : nullptr;
  if (!profile) {
    Platform::Log::Error(kRadevoConvertManagerArea, "no player profile; nothing is converted");
    // Set on this way out as well as at the end, so that waiting for the module does not hang on a
    // missing profile.
    SetIsInitialized(true);
    co_return;
  }
  // Players converted by an earlier build get the progress cap once.
  if (profile->MovedToRadevo() && !profile->RollbackRadevoProgress()) {
    TryRollbackProgress();
    profile->SetRollbackRadevoProgress(true);
  }
  skipped_ = false;
  // Without a mapAvailable service the map counts as present and the conversion goes ahead.
  if (CheckPossibilityOfExchange() && services_.mapAvailable && !services_.mapAvailable(profile->CurrentMapId())) {
    // The callback may answer at once or frames later; the loop below yields one frame at a time
    // until it has. With no download service, done is set while ok stays false, which is handled
    // like a failed download.
    bool done = false, ok = false;
    if (services_.downloadMap)
      services_.downloadMap(profile->CurrentMapId(), [&done, &ok](bool success) {
        ok = success;
        done = true;
      });
    else
      done = true;
    while (!done) co_await Platform::NextFrame{};
    if (!ok) {
      // The start goes on without the conversion; the next start tries again.
      Platform::Log::Warning(kRadevoConvertManagerArea,
                             "the map " + std::to_string(profile->CurrentMapId()) +
                                 " could not be downloaded; the old progress is converted at a later start");
      skipped_ = true;
    }
  }
  if (!skipped_) ConvertUserData();
  SetIsInitialized(true);
}

// True only after ConvertUserData has set its last mark, not while a conversion is half done.
bool RadevoConvertManager::NeedExchange() const {
  auto profile = services_.profile ? services_.profile() : nullptr;
  return profile && profile->RadevoConvertResultsData && profile->RadevoConvertResultsData->ConvertComplete;
}

// More than a query: for an unconverted player who has completed levels and stars, it also notes
// the level count in the profile.
bool RadevoConvertManager::CheckPossibilityOfExchange() {
  auto profile = services_.profile ? services_.profile() : nullptr;
  if (!profile) return false;
  // A finished glade step is looked for before the stars are tested, because that step grants
  // stars itself; tested the other way round, a half-converted player would be turned away and
  // miss the VIP step.
  const auto& results = profile->RadevoConvertResultsData;
  // A conversion cut short is finished.
  if (!profile->MovedToRadevo() && results && results->gladesConverted) return true;
  if (profile->MovedToRadevo() || profile->CompleteLevelsAmount() < 1) return false;
  // Stars still to be shown on the map are stars of this map: a first level won and the game closed
  // over its win dialog is not the old map's progress.
  if (profile->Stars() < 1 && profile->PendingStars() < 1) return true;
  profile->SetMovedToRadevoCompleteLevelsAmount(profile->CompleteLevelsAmount());
  return false;
}

bool RadevoConvertManager::ConvertUserData() {
  if (!CheckPossibilityOfExchange()) return false;
  auto profile = services_.profile();
  auto& results = *profile->RadevoConvertResultsData;
  // The profile, its sub-records and the coins are written as one: all of a step or none.
  DataItem::NotifyHold hold(*profile);
  // A resumed conversion arrives with this flag set and must skip the block, or Reset would wipe
  // the results already recorded.
  if (!results.gladesConverted) {
    results.Reset();
    if (profile->UserRouletteData) profile->UserRouletteData->SetIndex(1);
    results.rouletteStars = ConvertGladesConfig().RouletteProgress;
    profile->SetCurrentBet(1);
    ConvertGladeProgress(*profile);
    // Comes after ConvertGladeProgress because it judges by the glade that call has just set.
    TryRollbackProgress();
    results.gladesConverted = true;
    results.Save();
  }
  // ConvertVip adds coins to the balance instead of setting it, so a second run would pay them
  // twice; the flag prevents that.
  if (!results.vipConverted) {
    ConvertVip(*profile);
    results.vipConverted = true;
    results.Save();
  }
  // Must follow both steps: once this is set, CheckPossibilityOfExchange refuses, and a step left
  // open would never be finished.
  profile->SetMovedToRadevo(true);
  results.ConvertComplete = true;
  results.Save();
  Platform::Log::Info(kRadevoConvertManagerArea, "converted " + std::to_string(results.levels) + " old levels to " +
                                                     std::to_string(results.stars) + " stars on glade " +
                                                     std::to_string(profile->CurrentGladeId()));
  return true;
}

void RadevoConvertManager::RestoreMissingMaps(UserProfileData& profile) {
  if (!services_.maps) return;
  // One list, taken before anything is restored, serves the whole loop; ConvertGladeProgress
  // fetches a new one afterwards.
  const auto maps = services_.maps();
  for (std::int32_t id = 1; id <= profile.CurrentMapId(); ++id) {
    const bool present = std::any_of(maps.begin(), maps.end(), [id](const auto& m) { return m && m->Id == id; });
    if (present) continue;
    const RadevoConvertMapData* entry = ConvertGladesConfig().MapEntry(id);
    // A map the table does not know is passed over silently, a failed restore is logged, and
    // neither stops the remaining ids.
    if (!entry || !services_.restoreMap) continue;
    if (!services_.restoreMap(id, entry->glades))
      Platform::Log::Warning(kRadevoConvertManagerArea, "the map record " + std::to_string(id) + " could not be restored");
  }
}

std::int32_t RadevoConvertManager::GetGladeStarsProgress(std::int32_t gladeId, double progress) const {
  const std::int32_t stars = services_.starsForGlade ? services_.starsForGlade(gladeId) : 0;
  // Fractions are dropped: 25 stars at 0.3 give 7, and at the 0.99 cap 24, one short of the full
  // glade.
  return static_cast<std::int32_t>(std::trunc(double(stars) * progress));
}

// The glade is derived from the profile's completed level count alone, whatever glade id was set
// before the call.
void RadevoConvertManager::ConvertGladeProgress(UserProfileData& profile) {
  const auto& table = ConvertGladesConfig();
  const std::int32_t g = table.GetCurrentGladeIdByUserLevel(profile.CompleteLevelsAmount());
  profile.SetCurrentGladeId(g);
  RestoreMissingMaps(profile);
  // Fetched after RestoreMissingMaps so that restored records are converted too.
  const auto maps = services_.maps ? services_.maps() : std::vector<std::shared_ptr<UserLevelMapData>>{};
  for (const auto& map : maps) {
    if (!map || map->Id > profile.CurrentMapId()) continue;
    for (const auto& glade : map->Glades) {
      if (!glade) continue;
      // With g = 5, glades 1 to 4 become complete with full stars, while 5 and later lose their
      // progress and their steps; glade 5 itself is unlocked again further down. Maps beyond the
      // current one are not touched.
      if (glade->Id < g) {
        glade->SetIsComplete(true);
        glade->SetIsUnlocked(true);
        glade->SetIsRewardApplied(true);
        glade->SetStarsProgress(glade->StarsToComplete());
        glade->SetMiddleProgressRewardsShown(true);
        if (!profile.HasGladeCompleted(glade->Id)) profile.CompleteGlade(glade->Id);
      } else {
        glade->SetIsComplete(false);
        glade->SetIsUnlocked(false);
        glade->SetIsRewardApplied(false);
        glade->SetStarsProgress(0);
        glade->SetMiddleProgressRewardsShown(false);
        for (const auto& step : glade->Steps)
          if (step) step->Drop();
        profile.RemoveCompletedGlade(glade->Id);
      }
    }
  }
  profile.SetCurrentProgressMapId(profile.CurrentMapId());
  for (const auto& map : maps)
    if (map && map->Id == profile.CurrentMapId())
      if (const auto current = map->GetGladeById(g)) {
        current->SetIsUnlocked(true);
        current->SetIsComplete(false);
      }
  // After a rollback the glade starts at a fixed tenth, so one of 25 stars shows 2.
  const double progress = fakeProgress_ ? 0.1 : table.GetCurrentGladeLevelProgress(g, profile.CompleteLevelsAmount());
  auto& results = *profile.RadevoConvertResultsData;
  results.gladeStars = GetGladeStarsProgress(g, progress);
  // 120 levels at 2 stars each give 240. The product is formed in 64 bits and capped before it is
  // narrowed. It replaces the balance, so a second pass does not add to the first.
  const std::int64_t stars = std::int64_t(profile.CompleteLevelsAmount()) * table.StarsPerLevelReward;
  profile.SetStars(static_cast<std::int32_t>(std::min<std::int64_t>(stars, INT32_MAX)));
  results.levels = profile.CompleteLevelsAmount();
  results.stars = profile.Stars();
  results.Save();
}

void RadevoConvertManager::TryRollbackProgress() {
  auto profile = services_.profile ? services_.profile() : nullptr;
  if (!profile) return;
  const auto& table = ConvertGladesConfig();
  // With 20 as the last glade id the limit is 18: players on 18 to 20 go back to glade 18, those
  // on 17 or lower stay. A last id below 3 leaves no glade to return to, and nothing happens.
  const std::int32_t last = table.GetLastGladeId() - 2;
  if (last < 1 || profile->CurrentGladeId() < last) return;
  profile->SetCurrentGladeId(last);
  const RadevoConvertGladeData* entry = table.GladeEntry(last);
  // Without an entry the count goes back 50 levels, never below 0.
  const std::int32_t levels = entry ? entry->levels.front() : std::max(0, profile->CompleteLevelsAmount() - 50);
  // The count has to be lowered before the pass below, which derives the glade from it again and
  // would otherwise undo the id set above.
  profile->SetCompleteLevelsAmount(std::max(0, levels));
  fakeProgress_ = true;
  ConvertGladeProgress(*profile);
}

void RadevoConvertManager::ConvertVip(UserProfileData& profile) {
  const auto& table = ConvertGladesConfig();
  const VIPBenefits* tier = table.GetTargetVipBenefits(profile.VIPPoints());
  const PrestigeLevelType status = tier ? tier->PrestigeLevelType : PrestigeLevelType::None;
  std::int32_t statusCoins = 0;
  table.prestigeLevelCoinRewards.TryGetValue(status, statusCoins);
  // Status None, which also stands for a missing tier, has a coin rate of its own.
  const std::int64_t rate = status == PrestigeLevelType::None ? table.VipPointCoinsReward_noStatus : table.VipPointCoinsReward;
  // 120 points at a rate of 3 give 360 coins. The lower bound of 0 keeps a negative point count
  // from taking coins away.
  const std::int32_t pointsCoins =
      static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t(profile.VIPPoints()) * rate, 0, INT32_MAX));
  auto& results = *profile.RadevoConvertResultsData;
  results.vipStatus = status;
  results.vipStatusCoins = statusCoins;
  results.vipPoints = profile.VIPPoints();
  results.vipPointsCoins = pointsCoins;
  // Booked once, through the ledger; the exchange dialog's coin flights only show them.
  const std::int32_t coins = statusCoins + pointsCoins;
  if (coins > 0) {
    if (AccountantManager* ledger = services_.ledger.get())
      ledger->ChangeAmountCoins(coins, kCoinSource, false);
    else
      profile.SetCoins(profile.Coins() + coins);
  }
  results.Save();
}

}  // namespace Tillbrook::Game
