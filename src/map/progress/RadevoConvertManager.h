#pragma once
// The one-time conversion of a player's progress on the old map (completed levels, VIP points and
// status, no stars) to the map of glades and stars, run at start-up: the player is placed on the
// glade of the completed levels, earlier glades complete and later ones reset, three stars per
// level, stars for the current glade and the star wheel, VIP status and points into coins. The
// results wait in the profile's RadevoConvertResultsData until the map has shown them.
//
// A conversion is written so that it is never half done: its steps mark themselves done in the
// results record in the same write as their changes, and a conversion cut short resumes at the next
// start. The VIP coins are booked once, through the ledger, when they are converted. A player whose
// map is missing and cannot be downloaded is not converted at this start (the start goes on) and is
// converted at a later one.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/BaseAppModule.h"
#include "data/EventRecords.h"
#include "data/GameResult.h"
#include "data/SerializableDictionary.h"
#include "platform/engine/SceneObject.h"
#include "resources/BaseConfigAsset.h"

namespace Tillbrook::Game {

class AccountantManager;
class UserLevelMapData;
class UserProfileData;

struct RadevoConvertMapData {
  std::int32_t mapId = 0;
  std::vector<std::int32_t> glades;
  template <class V>
  void Fields(V& v) {
    TB_F(mapId);
    TB_F(glades);
  }
  bool operator==(const RadevoConvertMapData&) const = default;
};

struct RadevoConvertGladeData {
  std::int32_t gladeId = 0;
  std::vector<std::int32_t> levels;
  template <class V>
  void Fields(V& v) {
    TB_F(gladeId);
    TB_F(levels);
  }
  bool operator==(const RadevoConvertGladeData&) const = default;
};

struct VIPBenefits {
  Game::PrestigeLevelType PrestigeLevelType = Game::PrestigeLevelType::None;
  std::int32_t StartFrom = 0;
  std::int32_t TillTo = 0;
  std::int32_t NumberOfVIPLevels = 0;
  std::int32_t NumberOfRewards = 0;
  float MultiplyerOfVIPPoints = 1;
  bool ConciergeService = false;
  std::int32_t HarvestBonus = 0;
  template <class V>
  void Fields(V& v) {
    TB_F(PrestigeLevelType);
    TB_F(StartFrom);
    TB_F(TillTo);
    TB_F(NumberOfVIPLevels);
    TB_F(NumberOfRewards);
    TB_F(MultiplyerOfVIPPoints);
    TB_F(ConciergeService);
    TB_F(HarvestBonus);
  }
  bool operator==(const VIPBenefits&) const = default;
};

using PrestigeLevelCoinRewards = SerializableDictionary<PrestigeLevelType, std::int32_t>;

// The conversion table and its coin rates.
class LevelMapsRadevoConvertInformation : public Corvanta::Core::ResourceManagement::BaseConfigAsset {
  TB_CONFIG_ASSET(LevelMapsRadevoConvertInformation)
 public:
  std::string AssetType() const override { return "GameConfigs"; }

  std::int32_t RouletteProgress = 19;
  std::int32_t VipPointCoinsReward_noStatus = 500;
  std::int32_t VipPointCoinsReward = 50;
  std::int32_t StarsPerLevelReward = 3;
  std::vector<RewardData> rewards;
  PrestigeLevelCoinRewards prestigeLevelCoinRewards;
  std::vector<RadevoConvertMapData> mapDataList_;
  std::vector<RadevoConvertGladeData> gladeDataList_;
  std::vector<VIPBenefits> Benefits;

  template <class V>
  void Fields(V& v) {
    TB_F(RouletteProgress);
    TB_F(VipPointCoinsReward_noStatus);
    TB_F(VipPointCoinsReward);
    TB_F(StarsPerLevelReward);
    TB_F(rewards);
    TB_F(prestigeLevelCoinRewards);
    v("_mapDataList", mapDataList_);
    v("_gladeDataList", gladeDataList_);
    TB_F(Benefits);
  }
  void Check(Corvanta::Core::ResourceManagement::ConfigCheck<LevelMapsRadevoConvertInformation>& c);

  const std::vector<RadevoConvertMapData>& MapDataList() const { return mapDataList_; }
  const std::vector<RadevoConvertGladeData>& GladeDataList() const { return gladeDataList_; }

  // The tier of the points: tiers in list order, the first that has no following tier or whose
  // own TillTo is at most the points while the following tier's is above them. The tiers' TillTo
  // are the points from which a tier holds. None (status None) without tiers.
  const VIPBenefits* GetTargetVipBenefits(std::int32_t points) const;
  std::int32_t GetCurrentGladeIdByUserLevel(std::int32_t completeLevels) const;
  double GetCurrentGladeLevelProgress(std::int32_t gladeId, std::int32_t completeLevels) const;
  std::int32_t GetLastGladeId() const;
  const RadevoConvertGladeData* GladeEntry(std::int32_t gladeId) const;
  const RadevoConvertMapData* MapEntry(std::int32_t mapId) const;
};

class RadevoConvertManager : public Corvanta::Core::Structure::BaseAppModule {
 public:
  static constexpr const char* kCoinSource = "RadevoConvert";

  struct Services {
    std::function<std::shared_ptr<UserProfileData>()> profile;
    std::function<std::shared_ptr<LevelMapsRadevoConvertInformation>()> table;
    // Stars of the glade (from the glade balance).
    std::function<std::int32_t(std::int32_t gladeId)> starsForGlade;
    std::function<std::vector<std::shared_ptr<UserLevelMapData>>()> maps;
    // Makes and stores the missing map record (with its glades' records); none when it cannot.
    std::function<std::shared_ptr<UserLevelMapData>(std::int32_t mapId, const std::vector<std::int32_t>& gladeIds)> restoreMap;
    // Whether the map's bundles are present, and their download (done(true) on success).
    std::function<bool(std::int32_t mapId)> mapAvailable;
    std::function<void(std::int32_t mapId, std::function<void(bool)> done)> downloadMap;
    Platform::Handle<AccountantManager> ledger;
    std::vector<Corvanta::Core::Structure::IAppModule*> dependencies;
  };

  void SetServices(Services services) { services_ = std::move(services); }
  std::vector<Corvanta::Core::Structure::IAppModule*> dependencies() const override { return services_.dependencies; }
  Platform::Routine Init() override;
  std::string ClassName() const override { return "RadevoConvertManager"; }

  bool NeedExchange() const;
  bool CheckPossibilityOfExchange();
  bool ConvertUserData();
  void ConvertGladeProgress(UserProfileData& profile);
  void TryRollbackProgress();
  void ConvertVip(UserProfileData& profile);

  const LevelMapsRadevoConvertInformation& ConvertGladesConfig() const;
  void SetConvertGladesConfig(std::shared_ptr<LevelMapsRadevoConvertInformation> table) { table_ = std::move(table); }
  // Whether this start skipped the conversion (the map could not be had): it runs at a later start.
  bool SkippedThisStart() const { return skipped_; }

 private:
  Platform::Routine InitRoutine();
  void RestoreMissingMaps(UserProfileData& profile);
  std::int32_t GetGladeStarsProgress(std::int32_t gladeId, double progress) const;

  Services services_;
  std::shared_ptr<LevelMapsRadevoConvertInformation> table_;
  bool fakeProgress_ = false;
  bool skipped_ = false;
};

}  // namespace Tillbrook::Game
