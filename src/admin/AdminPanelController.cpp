/*
 * Carries out the developer panel's actions by calling the optional callbacks in services_ and by
 * changing the player records that they hand back. The profile and the level progress are fetched
 * anew in each method that uses them, and a missing one ends the action early or reads as zero.
 * Jumps write the level, glade and star records first and show the map last, so that the screen is
 * built from the finished state. Wins without a round meet in BookWonLevel, and glade jumps meet
 * in CompleteGladesBefore. Between calls the object keeps just its callbacks and the armed
 * destructive action.
 */
#include "admin/AdminPanelController.h"

#include "admin/AdminModules.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <thread>

#include "core/TextNumbers.h"
#include "core/TimeManager.h"
#include "core/TimeTools.h"
#include "data/HarvestRecords.h"
#include "data/Knowledge.h"
#include "data/MapRecords.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "game/progress/RadevoLevelProgressManager.h"
#include "game/table/GameSessionModel.h"
#include "platform/engine/Log.h"
#include "platform/services/SystemShell.h"

namespace Tillbrook::Game {

namespace {
constexpr const char* kArea = "AdminPanel:";
}

// Zero stands both for an empty balance and for a profile that is not loaded, so a caller cannot
// tell the two apart by this value.
int32_t AdminPanelController::Coins() const {
  auto profile = services_.profile ? services_.profile() : nullptr;
  return profile ? profile->Coins() : 0;
}

int32_t AdminPanelController::AmountOfCompletedLevels() const {
  RadevoLevelProgressManager* progress = services_.progress ? services_.progress() : nullptr;
  return progress ? progress->AmountOfCompletedLevels() : 0;
}

void AdminPanelController::ShowScene() {
  if (services_.showMap) services_.showMap();
  if (OnSceneShow) OnSceneShow();
}

// Shows the map again only when it is already the active screen. From any other screen nothing is
// shown and OnSceneShow is not raised, so the developer stays where they were.
void AdminPanelController::ReloadLevelMap() {
  if (services_.isOnMap && services_.isOnMap()) ShowScene();
}

bool AdminPanelController::IsOnGameScene() const { return services_.isOnGameScene && services_.isOnGameScene(); }

// The ledger callback returns nothing, so the outcome is found by reading the balance before and
// after the booking and comparing the two.
std::string AdminPanelController::SetCoins(int32_t value) {
  const int32_t before = Coins();
  // The difference is taken in 64 bits because two 32-bit values can lie further apart than 32
  // bits hold: from 1,000,000,000 down to -2,000,000,000 is -3,000,000,000, which the check below
  // turns away before anything is booked.
  const int64_t delta = static_cast<int64_t>(value) - before;
  std::string refused;
  if (delta < INT32_MIN || delta > INT32_MAX) {
    refused = "the change to " + std::to_string(value) + " coins does not fit; nothing booked";
  } else if (!services_.changeCoins) {
    refused = "no coin ledger; nothing booked";
  } else {
    // The range check above makes this narrowing lossless. Afterwards a balance of 100 asked to
    // become 500 is a refusal if it still reads 100, a cap if it reads 300, and a success at 500.
    // Asking for the 100 already there books 0 and also succeeds.
    services_.changeCoins(static_cast<int32_t>(delta));
    // The ledger refuses what would take the balance below zero, and caps it.
    if (const int32_t now = Coins(); now == before && now != value)
      refused = "the ledger refused " + std::to_string(value) + " coins; the balance stays " + std::to_string(now);
    else if (now != value)
      refused = "the ledger caps the balance: it is " + std::to_string(now) + ", not " + std::to_string(value);
  }
  // A refusal is logged and returned without showing the map, so the panel can stay open and
  // display the reason.
  if (!refused.empty()) {
    Platform::Log::Error(kArea, "SetCoins: " + refused);
    return refused;
  }
  ShowScene();
  return {};
}

void AdminPanelController::SetTime(const std::string& text) { TimeManager::SetFakeServerTime(text); }

// Walks from the first level not yet completed up to id, completing each level it passes. With 4
// levels completed, id 8 and consecutive levels, it completes 5, 6 and 7 and leaves 8 unlocked and
// selected. With id 5 or lower the loop does not run, and level 5 is simply unlocked and selected.
void AdminPanelController::SetLevel(int32_t id) {
  auto profile = services_.profile ? services_.profile() : nullptr;
  RadevoLevelProgressManager* progress = services_.progress ? services_.progress() : nullptr;
  if (!profile || !progress || !services_.levelStep) {
    Platform::Log::Error(kArea, "SetLevel: the player's progress is not loaded; nothing changed");
    return;
  }
  int32_t n = progress->AmountOfCompletedLevels() + 1;
  while (n < id) {
    if (auto step = services_.levelStep(n)) {
      // The step is unlocked before it gets its progress of 1, the same order that BookWonLevel
      // uses for a won level.
      step->SetProgress(LevelStepData::Unlocked);
      step->SetProgress(1);
    }
    profile->SetCompleteLevelsAmount(n);
    // The total may already be ahead of the level number, so it is only ever raised here: 50
    // played levels stay 50 when the walk passes level 10.
    profile->SetTotalPlayedLevelsAmount(std::max<int64_t>(profile->TotalPlayedLevelsAmount(), n));
    // The sequence is asked for the next level rather than adding one, so numbers may be skipped.
    // If 7 is followed by 10, a walk to id 8 ends at 10.
    const int32_t next = progress->GetNextLevelId(n).first;
    if (next <= n) break;  // a level sequence that does not move on ends the walk
    n = next;
  }
  profile->SetPlayedLevelsAmount(profile->CompleteLevelsAmount());
  if (auto step = services_.levelStep(n)) step->SetProgress(LevelStepData::Unlocked);
  // The selected step must be written before CompleteGladesUpTo, which compares the roulettes with
  // it to decide which ones are finished.
  profile->SetSelectedStepId(n);
  CompleteGladesUpTo(n);
  ShowScene();
}

// Brings the glades, the roulettes and the shown map in line with a walk that has reached level n.
// It relies on the caller having updated the steps and the selected step already.
void AdminPanelController::CompleteGladesUpTo(int32_t n) {
  auto profile = services_.profile ? services_.profile() : nullptr;
  if (!profile || !services_.maps) return;
  int32_t lastMap = -1;
  for (const auto& map : services_.maps()) {
    if (!map) continue;
    bool concerned = false;
    // A map takes part as soon as one of its steps has an id of n or lower. Maps that lie wholly
    // beyond the level are left untouched.
    for (const auto& glade : map->Glades)
      if (glade)
        for (const auto& step : glade->Steps)
          if (step && step->Id <= n) concerned = true;
    if (!concerned) continue;
    lastMap = std::max(lastMap, map->Id);
    for (const auto& glade : map->Glades) {
      if (!glade) continue;
      // The glade itself decides whether it is complete. A finished one is recorded twice, as a
      // flag on the glade and by its id in the profile, and the glade jumps read the profile's
      // record.
      if (glade->CheckGladeComplete()) {
        glade->SetIsComplete(true);
        profile->CompleteGlade(glade->Id);
      }
      // A roulette is completed only when its step lies strictly before the selected one: with
      // step 12 selected, a wheel at 11 is completed and a wheel at 12 stays open. Wheels already
      // complete are skipped, so Complete is not called on them again.
      for (const auto& wheel : glade->Roulettes)
        if (wheel && wheel->Data && wheel->state != RouletteState::Complete &&
            wheel->Data->RelatedStepIndex < profile->SelectedStepId())
          wheel->Complete();
    }
  }
  // The map screen shows the last map the new level reached when it is shown again.
  if (lastMap > profile->CurrentMapId()) profile->SetCurrentMapId(lastMap);
}

// Adds 2 because the next level is already the completed count plus 1. With 10 completed, level 11
// is next; passing 12 completes 11 and makes 12 the next one.
void AdminPanelController::SetNextLevel() { SetLevel(AmountOfCompletedLevels() + 2); }

// The two ways exclude each other. On the game screen the round does its own booking, so faking a
// completion as well would count the win twice.
void AdminPanelController::ForceCompleteLevel(bool instant, bool isGoNext) {
  if (IsOnGameScene()) {
    if (services_.forceCompleteRound) services_.forceCompleteRound(instant, isGoNext);
    return;
  }
  FakeCompleteLevel();
}

// A fixed gain of one star.
void AdminPanelController::FakeCompleteLevel() { BookWonLevel(1); }

// Glades are chosen by id, not by their position in the lists. This helper does not notify the
// profile; both callers do so after they have set the current glade as well.
void AdminPanelController::CompleteGladesBefore(UserProfileData& profile,
                                                const std::vector<std::shared_ptr<UserLevelMapData>>& maps, int32_t gladeId) {
  for (const auto& map : maps) {
    if (!map) continue;
    for (const auto& glade : map->Glades) {
      if (!glade || glade->Id >= gladeId) continue;
      // A glade completed before keeps its stars: counting them again would inflate the total.
      if (profile.HasGladeCompleted(glade->Id)) {
        // The profile's record decides here, and the flag on the glade is brought into line with
        // it.
        glade->SetIsComplete(true);
        continue;
      }
      // The shortfall has to be read before the progress is filled below, or it would come out as
      // 0. A glade needing 20 stars with 12 collected adds 8 to the total; one that holds more
      // than it needs adds 0.
      const int32_t missing = std::max(0, glade->StarsToComplete() - glade->StarsProgress());
      glade->SetIsComplete(true);
      glade->SetIsRewardApplied(true);
      glade->SetIsUnlocked(true);
      glade->SetStarsProgress(glade->StarsToComplete());
      profile.SetStars(profile.Stars() + missing);
      profile.CompleteGlade(glade->Id);
    }
  }
}

void AdminPanelController::NextGlade() {
  auto profile = services_.profile ? services_.profile() : nullptr;
  if (!profile || !services_.maps) {
    Platform::Log::Error(kArea, "NextGlade: the player's progress is not loaded; nothing changed");
    return;
  }
  JumpToGlade(profile->CurrentGladeId() + 1);
}

// Completes the earlier glades first, then works out the current glade from the profile's
// completed ones. The final glade can therefore lie beyond the one asked for.
bool AdminPanelController::JumpToGlade(int32_t gladeId) {
  auto profile = services_.profile ? services_.profile() : nullptr;
  if (!profile || !services_.maps || gladeId < 1) {
    Platform::Log::Error(kArea, "the glade jump: no progress loaded, or no glade " + std::to_string(gladeId));
    return false;
  }
  const auto maps = services_.maps();
  // This is a starting value. It stands when the walk below finds no completed glade with another
  // after it, for example on a jump to the very first glade.
  profile->SetCurrentGladeId(gladeId);
  CompleteGladesBefore(*profile, maps, gladeId);
  // The glade after the last complete one is the current one, across the maps.
  bool previousComplete = false;
  // Each glade that follows a completed one overwrites the choice, so the last such glade wins. A
  // jump to 5 ends at 5 when 5 is still open, but at 8 when 5, 6 and 7 were completed before.
  // previousComplete is kept from map to map, so finishing a map's last glade leads to the first
  // glade of the next map.
  for (const auto& map : maps) {
    if (!map) continue;
    for (const auto& glade : map->Glades) {
      if (!glade) continue;
      if (previousComplete) {
        profile->SetCurrentGladeId(glade->Id);
        profile->SetCurrentProgressMapId(map->Id);
      }
      previousComplete = profile->HasGladeCompleted(glade->Id);
    }
  }
  profile->NotifyAboutUpdating();
  ReloadLevelMap();
  return true;
}

// On the map the total can only grow, because the change is made as a won level; elsewhere it is
// written directly and may also go down.
bool AdminPanelController::SetStarTotal(int32_t total) {
  auto profile = services_.profile ? services_.profile() : nullptr;
  if (!profile || total < 0) return false;
  // With 42 stars and a total of 50, 8 stars are flown in. With a total of 30 the difference is
  // held at 0, yet a won level is still booked.
  if (services_.isOnMap && services_.isOnMap()) return AddStars(std::max(0, total - profile->Stars()));
  profile->SetStars(total);
  profile->NotifyAboutUpdating();
  return true;
}

bool AdminPanelController::AddStarsToTotal(int32_t stars) {
  auto profile = services_.profile ? services_.profile() : nullptr;
  if (!profile || stars < 0) return false;
  // On the map this goes through AddStars, so it also books one more completed level; off the map
  // only the star total changes.
  if (services_.isOnMap && services_.isOnMap()) return AddStars(stars);
  profile->SetStars(profile->Stars() + stars);
  profile->NotifyAboutUpdating();
  return true;
}

bool AdminPanelController::DepositIntoPiggyBank(int32_t amount) {
  auto profile = services_.profile ? services_.profile() : nullptr;
  PiggyBankData* bank = profile ? profile->PiggyBank.get() : nullptr;
  // The maximum belongs to the player's present state and may be absent. An absent maximum is
  // treated like a missing bank, since there is then no limit to fill up to.
  const std::optional<int32_t> maximum = services_.piggyBankMaximum ? services_.piggyBankMaximum() : std::nullopt;
  if (!bank || !bank->model || !maximum || amount < 1) {
    Platform::Log::Error(kArea, "the piggy bank deposit: no piggy bank, or no coins to put in");
    return false;
  }
  // Works on a copy, so the stored model keeps its old amounts until SaveModel receives the
  // finished one.
  auto model = std::make_shared<PiggyBankModel>(*bank->model);
  // The qualified name is needed: inside this method the plain name would find the member
  // function, which takes a single amount, instead of the free function that does the arithmetic.
  const PiggyDeposit d = Tillbrook::Game::DepositIntoPiggyBank(model->currentCoinAmount, *maximum, amount);
  // A bank that was full before the deposit keeps its amounts, and only the animation is set.
  if (d.full) {
    model->pendingDepositAnimation = DepositAnimation::DepositToFullBank;
  } else {
    model->currentCoinAmount = d.current;
    model->pendingCoinAmount = d.pending;
    // A deposit that reaches the maximum counts as full at once: with a maximum of 1000, ending at
    // 1000 picks the full animation and ending at 900 the almost full one.
    model->pendingDepositAnimation =
        d.current >= *maximum ? DepositAnimation::DepositToFullBank : DepositAnimation::DepositToAlmostFullBank;
  }
  bank->SaveModel(model);
  ReloadLevelMap();
  return true;
}

// The two fields are independent. With "3" and "x" the chain becomes 3 and the days in a row keep
// their stored value; the call still goes on to make the gift due.
bool AdminPanelController::ApplyDailyGift(const std::string& chain, const std::string& daysInARow) {
  auto profile = services_.profile ? services_.profile() : nullptr;
  ProgressiveDailyData* daily = profile ? profile->ProgressiveDaily.get() : nullptr;
  if (!daily) return false;
  int32_t v = 0;
  if (ParseWholeNumber(chain, v) && v >= 0) daily->chain = v;
  if (ParseWholeNumber(daysInARow, v) && v >= 0) daily->daysInARow = v;
  daily->Notify();
  return GetNextDailyGift();
}

// Lifts each condition just far enough for the gift to be due, leaving larger values alone.
bool AdminPanelController::GetNextDailyGift() {
  auto profile = services_.profile ? services_.profile() : nullptr;
  ProgressiveDailyData* daily = profile ? profile->ProgressiveDaily.get() : nullptr;
  if (!daily) return false;
  // 0 or 1 completed levels become 2; a player with more keeps the count.
  if (profile->CompleteLevelsAmount() <= 1) profile->SetCompleteLevelsAmount(2);
  if (RadevoLevelProgressManager* progress = services_.progress ? services_.progress() : nullptr)
    if (progress->PlayedLevelsInCurrentSession() == 0) progress->SetPlayedLevelsDevsOnly(1);
  // One full day before the present moment, not the start of yesterday. Both dates get the same
  // value, so the last completed day agrees with the last collected gift.
  const int64_t dayBack = TimeManager::NowInTicks() - Corvanta::Core::Utils::DateTime::kTicksPerDay;
  daily->lastRewardCollectedDay = dayBack;
  daily->lastCompletedDay = dayBack;
  daily->Notify();
  ReloadLevelMap();
  return true;
}

// False covers both a game without a backup service and a backup that failed; only the second case
// writes a log line.
bool AdminPanelController::SaveBackup() {
  if (!services_.saveBackup) return false;
  const bool ok = services_.saveBackup();
  Platform::Log::Info(kArea, ok ? "the backup is written" : "no backup written (see the log)");
  return ok;
}

void AdminPanelController::SetFreeRounds(int32_t value) {
  auto profile = services_.profile ? services_.profile() : nullptr;
  if (!profile || !profile->FreeHelpers) {
    Platform::Log::Error(kArea, "SetFreeRounds: the player's profile is not loaded; nothing changed");
    return;
  }
  profile->FreeHelpers->ChangeValue(RewardTypes::freeLevels, value);
}

void AdminPanelController::SetBalanceCurveEarnings(int32_t value) {
  auto profile = services_.profile ? services_.profile() : nullptr;
  if (!profile) {
    Platform::Log::Error(kArea, "SetBalanceCurveEarnings: the player's profile is not loaded; nothing changed");
    return;
  }
  profile->SetSpentCoinsInTotal(value);
}

// The free function is called by its full name, because the plain name would make this method call
// itself.
bool AdminPanelController::ParseWholeNumber(const std::string& text, int32_t& value) {
  return Tillbrook::Game::ParseWholeNumber(text, value);
}

bool AdminPanelController::ApplyBalanceEarnings(const std::string& text) {
  int32_t value = 0;
  if (!ParseWholeNumber(text, value)) return false;
  SetBalanceCurveEarnings(value);
  return true;
}

bool AdminPanelController::AddFreeRounds(const std::string& text) {
  int32_t value = 0;
  if (!ParseWholeNumber(text, value)) return false;
  SetFreeRounds(value);
  return true;
}

void AdminPanelController::ForceHarvest() {
  auto profile = services_.profile ? services_.profile() : nullptr;
  if (!profile || !profile->Harvest) {
    Platform::Log::Error(kArea, "ForceHarvest: the player's harvest is not loaded; nothing changed");
    return;
  }
  profile->Harvest->ForceGrowComplete(TimeManager::NowInSeconds(), "forceHarvest");
}

// SetLevel comes last because it ends by showing the map, which then appears with the lessons and
// coins already in place. Levels before 180 are completed and 180 is left to play.
void AdminPanelController::SetProgress() {
  SkipTutorial();
  if (auto profile = services_.profile ? services_.profile() : nullptr) profile->SetCoins(kProgressCoins);
  SetLevel(kProgressLevel);
}

bool AdminPanelController::CopyUserIdToClipboard() {
  const auto profile = services_.profile ? services_.profile() : nullptr;
  if (!profile) return false;
  Platform::SystemShell::Current().SetClipboardText(profile->UserId());
  return true;
}

void AdminPanelController::SkipTutorial() {
  auto profile = services_.profile ? services_.profile() : nullptr;
  // The conditional yields a temporary, and binding it to a const reference keeps it alive to the
  // end of the method.
  const auto& learning = profile ? profile->GetLearningProgressData() : nullptr;
  if (!learning) {
    Platform::Log::Error(kArea, "SkipTutorial: the player's lessons are not loaded; nothing changed");
    return;
  }
  // One counter serves as both the step number and the Knowledge value, so the result depends on
  // the numeric order of that enum. Moving an entry across the value 20 changes which lessons are
  // skipped.
  for (int32_t n = 0; n < kSkippedLessons; ++n) {
    learning->LearningStepWasCompleted(n);
    learning->KnowledgeWasGot(static_cast<Knowledge>(n));
  }
}

void AdminPanelController::DropMechanicsTutorials() {
  auto profile = services_.profile ? services_.profile() : nullptr;
  const auto& learning = profile ? profile->GetLearningProgressData() : nullptr;
  if (!learning) {
    Platform::Log::Error(kArea, "DropMechanicsTutorials: the player's lessons are not loaded; nothing changed");
    return;
  }
  // These lessons are named one by one, so a new mechanic's lesson has to be added here to be
  // forgotten too. The completed step numbers are not touched.
  for (Knowledge k : {Knowledge::MULTIRANK_CARD_MECHANIC, Knowledge::MAGNET_CARD_MECHANIC, Knowledge::LOCK_MECHANIC,
                      Knowledge::DOOR_MECHANIC, Knowledge::BASKET_MECHANIC})
    learning->Drop(k);
}

bool AdminPanelController::SetFakeConnection(bool isFake) {
  if (!CanFakeConnection() || !services_.setFakeConnection) return false;
  services_.setFakeConnection(isFake);
  Platform::Log::Info(kArea, isFake ? "the connection check is replaced by a fixed state" : "the connection is checked again");
  return true;
}

bool AdminPanelController::SetFakeOnlineStatus(bool isOnline) {
  if (!CanFakeConnection() || !services_.setFakeOnlineStatus) return false;
  services_.setFakeOnlineStatus(isOnline);
  return true;
}

// None gives an empty text. A new destructive action needs its case both here and in Confirm.
const char* AdminPanelController::DescribeDestructive(Destructive action) {
  switch (action) {
    case Destructive::RestoreFromBackup: return "Restore the backup over the player's data and quit";
    case Destructive::ClearUserData: return "Delete every saved preference (the whole profile) and quit";
    case Destructive::Crash: return "Crash the game now";
    case Destructive::None: break;
  }
  return "";
}

// True means that an action was armed and has been started, not that it succeeded: a restore
// reports back through a callback, and a wipe may fail and leave the game running.
bool AdminPanelController::Confirm() {
  const Destructive action = armed_;
  // Disarmed before the action runs, so one arming allows one run, even if the action fails or
  // returns.
  armed_ = Destructive::None;
  switch (action) {
    case Destructive::RestoreFromBackup: RestoreFromBackup(); return true;
    case Destructive::ClearUserData: ClearUserData(); return true;
    // Crash does not return, so this case needs no break and cannot run on into the next one.
    case Destructive::Crash: Crash();
    case Destructive::None: break;
  }
  return false;
}

void AdminPanelController::RestoreFromBackup() {
  if (!services_.restoreFromBackup) return;
  // The callback gets its own copy of quit and does not capture the controller, so it still works
  // if the restore finishes after the controller is gone.
  auto quit = services_.quit;
  services_.restoreFromBackup([quit] {
    Platform::Log::Info(kArea, "the backup is restored; the game quits so that the next start loads it");
    if (quit) quit();
  });
}

void AdminPanelController::ClearUserData() {
  // When the wipe reports failure the game must not quit, so the method returns before the quit
  // below.
  if (services_.clearUserData && !services_.clearUserData()) {
    Platform::Log::Error(kArea, "the preferences could not be deleted; the game goes on");
    return;
  }
  Platform::Log::Info(kArea, "every preference is deleted; the game quits");
  if (services_.quit) services_.quit();
}

void AdminPanelController::ThrowError() { throw std::runtime_error("the developer panel's error test"); }

void AdminPanelController::Crash() {
  // Logged first because std::abort ends the process without running destructors or exit handlers,
  // so nothing after it could leave a trace.
  Platform::Log::Error(kArea, "the developer panel's crash test ends the game now");
  std::abort();
}

// The sleep blocks the calling thread, which is the point of the test. The cast shortens the
// number in the log only: 2.5 is logged as 2 but still sleeps for 2.5 seconds.
void AdminPanelController::ANR(double seconds) {
  Platform::Log::Warning(kArea, "ANR for " + std::to_string(static_cast<int>(seconds)) + " seconds");
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

bool AdminPanelController::ADInitANR(double seconds) {
  if (!services_.markAdsInitialising) return false;
  Platform::Log::Warning(kArea, "ADInitANR for " + std::to_string(static_cast<int>(seconds)) + " seconds");
  // The mark has to surround the whole sleep. It is cleared if the sleep runs to its end, so it
  // stays behind only when the process is ended during the hang.
  services_.markAdsInitialising(true);
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  services_.markAdsInitialising(false);
  return true;
}

bool AdminPanelController::InterstitialANR(double seconds) {
  if (!services_.markInterstitial) return false;
  Platform::Log::Warning(kArea, "InterstitialANR for " + std::to_string(static_cast<int>(seconds)) + " seconds");
  // Same order as in ADInitANR, with the interstitial's own mark: set before the sleep, cleared
  // after it.
  services_.markInterstitial(true);
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  services_.markInterstitial(false);
  return true;
}

bool AdminPanelController::MissionTaskAddProgress() {
  GameEvent task;
  if (!services_.missionTask || !services_.postMissionResult || !services_.missionTask(task)) {
    Platform::Log::Error(kArea, "MissionTaskAddProgress: no mission with a current task runs; nothing changed");
    return false;
  }
  // Takes only the kind from the current task and posts an amount of 1, so the result counts as a
  // single step of that task.
  services_.postMissionResult(GameEvent{task.Type, 1});
  ShowScene();
  return true;
}

bool AdminPanelController::MissionTaskComplete() {
  GameEvent task;
  if (!services_.missionTask || !services_.postMissionResult || !services_.missionTask(task)) {
    Platform::Log::Error(kArea, "MissionTaskComplete: no mission with a current task runs; nothing changed");
    return false;
  }
  // Posts the task back unchanged, so its whole target arrives as one result: a target of 30 posts
  // 30, where MissionTaskAddProgress would post 1.
  services_.postMissionResult(task);
  ShowScene();
  return true;
}

// The task read here serves only as a check that a mission is running. MissionTaskComplete reads
// it again, after the stage has changed, and posts that one.
bool AdminPanelController::MissionComplete() {
  GameEvent task;
  if (!services_.missionTask || !services_.postMissionResult || !services_.missionTask(task)) {
    Platform::Log::Error(kArea, "MissionComplete: no mission with a current task runs; nothing changed");
    return false;
  }
  // Without the callback the count is 0, the same as for a mission without stages, and the stage
  // is then left alone.
  const int32_t stages = services_.missionStageCount ? services_.missionStageCount() : 0;
  if (stages > 0)
    if (const auto record = services_.missionRecord ? services_.missionRecord() : nullptr) {
      record->stageIndex = stages;
      record->Notify();
    }
  return MissionTaskComplete();
}

bool AdminPanelController::AddSimpleMissionEmptyRewards() {
  const auto record = services_.missionRecord ? services_.missionRecord() : nullptr;
  if (!record) {
    Platform::Log::Error(kArea, "AddSimpleMissionEmptyRewards: the missions event has no record; nothing changed");
    return false;
  }
  for (int i = 0; i < 4; ++i) record->AddRewardsToAvailableList(MissionReward{0, 0, MissionType::Event, {}});
  return true;
}

// 0 is returned for a missing profile or offer record as well as for an offer that was never
// shown.
int64_t AdminPanelController::NoAdsLastDialogShownDate() const {
  const auto profile = services_.profile ? services_.profile() : nullptr;
  return profile && profile->NoAdsData ? profile->NoAdsData->LastDialogShownDate : 0;
}

int32_t AdminPanelController::NoAdsImpressions() const {
  const auto profile = services_.profile ? services_.profile() : nullptr;
  return profile && profile->NoAdsData ? profile->NoAdsData->ImpressionsCounter : 0;
}

bool AdminPanelController::SetNoAdsImpressions(const std::string& text) {
  int32_t value = 0;
  const auto profile = services_.profile ? services_.profile() : nullptr;
  // Every check comes before the first write, so a refused text or a missing record leaves the
  // stored count as it was.
  if (!ParseWholeNumber(text, value) || value < 0 || !profile || !profile->NoAdsData) return false;
  profile->NoAdsData->ImpressionsCounter = value;
  profile->NotifyAboutUpdating();
  return true;
}

// --- the star contests ---

void AdminPanelController::BookWonLevel(int32_t stars) {
  auto profile = services_.profile ? services_.profile() : nullptr;
  RadevoLevelProgressManager* progress = services_.progress ? services_.progress() : nullptr;
  if (!profile || !progress) {
    Platform::Log::Error(kArea, "a won level: the player's progress is not loaded; nothing changed");
    return;
  }
  profile->LevelsPlayedInCurrentDayInterval += 1;
  // Stands in for a played round: AddProgress takes a session model, so an empty regular one is
  // marked as a victory. Its pending stars are those waiting plus the new ones, so 3 waiting and 5
  // won give 8; a negative number on either side counts as 0.
  GameSessionModel round(GameType::Regular, nullptr, nullptr);
  round.ResultType = GameResultTypes::VICTORY;
  round.Decision = Decision::PLAY_NEXT;
  // The pending stars never go below what the player had waiting.
  round.PendingStars = std::max(0, profile->PendingStars()) + std::max(0, stars);
  progress->AddProgress(round);
  // Read after AddProgress, so that it includes this win. If the count goes from 10 to 11, step 11
  // is marked complete and step 12 is unlocked and selected.
  const int32_t completed = progress->AmountOfCompletedLevels();
  if (services_.levelStep) {
    if (auto step = services_.levelStep(completed)) {
      step->SetProgress(LevelStepData::Unlocked);
      step->SetProgress(1);
    }
    if (auto next = services_.levelStep(completed + 1)) next->SetProgress(LevelStepData::Unlocked);
  }
  profile->SetSelectedStepId(completed + 1);
  profile->NotifyAboutUpdating();
  ReloadLevelMap();
}

bool AdminPanelController::FinishMasterLeagueAt(const std::string& placeText) {
  int32_t place = 0;
  if (!ParseWholeNumber(placeText, place)) {
    Platform::Log::Error(kArea, "FinishMasterLeagueAt: the place \"" + placeText + "\" is no whole number; nothing changed");
    return false;
  }
  if (!services_.finishMasterLeagueAt || !services_.finishMasterLeagueAt(place)) {
    Platform::Log::Error(kArea, "FinishMasterLeagueAt: no master league runs; nothing changed");
    return false;
  }
  // Raised directly rather than through ShowScene, so listeners are told without the map being
  // opened.
  if (OnSceneShow) OnSceneShow();
  return true;
}

std::string AdminPanelController::EndlessShownPlaceField() const {
  const auto place = services_.endlessShownPlace ? services_.endlessShownPlace() : std::nullopt;
  // The field shows the stored position plus 2, so a stored 0 reads as "2". Without a place the
  // field is empty, which SetEndlessShownPlace refuses if it is sent back.
  return place ? std::to_string(*place + 2) : std::string();
}

bool AdminPanelController::SetEndlessShownPlace(const std::string& placeText) {
  int32_t place = 0;
  // 2 is the lowest place accepted because 2 is taken off below, and a smaller one would give a
  // negative position.
  if (!ParseWholeNumber(placeText, place) || place < 2) {
    Platform::Log::Error(kArea,
                         "SetEndlessShownPlace: the place \"" + placeText + "\" is no whole number from 2; nothing changed");
    return false;
  }
  return services_.setEndlessShownPlace && services_.setEndlessShownPlace(place - 2);
}

bool AdminPanelController::EndEndlessRound() { return services_.endEndlessRound && services_.endEndlessRound(); }

bool AdminPanelController::ReachEndlessLevels() {
  auto profile = services_.profile ? services_.profile() : nullptr;
  if (!profile || !services_.maps) return false;
  // Kept in a local variable because the references taken below point into this list and must stay
  // valid to the end of the method.
  const auto maps = services_.maps();
  if (maps.empty() || !maps.back()) return false;
  const auto& last = maps.back();
  // The second-to-last glade of the last map: a map of fewer glades has none.
  if (last->Glades.size() < 2 || !last->Glades[last->Glades.size() - 2]) {
    Platform::Log::Error(kArea, "ReachEndlessLevels: the last map has fewer than two glades; nothing changed");
    return false;
  }
  // size() is unsigned, so the check for at least two glades above is what keeps this subtraction
  // from wrapping round.
  const auto& current = last->Glades[last->Glades.size() - 2];
  CompleteGladesBefore(*profile, maps, current->Id);
  profile->SetCurrentGladeId(current->Id);
  profile->SetCurrentProgressMapId(last->Id);
  profile->SetCurrentMapId(last->Id);
  profile->NotifyAboutUpdating();
  // A glade that needs 20 stars and holds 7 gets 9, which leaves it 4 short; one already within
  // four gets 0. This comes last because on the map it books a won level and shows the map again,
  // which needs the new position in place.
  return AddStars(std::max(0, current->StarsToComplete() - current->StarsProgress() - 4));
}

bool AdminPanelController::AddStars(int32_t stars) {
  auto profile = services_.profile ? services_.profile() : nullptr;
  if (!profile) return false;
  if (services_.isOnMap && services_.isOnMap()) {
    // The contests are told only of a real gain, but the won level is booked even for 0 stars.
    if (stars > 0 && services_.contestStarsWon) services_.contestStarsWon(stars);
    BookWonLevel(stars);
    return true;
  }
  // Off the map the stars are added at once, as the flight would have added them.
  profile->SetStars(std::max(0, profile->Stars() + stars));
  profile->NotifyAboutUpdating();
  return true;
}

bool AdminPanelController::ShowEndlessFtue() {
  if (!services_.showEndlessFtue || !services_.showEndlessFtue()) return false;
  if (OnSceneShow) OnSceneShow();
  return true;
}

bool AdminPanelController::ShowEndlessNewGladesHint() {
  if (!services_.isOnMap || !services_.isOnMap() || !services_.showEndlessNewGladesHint) return false;
  // Raised before the hint, so that the panel can toggle itself away before the tip appears on the
  // map.
  if (OnSceneShow) OnSceneShow();
  return services_.showEndlessNewGladesHint();
}

bool AdminPanelController::ChangeTwoRandomPlaces() {
  const bool moved = services_.changeTwoRandomPlaces && services_.changeTwoRandomPlaces();
  // Raised whether or not a row moved; the return value alone tells the caller the outcome.
  if (OnSceneShow) OnSceneShow();
  return moved;
}

bool AdminPanelController::ChainChangingTwoRandomPlaces(bool start) {
  const bool done = services_.chainChangingTwoRandomPlaces && services_.chainChangingTwoRandomPlaces(start);
  if (OnSceneShow) OnSceneShow();
  return done;
}

bool AdminPanelController::ShowDailyGiftDay(const std::string& text) {
  int32_t day = 0;
  if (!ParseWholeNumber(text, day) || day < 0) {
    Platform::Log::Error(kArea, "ShowDailyGiftDay: the day is not a whole number, 0 or more; nothing shown");
    return false;
  }
  return services_.showDailyGiftDay && services_.showDailyGiftDay(day);
}

void AdminPanelController::SetDailyGiftSuppressed(bool suppressed) {
  if (services_.suppressDailyGift) services_.suppressDailyGift(suppressed);
}

bool AdminPanelController::SetAutopilot(bool on) {
  if (!services_.setAutopilot) return false;
  // True tells only that the switch was passed on; AutopilotOn and AutopilotState report what came
  // of it.
  services_.setAutopilot(on);
  return true;
}

}  // namespace Tillbrook::Game
