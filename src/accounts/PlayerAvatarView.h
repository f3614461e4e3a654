#pragma once
// The avatar view that shows a player's picture wherever the game shows one: the leaderboard rows,
// the player's plate on the map, the customization dialog's social picture. Until a picture
// arrives, and for every player whose picture never does, the view shows a portrait of our own: a
// disc in a colour of the name with the name's first letter (or the picture its owner gives it).
// Pictures come through the avatar queue (accounts/PlayerAvatar.h): the view asks for its
// player's picture when it is given a record and gives the request up when it is given another one
// or destroyed.
//
// The run's pictures are one queue over one cache: the accounts module keeps them and downloads
// through its HTTP client; SetDefaultContext names them for every view of the run.
//
//   PlayerAvatar* avatar = PlayerAvatar::Build(parent, "Avatar", 84);
//   avatar->SetData(record, PlayerAvatar::DefaultContext);
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "accounts/PlayerAvatar.h"
#include "core/BaseComponent.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/RenderTypes.h"

namespace Platform {
class Image;
class TextLabel;
}  // namespace Platform

namespace Tillbrook::Game {

// Where the pictures are loaded from (the queue, the cache and the HTTP client of the game); none:
// the views keep their own portraits.
using AvatarContextSource = std::function<AvatarLoader::Context()>;

class PlayerAvatar : public Corvanta::Core::Structure::BaseComponent {
 public:
  Platform::Handle<Platform::Image> _standBy, _picture;
  Platform::Handle<Platform::TextLabel> _initial;
  // The country's flag and the rank icon at the picture's foot (each may be absent from a view):
  // the flag shows the country's letters on its plate, hidden without a country code; the rank its
  // icon from the cosmetics' catalogue, hidden for no rank or a rank past the catalogue's end.
  Platform::Handle<Platform::Image> _flag, _rank;
  Platform::Handle<Platform::TextLabel> _flagText, _rankText;

  // A round view of the given side under parent: the portrait, its letter and the picture over it.
  static PlayerAvatar* Build(Platform::SceneObject& parent, const std::string& name, float side);
  // The parts of a round view of that side on `avatarObject`, into `view`.
  static void BuildParts(PlayerAvatar& view, Platform::SceneObject& avatarObject, float side);

  // The run's pictures, as the accounts module keeps them (none before it starts, and in tests
  // that build views alone).
  static void SetDefaultContext(AvatarContextSource source);
  static AvatarLoader::Context DefaultContext();

  // Our own portrait of a name: its colour and its letter.
  static Platform::Color StandByColor(const std::string& name);
  static std::string Initial(const std::string& name);

  // Shows the portrait of the data's name, its flag and its rank, and asks the queue for the picture
  // (none: portrait only).
  virtual void SetData(const PlayerAvatarData& data, const AvatarContextSource& source);
  // Gives a waiting request up (the queue moves on) and lets the picture go.
  void Clear();
  bool HasPicture() const { return !texture_.empty(); }
  bool IsWaiting() const { return loader_ && loader_->IsWaiting(); }
  const PlayerAvatarData& data() const { return data_; }
  std::string ClassName() const override { return "PlayerAvatar"; }

 protected:
  void OnDestroy() override { Clear(); }

 private:
  void ShowPicture(const std::string& bytes);
  void ShowFlag();
  void ShowRank(const AvatarLoader::Context& context);
  std::shared_ptr<AvatarLoader> loader_;
  std::string texture_;
  PlayerAvatarData data_;
};

// The avatar with the player's name under it: the name's first word, cut to `trimNameSymbols`
// letters followed by "..." when it has that many or more.
class PlayerAvatarWithName : public PlayerAvatar {
 public:
  int32_t trimNameSymbols = 5;
  Platform::Handle<Platform::TextLabel> _userName;
  static PlayerAvatarWithName* Build(Platform::SceneObject& parent, const std::string& name, float side);
  void SetData(const PlayerAvatarData& data, const AvatarContextSource& source) override;
  std::string ClassName() const override { return "PlayerAvatarWithName"; }
};

// The same name in several places of one view (a plate that shows it twice, in two styles).
class PlayerAvatarWithMultipleNames : public PlayerAvatar {
 public:
  int32_t trimNameSymbols = 5;
  std::vector<Platform::Handle<Platform::TextLabel>> _userNames;
  void SetData(const PlayerAvatarData& data, const AvatarContextSource& source) override;
  std::string ClassName() const override { return "PlayerAvatarWithMultipleNames"; }
};

}  // namespace Tillbrook::Game
