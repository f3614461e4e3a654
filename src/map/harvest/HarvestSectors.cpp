/*
 * Draws how far a glade's harvest has grown and animates the steps in between. A sector compares
 * two numbers: the stage the glade's progress reaches now, and the stage stored in the glade's
 * record as already shown. UpdateView draws a state at rest, while ShowAppearAnimation plays what
 * lies between the two and writes the new stage back, so a growth is not shown again. SetData must
 * come before OnStart, as the stored stage lives in the record. Plants and trees work with waves
 * of small images that react to clip names, the building with one part object per stage.
 */
#include "map/harvest/HarvestSectors.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "data/MapRecords.h"
#include "map/MapViewAnimations.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace Tillbrook::Game {
namespace {

using Platform::SceneObject;

// Seconds between one plant's clip and the next; a wave of five takes 0.25 seconds.
constexpr float kPlantGap = 0.05f;
constexpr float kRipePause = 0.5f;

// The stage a fill ratio reaches among `stages`.
int32_t StageOf(float ratio, int32_t stages) {
  // Clamps the ratio, then rounds down: with 6 stages 0.5 gives 3 and 0.99 gives 5, so the last
  // stage needs a full ratio of 1.
  const float r = ratio < 0 ? 0 : (ratio > 1 ? 1 : ratio);
  return static_cast<int32_t>(std::floor(r * static_cast<float>(stages)));
}

// Looks up by the wave's own number, not its place in the list: with 2 rows of trees the first
// blossom wave is number 3. Null when no wave has the number, which PlayWave accepts.
PlantWaves* FindWave(std::vector<PlantWaves>& list, int32_t number) {
  for (auto& w : list)
    if (w.Wave == number) return &w;
  return nullptr;
}

void PlayWave(PlantWaves* wave, const char* clip) {
  if (!wave) return;
  for (auto& p : wave->Plants)
    if (auto* plant = p.get()) plant->Play(clip);
}

void PlayAll(std::initializer_list<std::vector<PlantWaves>*> lists, const char* clip) {
  for (auto* list : lists)
    for (auto& w : *list) PlayWave(&w, clip);
}

}  // namespace

// ---- one plant ----

void HarvestPlant::Play(const std::string& clip) {
  clip_ = clip;
  Platform::Image* i = image.get();
  if (!i) return;
  if (look != Look::Crop) {
    // A tree stands once grown; its blossom and its fruit show when theirs are played.
    const bool shown = !clip.empty();
    gameObject().SetActive(shown);
    // Tests the start of the name, so Progress2 and Progress2_Idle both count as ripe.
    const bool ripe = clip.rfind("Progress2", 0) == 0;
    if (look == Look::Tree) i->SetColor(ripe ? Platform::Color{0.18f, 0.5f, 0.16f, 1} : Platform::Color{0.25f, 0.58f, 0.2f, 1});
    if (look == Look::Flower) i->SetColor(ripe ? Platform::Color{1.0f, 0.85f, 0.9f, 1} : Platform::Color{0.98f, 0.62f, 0.78f, 1});
    if (look == Look::Fruit) i->SetColor(cropColor);
    return;
  }
  // The placeholder looks of the stages: a sprout, a grown plant, a ripe crop.
  const bool ripe = clip.rfind("Progress2", 0) == 0;
  const bool grown = clip.rfind("Progress1", 0) == 0;
  const bool sprout = clip.rfind("Progress0", 0) == 0;
  gameObject().SetActive(ripe || grown || sprout);
  // KeepUnderTheSteps in HarvestMapFeature.cpp reserves 23, half of the ripe size of 46; a larger
  // ripe crop needs that number raised too.
  const float size = ripe ? 46.0f : grown ? 36.0f : 22.0f;
  if (auto* rect = gameObject().GetComponent<Platform::RectTransform>()) rect->SetSizeDelta({size, size});
  i->SetShape(ripe ? cropShape : Platform::SpriteShape::Ellipse);
  Platform::Color c = sprout ? Platform::Color{0.35f, 0.62f, 0.22f, 1} : cropColor;
  // A grown but unripe plant has the crop's colour darkened and pushed towards green: red 0.9
  // becomes 0.675, while green 0.3 becomes 0.225 + 0.15 = 0.375.
  if (grown) c = {c.r * 0.75f, c.g * 0.75f + 0.15f, c.b * 0.75f, 1};
  i->SetColor(c);
  i->SetOutline(ripe ? 4.0f : 2.0f, {0.25f, 0.35f, 0.12f, 1});
}

