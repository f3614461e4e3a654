#pragma once
// The market gift on the screen: the gift-box dialog that reveals a drawn gift and grants it, the
// information dialog of a main sale with gifts (every gift, the ones taken greyed, the time left;
// its "YES" opens the market), and the map's presenter of a gift that was revealed but not collected
// before the game closed.
//
// The gift is drawn before the box dialog opens; which box the player picks does not change it.
// The pick is kept in the sale's record at once, and the grant is booked together with the record of
// the received gift in one write, so a restart between the two never pays a gift twice or loses it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "economy/sales/views/SaleViews.h"
#include "ui/framework/BaseDialog.h"
#include "ui/framework/BaseDialogMediator.h"
#include "ui/framework/BasePresenterWithAutoshow.h"

namespace Platform {
class TextLabel;
}

namespace Tillbrook::Game {

class DialogButton;
class MarketGiftManager;

// A gift as a line of text: its count and what it is.
std::string MarketGiftText(const RewardData& gift);

// One box of the gift dialog: a tap reports the box to its owner; it shows the gift it holds
// closed, opened (the chosen box) or as the gift the player did not get.
class GiftBox : public Corvanta::Core::Structure::BaseComponent {
 public:
  static constexpr const char* OPEN_GIFT = "OpenGift";
  static constexpr const char* SHOW_GIFT_INACTIVE = "ShowGiftInactive";
  enum class State { Closed, Selected, Unselected, Received };

  Platform::Handle<DialogButton> button;
  Platform::Handle<Platform::TextLabel> label;
  Platform::Handle<Platform::SceneObject> plate;
  // Free for the owner's use: the box still holds a gift to choose.
  bool Available = false;

  void Init(std::function<void(GiftBox&)> clickCallback, const RewardData& reward);
  void SetGiftItem(const RewardData& reward);
  void EnableClick(bool enable);
  void ShowSelected(const RewardData& reward);
  void ShowUnselected(const RewardData& reward);
  void ShowReceived(const RewardData& reward);
  const RewardData& GetRewardItem() const { return reward_; }
  State state() const { return state_; }
  bool clickEnabled() const { return clickEnabled_; }
  void Destroy();
  void OnDestroy() override { Destroy(); }
  std::string ClassName() const override { return "GiftBox"; }

 private:
  void Draw();
  std::function<void(GiftBox&)> clickCallback_;
  Platform::HandlerId click_ = 0;
  RewardData reward_;
  State state_ = State::Closed;
  bool clickEnabled_ = false;
};

struct MarketGiftRewardDialogData {
  std::vector<RewardData> rewardsNotReceived;
  std::vector<RewardData> rewardsReceived;
  RewardData currentReward;
  // The gift was picked already: only its collection is left.
  bool showPendingReward = false;
  bool IsFirstShow = false;
};

class MarketGiftRewardDialog : public TypedBaseDialog<MarketGiftRewardDialogData> {
 public:
  using Data = MarketGiftRewardDialogData;
  static constexpr const char* kClassName = "MarketGiftRewardDialog";
  static constexpr const char* GIFT_SELECTED_ACTION = "GiftSelected";
  static constexpr const char* SHOW_GIFTS = "ShowGifts_";
  static constexpr const char* SHOW_COLLECT_BUTTON = "ShowCollectButton";
  // The collect button's action: the chosen gift is granted.
  static constexpr const char* kApply = "APPLY";

  std::vector<Platform::Handle<GiftBox>> boxes;
  Platform::Handle<Platform::SceneObject> description, collectButton;
  // How far apart the boxes stand; the shown ones are centred.
  float rowStep = 0;

  void Show() override;
  bool canBeClosedByShadowTap() const override { return false; }
  std::string ClassName() const override { return kClassName; }
  GiftBox* SelectedBox() const { return selected_.get(); }
  // The clip the dialog played last ("ShowGifts_3", "ShowCollectButton").
  const std::string& lastClip() const { return lastClip_; }
  void OnBoxClick(GiftBox& clicked);

