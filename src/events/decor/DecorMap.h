#pragma once
// The garden decor on the map: its badge in the HUD's column (the wins counted towards the next
// award as three pips, the run's time left, a sign while the welcome is due or an upgrade is
// affordable), the welcome of each run (the starting flow), and the badge's tap, which opens the
// garden's scene (the progress flow).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "liveops/presenters/EventBadges.h"
#include "liveops/presenters/EventPresenters.h"
#include "ui/components/Badges.h"

namespace Tillbrook::Game {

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

// Opens the garden's scene from the map (behind the cover, the map kept).
void OpenDecorScene();

}  // namespace Tillbrook::Game