// ---- the sector base ----

void BaseHarvestSector::SetData(std::shared_ptr<UserGladeData> gladeData) {
  // A null record is allowed: progress and stored stage then read as 0 and the glade as not
  // complete. Nothing is redrawn here; OnStart does that.
  gladeData_ = std::move(gladeData);
  percentOfDone_ = gladeData_ ? static_cast<float>(gladeData_->GetProgressPercent()) : 0;
}

void BaseHarvestSector::OnStart(float percentOfDone) {
  percentOfDone_ = percentOfDone;
  UpdateView();
}

void BaseHarvestSector::SetVisible(bool visible) {
  // The derived views draw nothing while hidden, so a sector coming into view redraws from its
  // current state; a repeated value changes nothing.
  if (visible == visible_) return;
  visible_ = visible;
  if (visible) UpdateView();
}

Platform::Routine BaseHarvestSector::ShowAppearAnimation(float) { co_return; }

float BaseHarvestSector::PercentOfDoneOfGlade() const {
  return gladeData_ ? static_cast<float>(gladeData_->GetProgressPercent()) : 0;
}

bool BaseHarvestSector::Complete() const { return gladeData_ && gladeData_->CheckGladeComplete(); }
int32_t BaseHarvestSector::Stored() const { return gladeData_ ? gladeData_->BuildingStageCompleted() : 0; }
// Tells whether the growth can be skipped, and lowers the stored stage when it is ahead: stored 4
// and reached 3 writes 3, redraws and returns true. Plants and trees ask this before playing; the
// building makes its own comparison.
bool BaseHarvestSector::NothingToGrow(int32_t reached) {
  const int32_t stored = Stored();
  if (reached == stored) return true;
  if (stored < reached) return false;
  // The glade holds fewer stars than were shown grown: the stage comes down with them.
  SetStored(reached);
  UpdateView();
  return true;
}

void BaseHarvestSector::SetStored(int32_t stage) {
  if (gladeData_ && gladeData_->BuildingStageCompleted() != stage) gladeData_->SetBuildingStageCompleted(stage);
}

// ---- plant waves ----

HarvestPlants* HarvestPlants::Create(SceneObject& parent, int32_t waves, int32_t plantsPerWave, Platform::Color crop,
                                     Platform::SpriteShape cropShape) {
  auto root = SceneObject::Create("HarvestPlants", &parent);
  auto* rect = root->AddComponent<Platform::RectTransform>();
  rect->SetAnchors({0.5f, 0}, {0.5f, 0});
  rect->SetSizeDelta({560, 240});
  rect->SetAnchoredPosition({0, 250});
  auto* sector = root->AddComponent<HarvestPlants>();
  for (int32_t w = 0; w < waves; ++w) {
    PlantWaves wave;
    wave.Wave = w + 1;
    for (int32_t p = 0; p < plantsPerWave; ++p) {
      auto plant = SceneObject::Create("Plant", root.get());
      auto* prect = plant->AddComponent<Platform::RectTransform>();
      prect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
      // Centres the row and shifts every second one by half a gap: five plants stand at -180, -90,
      // 0, 90 and 180, in the second row from -135 to 225. Rows go down from 80 in steps of 70.
      const float x = (static_cast<float>(p) - (static_cast<float>(plantsPerWave) - 1) / 2) * 90 + (w % 2) * 45;
      prect->SetAnchoredPosition({x, 80.0f - static_cast<float>(w) * 70});
      auto* image = plant->AddComponent<Platform::Image>();
      image->SetShape(Platform::SpriteShape::Ellipse);
      image->SetRaycastTarget(false);
      auto* hp = plant->AddComponent<HarvestPlant>();
      hp->image = SceneObject::HandleOf(image);
      hp->cropColor = crop;
      hp->cropShape = cropShape;
      hp->Play("");
      wave.Plants.push_back(SceneObject::HandleOf(hp));
    }
    sector->plantWaveAnimation_.push_back(std::move(wave));
  }
  return sector;
}

