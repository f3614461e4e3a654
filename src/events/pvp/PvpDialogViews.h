#pragma once
// The pieces the duel dialogs are made of, each drawn in code: a player's card (the game's avatar
// view with the name), the two-player block of a search, the start cover a search plays inside the
// duel dialog, the lost-connection pop-up, the duel chest that grows with the stars of a result, the
// duel board's row with its place plates, and the look helpers the dialogs' templates share.
//
// The cover and the chest are driven by names as the dialogs ask for them: the cover plays
// "Looking", "TutorialLooking", "OpponentFound" and "CancelLooking"; the chest takes the level
// triggers "ToNextLevel1".., "OpenLevel1".., "SkipTo1".. with their level.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "accounts/PlayerAvatar.h"
#include "accounts/PlayerAvatarView.h"
#include "core/BaseComponent.h"
#include "liveops/kits/leaderboards/LeaderboardListView.h"
#include "platform/anim/Ease.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "ui/framework/LoadingScreenCover.h"

namespace Platform {
class ClipAsset;
class ClipPlayer;
class Image;
class TextLabel;
}  // namespace Platform

namespace Tillbrook::Game {

class DialogButton;

// The two players of a duel side by side; the opponent's part shows once an opponent is known.
class PvpPlayersBlock : public Corvanta::Core::Structure::BaseComponent {
 public:
  Platform::Handle<Platform::SceneObject> Player, Opponent, PvpIcon;
  Platform::Handle<Platform::TextLabel> HeaderTextField;
  std::string ClassName() const override { return "PvpPlayersBlock"; }
};

// How the start cover's portraits fly to the duel's HUD.
struct PvpAvatarAnimationConfig {
  float DelayStart = 0.1f;
  float Duration = 0.45f;
  Platform::Ease Ease = Platform::Ease::InOutSine;
};

// The start cover: inside the duel dialog it stays over the dialog from the search's start until the
// duel's screen comes or the search is cancelled; as a panel of the loading cover it takes over the
// dialog's two players and, when the duel's screen is there, flies them onto the HUD's plates.
class LoadingScreenPvpStartCoverComponent : public LoadingScreenCoverComponent {
 public:
  static constexpr const char* LOOKING = "Looking";
  static constexpr const char* TUTORIAL_LOOKING = "TutorialLooking";
  static constexpr const char* OPPONENT_FOUND = "OpponentFound";
  static constexpr const char* CANCEL_LOOKING = "CancelLooking";

  Platform::Handle<Platform::ClipPlayer> _animation;
  Platform::Handle<Platform::TextLabel> _header;
  Platform::Handle<PvpPlayersBlock> _playersBlock;
  Platform::Handle<Platform::SceneObject> _playerBlockContainer;
  PvpAvatarAnimationConfig _animationConfig;
  // Where the portraits land: the duel HUD's plates of the player and of the opponent (none: no
  // duel screen, the portraits go with the cover).
  std::function<std::pair<Platform::SceneObject*, Platform::SceneObject*>()> hudAvatars;

  // Activates the cover and plays the clip.
  void ShowAnimation(const std::string& clip);
  // The same, ending with the clip.
  Platform::Routine ShowRoutineAnimation(std::string clip);
  // Takes the block's two players and its sign under this cover's container, where they are on the
  // screen, and its header's text.
  void SetPlayersBlock(PvpPlayersBlock* block);
  // Flies the players onto the HUD's plates while the cover goes; they are gone once they landed.
  Platform::Routine Hide(std::function<void()> callback) override;
  const std::string& LastClip() const { return lastClip_; }
  std::string ClassName() const override { return "LoadingScreenPvpStartCoverComponent"; }

 private:
  std::string lastClip_;
  // The players and the sign taken over: they outlive the dialog's block.
  Platform::Handle<Platform::SceneObject> player_, opponent_, sign_;
};

// The pop-up inside the duel dialog that says the search found no connection.
class PvpConnectionPopup : public Corvanta::Core::Structure::BaseComponent {
 public:
  Platform::Handle<Platform::ClipPlayer> _animation;
  std::vector<Platform::Handle<Platform::ClipPlayer>> _mainParts;
  Platform::Routine ShowLostConnectionPopup();
  Platform::Routine CloseLosConnectionPopup();
  std::string ClassName() const override { return "PvpConnectionPopup"; }
};

// The duel's chest: it grows a level with each star the winner reaches and opens at the end.
class PvpChest : public Corvanta::Core::Structure::BaseComponent {
 public:
  static constexpr int32_t kLevels = 5;
  Platform::Handle<Platform::SceneObject> _box, _lid, _glow;
  Platform::Handle<Platform::TextLabel> _levelText;

  // "Appear" at a level.
  void ShowAnimation(const std::string& clip, int32_t level);
  // A level trigger: grows to the level ("ToNextLevel..."), opens at it ("OpenLevel...").
  void SetTrigger(const std::string& trigger, int32_t level);
  // Straight to the end pose of a level ("SkipTo...": opened).
  void SkipAnimationTo(const std::string& trigger, int32_t level);
  int32_t Level() const { return level_; }
  bool IsOpen() const { return open_; }
  const std::string& LastTrigger() const { return lastTrigger_; }
  std::string ClassName() const override { return "PvpChest"; }

