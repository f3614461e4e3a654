#include "round/hud/LevelEndBadges.h"

namespace Tillbrook::Game {
namespace {
std::map<std::string, LevelEndBadgeTemplates::Builder>& Builders() {
  static std::map<std::string, LevelEndBadgeTemplates::Builder> builders;
  return builders;
}
}  // namespace

void LevelEndBadgeTemplates::Register(const std::string& name, Builder builder) {
  if (builder) Builders()[name] = std::move(builder);
}

bool LevelEndBadgeTemplates::Has(const std::string& name) { return Builders().count(name) != 0; }

std::shared_ptr<Platform::SceneObject> LevelEndBadgeTemplates::Create(const std::string& name, Platform::SceneObject* parent) {
  const auto it = Builders().find(name);
  return it == Builders().end() ? nullptr : it->second(parent);
}

void LevelEndBadgeTemplates::Clear() { Builders().clear(); }

}  // namespace Tillbrook::Game
