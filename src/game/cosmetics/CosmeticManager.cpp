/*
 * Serves the name, avatar and item icons the player shows. The profile is asked for through its
 * source whenever it is needed and is not kept here, while the two catalogues are taken once in
 * Init. Init then brings over card backs from the older record. The setters write the record, call
 * Notify and raise OnCosmeticsChanged, in that order, and do nothing without a record.
 */
#include "game/cosmetics/CosmeticManager.h"

#include <algorithm>

#include "data/UserProfileData.h"
#include "platform/engine/Log.h"

namespace Tillbrook::Game {

namespace {
constexpr const char* kArea = "Cosmetic:";
}  // namespace

Platform::Routine CosmeticManager::Init() {
  // As long as a source is unset or gives null, the default catalogue stays, so config_ and
  // avatars_ are never null.
  if (configSource_)
    if (auto config = configSource_()) config_ = std::move(config);
  if (avatarsSource_)
    if (auto avatars = avatarsSource_()) avatars_ = std::move(avatars);
  const auto profile = Profile();
  // Every profile is made with its record (and forwards the record's saves to the profile).
  if (!profile || !profile->CosmeticData)
    Platform::Log::Error(kArea, "no cosmetic record in the player profile; names and avatars are not kept in this run");
  else
    TryConvertOldData();
  SetIsInitialized(true);
  co_return;
}

std::shared_ptr<CosmeticUserData> CosmeticManager::Data() const {
  const auto profile = Profile();
  return profile ? profile->CosmeticData : nullptr;
}

void CosmeticManager::TryConvertOldData() {
  const auto profile = Profile();
  if (!profile || !profile->CosmeticData || !profile->CardShirtsUserData || !profile->CardShirtsUserData->_model) return;
  CosmeticUserData& record = *profile->CosmeticData;
  const CardShirtsModel& model = *profile->CardShirtsUserData->_model;
  // Only the counts are compared: 2 owned here against 3 there copies, while 3 against 3 leaves
  // the record alone, its current back included. When the older list has no repeats, a copy makes
  // this record at least as long, so a second call stops here.
  if (record.unlockedShirts.size() >= model.unlockedShirts.size()) return;
  // Merges instead of replacing: a record with b and a model with a, b, c give b, a, c.
  for (const auto& id : model.unlockedShirts)
    if (std::find(record.unlockedShirts.begin(), record.unlockedShirts.end(), id) == record.unlockedShirts.end())
      record.unlockedShirts.push_back(id);
  record.currentShirt = model.currentShirtId;
  record.Notify();
}

void CosmeticManager::SetCustomName(const std::string& name) {
  const auto record = Data();
  if (!record) return;
  // An empty name is stored too; GetUserName then shows the social name again while the player is
  // logged in and has one.
  record->customUserName = name;
  record->Notify();
  OnCosmeticsChanged.Invoke();
}

bool CosmeticManager::SetCustomAvatar(int32_t avatarId) {
  const auto record = Data();
  // False also stands for a missing record. The number is not looked up in the avatar list, which
  // does not hold the social number 1.
  if (!record || record->customAvatarId == avatarId) return false;
  record->customAvatarId = avatarId;
  record->Notify();
  OnCosmeticsChanged.Invoke();
  return true;
}

CosmeticType CosmeticManager::TypeByKey(const std::string& key) const {
  if (key == DEFAULT_ITEM_NAME) {
    Platform::Log::Error(kArea, "Asking wrong key: " + key);
    return CosmeticType::Shirt;
  }
  // The order decides for a key found in several lists: a frame wins over a rank, and a rank over
  // a card back. An unknown key also comes back as Shirt, so the result does not prove that the
  // item exists.
  if (config_->Frames.ContainsKey(key)) return CosmeticType::Frame;
  if (config_->Ranks.ContainsKey(key)) return CosmeticType::Rank;
  if (config_->Shirts.ContainsKey(key)) return CosmeticType::Shirt;
  Platform::Log::Error(kArea, "No such key in cosmetic: " + key);
  return CosmeticType::Shirt;
}

std::optional<CosmeticPicture> CosmeticManager::GetRewardIcon(CosmeticType type, const std::string& itemKey) const {
  // A key missing from its list ends at the common return with none. That also covers an unknown
  // key typed as Shirt by TypeByKey, since the card backs do not hold it either.
  switch (type) {
    case CosmeticType::Frame:
      if (const auto* e = config_->Frames.Find(itemKey)) return e->RewardIcon;
      break;
    case CosmeticType::Shirt:
      if (const auto* e = config_->Shirts.Find(itemKey)) return e->RewardIcon;
      break;
    case CosmeticType::Rank:
      if (const auto* e = config_->Ranks.Find(itemKey)) return e->RewardIcon;
      break;
  }
  return std::nullopt;
}

std::optional<CosmeticPicture> CosmeticManager::GetRankIconByIndex(int32_t index) const {
  // The sign is tested before the cast, which would turn -1 into a huge number. With 5 ranks, 0 to
  // 4 pass, so the iterator below stays inside the list.
  if (index < 0 || static_cast<size_t>(index) >= config_->Ranks.Count()) return std::nullopt;
  return (config_->Ranks.begin() + index)->second.LBIcon;
}

std::string CosmeticManager::GetUserName() const {
  const auto profile = Profile();
  if (!profile) return {};
  const std::string custom = profile->CosmeticData ? profile->CosmeticData->customUserName : std::string();
  // A name of the player's own wins over the social one. Logged out and without an own name, the
  // result is empty even when a social name is stored.
  if (IsLoggedIn() && !profile->socialUserName.empty() && custom.empty()) return profile->socialUserName;
  return custom;
}

std::string CosmeticManager::GetUserAvatarLink() const {
  const auto record = Data();
  // Without a record the number is 0, which gives a path ending in default_0.png; avatar 7 gives
  // default_7.png.
  const int32_t id = record ? record->customAvatarId : 0;
  if (id == kSocialAvatarId) return {};
  return std::string(kDefaultAvatarHost) + "/lm/pic/default/default_" + std::to_string(id) + ".png";
}

std::optional<CosmeticPicture> CosmeticManager::GetAvatarPicture(int32_t avatarId) const {
  if (const AvatarData* a = avatars_->Find(avatarId)) return a->Picture;
  return std::nullopt;
}

}  // namespace Tillbrook::Game
