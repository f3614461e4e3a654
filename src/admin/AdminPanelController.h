#pragma once
// The one action object of the developer panel: every page acts on the game through it, and it acts
// through the game's own services, handed to it by the composition root. Destructive actions (the
// restore of a backup, the wipe of the player's data, the crash test) wait for a confirmation: the
// first press arms them, a press of Confirm runs them, anything else disarms them.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Tillbrook::Game {

class RadevoLevelProgressManager;
class UserProfileData;
class UserSimpleMissionData;
struct GameEvent;
enum class MissionEventType : std::int32_t;
class UserLevelMapData;
class UserLevelStepData;

struct AdminGameServices {
  std::function<std::shared_ptr<UserProfileData>()> profile;
  std::function<RadevoLevelProgressManager*()> progress;
  // The level-map records in storage order, and the step record of a map level (made when missing).
  std::function<std::vector<std::shared_ptr<UserLevelMapData>>()> maps;
  std::function<std::shared_ptr<UserLevelStepData>(int32_t level)> levelStep;
  // Books coins through the ledger (negative takes them), the coin counter updated.
  std::function<void(int32_t amount)> changeCoins;
  // The map screen: whether it is the active one, and showing it again (or from another screen).
  std::function<bool()> isOnMap;
  std::function<void()> showMap;
  // A round on screen, and its forced win (booked once, as the round books a win).
  std::function<bool()> isOnGameScene;
  std::function<void(bool instant, bool isGoNext)> forceCompleteRound;
  // The user storages to the backup files and back; the wipe of every preference; the end of the run.
  std::function<bool()> saveBackup;
  std::function<void(std::function<void()> done)> restoreFromBackup;
  std::function<bool()> clearUserData;
  std::function<void()> quit;
  // The server connection: whether it is online, whether it has a check to replace (a deployment
  // that names no server is offline for good), and its check replaced by a fixed state (on or off)
  // with the state it reports.
  std::function<bool()> isOnline;
  std::function<bool()> canFakeConnection;
  std::function<void(bool isFake)> setFakeConnection;
  std::function<void(bool isOnline)> setFakeOnlineStatus;
  // The hang guard's marks around the ad service's start and around an interstitial (started true,
  // ended false), as the ads code sets them; none where the game has no hang guard.
  std::function<void(bool isStart)> markAdsInitialising;
  std::function<void(bool isStart)> markInterstitial;
  // The missions event: the kind and target of the active mission's current task (false without
  // one), a level result handed to it as the end of a round hands it, and its record (none when the
  // event has none; a change to it is saved at once).
  std::function<bool(GameEvent& task)> missionTask;
  std::function<void(const GameEvent& result)> postMissionResult;
  std::function<std::shared_ptr<UserSimpleMissionData>()> missionRecord;
  // The number of stages of the active mission when it is a staged one (0: it is not).
  std::function<int32_t()> missionStageCount;
  // The name the missions give a kind of task.
  std::function<std::string(MissionEventType kind)> missionKindName;
  // The star contests. The master league finished at a place: its run stopped and the player's
  // stars set to what that place's row holds (the run's start stars when no row holds it); false
  // without a running league. The endless levels: the place the dialog showed last (none without
  // the contest) and setting it, the round's end brought to now, the introduction at the badge, the
  // new glades' tip at the glade the map shows (only on the map), and one random move of a row of
  // the open dialog's list, or such moves over and over (false without the open dialog).
  std::function<bool(int32_t place)> finishMasterLeagueAt;
  std::function<std::optional<int32_t>()> endlessShownPlace;
  std::function<bool(int32_t place)> setEndlessShownPlace;
  std::function<bool()> endEndlessRound;
  std::function<bool()> showEndlessFtue;
  std::function<bool()> showEndlessNewGladesHint;
  std::function<bool()> changeTwoRandomPlaces;
  std::function<bool(bool start)> chainChangingTwoRandomPlaces;
  // Stars a won level hands the running contests (the endless levels, the master league).
  std::function<void(int32_t stars)> contestStarsWon;
  // The daily gift: its dialog of a chosen day (false when none can be shown), and whether it is
  // suppressed for this run, with the switch.
  std::function<bool(int32_t day)> showDailyGiftDay;
  std::function<bool()> dailyGiftSuppressed;
  std::function<void(bool suppressed)> suppressDailyGift;
  // The autopilot: turned on it plays the round on screen, or the next round when none is; turned
  // off it stops. Whether it is on (playing or armed), and what it does or did, in one line.
  std::function<void(bool on)> setAutopilot;
  std::function<bool()> autopilotOn;
  std::function<std::string()> autopilotState;
  // The piggy bank's maximum for the player now (none without the piggy bank).
  std::function<std::optional<int32_t>()> piggyBankMaximum;
};

