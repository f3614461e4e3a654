/*
 * Backs a simulated player with a profile that starts at no completed levels and a fixed sum of
 * coins, and with an economics module whose getters answer from that same profile.
 */
#include "admin/bots/TestProfile.h"

namespace Tillbrook::Game {

TestProfile::TestProfile(std::string userId) : userId_(std::move(userId)) {
  amountCompletedLevels = 0;
  SetCoins(kStartCoins);
}

TestEconomicManager::TestEconomicManager(std::shared_ptr<TestProfile> profile,
                                         Corvanta::Core::Structure::IAppModule* resourceManager, DataManager* dataManager,
                                         GameResourceManager* gameResourceManager,
                                         Corvanta::Core::Structure::IAppModule* marketManager)
    : _profile(std::move(profile)) {
  // LevelsTestRun passes null for all four of these.
  SetDependencies(resourceManager, dataManager, gameResourceManager, marketManager);
}

// Without a profile the count reads 0, as for a new player.
int32_t TestEconomicManager::GetAmountOfCompletedLevels() const { return _profile ? _profile->amountCompletedLevels : 0; }

std::shared_ptr<UserProfileData> TestEconomicManager::GetProfile() const { return _profile; }

bool IsWinTestMode(TestModeTypes mode) { return mode == TestModeTypes::MultyWinTester || mode == TestModeTypes::SingleWinTester; }

}  // namespace Tillbrook::Game
