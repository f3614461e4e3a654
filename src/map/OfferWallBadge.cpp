/*
 * Makes the offer wall's badge and runs its slot in the map HUD. The badge only switches between
 * two prebuilt looks, while its container decides when it appears, which look it has and what a
 * tap does. A tap goes from the badge's button to the slot's OnClick, and from the slot's click
 * event to OnTapped, which asks the manager again before it opens anything. The manager is held by
 * handle and checked at each use, so the slot does nothing once it is gone.
 */
#include "map/OfferWallBadge.h"

#include "ads/OfferWallManager.h"
#include "core/StringUtils.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "ui/framework/FrameworkTemplates.h"

namespace Tillbrook::Game {
namespace FT = FrameworkTemplates;
using Platform::SceneObject;

void OfferWallBadge::SetConnectionStatus(bool isOnline) {
  // Exactly one of the two looks is on after this call, as both parts get opposite values.
  if (SceneObject* active = _activeStatus.get()) active->SetActive(isOnline);
  if (SceneObject* inactive = _inactiveStatus.get()) inactive->SetActive(!isOnline);
}

bool OfferWallBadge::IsActiveLook() const {
  const SceneObject* active = _activeStatus.get();
  return active && active->activeSelf();
}

std::shared_ptr<SceneObject> OfferWallBadge::Build(SceneObject* parent) {
  auto root = FT::Ui(parent, OfferWallManager::kBadgeTemplateName);
  FT::Place(*root, 0, 0, 120, 120);
  FT::Shape(*root, {1, 1, 1, 0}, 0);
  auto* button = root->AddComponent<Platform::Button>();
  auto* badge = root->AddComponent<OfferWallBadge>();
  // The slot answers the tap (its lock and double-tap guard).
  button->onClick.Add([h = SceneObject::HandleOf(badge)] {
    OfferWallBadge* b = h.get();
    if (!b) return;
    if (auto* slot = b->gameObject().GetComponentInParent<OfferWallBadgeContainer>()) slot->OnClick();
  });
  const std::string caption = Corvanta::Core::Utils::CStringUtils::Localize("offerwall_badge");
  const auto look = [&](const char* name, Platform::Color fill, Platform::Color text) {
    auto part = FT::Ui(root.get(), name);
    FT::Stretch(*part);
    FT::Shape(*part, fill, 60, false)->SetOutline(4, {0.25f, 0.2f, 0.1f, 1});
    auto coin = FT::Ui(part.get(), "Coin");
    FT::Place(*coin, 0, 16, 56, 56);
    FT::Shape(*coin, text, 28, false);
    auto label = FT::Ui(part.get(), "Label");
    FT::Place(*label, 0, -36, 116, 36);
    FT::Label(*label, caption.empty() ? "Offers" : caption, 22, {1, 1, 1, 1}, true)->SetRaycastTarget(false);
    return part->handle();
  };
  badge->_activeStatus = look("Active", {0.3f, 0.62f, 0.3f, 1}, {0.98f, 0.78f, 0.18f, 1});
  badge->_inactiveStatus = look("Inactive", {0.5f, 0.5f, 0.5f, 1}, {0.75f, 0.75f, 0.75f, 1});
  // Both looks are made active, so one has to be chosen before the badge is seen. Grey is the
  // start; InitBadge sets the real state.
  badge->SetConnectionStatus(false);
  return root;
}

OfferWallManager* OfferWallBadgeContainer::Manager() const { return manager_.get(); }

void OfferWallBadgeContainer::Init(TimeManager* timeManager, MetaGameEventBadgeFactory* badgeFactory, OfferWallManager* manager) {
  manager_ = SceneObject::HandleOf(manager);
  // Subscriptions of an earlier Init are let go first, so a repeated Init does not leave a tap
  // answered twice.
  connection_ = {};
  tapped_ = {};
  BaseBadgeContainer::Init(badgeFactory, timeManager, manager);
  // Taps are followed before the early returns below, so a badge that a later event brings up
  // still answers.
  tapped_ = OnBadgeClick.Subscribe([this](const std::string&) { OnTapped(); });
  if (!manager || !manager->IsActive() || !manager->IsOwUnlocked()) return;
  // Offline with the badge never introduced: no badge, and no following of the connection.
  if (!manager->CanBeShownInMap()) return;
  OnStartedMetaGameEvent(std::string());
  connection_ = manager->ConnectionStatusChangeEvent.Subscribe([this](bool online) { OnConnectionStatusChange(online); });
}

void OfferWallBadgeContainer::OnStartedMetaGameEvent(const std::string& name) {
  // Started and refreshed events both come through here, so neither can bring up a badge that the
  // manager does not allow on the map.
  OfferWallManager* m = Manager();
  if (m && m->CanBeShownInMap()) BaseBadgeContainer::OnStartedMetaGameEvent(name);
}

void OfferWallBadgeContainer::InitBadge() {
  BaseBadgeContainer::InitBadge();
  // The slot's content is off while the slot is empty.
  if (SceneObject* content = content_.get()) content->SetActive(true);
  OfferWallManager* m = Manager();
  // The connection event reports only changes, so the first look is taken from the manager's
  // present state; no manager gives the grey look.
  OnConnectionStatusChange(m && m->CanOpenNow());
}

void OfferWallBadgeContainer::OnConnectionStatusChange(bool isOnline) {
  if (OfferWallBadge* badge = offerWallBadge()) badge->SetConnectionStatus(isOnline);
}

void OfferWallBadgeContainer::OnClick() {
  // Behind the slot's lock and double-tap guard.
  if (!Locked()) DispatchOnClickEvent(std::string());
}

void OfferWallBadgeContainer::OnTapped() {
  OfferWallManager* m = Manager();
  if (!m) return;
  // Asked at the tap and not read from the badge's look, which shows only the last report and may
  // be out of date.
  if (m->CanOpenNow()) {
    m->ShowOfferWall(OfferWallSource::Map);
    return;
  }
  m->ShowDialogNoConnection();
  OnConnectionStatusChange(false);
}

void OfferWallBadgeContainer::Destroy() {
  // Both handlers capture this container, so they are let go before the base class takes the slot
  // down.
  connection_ = {};
  tapped_ = {};
  manager_ = {};
  BaseBadgeContainer::Destroy();
}

}  // namespace Tillbrook::Game
