/*
 * Links the player's stored map records to the catalog and answers questions about progress on
 * them. A map fetches its glade records, hands them one step lookup to share, and each glade fills
 * that lookup with its own steps, so a level number leads from the map to a step and on to its
 * glade. The stores come from MapRecordLinks::Use, which has to run before linking starts.
 */
#include "data/MapRecords.h"

#include <algorithm>

#include "data/DataStorage.h"
#include "data/StoredJson.h"
#include "data/UserProfileData.h"

namespace Tillbrook::Game {

TB_DATA_ITEM_JSON(LevelStepData)
TB_DATA_ITEM_JSON(RouletteData)
TB_DATA_ITEM_JSON(GladeData)
TB_DATA_ITEM_JSON(LevelMapData)
TB_DATA_ITEM_JSON(UserLevelStepData)
TB_DATA_ITEM_JSON(UserRouletteData)
TB_DATA_ITEM_JSON(UserGladeData)
TB_DATA_ITEM_JSON(UserLevelMapData)

namespace {

MapRecordStores& Stores() {
  static MapRecordStores stores;
  return stores;
}

}  // namespace

void MapRecordLinks::Use(MapRecordStores stores) { Stores() = std::move(stores); }
const MapRecordStores& MapRecordLinks::Current() { return Stores(); }

// ---- catalog ----

std::int32_t GladeData::GetFirstStepIndex() const {
  std::int32_t out = 0;
  // Marks that an id was taken: 12, 9 and 15 give 9, where the starting 0 alone would undercut
  // them all.
  bool any = false;
  for (const auto& s : Steps)
    if (s && (!any || s->Id < out)) out = s->Id, any = true;
  return out;
}

std::int32_t GladeData::GetLastStepIndex() const {
  std::int32_t out = 0;
  bool any = false;
  for (const auto& s : Steps)
    if (s && (!any || s->Id > out)) out = s->Id, any = true;
  return out;
}

std::vector<std::int32_t> GladeData::GetAllStepIndexes() const {
  std::vector<std::int32_t> out;
  out.reserve(Steps.size());
  for (const auto& s : Steps)
    if (s) out.push_back(s->Id);
  return out;
}

// ---- steps ----

void UserLevelStepData::SetProgress(std::int32_t value) {
  // An equal value passes and notifies again: at progress 2, a 1 is ignored, a 2 is stored once
  // more and a 3 raises it. Locked lies below the lower bound, so going back takes Drop.
  if (value < LevelStepData::Unlocked || value > LevelStepData::MaxLevelProgress || value < progress) return;
  progress = value;
  Notify();
}

StepButtonState UserLevelStepData::GetState() const {
  if (progress > 0) return StepButtonState::Complete;
  if (progress == 0) return StepButtonState::Ready;
  return StepButtonState::Locked;
}

void UserLevelStepData::Drop() {
  progress = LevelStepData::Locked;
  Notify();
}

// ---- glades ----

void UserGladeData::InitDefaultValuesOnCreate() {
  Steps.clear();
  Roulettes.clear();
  // A new lookup rather than a cleared one: the old one may be shared with a map through
  // SetStepStorage, and clearing it would remove the steps of the map's other glades.
  stepStorage_ = std::make_shared<LevelStepLookup>();
  isRewardApplied = isUnlocked = isComplete = fitted = middleProgressRewardsShown = false;
  starsProgress = starsToComplete = buildingStageCompleted = 0;
  middleProgressRewards = {};
}

void UserGladeData::SetIsRewardApplied(bool value) {
  isRewardApplied = value;
  Notify();
}
void UserGladeData::SetStarsProgress(std::int32_t value) {
  starsProgress = value;
  Notify();
}
void UserGladeData::SetStarsToComplete(std::int32_t value) {
  starsToComplete = value;
  Notify();
}
void UserGladeData::SetIsUnlocked(bool value) {
  isUnlocked = value;
  Notify();
}
void UserGladeData::SetMiddleProgressRewardsShown(bool value) {
  middleProgressRewardsShown = value;
  Notify();
}
void UserGladeData::SetMiddleProgressRewards(SemiRewards value) {
  middleProgressRewards = std::move(value);
  Notify();
}
void UserGladeData::SetBuildingStageCompleted(std::int32_t value) {
  buildingStageCompleted = value;
  Notify();
}

// With 7 of 10 stars, adding 5 puts in 3, gives back 2 and sets ProgressDiffToShow to 0.3. A
// second call replaces the values to show instead of adding to them.
void UserGladeData::AddStars(std::int32_t stars, std::int32_t& starsRemains) {
  // The lower bound first: a target lowered below the progress makes the room negative, and a
  // negative count still adds nothing.
  std::int32_t added = stars < 0 ? 0 : std::min(stars, Room());
  starsRemains = std::max(0, stars - added);
  ProgressStarsToShow = added;
  starsProgress += added;
  ProgressDiffToShow = starsToComplete != 0 ? static_cast<double>(added) / starsToComplete : 0.0;
  Notify();
}

bool UserGladeData::IsFullAfterFilling(std::int32_t pending) const {
  // The same limit as in AddStars: at 7 of 10, 2 pending stars give false and 3 or more give true.
  // With target and progress both 0 the glade already counts as full.
  const std::int32_t added = pending < 0 ? 0 : std::min(pending, Room());
  return starsProgress + added >= starsToComplete;
}

double UserGladeData::GetProgressPercent() const {
  return starsToComplete != 0 ? static_cast<double>(starsProgress) / starsToComplete : 0.0;
}

bool UserGladeData::CheckMiddleRewardShow() const {
  return !middleProgressRewards.rewards.empty() && starsProgress >= middleProgressRewards.targetPoints &&
         !middleProgressRewardsShown;
}

void UserGladeData::OnProgressWasShown() {
  ProgressDiffToShow = 0;
  ProgressStarsToShow = 0;
}

std::shared_ptr<UserLevelStepData> UserGladeData::GetUnlockedStep() const {
  for (const auto& s : Steps)
    if (s && s->progress == 0) return s;
  return nullptr;
}

std::int32_t UserGladeData::GetLastCompletedStepIndex() const {
  // Searching from the end skips gaps: steps 11, 12 and 13 with progress 3, 0 and 2 give 13. With
  // none of them won the result is 10.
  for (auto it = Steps.rbegin(); it != Steps.rend(); ++it)
    if (*it && (*it)->progress > 0) return (*it)->Id;
  if (Steps.empty() || !Steps.front()) return 0;
  const std::int32_t first = Steps.front()->Id;
  return first < 1 ? 0 : first - 1;
}

void UserGladeData::FitEarlierEdition() {
  const MapRecordStores& stores = MapRecordLinks::Current();
  const auto profile = stores.profile ? stores.profile() : nullptr;
  if (!fitted) {
    // An older save marked completion on the glade itself: the profile's list takes it over.
    if (isComplete && profile) profile->CompleteGlade(Id);
    // Set before the record goes to the storage, so that the stored flag keeps a later load from
    // repeating this.
    fitted = true;
    if (Data) Id = Data->Id;
    if (stores.glades) stores.glades->Set(shared_from_this(), Id, true);
  }
  // Worked out again on every call, even for a fitted record; without a profile the glade counts
  // as not complete.
  isComplete = profile && profile->HasGladeCompleted(Id);
}

void UserGladeData::InjectChildData() {
  Steps.clear();
  Roulettes.clear();
  if (!Data) return;
  const MapRecordStores& stores = MapRecordLinks::Current();
  if (!stepStorage_) stepStorage_ = std::make_shared<LevelStepLookup>();
  const auto self = shared_from_this();
  Steps.reserve(Data->Steps.size());
  for (const auto& s : Data->Steps) {
    if (!s) continue;
    auto step = stores.levels ? stores.levels->Get(s->Id, true) : std::make_shared<UserLevelStepData>();
    if (!stores.levels) step->Id = s->Id;
    step->InjectData(s);
    // A weak link, because the glade owns its steps: a strong one back would keep both alive for
    // good.
    step->gladeData = self;
    // Copied into the list first, as the move into the lookup leaves step empty.
    Steps.push_back(step);
    (*stepStorage_)[s->Id] = std::move(step);
  }
  for (const auto& r : Data->Roulettes) {
    if (!r) continue;
    auto roulette = stores.roulettes ? stores.roulettes->Get(r->Id, true) : std::make_shared<UserRouletteData>();
    if (!stores.roulettes) roulette->Id = r->Id;
    roulette->InjectData(r);
    Roulettes.push_back(std::move(roulette));
  }
}

// ---- maps ----

void UserLevelMapData::InitDefaultValuesOnCreate() {
  Glades.clear();
  // Gives steps_ a value from construction on; GetLevelStepData and GetTotalLevels use it without
  // a null check.
  steps_ = std::make_shared<LevelStepLookup>();
  glades_.clear();
}

void UserLevelMapData::InjectChildData() {
  InitDefaultValuesOnCreate();
  if (!Data) return;
  const MapRecordStores& stores = MapRecordLinks::Current();
  Glades.reserve(Data->Glades.size());
  for (const auto& g : Data->Glades) {
    if (!g) continue;
    std::shared_ptr<UserGladeData> glade = stores.glades ? stores.glades->Get(g->Id, true) : nullptr;
    if (!glade) {
      glade = std::make_shared<UserGladeData>();
      glade->Id = g->Id;
    }
    // Has to precede the linking of the glade: its InjectChildData writes steps into the lookup it
    // holds at that moment, and the map finds levels only through its own.
    glade->SetStepStorage(steps_);
    glade->InjectData(g);
    Glades.push_back(glade);
    glades_[g->Id] = std::move(glade);
  }
}

std::shared_ptr<UserGladeData> UserLevelMapData::GetGladeData(std::int32_t level) const {
  // A level that is not on this map gives null, and so does a step whose glade record no longer
  // exists.
  const auto step = GetLevelStepData(level);
  return step ? step->gladeData.lock() : nullptr;
}

std::shared_ptr<UserLevelStepData> UserLevelMapData::GetLevelStepData(std::int32_t level) const {
  const auto it = steps_->find(level);
  return it == steps_->end() ? nullptr : it->second;
}

std::shared_ptr<UserGladeData> UserLevelMapData::GetGladeById(std::int32_t gladeId) const {
  const auto it = glades_.find(gladeId);
  return it == glades_.end() ? nullptr : it->second;
}

std::int32_t UserLevelMapData::GetFirstLevelNumber() const {
  // List order counts, not the smallest id: steps 5 and 3 in the first glade give 5.
  if (Glades.empty() || !Glades.front() || Glades.front()->Steps.empty()) return 0;
  return Glades.front()->Steps.front()->Id;
}

}  // namespace Tillbrook::Game
