#pragma once
// The map HUD's badge slots. A container is bound to one feature manager: it switches on when the
// feature starts, creates the feature's badge view from its template, feeds it the time left every
// frame, reports taps (behind the lock and a 240 ms double-tap guard) and takes the badge away with
// its hide clips when the feature stops, runs out of time, or is inactive with nothing left to
// collect. The grid manager fits the badge column to the HUD's height and places the filler cell;
// the size manager shrinks badges whose slot is lower than the badge.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/BaseComponent.h"
#include "platform/engine/Event.h"
#include "platform/engine/SceneObject.h"
#include "ui/components/MetaGameEventManager.h"
#include "ui/views/EventableAnimation.h"

namespace Platform {
class ClipPlayer;
class RectTransform;
class LayoutElement;
class GridLayoutGroup;
class TextLabel;
}  // namespace Platform

namespace Tillbrook::Game {

class TimeManager;
class RoutineManager;

// The badge view a container shows.
class BaseEventBadge : public Corvanta::Core::Structure::BaseComponent, public IDestroyable {
 public:
  Platform::Handle<Platform::TextLabel> timeLabel;
  // Plays "Appear" / "Disappear" (an error names the object when the clip is missing).
  virtual void Show();
  virtual void Hide();
  // The time left in the title format; "TimeIsOut" plays once when it reaches 0.
  virtual void UpdateTime(int64_t seconds);
  // Remembers where the badge is, for dialogs that hide towards it (SaveDialogHidePosition).
  virtual void OnClick();
  // Keeps the badge's world position as the point a closing offer dialog flies to.
  void SaveDialogHidePosition();
  virtual void ForceShow() {}
  void Destroy() override;
  Platform::ClipPlayer* clipPlayer() const;
  bool IsClipPlaying() const;
  // Zero until saved.
  Platform::Vector3 DialogHidePosition() const { return dialogHidePosition_; }
  std::string ClassName() const override { return "BaseEventBadge"; }

 private:
  bool timeIsOutPlayed_ = false;
  Platform::Vector3 dialogHidePosition_{};
};

class BaseEventBadgeWithSign : public BaseEventBadge {
 public:
  virtual void UpdateSign() = 0;
};

class BaseEventBadgeInDialog : public BaseEventBadge {
 public:
  using BaseEventBadge::Hide;
  // "BadgeDisappearSilent" when instant, else "Disappear".
  void Hide(bool instant);
};

class BaseEventBadgeStartLevel : public BaseEventBadgeInDialog {
 public:
  std::string ClassName() const override { return "BaseEventBadgeStartLevel"; }
};

// Creates badge views from templates registered by name.
class MetaGameEventBadgeFactory {
 public:
  using Builder = std::function<std::shared_ptr<Platform::SceneObject>(Platform::SceneObject* parent)>;
  void Register(const std::string& name, Builder builder) { builders_[name] = std::move(builder); }
  bool Has(const std::string& name) const { return builders_.count(name) != 0; }
  // Over a frame (templates load asynchronously in the shipped game); an unknown name creates nothing.
  Platform::Routine CreateBadge(std::string name, Platform::Handle<Platform::SceneObject> parent);

 private:
  std::map<std::string, Builder> builders_;
};

class BaseBadgeContainer : public Corvanta::Core::Structure::BaseComponent, public IDestroyable {
 public:
  static constexpr int64_t kTapGuardMs = 240;

  Platform::Event<BaseBadgeContainer*> OnBadgeShown;
  Platform::Event<BaseBadgeContainer*> OnBadgeHidden;
  Platform::Event<const std::string&> OnBadgeClick;

  Platform::Handle<Platform::SceneObject> content_;
  Platform::Handle<Platform::ClipPlayer> animation_;
  Platform::Handle<Platform::RectTransform> rectTransform;
  Platform::Handle<Platform::LayoutElement> layoutElement;
  // The application's shared routine host; the container's own when none is set.
  RoutineManager* routineHost = nullptr;

  virtual void Init(MetaGameEventBadgeFactory* badgeFactory, TimeManager* timeManager, IMetaGameEventManager* manager);
  virtual void OnStartedMetaGameEvent(const std::string& metaEventName);
  virtual void OnRefreshedMetaGameEvent(const std::string& metaEventName);
  virtual void OnMetaGameEventStopped(const std::string& eventName);
  virtual void Show();
  virtual void Hide();
  virtual void OnClick();
  virtual void OnUpdate();
  virtual void ForceShow() {}
  virtual void ClearBadge() {}
  void Destroy() override;

