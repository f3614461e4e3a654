#pragma once
// The level numbers a kind of game skips: the configured lists (regular and hard games share one,
// duels have their own) and the lists of features registered at run time.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/progress/IHasExceptionLevelList.h"
#include "game/table/GameResult.h"
#include "resources/BaseConfigAsset.h"

namespace Tillbrook::Game {

class LevelExceptionsConfig : public Corvanta::Core::ResourceManagement::BaseConfigAsset {
  TB_CONFIG_ASSET(LevelExceptionsConfig)
 public:
  std::string AssetType() const override { return "GameConfigs"; }

  std::vector<int32_t> regularLevelExceptions;
  std::vector<int32_t> pvpLevelExceptions;

  template <class V>
  void Fields(V& v) {
    TB_F(regularLevelExceptions);
    TB_F(pvpLevelExceptions);
  }

  // Features are held weakly: one that is gone adds nothing.
  void AddLevelExceptionManager(const std::shared_ptr<IHasExceptionLevelList>& manager);
  // Hands the registered features on to another configuration (which replaces this one).
  void MoveManagersTo(LevelExceptionsConfig& other);
  // Whether the level number is skipped by this kind of game now.
  bool CheckException(GameType gameType, int32_t level) const;

 private:
  std::vector<std::weak_ptr<IHasExceptionLevelList>> managersWithLevelExceptions_;
};

}  // namespace Tillbrook::Game