class AdminPanelController {
 public:
  explicit AdminPanelController(AdminGameServices services) : services_(std::move(services)) {}

  // Raised after each screen the controller shows; the panel answers by toggling itself.
  std::function<void()> OnSceneShow;

  int32_t Coins() const;
  int32_t AmountOfCompletedLevels() const;

  void ShowScene();
  void ReloadLevelMap();
  bool IsOnGameScene() const;

  // Books the difference to `value` through the ledger. Empty when the balance became `value`;
  // otherwise why not, as the panel shows it.
  std::string SetCoins(int32_t value);
  void SetTime(const std::string& text);
  // Level id becomes the next level, every earlier one complete; never takes completed levels back.
  void SetLevel(int32_t id);
  void SetNextLevel();
  // In a round: the round is won at once. Outside one: a level completion is faked.
  void ForceCompleteLevel(bool instant, bool isGoNext);
  // A won level booked without a round: one more completed level and a fixed gain of one pending star.
  void FakeCompleteLevel();
  // The glade after the current one becomes current; the glades before it are complete, and only
  // those completed now add their missing stars.
  void NextGlade();
  // Glade `gladeId` becomes current: every glade before it complete, only those completed now adding
  // their missing stars; the map is shown again. False (nothing changed) without progress or for a
  // glade below 1.
  bool JumpToGlade(int32_t gladeId);
  // The player's star total becomes `total`: on the map as a won level's flight of the missing stars
  // (never fewer than none), elsewhere at once.
  bool SetStarTotal(int32_t total);
  // `stars` more: on the map as a won level's flight, elsewhere added at once.
  bool AddStarsToTotal(int32_t stars);
  // Coins put into the piggy bank (its flight waits for the map); false without a bank or for an
  // amount below 1.
  bool DepositIntoPiggyBank(int32_t amount);
  // The daily gift's record: each field that holds a whole number (0 or more) is written, saved; then
  // the next gift is made due. False without the record.
  bool ApplyDailyGift(const std::string& chain, const std::string& daysInARow);
  // The next gift due now: at least two levels completed, one played in this run, the last gift and
  // the last completed day a day back (saved); the map shown again.
  bool GetNextDailyGift();

  bool SaveBackup();

  // Adds value (signed) to the player's free rounds, the levels played without their price.
  void SetFreeRounds(int32_t value);
  // The coins spent in total, which the deal's balance curve reads, become value.
  void SetBalanceCurveEarnings(int32_t value);
  // The balance-earnings field: a whole number is applied; any other text changes nothing (false).
  bool ApplyBalanceEarnings(const std::string& text);
  // The free-rounds field: a whole number is added; any other text changes nothing (false).
  bool AddFreeRounds(const std::string& text);
  // A whole number in 32 bits, the whole text (a sign allowed, no spaces).
  static bool ParseWholeNumber(const std::string& text, int32_t& value);
  // The harvest is ready now.
  void ForceHarvest();
  // The first lessons, the rules through the basket mechanic, are learned (steps 1 to 19 with
  // them); the door mechanic and every later lesson stay as they are.
  void SkipTutorial();
  // A player far on in a few taps: the lessons skipped, 999,999 coins (set, not booked) and level
  // 180 the next one; the map is shown again.
  static constexpr int32_t kProgressCoins = 999'999;
  static constexpr int32_t kProgressLevel = 180;
  void SetProgress();
  // The profile's user id on the system clipboard (for a report); false without a profile.
  bool CopyUserIdToClipboard();
  // The five mechanic lessons are forgotten, so that their tutorials show again.
  void DropMechanicsTutorials();
  static constexpr int32_t kSkippedLessons = 20;

  // The connection check replaced by a fixed state, and the state it reports; false when the game
  // has no server connection to change.
  bool SetFakeConnection(bool isFake);
  bool SetFakeOnlineStatus(bool isOnline);
  bool IsOnline() const { return services_.isOnline && services_.isOnline(); }
  bool CanFakeConnection() const { return services_.canFakeConnection && services_.canFakeConnection(); }

