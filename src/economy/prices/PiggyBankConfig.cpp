/*
 * Rejects piggy bank configurations with negative counts or amounts, and picks a jar's amounts
 * from how many jars the player has bought.
 */
#include "economy/prices/PiggyBankConfig.h"

#include "resources/ConfigAssetJson.h"

namespace Tillbrook::Game {

TB_CONFIG_ASSET_JSON(PiggyBankConfig)

void PiggyBankConfig::Check(Corvanta::Core::ResourceManagement::ConfigCheck<PiggyBankConfig>& c) {
  c.AtLeast("starterGladeCondition", &PiggyBankConfig::starterGladeCondition, 0);
  c.AtLeast("possibleWrongDepositAnimationWhenGotFullBank", &PiggyBankConfig::possibleWrongDepositAnimationWhenGotFullBank, 0);
  c.AtLeast("possibleWrongDepositAnimationNextSession", &PiggyBankConfig::possibleWrongDepositAnimationNextSession, 0);
  // Negative amounts would take coins out of the jar or make it full before it starts.
  c.That(
      "defaultPiggyBankValues", &PiggyBankConfig::defaultPiggyBankValues,
      [](const PiggyBankValues& v) {
        return v.coinsForVictory >= 0 && v.starterCoinAmount >= 0 && v.FirstTimeStarterCoinAmount >= 0 && v.maxCoinAmount >= 0;
      },
      "must hold amounts of at least 0");
}

PiggyBankValues PiggyBankConfig::Values(int32_t completedPurchases) const {
  // Every count other than 0, a negative one included, gets the regular amounts.
  if (completedPurchases != 0) return defaultPiggyBankValues;
  // FirstTimeStarterCoinAmount is not copied and stays at the struct's default of 32500, so
  // callers read the balance from starterCoinAmount. With starterCoinAmount 100 and
  // FirstTimeStarterCoinAmount 500 configured, 0 purchases give 500 and 1 purchase gives 100.
  PiggyBankValues first;
  first.coinsForVictory = defaultPiggyBankValues.coinsForVictory;
  first.maxCoinAmount = defaultPiggyBankValues.maxCoinAmount;
  first.starterCoinAmount = defaultPiggyBankValues.FirstTimeStarterCoinAmount;
  return first;
}

}  // namespace Tillbrook::Game
