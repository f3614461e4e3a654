#pragma once
// The piggy bank's amounts and its configuration: the coins deposited per won level, the balance
// of a new jar (and of the very first one), the jar's capacity, the glade that unlocks it, the
// badge's template and how often a full jar bounces coins back in one run.
#include <cstdint>
#include <string>

#include "resources/BaseConfigAsset.h"

namespace Tillbrook::Game {

struct PiggyBankValues {
  int32_t coinsForVictory = 0;
  int32_t starterCoinAmount = 0;
  int32_t FirstTimeStarterCoinAmount = 32500;
  int32_t maxCoinAmount = 0;

  int32_t CoinsForVictory() const { return coinsForVictory; }
  int32_t StarterCoinAmount() const { return starterCoinAmount; }
  int32_t MAXCoinAmount() const { return maxCoinAmount; }

  template <class V>
  void Fields(V& v) {
    TB_F(coinsForVictory);
    TB_F(starterCoinAmount);
    TB_F(FirstTimeStarterCoinAmount);
    TB_F(maxCoinAmount);
  }
  bool operator==(const PiggyBankValues&) const = default;
};

class PiggyBankConfig : public Corvanta::Core::ResourceManagement::BaseConfigAsset {
  TB_CONFIG_ASSET(PiggyBankConfig)
 public:
  static constexpr const char* ProductId = "piggy_bank";
  std::string AssetType() const override { return "GameConfigs"; }

  PiggyBankValues defaultPiggyBankValues;
  int32_t starterGladeCondition = 0;
  std::string badgeName;
  int32_t possibleWrongDepositAnimationWhenGotFullBank = 3;
  int32_t possibleWrongDepositAnimationNextSession = 1;

  // The amounts for a player who bought the jar `completedPurchases` times: the first jar starts
  // with its own amount.
  PiggyBankValues Values(int32_t completedPurchases) const;

  template <class V>
  void Fields(V& v) {
    TB_F(defaultPiggyBankValues);
    TB_F(starterGladeCondition);
    TB_F(badgeName);
    TB_F(possibleWrongDepositAnimationWhenGotFullBank);
    TB_F(possibleWrongDepositAnimationNextSession);
  }
  void Check(Corvanta::Core::ResourceManagement::ConfigCheck<PiggyBankConfig>& c);
};

}  // namespace Tillbrook::Game
