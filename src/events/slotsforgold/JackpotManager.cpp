/*
 * Moves currentSpin in the player's record towards currentJackpotSpin, names a winner when it gets
 * there, then draws the next count from the one that fell. The constructor catches up on the time
 * away, after which the per-second event drives Update, which counts single spins or, after a gap
 * of a minute, catches up again. The player's side is two calls in order: AddSpin, then
 * GetJackpot. _winners is the working list and is copied over the record's list whenever a winner
 * is stored.
 */
#include "events/slotsforgold/JackpotManager.h"

#include <algorithm>

#include "core/KeepUnit.h"
#include "core/TimeManager.h"
#include "events/slotsforgold/SlotsForGoldConfig.h"
#include "platform/codec/Rounding.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

namespace Tillbrook::Game {
namespace {
constexpr const char* kJackpotManagerArea = "SlotsForGold::";

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. When the rounding yields no value
// the result is 0.
int32_t RoundToInt(double v) {
  const auto r = Platform::RoundHalfEvenToInt32(v);
  return r ? *r : 0;
}
}  // namespace

uint32_t StableHash32(const std::string& text) {
  uint32_t h = 2166136261u;
  // The bytes are read as unsigned because plain char is signed on some platforms, where a byte
  // above 127 would change the hash and so the draws.
  for (unsigned char c : text) {
    h ^= c;
    h *= 16777619u;
  }
  return h;
}

float SeededValue(uint32_t seed) {
  Platform::RandomGenerator own(seed);
  return own.Value();
}

JackpotManager::JackpotManager(std::shared_ptr<const SlotsForGoldConfig> config,
                               std::shared_ptr<const SlotsForGoldViewConfig> viewConfig,
                               std::function<SlotsForGoldUserData*()> slotsForGoldData, std::function<int64_t()> now)
    : _viewConfig(std::move(viewConfig)), data_(std::move(slotsForGoldData)), now_(std::move(now)) {
  if (config) {
    // A lower bound of at least 1 keeps each drawn count positive; the loop in
    // GeneratePassedJackpots would not end on a count of 0.
    _minSpin = std::max(1, config->minJackpotSpin);
    _maxSpin = std::max(_minSpin, config->maxJackpotSpin);
    _minJackpotAmount = config->minJackpot;
    _jackpotBuffPerSpin = config->JackpotBuffPerSpin;
    _spinsPerMinute = std::max(1, config->spinPerMinute);
  }
  // 75 spins a minute give 800 ms between spins. The floor of 1 keeps Update's loop moving forward
  // at very high rates.
  msBetweenSpins_ = std::max<int64_t>(1, 60'000 / _spinsPerMinute);
  SlotsForGoldUserData* data = Data();
  if (!data) return;
  // The stored winners are loaded before the catch-up, which overwrites the record's list with
  // _winners and would otherwise lose them.
  for (const auto& w : data->jackPotWinners) _winners.push_back(w);
  while (_winners.size() > kMaxWinners) _winners.pop_front();
  if (data->currentJackpotSpin == 0) GenerateNewJackpot();
  GeneratePassedJackpots();
  data->lastViewedWinnersTimestamp = Now();
  data->Notify();
  second_ = TimeManager::SecondPassedEvent().Add([this] { Update(); });
  if (Platform::Engine::HasCurrent())
    focus_ = Platform::Engine::Current().focusChanged.Subscribe([this](bool focused) {
      if (!focused) Save();
    });
}

JackpotManager::~JackpotManager() { Destroy(); }

void JackpotManager::Destroy() {
  // Runs once, though the destructor calls it again after an explicit Destroy.
  if (std::exchange(destroyed_, true)) return;
  if (second_) TimeManager::SecondPassedEvent().Remove(second_);
  second_ = 0;
  focus_ = Platform::Subscription();
  Save();
  OnWonJackpot.Clear();
  OnWonJackpotRealtime.Clear();
  OnChangedJackpot.Clear();
}

std::string JackpotManager::EventId() const {
  const SlotsForGoldUserData* data = Data();
  return data ? data->model.currentEventId : std::string();
}

// With bounds 3000 and 5000, a draw of 0.25 gives 3000 + 500 = 3500. The same event id and
// afterSpin give the same count, so nothing has to be stored beyond the current one.
int32_t JackpotManager::ThresholdAfter(int32_t afterSpin) const {
  const float v = SeededValue(StableHash32(EventId()) + static_cast<uint32_t>(afterSpin));
  return _minSpin + RoundToInt(static_cast<double>(_maxSpin - _minSpin) * v);
}

std::string JackpotManager::BotNameFor(int32_t spin) const {
  if (!_viewConfig || _viewConfig->botNames.empty()) return "Player";
  const auto& names = _viewConfig->botNames;
  const float v = SeededValue(StableHash32(EventId()) + static_cast<uint32_t>(spin));
  const int32_t i = std::clamp(RoundToInt(static_cast<double>(names.size() - 1) * v), 0, static_cast<int32_t>(names.size()) - 1);
  return names[static_cast<size_t>(i)];
}

// The sum is made in 64 bits and capped at INT32_MAX. A minimum of 50000 and 100 per spin give
// 170000 at spin 1200.
int32_t JackpotManager::JackpotAmount() const {
  const SlotsForGoldUserData* data = Data();
  const int64_t amount = _minJackpotAmount + static_cast<int64_t>(_jackpotBuffPerSpin) * (data ? data->currentSpin : 0);
  return static_cast<int32_t>(std::min<int64_t>(amount, INT32_MAX));
}

void JackpotManager::GenerateNewJackpot() {
  SlotsForGoldUserData* data = Data();
  if (!data) return;
  data->currentJackpotSpin = ThresholdAfter(data->currentJackpotSpin);
  data->Notify();
}

void JackpotManager::GeneratePassedJackpots() {
  SlotsForGoldUserData* data = Data();
  if (!data) return;
  const int64_t now = Now();
  const int64_t elapsed = std::max<int64_t>(0, now - data->lastViewedWinnersTimestamp);
  const int64_t minutes = elapsed < kMaxCatchUpMs ? elapsed / 60'000 : kMaxCatchUpMinutes;
  // Ten minutes at 75 add 750 spins to a currentSpin of 2500, making 3250. With a threshold of
  // 3100 one jackpot falls and 150 spins remain, so its winner is dated two minutes before now.
  int64_t spins = minutes * _spinsPerMinute + data->currentSpin;
  int32_t threshold = std::max(1, data->currentJackpotSpin);
  while (spins >= threshold) {
    spins -= threshold;
    const int64_t at = now - (spins / _spinsPerMinute) * 60'000;
    AddWinner(BotNameFor(threshold), _minJackpotAmount + threshold * _jackpotBuffPerSpin, at);
    threshold = ThresholdAfter(threshold);
  }
  data->jackPotWinners.assign(_winners.begin(), _winners.end());
  data->currentSpin = static_cast<int32_t>(spins);
  data->currentJackpotSpin = threshold;
  data->lastViewedWinnersTimestamp = now;
  data->Notify();
  unsavedSpins_ = 0;
  // Raised after each catch-up, even one in which no jackpot fell.
  OnWonJackpot.Invoke();
}

void JackpotManager::AddWinner(const std::string& name, int32_t prizeAmount, int64_t timeStamp) {
  _winners.push_back({name, prizeAmount, timeStamp});
  while (_winners.size() > kMaxWinners) _winners.pop_front();
}

void JackpotManager::SaveWinner(int32_t prizeAmount, int64_t timeStamp, bool isWonByPlayer) {
  SlotsForGoldUserData* data = Data();
  if (!data) return;
  // The bot's name hangs on currentJackpotSpin, so this must run before GenerateNewJackpot
  // replaces it.
  const std::string name = isWonByPlayer ? std::string(PLAYER_NAME) : BotNameFor(data->currentJackpotSpin);
  Platform::Log::Info(kJackpotManagerArea, " Jackpot " + std::to_string(prizeAmount) + " is won by" + name);
  AddWinner(name, prizeAmount, timeStamp);
  data->jackPotWinners.assign(_winners.begin(), _winners.end());
  data->Notify();
}

void JackpotManager::AddSpin(int32_t amount) {
  SlotsForGoldUserData* data = Data();
  if (!data || amount <= 0) return;
  data->currentSpin += amount;
  data->Notify();
}

int32_t JackpotManager::GetJackpot() {
  SlotsForGoldUserData* data = Data();
  if (!data) return 0;
  bool guaranteed = false;
#ifdef TILLBROOK_DEV_TOOLS
  guaranteed = IsGuaranteeJackpot;
#endif
  // Only an exact hit pays the player. With the jackpot at 3500, a bet of 5 from 3498 lands on
  // 3503 and returns 0, and the next simulated spin gives the jackpot to a bot.
  if (data->currentSpin != data->currentJackpotSpin && !guaranteed) return 0;
  // The prize is read before currentSpin returns to 0, since the amount grows with that count.
  const int32_t prize = JackpotAmount();
  SaveWinner(prize, Now(), true);
  GenerateNewJackpot();
  data->currentSpin = 0;
  data->Notify();
  return prize;
}

void JackpotManager::FakeSpin(int64_t at) {
  SlotsForGoldUserData* data = Data();
  if (!data) return;
  // The stamp moves to the spin's own time, not to now, so the remainder carries over: after 1000
  // ms one 800 ms spin is counted and 200 ms wait for the next step.
  data->lastViewedWinnersTimestamp = at;
  data->currentSpin += 1;
  ++unsavedSpins_;
  OnChangedJackpot.Invoke(JackpotAmount());
  if (data->currentSpin >= data->currentJackpotSpin) {
    SaveWinner(JackpotAmount(), at, false);
    OnWonJackpotRealtime.Invoke();
    GenerateNewJackpot();
    data->currentSpin = 0;
    Save();
  } else if (unsavedSpins_ >= kSpinsPerSave) {
    Save();
  } else {
    data->MarkChanged();
  }
}

void JackpotManager::Update() {
  SlotsForGoldUserData* data = Data();
  if (!data || destroyed_) return;
  const int64_t now = Now();
  if (now - data->lastViewedWinnersTimestamp >= 60'000) {
    // A gap (the game slept): caught up as at a start.
    GeneratePassedJackpots();
    OnChangedJackpot.Invoke(JackpotAmount());
    return;
  }
  // destroyed_ is tested on each pass because a listener called from FakeSpin may destroy the
  // manager.
  while (!destroyed_ && now - data->lastViewedWinnersTimestamp >= msBetweenSpins_)
    FakeSpin(data->lastViewedWinnersTimestamp + msBetweenSpins_);
}

void JackpotManager::Save() {
  SlotsForGoldUserData* data = Data();
  if (!data) return;
  unsavedSpins_ = 0;
  data->Notify();
}

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(JackpotManager)