int32_t HarvestPlants::Reached(float ratio) const { return StageOf(ratio, Stages()); }

void HarvestPlants::SetData(std::shared_ptr<UserGladeData> gladeData) {
  BaseHarvestSector::SetData(std::move(gladeData));
  // A glade complete before it was ever shown grown: ripe at once, without the growth.
  if (Complete() && Stored() == 0) SetStored(Stages());
}

void HarvestPlants::UpdateView() {
  if (!visible_) return;
  const int32_t n = static_cast<int32_t>(plantWaveAnimation_.size());
  const int32_t stored = Stored();
  // Blanks every plant first, so a stage that went down leaves no plant standing.
  PlayAll({&plantWaveAnimation_}, "");
  // All ripe needs both a complete glade and a stored stage that has caught up; a complete glade
  // whose growth is still to be shown keeps its old look until then.
  if (Complete() && Reached(percentOfDone_) == stored) {
    PlayAll({&plantWaveAnimation_}, "Progress2_Idle");
    return;
  }
  // The first n stages sprout the waves in turn, the next n grow them. With 3 waves and 4 stored,
  // waves 1 to 3 are played as sprouts and wave 1 is then overwritten as grown.
  for (int32_t i = 0; i < stored && i < 2 * n; ++i)
    PlayWave(FindWave(plantWaveAnimation_, i < n ? i + 1 : i - n + 1), i < n ? "Progress0_Idle" : "Progress1_Idle");
}

Platform::Routine HarvestPlants::ShowAppearAnimation(float ratio) {
  percentOfDone_ = ratio;
  const int32_t n = static_cast<int32_t>(plantWaveAnimation_.size());
  const int32_t reached = Reached(ratio);
  if (NothingToGrow(reached)) co_return;
  // Continues from the stored stage: with 3 waves, stored 2 and reached 4 sprouts wave 3 and then
  // grows wave 1.
  for (int32_t i = Stored(); i < reached; ++i) {
    PlantWaves* wave = FindWave(plantWaveAnimation_, i < n ? i + 1 : i - n + 1);
    if (!wave) continue;
    for (auto& p : wave->Plants) {
      if (auto* plant = p.get()) plant->Play(i < n ? "Progress0" : "Progress1");
      co_await Platform::Seconds{kPlantGap};
    }
  }
  // Ripening depends on the glade being complete, not on a stage number; it runs plant by plant in
  // wave order and settles into the idle clip after the pause.
  if (Complete()) {
    for (auto& w : plantWaveAnimation_)
      for (auto& p : w.Plants) {
        if (auto* plant = p.get()) plant->Play("Progress2");
        co_await Platform::Seconds{kPlantGap};
      }
    co_await Platform::Seconds{kRipePause};
    PlayAll({&plantWaveAnimation_}, "Progress2_Idle");
  }
  // Stored only once everything has played, so a growth stopped midway starts again from the old
  // stage next time.
  SetStored(reached);
}

std::vector<std::string> HarvestPlants::Clips() const {
  std::vector<std::string> out;
  for (const auto& w : plantWaveAnimation_)
    for (const auto& p : w.Plants)
      if (const auto* plant = p.get()) out.push_back(plant->CurrentClip());
  return out;
}

}  // namespace Tillbrook::Game

// ---- trees ----

