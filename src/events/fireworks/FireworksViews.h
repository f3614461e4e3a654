#pragma once
// The fireworks as the player sees them: on the map a badge with three rockets, lit as many as the
// player holds; in a level the box of fireworks that comes up at the first launch, and each firework
// flying from it to its card and bursting there. Everything is drawn in code.
#include <cstdint>
#include <memory>
#include <string>

#include "liveops/presenters/EventBadges.h"
#include "platform/engine/Math.h"
#include "ui/components/Badges.h"

namespace Platform {
class SceneObject;
class TextLabel;
}  // namespace Platform

namespace Tillbrook::Game {

class FireworksManager;

// The badge's clips by the count before and after.
struct FireworksBadgeAnimationController {
  static constexpr const char* IDLE = "Idle";
  static constexpr const char* UPGRADE_0_1 = "Upgrade_0_1";
  static constexpr const char* UPGRADE_1_2 = "Upgrade_1_2";
  static constexpr const char* UPGRADE_2_3 = "Upgrade_2_3";
  static constexpr const char* RESET_CLIP = "Reset";
  static constexpr const char* STATE_ = "STATE_";
  static std::string StateClip(int32_t n) { return STATE_ + std::to_string(n); }
  // "Reset" for a drop, the state clip for no change, else the upgrade into `current`.
  static std::string GetClipByProgress(int32_t previous, int32_t current);
};

// The flight clip of a launch by where its card lies from the field's middle.
struct FireworksView {
  static constexpr const char* FLY_LEFT_TOP = "FLY_LEFT_TOP";
  static constexpr const char* FLY_RIGHT_TOP = "FLY_RIGHT_TOP";
  static constexpr const char* FLY_LEFT_DOWN = "FLY_LEFT_DOWN";
  static constexpr const char* FLY_RIGHT_DOWN = "FLY_RIGHT_DOWN";
  static constexpr const char* EXPLODE = "Explode";
  static const char* GetSegmentAnimation(float x, float y);
};

class FireworksBadge : public BaseEventBadgeWithSign {
 public:
  static constexpr const char* kTemplate = "FireworksBadge";
  static std::shared_ptr<Platform::SceneObject> Build(Platform::SceneObject* parent);
  // Lights the rockets of the count; `clip` is the badge's step as it plays it.
  void SetState(int32_t count, const std::string& clip);
  int32_t ShownCount() const { return shown_; }
  const std::string& LastClip() const { return clip_; }
  void UpdateSign() override {}
  std::string ClassName() const override { return "FireworksBadge"; }

  Platform::Handle<Platform::SceneObject> _rockets[3];
  Platform::Handle<Platform::TextLabel> _countText;

 private:
  int32_t shown_ = -1;
  std::string clip_;
};

class FireworksEventBadgeContainer : public BaseCalendarEventBadgeContainer {
 public:
  static constexpr const char* kSlotName = "fireworksEventBadgeContainer";
  void Init(const std::shared_ptr<FireworksManager>& manager, TimeManager* timeManager);
  using BaseCalendarEventBadgeContainer::Init;
  FireworksBadge* FireworksBadgeView() const;
  std::string ClassName() const override { return "FireworksEventBadgeContainer"; }

 protected:
  void InitBadge() override;

 private:
  std::weak_ptr<FireworksManager> manager_;
  MetaGameEventBadgeFactory badges_;
};

// The names of the round's fireworks objects (under the round's top overlay).
namespace FireworksRoundViews {
inline constexpr const char* kBox = "FireworksBox";
inline constexpr const char* kRocket = "FireworksRocket";
}  // namespace FireworksRoundViews

}  // namespace Tillbrook::Game
