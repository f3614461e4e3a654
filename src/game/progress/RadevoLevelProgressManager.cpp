/*
 * Turns the player's stored progress into the next round and books finished rounds back into it. A
 * regular round takes a local level number past the exceptions, finds and parses its file, may
 * swap in a tutorial level, and wraps the result in a session model; hard and duel rounds take
 * shorter paths. A win leaves stars pending in the profile, ApplyPendingStars moves them into
 * glades, and TryCompleteGlade closes the full ones and opens the next. The glade code relies on
 * the profile's current glade id, which Init checks against the map records at start-up.
 */
#include "game/progress/RadevoLevelProgressManager.h"

#include <algorithm>

#include "data/UserProfileData.h"
#include "game/learning/LearningRules.h"
#include "game/mechanics/MechanicUtils.h"
#include "game/table/GameResult.h"
#include "game/table/LevelsFactory.h"
#include "platform/engine/Log.h"

namespace Tillbrook::Game {
namespace {

constexpr const char* kArea = "RadevoLevelProgressManager";

// Makes new purpose objects at each call, so no two rounds share one. The pair {4, Gold} becomes a
// purpose of 4 steps that pays Gold.
std::vector<std::shared_ptr<StreakPurpose>> Purposes(std::initializer_list<std::pair<int32_t, GameRewardTypes>> list) {
  std::vector<std::shared_ptr<StreakPurpose>> purposes;
  for (const auto& [steps, reward] : list) {
    auto purpose = std::make_shared<StreakPurpose>();
    purpose->steps = steps;
    purpose->rewardType = reward;
    purpose->multiplierType = StreakPurpose::DoubleMultiplierType::Suit;
    purposes.push_back(std::move(purpose));
  }
  return purposes;
}

}  // namespace

// The order matters to GetLevelModel, which looks only at the first entry for a tutorial: a
// mechanic model comes before any special card.
std::vector<Mechanics> MechanicsOf(const LevelModel& level) {
  std::vector<Mechanics> out;
  for (const auto& m : level.mechanics)
    if (m) out.push_back(m->MechanicsType());
  for (const auto& card : level.cards) {
    if (!card) continue;
    const Mechanics m = MechanicUtils::GetMechanicByCardType(card->cardType);
    // Several cards of one kind add a single entry, and none when a mechanic model has already
    // named that kind.
    if (m != Mechanics::NONE && std::find(out.begin(), out.end(), m) == out.end()) out.push_back(m);
  }
  return out;
}

RadevoLevelProgressManager::RadevoLevelProgressManager(LevelProgressServices services)
    : services_(std::move(services)),
      dummyLevelStepData_(std::make_shared<LevelProgressStep>(0)),
      levelExceptionsConfig_(std::make_shared<LevelExceptionsConfig>()) {
  // The other methods use the content without a null check, so one is made here when none was
  // passed.
  if (!services_.content) services_.content = std::make_shared<LevelContentManager>();
}

std::shared_ptr<LevelsFactory> RadevoLevelProgressManager::levelsFactory() const { return services_.content->levelsFactory(); }

// ---- start-up repair ----

void RadevoLevelProgressManager::Init() {
  const auto profile = Profile();
  if (!profile) {
    Platform::Log::Warning(kArea, "no player profile at start-up: the glade records are left as they are");
    return;
  }
  RefuseCurrentGladeOutsideTheMap(*profile);
  // Kept across maps, so that the last glade of one map can lead on to the first glade of the
  // next.
  std::shared_ptr<UserGladeData> previous;
  for (const auto& map : Maps()) {
    if (!map) continue;
    for (const auto& glade : map->Glades) {
      if (!glade) continue;
      // Written only when the balance changed them: a seasoned save has many glades.
      if (services_.starsForGlade)
        if (const int32_t stars = services_.starsForGlade(glade->Id); stars != glade->StarsToComplete())
          glade->SetStarsToComplete(stars);
      if (services_.semiRewardsForGlade)
        if (SemiRewards middle = services_.semiRewardsForGlade(glade->Id); !(middle == glade->MiddleProgressRewards()))
          glade->SetMiddleProgressRewards(std::move(middle));
      // Comes after the star target is refreshed, because a glade behind the current one is filled
      // up to StarsToComplete() here.
      FixCompletedGlades(*glade, *profile);
      // The current glade moves on to the one after the last completed glade, never back.
      // Written only when it moves: every start passes here.
      if (previous && previous->IsComplete() && glade->Id >= profile->CurrentGladeId()) {
        // With glade 4 current and complete, the pass at glade 5 finds 5 >= 4 and makes 5 current.
        // The map id is checked on its own, since glade 5 may open another map, or only the map id
        // may be out of step.
        if (profile->CurrentGladeId() != glade->Id) profile->SetCurrentGladeId(glade->Id);
        if (profile->CurrentProgressMapId() != map->Id) profile->SetCurrentProgressMapId(map->Id);
      }
      previous = glade;
    }
  }
}

// With 99 stored, glades 1 to 3 complete and 4 open, glade 4 and the map that holds it become
// current.
void RadevoLevelProgressManager::RefuseCurrentGladeOutsideTheMap(UserProfileData& profile) const {
  // Every glade before the current one is made complete below: a current glade no map holds (a
  // damaged save) would complete every glade and mark rewards applied that were never paid.
  std::shared_ptr<UserGladeData> firstOpen, last;
  std::int32_t firstOpenMap = 0, lastMap = 0;
  for (const auto& map : Maps()) {
    if (!map) continue;
    for (const auto& glade : map->Glades) {
      if (!glade) continue;
      if (glade->Id == profile.CurrentGladeId()) return;
      if (!firstOpen && !glade->IsComplete()) {
        firstOpen = glade;
        firstOpenMap = map->Id;
      }
      // Ends as the last glade in storage order, which need not be the one with the highest id.
      last = glade;
      lastMap = map->Id;
    }
  }
  if (!last) return;  // no map: nothing to measure the glade against
  // The glade the records give: the first one not complete, or the last when all are.
  const auto& glade = firstOpen ? firstOpen : last;
  Platform::Log::Warning(kArea, "The stored currentGladeId " + std::to_string(profile.CurrentGladeId()) +
                                    " names no glade of the map; the glade the glade records give, " + std::to_string(glade->Id) +
                                    ", is current instead");
  profile.SetCurrentGladeId(glade->Id);
  if (profile.CurrentProgressMapId() != (firstOpen ? firstOpenMap : lastMap))
    profile.SetCurrentProgressMapId(firstOpen ? firstOpenMap : lastMap);
}

// Sets one glade right by its place relative to the current one. With glade 3 current, glade 2
// without stars is filled and closed, glade 5 found unlocked is emptied and locked, and glade 3
// with some stars and not complete keeps them.
void RadevoLevelProgressManager::FixCompletedGlades(UserGladeData& glade, UserProfileData& profile) const {
  const int32_t current = profile.CurrentGladeId();
  if (glade.Id < current && (!glade.IsComplete() || glade.StarsProgress() == 0)) {
    glade.SetIsComplete(true);
    glade.isUnlocked = true;
    // The rewards of a glade already passed are marked as applied and shown, as no round will fill
    // it again.
    glade.isRewardApplied = true;
    glade.starsProgress = glade.StarsToComplete();
    glade.SetMiddleProgressRewardsShown(true);
    profile.CompleteGlade(glade.Id);
  }
  // The current glade keeps the stars put into it: only one marked complete without any star is
  // inconsistent and starts again.
  const bool emptyButComplete = glade.IsComplete() && glade.StarsProgress() == 0;
  if ((glade.Id == current && emptyButComplete) || (glade.Id > current && (glade.IsUnlocked() || glade.IsComplete()))) {
    glade.SetIsComplete(false);
    // For the current glade the last check of this method undoes this, so it ends unlocked, with
    // no stars and not complete.
    glade.isUnlocked = false;
    glade.isRewardApplied = false;
    glade.starsProgress = 0;
    glade.SetMiddleProgressRewardsShown(false);
    profile.RemoveCompletedGlade(glade.Id);
  }
  // The glade that stars fill now is open for play.
  if (glade.Id == current && !glade.IsUnlocked()) glade.SetIsUnlocked(true);
}

// ---- the level choice ----

const std::shared_ptr<LevelExceptionsConfig>& RadevoLevelProgressManager::levelExceptionsConfig() const {
  if (services_.exceptions) {
    // The source is asked at each call, so a configuration that arrives late is picked up here.
    // Without one the present object stays, and the identity test keeps the features from being
    // moved into the object that already holds them.
    if (auto configured = services_.exceptions(); configured && configured != levelExceptionsConfig_) {
      // Has to happen before the pointer is replaced, because the registrations sit in the old
      // object; features registered before the configuration came go on counting.
      levelExceptionsConfig_->MoveManagersTo(*configured);
      levelExceptionsConfig_ = std::move(configured);
    }
  }
  return levelExceptionsConfig_;
}

void RadevoLevelProgressManager::AddLevelExceptionsManager(const std::shared_ptr<IHasExceptionLevelList>& manager) {
  levelExceptionsConfig()->AddLevelExceptionManager(manager);
}

int32_t RadevoLevelProgressManager::RepeatLevel() const {
  const int32_t configured = services_.repeatLevel ? services_.repeatLevel() : 0;
  // Zero, a negative value or no source at all means the standard point.
  const int32_t repeat = configured > 0 ? configured : MIN_LEVEL_INDEX_ON_REPEAT;
  // With nothing configured and regular packs that end at 120, level 275 has no file and 120 is
  // returned. With no regular pack at all, LastRegularLevel() is 0 and the result is 1.
  if (services_.content->GetRegularLevel(repeat)) return repeat;
  // A repeat point beyond the content would name no file: the last regular level repeats then.
  return std::max(1, services_.content->LastRegularLevel());
}

int32_t RadevoLevelProgressManager::NextLocalLevel(int32_t localLevel) const {
  int32_t candidate = localLevel + 1;
  const auto& exceptions = levelExceptionsConfig();
  // Bounded: a list that skipped every number would otherwise never end.
  for (int32_t guard = 0; guard < 100000 && exceptions->CheckException(GameType::Regular, candidate); ++guard) ++candidate;
  // GetLevelId adds the one back. After level 10 with 11 and 12 excepted, the candidate is 13 and
  // 12 is passed; the answer is 13 if a regular pack covers it, otherwise the repeat point.
  return services_.content->GetLevelId(candidate - 1, RepeatLevel());
}

// Gives the next number and whether it still lies on the profile's current map, where a map is
// known by the `to` of its pack. For a pack from 1 to 20 and map id 20, index 19 gives {20, true};
// index 20 gives {21, false}.
std::pair<int32_t, bool> RadevoLevelProgressManager::GetNextLevelId(int32_t index) const {
  const auto profile = Profile();
  const int32_t mapId = profile ? profile->CurrentMapId() : 1;
  return {index + 1, services_.content->GetMapIdByLevel(index + 1) == mapId};
}

std::optional<std::string> RadevoLevelProgressManager::GetLevelFileName(int32_t localLevelId) const {
  // Without a tutorial pack the very first round falls through to the regular file of level 1.
  if (IsItLearning(localLevelId) && services_.content->HasPack(LevelContentTypes::Tutorial))
    return services_.content->GetLevel(1, LevelContentTypes::Tutorial);
  return services_.content->GetRegularLevel(localLevelId);
}

// Null means failure, and only then is `error` written; on success it keeps what it held.
LevelModelPtr RadevoLevelProgressManager::Parse(const std::string& fileName, std::string& error) const {
  const LevelLoadResult loaded = levelsFactory()->LoadLevel(fileName);
  if (!loaded.ok()) {
    error = loaded.ErrorText();
    return nullptr;
  }
  return loaded.level;
}

std::optional<std::string> RadevoLevelProgressManager::FallbackLevelFile(std::string& fileName) const {
  // A candidate needs both a name from a regular pack and a file the factory has, so a name
  // without a file moves the search on to level 1.
  for (const int32_t level : {RepeatLevel(), 1}) {
    const auto file = services_.content->GetRegularLevel(level);
    if (file && levelsFactory()->HasLevel(*file)) return file;
  }
  (void)fileName;
  return std::nullopt;
}

LoadedLevel RadevoLevelProgressManager::GetLevelModel(int32_t localLevelId) {
  LoadedLevel out;
  std::optional<std::string> file = GetLevelFileName(localLevelId);
  // No entry, an empty name and a name unknown to the factory all count as a missing file.
  if (!file || file->empty() || !levelsFactory()->HasLevel(*file)) {
    // Never a random level: a known level of the shipped content stands in, and it is logged.
    const std::string missing = file ? *file : std::string("(no file)");
    file = FallbackLevelFile(out.fileName);
    if (!file) {
      out.error = "no level file for local level " + std::to_string(localLevelId) + " and no known level to fall back to";
      return out;
    }
    Platform::Log::Error(kArea, "local level " + std::to_string(localLevelId) + " has no level file " + missing +
                                    "; level file " + *file + " is played instead");
  }
  std::string error;
  // The fallback above is for a missing file only. One that is there but cannot be loaded ends in
  // an error result, with no model.
  out.model = Parse(*file, error);
  if (!out.model) {
    out.error = error;
    return out;
  }
  out.fileName = *file;

  const std::vector<Mechanics> mechanics = MechanicsOf(*out.model);
  if (mechanics.empty() || !services_.learningRules) return out;
  const Mechanics first = mechanics.front();
  bool toLearn = false;
  // One piece of knowledge the player has not got yet is enough to call for the tutorial; NONE
  // entries do not count.
  for (Knowledge k : services_.learningRules->GetKindOfKnowledge(first, false))
    if (k != Knowledge::NONE && !services_.learningRules->WasKnowledgeGot(k)) toLearn = true;
  if (!toLearn) return out;
  // Set before the tutorial level is looked for, so the round still carries the mechanic when its
  // own level has to be played.
  out.tutorialMechanic = first;
  const int32_t tutorialLevel = services_.content->GetLearningMechanicLevel(first);
  if (tutorialLevel <= 0) {
    Platform::Log::Warning(kArea, "mechanic " + std::to_string(static_cast<int32_t>(first)) + " has no tutorial level; " +
                                      out.fileName + " is played as it is");
    return out;
  }
  // The tutorial level's number belongs to the regular packs, not to the Tutorial pack, which
  // serves the very first round.
  const auto tutorialFile = services_.content->GetRegularLevel(tutorialLevel);
  // `error` is still empty here, since the first parse succeeded. If it stays empty and there is
  // no model, the file was missing, and the message below says so.
  LevelModelPtr tutorial = tutorialFile && levelsFactory()->HasLevel(*tutorialFile) ? Parse(*tutorialFile, error) : nullptr;
  if (!tutorial) {
    Platform::Log::Error(kArea, "the tutorial level " + std::to_string(tutorialLevel) + " could not be loaded (" +
                                    (error.empty() ? std::string("no file") : error) + "); " + out.fileName +
                                    " is played instead");
    return out;
  }
  // The tutorial plays at the price of the level it stands in for.
  tutorial->prices = out.model->prices;
  out.model = std::move(tutorial);
  // Only the model and its file change. The session is still created under the local level asked
  // for, not under the tutorial's number.
  out.fileName = *tutorialFile;
  return out;
}

GameModelResult RadevoLevelProgressManager::CreateGameSessionModel(GameType type, int32_t globalLevel, LoadedLevel level,
                                                                   int32_t localLevelId) {
  if (!level.model) return {nullptr, level.error};
  // Map level 1 keeps the purposes its model was loaded with; from 2 on they are replaced by Gold
  // at 4 steps, an additional card at 5 and a wild card at 6.
  if (globalLevel > 1)
    level.model->purposes =
        Purposes({{4, GameRewardTypes::Gold}, {5, GameRewardTypes::AdditionalCard}, {6, GameRewardTypes::WildCard}});
  // The step record is taken from the member as it stands, so a caller that wants its own map
  // level in it sets it beforehand.
  auto model =
      std::make_shared<GameSessionModel>(type, level.model, dummyLevelStepData_, globalLevel, localLevelId, level.fileName);
  model->ActiveTutorialMechanicType = level.tutorialMechanic;
  return {std::move(model), {}};
}

GameModelResult RadevoLevelProgressManager::GetGameModel(int32_t globalLevel, int32_t localLevel) {
  const int32_t localLevelId = NextLocalLevel(localLevel);
  LoadedLevel level = GetLevelModel(localLevelId);
  // A new record instead of a changed one, as a session made earlier may still hold the old one
  // with its own number.
  dummyLevelStepData_ = std::make_shared<LevelProgressStep>(globalLevel);
  return CreateGameSessionModel(GameType::Regular, globalLevel, std::move(level), localLevelId);
}

GameModelResult RadevoLevelProgressManager::GetEventFtueGameModel(int32_t globalLevel, int32_t eventLevel, int32_t localLevel) {
  const int32_t localLevelId = NextLocalLevel(localLevel);
  // Loaded even though the event's level normally replaces it: it supplies the price and stands in
  // when the event's file fails.
  LoadedLevel level = GetLevelModel(localLevelId);
  dummyLevelStepData_ = std::make_shared<LevelProgressStep>(globalLevel);
  const auto file = services_.content->GetLevel(eventLevel, LevelContentTypes::Event);
  std::string error;
  LevelModelPtr first = file && levelsFactory()->HasLevel(*file) ? Parse(*file, error) : nullptr;
  // Without the regular level there is no price to take, so the event's level is not used either
  // and the regular level's error is returned.
  if (!first || !level.model) {
    if (level.model)
      Platform::Log::Error(kArea, "the event level " + std::to_string(eventLevel) + " could not be loaded (" +
                                      (error.empty() ? std::string("no file") : error) + "); " + level.fileName +
                                      " is played instead");
    return CreateGameSessionModel(GameType::Regular, globalLevel, std::move(level), localLevelId);
  }
  // The event's level plays at the price of the level it stands in for, without that level's lesson.
  first->prices = level.model->prices;
  level.model = std::move(first);
  level.fileName = *file;
  level.tutorialMechanic = Mechanics::NONE;
  // The round remains a regular one under the local level it stands in for; the event level's
  // number is not passed on.
  return CreateGameSessionModel(GameType::Regular, globalLevel, std::move(level), localLevelId);
}

GameModelResult RadevoLevelProgressManager::GetHardGameModel(int32_t globalLevel, int32_t lastPlayedLevelIndex) {
  LoadedLevel level;
  // A hard round plays the regular file of the given number itself: no step to the next level, no
  // exceptions and no tutorial swap.
  auto file = services_.content->GetRegularLevel(lastPlayedLevelIndex);
  if (!file || !levelsFactory()->HasLevel(*file)) {
    const std::string missing = file ? *file : std::string("(no file)");
    file = FallbackLevelFile(level.fileName);
    if (!file) return {nullptr, "no level file for hard level " + std::to_string(lastPlayedLevelIndex)};
    Platform::Log::Error(kArea, "hard level " + std::to_string(lastPlayedLevelIndex) + " has no level file " + missing +
                                    "; level file " + *file + " is played instead");
  }
  // A failed parse needs no check here: the model stays null, and CreateGameSessionModel returns
  // the error text.
  level.model = Parse(*file, level.error);
  level.fileName = *file;
  return CreateGameSessionModel(GameType::Hard, globalLevel, std::move(level), lastPlayedLevelIndex);
}

GameModelResult RadevoLevelProgressManager::GetPvpGameModel(int32_t globalLevel, int32_t lastPlayedLevelIndex) {
  // Checked first, because ConvertLevelToIndex gives 0 for a type without a pack, which could not
  // be told from a real index.
  if (!services_.content->HasPack(LevelContentTypes::Pvp)) return {nullptr, "no duel level pack"};
  int32_t level = services_.content->ConvertLevelToIndex(lastPlayedLevelIndex + 1, LevelContentTypes::Pvp);
  const auto& exceptions = levelExceptionsConfig();
  // The exceptions are compared with the converted index, not with the running count of duels.
  // From index 7 with 7 and 8 excepted, 9 is played.
  for (int32_t guard = 0; guard < 100000 && exceptions->CheckException(GameType::PvP, level); ++guard) ++level;
  const auto file = services_.content->GetLevel(level, LevelContentTypes::Pvp);
  if (!file) return {nullptr, "no duel level file for index " + std::to_string(level)};
  LoadedLevel loaded;
  loaded.model = Parse(*file, loaded.error);
  if (!loaded.model) return {nullptr, loaded.error};
  loaded.model->purposes = Purposes({{5, GameRewardTypes::AdditionalCard}, {6, GameRewardTypes::WildCard}});
  // Built here directly, since CreateGameSessionModel would replace the duel purposes with the
  // regular set, Gold included, above map level 1.
  auto model = std::make_shared<GameSessionModel>(GameType::PvP, loaded.model, dummyLevelStepData_, globalLevel, level, *file);
  model->ActiveTutorialMechanicType = Mechanics::NONE;
  return {std::move(model), {}};
}

// ---- the result ----

void RadevoLevelProgressManager::AddProgress(const GameSessionModel& session) {
  const auto profile = Profile();
  if (profile) {
    if (GameResult::IsVictory(session.ResultType)) {
      // Overwrites the pending count instead of adding to it; ApplyPendingStars later moves this
      // number.
      profile->pendingStars = session.PendingStars;
      // A won duel brings stars but completes no level, so NextGlobalLevel() stays where it was.
      if (session.GameType != GameType::PvP) {
        profile->completeLevelsAmount += 1;
        profile->numberOfPlayedLevelsOnCurrentGlade += 1;
      }
      if (profile->movedToRadevo) profile->movedToRadevoCompleteLevelsAmount += 1;
    }
    if (services_.piggyBankActive && services_.piggyBankActive()) profile->playedLevelsAfterPiggyBankBecameAvailable += 1;
    // Lost rounds and duels count as played too.
    profile->playedLevelsAmount += 1;
    profile->NotifyAboutUpdating();
  }
  // Counts even without a profile, as the number belongs to this object and not to the save.
  ++playedLevelsInCurrentSession_;
}

std::vector<std::shared_ptr<UserLevelMapData>> RadevoLevelProgressManager::Maps() const {
  return services_.maps ? services_.maps() : std::vector<std::shared_ptr<UserLevelMapData>>{};
}

std::shared_ptr<UserLevelMapData> RadevoLevelProgressManager::MapById(int32_t mapId) const {
  for (const auto& map : Maps())
    if (map && map->Id == mapId) return map;
  return nullptr;
}

// Pours the pending stars into the current glade and passes what is left on to the glades after
// it. The profile's current glade moves only when a whole further glade is filled on the way;
// closing the last full one is left to TryCompleteGlade.
void RadevoLevelProgressManager::ApplyPendingStars() {
  const auto profile = Profile();
  if (!profile) return;
  const auto map = MapById(profile->CurrentProgressMapId());
  std::shared_ptr<UserGladeData> current;
  if (map)
    for (const auto& g : map->Glades)
      if (g && g->Id == profile->CurrentGladeId()) {
        current = g;
        break;
      }
  if (!current) {
    Platform::Log::Warning(kArea, "no current glade " + std::to_string(profile->CurrentGladeId()) + " on map " +
                                      std::to_string(profile->CurrentProgressMapId()) + ": pending stars are dropped");
    profile->SetPendingStars(0);
    return;
  }
  const int32_t pending = profile->PendingStars();
  int32_t remains = 0;
  current->AddStars(pending, remains);
  while (remains > 0) {
    const auto next = GetNextGlade(current->Id);
    // No glade is left to take the rest, which then goes back into the profile's pending stars
    // below.
    if (!next) break;
    next->AddStars(remains, remains);
    next->NeedShowUnlock = true;
    // Suppose 4 is current and glade 5 fills up in one go with 3 stars left: 4 is closed, 5
    // becomes current, and the next turn offers the 3 to glade 6.
    if (next->ProgressDiffToShow >= 1.0 && remains > 0) {
      current->SetIsComplete(true);
      profile->CompleteGlade(current->Id);
      current->OnProgressWasShown();
      next->SetIsUnlocked(true);
      profile->SetCurrentGladeId(next->Id);
    }
    current = next;
  }
  profile->stars += pending;
  profile->pendingStars = remains;
  profile->NotifyAboutUpdating();
}

std::shared_ptr<UserGladeData> RadevoLevelProgressManager::TryCompleteGlade() {
  const auto profile = Profile();
  if (!profile) return nullptr;
  // Has to come first, because the pending stars may be what fills a glade of the shown map.
  if (profile->PendingStars() > 0) ApplyPendingStars();
  const auto map = services_.currentLevelMap ? services_.currentLevelMap() : nullptr;
  if (!map) return nullptr;
  std::shared_ptr<UserGladeData> completed;
  for (const auto& glade : map->Glades) {
    // Glades closed earlier are passed over, so the result names only a glade completed by this
    // very call.
    if (!glade || !glade->CheckGladeComplete() || glade->IsComplete()) continue;
    glade->SetIsComplete(true);
    profile->CompleteGlade(glade->Id);
    completed = glade;
  }
  if (!completed) return nullptr;
  // After the last glade there is no next one, and the profile keeps its current glade id.
  if (const auto next = GetNextGlade(completed->Id)) {
    next->SetIsUnlocked(true);
    // Shown locked until the map has played its unlock.
    next->NeedShowUnlock = true;
    profile->SetCurrentGladeId(next->Id);
  }
  const Mechanics mechanic = services_.content->GetNextMechanic(profile->LastPlayedLevelIndex());
  if (mechanic != Mechanics::NONE) {
    // Moves the player up to the next lesson: if the next mechanic is taught at level 20, the
    // index becomes 19, and NextLocalLevel(19) gives 20 unless an exception list skips it. A
    // result of 0 or less leaves the index alone.
    const int32_t before = services_.content->GetLearningMechanicLevel(mechanic) - 1;
    if (before > 0) profile->SetLastPlayedLevelIndex(before);
  }
  return completed;
}

// Relies on glade ids running on by one across maps. The search starts at the profile's progress
// map and goes up to the highest map id, stepping over missing ids, so a glade on an earlier map
// is not found.
std::shared_ptr<UserGladeData> RadevoLevelProgressManager::GetNextGlade(int32_t currentGladeId) const {
  const auto profile = Profile();
  const int32_t from = profile ? profile->CurrentProgressMapId() : 1;
  int32_t last = 0;
  for (const auto& map : Maps())
    if (map) last = std::max(last, map->Id);
  for (int32_t mapId = from; mapId <= last; ++mapId) {
    const auto map = MapById(mapId);
    if (!map) continue;
    for (const auto& g : map->Glades)
      if (g && g->Id == currentGladeId + 1) return g;
  }
  return nullptr;
}

// Looks on the progress map only: if the profile's glade id and map id do not belong together, the
// answer is none.
std::shared_ptr<UserGladeData> RadevoLevelProgressManager::GetCurrentGLade() const {
  const auto profile = Profile();
  if (!profile) return nullptr;
  const auto map = MapById(profile->CurrentProgressMapId());
  if (!map) return nullptr;
  for (const auto& g : map->Glades)
    if (g && g->Id == profile->CurrentGladeId()) return g;
  return nullptr;
}

// Without a profile the count is 0, so NextGlobalLevel() is 1 and local level 1 counts as the
// learning round.
int32_t RadevoLevelProgressManager::AmountOfCompletedLevels() const {
  const auto profile = Profile();
  return profile ? profile->CompleteLevelsAmount() : 0;
}

void RadevoLevelProgressManager::SetAmountOfCompletedLevels(int32_t value) {
  if (const auto profile = Profile()) profile->SetCompleteLevelsAmount(value);
}

int32_t RadevoLevelProgressManager::CurrentGladeId() const {
  const auto profile = Profile();
  return profile ? profile->CurrentGladeId() : 1;
}

}  // namespace Tillbrook::Game
