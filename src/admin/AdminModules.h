#pragma once
// The developer panel's feature modules: each shows the current values of one concern when its
// page becomes active and changes it through that concern's own operations (reached through the
// services the composition root hands in) or its record in the profile, saved at once. The rules
// that carry arithmetic are free functions, so that they can be checked alone.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/BoosterTypes.h"
#include "data/EventRecords.h"

namespace Tillbrook::Game {

class AdminPanelController;
class UserProfileData;
class PvpCompetitionData;

// ---- live-ops -------------------------------------------------------------------------------------

// One live-ops event type the live-ops page offers, with the panel's hand on it.
struct AdminLiveopsEvent {
  std::string type;
  std::function<bool()> isRunning;
  std::function<bool()> isStopped;
  std::function<void()> start;
  std::function<void()> stop;
  // Empty when the event has no first-time flow.
  std::function<void()> resetFtue;
  std::function<void()> skipFtue;
};

// One line's source of the status table: a run and whether it runs now.
struct AdminEventStatus {
  EventCalendarEntry entry;
  std::string typeName;
  bool active = false;
};

struct AdminLiveopsServices {
  // The types on offer, in the list's order (none: the live-ops module is not there).
  std::function<std::vector<AdminLiveopsEvent>()> events;
  // The running events in registration order (their entries in real time), then the calendar's
  // runs that start at most a day ago or later, earliest first.
  std::function<std::vector<AdminEventStatus>()> status;
};

// The status table: rebuilt every 2 s of frame time while its page is shown.
class LiveopsEventsAdminTable {
 public:
  struct Line {
    std::string id = "-", type = "-", start = "-", duration = "-", skin = "-";
    bool active = false;
  };
  static constexpr float kPeriodSeconds = 2;

  LiveopsEventsAdminTable(const AdminLiveopsServices& services, size_t lineCount) : services_(services), lines_(lineCount) {}
  // The page became active: the table is built at once.
  void Refresh();
  // A frame of the shown page.
  void Tick(float deltaSeconds);
  const std::vector<Line>& lines() const { return lines_; }
  const std::string& clockLine() const { return clockLine_; }
  // "yyyy-MM-dd HH:mm" (UTC) of a Unix ms time; whole hours of a span of ms, truncated.
  static std::string FormatTime(int64_t unixMs);
  static std::string FormatHours(int64_t spanMs);

 private:
  const AdminLiveopsServices& services_;
  std::vector<Line> lines_;
  std::string clockLine_;
  float curTime_ = 0;
};

// ---- progress, currencies, piggy bank ------------------------------------------------------------

// A deposit into the piggy bank: the bank fills up to its maximum, the coins waiting for the
// deposit's flight are those actually put in, and a full bank only plays its full flight.
struct PiggyDeposit {
  int32_t current = 0;
  int32_t pending = 0;
  bool full = false;  // the bank was full already: nothing was deposited
};
PiggyDeposit DepositIntoPiggyBank(int32_t current, int32_t maximum, int32_t amount);

// ---- ads --------------------------------------------------------------------------------------------

// The interstitial's schedule: from `from` played levels on, one every `every` levels. Levels left
// until the next one (a player short of `from` counts up to `from` first); none when `every` is not
// above 0 (the schedule has no next interstitial).
std::optional<int64_t> LevelsUntilInterstitial(int64_t played, int64_t from, int64_t every);
// The played count that leaves the next interstitial one level away; none as above.
std::optional<int64_t> PlayedToMakeInterstitialDue(int64_t played, int64_t from, int64_t every);

struct AdminAdsServices {
  // The interstitial's settings: levels before the first one and levels between them; none
  // without an interstitial placement.
  std::function<std::optional<std::pair<int32_t, int32_t>>()> interstitialSchedule;
  // The interstitial played at once, past its conditions; false when the ad service has none ready.
  std::function<bool()> testInterstitial;
};

// ---- boosters -------------------------------------------------------------------------------------

struct AdminBoosterServices {
  // One piece, or one minute of unlimited use, added as a reward of the booster (its source
  // "AdminPanel"); selects or deselects it for the next level; whether it is selected.
  std::function<void(BoosterType booster, bool time)> add;
  std::function<void(BoosterType booster)> toggleUse;
  std::function<bool(BoosterType booster)> isSelected;
  // The stock changed by hand: the selection follows it.
  std::function<void()> stockChanged;
  std::function<int64_t()> nowSeconds;
};

class GameBoostersTestModule {
 public:
  GameBoostersTestModule(std::function<std::shared_ptr<UserProfileData>()> profile, const AdminBoosterServices& services)
      : profile_(std::move(profile)), services_(services) {}
  static const std::vector<BoosterType>& Boosters();
  int32_t selected = 0;  // index into Boosters(); the last (None) selects nothing
  BoosterType CurrentSelectedBooster() const;
  // One line per booster type, None last: its pieces, the time left of unlimited use and the state.
  std::string Status() const;
  // The whole stock of the selected booster taken: no pieces and no running period (its end set to
  // 0, never computed by subtraction), saved; a selection without stock goes.
  bool EraseCurrentBooster();
  bool AddPcs();
  bool AddTime();
  bool ToggleUse();