 private:
  void Pose(int32_t level, bool open);
  Platform::Vector3 lidHome_{};
  bool lidHomeSet_ = false;
  int32_t level_ = 0;
  bool open_ = false;
  std::string lastTrigger_;
};

// The duel board's row: a plate of its own for each of the top places (the first for place 1), the
// player's or the opponents' plate for the others.
class PvPLeaderboardScrollItemView : public LeaderboardScrollItemView {
 public:
  std::vector<Platform::Handle<Platform::Image>> _placeBackgrounds;
  Platform::Handle<Platform::Image> _defaultPlaceBackgroundPlayer, _defaultPlaceBackgroundOpponent;

  static std::shared_ptr<Platform::SceneObject> Build(Platform::SceneObject& content, float width, float height);
  void SetData(const LeaderboardItemData& data, const AvatarContextSource& avatars) override;
  // Which plate shows: the number of the place's plate (1-based), 0 for a default one.
  int32_t ShownPlaceBackground() const;
  // Where a row's chest flies from (its reward box).
  Platform::SceneObject* GetSpawnPointByChestNumber(int32_t chestNumber) const;
  std::string ClassName() const override { return "PvPLeaderboardScrollItemView"; }

 private:
  Platform::Handle<Platform::Image> _lastActivePlaceBackground;
};

// The looks the duel dialogs' templates share.
namespace PvpLooks {
inline constexpr Platform::Color kInk{0.18f, 0.2f, 0.36f, 1};
inline constexpr Platform::Color kPanel{0.93f, 0.95f, 1.0f, 1};
inline constexpr Platform::Color kFrame{0.2f, 0.27f, 0.55f, 1};
inline constexpr Platform::Color kGo{0.36f, 0.69f, 0.26f, 1};
inline constexpr Platform::Color kBlue{0.23f, 0.47f, 0.85f, 1};
inline constexpr Platform::Color kRed{0.82f, 0.22f, 0.24f, 1};
inline constexpr Platform::Color kGold{0.98f, 0.76f, 0.2f, 1};
inline constexpr Platform::Color kWhite{1, 1, 1, 1};
// A clip that fades the object's canvas group from `from` to `to` and scales it, ending with the
// label ANIMATION_COMPLETED.
std::shared_ptr<Platform::ClipAsset> Clip(const std::string& name, float seconds, float from, float to, float scaleFrom = 1,
                                          float scaleTo = 1, bool loop = false);
// A part of a dialog with the clips "Appear", "Disappear" and "Hide".
Platform::ClipPlayer* MainPart(Platform::SceneObject& o);
// A text at (x, y) of its parent, letting taps through.
Platform::TextLabel* Text(Platform::SceneObject& parent, const std::string& name, float x, float y, float w, float h, float size,
                          bool bold, Platform::Color ink = kInk);
// A dialog button at (x, y) reporting `action`, captioned with the text of `captionKey`.
DialogButton* Button(Platform::SceneObject& parent, const std::string& action, const std::string& captionKey, float x, float y,
                     float w, float h, Platform::Color color, float fontSize = 40);
// A square close button ("X") reporting `action`.
DialogButton* CloseButton(Platform::SceneObject& parent, const std::string& action, float x, float y, float side);
// A plate of the pop-ups inside a dialog: a panel with its clips, inactive.
std::shared_ptr<Platform::SceneObject> Popup(Platform::SceneObject& parent, const std::string& name, float w, float h,
                                             Platform::ClipPlayer** clips);
// A player's card under the parent, in a box of w x h: the game's avatar view with the player's
// name under the picture (its flag and rank marks at the picture's foot). The duel's board holds
// the views that show a name in several places; the result's cards show it once.
PlayerAvatarWithMultipleNames* Card(Platform::SceneObject& parent, const std::string& name, float x, float y, float w, float h,
                                    bool player);
PlayerAvatarWithName* NamedCard(Platform::SceneObject& parent, const std::string& name, float x, float y, float w, float h,
                                bool player);
// Shows the player on a card; the picture comes through the avatar queue when the player has one.
void ShowPlayer(PlayerAvatar* card, const PlayerAvatarData& data);
// The name a card shows (empty without a card or a name label).
std::string ShownName(const PlayerAvatarWithMultipleNames* card);
std::string ShownName(const PlayerAvatarWithName* card);
// A coin drawn as a gold disc with a rim.
std::shared_ptr<Platform::SceneObject> Coin(Platform::SceneObject& parent, float x, float y, float side);
// A star, lit or not.
Platform::Image* Star(Platform::SceneObject& parent, const std::string& name, float x, float y, float side, bool lit);
}  // namespace PvpLooks

}  // namespace Tillbrook::Game
