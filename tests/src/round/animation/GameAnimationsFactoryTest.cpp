// The dialog-only factory and the asset factory of the screen's effect objects.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "resources/AssetSource.h"
#include "round/animation/GameAnimationsFactory.h"
#include "ui/views/DummyAnimation.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {
namespace {

namespace RM = Corvanta::Core::ResourceManagement;

// Registers a builder under the name and wraps a template that refers to it in an embedded link,
// so that creating the view yields a plain scene object of that name. The builder captures the
// name by value because the registry keeps it after this function has returned.
RM::AssetLink<RM::ObjectTemplate> Link(const std::string& name) {
  RM::ObjectTemplates::Register("GameHUD", name, [name](const RM::ObjectTemplate&, Platform::SceneObject* parent) {
    return Platform::SceneObject::Create(name, parent);
  });
  auto templ = std::make_shared<RM::ObjectTemplate>();
  templ->name = name;
  templ->assetType = "GameHUD";
  // Has to match the name registered above, as it is how the template finds its builder.
  templ->builder = name;
  templ->SetData(nlohmann::ordered_json::object());
  return RM::AssetLink<RM::ObjectTemplate>(std::make_shared<RM::EmbedAssetLink>(templ));
}

// Balloon was added but is not one of the factory's objects, and FlyingHarvestIcon was not added
// at all: both give null.
TEST(GameAnimationsFactoryTest, KeepsOnlyTheThreeEffectObjects) {
  Platform::Engine engine;
  GameAnimationsFactory factory;
  factory.AddAsset("FlyingKey", Link("FlyingKey"));
  factory.AddAsset("Net", Link("Net"));
  factory.AddAsset("Balloon", Link("Balloon"));
  auto container = Platform::SceneObject::Create("overlay");
  auto key = factory.CreateView("FlyingKey", container.get());
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->parent(), container.get());
  EXPECT_EQ(factory.CreateView("Balloon", container.get()), nullptr);
  EXPECT_EQ(factory.CreateView("FlyingHarvestIcon", container.get()), nullptr);
  EXPECT_EQ(factory.AssetType(), "GameHUD");
  // The registry is static, so the builders would otherwise stay for later tests.
  RM::ObjectTemplates::Clear();
}

// An effect other than a dialog gets a dummy and a warning that names its type. An overlay step
// gets a dummy as well.
TEST(AppManagerAnimationFactoryTest, WarnsForEffectsWithoutADialog) {
  Platform::LogCapture capture;
  AppManagerAnimationFactory factory;
  auto a = factory.CreateAnimationByAction(std::make_shared<FXAction>(std::any(), "FINAL_WIN_ANIMATION"));
  EXPECT_NE(dynamic_cast<DummyAnimation*>(a.get()), nullptr);
  EXPECT_TRUE(capture.Contains("AppManagerAnimationFactory :: no action found for type : FINAL_WIN_ANIMATION"));
  auto dialog = factory.CreateAnimationByAction(std::make_shared<FXAction>(std::any(), FXAction::SHOW_DIALOG));
  EXPECT_EQ(dialog->ClassName(), "ShowDialogAnimation");
  auto other = factory.CreateAnimationByAction(std::make_shared<OverlayAction>(std::any(), "ANY"));
  EXPECT_NE(dynamic_cast<DummyAnimation*>(other.get()), nullptr);
}

}  // namespace
}  // namespace Tillbrook::Game
