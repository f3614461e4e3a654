/*
 * Drives the coin slots' developer page by reading and changing the live manager's record, reward
 * pick and jackpot flag, and estimates payouts by simulation. Each action fetches the manager anew
 * through Manager() and does nothing, mostly returning false, when it or the data needed is
 * absent. The free-spin controls meet in SetFreeSpins, which limits and saves the number.
 * GetNSpinResult reads the page's fields, hands them to RollNSpins with the current reward pick,
 * and keeps the report that Status then appends.
 */
#include "events/slotsforgold/SlotsForGoldAdminModule.h"

#ifdef TILLBROOK_DEV_TOOLS
#include <algorithm>
#include <map>
#include <memory>

#include "core/StringUtils.h"
#include "core/TextNumbers.h"
#include "core/TimeManager.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "events/slotsforgold/JackpotManager.h"
#include "events/slotsforgold/SlotsForGoldManager.h"
#include "events/slotsforgold/SlotsForGoldRewardManager.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

namespace Tillbrook::Game {

namespace {

constexpr const char* kSlotsForGoldAdminModuleArea = "SlotsForGold::";
using Tillbrook::Utils::StringUtils;

std::string Money(int64_t v) { return StringUtils::ConvertToMoneyFormat(v); }

}  // namespace

// Coins count one for one, so two wild cards at 4000 each are worth 8000. Types without a case add
// 0 to the sum, though they still appear in the tally.
int64_t SlotsForGoldAdminManager::WorthOf(const RewardData& amount) {
  const int64_t n = amount.Count;
  switch (amount.RewardType) {
    case RewardTypes::freeUndo: return n * kUndoWorth;
    case RewardTypes::freeWildCard: return n * kWildCardWorth;
    case RewardTypes::freeLevels:
    case RewardTypes::freeExtraCards: return n * kRoundOrExtraCardsWorth;
    case RewardTypes::coins: return n;
    default: return 0;
  }
}

// Draws through a real SlotsForGoldRewardManager, so the simulation follows the same drawing code
// as the game, but with empty services and a scratch profile. Spins are cut to the range 0 to
// kMaxSimulatedSpins and a negative bet becomes 0.
SlotsForGoldPayoutReport SlotsForGoldAdminManager::RollNSpins(const SlotsForGoldConfig& config, int32_t spinsCount, int32_t bet,
                                                              bool isFreespins, Platform::RandomGenerator& random,
                                                              std::optional<RewardData> adminSelected) {
  SlotsForGoldPayoutReport report;
  report.spins = std::clamp(spinsCount, 0, kMaxSimulatedSpins);
  bet = std::max(0, bet);
  // The copy: a scratch profile whose record starts with no losing run, and the configuration's own.
  auto scratch = std::make_shared<UserProfileData>();
  scratch->SlotsForGoldUserData = std::make_shared<SlotsForGoldUserData>();
  auto rules = std::make_shared<const SlotsForGoldConfig>(config);
  SlotsForGoldRewardManager draws(
      RewardServices{}, [rules] { return rules; }, [scratch] { return scratch; },
      [&random]() -> Platform::RandomGenerator& { return random; });
  draws.AdminSelectedReward = std::move(adminSelected);

  // Amounts are summed in 64 bits, because bet times count over a million spins can pass the
  // 32-bit range; they are capped only when copied to the report.
  std::map<RewardTypes, int64_t> tally;
  int32_t cards = 0;
  for (int32_t i = 0; i < report.spins; ++i) {
    const std::optional<RewardData> drawn = draws.GetReward(0, cards, isFreespins);
    if (!drawn) continue;
    RewardData r = *drawn;
    if (r.Count < 0) Platform::Log::Warning(kSlotsForGoldAdminModuleArea, "NegativeReward??");
    // Counted before the card branch below, so a card that completes nothing is in winsWithCards
    // but not in wins.
    if (r.Count > 0) report.winsWithCards += 1;
    int64_t multiplier = bet;
    if (r.RewardType == RewardTypes::tournamentPoints) {
      cards += 1;
      // An unfinished collection ends the spin here. With five cards needed, the fifth card
      // replaces the drawn reward by the collection's, which is paid once whatever the bet, and
      // the count starts again from 0.
      if (cards != config.collectionCardsAmount) continue;
      r = config.collectionReward;
      report.fullCollections += 1;
      multiplier = 1;
      cards = 0;
    }
    if (r.Count > 0) {
      report.wins += 1;
      // A bet of 3 on a draw of 2 undos adds 6 to the tally, later worth 9000 coins.
      tally[r.RewardType] += multiplier * r.Count;
    }
  }

  for (const auto& [type, count] : tally)
    report.tally.push_back(RewardData{type, static_cast<int32_t>(std::min<int64_t>(count, INT32_MAX)), {}});
  // Sorted by amount and not by worth. Equal amounts keep the map's order by type, so the same
  // draws give the same report.
  std::stable_sort(report.tally.begin(), report.tally.end(),
                   [](const RewardData& a, const RewardData& b) { return a.Count > b.Count; });
  std::string details;
  for (const auto& entry : report.tally) {
    const int64_t worth = WorthOf(entry);
    details += "\n " + Money(entry.Count) + " " + std::string(RewardTypeName(entry.RewardType));
    if (entry.RewardType != RewardTypes::coins && worth > 0) details += " or " + Money(worth);
    report.sum += worth;
  }
  // The percentage is the share of the cost that was not paid back: 2,000,000 lost and 1,800,000
  // won give 10. It turns negative when the spins won more than they cost.
  report.lost = static_cast<int64_t>(bet) * report.spins * config.spinPrice;
  // Nothing paid for the spins (bet or price 0) gives no payback share.
  const std::string percent = report.lost > 0
                                  ? StringUtils::ConvertToMoneyFormat(static_cast<float>(
                                        (1.0 - static_cast<double>(report.sum) / static_cast<double>(report.lost)) * 100.0)) +
                                        "%"
                                  : std::string("n/a");
  report.message = "SlotsForGold:: For " + std::to_string(report.spins) + " " + (isFreespins ? "freespins" : "spins") + " won " +
                   std::to_string(report.wins) + " times & " + std::to_string(report.winsWithCards) +
                   " including cards.\nGathered full collection " + std::to_string(report.fullCollections) +
                   " times.\nTotal sum " + Money(report.sum) + ". Total lost " + Money(report.lost) + ".\nProsushka percent " +
                   percent + ". Details: " + details;
  return report;
}

// Without a record the field keeps its text.
void SlotsForGoldAdminManager::Refresh() {
  SlotsForGoldManager* m = Manager();
  const SlotsForGoldUserData* record = m ? m->Record() : nullptr;
  if (record) freeSpinsInput = std::to_string(record->freeSpins);
}

// The last simulation report is shown only while the event is active, as the early return comes
// before it.
std::string SlotsForGoldAdminManager::Status() const {
  SlotsForGoldManager* m = Manager();
  const SlotsForGoldUserData* record = m ? m->Record() : nullptr;
  if (!m || !record || !m->IsCurrentMetaGameEventActive()) return "The coin slots are not running";
  std::string pick = "drawn";
  if (const SlotsForGoldRewardManager* r = m->RewardManager(); r && r->AdminSelectedReward)
    pick = std::to_string(r->AdminSelectedReward->Count) + " " + std::string(RewardTypeName(r->AdminSelectedReward->RewardType));
  std::string out = "Free spins " + std::to_string(record->freeSpins) + ", spins " + std::to_string(record->totalSpins) +
                    ", cards " + std::to_string(record->currentCollectedCurrency) + "; without a win " +
                    std::to_string(record->spinsWithoutWin) + " paid, " + std::to_string(record->freeSpinsWithoutWin) +
                    " free; next reward: " + pick;
  if (!lastReport_.empty()) out += "\n" + lastReport_;
  return out;
}

// The options keep the pay table's order and leave no row out, because SelectReward takes the
// option's index as the row's index.
std::vector<std::string> SlotsForGoldAdminManager::RewardOptions() const {
  std::vector<std::string> out;
  SlotsForGoldManager* m = Manager();
  const auto config = m ? m->Config() : nullptr;
  if (!config) return out;
  for (const auto& row : config->weightedRewards)
    out.push_back(std::string(RewardTypeName(row.Reward.RewardType)) + " " + std::to_string(row.Reward.Count));
  return out;
}

bool SlotsForGoldAdminManager::SelectReward(int32_t i) {
  SlotsForGoldManager* m = Manager();
  const auto config = m ? m->Config() : nullptr;
  SlotsForGoldRewardManager* rewards = m ? m->RewardManager() : nullptr;
  if (!config || !rewards) return false;
  if (i < 0 || i >= static_cast<int32_t>(config->weightedRewards.size())) {
    Platform::Log::Error(kSlotsForGoldAdminModuleArea,
                         "SelectReward: no row " + std::to_string(i) + " in the pay table; nothing changed");
    return false;
  }
  const RewardData& picked = config->weightedRewards[static_cast<size_t>(i)].Reward;
  // The pick is stored with its type and count but an empty key.
  rewards->AdminSelectedReward = RewardData{picked.RewardType, picked.Count, {}};
  // Set on each pick, not just switched on: choosing another row after the jackpot's row ends the
  // guarantee. While it is on, JackpotManager::GetJackpot pays without comparing the spin counts.
  if (JackpotManager* jackpot = m->GetJackpotManager()) jackpot->IsGuaranteeJackpot = picked.RewardType == RewardTypes::VIPPoints;
  return true;
}

// Both parts of a pick are undone together; leaving the jackpot flag set would keep the jackpot
// guaranteed after the rewards are drawn again.
bool SlotsForGoldAdminManager::ClearSelectedReward() {
  SlotsForGoldManager* m = Manager();
  SlotsForGoldRewardManager* rewards = m ? m->RewardManager() : nullptr;
  if (!rewards) return false;
  rewards->AdminSelectedReward.reset();
  if (JackpotManager* jackpot = m->GetJackpotManager()) jackpot->IsGuaranteeJackpot = false;
  return true;
}

bool SlotsForGoldAdminManager::IsAutoSpin() const {
  SlotsForGoldManager* m = Manager();
  return m && m->IsRespin;
}

void SlotsForGoldAdminManager::OnToggleAutospin(bool on) {
  if (SlotsForGoldManager* m = Manager()) m->IsRespin = on;
}

// The steps are dropped one by one and announced with a single Notify at the end.
bool SlotsForGoldAdminManager::ResetFtue() {
  SlotsForGoldManager* m = Manager();
  const auto profile = m ? m->ProfileRecord() : nullptr;
  if (!profile || !profile->learningProgressData) return false;
  for (Knowledge k : SlotsForGoldManager::AllFtueKnowledge()) profile->learningProgressData->Drop(k);
  profile->learningProgressData->Notify();
  return true;
}

// The guide is reset first, and if that fails the run is left as it was. The map callback is
// optional.
bool SlotsForGoldAdminManager::StartTutorialEvent() {
  SlotsForGoldManager* m = Manager();
  if (!m || !ResetFtue()) return false;
  m->ForceTutorial();
  if (showMap_) showMap_();
  return true;
}

bool SlotsForGoldAdminManager::ResetAllData() {
  SlotsForGoldManager* m = Manager();
  const auto profile = m ? m->ProfileRecord() : nullptr;
  if (!profile) return false;
  // The record is replaced by a new object, not emptied in place, so a pointer to it taken earlier
  // no longer leads to the profile's record and must be fetched again.
  profile->SlotsForGoldUserData = std::make_shared<SlotsForGoldUserData>();
  // Saved at once: a restart before any other change keeps the empty record.
  profile->NotifyAboutUpdating();
  freeSpinsInput = "0";
  return true;
}

// With a maximum of 50, an entry of 60 is kept as 50 and -1 as 0. The inner max matters because
// std::clamp needs an upper bound no lower than the lower one. The field is rewritten so that it
// shows the number actually kept.
bool SlotsForGoldAdminManager::SetFreeSpins(int32_t n) {
  SlotsForGoldManager* m = Manager();
  SlotsForGoldUserData* record = m ? m->Record() : nullptr;
  const auto config = m ? m->Config() : nullptr;
  if (!record || !config) return false;
  record->freeSpins = std::clamp(n, 0, std::max(0, config->maxFreespins));
  record->Notify();
  freeSpinsInput = std::to_string(record->freeSpins);
  return true;
}

// Text that is not a whole number leaves both the record and the field untouched.
bool SlotsForGoldAdminManager::OnFreeSpinsInput() {
  int32_t n = 0;
  if (!ParseWholeNumber(freeSpinsInput, n)) {
    Platform::Log::Warning(kSlotsForGoldAdminModuleArea, "Wrong input.");
    return false;
  }
  return SetFreeSpins(n);
}

bool SlotsForGoldAdminManager::OnFreeSpinsPlus() {
  SlotsForGoldManager* m = Manager();
  const SlotsForGoldUserData* record = m ? m->Record() : nullptr;
  // At the most a player may hold the value stays (and is saved all the same).
  return record && SetFreeSpins(record->freeSpins + 1);
}

// At 0 the value stays 0, since SetFreeSpins limits it, and the call still returns true.
bool SlotsForGoldAdminManager::OnFreeSpinsMinus() {
  SlotsForGoldManager* m = Manager();
  const SlotsForGoldUserData* record = m ? m->Record() : nullptr;
  return record && SetFreeSpins(record->freeSpins - 1);
}

bool SlotsForGoldAdminManager::GetNSpinResult() {
  SlotsForGoldManager* m = Manager();
  const auto config = m ? m->Config() : nullptr;
  if (!config) return false;
  int32_t amount = 0, bet = 0;
  // Zero is accepted for both fields; the report then shows "n/a" as its percentage. A spin count
  // above the limit is not refused here but cut in RollNSpins.
  if (!ParseWholeNumber(spinsAmount, amount) || !ParseWholeNumber(spinsBet, bet) || amount < 0 || bet < 0) {
    Platform::Log::Warning(kSlotsForGoldAdminModuleArea, "SlotsForGold:: Cant simulate because wrong input!");
    return false;
  }
  // A generator of its own: the simulation does not move the game's draws.
  Platform::RandomGenerator random(static_cast<uint32_t>(TimeManager::Now()));
  // The live pick is copied into the simulation, so with a reward selected the report describes
  // that pick and not the table's odds.
  std::optional<RewardData> picked;
  if (const SlotsForGoldRewardManager* r = m->RewardManager()) picked = r->AdminSelectedReward;
  const SlotsForGoldPayoutReport report = RollNSpins(*config, amount, bet, spinsFreeSpin, random, picked);
  Platform::Log::Info(kSlotsForGoldAdminModuleArea, report.message);
  lastReport_ = report.message;
  return true;
}

}  // namespace Tillbrook::Game
#endif
