#pragma once
// The offer wall's badge in the map HUD's badge column: shown while the wall is unlocked for the
// player and can be opened (online, or offline once its first-time hint was seen), with an active
// look while the game is online and a wall is loaded and a grey look otherwise. A tap opens the
// wall; without a connection or a loaded wall it shows the no-connection dialog and greys the
// badge until the next connection report.
#include <memory>
#include <string>

#include "platform/engine/Event.h"
#include "ui/components/Badges.h"

namespace Tillbrook::Game {

class OfferWallManager;

class OfferWallBadge : public BaseEventBadge {
 public:
  Platform::Handle<Platform::SceneObject> _activeStatus, _inactiveStatus;

  void SetConnectionStatus(bool isOnline);
  bool IsActiveLook() const;
  // No timer on this badge.
  void UpdateTime(int64_t) override {}
  static std::shared_ptr<Platform::SceneObject> Build(Platform::SceneObject* parent);
  std::string ClassName() const override { return "OfferWallBadge"; }
};

class OfferWallBadgeContainer : public BaseBadgeContainer {
 public:
  // The map HUD's slot for the badge.
  static constexpr const char* kSlotName = "offerWallBadgeContainer";

  void Init(TimeManager* timeManager, MetaGameEventBadgeFactory* badgeFactory, OfferWallManager* manager);
  void OnStartedMetaGameEvent(const std::string& name) override;
  void OnRefreshedMetaGameEvent(const std::string& name) override { OnStartedMetaGameEvent(name); }
  void OnClick() override;
  void OnUpdate() override {}
  void Destroy() override;
  OfferWallBadge* offerWallBadge() const { return dynamic_cast<OfferWallBadge*>(Badge()); }
  std::string ClassName() const override { return "OfferWallBadgeContainer"; }

 protected:
  void InitBadge() override;

 private:
  void OnConnectionStatusChange(bool isOnline);
  void OnTapped();
  OfferWallManager* Manager() const;

  Platform::Handle<OfferWallManager> manager_;
  Platform::Subscription connection_, tapped_;
};

}  // namespace Tillbrook::Game
