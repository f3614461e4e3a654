/*
 * Runs the garden: pouring drops, growing and harvesting the beds, and moving the main vegetable
 * through its stages and tiers. The lasting state sits in the user record, fetched again for each
 * operation; stage, progress and weight are worked out from its poured drops and the tier's table.
 * The controller owns the bed logic and wraps a pour or a harvest in one write when the world
 * offers that. Init must come first, since the stage lookups use the configuration it stores.
 */
#include "events/vegetables/VegetablesGameplay.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "data/ProfileSubRecords.h"
#include "platform/engine/Random.h"

namespace Tillbrook::Game {

namespace {
constexpr const char* kVegetablesGameplayType = "Vegetables";
constexpr int32_t kBeds = 4;

// A generator passed in replaces the global one, so the draws can be made repeatable.
Platform::RandomGenerator& Source(Platform::RandomGenerator* random) { return random ? *random : Platform::Random::Global(); }
}  // namespace

// ---- the beds ----

void GrowBox::Init(std::function<VegetablesUserData*()> record, std::shared_ptr<const VegetablesConfig> config,
                   Platform::RandomGenerator* random) {
  record_ = std::move(record);
  config_ = std::move(config);
  random_ = random;
}

std::vector<VegetableState>* GrowBox::Field() const {
  // The result points into the record, so it is fetched anew for each operation and not kept.
  VegetablesUserData* record = Record();
  return record ? &record->secondaryVegetablesState : nullptr;
}

float GrowBox::Draw() { return Source(random_).Range(0.0f, 1.0f); }

bool GrowBox::TryGrowVegetable(bool isFtue) {
  std::vector<VegetableState>* field = Field();
  if (!field) return false;
  std::vector<size_t> candidates;
  for (size_t i = 0; i < field->size(); ++i)
    if ((*field)[i].growState < (*field)[i].maxGrowStage) candidates.push_back(i);
  if (candidates.empty()) return false;
  // The tutorial points at the second bed; a garden with a single bed left to grow grows that one.
  const size_t pick = isFtue ? std::min<size_t>(1, candidates.size() - 1)
                             : static_cast<size_t>(Source(random_).Range(0, static_cast<int32_t>(candidates.size())));
  // The pick is a position among the candidates, not a bed number: if bed 0 is full, the
  // candidates are beds 1, 2 and 3, and pick 0 means bed 1.
  VegetableState& bed = (*field)[candidates[pick]];
  // The kind is drawn on the first growth step only and stays until the bed has been emptied and
  // grows again.
  if (bed.growState == 0) bed.growType = GrowRandomVegetable();
  bed.growState += 1;
  return true;
}

// While a forced golden carrot is still due, a draw that does not meet its point goes straight to
// the even split between common and uncommon, and the golden chance is not tried. With 10 drops
// per pour and a next point of 3, a bed started at 30 or more poured drops becomes Rare.
GrowType GrowBox::GrowRandomVegetable() {
  VegetablesUserData* record = Record();
  if (record && config_) {
    const auto& points = config_->goldenCarrotsSpawnPoints;
    const int32_t k = record->lastGolderCarrotSpawned;
    if (k < static_cast<int32_t>(points.size()) - 1) {
      // The forced golden carrots count the pours of this tier made before this one.
      if (record->pouredDrops >= config_->dropsPerPour * points[static_cast<size_t>(k)]) {
        // Advanced here so that one point forces one golden carrot. Calling Notify is left to the
        // pour that started the growth.
        record->lastGolderCarrotSpawned = k + 1;
        return GrowType::Rare;
      }
    } else if (Draw() <= config_->hardcodedChanceOfGoldenSpawn && config_->hardcodedChanceOfGoldenSpawn > 0) {
      // The test for a chance above 0 matters because a draw of exactly 0 would otherwise pass at
      // a chance of 0.
      return GrowType::Rare;
    }
  }
  return Draw() < 0.5f ? GrowType::Common : GrowType::Uncommon;
}

bool GrowBox::ReadyToCollect(int32_t index) const {
  const VegetableState* bed = GetVegetableState(index);
  // TryGrowVegetable passes over beds that have reached maxGrowStage, so growth does not overshoot
  // and equality is enough.
  return bed && bed->growState == bed->maxGrowStage;
}

// Writes growType only on success and resets the growth alone; the bed keeps its old kind until it
// next grows. Calling Notify is left to the caller.
bool GrowBox::TryCollectVegetable(int32_t index, GrowType& growType) {
  if (!ReadyToCollect(index)) return false;
  VegetableState& bed = (*Field())[static_cast<size_t>(index)];
  growType = bed.growType;
  bed.growState = 0;
  return true;
}

std::vector<GrowType> GrowBox::GetAllGrownVegetables() const {
  std::vector<GrowType> out;
  if (const auto* field = Field())
    for (const auto& bed : *field)
      if (bed.growState == bed.maxGrowStage) out.push_back(bed.growType);
  return out;
}

bool GrowBox::HasHarvestableVegetable() const { return !GetAllGrownVegetables().empty(); }

const VegetableState* GrowBox::GetVegetableState(int32_t index) const {
  const auto* field = Field();
  // Null covers both a missing record and an index out of range, so callers may pass an unchecked
  // index.
  if (!field || index < 0 || index >= static_cast<int32_t>(field->size())) return nullptr;
  return &(*field)[static_cast<size_t>(index)];
}

// ---- the garden ----

void VegetablesGameplayController::Init(VegetablesGardenWorld world) {
  world_ = std::move(world);
  // The configuration is taken once and kept, so a different one is seen only after another Init.
  // A missing one becomes a default configuration, whose empty tier list makes TierStages return
  // the fallback table. The beds and the stage are set up afterwards because both use it.
  config_ = world_.config ? world_.config() : nullptr;
  if (!config_) config_ = std::make_shared<const VegetablesConfig>();
  _growBox.Init(world_.record, config_, world_.random);
  _currentStage = GetCurrentStage();
}

std::shared_ptr<const VegetablesConfig> VegetablesGameplayController::Config() const { return config_; }

const VegetablesStageConfigs& VegetablesGameplayController::GetCurrentStageConfigs() const {
  const VegetablesUserData* record = Record();
  return config_->TierStages(record ? record->tryIndex : 0);
}

// Walks down from the highest stage and returns the first whose requirement is met. With stages at
// 0, 50, 120, 220 and 350, 130 poured drops give stage 2. Fewer drops than the first stage asks
// for still give 0.
int32_t VegetablesGameplayController::GetCurrentStage() const {
  const VegetablesUserData* record = Record();
  const auto& stages = GetCurrentStageConfigs();
  const int32_t poured = record ? record->pouredDrops : 0;
  for (int32_t i = stages.Count() - 1; i >= 0; --i)
    if (stages[static_cast<size_t>(i)].dropsRequired <= poured) return i;
  return 0;
}

// Between stages at 120 and 220, 130 poured drops give (130 - 120) / 100 = 0.1. The last stage has
// nothing ahead and counts as full; the same answer keeps the division from a zero or negative
// span.
float VegetablesGameplayController::GetCurrentStageProgress() const {
  const auto& stages = GetCurrentStageConfigs();
  const int32_t s = GetCurrentStage();
  if (s + 1 >= stages.Count()) return 1.0f;
  const int32_t from = stages[static_cast<size_t>(s)].dropsRequired;
  const int32_t to = stages[static_cast<size_t>(s + 1)].dropsRequired;
  if (to <= from) return 1.0f;
  return std::clamp(static_cast<float>(GetPouredDrops() - from) / static_cast<float>(to - from), 0.0f, 1.0f);
}

int32_t VegetablesGameplayController::GetPouredDrops() const {
  const VegetablesUserData* record = Record();
  return record ? record->pouredDrops : 0;
}

int32_t VegetablesGameplayController::GetMaxStageMainVegetable() const { return GetCurrentStageConfigs().Count() - 1; }

bool VegetablesGameplayController::IsMaxStageReached() const { return GetCurrentStage() >= GetMaxStageMainVegetable(); }

bool VegetablesGameplayController::IsMainVegetableFullGrown() const {
  const auto& stages = GetCurrentStageConfigs();
  return stages.Count() > 0 && GetPouredDrops() >= stages.Last().dropsRequired;
}

std::vector<RewardData> VegetablesGameplayController::GetRewardsForNextStage() const {
  const auto& stages = GetCurrentStageConfigs();
  const int32_t s = GetCurrentStage();
  if (s + 1 >= stages.Count()) return {};
  return stages[static_cast<size_t>(s + 1)].rewardDatas;
}

float VegetablesGameplayController::WeightOf(const StageConfig& stage) const {
  // Without a metric callback the weight is in kilograms.
  const bool metric = !world_.metric || world_.metric();
  return static_cast<float>(metric ? stage.kilograms : stage.pounds);
}

float VegetablesGameplayController::GetStartWeight() const {
  return WeightOf(GetCurrentStageConfigs()[static_cast<size_t>(GetCurrentStage())]);
}

float VegetablesGameplayController::GetTargetWeight() const {
  const auto& stages = GetCurrentStageConfigs();
  const int32_t s = GetCurrentStage();
  return WeightOf(s + 1 < stages.Count() ? stages[static_cast<size_t>(s + 1)] : stages.Last());
}

// Moves in a straight line between the weights of two stages: 5 at the start, 7 at the target and
// a progress of 0.1 give 5.2. At the last stage the weight stays at that stage's own value.
float VegetablesGameplayController::GetCurrentWeight() const {
  const auto& stages = GetCurrentStageConfigs();
  const int32_t s = GetCurrentStage();
  if (s + 1 >= stages.Count()) return GetStartWeight();
  const float start = GetStartWeight();
  return start + GetCurrentStageProgress() * (GetTargetWeight() - start);
}

bool VegetablesGameplayController::HasDropsForPour() const {
  const VegetablesUserData* record = Record();
  // Compares the drops still held, which are counted apart from the drops already poured.
  return record && record->currentCollectedCurrency >= Config()->dropsPerPour;
}

bool VegetablesGameplayController::TryPour(bool isFtue) {
  VegetablesUserData* record = Record();
  if (!record) return false;
  if (!HasDropsForPour()) {
    Corvanta::Analytics::HACustomEvent refused("noCurrencyToPour");
    refused.AddParams("stage", _currentStage);
    refused.AddParams("type", kVegetablesGameplayType);
    Send(refused);
    return false;
  }
  const int32_t cost = Config()->dropsPerPour;
  bool stageChanged = false;
  // Captures locals by reference, so inOneWrite must run it before returning.
  auto pour = [&] {
    if (world_.playPourSound) world_.playPourSound();
    Corvanta::Analytics::HACustomEvent e("pour");
    // The stage sent is the one before this pour, as _currentStage is updated further down.
    e.AddParams("stage", _currentStage);
    e.AddParams("difficulty", record->tryIndex);
    e.AddParams("type", kVegetablesGameplayType);
    Send(e);
    if (world_.changeCurrency) world_.changeCurrency(-cost);
    // Grown before pouredDrops rises, so the forced golden carrots are measured against earlier
    // pours. The result is ignored: with all beds full the pour still costs drops and feeds the
    // main vegetable.
    _growBox.TryGrowVegetable(isFtue);
    record->AddPointsFromGame(cost);
    if (world_.applyPoints) world_.applyPoints();
    // Listeners run before the poured count and the stage are updated, so they see the values from
    // before this pour.
    PourEvent.Invoke();
    record->pouredDrops += cost;
    const int32_t old = _currentStage;
    _currentStage = GetCurrentStage();
    record->mainVegetableState.growState = _currentStage;
    stageChanged = _currentStage != old;
    if (stageChanged) {
      record->eventProgressData.PassedStages = _currentStage;
      // A stage beyond the stored marks is passed over rather than written out of bounds.
      if (_currentStage >= 0 && _currentStage < static_cast<int32_t>(record->stagesCompleted.size()))
        record->stagesCompleted[static_cast<size_t>(_currentStage)] = true;
    }
    record->Notify();
  };
  // The drops taken, the bed grown, the points and the stage reached are one write: a game closed
  // mid-pour keeps all of it or none.
  if (world_.inOneWrite)
    world_.inOneWrite(pour);
  else
    pour();
  // Raised after the write, so listeners find the new stage already in the record.
  if (stageChanged) NewStageAchievedEvent.Invoke();
  return true;
}

std::vector<RewardData> VegetablesGameplayController::DrawCarrotReward(GrowType kind) {
  const auto config = Config();
  const VegetableRewardConfig* pool = config->vegetableRewardsMap.Find(kind);
  if (!pool || pool->rewardDatas.empty()) return {};
  // Each position in the pool is one chance, so a reward listed twice is twice as likely.
  const auto i = Source(world_.random).Range(0, static_cast<int32_t>(pool->rewardDatas.size()));
  return {pool->rewardDatas[static_cast<size_t>(i)]};
}

// The result tells whether a reward was drawn, not whether the bed was emptied: a kind with an
// empty pool still empties its bed and returns false. After a harvest the state holds the emptied
// bed, with growth 0 and its old kind.
bool VegetablesGameplayController::TryCollectVegetable(int32_t index, VegetableState& state, std::vector<RewardData>& rewards) {
  VegetablesUserData* record = Record();
  if (!record || !_growBox.ReadyToCollect(index)) return false;
  bool paid = false;
  auto harvest = [&] {
    GrowType kind{};
    if (!_growBox.TryCollectVegetable(index, kind)) return;
    state = *_growBox.GetVegetableState(index);
    rewards = DrawCarrotReward(kind);
    // The emptied bed and its reward are one write.
    if (!rewards.empty() && world_.grantCarrot) world_.grantCarrot(rewards);
    record->Notify();
    paid = !rewards.empty();
  };
  if (world_.inOneWrite)
    world_.inOneWrite(harvest);
  else
    harvest();
  return paid;
}

std::vector<RewardData> VegetablesGameplayController::Composite(const std::vector<RewardData>& rewards) {
  std::vector<RewardData> out;
  for (const auto& r : rewards) {
    // Rewards merge when both type and key match, in order of first appearance: 50 coins and 30
    // coins with the same key become one entry of 80.
    auto same =
        std::find_if(out.begin(), out.end(), [&](const RewardData& o) { return o.RewardType == r.RewardType && o.Key == r.Key; });
    if (same != out.end())
      same->Count += r.Count;
    else
      out.push_back(r);
  }
  return out;
}

// At full growth the stage's rewards are joined by one draw for each grown bed, without emptying
// the beds. Each call draws again, so two calls may differ, and cachedRewards keeps the latest
// result. Before full growth, a stage already claimed gives an empty list.
std::vector<RewardData> VegetablesGameplayController::GetPendingRewards() {
  const auto& stages = GetCurrentStageConfigs();
  const int32_t s = GetCurrentStage();
  const auto& stage = stages[static_cast<size_t>(s)];
  if (IsMainVegetableFullGrown()) {
    std::vector<RewardData> all = stage.rewardDatas;
    for (GrowType kind : _growBox.GetAllGrownVegetables())
      for (const auto& r : DrawCarrotReward(kind)) all.push_back(r);
    cachedRewards = Composite(all);
  } else if (world_.isStageRewardClaimed && world_.isStageRewardClaimed(s)) {
    cachedRewards.clear();
  } else {
    cachedRewards = stage.rewardDatas;
  }
  return cachedRewards;
}

// Answers without drawing, so cachedRewards stays as it is. A pool counts as paying when at least
// one entry has a positive count, although a later draw may pick another entry.
bool VegetablesGameplayController::HasPendingRewards() const {
  const auto& stage = GetCurrentStageConfigs()[static_cast<size_t>(GetCurrentStage())];
  auto pays = [](const std::vector<RewardData>& rewards) {
    return std::any_of(rewards.begin(), rewards.end(), [](const RewardData& r) { return r.Count > 0; });
  };
  if (IsMainVegetableFullGrown()) {
    if (pays(stage.rewardDatas)) return true;
    for (GrowType kind : _growBox.GetAllGrownVegetables())
      if (const auto* pool = config_->vegetableRewardsMap.Find(kind); pool && pays(pool->rewardDatas)) return true;
    return false;
  }
  if (world_.isStageRewardClaimed && world_.isStageRewardClaimed(GetCurrentStage())) return false;
  return pays(stage.rewardDatas);
}

void VegetablesGameplayController::GoToNextTier() {
  VegetablesUserData* record = Record();
  if (!record) return;
  // Raised first, because the lines below look up the table by tryIndex. Beyond the last tier the
  // same table comes back, and the poured count restarts at its first stage's value.
  record->tryIndex += 1;
  record->mainVegetableState.growState = 0;
  record->pouredDrops = GetCurrentStageConfigs()[0].dropsRequired;
  _currentStage = GetCurrentStage();
  record->mainVegetableState.growState = _currentStage;
  record->Notify();
  // Both events follow the changes and the Notify, so listeners read the new tier and its starting
  // stage.
  GameplayModelChangedEvent.Invoke();
  NewStageAchievedEvent.Invoke();
}

void VegetablesGameplayController::DebugPourToAlmostFull() {
  VegetablesUserData* record = Record();
  if (!record || IsMaxStageReached()) return;
  const auto& stages = GetCurrentStageConfigs();
  // Taking the larger value keeps the poured count from falling: with the next stage at 120, 60
  // becomes 110 but 115 stays 115.
  record->pouredDrops = std::max(record->pouredDrops, stages[static_cast<size_t>(GetCurrentStage() + 1)].dropsRequired - 10);
  record->Notify();
}

}  // namespace Tillbrook::Game