  virtual Platform::SceneObject* FlyingPointsTargetTransform();
  BaseEventBadge* Badge() const { return badge_.get(); }
  bool Locked() const { return locked_; }
  void SetLocked(bool locked) { locked_ = locked; }
  void SetBadgeScale(float scale);
  void DispatchOnClickEvent(const std::string& eventName);
  // The badge's attention sign follows its event (a presenter asks after its flow completes).
  void TryUpdateSign();

  std::string ClassName() const override { return "BaseBadgeContainer"; }

 protected:
  virtual void InitBadge();
  Platform::Routine CreateBadge();
  Platform::Routine HideHandler();
  void UpdateTime();
  void OnDestroy() override;

 private:
  Platform::RoutineHandle StartOnHost(Platform::Routine routine);
  void SubscribeUpdate();
  void UnsubscribeUpdate();
  void DropBadge();

  Platform::Handle<BaseEventBadge> badge_;
  Platform::RoutineHandle routine_;
  IMetaGameEventManager* metaGameEventManager_ = nullptr;
  IHasPendingReward* pendingManager_ = nullptr;
  TimeManager* timeManager_ = nullptr;
  MetaGameEventBadgeFactory* badgeFactory_ = nullptr;
  Platform::Subscription update_;
  Platform::Subscription started_, refreshed_, stopped_, timeOut_;
  bool locked_ = false;
  std::optional<int64_t> lastButtonPressed_;
};

// The missions feature's slot (the grid places its filler by it).
class SimpleMissionBadgeContainer : public BaseBadgeContainer {
 public:
  std::string ClassName() const override { return "SimpleMissionBadgeContainer"; }
};

class BadgeGridManager : public Corvanta::Core::Structure::BaseComponent, public IDestroyable {
 public:
  static constexpr int MAX_BADGE_GRID_ROWS = 3;
  Platform::Handle<Platform::RectTransform> emptyContainer_;
  Platform::Handle<Platform::GridLayoutGroup> layout_;
  Platform::Handle<Platform::RectTransform> parentTransform_;

  // Rows of the badge column for the HUD area: round-half-even(available / cell) - 1, at most 3.
  static int RowsFor(float parentHeight, float gridAnchoredY, float cellHeight);
  void Init();
  void OnBadgeListUpdated(BaseBadgeContainer* container);
  void Destroy() override;
  const std::vector<BaseBadgeContainer*>& containers() const { return containers_; }
  std::string ClassName() const override { return "BadgeGridManager"; }

 private:
  std::vector<BaseBadgeContainer*> containers_;
  std::vector<Platform::Subscription> subs_;
};

class BadgeSizeManager : public Corvanta::Core::Structure::BaseComponent, public IDestroyable {
 public:
  float minScale = 0.9f;
  std::vector<Platform::Handle<BaseBadgeContainer>> badgesContainers_;
  Platform::Handle<Platform::GridLayoutGroup> gridLayoutGroup_;

  // The scale of a badge of preferred height p in a slot h high (1 when it fits).
  static float ScaleFor(float h, float p, float minScale);
  void Init();
  void ChangeBadgeSized(BaseBadgeContainer* container);
  void Destroy() override;
  std::string ClassName() const override { return "BadgeSizeManager"; }

 private:
  Platform::Routine Resize();
  Platform::RoutineHandle routine_;
  std::vector<Platform::Subscription> subs_;
};

enum class BadgeContainerType { Right = 0, Left = 1, BottomLeft = 2, BottomRight = 3 };

class DialogBadgesContainer : public Corvanta::Core::Structure::BaseComponent {
 public:
  Platform::Handle<Platform::SceneObject> rightContainer_, leftContainer_, bottomLeftContainer_, bottomRightContainer_;
  Platform::SceneObject* GetContainerForBadge(BadgeContainerType type) const;
  std::string ClassName() const override { return "DialogBadgesContainer"; }
};

class BadgeAnimationController : public Corvanta::Core::Structure::BaseComponent, public Platform::ClipEventReceiver {
 public:
  // Plays the non-instant hide on every start-level badge below it (a timed event of the dialog's clip).
  void OnHideBadges();
  bool OnClipEvent(const Platform::ClipEvent& e) override;
  std::string ClassName() const override { return "BadgeAnimationController"; }
};

}  // namespace Tillbrook::Game
