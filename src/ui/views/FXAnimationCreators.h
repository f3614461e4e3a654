#pragma once
// The animations of effect kinds that belong to features above the screens' animation factories
// (the market's "SHOW_MARKET"): each such feature registers the creator of its kind once, and every
// effects factory that does not know a type itself asks here.
#include <functional>
#include <memory>
#include <string>

#include "core/BaseAction.h"
#include "ui/views/BaseAnimation.h"

namespace Tillbrook::Game {

class FXAnimationCreators {
 public:
  using Creator = std::function<std::shared_ptr<BaseAnimation>(const BaseAction::ActionPtr&)>;
  // A second creator of the same type replaces the first (logged: two features claim one kind).
  static void Register(const std::string& type, Creator creator);
  // Puts a feature's own creator in place of the one registered before it, on purpose (the sales
  // open the market with their offer first): nothing is logged.
  static void Override(const std::string& type, Creator creator);
  // The animation of the action, or none when no creator is registered for its type.
  static std::shared_ptr<BaseAnimation> Create(const BaseAction::ActionPtr& action);
  // The animation of the action by the creator registered under `key` (a screen's own step for a
  // type that others play otherwise), or none when no creator is registered under it.
  static std::shared_ptr<BaseAnimation> CreateAs(const std::string& key, const BaseAction::ActionPtr& action);
  static bool Has(const std::string& type);
};

// Registers at static initialisation (keep the unit with TB_KEEP_UNIT).
struct FXAnimationCreatorRegistrar {
  FXAnimationCreatorRegistrar(const std::string& type, FXAnimationCreators::Creator creator) {
    FXAnimationCreators::Register(type, std::move(creator));
  }
};

}  // namespace Tillbrook::Game
