#pragma once
// The big sale's views: its dialog (which closes itself at once while the sale does not run), the
// dialog's mediator, the map's presenter (which never shows by itself), the HUD's badge slot and
// badge, and the market's card of the sale. See economy/sales/BigSale.h for the switch.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "economy/market/MarketProductViews.h"
#include "economy/market/OfferableProductSource.h"
#include "ui/components/Badges.h"
#include "ui/framework/BaseDialog.h"
#include "ui/framework/BaseDialogMediator.h"
#include "ui/framework/BasePresenterWithAutoshow.h"

namespace Tillbrook::Game {

class ActionManager;
class BigSaleManager;
class TimeManager;

struct BigSaleDialogData {
  // Whole seconds the sale still runs (0: over, or never running).
  std::function<int64_t()> secondsLeft;
  bool IsFirstShow = false;
};

enum class BigSaleDialogActions { None = 0, GoToMarket = 1, Quit = 2 };

class BigSaleDialog : public TypedBaseDialog<BigSaleDialogData> {
 public:
  static constexpr const char* kClassName = "BigSaleDialog";
  static constexpr const char* kGoToMarket = "GoToMarket";
  static constexpr const char* kQuit = "Quit";
  Platform::Handle<Platform::TextLabel> mainText, timerText;

  void Show() override;
  void Hide() override;
  bool canBeClosedByShadowTap() const override { return false; }
  std::string ClassName() const override { return kClassName; }
  // The time left; at zero the dialog closes itself.
  void UpdateTime();

 private:
  Platform::Routine Tick();
  Platform::RoutineHandle tick_;
};

class BigSaleDialogMediator : public BaseDialogMediator<BigSaleDialog, BigSaleDialogData> {
 public:
  BigSaleDialogMediator(std::function<int64_t()> secondsLeft, std::function<void()> onComplete)
      : secondsLeft_(std::move(secondsLeft)), onComplete_(std::move(onComplete)) {}

 protected:
  std::string GetName() const override { return BigSaleDialog::kClassName; }
  BigSaleDialogData GetData() override { return {secondsLeft_, false}; }
  // "GoToMarket" opens the market; every action closes the dialog and completes.
  void ActionHandler(const std::string& action) override;

 private:
  std::function<int64_t()> secondsLeft_;
  std::function<void()> onComplete_;
};

// Shows the sale's dialog on the queue as a "SHOW_DIALOG" step; `disappeared` runs once it has gone.
void QueueBigSaleDialog(ActionManager& queue, BigSaleManager& sale, std::function<void()> onComplete,
                        std::function<void()> disappeared);

// The map's presenter: never by itself; its badge's tap shows the dialog.
class BigSalePresenter : public BasePresenterWithAutoshow {
 public:
  BigSalePresenter(Platform::Handle<BigSaleManager> sale, BaseBadgeContainer* badge);
  ~BigSalePresenter() override;
  bool NeedToAutoshow() override { return false; }
  void RequestToShow(std::function<void()>) override {}
  void Show() override;
  void Destroy() override;
  std::string ClassName() const override { return "Tillbrook.Game.BigSalePresenter"; }

 private:
  Platform::Handle<BigSaleManager> sale_;
  Platform::Handle<BaseBadgeContainer> badge_;
  Platform::HandlerId click_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class BigSaleBadge : public BaseEventBadge {
 public:
  std::string ClassName() const override { return "BigSaleBadge"; }
};

// The HUD's slot of the sale: it shows the badge only while the sale runs, and hides it when a
// purchase made the sale invisible.
class BigSaleBadgeContainer : public BaseBadgeContainer {
 public:
  static constexpr const char* kSlotName = "bigSaleBadgeContainer";
  void Bind(BigSaleManager* sale, MetaGameEventBadgeFactory* badges, TimeManager* time);
  void Show() override;
  void Destroy() override;
  std::string ClassName() const override { return "BigSaleBadgeContainer"; }

 private:
  Platform::Handle<BigSaleManager> sale_;
  Platform::HandlerId invisible_ = 0;
};

// The market's card of the sale: its product, and the time left, once a second.
class BigSaleMarketProductView : public BaseMarketProductView {
 public:
  static constexpr const char* kAssetType = "OfferBundle";
  Platform::Handle<Platform::TextLabel> timerText;
  void SetMetaGameEventManager(BigSaleManager* sale);
  // The time first, while the sale is allowed, then the card's own showing.
  Platform::Routine ShowCard(float delay);
  void Destroy() override;
  std::string ClassName() const override { return "BigSaleMarketProductView"; }

 private:
  // A negative time stops the updates.
  void UpdateTime();
  Platform::Routine Tick();
  Platform::Handle<BigSaleManager> sale_;
  Platform::RoutineHandle tick_;
};

// The sale as the market's last offer source: never allowed, so it adds no card.
class BigSaleOfferSource : public IOfferableProductSource {
 public:
  explicit BigSaleOfferSource(Platform::Handle<BigSaleManager> sale) : sale_(std::move(sale)) {}
  std::string KindOfOffer() const override;
  bool IsAllowed() const override;
  bool IsAllowedInShortMarket() const override;
  std::string ProductId() const override { return {}; }
  // The sale has no dialog of its own for the market to open.
  std::shared_ptr<IBaseDialogMediator> GetDialogMediator(const std::string&) override { return nullptr; }
  void FillCard(BaseMarketProductView&) const override {}

 private:
  Platform::Handle<BigSaleManager> sale_;
};

namespace BigSaleTemplates {
// The dialog's template "BigSaleDialog" and the badge's builder.
void Register(MetaGameEventBadgeFactory* badges);
}  // namespace BigSaleTemplates

}  // namespace Tillbrook::Game
