/*
 * Supplies a map's first glade, level and wheel ids and its highest level id, builds map objects
 * from named templates, and switches navigation buttons by position. The id lookups prefer the
 * loaded map record and use the values stored by InitValues when the record cannot answer.
 * RegisterBuilder supplies the function that turns a template into a map, and CreateLevelMap
 * instantiates a template and hands the finished map to its callback.
 */
#include "map/LevelMapConfig.h"

#include <algorithm>

#include "data/MapRecords.h"
#include "map/RadevoLevelMap.h"
#include "platform/engine/Log.h"
#include "platform/ui/Button.h"

namespace Tillbrook::Game {

namespace RM = Corvanta::Core::ResourceManagement;

// ---- configuration ----

int32_t LevelMapConfig::DefaultFirstGladeId() const {
  if (levelMapData && !levelMapData->Glades.empty() && levelMapData->Glades.front()) return levelMapData->Glades.front()->Id;
  return defaultFirstGladeId_;
}

// Looks only at the first step of the first glade; if either is absent or null, later glades are
// not tried and the fallback is returned.
int32_t LevelMapConfig::DefaultFirstLevelId() const {
  if (levelMapData && !levelMapData->Glades.empty()) {
    const auto& first = levelMapData->Glades.front();
    if (first && !first->Steps.empty() && first->Steps.front()) return first->Steps.front()->Id;
  }
  return defaultFirstLevelId_;
}

int32_t LevelMapConfig::DefaultFirstRouletteId() const {
  if (!levelMapData || levelMapData->Glades.empty()) return defaultFirstRouletteId_;
  // The search goes past glades without a wheel: with wheel lists {}, {} and {7, 9} the result is
  // 7.
  for (const auto& glade : levelMapData->Glades)
    if (glade && !glade->Roulettes.empty() && glade->Roulettes.front()) return glade->Roulettes.front()->Id;
  // A map with glades but no wheel step is a configuration fault: the fallback, said in the log.
  Platform::Log::Error("LevelMapConfig:", "map " + std::to_string(levelMapData->Id) + " has glades but no wheel step");
  return defaultFirstRouletteId_;
}

int32_t LevelMapConfig::GetMaxLevelId() const {
  // Steps need not be in id order: 3, 12, 7 gives 12. Without any step the result is 0.
  int32_t top = 0;
  if (levelMapData)
    for (const auto& glade : levelMapData->Glades)
      if (glade)
        for (const auto& step : glade->Steps)
          if (step) top = std::max(top, step->Id);
  return top;
}

// Puts a new record in place instead of clearing the old one; the fallback ids and the dark-button
// flag stay as they were.
void LevelMapConfig::ResetValues() { levelMapData = std::make_shared<LevelMapData>(); }

void LevelMapConfig::InitValues(int32_t id, int32_t firstGladeId, int32_t firstLevelId, int32_t firstRouletteId,
                                bool isDarkButton) {
  // An existing record keeps its glades and changes only its id, so those glades still win over
  // the fallbacks set here.
  if (!levelMapData) levelMapData = std::make_shared<LevelMapData>();
  levelMapData->Id = id;
  defaultFirstGladeId_ = firstGladeId;
  defaultFirstLevelId_ = firstLevelId;
  defaultFirstRouletteId_ = firstRouletteId;
  DarkButtonsFirstGlade = isDarkButton;
}

// ---- map templates ----

void LevelMapsFactory::RegisterBuilder() {
  // Makes repeated calls harmless: the builder is registered once.
  if (RM::ObjectTemplates::Has(kAssetType, kBuilderName)) return;
  RM::ObjectTemplates::Register(kAssetType, kBuilderName, [](const RM::ObjectTemplate& t, Platform::SceneObject* parent) {
    std::shared_ptr<Platform::SceneObject> none;
    if (!parent) return none;
    LevelMapLayout layout;
    layout.gladeWidth = t.Float("gladeWidth", layout.gladeWidth, 200, 4000);
    layout.gladeHeight = t.Float("gladeHeight", layout.gladeHeight, 200, 4000);
    layout.gladeSpacing = t.Float("gladeSpacing", layout.gladeSpacing, 200, 6000);
    layout.margin = t.Float("margin", layout.margin, 0, 4000);
    layout.zigzag = t.Float("zigzag", layout.zigzag, 0, 2000);
    layout.stepDiameter = t.Float("stepDiameter", layout.stepDiameter, 20, 600);
    layout.stepSpacing = t.Float("stepSpacing", layout.stepSpacing, 20, 800);
    layout.stepColumns = t.Int("stepColumns", layout.stepColumns, 1, 12);
    layout.pathDot = t.Float("pathDot", layout.pathDot, 2, 200);
    layout.pathDotSpacing = t.Float("pathDotSpacing", layout.pathDotSpacing, 10, 600);
    RadevoLevelMap* map = RadevoLevelMap::Create(*parent, t.name, t.Int("id", 1, 1, 100000), layout);
    return map ? map->gameObject().shared_from_this() : none;
  });
}

// The name and the handle are taken by value because the routine outlives the call that starts it.
// The callback runs only on success.
Platform::Routine LevelMapsFactory::CreateLevelMap(std::string name, Platform::Handle<Platform::SceneObject> container,
                                                   std::function<void(RadevoLevelMap*)> callback) {
  const std::shared_ptr<RM::ObjectTemplate> asset = Get(name);
  if (!asset) co_return;
  // Templates load without blocking in a shipped game: the map comes a frame later.
  co_await Platform::NextFrame{};
  // Resolved after the wait, since the container may have been destroyed during that frame.
  Platform::SceneObject* parent = container.get();
  if (!parent) co_return;
  const auto object = asset->Instantiate(parent);
  RadevoLevelMap* map = object ? object->GetComponent<RadevoLevelMap>() : nullptr;
  if (!map) {
    // Without this the useless object would stay under the container.
    if (object) Platform::SceneObject::Destroy(object.get());
    Platform::Log::Error("LevelMapsFactory:", "the template " + name + " builds no map");
    co_return;
  }
  if (callback) callback(map);
}

void LevelMapsFactory::Unload(const std::string& name) {
  if (const auto* link = map_.Find(name)) link->Unload();
}

// ---- button by threshold ----

void LevelMapButtonVisibility::Apply(float x) {
  Platform::Button* button = Button.get();
  // Exactly on the threshold the button keeps its present state.
  if (!button || x == Threshold) return;
  // With a threshold of 100, a right button is enabled at 80 and disabled at 120; for the other
  // side it is the reverse.
  const bool wanted = Side == NavigationSide::Right ? x < Threshold : x > Threshold;
  if (button->interactable() != wanted) button->SetInteractable(wanted);
}

void LevelMapButtonVisibility::Update() { Apply(gameObject().transform().position().x); }

}  // namespace Tillbrook::Game
