#pragma once
// The player status's badge on the map's HUD: the player's picture with the status level's mark over
// its corner, the rank's name and icon and an XP bar with its "cur / span" text. It plays pending XP into the bar (PlayProgress)
// and reports taps.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "accounts/PlayerAvatarView.h"
#include "core/BaseComponent.h"
#include "economy/rewards/views/RewardViewItem.h"
#include "platform/engine/Event.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"

namespace Platform {
class ClipPlayer;
class Image;
class TextLabel;
class RectTransform;
}  // namespace Platform

namespace Tillbrook::Game {

class PlayerStatusBadge : public Corvanta::Core::Structure::BaseComponent {
 public:
  static constexpr const char* kObjectName = "PlayerStatusBadge";
  static constexpr float kBarWidth = 280;
  static constexpr const char* ENLARGE = "Enlarge";
  static constexpr const char* SHRINK = "Shrink";
  static constexpr float kEnlargedScale = 1.12f;
  static constexpr float kAvatarSide = 100;
  // The size the player's picture is asked at.
  static constexpr int32_t kPictureSize = 162;

  // The badge at the HUD's top left, under the coin counter and the menu button.
  static PlayerStatusBadge* Build(Platform::SceneObject& hudRoot);
  std::string ClassName() const override { return "PlayerStatusBadge"; }

  // The shown level with curXp of maxXp XP gathered in it; at the top level the bar is full and
  // without text.
  void SetData(int32_t level, int32_t curXp, int32_t maxXp, bool isMaxLevel, const std::string& rankName);
  // The rank's icon beside its name; none hides it.
  void SetRankIcon(const std::optional<RewardSprite>& icon);
  // The player's picture on the left, the level's mark over its corner; a record like the shown one
  // asks for nothing again.
  void SetAvatar(const PlayerAvatarData& avatar);
  PlayerAvatar* avatar() const { return avatar_.get(); }
  bool RankIconShown() const;
  // The badge swells ("Enlarge"), the bar fills from curXp by pending over `seconds`, the badge
  // settles ("Shrink"), then onComplete(pending) runs.
  Platform::Routine ShowProgressAnimation(int32_t curXp, int32_t maxXp, int32_t pending, float seconds,
                                          std::function<void(int32_t)> onComplete);

  std::string LevelText() const;
  std::string ProgressText() const;
  float BarShare() const { return share_; }
  Platform::Event<> OnClick;

 private:
  void SetBar(float share, const std::string& text);
  Platform::Handle<Platform::TextLabel> level_;
  Platform::Handle<Platform::TextLabel> rank_;
  Platform::Handle<Platform::Image> rankIcon_;
  Platform::Handle<Platform::TextLabel> rankGlyph_;
  Platform::Handle<Platform::TextLabel> progress_;
  Platform::Handle<Platform::RectTransform> fill_;
  Platform::Handle<Platform::ClipPlayer> additionalAnimation_;
  Platform::Handle<PlayerAvatar> avatar_;
  Platform::Subscription click_;
  float share_ = 0;
};

}  // namespace Tillbrook::Game
