#pragma once
// The level map's HUD, drawn over the map: the coins counter (shown from the profile, moved by the
// map's coin queue as the ledger reports changes), the play button, one slot (badge container) per
// sale and live-ops feature, which stays empty until its feature runs, and the hiding manager that
// hides the HUD while dialogs show. The buttons and badges are locked while the map plays its
// entry and unlocked by a timed step queued behind it.
//
// BaseMapHUD is the part every map-like screen shares; GUILevelMapHUD the level map's; the map
// screen's own is RadevoLevelMapHUD.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/BaseComponent.h"
#include "economy/views/CoinCounters.h"
#include "platform/engine/SceneObject.h"

#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "ui/components/Badges.h"
#include "ui/framework/UIHideManager.h"

namespace Tillbrook::Game {

class AccountantManager;
class ActionManager;
class ActiveBoosterContainer;
class BaseBadgeContainer;
class UIHideComponent;
class UIHideManager;
class UserProfileData;

class BaseMapHUD : public Corvanta::Core::Structure::BaseComponent {
 public:
  std::string ClassName() const override { return "BaseMapHUD"; }

  Platform::Handle<UIHideManager> uiHideManager_;
  Platform::Handle<GUICoinsCounterManager> coinsCounter;
  Platform::Handle<Platform::SceneObject> Overlay;

  UIHideManager* GetUIHideManager() const;
  // The counter shows the profile's coins and follows the ledger's changes.
  void InjectInto(std::shared_ptr<UserProfileData> profile, ActionManager* actionManager, AccountantManager* ledger);
  void Hide();
  void Show();
  void ForceHideUI(const std::string& dialogName);
  void ShowUI(const std::string& dialogName, bool show);
  void AddComponentsToHide(const std::vector<UIHideComponent*>& components);
  void RemoveComponentsToHide(const std::vector<UIHideComponent*>& components);
  void HideUIByDefault();
  virtual void Destroy();

 protected:
  ActionManager* actionManager_ = nullptr;
};

class GUILevelMapHUD : public BaseMapHUD {
 public:
  std::string ClassName() const override { return "GUILevelMapHUD"; }

  // The badge slots, by the HUD's field names, in the order they are bound.
  static const std::vector<std::string>& BadgeContainerNames();
  // A feature's own kind of slot for one of the names (the piggy bank's), made on the slot's object
  // when a HUD is built; every other slot is a plain one.
  using BadgeContainerMaker = std::function<BaseBadgeContainer*(Platform::SceneObject& slot)>;
  static void SetBadgeContainerMaker(const std::string& fieldName, BadgeContainerMaker maker);
  // The usual maker: the slot named fieldName holds the feature's own Container.
  template <class Container>
  static void DeclareBadgeSlot(const std::string& fieldName) {
    SetBadgeContainerMaker(fieldName,
                           [](Platform::SceneObject& slot) -> BaseBadgeContainer* { return slot.AddComponent<Container>(); });
  }
  // A feature's slot on a built HUD, typed: null without a HUD, or when the slot holds another kind.
  template <class Container>
  static Container* BadgeSlot(const GUILevelMapHUD* hud, const std::string& fieldName) {
    return hud ? dynamic_cast<Container*>(hud->GetBadgeContainer(fieldName)) : nullptr;
  }
  template <class Container>
  static Container* BadgeSlot(Platform::SceneObject* hudObject, const std::string& fieldName) {
    return BadgeSlot<Container>(hudObject ? hudObject->GetComponent<GUILevelMapHUD>() : nullptr, fieldName);
  }

  std::vector<Platform::Handle<Platform::Button>> playButtons;
  // The badge of the booster whose time period ends first (empty while none runs).
  Platform::Handle<ActiveBoosterContainer> activeBoosterContainer;

