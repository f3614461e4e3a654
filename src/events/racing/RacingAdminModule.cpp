/*
 * Lets a developer read and overwrite the live race record. The actions fetch the manager through
 * manager_ anew and give up with false when there is no race record. Those that go through write
 * the fields straight into the record and then call Notify, and the two that set scores on the
 * running stage finish with the manager's CheckWin, because the new totals may already be at the
 * target. The racer index links the name list from UpdateDropdown to ChosenRacer, so rebuilding
 * the list also resets the index.
 */
#include "events/racing/RacingAdminModule.h"

#ifdef TILLBROOK_DEV_TOOLS
#include <algorithm>

#include "core/TextNumbers.h"
#include "data/ProfileSubRecords.h"
#include "data/RacingRecords.h"
#include "data/UserProfileData.h"
#include "events/racing/RacingManager.h"
#include "platform/engine/Random.h"

namespace Tillbrook::Game {

namespace {

// The switch has no default, so a compiler with switch warnings on points out a newly added kind;
// a value outside the listed ones falls through to "Unknown".
const char* BotTypeName(RacingBotType type) {
  switch (type) {
    case RacingBotType::Antagonist: return "Antagonist";
    case RacingBotType::Leader: return "Leader";
    case RacingBotType::Equal1: return "Equal1";
    case RacingBotType::Equal2: return "Equal2";
    case RacingBotType::Outsider: return "Outsider";
  }
  return "Unknown";
}

std::string ScoreLine(const RacerProfile& r) {
  return " Score: Cur: " + std::to_string(r.CurrentScore) + " + Pend: " + std::to_string(r.PendingScore) +
         " = Total: " + std::to_string(r.TotalScore()) + " Place: " + std::to_string(r.PlaceInRace);
}

}  // namespace

// When no race is active the earlier list and choice stay as they were.
void RacingEventTestModule::OnEnable() {
  RacingManager* race = manager_ ? manager_() : nullptr;
  if (race && race->IsCurrentMetaGameEventActive()) UpdateDropdown();
}

std::string RacingEventTestModule::UpdateRacersStatus() const {
  RacingManager* race = manager_ ? manager_() : nullptr;
  RacingUserData* r = race ? race->Record() : nullptr;
  // A record exists only if the manager does, so testing r first also makes the race call after it
  // valid.
  if (!r || !race->IsCurrentMetaGameEventActive()) return "The race is not running";
  std::string text = "Race from " + std::to_string(race->GetStartingScoreForCurrentStage()) + " to " +
                     std::to_string(race->GetTargetScoreForCurrentStage()) + " (stage " + std::to_string(r->CurrentStage) + ")\n";
  text += "Player Gift: Cur: " + std::to_string(r->CurrentProgressGiftScore) +
          ", Pend: " + std::to_string(r->PendingProgressGiftScore) + "\n";
  if (r->UserProfile) text += ScoreLine(*r->UserProfile) + "\n";
  for (const RacingBotModel& bot : r->botsData) {
    // A bot and its racer are two entries joined by id; a bot without a racer still gets its kind
    // and online lines, only the scores are left out.
    const auto it = std::find_if(r->Opponents.begin(), r->Opponents.end(), [&](const RacerProfile& p) { return p.Id == bot.id; });
    text += "Bot #" + std::to_string(bot.id) + ", " + BotTypeName(bot.type) + ",\n";
    if (it != r->Opponents.end()) text += ScoreLine(*it);
    text += std::string(" | Online: ") + (race->IsBotOnline(bot.id) ? "True" : "False") + "\n";
  }
  return text;
}

std::vector<std::string> RacingEventTestModule::UpdateDropdown() {
  racers_ = {"Player"};
  RacingManager* race = manager_ ? manager_() : nullptr;
  if (RacingUserData* r = race ? race->Record() : nullptr)
    for (const RacingBotModel& bot : r->botsData) racers_.push_back(BotTypeName(bot.type));
  // An index kept from the old list could name a different bot in the new one, so the choice goes
  // back to the player.
  racer = 0;
  return racers_;
}

// The pointer leads into the record itself: writing through it changes the race, and it holds only
// until the opponents or the player's profile are replaced.
RacerProfile* RacingEventTestModule::ChosenRacer() {
  RacingManager* race = manager_ ? manager_() : nullptr;
  RacingUserData* r = race ? race->Record() : nullptr;
  if (!r) return nullptr;
  if (racer == 0) return r->UserProfile ? &*r->UserProfile : nullptr;
  // The list is the saved one: an entry past it addresses no racer.
  const size_t i = static_cast<size_t>(racer - 1);
  // A racer of 2 gives i = 1, the second opponent. The test for above 0 turns away negative
  // values, whose cast index would be meaningless.
  return racer > 0 && i < r->Opponents.size() ? &r->Opponents[i] : nullptr;
}

bool RacingEventTestModule::OnApplyStage() {
  RacingManager* race = manager_ ? manager_() : nullptr;
  RacingUserData* r = race ? race->Record() : nullptr;
  int32_t n = 0;
  const bool applied = r && ParseWholeNumber(stage, n) && n >= 1;
  if (applied) {
    // The index goes in first because the target read below is that of the current stage. Entering
    // "3" stores 2, puts the player on that stage's target with nothing pending, marks reward 2 as
    // claimed, and only then starts the new stage.
    r->CurrentStage = n - 1;
    if (!r->UserProfile) r->UserProfile = RacerProfile{};
    r->UserProfile->CurrentScore = race->GetTargetScoreForCurrentStage();
    r->UserProfile->PendingScore = 0;
    r->LastClaimedVictoryRewardId = n - 1;
    race->StartNewStage();
    r->Notify();
  }
  // Runs after a refused entry too, so the chosen racer returns to the player either way.
  UpdateDropdown();
  return applied;
}

bool RacingEventTestModule::OnGenerateRandomProgress() {
  RacingManager* race = manager_ ? manager_() : nullptr;
  RacingUserData* r = race ? race->Record() : nullptr;
  if (!r) return false;
  const int32_t min = race->GetStartingScoreForCurrentStage();
  // Keeps the range at least one wide: with a start and a target both at 20, max becomes 21.
  const int32_t max = std::max(min + 1, race->GetTargetScoreForCurrentStage());
  if (!r->UserProfile) r->UserProfile = RacerProfile{};
  // Places are cleared here and in the loop below so that the leaderboard refresh works from the
  // new scores, not from old places.
  r->UserProfile->PlaceInRace = 0;
  r->UserProfile->CurrentScore = Platform::Random::Range(min, max);
  for (RacerProfile& bot : r->Opponents) bot.CurrentScore = Platform::Random::Range(min, max);
  r->UserProfile->PendingScore = Platform::Random::Range(1, 4);
  r->PendingProgressGiftScore = 1;
  for (RacerProfile& bot : r->Opponents) {
    bot.PlaceInRace = 0;
    bot.PendingScore = Platform::Random::Range(1, 4);
  }
  race->RefreshLeaderboard(false);
  r->Notify();
  // Comes last because a pending score can carry a racer over the line: 29 with 1 pending meets a
  // target of 30.
  race->CheckWin();
  return true;
}

bool RacingEventTestModule::OnSetCurrentGiftProgress() {
  RacingManager* race = manager_ ? manager_() : nullptr;
  RacingUserData* r = race ? race->Record() : nullptr;
  if (!r) return false;
  int32_t n = 0;
  bool changed = false;
  // The two fields are independent: one that does not parse leaves its score alone while the other
  // is still stored, and a parsed -5 is stored as 0.
  if (ParseWholeNumber(currentGiftScore, n)) r->CurrentProgressGiftScore = std::max(0, n), changed = true;
  if (ParseWholeNumber(pendingGiftScore, n)) r->PendingProgressGiftScore = std::max(0, n), changed = true;
  r->Notify();
  return changed;
}

bool RacingEventTestModule::OnSetCurrentProgress() {
  RacingManager* race = manager_ ? manager_() : nullptr;
  RacingUserData* r = race ? race->Record() : nullptr;
  int32_t current = 0, pending = 0;
  // Both numbers and the racer are settled before the first write, so a refusal leaves the record
  // untouched.
  if (!r || !ParseWholeNumber(currentScore, current) || !ParseWholeNumber(pendingScore, pending)) return false;
  RacerProfile* chosen = ChosenRacer();
  if (!chosen) return false;
  chosen->CurrentScore = std::max(0, current);
  chosen->PendingScore = std::max(0, pending);
  r->Notify();
  race->CheckWin();
  return true;
}

bool RacingEventTestModule::OnResetProgress() {
  RacingManager* race = manager_ ? manager_() : nullptr;
  RacingUserData* r = race ? race->Record() : nullptr;
  if (!r) return false;
  if (r->UserProfile) {
    r->UserProfile->CurrentScore = 0;
    r->UserProfile->PendingScore = 0;
    r->UserProfile->PlaceInRace = 0;
  }
  r->CurrentStage = 0;
  r->CurrentProgressGiftScore = 0;
  r->PendingProgressGiftScore = 0;
  // -1 lies below index 0, the lowest id OnApplyStage can mark as claimed, so after this nothing
  // counts as claimed.
  r->LastClaimedProgressGiftId = -1;
  r->LastClaimedVictoryRewardId = -1;
  for (RacerProfile& bot : r->Opponents) {
    bot.CurrentScore = 0;
    bot.PendingScore = 0;
    bot.PlaceInRace = 0;
  }
  r->Notify();
  return true;
}

// Either of two knowledges is enough to show that the tutorial began. The result is that of
// OnResetProgress, so false can also come back after the knowledges were dropped, if there is no
// race record.
bool RacingEventTestModule::OnResetFtue() {
  RacingManager* race = manager_ ? manager_() : nullptr;
  if (!race || !(race->HasKnowledge(Knowledge::RACING_GUARANTEE_REWARDS) || race->HasKnowledge(Knowledge::RACING_BADGE)))
    return false;
  const auto profile = race->services().profile ? race->services().profile() : nullptr;
  LearningProgressData* learning = profile ? profile->GetLearningProgressData().get() : nullptr;
  if (!learning) return false;
  for (Knowledge k :
       {Knowledge::RACING_BADGE, Knowledge::RACING_RACER, Knowledge::RACING_REWARDS, Knowledge::RACING_GUARANTEE_REWARDS})
    learning->Drop(k);
  return OnResetProgress();
}

}  // namespace Tillbrook::Game
#endif