 private:
  std::function<std::shared_ptr<UserProfileData>()> profile_;
  const AdminBoosterServices& services_;
};

// ---- duels ----------------------------------------------------------------------------------------

// A tutorial opponent's delays from a pace x: drops (0.5x, 1.5x), takes (0.5y, 1.5y) with
// y = x / coefficient. None when the coefficient is not above 0 (the take delays would be
// unbounded) or x is not a finite number of 0 or more.
struct PaceDelays {
  std::pair<float, float> drop, take;
};
std::optional<PaceDelays> TutorialOpponentDelays(float pace, float takeCardPaceCoef);

struct AdminPvpServices {
  // The duel's record (none without the duel event); the configuration's cool-down in seconds and
  // streak target; the tutorial opponents' delays set from a pace (false: refused, see above);
  // their delays in one text; the board's points set or added; the streak's rewards worked out.
  std::function<PvpCompetitionData*()> record;
  std::function<int64_t()> defeatTimerSeconds;
  std::function<int32_t()> pointsStreakTarget;
  std::function<bool(bool fast, float pace)> setTutorialPace;
  std::function<std::string()> tutorialPaces;
  std::function<void(int32_t points, bool add)> boardPoints;
  std::function<void()> calculateStreakRewards;
  std::function<int64_t()> nowMs;
};

class PvpTestModule {
 public:
  explicit PvpTestModule(const AdminPvpServices& services) : services_(services) {}
  std::string timerField, paceField, loopField, pointsField, pendingPointsField, streakField, fastPaceField, regularPaceField,
      message;
  void Refresh();
  // Each reads its field strictly: a text that is not a number changes nothing (false, said in
  // `message`); every change is saved at once.
  bool OnSetTimer();
  bool OnPaceChange();
  bool OnLoopIdChange();
  bool OnApplyLbPoints();
  bool OnApplyPendingLbPoints();
  bool OnCurrentPointsApply();
  bool OnFastBotPaceApply() { return ApplyPace(true, fastPaceField); }
  bool OnRegularBotPaceApply() { return ApplyPace(false, regularPaceField); }
  std::string PlayerInfo() const;

 private:
  bool ApplyPace(bool fast, const std::string& field);
  PvpCompetitionData* Record(const char* what);
  const AdminPvpServices& services_;
};

// ---- screenshots ----------------------------------------------------------------------------------

// A screenshot's file name made safe: letters, digits, '-', '_' and '.' kept, anything else
// (':' of a time, '/' or '\\' of a path, spaces) turned into '_'; no leading dot; never empty, at
// most 80 characters.
std::string SafeCaptureName(const std::string& name);

// ---- action log ----------------------------------------------------------------------------------

// One action of the main queue as the log shows it.
struct ActionLogEntry {
  std::string className;
  std::string type;
  int64_t id = 0;
  bool shown = false;
};
// `text` cut or padded with blanks to `length` characters.
std::string ProlongTo(const std::string& text, size_t length);
// The log, newest first: one line per action (class name in 15 characters, its type, whether its
// animation was shown, in colour; with ids, its id first); collapsed, a run of equal lines is written
// once with " x<count>" after it when longer than one.
std::string ActionLogText(const std::vector<ActionLogEntry>& newestFirst, bool collapse, bool withIds);

// ---- deal -----------------------------------------------------------------------------------------

// The hard levels' schedule, the deal's last bag and the extra-card victory boxes, read from the
// profile; names of the deal's outcomes from `balancerName`.
std::string HardLevelsBagText(const UserProfileData& profile, const std::function<std::string(int32_t)>& balancerName);
std::string HardLevelsProgressText(const UserProfileData& profile, const std::vector<int32_t>& configStarts,
                                   const std::vector<int32_t>& configGaps);
std::string PredictionBagText(const UserProfileData& profile, const std::function<std::string(int32_t)>& balancerName);
std::string ExtraCardBoxesText(const UserProfileData& profile);

// ---- offers ---------------------------------------------------------------------------------------

// The cascade offer's last claimed step: the typed step, never past the chain's last product.
int32_t ClampCascadeStep(int32_t step, int32_t productCount);

// ---- attribution ---------------------------------------------------------------------------------

// The install attribution record kept as JSON in the preferences: shown, edited field by field and
// dropped. The keep-data flag is stored only: nothing in the game reads it.
class AppsflyerTestModule {
 public:
  static constexpr const char* kFlagKey = "DO_NOT_SAVE_AF_DATA";
  std::string campaign, mediaSource, afStatus, stored;
  bool doNotSave = false;
  void Refresh();
  // Each non-empty field replaces its value in the stored record (a new one when none or unreadable).
  void OnUpdateData();
  void OnDropConversionData();
};

// ---- configuration dump ---------------------------------------------------------------------------

// The configuration types the panel may dump, by name: each gives its current configuration as
// JSON text. A name outside the registry dumps nothing.
class AdminConfigRegistry {
 public:
  void Add(std::string name, std::function<std::string()> dump);
  std::vector<std::string> Names() const;
  std::optional<std::string> Dump(const std::string& name) const;

 private:
  std::vector<std::pair<std::string, std::function<std::string()>>> entries_;
};

}  // namespace Tillbrook::Game
