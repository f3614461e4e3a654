#pragma once
// The coin slots' jackpot, which looks shared by many players: the device counts a steady stream of
// simulated spins (spinPerMinute), the jackpot grows by JackpotBuffPerSpin with each of them and
// with each bet unit the player pays in coins, and falls at a spin count drawn in advance. When the
// simulated spins reach it a simulated player (a name of botNames) wins; when the player's own paid
// spin lands on it exactly, the player wins ("Me"). The last five winners are kept.
//
// The counts and the names are drawn from the event's id and the spin count they follow, with a
// generator and a string hash of our own (never the game's shared generator), so every device
// draws the same jackpots for the same event. The simulation is counted from the clock: the record's
// lastViewedWinnersTimestamp is the time up to which spins are counted, so that the same record and
// the same clock give the same jackpot on every run. Time passed while the game was closed (or
// asleep) is caught up in whole minutes, at most 48 hours.
//
// Saves: the counted spins are written in batches (every kSpinsPerSave spins), at once when a
// jackpot falls, when the window loses focus and when the manager is destroyed; never per spin.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/ProfileSubRecords.h"
#include "platform/engine/Event.h"

namespace Tillbrook::Game {

class SlotsForGoldConfig;
class SlotsForGoldViewConfig;

// Our own reproducible draws: the 32-bit FNV-1a hash of a text, and the first real in [0, 1] of our
// own generator seeded with a 32-bit number.
uint32_t StableHash32(const std::string& text);
float SeededValue(uint32_t seed);

class JackpotManager {
 public:
  static constexpr const char* PLAYER_NAME = "Me";
  static constexpr size_t kMaxWinners = 5;
  static constexpr int32_t kSpinsPerSave = 75;
  static constexpr int64_t kMaxCatchUpMs = 172'800'000;
  static constexpr int64_t kMaxCatchUpMinutes = 2880;

  // `now`: the clock in Unix ms. Construction draws the first jackpot of a new run, catches up on the
  // time passed and saves.
  JackpotManager(std::shared_ptr<const SlotsForGoldConfig> config, std::shared_ptr<const SlotsForGoldViewConfig> viewConfig,
                 std::function<SlotsForGoldUserData*()> slotsForGoldData, std::function<int64_t()> now);
  ~JackpotManager();
  JackpotManager(const JackpotManager&) = delete;
  JackpotManager& operator=(const JackpotManager&) = delete;

  Platform::Event<> OnWonJackpot;
  Platform::Event<> OnWonJackpotRealtime;
  Platform::Event<int32_t> OnChangedJackpot;

  int32_t JackpotAmount() const;
  // The player's paid bet units, counted towards the jackpot.
  void AddSpin(int32_t amount);
  // The prize the spin just counted wins for the player (0 when it does not land on the jackpot).
  int32_t GetJackpot();
  // Counts the simulated spins due by now; the clock's per-second step calls it.
  void Update();
  // Writes the counted spins now (focus lost, the dialog closed).
  void Save();
  void Destroy();
  const std::deque<JackPotWinner>& Winners() const { return _winners; }

#ifdef TILLBROOK_DEV_TOOLS
  // Every eligible paid spin wins (the developer panel's jackpot pick).
  bool IsGuaranteeJackpot = false;
#endif

  // The count after which the jackpot following `afterSpin` falls, and the name of its bot winner.
  int32_t ThresholdAfter(int32_t afterSpin) const;
  std::string BotNameFor(int32_t spin) const;

 private:
  SlotsForGoldUserData* Data() const { return data_ ? data_() : nullptr; }
  std::string EventId() const;
  int64_t Now() const { return now_ ? now_() : 0; }
  void GenerateNewJackpot();
  void GeneratePassedJackpots();
  void AddWinner(const std::string& name, int32_t prizeAmount, int64_t timeStamp);
  void SaveWinner(int32_t prizeAmount, int64_t timeStamp, bool isWonByPlayer);
  void FakeSpin(int64_t at);

  int32_t _minSpin = 3000, _maxSpin = 5000, _minJackpotAmount = 50000, _jackpotBuffPerSpin = 100, _spinsPerMinute = 75;
  int64_t msBetweenSpins_ = 800;
  std::shared_ptr<const SlotsForGoldViewConfig> _viewConfig;
  std::deque<JackPotWinner> _winners;
  std::function<SlotsForGoldUserData*()> data_;
  std::function<int64_t()> now_;
  int32_t unsavedSpins_ = 0;
  Platform::HandlerId second_ = 0;
  Platform::Subscription focus_;
  bool destroyed_ = false;
};

}  // namespace Tillbrook::Game
