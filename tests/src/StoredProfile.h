#pragma once
// The player's profile stored in a real preferences file, loaded and linked as the data module
// does: the killed-process tests write it before a child runs, the child and the test read it back.
#include <filesystem>
#include <memory>
#include <utility>

#include "data/DataStorage.h"
#include "data/PreferencesDataProxy.h"
#include "data/UserProfileData.h"
#include "platform/storage/Prefs.h"

namespace ChildRuns {

struct StoredProfile {
  std::shared_ptr<Platform::Prefs> prefs;
  std::shared_ptr<Tillbrook::Game::PreferencesDataProxy> proxy;
  std::unique_ptr<Tillbrook::Game::DataStorage<Tillbrook::Game::UserProfileData>> storage;
  // None when the file could not be opened or holds no profile.
  std::shared_ptr<Tillbrook::Game::UserProfileData> profile;

  explicit StoredProfile(const std::filesystem::path& file) {
    using namespace Tillbrook::Game;
    auto opened = Platform::Prefs::Open(file);
    if (!opened.ok()) return;
    prefs = std::shared_ptr<Platform::Prefs>(std::move(*opened));
    proxy = std::make_shared<PreferencesDataProxy>(prefs, true);
    storage = std::make_unique<DataStorage<UserProfileData>>("UserProfile", proxy, false);
    proxy->Load<UserProfileData>(
        "UserProfile", [&](ItemMap<UserProfileData> items) { storage->SetItems(std::move(items)); }, true);
    profile = storage->Get(1, false);
    if (profile) profile->InjectData(std::make_shared<ProfileData>());
  }
  // Keeps a profile made elsewhere, written at once.
  void Keep(std::shared_ptr<Tillbrook::Game::UserProfileData> p) {
    p->Id = 1;
    p->Unsubscribe();
    storage->Set(p, 0, false);
    p->Notify();
    profile = std::move(p);
  }
};

}  // namespace ChildRuns
