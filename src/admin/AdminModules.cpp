/*
 * Reads what is typed or chosen on the developer pages, changes the player's records with it and
 * builds the status texts shown there. The actions that edit a record keep one order: check the
 * input, find the record, write it, call Notify, then call the optional service that follows the
 * change. A refused input therefore leaves the record as it was. Records are looked up again at
 * each call and not kept between calls. The attribution page works on Preferences instead of a
 * profile record.
 */
#include "admin/AdminModules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>
#include "admin/AdminRows.h"

#include "core/Preferences.h"
#include "core/TimeManager.h"
#include "core/TimeTools.h"
#include "data/ProfileSubRecords.h"
#include "data/PvpCompetitionData.h"
#include "data/UserProfileData.h"
#include "platform/engine/Log.h"
#include "services/OutsideAdapters.h"

namespace Tillbrook::Game {

namespace {
constexpr const char* kAdminModulesArea = "AdminPanel";
using Corvanta::Core::Utils::TimeTools;

// The whole text must be one finite number. "1.5x" fails because the end is not reached, and
// "1e50" fails because it overflows a float to infinity.
std::optional<float> ParseReal(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const float v = std::strtof(text.c_str(), &end);
  if (end != text.c_str() + text.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}
}  // namespace

// ---- live-ops -------------------------------------------------------------------------------------

std::string LiveopsEventsAdminTable::FormatTime(int64_t unixMs) {
  const auto t = TimeTools::FromUnixMilliseconds(unixMs);
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", t.Year(), t.Month(), t.Day(), t.Hour(), t.Minute());
  return text;
}

// Whole hours, with the rest cut off: a span of 90 minutes shows as "1".
std::string LiveopsEventsAdminTable::FormatHours(int64_t spanMs) { return std::to_string(spanMs / 3'600'000); }

// The table has a fixed number of lines. Events beyond it are not shown, and lines without an
// event are reset.
void LiveopsEventsAdminTable::Refresh() {
  // Any refresh starts the waiting time again, so one made by hand also puts off the next timed
  // one.
  curTime_ = 0;
  const std::vector<AdminEventStatus> status = services_.status ? services_.status() : std::vector<AdminEventStatus>{};
  for (size_t i = 0; i < lines_.size(); ++i) {
    Line line;
    if (i < status.size()) {
      const AdminEventStatus& s = status[i];
      line.id = s.entry.ID;
      line.type = s.typeName;
      line.start = FormatTime(s.entry.StartTimestamp);
      line.duration = FormatHours(s.entry.EndTimestamp - s.entry.StartTimestamp);
      line.skin = s.entry.Skin;
      line.active = s.active;
    }
    // Written for unused lines too, otherwise an event that has left the list would stay on the
    // page.
    lines_[i] = line;
  }
  clockLine_ = "Now: " + FormatTime(TimeManager::Now());
}

// Adds up the frame times until a period is full. Refresh sets the sum to 0, so one long frame
// causes a single refresh and its surplus is dropped.
void LiveopsEventsAdminTable::Tick(float deltaSeconds) {
  curTime_ += deltaSeconds;
  if (curTime_ < kPeriodSeconds) return;
  Refresh();
}

// ---- piggy bank -----------------------------------------------------------------------------------

PiggyDeposit DepositIntoPiggyBank(int32_t current, int32_t maximum, int32_t amount) {
  PiggyDeposit d;
  d.current = current;
  // A bank at or above its maximum is left as it is. This return also keeps the upper bound of the
  // clamp below from being less than 0.
  if (current >= maximum) {
    d.full = true;
    return d;
  }
  // Only what fits is put in: 90 of 100 with an amount of 25 becomes 100 with 10 pending, and the
  // other 15 are dropped. A negative amount counts as 0. The 64-bit subtraction avoids overflow
  // when `current` is negative.
  const int64_t put = std::clamp<int64_t>(amount, 0, int64_t(maximum) - current);
  d.current = static_cast<int32_t>(current + put);
  d.pending = static_cast<int32_t>(put);
  return d;
}

// ---- ads --------------------------------------------------------------------------------------------

std::optional<int64_t> LevelsUntilInterstitial(int64_t played, int64_t from, int64_t every) {
  // Without a positive interval there is no next ad, and the remainder below would divide by zero.
  if (every <= 0) return std::nullopt;
  if (played < from) return from - played;
  // With from 10 and every 3, played 10 gives 3, 12 gives 1 and 13 gives 3 again. On an exact
  // multiple a full interval is left, so the result is never 0.
  return every - (played - from) % every;
}

std::optional<int64_t> PlayedToMakeInterstitialDue(int64_t played, int64_t from, int64_t every) {
  const auto left = LevelsUntilInterstitial(played, from, every);
  if (!left) return std::nullopt;
  // The count at which one more level is left. With from 10 and every 3, played 10 becomes 12 and
  // played 8 becomes 9; a count already one short stays the same.
  return played + *left - 1;
}

// ---- boosters -------------------------------------------------------------------------------------

const std::vector<BoosterType>& GameBoostersTestModule::Boosters() {
  // None is a real entry of the list and can be selected; the actions below refuse it.
  static const std::vector<BoosterType> all = {BoosterType::BoosterTornado, BoosterType::BoosterWildCards,
                                               BoosterType::BoosterExtraCards, BoosterType::None};
  return all;
}

// An index outside the list also gives None, so the actions need one test for both cases.
BoosterType GameBoostersTestModule::CurrentSelectedBooster() const {
  return selected >= 0 && static_cast<size_t>(selected) < Boosters().size() ? Boosters()[static_cast<size_t>(selected)]
                                                                            : BoosterType::None;
}

namespace {
const char* BoosterName(BoosterType b) {
  switch (b) {
    case BoosterType::BoosterTornado: return "BoosterTornado";
    case BoosterType::BoosterWildCards: return "BoosterWildCards";
    case BoosterType::BoosterExtraCards: return "BoosterExtraCards";
    case BoosterType::None: break;
  }
  return "None";
}

// The day part appears only from a full day on: 3661 gives "01:01:01" and 90061 gives
// "1.01:01:01". The caller passes no negative value.
std::string Duration(int64_t seconds) {
  char text[48];
  const int64_t days = seconds / 86400;
  const int64_t rest = seconds % 86400;
  if (days > 0)
    std::snprintf(text, sizeof text, "%lld.%02lld:%02lld:%02lld", static_cast<long long>(days),
                  static_cast<long long>(rest / 3600), static_cast<long long>(rest / 60 % 60), static_cast<long long>(rest % 60));
  else
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", static_cast<long long>(rest / 3600),
                  static_cast<long long>(rest / 60 % 60), static_cast<long long>(rest % 60));
  return text;
}
}  // namespace

std::string GameBoostersTestModule::Status() const {
  const auto profile = profile_ ? profile_() : nullptr;
  const GameBoostersData* record = profile ? profile->GameBoostersData.get() : nullptr;
  // Booster periods are compared in seconds, so the fallback clock, which counts milliseconds, is
  // divided by 1000.
  const int64_t now = services_.nowSeconds ? services_.nowSeconds() : TimeManager::Now() / 1000;
  std::string text;
  for (BoosterType b : Boosters()) {
    const GameBoosterProfile* stock = nullptr;
    if (record)
      for (const auto& p : record->BoosterProfiles)
        if (p.BoosterType == b) stock = &p;
    // Reached for a booster the record has no entry for, and for each booster when there is no
    // profile or record.
    if (!stock) {
      text += std::string(BoosterName(b)) + ": None \n";
      continue;
    }
    // A period that is over counts as 0, which also keeps negative numbers out of Duration.
    const int64_t left = std::max<int64_t>(0, stock->InfiniteTimestamp - now);
    // A running period goes before the pieces: with time left the state is "Infinite" even when
    // the amount is 0.
    const char* state = left > 0 ? "Infinite" : stock->Amount > 0 ? "InStock" : "Empty";
    text += std::string(BoosterName(b)) + " Amount: " + std::to_string(stock->Amount) + ", Time left: " + Duration(left) +
            ", Status: " + state + " \n";
  }
  return text;
}

// Removes the selected booster's whole entry from the record. False means that there was nothing
// to remove and nobody was told of a change.
bool GameBoostersTestModule::EraseCurrentBooster() {
  const BoosterType b = CurrentSelectedBooster();
  const auto profile = profile_ ? profile_() : nullptr;
  GameBoostersData* record = profile ? profile->GameBoostersData.get() : nullptr;
  if (b == BoosterType::None || !record) return false;
  auto& stock = record->BoosterProfiles;
  const auto it = std::find_if(stock.begin(), stock.end(), [b](const GameBoosterProfile& p) { return p.BoosterType == b; });
  if (it == stock.end()) return false;
  // Pieces and period go together; the period's end becomes 0, as a record without one holds.
  stock.erase(it);
  // Comes after the erase, so that whoever reads the record in answer to it finds the entry gone.
  record->Notify();
  if (services_.stockChanged) services_.stockChanged();
  return true;
}

// The flag chooses what is added: false for pieces here, true for time in AddTime. The result true
// says only that the request was handed on.
bool GameBoostersTestModule::AddPcs() {
  if (CurrentSelectedBooster() == BoosterType::None || !services_.add) return false;
  services_.add(CurrentSelectedBooster(), false);
  return true;
}

bool GameBoostersTestModule::AddTime() {
  if (CurrentSelectedBooster() == BoosterType::None || !services_.add) return false;
  services_.add(CurrentSelectedBooster(), true);
  return true;
}

bool GameBoostersTestModule::ToggleUse() {
  if (CurrentSelectedBooster() == BoosterType::None || !services_.toggleUse) return false;
  services_.toggleUse(CurrentSelectedBooster());
  return true;
}

// ---- duels ----------------------------------------------------------------------------------------

std::optional<PaceDelays> TutorialOpponentDelays(float pace, float takeCardPaceCoef) {
  // The negated comparison also refuses NaN, which `<= 0` would let through. A coefficient of 0
  // must not reach the division. A pace of 0 is accepted.
  if (!(takeCardPaceCoef > 0) || !std::isfinite(takeCardPaceCoef) || !std::isfinite(pace) || pace < 0) return std::nullopt;
  const float y = pace / takeCardPaceCoef;
  // Each range runs from half to one and a half times its pace. Pace 2 with coefficient 4 gives 1
  // to 3, and 0.25 to 0.75 for the divided pace.
  return PaceDelays{{0.5f * pace, 1.5f * pace}, {0.5f * y, 1.5f * y}};
}

// Common lookup of the editing actions. `what` names the edited value in the message, and a null
// result means that the failure is already reported.
PvpCompetitionData* PvpTestModule::Record(const char* what) {
  PvpCompetitionData* record = services_.record ? services_.record() : nullptr;
  if (!record) {
    message = std::string(what) + ": the duel has no record in this game";
    Platform::Log::Error(kAdminModulesArea, message);
  }
  return record;
}

void PvpTestModule::Refresh() {
  message.clear();
  // Looked up directly and not through Record, so opening the page without a record leaves no
  // error message or log entry. The fields then keep their text.
  PvpCompetitionData* record = services_.record ? services_.record() : nullptr;
  if (!record) return;
  char pace[32];
  std::snprintf(pace, sizeof pace, "%g", record->PlayerPace);
  paceField = pace;
  loopField = std::to_string(record->LastPlayedLevelIndex);
  pointsField = std::to_string(record->Points);
  pendingPointsField = std::to_string(record->PendingPoints);
  streakField = std::to_string(record->PointsStreak);
}

namespace {
// Reads a whole number for the editing actions. On failure `value` is untouched and `message`
// holds the reason; on success an older message is cleared.
bool Strict(const std::string& field, const char* what, std::string& message, int32_t& value) {
  const auto v = ParseWholeNumber(field);
  if (!v) {
    message = std::string(what) + ": \"" + field + "\" is not a whole number; nothing changed";
    Platform::Log::Error("AdminPanel", message);
    return false;
  }
  value = *v;
  message.clear();
  return true;
}
}  // namespace

// The field is read before the record is looked up, so bad text is reported as such even in a game
// without a duel record.
bool PvpTestModule::OnSetTimer() {
  int32_t seconds = 0;
  if (!Strict(timerField, "the cool-down", message, seconds)) return false;
  PvpCompetitionData* record = Record("the cool-down");
  if (!record) return false;
  const int64_t now = services_.nowMs ? services_.nowMs() : TimeManager::Now();
  // With now at 1,000,000 ms, a length of 600 s and 60 typed, the start becomes 460,000, and 600 s
  // later is 1,060,000, which is 60 s from now. A start before 0 is stored as 0.
  const int64_t timer = services_.defeatTimerSeconds ? services_.defeatTimerSeconds() : 0;
  // The cool-down ends `seconds` from now: it started that much less than its length ago.
  record->DefeatTime = std::max<int64_t>(0, now + int64_t(seconds) * 1000 - timer * 1000);
  record->Notify();
  return true;
}

bool PvpTestModule::OnPaceChange() {
  // Unlike the other fields this one takes decimals, so it does not use Strict and has to set and
  // clear the message itself.
  const auto pace = ParseReal(paceField);
  if (!pace) {
    message = "the pace: \"" + paceField + "\" is not a number; nothing changed";
    Platform::Log::Error(kAdminModulesArea, message);
    return false;
  }
  PvpCompetitionData* record = Record("the pace");
  if (!record) return false;
  record->PlayerPace = *pace;
  record->Notify();
  message.clear();
  return true;
}

bool PvpTestModule::OnLoopIdChange() {
  int32_t index = 0;
  // A negative index is refused along with text that is no number, before the record is touched.
  if (!Strict(loopField, "the last duel level", message, index) || index < 0) return false;
  PvpCompetitionData* record = Record("the last duel level");
  if (!record) return false;
  record->LastPlayedLevelIndex = index;
  record->Notify();
  return true;
}

bool PvpTestModule::OnApplyLbPoints() {
  int32_t points = 0;
  if (!Strict(pointsField, "the board points", message, points)) return false;
  PvpCompetitionData* record = Record("the board points");
  if (!record) return false;
  record->Points = std::max(0, points);
  record->Notify();
  // The board gets the stored value, so a negative entry reaches it as 0. The flag false marks a
  // total, while the pending action below passes true.
  if (services_.boardPoints) services_.boardPoints(record->Points, false);
  return true;
}

bool PvpTestModule::OnApplyPendingLbPoints() {
  int32_t points = 0;
  if (!Strict(pendingPointsField, "the pending board points", message, points)) return false;
  PvpCompetitionData* record = Record("the pending board points");
  if (!record) return false;
  // The typed number is a change to the points. From 50, an entry of 30 gives 80 points and 30
  // pending; an entry of -20 gives 30 points and 0 pending.
  record->Points = std::max(0, record->Points + points);
  record->PendingPoints = std::max(0, points);
  record->Notify();
  // The number goes out as typed, with its sign, not as the clamped pending value.
  if (services_.boardPoints) services_.boardPoints(points, true);
  return true;
}

bool PvpTestModule::OnCurrentPointsApply() {
  int32_t streak = 0;
  if (!Strict(streakField, "the points streak", message, streak)) return false;
  PvpCompetitionData* record = Record("the points streak");
  if (!record) return false;
  record->PointsStreak = std::max(0, streak);
  record->Notify();
  const int32_t target = services_.pointsStreakTarget ? services_.pointsStreakTarget() : 0;
  // Rewards are worked out only when the streak equals the target; a larger one does not trigger
  // them. The test for a target above 0 keeps a streak of 0 from matching a missing target.
  if (target > 0 && record->PointsStreak == target && services_.calculateStreakRewards) services_.calculateStreakRewards();
  return true;
}

// Hands the pace to the service and writes no record here. `fast` says which of the two tutorial
// paces is meant.
bool PvpTestModule::ApplyPace(bool fast, const std::string& field) {
  // An empty or unreadable pace is 0, which makes both delay ranges (0, 0).
  const float pace = ParseReal(field).value_or(0.0f);
  if (!services_.setTutorialPace || !services_.setTutorialPace(fast, pace)) {
    message = "the tutorial opponent's pace is refused: the duel's take-card pace coefficient is not above 0";
    Platform::Log::Error(kAdminModulesArea, message);
    return false;
  }
  message.clear();
  return true;
}

// Looks the record up itself, because Record writes to `message` and this method is const.
std::string PvpTestModule::PlayerInfo() const {
  PvpCompetitionData* record = services_.record ? services_.record() : nullptr;
  if (!record) return "The duel has no record in this game";
  char text[64];
  std::snprintf(text, sizeof text, "Player pace is %g", record->PlayerPace);
  std::string out = text;
  out += "\nCurrent rewarded cards:" + std::to_string(record->RewardedCardsCount) + "\nRewards bag contains:\n";
  for (int32_t c : record->RewardedCardsBag) out += std::to_string(c) + "; ";
  return out;
}

// ---- screenshots ----------------------------------------------------------------------------------

std::string SafeCaptureName(const std::string& name) {
  // Works byte by byte, so a UTF-8 letter of two bytes becomes two underscores. Separators are
  // replaced and a dot cannot come first: "../a" becomes "_._a".
  std::string out;
  for (unsigned char c : name) {
    const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
                      (c == '.' && !out.empty());
    out += keep ? static_cast<char>(c) : '_';
    // Each byte adds one character, so the name ends at 80 characters.
    if (out.size() >= 80) break;
  }
  // Only an empty name gets here with nothing, as refused characters are replaced and not dropped.
  if (out.empty()) out = "capture";
  return out;
}

// ---- action log ----------------------------------------------------------------------------------

std::string ProlongTo(const std::string& text, size_t length) {
  // The result has exactly `length` bytes, cut or filled with spaces: "Shop" at 6 gets two spaces.
  // This keeps the columns of the log in line.
  std::string out = text.substr(0, length);
  out.resize(length, ' ');
  return out;
}

std::string ActionLogText(const std::vector<ActionLogEntry>& newestFirst, bool collapse, bool withIds) {
  std::vector<std::string> lines;
  for (const auto& a : newestFirst) {
    std::string line = withIds ? "id: " + std::to_string(a.id) + " " : std::string();
    line += ProlongTo(a.className, 15) + " " + a.type + " IsShown: " + (a.shown ? "<color=green>" : "<color=red>") +
            (a.shown ? "True" : "False") + "</color>";
    lines.push_back(std::move(line));
  }
  std::string text;
  for (size_t i = 0; i < lines.size();) {
    // Only equal neighbours are joined: A, A, B, A becomes "A x2", B, A. The id is part of the
    // compared line, so with ids shown, entries with different ids stay apart.
    size_t run = 1;
    if (collapse)
      while (i + run < lines.size() && lines[i + run] == lines[i]) ++run;
    text += "\n" + lines[i];
    if (run > 1) text += " x" + std::to_string(run);
    // Steps over the whole run. Without collapsing the run is 1 and each line is written.
    i += run;
  }
  return text;
}

// ---- deal -----------------------------------------------------------------------------------------

namespace {
std::string Joined(const std::vector<std::string>& items) {
  std::string out;
  for (const auto& item : items) out += item + ", ";
  // Cuts the last separator. The test is needed because size() - 2 would wrap around on empty
  // text.
  if (!out.empty()) out.resize(out.size() - 2);
  return out;
}
}  // namespace

std::string HardLevelsBagText(const UserProfileData& profile, const std::function<std::string(int32_t)>& balancerName) {
  std::vector<std::string> names;
  if (profile.HardLevelsData)
    for (GameBalancers b : profile.HardLevelsData->Bag)
      names.push_back(balancerName ? balancerName(static_cast<int32_t>(b)) : std::to_string(static_cast<int32_t>(b)));
  // Missing data and an empty bag give the same short text.
  return names.empty() ? "Bag contains" : "Bag contains: " + Joined(names);
}

std::string HardLevelsProgressText(const UserProfileData& profile, const std::vector<int32_t>& configStarts,
                                   const std::vector<int32_t>& configGaps) {
  std::vector<std::string> starts, gaps;
  for (int32_t gap : configGaps) gaps.push_back(std::to_string(gap));
  // The player's own list of hard levels replaces the configured starts when it has entries. The
  // gaps come from the configuration in both cases.
  const bool own = profile.HardLevelsData && !profile.HardLevelsData->HardLevels.empty();
  for (int32_t level : own ? profile.HardLevelsData->HardLevels : configStarts) starts.push_back(std::to_string(level));
  return "Played hard levels are " + std::to_string(profile.hardLevelsPlayed) + "\nHard level on: " + Joined(starts) +
         ".\nAnd repeats every " + Joined(gaps) + " levels after.";
}

std::string PredictionBagText(const UserProfileData& profile, const std::function<std::string(int32_t)>& balancerName) {
  if (profile.lastBalanceBag.empty()) return "The deal has no bag yet";
  std::string text = "There are " + std::to_string(profile.lastBalanceBag.size()) + " variants\n";
  // The outcomes are listed in the bag's order, with their number where no naming function is
  // given.
  for (GameBalancers b : profile.lastBalanceBag)
    text += (balancerName ? balancerName(static_cast<int32_t>(b)) : std::to_string(static_cast<int32_t>(b))) + ", ";
  return text;
}

std::string ExtraCardBoxesText(const UserProfileData& profile) {
  if (!profile.BalanceData) return {};
  std::string text;
  auto boxes = [&text](const char* title, const std::vector<VictoryBox>& list) {
    for (const auto& box : list) {
      // A true entry is a victory and the rest are defeats: a box of 10 with 4 true entries shows
      // 4 victories, 6 defeats.
      const auto wins = std::count(box.Box.begin(), box.Box.end(), true);
      text += std::string(title) + " case " + std::to_string(box.Id) + ": " + std::to_string(wins) + " victories, " +
              std::to_string(static_cast<int64_t>(box.Box.size()) - wins) + " defeats\n";
    }
  };
  boxes("ExtraCardBoxes", profile.BalanceData->ExtraCardBoxes);
  boxes("AdExtraCardBoxes", profile.BalanceData->AdExtraCardBoxes);
  return text;
}

// ---- offers ---------------------------------------------------------------------------------------

int32_t ClampCascadeStep(int32_t step, int32_t productCount) {
  // Never below 0, even without products, so the upper bound of the clamp stays above its lower
  // bound of -1.
  const int32_t last = std::max(0, productCount - 1);
  // With 4 products the steps run from -1 to 3: 9 becomes 3 and -5 becomes -1.
  return std::clamp(step, -1, last);
}

// ---- attribution ---------------------------------------------------------------------------------

void AppsflyerTestModule::Refresh() {
  stored = Preferences::GetString(Corvanta::Analytics::AppsFlyerConversionCallback::kPreference, "");
  // Exceptions are switched off, so empty or broken text gives a value that is no object, and the
  // three fields then keep what they held.
  const auto json = nlohmann::json::parse(stored, nullptr, false);
  if (json.is_object()) {
    auto field = [&json](const char* key) {
      const auto it = json.find(key);
      // A key that is missing or holds something other than a string empties its field.
      return it != json.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    campaign = field("campaign");
    mediaSource = field("media_source");
    afStatus = field("af_status");
  }
  doNotSave = Preferences::GetInt(kFlagKey, 0) == 1;
}

void AppsflyerTestModule::OnUpdateData() {
  // The stored text is read again and merged with the fields, so keys the page does not show are
  // kept.
  auto json = nlohmann::json::parse(Preferences::GetString(Corvanta::Analytics::AppsFlyerConversionCallback::kPreference, ""),
                                    nullptr, false);
  // Nothing usable is stored, so the fields go into a new object.
  if (!json.is_object()) json = nlohmann::json::object();
  // An empty field leaves the stored key as it is; clearing a field does not remove its value.
  if (!campaign.empty()) json["campaign"] = campaign;
  if (!mediaSource.empty()) json["media_source"] = mediaSource;
  if (!afStatus.empty()) json["af_status"] = afStatus;
  if (doNotSave) Preferences::SetInt(kFlagKey, 1);
  stored = json.dump();
  Preferences::SetString(Corvanta::Analytics::AppsFlyerConversionCallback::kPreference, stored);
  // Saved once, after the flag and the text are both set.
  Preferences::Save();
}

// Removes the stored text only. The flag and the three fields on the page stay as they are.
void AppsflyerTestModule::OnDropConversionData() {
  Preferences::DeleteKey(Corvanta::Analytics::AppsFlyerConversionCallback::kPreference);
  Preferences::Save();
  stored.clear();
}

// ---- configuration dump ---------------------------------------------------------------------------

void AdminConfigRegistry::Add(std::string name, std::function<std::string()> dump) {
  // Names are not checked for duplicates. Names() lists both of two equal entries, while Dump
  // answers with the first that has a function.
  entries_.emplace_back(std::move(name), std::move(dump));
}

std::vector<std::string> AdminConfigRegistry::Names() const {
  std::vector<std::string> names;
  for (const auto& e : entries_) names.push_back(e.first);
  return names;
}

// The function runs at the moment of the call, so the text shows the configuration as it is then.
// An unknown name, or one whose entries have no function, gives nothing.
std::optional<std::string> AdminConfigRegistry::Dump(const std::string& name) const {
  for (const auto& e : entries_)
    if (e.first == name && e.second) return e.second();
  return std::nullopt;
}

}  // namespace Tillbrook::Game
