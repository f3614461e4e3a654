/*
 * Keeps the list of owned card backs and the one in use, and answers picture and text lookups from
 * the catalogue. Init takes the catalogue and the profile's model and repairs what does not fit;
 * until it has run, unlocked_ is empty and no stored back counts as owned. Changes are made in
 * unlocked_ and model_ and end in SaveModel, which hands them to the profile and raises
 * OnShirtsChanged.
 */
#include "game/cosmetics/CardShirtsManager.h"

#include <algorithm>

#include "data/RecordText.h"
#include "data/UserProfileData.h"
#include "platform/engine/Log.h"

namespace Tillbrook::Game {

namespace {
constexpr const char* kCardShirtsManagerArea = "CardShirts:";

// Returns a copy, so the result does not depend on the catalogue staying loaded. The fallback key
// is DEFAULT_ID, a separate value from the catalogue's DEFAULT_SHIRT, and a map that holds neither
// key gives none.
template <class Map, class Value>
std::optional<Value> FindOrFallback(const Map& map, const std::string& id) {
  if (const auto* v = map.Find(id)) return *v;
  if (const auto* v = map.Find(CardShirtsManager::DEFAULT_ID)) return *v;
  return std::nullopt;
}
}  // namespace

Platform::Routine CardShirtsManager::Init() {
  // A source that gives null leaves the present catalogue in place, so config_ is never null and
  // is used without a test everywhere else.
  if (configSource_)
    if (auto config = configSource_()) config_ = std::move(config);
  const auto profile = profile_ ? profile_() : nullptr;
  if (profile && profile->CardShirtsUserData && profile->CardShirtsUserData->_model)
    model_ = *profile->CardShirtsUserData->_model;
  // IsUnlocked searches the list being built, so repeats fall out and the first of each keeps its
  // place: a, b, a becomes a, b. Dropping a repeat does not by itself cause a save.
  unlocked_.clear();
  for (const auto& id : model_.unlockedShirts)
    if (!IsUnlocked(id)) unlocked_.push_back(id);
  bool changed = false;
  // Comes before the check of the current back, so that the default put on there is already owned.
  if (!IsUnlocked(config_->DEFAULT_SHIRT)) {
    unlocked_.push_back(config_->DEFAULT_SHIRT);
    changed = true;
  }
  // Play only puts on a back the player owns and the catalogue holds: any other current back is a
  // damaged or edited save, and the default back goes on instead (an empty catalogue, none loaded,
  // tells nothing).
  const auto& catalogue = config_->_cardShirtsMap;
  const bool known = catalogue.Count() == 0 || catalogue.ContainsKey(model_.currentShirtId);
  // With an empty catalogue known is true, which leaves ownership as the only test.
  if (!known || !IsUnlocked(model_.currentShirtId)) {
    Platform::Log::Error(kCardShirtsManagerArea, "the stored card back '" + TextExcerpt(model_.currentShirtId, 64) + "' is " +
                                                     (known ? "not owned" : "not in the catalogue") + "; the default back '" +
                                                     config_->DEFAULT_SHIRT + "' is put on");
    model_.currentShirtId = config_->DEFAULT_SHIRT;
    changed = true;
  }
  // Both repairs share this save, so listeners hear at most one OnShirtsChanged from Init.
  if (changed) SaveModel();
  if (!profile) Platform::Log::Error(kCardShirtsManagerArea, "no player profile; the card backs are not kept in this run");
  SetIsInitialized(true);
  co_return;
}

bool CardShirtsManager::IsUnlocked(const std::string& shirtId) const {
  return std::find(unlocked_.begin(), unlocked_.end(), shirtId) != unlocked_.end();
}

std::optional<CosmeticPicture> CardShirtsManager::GetShirtSprite(const std::string& shirtId) const {
  const auto data = GetShirtData(shirtId);
  return data ? std::optional<CosmeticPicture>(data->RewardIcon) : std::nullopt;
}

std::optional<CosmeticPicture> CardShirtsManager::GetShirtIconSprite(const std::string& shirtId) const {
  return FindOrFallback<CardShirtsSpriteMap, CosmeticPicture>(config_->_cardShirtsIconsMap, shirtId);
}

std::optional<CardShirtData> CardShirtsManager::GetShirtData(const std::string& shirtId) const {
  return FindOrFallback<CardShirtsSpriteMap1, CardShirtData>(config_->_cardShirtsMap, shirtId);
}

void CardShirtsManager::UnlockShirt(const std::string& shirtId) {
  if (shirtId.empty()) return;
  // The id must be in the list before the next call, because TrySetCurrentShirt refuses a back
  // that is not owned.
  if (!IsUnlocked(shirtId)) unlocked_.push_back(shirtId);
  TrySetCurrentShirt(shirtId);
  SaveModel();
}

bool CardShirtsManager::TrySetCurrentShirt(const std::string& shirtId) {
  if (!IsUnlocked(shirtId)) return false;
  model_.currentShirtId = shirtId;
  SaveModel();
  return true;
}

void CardShirtsManager::SaveModel() {
  // unlocked_ is the working list and the model's copy is refreshed only here, so a change to the
  // list reaches the profile through this method.
  model_.unlockedShirts = unlocked_;
  // Without a profile or its card-back record nothing is stored, yet the event below still goes
  // out, so the choice holds for this run. The model is assigned before Notify, so that a save
  // started by it finds the new state.
  if (const auto profile = profile_ ? profile_() : nullptr; profile && profile->CardShirtsUserData) {
    profile->CardShirtsUserData->_model = model_;
    profile->CardShirtsUserData->Notify();
  }
  OnShirtsChanged.Invoke();
}

}  // namespace Tillbrook::Game
