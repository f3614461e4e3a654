#pragma once
// The card backs: which the player owns and which one the cards of a round wear, with the
// catalogue's pictures, icons and texts by id. A newly earned back is put on at once; every change
// of the record is saved at once.
//
//   shirts.UnlockShirt("meadow");        // a reward: owned and current
//   shirts.TrySetCurrentShirt("default"); // the shirts dialog: only an owned back
//   shirts.GetShirtSprite(shirts.GetCurrentShirtId());  // what the round draws
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/BaseAppModule.h"
#include "data/ProfileSubRecords.h"
#include "game/cosmetics/CardShirtsConfig.h"

namespace Tillbrook::Game {

class UserProfileData;

class CardShirtsManager : public Corvanta::Core::Structure::BaseAppModule {
 public:
  using Model = CardShirtsModel;
  // The entry pictures and data fall back to when an id is not in the catalogue.
  static constexpr const char* DEFAULT_ID = "standart";

  void SetProfileSource(std::function<std::shared_ptr<UserProfileData>()> source) { profile_ = std::move(source); }
  void SetConfigSource(std::function<std::shared_ptr<CardShirtsConfig>()> source) { configSource_ = std::move(source); }
  void SetDependencies(std::vector<Corvanta::Core::Structure::IAppModule*> modules) { dependencies_ = std::move(modules); }
  std::vector<Corvanta::Core::Structure::IAppModule*> dependencies() const override { return dependencies_; }
  std::string ClassName() const override { return "CardShirtsManager"; }
  // Takes the profile's model (a default one when it has none) and makes sure the default back is
  // owned and the current back is an owned one of the catalogue, saving only when either was not.
  Platform::Routine Init() override;

  const CardShirtsConfig& Config() const { return *config_; }
  std::string GetCurrentShirtId() const { return model_.currentShirtId; }
  // Every back of the catalogue in its order.
  std::vector<std::string> AllShirts() const { return config_->_cardShirtsMap.Keys(); }
  const std::vector<std::string>& UnlockedShirts() const { return unlocked_; }
  bool IsUnlocked(const std::string& shirtId) const;
  // The id's entry, else the "standart" entry, else none.
  std::optional<CosmeticPicture> GetShirtSprite(const std::string& shirtId) const;
  std::optional<CosmeticPicture> GetShirtIconSprite(const std::string& shirtId) const;
  std::optional<CardShirtData> GetShirtData(const std::string& shirtId) const;
  // Owns the id (when not yet) and puts it on.
  void UnlockShirt(const std::string& shirtId);
  // Puts on an owned back (true); a back not owned changes nothing (false).
  bool TrySetCurrentShirt(const std::string& shirtId);

  // Raised after the current back or the owned list changed.
  Platform::Event<> OnShirtsChanged;

 private:
  void SaveModel();

  std::vector<Corvanta::Core::Structure::IAppModule*> dependencies_;
  std::function<std::shared_ptr<UserProfileData>()> profile_;
  std::function<std::shared_ptr<CardShirtsConfig>()> configSource_;
  std::shared_ptr<CardShirtsConfig> config_ = std::make_shared<CardShirtsConfig>();
  Model model_;
  // The owned ids without repeats, in the order they were earned.
  std::vector<std::string> unlocked_;
};

}  // namespace Tillbrook::Game