namespace Tillbrook::Game {

HarvestTrees* HarvestTrees::Create(SceneObject& parent, int32_t trees, int32_t perWave, Platform::Color fruit) {
  auto root = SceneObject::Create("HarvestTrees", &parent);
  auto* rect = root->AddComponent<Platform::RectTransform>();
  rect->SetAnchors({0.5f, 0}, {0.5f, 0});
  rect->SetSizeDelta({560, 240});
  rect->SetAnchoredPosition({0, 250});
  auto* sector = root->AddComponent<HarvestTrees>();
  const auto part = [](SceneObject& under, const char* name, Platform::Vector2 at, float size, HarvestPlant::Look look,
                       Platform::Color crop) {
    auto object = SceneObject::Create(name, &under);
    auto* r = object->AddComponent<Platform::RectTransform>();
    r->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    r->SetAnchoredPosition(at);
    r->SetSizeDelta({size, size});
    auto* image = object->AddComponent<Platform::Image>();
    image->SetShape(Platform::SpriteShape::Ellipse);
    image->SetRaycastTarget(false);
    image->SetOutline(2.0f, {0.2f, 0.3f, 0.1f, 1});
    auto* hp = object->AddComponent<HarvestPlant>();
    hp->image = SceneObject::HandleOf(image);
    hp->look = look;
    hp->cropColor = crop;
    hp->Play("");
    return SceneObject::HandleOf(hp);
  };
  for (int32_t w = 0; w < trees; ++w) {
    PlantWaves tree, flowers, fruits;
    tree.Wave = w + 1;
    flowers.Wave = trees + w + 1;  // the wave numbers run on from the trees into the blossoms
    fruits.Wave = w + 1;
    for (int32_t p = 0; p < perWave; ++p) {
      // Three trees stand at -130, 0 and 130, the second row 65 further right and 90 lower.
      const Platform::Vector2 at{(static_cast<float>(p) - (static_cast<float>(perWave) - 1) / 2) * 130 + (w % 2) * 65,
                                 60.0f - static_cast<float>(w) * 90};
      tree.Plants.push_back(part(*root, "Tree", at, 84, HarvestPlant::Look::Tree, fruit));
      // Reads back the tree just added: blossom and fruit become its children, with positions
      // counted from its centre.
      SceneObject* crown = &tree.Plants.back().get()->gameObject();
      flowers.Plants.push_back(part(*crown, "Blossom", {-14, 12}, 22, HarvestPlant::Look::Flower, fruit));
      fruits.Plants.push_back(part(*crown, "Fruit", {16, -10}, 24, HarvestPlant::Look::Fruit, fruit));
    }
    sector->treesWaveAnimation_.push_back(std::move(tree));
    sector->treeFlowersWaveAnimation_.push_back(std::move(flowers));
    sector->treeFruitsWaveAnimation_.push_back(std::move(fruits));
  }
  return sector;
}

int32_t HarvestTrees::Reached(float ratio) const { return StageOf(ratio, Stages()); }

void HarvestTrees::SetData(std::shared_ptr<UserGladeData> gladeData) {
  BaseHarvestSector::SetData(std::move(gladeData));
  if (Complete() && Stored() == 0) SetStored(Stages());
}

void HarvestTrees::UpdateView() {
  if (!visible_) return;
  const int32_t trees = static_cast<int32_t>(treesWaveAnimation_.size());
  const int32_t stored = Stored();
  PlayAll({&treesWaveAnimation_, &treeFlowersWaveAnimation_, &treeFruitsWaveAnimation_}, "");
  // Fruit appears only on this branch or at the end of the growth: no stage below uses the fruit
  // list.
  if (Complete() && Reached(percentOfDone_) == stored) {
    PlayAll({&treesWaveAnimation_, &treeFlowersWaveAnimation_, &treeFruitsWaveAnimation_}, "Progress2_Idle");
    return;
  }
  // Stage i maps to wave number i + 1 in either list: with 2 rows, stages 0 and 1 are the trees,
  // stages 2 and 3 the blossoms numbered 3 and 4.
  for (int32_t i = 0; i < stored; ++i)
    PlayWave(i < trees ? FindWave(treesWaveAnimation_, i + 1) : FindWave(treeFlowersWaveAnimation_, i + 1),
             i < trees ? "Progress0_Idle" : "Progress1_Idle");
}

Platform::Routine HarvestTrees::ShowAppearAnimation(float ratio) {
  percentOfDone_ = ratio;
  const int32_t trees = static_cast<int32_t>(treesWaveAnimation_.size());
  const int32_t reached = Reached(ratio);
  if (NothingToGrow(reached)) co_return;
  for (int32_t i = Stored(); i < reached; ++i) {
    const char* clip = i + 1 <= trees ? "Progress0" : "Progress1";
    // The numbers of the two lists do not overlap, so at most one lookup finds a wave and the
    // other gives null.
    for (PlantWaves* wave : {FindWave(treesWaveAnimation_, i + 1), FindWave(treeFlowersWaveAnimation_, i + 1)}) {
      if (!wave) continue;
      for (auto& p : wave->Plants) {
        if (auto* plant = p.get()) plant->Play(clip);
        co_await Platform::Seconds{kPlantGap};
      }
    }
  }
  if (Complete()) {
    // Goes row by row, with one pause per row rather than per plant; the size tests below allow
    // the two lists to differ in length.
    const size_t rows = std::max(treeFlowersWaveAnimation_.size(), treeFruitsWaveAnimation_.size());
    for (size_t k = 0; k < rows; ++k) {
      if (k < treeFlowersWaveAnimation_.size())
        for (auto& p : treeFlowersWaveAnimation_[k].Plants)
          if (auto* plant = p.get()) plant->Play("Progress2");
      if (k < treeFruitsWaveAnimation_.size())
        for (auto& p : treeFruitsWaveAnimation_[k].Plants)
          if (auto* plant = p.get()) plant->Play("Progress2_Idle");
      co_await Platform::Seconds{kPlantGap};
    }
  }
  SetStored(reached);
}

std::vector<std::string> HarvestTrees::Clips() const {
  std::vector<std::string> out;
  for (const auto* list : {&treesWaveAnimation_, &treeFlowersWaveAnimation_, &treeFruitsWaveAnimation_})
    for (const auto& w : *list)
      for (const auto& p : w.Plants)
        if (const auto* plant = p.get()) out.push_back(plant->CurrentClip());
  return out;
}

}  // namespace Tillbrook::Game

