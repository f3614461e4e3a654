#pragma once
// The panel's tools over a stand-in profile and map records, with the options a test sets up:
// what the admin module tests drive.
#include <functional>
#include <memory>
#include <vector>

#include "admin/AdminTools.h"
#include "data/MapRecords.h"
#include "data/UserProfileData.h"
#include "platform/engine/SceneObject.h"
#include "src/core/AppTestSupport.h"

namespace Tillbrook::Game {

struct ModulesWorld : AppTest::World {
  explicit ModulesWorld(const std::function<void(AdminToolsOptions&)>& setUp = nullptr) {
    root = Platform::SceneObject::Create("Root");
    AdminToolsOptions o;
    o.live = true;
    o.services.profile = [this] { return profile; };
    o.services.maps = [this] { return maps; };
    o.services.isOnMap = [] { return false; };
    if (setUp) setUp(o);
    tools = std::make_unique<AdminTools>(engine, *root, std::move(o));
  }
  ~ModulesWorld() {
    tools.reset();
    root.reset();
  }
  std::shared_ptr<Platform::SceneObject> root;
  std::shared_ptr<UserProfileData> profile = std::make_shared<UserProfileData>();
  std::vector<std::shared_ptr<UserLevelMapData>> maps;
  std::unique_ptr<AdminTools> tools;
};

}  // namespace Tillbrook::Game
