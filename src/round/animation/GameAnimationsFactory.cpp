/*
 * Maps an action to an animation by its exact class and type, with a dummy as the last resort, and
 * copies templates for a fixed set of names. The two factories share no state; a template's link
 * has to be added before CreateView can find it.
 */
#include "round/animation/GameAnimationsFactory.h"

#include <algorithm>
#include <cstring>

#include "platform/engine/Log.h"
#include "ui/framework/DialogAnimations.h"
#include "ui/views/DummyAnimation.h"
#include "ui/views/FXAction.h"
#include "ui/views/FXAnimationCreators.h"

namespace Tillbrook::Game {

AnimationPtr AppManagerAnimationFactory::CreateAnimationByAction(const BaseAction::ActionPtr& action) {
  // The exact class counts: an action of a class derived from FXAction skips this block and gets
  // the dummy without a warning.
  if (action && typeid(*action) == typeid(FXAction)) {
    if (action->type == FXAction::SHOW_DIALOG) {
      const auto* data = action->DataAs<ShowDialogAnimation::Data>();
      return std::make_shared<ShowDialogAnimation>(data ? *data : ShowDialogAnimation::Data{});
    }
    if (auto registered = FXAnimationCreators::Create(action)) return registered;
    Platform::Log::Warning("AppManagerAnimationFactory",
                           "AppManagerAnimationFactory :: no action found for type : " + action->type);
  }
  return std::make_shared<DummyAnimation>();
}

void GameAnimationsFactory::AddAsset(
    const std::string& key,
    const Corvanta::Core::ResourceManagement::AssetLink<Corvanta::Core::ResourceManagement::ObjectTemplate>& link) {
  // Names are compared by text, and a key outside the list is dropped silently.
  if (std::none_of(assets.begin(), assets.end(), [&](const char* name) { return key == name; })) return;
  MapFactory::AddAsset(key, link);
}

std::shared_ptr<Platform::SceneObject> GameAnimationsFactory::CreateView(const std::string& name,
                                                                         Platform::SceneObject* container) const {
  auto templ = Get(name);
  if (!templ) return nullptr;
  return templ->Instantiate(container);
}

}  // namespace Tillbrook::Game
