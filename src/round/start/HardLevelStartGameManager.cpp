/*
 * Picks the layout of a hard round and keeps count in the profile of the layouts used.
 * CreateGameSessionModel() chooses an entry of the configured list by that count, has the level
 * progress build a record from it, and passes over records in which KindsOf() finds a kind that is
 * held back. The record it settles on gets its price, bet and glade from the base class's
 * CompleteRecord(). OnGameSessionStart() raises the same count, so the next hard round asks with a
 * higher number.
 */
#include "round/start/HardLevelStartGameManager.h"

#include <algorithm>
#include <vector>

#include "data/UserProfileData.h"
#include "game/mechanics/MechanicUtils.h"
#include "game/progress/RadevoLevelProgressManager.h"
#include "game/table/GameSessionModel.h"

namespace Tillbrook::Game {
namespace {

// The kinds a layout asks the player to know: its mechanics and the kinds of its special cards,
// each once, bonus and reward cards left aside.
std::vector<Mechanics> KindsOf(const LevelModel& level) {
  std::vector<Mechanics> kinds;
  auto add = [&kinds](Mechanics kind) {
    if (kind == Mechanics::NONE || kind == Mechanics::BONUS_CARD || kind == Mechanics::REWARD_CARD) return;
    if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) kinds.push_back(kind);
  };
  // Null entries are passed over, here and among the cards. The cards are read too, since a
  // special card can bring in a kind that the mechanics list does not name.
  for (const auto& m : level.mechanics)
    if (m) add(m->MechanicsType());
  for (const auto& card : level.cards)
    if (card) add(MechanicUtils::GetMechanicByCardType(card->cardType));
  return kinds;
}

}  // namespace

HardLevelStartGameManager::HardLevelStartGameManager(ActionManager* actionManager,
                                                     std::shared_ptr<RadevoLevelProgressManager> levelProgressManager,
                                                     std::shared_ptr<const GladesBalanceConfig> configs,
                                                     std::vector<std::shared_ptr<ISkippableLevelMechanics>> mechanicExceptions,
                                                     LiveOpsManager* liveOpsManager,
                                                     std::shared_ptr<const HardLevelsConfig> hardLevelsConfig)
    : RadevoStartGameManager(actionManager, std::move(levelProgressManager), std::move(configs), std::move(mechanicExceptions),
                             liveOpsManager),
      hardLevelsConfig_(hardLevelsConfig ? std::move(hardLevelsConfig) : std::make_shared<HardLevelsConfig>()) {}

std::shared_ptr<GameSessionModel> HardLevelStartGameManager::CreateGameSessionModel() {
  const auto profile = Profile();
  RadevoLevelProgressManager* progress = S().levelProgress.get();
  if (!profile) {
    Fail("no player profile");
    return nullptr;
  }
  if (!progress) {
    Fail("no level progress (RadevoLevelProgressManager)");
    return nullptr;
  }
  if (hardLevelsConfig_->LevelIds.empty()) {
    Fail("the hard-level configuration names no level files");
    return nullptr;
  }
  const std::vector<Mechanics> exceptions = GetMechanicExceptionsList();
  std::shared_ptr<GameSessionModel> model;
  for (int32_t attempt = 0; attempt < kLayoutAttempts; ++attempt) {
    // The count is read anew on each attempt, because a skip raises it. With 4 played, a skipped
    // layout leaves 5 in the profile, the next attempt asks for GetLevelId(5), and a start from
    // there stores 6.
    const int32_t index = hardLevelsConfig_->GetLevelId(profile->HardLevelsPlayed());
    GameModelResult built = progress->GetHardGameModel(profile->CompleteLevelsAmount() + 1, index);
    if (!built.ok()) {
      Fail(built.error);
      return nullptr;
    }
    model = built.model;
    const auto kinds = KindsOf(*model->LevelModel);
    // One matching kind is enough to skip. With hasKnowledgeToLearn unset, only the exceptions can
    // hold a layout back.
    const bool skip = std::any_of(kinds.begin(), kinds.end(), [&](Mechanics kind) {
      return (S().hasKnowledgeToLearn && S().hasKnowledgeToLearn(kind)) ||
             std::find(exceptions.begin(), exceptions.end(), kind) != exceptions.end();
    });
    if (!skip) break;
    // A skipped layout counts as played, so that the next one is tried.
    profile->SetHardLevelsPlayed(profile->HardLevelsPlayed() + 1);
  }
  // When all kLayoutAttempts layouts were skipped, the last one built is played anyway.
  if (!CompleteRecord(*model)) return nullptr;
  model->rewardMultiplier = kRewardMultiplier;
  return model;
}

// Replaces the base version without calling it: lastPlayedLevelIndex stays as it was, so a hard
// round does not move the player along the regular levels. gameWasStarted_ therefore has to be set
// here as well.
void HardLevelStartGameManager::OnGameSessionStart(GameSessionModel& model) {
  if (S().addSessionLevel) S().addSessionLevel("Hard");
  if (const auto profile = Profile()) {
    profile->SetHardLevelsPlayed(profile->HardLevelsPlayed() + 1);
    profile->SetPriceOfLastOpenedLevel(model.LevelModel && model.LevelModel->prices ? model.LevelModel->prices->PriceOfLevel()
                                                                                    : 0);
  }
  gameWasStarted_ = true;
}

}  // namespace Tillbrook::Game