  virtual void InjectInto(std::shared_ptr<UserProfileData> profile, ActionManager* actionManager, AccountantManager* ledger);
  BaseBadgeContainer* GetBadgeContainer(const std::string& fieldName) const;
  // A feature's container that stands elsewhere on the map (the master league's on its glade) takes
  // the slot's name, so that everything that asks the HUD for the slot finds it; answers the one it
  // replaced, which the feature gives back when it goes. Only the column's own slots are laid out.
  BaseBadgeContainer* RebindBadgeContainer(const std::string& fieldName, BaseBadgeContainer* container);
  // The badges shown stand in one column from its top, in the order of BadgeContainerNames, a
  // badge's height and a gap apart, and a badge that goes closes its gap: no feature picks a place
  // of its own, so two badges never stand on each other. A column that is full goes on to the left.
  // The column is laid out again only when the set of badges shown changes, so a map at rest moves
  // nothing.
  static constexpr float kColumnTop = 210;
  static constexpr float kBadgeStep = 130;
  static constexpr int32_t kBadgesPerColumn = 9;
  // From the middle of the column's first row down to just above the daily gift's button at the foot
  // of the right side: a column longer than that room stands its badges closer and draws them
  // smaller, so that its last badge ends there.
  static constexpr float kColumnRoom = 895;
  static constexpr float kBadgeSide = 120;
  // The step between two rows of a column of `rows` badges (a badge's scale is its part of the full step).
  static float ColumnStep(size_t rows);
  // The slots shown now, top first: a slot is shown while it holds an active child (the content a
  // feature fills, or a badge built on the slot itself).
  std::vector<BaseBadgeContainer*> ShownBadgeSlots() const;
  void LayOutBadgeColumn();
  void LateUpdate() override { LayOutBadgeColumn(); }
  void AddWidget(BaseBadgeContainer* badgeContainer);
  const std::vector<Platform::Handle<BaseBadgeContainer>>& widgets() const { return widgets_; }
  void LockWidgets();
  void UnlockWidgets();
  void LockButtons();
  void UnlockButtons();
  bool ButtonsLocked() const { return buttonsLocked_; }
  // Queues the callback behind everything queued before it (a step of 0.01 s on the main queue).
  void ShowLockUnlockAnimation(std::function<void()> callback);
  void Destroy() override;

 protected:
  friend class RadevoLevelMapHUD;
  std::vector<std::pair<std::string, Platform::Handle<BaseBadgeContainer>>> badgeContainers_;
  std::vector<Platform::Handle<BaseBadgeContainer>> widgets_;
  std::vector<const BaseBadgeContainer*> laidOut_;  // the slots shown when the column was last laid out
  Platform::Handle<Platform::SceneObject> badgeColumn_;
  bool InColumn(const BaseBadgeContainer* slot) const;
  bool buttonsLocked_ = false;
};

class RadevoLevelMapHUD : public GUILevelMapHUD {
 public:
  static constexpr const char* kTemplateName = "RadevoLevelMapHUD";
  static constexpr const char* kPlayAction = "PLAY_NEXT_LEVEL";
  std::string ClassName() const override { return "RadevoLevelMapHUD"; }

  // Builds the HUD under the screen's UI canvas (the placeholder looks of its template).
  static RadevoLevelMapHUD* Create(Platform::Canvas& uiRoot);

  Platform::Handle<Platform::SceneObject> startDropPositionOrigin_;
  Platform::SceneObject* StarsDropPositionTransform() const { return startDropPositionOrigin_.get(); }
  Platform::Button* playButton() const { return playButtons.empty() ? nullptr : playButtons.front().get(); }
  void SetPlayLabel(const std::string& text);
  void SetProgressLine(const std::string& text);
  std::string ProgressLine() const;

 private:
  Platform::Handle<Platform::TextLabel> progressLine_;
};

// A cream plate in the top-left corner of the map's HUD, a button as a whole, drawn under the HUD's
// other parts so that the menu's panel and the tips open over it (the player status badge, the
// player's plate).
struct HudPlate {
  std::shared_ptr<Platform::SceneObject> root;
  Platform::Button* button = nullptr;
};
HudPlate BuildHudPlate(Platform::SceneObject& hudRoot, const std::string& name, Platform::Vector2 size,
                       Platform::Vector2 position);

}  // namespace Tillbrook::Game
