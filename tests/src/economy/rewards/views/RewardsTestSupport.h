#pragma once
// The reward views over the economy's modules, headless: the ledger and granters of the economy
// tests (a main queue in fast mode that keeps its currency actions), a dialogs module on the same
// application object, and the reward dialog templates registered from template data.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/AppManager.h"
#include "economy/rewards/views/RewardDialog.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "resources/AssetSource.h"
#include "resources/ObjectTemplate.h"
#include "src/economy/EconomyTestSupport.h"
#include "ui/framework/BaseDialog.h"
#include "ui/framework/DialogButton.h"
#include "ui/framework/DialogShadow.h"
#include "ui/framework/DialogsManager.h"

namespace RewardsTest {

namespace RM = Corvanta::Core::ResourceManagement;
using namespace Tillbrook::Game;

struct RewardsWorld {
  RewardsWorld() {
    AppManager::analyticsManager = Platform::SceneObject::HandleOf(economy.analytics);
    auto dialogsObject = Platform::SceneObject::Create("Dialogs", economy.root.get());
    dialogs = dialogsObject->AddComponent<DialogsManager>();
    auto shadowObject = Platform::SceneObject::Create("Shadow", dialogsObject.get());
    auto* shadow = shadowObject->AddComponent<DialogShadow>();
    shadow->background_ = Platform::SceneObject::HandleOf(shadowObject->AddComponent<Platform::Image>());
    shadowObject->AddComponent<Platform::Button>();
    shadow->button = Platform::SceneObject::HandleOf(shadowObject->AddComponent<DialogButton>());
    shadowObject->SetActive(false);
    auto inactive = Platform::SceneObject::Create("Inactive", dialogsObject.get());
    inactive->SetActive(false);
    dialogs->SetSnapshot(shadow);
    dialogs->SetInactiveDialogsContainer(inactive.get());
    AppManager::dialogsManager = Platform::SceneObject::HandleOf(dialogs);
    dialogs->StartRoutine(dialogs->Init());
    RM::ObjectTemplates::Clear();
    RewardDialogTemplates::RegisterAll();
  }
  ~RewardsWorld() {
    RM::ObjectTemplates::Clear();
    AppManager::ResetStatics();
  }

  // Makes a registered builder available as a dialog template with that data.
  void AddTemplate(const std::string& name, nlohmann::ordered_json data = nlohmann::ordered_json::object()) {
    auto templ = std::make_shared<RM::ObjectTemplate>();
    templ->name = name;
    templ->assetType = "Dialog";
    templ->builder = name;
    templ->SetData(std::move(data));
    dialogs->factory->AddAsset(name, RM::AssetLink<RM::ObjectTemplate>(std::make_shared<RM::EmbedAssetLink>(templ)));
  }

  void Step(int frames = 1) { economy.world.Step(frames); }
  // Frames until the current dialog has appeared (or the frames run out).
  BaseDialog* Shown(int frames = 120) {
    for (int i = 0; i < frames; ++i) {
      BaseDialog* d = dialogs->GetCurrentDialog();
      if (d && d->IsStarted() && !d->IsAppearing()) return d;
      Step();
    }
    return dialogs->GetCurrentDialog();
  }
  // Frames until no dialog is shown.
  bool Closed(int frames = 120) {
    for (int i = 0; i < frames && dialogs->GetCurrentDialog(); ++i) Step();
    return dialogs->GetCurrentDialog() == nullptr;
  }

  EconomyTest::EconomyWorld economy{1000};
  DialogsManager* dialogs = nullptr;
};

}  // namespace RewardsTest