// ---- the building ----

namespace Tillbrook::Game {

// Takes a name ending in an underscore and a stage number. barn_2 gives an object named 2, the
// name Part later looks for; without a plain number after the last underscore the result is null
// and nothing is created.
SceneObject* LevelMapBuildingFactory::CreateBuilding(const std::string& name, SceneObject& parent) {
  const size_t cut = name.rfind('_');
  int32_t stage = -1;
  if (cut != std::string::npos && cut + 1 < name.size()) {
    stage = 0;
    for (size_t i = cut + 1; i < name.size(); ++i) {
      if (name[i] < '0' || name[i] > '9') return nullptr;
      stage = stage * 10 + (name[i] - '0');
    }
  }
  if (stage < 0) return nullptr;
  auto root = SceneObject::Create(name.substr(cut + 1), &parent);
  auto* rect = root->AddComponent<Platform::RectTransform>();
  rect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rect->SetSizeDelta({260, 220});
  struct Piece {
    const char* name;
    Platform::Vector2 at, size;
    Platform::SpriteShape shape;
    Platform::Color color;
  };
  static const Piece pieces[] = {
      {"Lot", {0, -90}, {260, 40}, Platform::SpriteShape::RoundedRectangle, {0.55f, 0.4f, 0.25f, 1}},
      {"Walls", {0, -20}, {200, 110}, Platform::SpriteShape::Rectangle, {0.78f, 0.25f, 0.2f, 1}},
      {"Roof", {0, 75}, {240, 80}, Platform::SpriteShape::TriangleUp, {0.45f, 0.3f, 0.25f, 1}},
      {"Flag", {70, 120}, {40, 30}, Platform::SpriteShape::Rectangle, {0.98f, 0.8f, 0.2f, 1}},
  };
  // Pieces add up: stage 0 is the lot, stage 2 has lot, walls and roof, and from stage 3 on all
  // four stand.
  for (int32_t i = 0; i <= stage && i < static_cast<int32_t>(std::size(pieces)); ++i) {
    const Piece& p = pieces[i];
    auto piece = SceneObject::Create(p.name, root.get());
    auto* r = piece->AddComponent<Platform::RectTransform>();
    r->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    r->SetAnchoredPosition(p.at);
    r->SetSizeDelta(p.size);
    auto* image = piece->AddComponent<Platform::Image>();
    image->SetShape(p.shape);
    image->SetColor(p.color);
    image->SetOutline(3, {0.25f, 0.18f, 0.1f, 1});
    image->SetRaycastTarget(false);
  }
  root->SetActive(false);
  return root.get();
}

HarvestBuilding* HarvestBuilding::Create(SceneObject& parent, std::string key, int32_t stages,
                                         std::function<void(const Corvanta::Analytics::HACustomEvent&)> send,
                                         std::function<int32_t()> lastPlayedLevel) {
  auto root = SceneObject::Create("HarvestBuilding", &parent);
  auto* rect = root->AddComponent<Platform::RectTransform>();
  rect->SetAnchors({0.5f, 0}, {0.5f, 0});
  rect->SetSizeDelta({300, 260});
  rect->SetAnchoredPosition({60, 260});
  auto* sector = root->AddComponent<HarvestBuilding>();
  sector->buildingKey_ = key;
  // Counts from 0 up to and including stages, as stage 0 is the bare lot: key barn with 3 stages
  // gives barn_0 to barn_3.
  for (int32_t i = 0; i <= stages; ++i) {
    sector->buildingStagesAccordingToAnimation_.push_back({i, key + "_" + std::to_string(i)});
    sector->desaturatedObjectNames_.push_back(std::to_string(i));
  }
  auto animation = SceneObject::Create("BuildingAnimation", root.get());
  auto* arect = animation->AddComponent<Platform::RectTransform>();
  arect->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  arect->SetSizeDelta({300, 260});
  sector->buildingAnimation_ = animation->handle();
  sector->sendAnalytics = std::move(send);
  sector->lastPlayedLevel = std::move(lastPlayedLevel);
  return sector;
}

int32_t HarvestBuilding::Reached(float ratio) const { return StageOf(ratio, Stages()); }

// Gives the part's name without the key, barn_2 becoming 2; empty when the stage has no entry,
// which Part and PreloadParts take as nothing to find or create.
std::string HarvestBuilding::BaseName(int32_t stage) const {
  for (const auto& pair : buildingStagesAccordingToAnimation_)
    if (pair.Index == stage) {
      const std::string prefix = buildingKey_ + "_";
      return pair.name.rfind(prefix, 0) == 0 ? pair.name.substr(prefix.size()) : pair.name;
    }
  return {};
}

SceneObject* HarvestBuilding::Part(int32_t stage) const {
  SceneObject* animation = buildingAnimation_.get();
  const std::string base = BaseName(stage);
  if (!animation || base.empty()) return nullptr;
  for (const auto& child : animation->children())
    if (child && child->name() == base) return child.get();
  return nullptr;
}

void HarvestBuilding::OnStart(float percentOfDone) {
  // The base asks for a redraw, which does nothing while isPrepared_ is unset; the routine below
  // draws once the part exists. A routine left from an earlier start is stopped so that two do not
  // run side by side.
  BaseHarvestSector::OnStart(percentOfDone);
  if (Complete() && Stored() == 0) SetStored(Stages());
  prepare_.Stop();
  prepare_ = StartRoutine(PreloadParts(true), "HarvestBuilding.Prepare");
}

Platform::Routine HarvestBuilding::PreloadParts(bool needToUpdateView) {
  // Creates only the part for the stage reached, and only when Part does not find it, so a repeat
  // adds no second copy. The wait of a frame follows just after a creation.
  const int32_t reached = Reached(percentOfDone_);
  const std::string base = BaseName(reached);
  if (!base.empty() && !Part(reached))
    if (SceneObject* animation = buildingAnimation_.get()) {
      LevelMapBuildingFactory::CreateBuilding(buildingKey_ + "_" + base, *animation);
      co_await Platform::NextFrame{};
    }
  for (const auto& name : desaturatedObjectNames_)
    if (name == base) Desaturate(base);
  if (desaturatedObjectName_ == base) Desaturate(base);
  // UpdateView turns back while this is unset, so it must be raised before the call.
  isPrepared_ = true;
  if (needToUpdateView) UpdateView();
}

void HarvestBuilding::Desaturate(const std::string& base) {
  DesaturateOverlayController* grey = desaturateOverlay_.get();
  SceneObject* part = nullptr;
  for (int32_t stage = 0; stage <= Stages() && !part; ++stage)
    if (BaseName(stage) == base) part = Part(stage);
  if (!grey || !part) return;
  grey->SetDesaturatedTransContainer(part->handle());
  // A grey-out that is not in force (a grown glade's) greys nothing: it takes the part when it
  // starts.
  if (!grey->inited()) return;
  grey->CreateTransDesaturatedImagesMeta();
  grey->Clear();
}

void HarvestBuilding::Play(const std::string& clip, int32_t stage, bool scaffold) {
  clip_ = clip;
  SceneObject* animation = buildingAnimation_.get();
  if (!animation) return;
  // Shows one part and hides its siblings; when the part has not been created, all of them are
  // hidden.
  SceneObject* shown = Part(stage);
  for (const auto& child : animation->children())
    if (child) child->SetActive(child.get() == shown);
  if (!shown) return;
  // A scaffold: the part's outline only, until it is built.
  for (auto* image : shown->GetComponentsInChildren<Platform::Image>(true)) {
    Platform::Color c = image->color();
    c.a = scaffold ? 0.35f : 1.0f;
    image->SetColor(c);
  }
}

void HarvestBuilding::UpdateView() {
  // A build under way must not be cut short by a redraw, and before preparation there may be no
  // part to show.
  if (!visible_ || playing_ || !isPrepared_) return;
  const int32_t reached = Reached(percentOfDone_);
  const int32_t stored = Stored();
  // Still to be built: stored 1 and reached 2 shows part 2 faintly as Prebuilding2_Idle. Once
  // stored, it stands in full as Building2_Idle.
  if (stored < reached) {
    Play("Prebuilding" + std::to_string(reached) + "_Idle", reached, true);
    gladeClip_ = Complete() ? "Pregrowing2" : "";
  } else {
    Play("Building" + std::to_string(reached) + "_Idle", reached, false);
    gladeClip_ = Complete() ? "Progress2_Idle" : "";
  }
}

Platform::Routine HarvestBuilding::ShowAppearAnimation(float ratio) {
  percentOfDone_ = ratio;
  const int32_t reached = Reached(ratio);
  if (reached == Stored()) co_return;
  // Unlike plants and trees, the building stores the stage before it plays, so a build stopped
  // midway is not repeated.
  SetStored(reached);
  prepare_.Stop();
  // Loading runs without the redraw: with the stage already stored, UpdateView would show the
  // finished part before it rises.
  co_await PreloadParts(false);
  // The part goes up: it grows from the ground over the clip's length.
  playing_ = true;
  Play("Building" + std::to_string(reached), reached, false);
  SceneObject* part = Part(reached);
  // Height follows the elapsed share of kBuildSeconds, starting at 0.05 rather than flat zero.
  for (float t = 0; t < kBuildSeconds; t += Platform::Engine::Current().time().deltaTime) {
    if (part) part->transform().SetLocalScale({1, std::max(0.05f, t / kBuildSeconds), 1});
    co_await Platform::NextFrame{};
  }
  if (part) part->transform().SetLocalScale({1, 1, 1});
  playing_ = false;
  Play("Building" + std::to_string(reached) + "_Idle", reached, false);
  // The glade's own clip ripens for another kBuildSeconds after the building stands.
  if (Complete()) {
    gladeClip_ = "Progress2";
    co_await Platform::Seconds{kBuildSeconds};
    gladeClip_ = "Progress2_Idle";
  }
  // Reported last, after the clips, so a routine stopped earlier sends nothing; without a level
  // source the level is 0.
  Corvanta::Analytics::HACustomEvent building("building");
  building.AddParams("level", lastPlayedLevel ? lastPlayedLevel() : 0);
  building.AddParams("progress", reached);
  if (sendAnalytics) sendAnalytics(building);
}

}  // namespace Tillbrook::Game