  // The destructive actions and their confirmation.
  enum class Destructive { None, RestoreFromBackup, ClearUserData, Crash };
  void Arm(Destructive action) { armed_ = action; }
  Destructive armed() const { return armed_; }
  void Disarm() { armed_ = Destructive::None; }
  // Runs the armed action; false when none was armed.
  bool Confirm();
  static const char* DescribeDestructive(Destructive action);

  // The diagnostics. ThrowError throws: the panel's edge catches it and the game goes on. ANR holds
  // the main loop for `seconds` (10 from the panel). Crash ends the process (behind the confirmation).
  [[noreturn]] void ThrowError();
  void ANR(double seconds);

  // The hang test inside the hang guard's mark of the ad service's start, or of an interstitial:
  // the next start finds the mark and turns that part of the ads off. False (and no hang) where the
  // game has no hang guard.
  bool ADInitANR(double seconds);
  bool InterstitialANR(double seconds);

  // The missions: the current task advanced by one, or filled to its target (the map shown again);
  // the mission completed (a staged mission moved to its last stage first, so that filling the
  // current task ends it; a repeating mission's task filled);
  // four empty pending rewards added to the record (two with an empty list, two with none, which the
  // record keeps alike). False, changing nothing, without an active mission with a current task
  // (or, for the rewards, without a record).
  bool MissionTaskAddProgress();
  bool MissionTaskComplete();
  bool MissionComplete();
  bool AddSimpleMissionEmptyRewards();
  std::string MissionKindName(MissionEventType kind) const {
    return services_.missionKindName ? services_.missionKindName(kind) : std::to_string(static_cast<int32_t>(kind));
  }

  // The no-ads offer's record: when its offer was last shown (Unix ms, 0: never) and how many times
  // it was. The count becomes the field's whole number, 0 or more, saved; any other text changes
  // nothing (false).
  int64_t NoAdsLastDialogShownDate() const;
  int32_t NoAdsImpressions() const;
  bool SetNoAdsImpressions(const std::string& text);

  // The star contests' tests. Number fields are strict: a text that is no whole number changes
  // nothing (false, the error logged).
  bool FinishMasterLeagueAt(const std::string& placeText);
  // The endless levels' last shown place as the field shows it (the stored row position plus 2, as
  // the setter takes it back), and setting it.
  std::string EndlessShownPlaceField() const;
  bool SetEndlessShownPlace(const std::string& placeText);
  bool EndEndlessRound();
  // The player put on the second-to-last glade of the last map, every glade before it complete,
  // then the stars that leave that glade four stars short (a won level's flight on the map).
  bool ReachEndlessLevels();
  // On the map, a won level's flight of that many stars, which the running contests count as
  // a won level's; elsewhere they are added to the player's stars at once.
  bool AddStars(int32_t stars);
  bool ShowEndlessFtue();
  bool ShowEndlessNewGladesHint();
  bool ChangeTwoRandomPlaces();
  bool ChainChangingTwoRandomPlaces(bool start);
  // The daily gift: the dialog of the day the field names (a whole number, 0 or more; any other text
  // shows nothing: false), and the gift suppressed or let be for this run.
  bool ShowDailyGiftDay(const std::string& text);
  bool DailyGiftSuppressed() const { return services_.dailyGiftSuppressed && services_.dailyGiftSuppressed(); }
  void SetDailyGiftSuppressed(bool suppressed);

  // The autopilot's switch (false when the game has none) and its state line.
  bool SetAutopilot(bool on);
  bool AutopilotOn() const { return services_.autopilotOn && services_.autopilotOn(); }
  std::string AutopilotState() const { return services_.autopilotState ? services_.autopilotState() : "not in this game"; }

  const AdminGameServices& services() const { return services_; }

 private:
  void RestoreFromBackup();
  void ClearUserData();
  [[noreturn]] void Crash();
  void CompleteGladesUpTo(int32_t n);
  // Every glade before `gladeId`, across the maps, complete with its stars paid in.
  static void CompleteGladesBefore(UserProfileData& profile, const std::vector<std::shared_ptr<UserLevelMapData>>& maps,
                                   int32_t gladeId);
  // A won level booked without a round, its flight carrying `stars` pending stars.
  void BookWonLevel(int32_t stars);

  AdminGameServices services_;
  Destructive armed_ = Destructive::None;
};

}  // namespace Tillbrook::Game
