/*
 * Puts a slots manager on top of a real profile and coin ledger, with the clock, pay tables and
 * generator held as plain members that a test can change. A test sets up the members, calls Start,
 * drives the manager, then reads the record, the coins and the write counter. The manager reaches
 * the members through callbacks that look them up at each call, so a later change to the time, the
 * configuration or the buff is seen too. These callbacks hold the address of the World, which must
 * therefore stay in place while its manager is used. A second World over the same profile stands
 * for the game started again.
 */
#pragma once
// The coin slots over a real profile and coin ledger, on a clock the test moves: the event's run
// started as the calendar would start it, its spins drawn from a seeded generator.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/TimeManager.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "economy/AccountantManager.h"
#include "events/slotsforgold/SlotsForGoldManager.h"
#include "liveops/LiveOpsEvent.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneObject.h"

namespace Tillbrook::Game::SlotsTesting {

// The weight is the row's share within its own table. A row of weight 0 is never drawn, but still
// says how its reward looks on the reels.
inline SlotsWeightedRewardConfigMap Row(int32_t weight, Combination c, RewardTypes type, int32_t count) {
  return SlotsWeightedRewardConfigMap{weight, c, RewardData{type, count, {}}};
}

// Wildcards for patterns, never shown on a reel: S for equal symbols, A for whatever symbol, C for
// a coin of whatever size.
constexpr auto S = SlotRewardType::Same;
constexpr auto A = SlotRewardType::Any;
constexpr auto C = SlotRewardType::AnyCoin;

// A small paid table: the jackpot, three coin rows, a pair, the card and the loss (last).
inline std::shared_ptr<SlotsForGoldConfig> Rules() {
  auto c = std::make_shared<SlotsForGoldConfig>();
  using T = SlotRewardType;
  // Order matters: a shown combination must not fit an earlier row, so narrow patterns stand above
  // wide ones and {A, A, A}, which fits everything, comes last. The weights add up to 100, of
  // which the loss holds 50.
  c->weightedRewards = {Row(0, {T::Seven, T::Seven, T::Seven}, RewardTypes::VIPPoints, 1),
                        Row(10, {T::TripleCoin, T::TripleCoin, T::TripleCoin}, RewardTypes::coins, 5000),
                        Row(10, {C, C, C}, RewardTypes::coins, 1500),
                        Row(10, {T::FreeRounds, T::FreeRounds, T::FreeRounds}, RewardTypes::tournamentCurrency, 3),
                        Row(0, {T::Heart, T::Heart, T::Heart}, RewardTypes::tournamentPoints, 1),
                        Row(20, {S, S, A}, RewardTypes::coins, 500),
                        Row(50, {A, A, A}, RewardTypes::coins, 0)};
  // There is a single winning row, so a guaranteed free spin has only one possible result, 1,500
  // coins.
  c->weightedFreeSpinRewards = {Row(30, {C, C, C}, RewardTypes::coins, 1500), Row(70, {A, A, A}, RewardTypes::coins, 0)};
  c->betList = {1, 2, 3, 5, 10};
  // One chance for each card, all 0, so no card turns up unless a test raises them.
  c->collectionCardsChancesList = {0, 0, 0, 0, 0};
  c->minJackpotSpin = 3000;
  c->maxJackpotSpin = 5000;
  return c;
}

inline std::shared_ptr<SlotsForGoldViewConfig> View() {
  auto v = std::make_shared<SlotsForGoldViewConfig>();
  v->botNames = {"Hattie", "Barnaby", "Maud", "Tom", "Quinn", "A very long farmer name indeed"};
  return v;
}

// Members are destroyed in reverse order: the manager goes first, while the profile, ledger and
// generator it reaches still exist, and the engine goes last. The ledger is a plain pointer to a
// component of the bank object.
struct World {
  Platform::Engine engine;
  std::shared_ptr<UserProfileData> profile;
  std::shared_ptr<Platform::SceneObject> bank = Platform::SceneObject::Create("Bank");
  AccountantManager* ledger = nullptr;
  Platform::RandomGenerator random{17};
  std::shared_ptr<SlotsForGoldConfig> config = Rules();
  std::shared_ptr<SlotsForGoldViewConfig> view = View();
  int64_t now = TimeManager::Now();
  // Counts the profile's update notifications, so equal values before and after a call show that
  // it saved nothing.
  int writes = 0;
  std::shared_ptr<SlotsForGoldManager> manager;

  explicit World(std::shared_ptr<UserProfileData> p = nullptr) : profile(p ? std::move(p) : std::make_shared<UserProfileData>()) {
    if (!p) {
      profile->installTime = 1;
      profile->InjectChildData();
    }
    ledger = bank->AddComponent<AccountantManager>();
    ledger->SetProfileSource([this] { return profile; });
    profile->OnUpdated.Add([this](DataItem&) { ++writes; });
  }
  SlotsForGoldUserData& Record() { return *profile->SlotsForGoldUserData; }
  // Only the flag counts: moving the clock past the buff's end does not make it inactive here.
  bool BuffActive() const {
    const auto& m = profile->Buffs ? profile->Buffs->Model() : nullptr;
    if (!m) return false;
    for (const auto& b : m->buffModels)
      if (b.buffType == BuffType::FreeSpins && b.isActive) return true;
    return false;
  }
  void SetBuff(bool active) {
    if (!profile->Buffs) return;
    // Edits a copy and sets it back whole, keeping the other buffs. The old free-spin entry is
    // removed first, so there is never more than one.
    auto m = std::make_shared<BuffsModel>(profile->Buffs->Model() ? *profile->Buffs->Model() : BuffsModel{});
    std::erase_if(m->buffModels, [](const BuffModel& b) { return b.buffType == BuffType::FreeSpins; });
    if (active) m->buffModels.push_back(BuffModel{BuffType::FreeSpins, now, now + 3'600'000, 0, true, -1});
    profile->Buffs->SetModel(std::move(m));
  }

  SlotsForGoldServices Services() {
    SlotsForGoldServices s;
    s.profile = [this] { return profile; };
    s.config = [this] { return config; };
    s.viewConfig = [this] { return view; };
    RewardServices r;
    r.WithLedger(ledger);
    s.rewards = r;
    s.now = [this] { return now; };
    // Returned by reference, so the manager's draws advance this very generator. To look at the
    // next draw without using it up, copy the generator first.
    s.random = [this]() -> Platform::RandomGenerator& { return random; };
    // The buff lives in the profile's buffs record, as the buffs module keeps it.
    s.isFreeSpinBuffActive = [this] { return BuffActive(); };
    s.deactivateFreeSpinBuff = [this] { SetBuff(false); };
    return s;
  }
  // The manager, started; `run`: a run already under way is refreshed, else one starts now.
  SlotsForGoldManager& Start(bool newRun = true) {
    manager = SlotsForGoldManager::Make(Services());
    manager->Attach(LiveOpsEventContext{});
    manager->Start();
    if (newRun) {
      // The entry is in place before the run is opened under the same key. The run lasts 48 hours
      // from the World's clock.
      manager->Model().Entry =
          EventCalendarEntry{"slotsforgold_7", 7, LiveOpsEventType::SlotsForGold, "", now, now + 172'800'000, {}};
      manager->InitEvent("slotsforgold_7");
    } else {
      // Continues from what the profile holds, which also pays a reward left pending by an
      // interrupted spin.
      manager->RefreshEvent();
    }
    return *manager;
  }
};

}  // namespace Tillbrook::Game::SlotsTesting
