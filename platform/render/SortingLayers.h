#pragma once
// Named sorting layers. Drawing goes by layer value first (lower first), then by order in layer.
// "Default" is 0; the game adds its own ("UI", "Dialogs", "UIOverDialogs", ...) at start-up.
#include <cstdint>
#include <string>

namespace Platform {

class SortingLayers {
 public:
  // Defines or redefines a layer. Components look their layer's value up again after a change.
  static void Define(const std::string& name, int value);
  static bool IsDefined(const std::string& name);
  // The value of a layer; an unknown name answers 0 and is reported once.
  static int ValueOf(const std::string& name);
  // Back to "Default" 0, "UI" 100, "Dialogs" 200, "UIOverDialogs" 300.
  static void ResetToDefaults();
  // Grows on every change; a component caches a value together with the generation it read it at.
  static uint32_t Generation();
};

// A sorting layer name with its value cached.
class SortingLayerRef {
 public:
  SortingLayerRef() = default;
  explicit SortingLayerRef(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  void Set(std::string name) {
    name_ = std::move(name);
    generation_ = 0;
  }
  int value() const {
    if (generation_ != SortingLayers::Generation()) {
      value_ = SortingLayers::ValueOf(name_);
      generation_ = SortingLayers::Generation();
    }
    return value_;
  }

 private:
  std::string name_ = "Default";
  mutable int value_ = 0;
  mutable uint32_t generation_ = 0;
};

}  // namespace Platform
