#pragma once
// The cascade offer's dialog: a row of step cards, the head step first, then the other steps of the
// window and a preview of the step after them. The head card's button takes the step: a free step
// at once (its rewards booked and the step marked in one write), a paid step by buying its product.
// The other cards cannot be taken yet: their buttons only tell the player to take the first one.
// Only the dialog's own actions do anything; any other action string is ignored, so no stray
// action can start a purchase.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "economy/market/PaymentDialogMediator.h"
#include "events/cascade/CascadeOffer.h"
#include "liveops/presenters/EventBadges.h"
#include "ui/components/Badges.h"
#include "ui/framework/BaseDialog.h"

namespace Platform {
class TextLabel;
}

namespace Tillbrook::Game {

class TimeManager;

struct CascadeOfferDialogData {
  // One product per card: the window's steps, head first, then the preview.
  std::vector<std::shared_ptr<Corvanta::Core::Payments::CustomProduct>> Products;
  int32_t LastClaimedRewardId = -1;
  int32_t Capacity = 0;
  std::function<int64_t()> secondsLeft;
  bool IsFirstShow = false;
};

class CascadeOfferDialog : public TypedBaseDialog<CascadeOfferDialogData> {
 public:
  using Data = CascadeOfferDialogData;
  static constexpr const char* kClassName = "CascadeOfferDialog";
  // The names of the dialog's actions.
  static constexpr const char* kQuit = "Quit";
  static constexpr const char* kTake = "Take";
  static constexpr const char* kCart = "cart_{0}";

  // A free head step points itself out after this long.
  static constexpr float kHintDelaySeconds = 3;

  struct Card {
    Platform::Handle<Platform::SceneObject> root;
    Platform::Handle<Platform::TextLabel> rewardsText, buttonText;
    Platform::Handle<DialogButton> button;
    // "Take me": shown on the head card a while after it became a free step.
    Platform::Handle<Platform::SceneObject> hint;
  };
  std::vector<Card> cards;
  Platform::Handle<Platform::TextLabel> timerText, tooltipText;

  // The dialog's builder, drawn in code (again is harmless).
  static void RegisterTemplate();

  void Show() override;
  void Hide() override;
  bool canBeClosedByShadowTap() const override { return false; }
  std::string ClassName() const override { return kClassName; }
  // Writes the cards from the data (after every step taken); a free head step's hint comes later.
  void Fill();
  bool HintShown() const;
  void SetHeadButtonEnabled(bool enabled);
  void ShowTooltip(int32_t card);

 private:
  Platform::Routine Tick();
  Platform::Routine ShowHintLater();
  void ShowTime();
  Platform::RoutineHandle tick_, hint_;
};

class CascadeOfferDialogMediator : public PaymentDialogMediator<CascadeOfferDialog, CascadeOfferDialogData> {
 public:
  static constexpr int64_t ACTION_SEPARATOR_MS = 250;
  CascadeOfferDialogMediator(std::weak_ptr<CascadeOfferManager> manager, bool autoShow);
  ~CascadeOfferDialogMediator() override;
  void ShowDialog() override;
  void ShowForcedDialog() override;
  void Destroy() override;
  // The card index of a "cart_{0}" action; none for any other text.
  static std::optional<int32_t> CardOf(const std::string& action);

 protected:
  void ActionHandler(const std::string& action) override;
  CascadeOfferDialogData GetData() override;
  void OnSuccessfulPurchaseDialogComplete() override;
  void Fail(const Transaction& transaction) override;

 private:
  void Hook();
  void Refill();
  std::weak_ptr<CascadeOfferManager> manager_;
  int64_t lastTapMs_ = -ACTION_SEPARATOR_MS;
  bool reported_ = false;
  Platform::HandlerId jobDone_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The chain's badge on the map: its plate and the time the run has left; a tap goes to its slot.
class CascadeOfferBadge : public BaseEventBadge {
 public:
  static std::shared_ptr<Platform::SceneObject> Build(Platform::SceneObject* parent);
  std::string ClassName() const override { return "CascadeOfferBadge"; }
};

// The map HUD's slot of the chain's badge: shown at once for a running chain; a stop notice of
// another event's run leaves it.
class CascadeOfferBadgeContainer : public BaseCalendarEventBadgeContainer {
 public:
  static constexpr const char* kSlotName = "cascadeOfferBadgeContainer";
  void Init(const std::shared_ptr<CascadeOfferManager>& manager, TimeManager* timeManager);
  using BaseCalendarEventBadgeContainer::Init;
  void OnMetaGameEventStopped(const std::string& eventId) override;
  std::string ClassName() const override { return "CascadeOfferBadgeContainer"; }

 protected:
  void InitBadge() override;

 private:
  std::weak_ptr<CascadeOfferManager> manager_;
  MetaGameEventBadgeFactory badges_;
};

class IStartViewPresenter;
// The map's presenters of the chain, for the start-of-screen queue: the dialog by itself when the
// manager says so, and the dialog on a tap of the badge in the slot (none: no badge).
std::vector<std::shared_ptr<IStartViewPresenter>> MakeCascadeOfferPresenters(const std::shared_ptr<CascadeOfferManager>& manager,
                                                                             CascadeOfferBadgeContainer* slot, TimeManager* time);

}  // namespace Tillbrook::Game
