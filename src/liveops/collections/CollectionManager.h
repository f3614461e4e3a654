#pragma once
// The card albums as far as rewards reach them. An album pack granted while the album event runs
// goes to the album; outside the event a pack is worth its coin value from the album balance. The
// album event itself (its record, bundles, packs and cards) joins with the album feature: until
// then it never runs, so every pack reward is paid in coins.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/BaseAppModule.h"
#include "data/EventRecords.h"
#include "platform/engine/Event.h"
#include "resources/BaseConfigAsset.h"

namespace Tillbrook::Game {

class GameResourceManager;

// The album balance: the coins each pack is worth, by pack id (the index in the list).
class AlbumBalanceConfig : public Corvanta::Core::ResourceManagement::BaseConfigAsset {
  TB_CONFIG_ASSET(AlbumBalanceConfig)
 public:
  std::string AssetType() const override { return "GameConfigs"; }

  std::vector<int32_t> PackGoldEquivalents;

  template <class V>
  void Fields(V& v) {
    TB_F(PackGoldEquivalents);
  }
  void Check(Corvanta::Core::ResourceManagement::ConfigCheck<AlbumBalanceConfig>& c);
};

class CollectionManager : public Corvanta::Core::Structure::BaseAppModule {
 public:
  // Wiring: the module serving configuration assets (the only dependency).
  void SetGameResourceManager(GameResourceManager* resources) { resources_ = resources; }
  // The balance to use instead of the configuration factory's (tools, tests).
  void SetBalance(std::shared_ptr<const AlbumBalanceConfig> balance) { balance_ = std::move(balance); }

  std::vector<Corvanta::Core::Structure::IAppModule*> dependencies() const override;
  Platform::Routine Init() override;

  // Whether the album event runs; it does not until the album feature exists.
  bool IsCurrentMetaGameEventActive() const { return false; }
  // The coins one pack of this id is worth; none for an id outside the balance.
  std::optional<int32_t> GetPackGoldEquivalentById(int32_t packId) const;
  // The pack id a reward key names (a decimal number, surrounding spaces allowed); none otherwise.
  static std::optional<int32_t> ParsePackId(const std::string& key);
  // Adds the reward's packs to the running album. Outside the event nothing is added (false,
  // logged): callers pay the pack's coin value instead.
  bool AddPacksAndTryShow(const RewardData& reward, const std::string& source);

  Platform::Event<const RewardData&> OnPacksAdded;

  std::string ClassName() const override { return "CollectionManager"; }

 private:
  const AlbumBalanceConfig& Balance() const;
  GameResourceManager* resources_ = nullptr;
  mutable std::shared_ptr<const AlbumBalanceConfig> balance_;
};

}  // namespace Tillbrook::Game
