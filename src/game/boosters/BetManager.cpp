/*
 * Reads and changes the bet stored in the profile and compares the player's means with the price
 * of playing on. Changes requested after Init pass through SetBet, which stores the value, shows
 * the hint if asked and then raises BetChangeEvent. The profile, the effects and the price come
 * from callbacks that are asked at each use.
 */
#include "game/boosters/BetManager.h"

#include <algorithm>

#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "game/boosters/IBetEffects.h"
#include "platform/engine/Log.h"

namespace Tillbrook::Game {

std::vector<Corvanta::Core::Structure::IAppModule*> BetManager::dependencies() const {
  if (dataManager_) return {dataManager_};
  return {};
}

Platform::Routine BetManager::Init() {
  if (const auto profile = profile_ ? profile_() : nullptr)
    if (profile->CurrentBet() < MIN_BET) profile->SetCurrentBet(MIN_BET);
  SetIsInitialized(true);
  return {};
}

int32_t BetManager::GetBet() const {
  const auto profile = profile_ ? profile_() : nullptr;
  return profile ? profile->CurrentBet() : MIN_BET;
}

void BetManager::SetBet(int32_t bet, bool showPopup) {
  const auto profile = profile_ ? profile_() : nullptr;
  if (!profile) return;
  const int32_t old = profile->CurrentBet();
  // Stored before the hint and the event, so a listener that calls GetBet sees the new value.
  // Without a profile neither of them happens.
  profile->SetCurrentBet(bet);
  if (showPopup && bet != old) ShowBetPopup(bet);
  BetChangeEvent.Invoke();
}

// At bet 3 a delta of 1 stays at 3: no hint is shown, but the event is still raised.
void BetManager::ChangeBet(int32_t delta, bool showPopup) { SetBet(std::clamp(GetBet() + delta, MIN_BET, MAX_BET), showPopup); }

void BetManager::RiseBetLooped() {
  const int32_t next = GetBet() + 1;
  SetBet(next > MAX_BET ? MIN_BET : next, true);
}

void BetManager::DropBet() { SetBet(MIN_BET, false); }

void BetManager::ShowBetPopup(int32_t bet) {
  IBetEffects* effects = effects_ ? effects_() : nullptr;
  if (!effects) {
    Platform::Log::Warning("BetManager:", "no screen shows the bet; the bet hint is not shown");
    return;
  }
  effects->ShowBetHint(bet);
}

bool BetManager::CannotPayNextLevel(const UserProfileData& profile, int64_t levelPrice) {
  const int64_t free = profile.FreeHelpers ? profile.FreeHelpers->GetCountByType(RewardTypes::freeLevels) : 0;
  return free == 0 && profile.Coins() < levelPrice;
}

std::vector<EntryPoints> BetManager::OnUpdatedCoins() {
  std::vector<EntryPoints> reached;
  const auto profile = profile_ ? profile_() : nullptr;
  if (!profile || !offers_.levelPrice) return reached;
  const int64_t free = profile->FreeHelpers ? profile->FreeHelpers->GetCountByType(RewardTypes::freeLevels) : 0;
  const int64_t bet = GetBet(), price = offers_.levelPrice(), coins = profile->Coins();
  if (CannotPayNextLevel(*profile, price)) reached.push_back(EntryPoints::NotEnoughCoinsToPlayNextGame);
  // Free rounds cover part of the bet: at bet 3 with 1 free round and a price of 100, coins below
  // 200 reach this entry point. The 64-bit values keep the product from overflowing.
  if (free < bet && coins < price * (bet - free)) reached.push_back(EntryPoints::NotEnoughCoinsForBet);
  if (!reached.empty() && offers_.trigger) offers_.trigger(reached, profile->CompleteLevelsAmount());
  return reached;
}

}  // namespace Tillbrook::Game