 private:
  void EnableBoxClicks(bool enable);
  void Play(const std::string& clip);
  Platform::Handle<GiftBox> selected_;
  std::string lastClip_;
};

// The gift dialog's mediator: the pick is recorded, the collect grants the shown gift through the
// grant it is given (the caller's granter) and records it received, in one write.
class MarketGiftRewardDialogMediator : public BaseDialogMediator<MarketGiftRewardDialog, MarketGiftRewardDialog::Data> {
 public:
  using Grant = std::function<void(const std::vector<RewardData>&)>;
  // Runs its argument as one write of the player's records (none: as it comes).
  using InOneWrite = std::function<void(const std::function<void()>&)>;
  MarketGiftRewardDialogMediator(MarketGiftManager& manager, MarketGiftRewardDialog::Data data, Grant grant,
                                 InOneWrite inOneWrite = nullptr);
  // The rewards the collect grants: the one gift being shown, until it was granted.
  std::vector<RewardData> GetRewards() const;

 protected:
  void ActionHandler(const std::string& action) override;
  MarketGiftRewardDialog::Data GetData() override { return data_; }

 private:
  MarketGiftManager* manager_;
  MarketGiftRewardDialog::Data data_;
  Grant grant_;
  InOneWrite inOneWrite_;
  bool applied_ = false;
};

// The information dialog of a main sale with gifts.
struct MarketGiftDialogData {
  MarketGiftData MarketGiftsData;
  std::function<int64_t()> secondsLeft;
  bool IsFirstShow = false;
};

class MarketGiftDialog : public TypedBaseDialog<MarketGiftDialogData> {
 public:
  using Data = MarketGiftDialogData;
  static constexpr const char* kClassName = "MarketGiftDialog";
  static constexpr const char* IDLE = "Idle";
  static constexpr const char* IDLE_INACTIVE = "Idle_Inactive";
  // Opens the market.
  static constexpr const char* kYes = "YES";

  struct Placeholder {
    Platform::Handle<Platform::SceneObject> root;
    Platform::Handle<Platform::TextLabel> label;
    // The clip its gift plays: "Idle" for a gift still to come, "Idle_Inactive" for one received.
    std::string clip;
  };
  std::vector<Placeholder> placeholders;
  Platform::Handle<Platform::TextLabel> timerText;
  // How far apart the gifts stand; the shown ones are centred.
  float rowStep = 0;

  void Show() override;
  void Hide() override;
  bool canBeClosedByShadowTap() const override { return false; }
  std::string ClassName() const override { return kClassName; }
  void UpdateTimer(int64_t seconds);

 private:
  Platform::Routine Tick();
  Platform::RoutineHandle tick_;
};

class MarketGiftDialogMediator : public BaseDialogMediator<MarketGiftDialog, MarketGiftDialog::Data>,
                                 public IOfferDialogMediator {
 public:
  MarketGiftDialogMediator(SaleAccess access, bool autoOpen);
  ~MarketGiftDialogMediator() override;
  void ShowDialog() override;
  void ShowForcedDialog() override;
  void Destroy() override;
  BaseDialog* GetDialog() const override { return BaseDialogMediator::GetDialog(); }
  bool IsPurchaseSuccess() const override { return false; }
  // "saleType", "time" and each gift's type name with its count, as texts.
  std::string GetAnalyticsContext() const override;

 protected:
  void ActionHandler(const std::string& action) override;
  MarketGiftDialog::Data GetData() override { return data_; }
  void SendOpenDialogEvent() override;

 private:
  SaleAccess access_;
  BaseSale sale_;
  MarketGiftDialog::Data data_;
  OfferCloseWatch close_{OnClosed, OfferCloseWatch::Notice::AtOnce};
};

// The map's presenter of a gift revealed but not collected: it opens the gift dialog again once.
class MarketGiftPendingRewardPresenter : public BasePresenterWithAutoshow {
 public:
  explicit MarketGiftPendingRewardPresenter(Platform::Handle<CommonSaleManager> module);
  bool NeedToAutoshow() override;
  void RequestToShow(std::function<void()>) override {}
  void Show() override;
  void Destroy() override { alive_.reset(); }
  std::string ClassName() const override { return "Tillbrook.Game.MarketGiftPendingRewardPresenter"; }

 private:
  Platform::Handle<CommonSaleManager> module_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The two dialogs' builders (again is harmless).
void RegisterMarketGiftTemplates();

// Queues the gift dialog on the main queue ("SHOW_DIALOG", MAJOR): the gift is granted by `grant`
// inside `inOneWrite`; `closed` runs once the dialog has gone (at once when it cannot show).
void ShowMarketGiftRewardDialog(MarketGiftManager& manager, const BaseSale& sale, const RewardData& gift, bool pending,
                                std::function<void()> closed, MarketGiftRewardDialogMediator::Grant grant,
                                MarketGiftRewardDialogMediator::InOneWrite inOneWrite);

}  // namespace Tillbrook::Game
