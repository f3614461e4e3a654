/*
 * Decides whether a global level number is hard. Numbers up to the last start point are looked up
 * in the configuration, later ones in a list of positions kept in the player's profile, which
 * FillHardLevels extends by cycling through the gaps.
 */
#include "game/balance/strategies/HardLevelsModeManager.h"

#include <algorithm>

#include "data/UserProfileData.h"
#include "game/progress/RadevoLevelProgressManager.h"
#include "platform/engine/Log.h"

namespace Tillbrook::Game {

void HardLevelsModeManager::Init(std::shared_ptr<const HardLevelsConfig> config,
                                 RadevoLevelProgressManager* levelProgressManager) {
  hardLevelsConfig_ = config ? std::move(config) : std::make_shared<HardLevelsConfig>();
  // shared_from_this needs this object to be owned by a shared_ptr already, so it cannot be built
  // on the stack and passed here.
  if (levelProgressManager) levelProgressManager->AddLevelExceptionsManager(shared_from_this());
}

std::vector<int32_t> HardLevelsModeManager::GetExceptions(GameType /*gameType*/) const { return hardLevelsConfig_->LevelIds; }

void HardLevelsModeManager::FillHardLevels(int32_t level, int32_t last) {
  const auto profile = profile_ ? profile_() : nullptr;
  if (!profile) return;
  auto& record = profile->HardLevelsData;
  if (!record) record = std::make_shared<Game::HardLevelsData>();
  if (!record->HardLevels.empty()) return;
  const auto& gaps = hardLevelsConfig_->StartPointModeGaps;
  if (gaps.empty()) return;
  // Gaps of at least 1 make this many positions enough to pass level when last is not negative.
  // Level 20 with gaps 3 and 4 after 10 gives 26 positions: 13, 17, 20, 24 and so on.
  const int64_t count = static_cast<int64_t>(level) + 3 * static_cast<int64_t>(gaps.size());
  record->HardLevels.reserve(static_cast<size_t>(std::max<int64_t>(count, 0)));
  for (int64_t i = 0; i < count; ++i) {
    last += gaps[static_cast<size_t>(i % static_cast<int64_t>(gaps.size()))];
    record->HardLevels.push_back(last);
  }
  record->Notify();
}

bool HardLevelsModeManager::IsStartPointMode(int32_t level) {
  const auto& starts = hardLevelsConfig_->StartPointsMode;
  if (starts.empty()) return false;
  if (level <= starts.back()) return std::find(starts.begin(), starts.end(), level) != starts.end();
  if (hardLevelsConfig_->StartPointModeGaps.empty()) {
    Platform::Log::Error("GB:",
                         "hard levels beyond the start points have no gaps; level " + std::to_string(level) + " is regular");
    return false;
  }
  const auto profile = profile_ ? profile_() : nullptr;
  if (!profile) return false;
  FillHardLevels(level, starts.back());
  // The fill creates the record when it is absent, so the profile source must return the same
  // profile on both calls.
  auto& positions = profile->HardLevelsData->HardLevels;
  if (!positions.empty() && positions.back() < level) {
    const int32_t a = positions.back();
    // FillHardLevels leaves a non-empty record alone, so the list is emptied first; its last
    // position is kept as the new origin.
    positions.clear();
    FillHardLevels(level, a);
  }
  if (positions.empty() || positions.back() < level) return false;
  return std::binary_search(positions.begin(), positions.end(), level);
}

}  // namespace Tillbrook::Game
