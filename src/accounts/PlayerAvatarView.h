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

  // A round view of the given side under parent: the portrait, its letter and the picture over it.
  static PlayerAvatar* Build(Platform::SceneObject& parent, const std::string& name, float side);

  // The run's pictures, as the accounts module keeps them (none before it starts, and in tests
  // that build views alone).
  static void SetDefaultContext(AvatarContextSource source);
  static AvatarLoader::Context DefaultContext();

  // Our own portrait of a name: its colour and its letter.
  static Platform::Color StandByColor(const std::string& name);
  static std::string Initial(const std::string& name);

  // Shows the portrait of the data's name and asks the queue for the picture (none: portrait only).
  void SetData(const PlayerAvatarData& data, const AvatarContextSource& source);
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
  std::shared_ptr<AvatarLoader> loader_;
  std::string texture_;
  PlayerAvatarData data_;
};

}  // namespace Tillbrook::Game
