#pragma once
// The player's cosmetics: the name and avatar the player shows (leaderboards, duels, racing and the
// status views read them here), the icon of a rank by its position and of a catalogue item by its
// key. Its record keeps a copy of the card-back choice, filled once from the card-back record of an
// older save. Every change of the record is saved at once.
//
//   cosmetics.GetUserName();          // the social name while logged in without a name of one's own
//   cosmetics.SetCustomName("Ann");   // the customization dialog (saved at once)
//   cosmetics.GetRankIconByIndex(status.CurrentRank());
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/BaseAppModule.h"
#include "data/ProfileSubRecords.h"
#include "game/cosmetics/AvatarsConfig.h"
#include "game/cosmetics/CosmeticConfig.h"
#include "platform/engine/Event.h"

namespace Tillbrook::Game {

class UserProfileData;

class CosmeticManager : public Corvanta::Core::Structure::BaseAppModule {
 public:
  static constexpr const char* DEFAULT_ITEM_NAME = "Default";
  // customAvatarId of the social network's picture.
  static constexpr int32_t kSocialAvatarId = 1;
  // The default pictures' service; a picture is its path with the avatar's number.
  static constexpr const char* kDefaultAvatarHost = "https://avatars.tillbrook.game";

  void SetProfileSource(std::function<std::shared_ptr<UserProfileData>()> source) { profile_ = std::move(source); }
  void SetConfigSource(std::function<std::shared_ptr<CosmeticConfig>()> source) { configSource_ = std::move(source); }
  void SetAvatarsSource(std::function<std::shared_ptr<AvatarsConfig>()> source) { avatarsSource_ = std::move(source); }
  // Whether the player is logged in to the social network now.
  void SetLoginSource(std::function<bool()> source) { loggedIn_ = std::move(source); }
  void SetDependencies(std::vector<Corvanta::Core::Structure::IAppModule*> modules) { dependencies_ = std::move(modules); }
  std::vector<Corvanta::Core::Structure::IAppModule*> dependencies() const override { return dependencies_; }
  std::string ClassName() const override { return "CosmeticManager"; }
  // Makes the record of a profile without one, copies an older card-back record, takes the catalogue.
  Platform::Routine Init() override;

  // The profile's record; none without a profile.
  std::shared_ptr<CosmeticUserData> Data() const;
  // Copies the card-back record's owned list and choice into this record while it holds more
  // owned backs than this one (then saves); otherwise changes nothing.
  void TryConvertOldData();
  // Stores the name the player shows and saves it at once, so that a quit right after the edit
  // keeps it.
  void SetCustomName(const std::string& name);
  // Stores the avatar picture and saves it; false (nothing stored) when it is the one in use.
  bool SetCustomAvatar(int32_t avatarId);

  CosmeticType TypeByKey(const std::string& key) const;
  std::optional<CosmeticPicture> GetRewardIcon(CosmeticType type, const std::string& itemKey) const;
  std::optional<CosmeticPicture> GetRewardIcon(const std::string& itemKey) const {
    return GetRewardIcon(TypeByKey(itemKey), itemKey);
  }
  // The LBIcon of the rank at that position of the catalogue; none past its end.
  std::optional<CosmeticPicture> GetRankIconByIndex(int32_t index) const;
  std::string GetUserName() const;
  // The empty text for the social picture (the avatar view shows the network's picture then),
  // else the default picture's address.
  std::string GetUserAvatarLink() const;
  // The default picture of that number as this build draws it; none for an id not in the set.
  std::optional<CosmeticPicture> GetAvatarPicture(int32_t avatarId) const;
  const AvatarsConfig& Avatars() const { return *avatars_; }
  bool IsLoggedIn() const { return loggedIn_ && loggedIn_(); }

  // Raised after the name or the avatar changed.
  Platform::Event<> OnCosmeticsChanged;

 private:
  std::shared_ptr<UserProfileData> Profile() const { return profile_ ? profile_() : nullptr; }

  std::vector<Corvanta::Core::Structure::IAppModule*> dependencies_;
  std::function<std::shared_ptr<UserProfileData>()> profile_;
  std::function<std::shared_ptr<CosmeticConfig>()> configSource_;
  std::function<std::shared_ptr<AvatarsConfig>()> avatarsSource_;
  std::function<bool()> loggedIn_;
  std::shared_ptr<CosmeticConfig> config_ = std::make_shared<CosmeticConfig>();
  std::shared_ptr<AvatarsConfig> avatars_ = std::make_shared<AvatarsConfig>();
};

}  // namespace Tillbrook::Game
