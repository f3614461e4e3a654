/*
 * Keeps one table of layer names and values for the whole program, filled with four defaults on
 * first use. Defining a layer or resetting raises a generation number, so holders of a cached
 * value know to look it up again.
 */
#include "platform/render/SortingLayers.h"

#include "platform/engine/SceneChanges.h"

#include <set>
#include <unordered_map>

#include "platform/engine/Log.h"

namespace Platform {
namespace {

struct Registry {
  std::unordered_map<std::string, int> layers;
  std::set<std::string> reported;
  uint32_t generation = 1;
  Registry() { Reset(); }
  void Reset() {
    layers = {{"Default", 0}, {"UI", 100}, {"Dialogs", 200}, {"UIOverDialogs", 300}};
    // The constructor passes here too, so counting starts at 2 and a reference still at 0 looks
    // its value up.
    ++generation;
  }
};

Registry& SortingLayersGet() {
  static Registry r;
  return r;
}

}  // namespace

void SortingLayers::Define(const std::string& name, int value) {
  auto& r = SortingLayersGet();
  r.layers[name] = value;
  ++r.generation;
  SceneChanges::Mark();
}

bool SortingLayers::IsDefined(const std::string& name) { return SortingLayersGet().layers.count(name) != 0; }

int SortingLayers::ValueOf(const std::string& name) {
  auto& r = SortingLayersGet();
  auto it = r.layers.find(name);
  if (it != r.layers.end()) return it->second;
  // insert() is true only for a new name, which limits the warning to once.
  if (r.reported.insert(name).second) Log::Warning("Render:", "unknown sorting layer \"" + name + "\"; drawn in Default");
  return 0;
}

void SortingLayers::ResetToDefaults() { SortingLayersGet().Reset(); }

uint32_t SortingLayers::Generation() { return SortingLayersGet().generation; }

}  // namespace Platform
