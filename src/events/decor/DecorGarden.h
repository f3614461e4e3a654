#pragma once
// The garden of the decor screen, drawn in code: one picture larger than the screen (the plot, the
// path, the cottage) that the camera moves and scales, the decorations that upgrades place and
// remove on it, and the markers of the upgrades on offer.
//
// A decoration is a child of the garden named like the decoration ("LawnD"), made the first time it
// is needed. A marker shows its upgrade's price on a round button ("YES" + index opens its tooltip);
// the tooltip names the task and, when the balance covers the price, holds the buy button
// ("APPLY" + index), else says how much the player has of the price. Markers keep their size on
// screen while the garden is zoomed.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/BaseComponent.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"

namespace Platform {
class TextLabel;
}

namespace Tillbrook::Game {

class DialogButton;
class DecorationLinksConfig;
class UpgradeManager;
struct UpgradeLinks1;

namespace DecorGardenLooks {
// The picture's size at scale 1, in the canvas' units.
inline constexpr float kWidth = 1600;
inline constexpr float kHeight = 2600;
// Whether the game draws the skin's garden ("garden", the plot by the cottage; "coast", the beach
// by the sea).
bool HasSkin(const std::string& skin);
// The skin's ground under `garden` (stretched over it); the garden's for a skin not drawn.
void BuildGround(Platform::SceneObject& garden, const std::string& skin);
// Where a decoration stands in the garden (from its centre); none for a name the garden lacks.
std::optional<Platform::Vector2> SpotOf(const std::string& decoration);
// A decoration's drawing in the skin as a new child of `parent` named after it, inactive; none for
// a name the garden does not know or a skin not drawn.
std::shared_ptr<Platform::SceneObject> BuildDecoration(const std::string& name, Platform::SceneObject& parent,
                                                       const std::string& skin);
}  // namespace DecorGardenLooks

class Decoration : public Corvanta::Core::Structure::BaseComponent {
 public:
  static constexpr const char* PLACE_DECORATION_ANIMATION = "PlaceDecoration";
  static constexpr const char* REMOVE_DECORATION_ANIMATION = "RemoveDecoration";
  static constexpr const char* PLACE_DECORATION_ANIMATION_SILENT = "PlaceDecorationSilent";
  static constexpr const char* REMOVE_DECORATION_ANIMATION_SILENT = "RemoveDecorationSilent";
  static constexpr float kPlaceSeconds = 0.6f;
  static constexpr float kRemoveSeconds = 0.35f;

  // Grows into place; the callback runs once it stands.
  void Decorate(std::function<void()> callback);
  void DecorateSilent();
  void Remove();
  void RemoveSilent();
  bool placed() const { return placed_; }
  const std::string& lastAnimation() const { return lastAnimation_; }
  std::string ClassName() const override { return "Decoration"; }

 private:
  Platform::Routine Grow(float from, float to, float seconds, bool hideAtEnd, std::function<void()> callback);
  Platform::RoutineHandle routine_;
  bool placed_ = false;
  std::string lastAnimation_;
};

class UpgradesView;

// The marker of one upgrade on offer.
class Upgrade : public Corvanta::Core::Structure::BaseComponent {
 public:
  static constexpr const char* FREE_UPGRADE_LOCAL_KEY = "standard_text_free";
  static constexpr const char* NOT_ENOUGH_LOCAL_KEY = "standard_text_you_have";
  static constexpr const char* DECOR_TASK_LOCAL_KEY = "decor_task_";
  static constexpr float kAppearSeconds = 0.4f;

  Platform::Handle<Platform::TextLabel> _priceText, _notEnoughText, _taskNameText, _priceTag;
  Platform::Handle<Platform::SceneObject> _marker, _tooltip, _buyButton, _notEnough;
  Platform::Handle<DialogButton> _upgradeButton, _showTooltipsButton;

  // The marker's object for an upgrade under `parent` (its buttons report "APPLY" and "YES" followed
  // by the index).
  static std::shared_ptr<Platform::SceneObject> Build(Platform::SceneObject& parent, const std::string& upgradeName,
                                                      int32_t index);

