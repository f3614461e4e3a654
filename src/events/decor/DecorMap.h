#pragma once
// The garden decor on the map: its badge in the HUD's column (the wins counted towards the next
// award as three pips, the run's time left, a sign while the welcome is due or an upgrade is
// affordable), the welcome of each run (the starting flow), and the badge's tap, which opens the
// garden's scene (the progress flow).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "liveops/presenters/EventBadges.h"
#include "liveops/presenters/EventPresenters.h"
#include "map/MapHUD.h"
#include "map/MapScreenFeature.h"
#include "platform/engine/Event.h"
#include "platform/ui/Button.h"
#include "ui/components/Badges.h"
#include "ui/framework/BasePresenterWithAutoshow.h"

namespace Tillbrook::Game {

class ActionManager;
class DecorManager;
enum class BadgeStates : int32_t;

class DecorBadge : public BaseEventBadgeWithSign {
 public:
  static constexpr const char* kTemplate = "DecorBadge";
  static constexpr const char* SIGN_APPEAR = "SignAppear";
  std::vector<Platform::Handle<Platform::SceneObject>> _levelCounters;
  Platform::Handle<Platform::SceneObject> _sign;
  std::weak_ptr<DecorManager> manager;

  static std::shared_ptr<Platform::SceneObject> Build(Platform::SceneObject* parent);
  void Show() override;
  void Hide() override;
  // Pip i is lit when i < n.
  void SetCounters(int32_t n);
  int32_t countersLit() const;
  void PlayStateAnimation(BadgeStates state);
  void AppearSignSilent(bool isAppear);
  bool IsSignActive() const;
  bool signShown() const;
  void UpdateSign() override;
  const std::vector<std::string>& played() const { return played_; }
  std::string ClassName() const override { return "DecorBadge"; }

 private:
  std::vector<std::string> played_;
};

class DecorBadgeContainer : public BaseCalendarEventBadgeContainer {
 public:
  static constexpr const char* kSlotName = "decorBadgeContainer";
  void Init(const std::shared_ptr<DecorManager>& manager, TimeManager* timeManager);
  using BaseCalendarEventBadgeContainer::Init;
  DecorBadge* decorBadge() const;
  std::string ClassName() const override { return "DecorBadgeContainer"; }

 protected:
  void InitBadge() override;

 private:
  std::weak_ptr<DecorManager> manager_;
  MetaGameEventBadgeFactory badges_;
};

// The run's welcome; once it has shown, the decor manager knows the first part of the guide is
// seen.
class DecorStartingPresenter : public BaseEventStartingPresenter {
 public:
  DecorStartingPresenter(std::shared_ptr<DecorManager> manager, BaseBadgeContainer* badgeContainer,
                         std::shared_ptr<BaseEventProgressPresenter> progress);
  void Show() override;
  void Complete() override;
  std::string ClassName() const override { return "Tillbrook.Game.DecorStartingPresenter"; }

 private:
  std::weak_ptr<DecorManager> decor_;
  bool shown_ = false;
};

// The badge's tap: the garden's scene, once the map's queue lets it.
class DecorProgressPresenter : public BaseEventProgressPresenter {
 public:
  DecorProgressPresenter(std::shared_ptr<DecorManager> manager, BaseBadgeContainer* badgeContainer);
  void Show() override;
  std::string ClassName() const override { return "Tillbrook.Game.DecorProgressPresenter"; }

 private:
  std::weak_ptr<DecorManager> decor_;
};

// The hint over the map's play button after the run's welcome: garden points come from winning
// levels. It disappears when a play button is tapped and is gone a second later.
class DecorEarnPointsHint : public Platform::Component {
 public:
  static constexpr const char* kTemplate = "DecorEarnPointsHint";
  static constexpr const char* APPEAR = "Appear";
  static constexpr const char* DISAPPEAR = "Disappear";
  static constexpr float DISAPPEAR_TIME_LENGTH = 1.0f;

  static DecorEarnPointsHint* Build(Platform::SceneObject& parent);
  void ShowAnimation(bool isAppear);
  // The last animation played ("Appear" or "Disappear").
  const std::string& played() const { return played_; }
  void Update() override;

 private:
  std::string played_;
  float destroyIn_ = -1;
};

// The end of the garden's first-use guide: after a welcome, the next start of the map's popups
// shows the earn-points hint once (and records it). The presenter completes as soon as the hint is
// queued, so the popups after it are not held while the hint waits for a play button.
class DecorEndOfFtuePresenter : public BasePresenterWithAutoshow {
 public:
  using PlayButtons = std::function<std::vector<Platform::Handle<Platform::Button>>()>;
  DecorEndOfFtuePresenter(std::shared_ptr<DecorManager> manager, PlayButtons playButtons,
                          std::function<ActionManager*()> actions);
  ~DecorEndOfFtuePresenter() override;
  bool NeedToAutoshow() override;
  void RequestToShow(std::function<void()>) override {}
  void Show() override;
  // The step that takes the hint away when a play button is tapped.
  void SetCloseHint(std::function<void()> close) { closeHint_ = std::move(close); }
  void CloseEarnPointsHint();
  void Destroy() override;
  std::string ClassName() const override { return "Tillbrook.Game.DecorEndOfFtuePresenter"; }

 private:
  void Unsubscribe();
  std::weak_ptr<DecorManager> decor_;
  PlayButtons playButtons_;
  std::function<ActionManager*()> actions_;
  std::function<void()> closeHint_;
  std::vector<std::pair<Platform::Handle<Platform::Button>, Platform::HandlerId>> clicks_;
};

// The garden's part of the map: the end-of-guide presenter in its place of the popups' order, and
// the step that shows the earn-points hint over the HUD's first play button.
class DecorMapFeature : public MapScreenFeature {
 public:
  static constexpr const char* DECOR_EARN_POINTS = "DECOR_EARN_POINTS";
  DecorMapFeature(std::shared_ptr<DecorManager> manager, GUILevelMapHUD& hud, std::function<ActionManager*()> actions);
  std::vector<std::shared_ptr<IStartViewPresenter>> PlacedPresenters() override { return {presenter_}; }
  AnimationPtr CreateAnimation(const BaseAction::ActionPtr& action) override;
  void Destroy() override;
  DecorEarnPointsHint* hint() const { return hint_.get(); }
  DecorEndOfFtuePresenter* presenter() const { return presenter_.get(); }

 private:
  std::shared_ptr<DecorEndOfFtuePresenter> presenter_;
  Platform::Handle<GUILevelMapHUD> hud_;
  Platform::Handle<DecorEarnPointsHint> hint_;
};

// Opens the garden's scene from the map (behind the cover, the map kept).
void OpenDecorScene();

}  // namespace Tillbrook::Game