  void Init(UpgradeManager* manager, UpgradesView* view, int32_t index, const UpgradeLinks1* links, const std::string& skin);
  void ShowAppearAnimation();
  // Opens the tooltip (true), or closes an open one (false); nothing while touches are blocked or
  // once bought.
  bool ShowTooltip();
  void CloseTooltip();
  // The purchase in the garden: the new decorations grow (the callback runs with the first that
  // stands, or at once when none can), the old ones go, the marker leaves.
  void Decorate(std::function<void()> callback);
  void OnDecorationInited(Decoration* decoration);
  // Where the camera flies to for this marker: the tooltip's place in the garden.
  Platform::Vector3 GetZoomPosition() const;
  // The marker keeps its size on screen against the garden's scale.
  void KeepScreenSize(float gardenScale);
  std::vector<DialogButton*> Buttons() const;

  int32_t index() const { return index_; }
  bool isShown() const { return isShown_; }
  bool isRemoved() const { return isRemoved_; }
  bool touchDisabled() const { return touchDisable_; }

  Platform::Event<> OnOpenTooltip;
  std::string ClassName() const override { return "Upgrade"; }

 private:
  Platform::Routine Appear();
  Platform::Routine Leave();
  UpgradeManager* manager_ = nullptr;
  Platform::Handle<UpgradesView> view_;
  int32_t index_ = -1;
  int32_t price_ = 0;
  bool isShown_ = false;
  bool isRemoved_ = false;
  bool touchDisable_ = false;
  std::vector<std::string> newDecoration_, oldDecoration_;
  std::function<void()> decorationCallback_;
  Platform::RoutineHandle routine_;
};

// The garden's decorations and the markers of the upgrades on offer.
class UpgradesView : public Corvanta::Core::Structure::BaseComponent {
 public:
  Platform::Handle<Platform::SceneObject> DecorationsHolder, _upgradesHolder;

  // The skin's garden under `parent`: the picture, the decorations' holder and the markers'
  // holder; none for a skin the game does not draw.
  static UpgradesView* Build(Platform::SceneObject& parent, const std::string& skin);
  const std::string& skin() const { return skin_; }

  void Init(UpgradeManager* manager, std::shared_ptr<const DecorationLinksConfig> links, std::string skin);
  // The decorations present after the purchases, each standing without animation.
  void SetDecorated(const std::vector<int32_t>& bought);
  // Markers for the current phase's upgrades not bought yet that have none.
  void ShowCurrentPhazeUpgrades();
  // The decoration made (standing silently) when the garden knows it, then the callback with it;
  // nothing for a name the garden does not know.
  Decoration* InitDecoration(const std::string& name, const std::function<void(Decoration*)>& callback);
  Decoration* DecorationNamed(const std::string& name) const;
  Upgrade* UpgradeAt(int32_t index) const;
  std::vector<Upgrade*> Upgrades() const;
  // The decorations standing now, by name.
  std::vector<std::string> StandingDecorations() const;

  void Decorate(int32_t index, std::function<void()> callback);
  // Opens (or closes) the marker's tooltip; answers whether it opened.
  bool ShowTooltip(int32_t index);
  void CloseTooltips();
  // The finished garden shown off: every decoration goes, then they come back one by one in the
  // show-off order.
  void ShowAnimationsQueue();
  bool showingOff() const { return showOff_.IsRunning(); }
  void KeepMarkersScreenSize(float gardenScale);
  void Destroy();

  // A marker was made: its buttons are for the screen to subscribe.
  Platform::Event<Upgrade*> OnUpgradeCreated;
  std::string ClassName() const override { return "UpgradesView"; }

 private:
  Platform::Routine ShowOff();
  UpgradeManager* manager_ = nullptr;
  std::shared_ptr<const DecorationLinksConfig> links_;
  std::string skin_, textSkin_;
  std::map<int32_t, Platform::Handle<Upgrade>> upgradesMap_;
  std::map<std::string, Platform::Handle<Decoration>> decorationsMap_;
  Platform::RoutineHandle showOff_;
};

}  // namespace Tillbrook::Game
