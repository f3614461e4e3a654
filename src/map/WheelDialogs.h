#pragma once
// The star wheel's popups: one wheel view (eight sectors of 45 degrees under a pointer at the top)
// that spins to a prize drawn before it opens and then shows the prize, driven by the free wheel's
// mediator or by the paid wheel's, which sells the spin as "paid_wheel_of_fortune"; and the info
// dialog (the wheel's stars of its target).
//
// The spin has no clips: a spin variant is a number of whole turns before the wheel stops on the
// prize's sector (variants 1 to kSpinVariants).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/RouletteRecords.h"
#include "map/progress/RouletteManager.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "ui/framework/BaseDialog.h"
#include "ui/framework/BaseDialogMediator.h"
#include "ui/framework/StandardDialogs.h"

namespace Platform {
class Image;
class TextLabel;
}  // namespace Platform

namespace Tillbrook::Game {

class ActionManager;
class MarketManager;
class DialogButton;

struct WheelOfFortuneDialogData {
  WheelOfFortuneDialogData() = default;
  // Logs "No such reward in WoF: {0}" when the models lack the kind, and keeps it.
  WheelOfFortuneDialogData(bool isPendingReward, RouletteRewardType type, RouletteRewardModels models, std::int32_t stopFx);

  bool IsAdAvailable = false;
  bool isPendingReward = false;
  RouletteRewardType CurrentRewardType = RouletteRewardType::None;
  RouletteRewardModels RewardModels;
  std::int32_t StopFx = -1;
  bool IsFirstShow = false;
  // The paid wheel's spin button says the product's price (empty: "Spin").
  std::string spinLabel;
  // The paid wheel's spin is off (no product to sell): only its cancel works.
  bool spinAvailable = true;
};

class WheelOfFortuneDialog : public TypedBaseDialog<WheelOfFortuneDialogData> {
 public:
  static constexpr const char* kClassName = "WheelOfFortuneDialog";
  static constexpr float SECTOR_INCREMENT = 45.0f;
  static constexpr float SECTOR_ANGLE_SHIFT = 337.5f;
  static constexpr int kSectors = 8;
  static constexpr int kSpinVariants = 3;

  // Set by the template.
  Platform::Handle<Platform::SceneObject> wheel;
  Platform::Handle<Platform::SceneObject> shadow;
  std::vector<Platform::Handle<Platform::TextLabel>> sectorLabels;
  // Each sector's prize picture (a shape of a colour) and its glyph, beside its amount.
  std::vector<Platform::Handle<Platform::Image>> sectorIcons;
  std::vector<Platform::Handle<Platform::TextLabel>> sectorGlyphs;
  Platform::Handle<Platform::TextLabel> prizeLabel;
  Platform::Handle<Platform::SceneObject> prizePlaceHolder;
  Platform::Handle<DialogButton> spinButton;
  Platform::Handle<Platform::SceneObject> closeButton;
  Platform::Handle<Platform::SceneObject> collectButton;
  Platform::Handle<Platform::SceneObject> adsButton;
  Platform::Handle<Platform::TextLabel> spinLabel;
  float spinSeconds = 2.5f;

  bool HideUiUnderDialog() const override { return true; }
  bool canBeClosedByShadowTap() const override { return false; }
  void Show() override;
  void Destroy() override;

  // Starts the spin to the data's prize (a kind not on the wheel becomes CoinsSmall).
  void Spin();
  // After a watched advertisement: the doubled amount in the prize text.
  void UpdatePrizeText();
  // The sector index the formulas turn to: the kind's position + 1, 0 past the last sector.
  int SectorByReward(RouletteRewardType type) const;
  // The wheel's rest angle with the kind under the pointer.
  float PrizeAngle(RouletteRewardType type) const;

  RouletteRewardType CurrentRewardType() const { return data_.CurrentRewardType; }
  void SetCurrentRewardType(RouletteRewardType type) { data_.CurrentRewardType = type; }
  std::int32_t StopFx() const { return stopFx_; }
  float TimeBeforeSpin() const { return timeBeforeSpin_; }
  bool IsSpun() const { return spun_; }
  bool IsPrizeShown() const { return prizeShown_; }
  // The kinds of the sectors, in order.
  std::vector<RouletteRewardType> RewardSectorIndex() const { return data_.RewardModels.Keys(); }
  std::string SectorText(int index) const;
  std::string PrizeText() const;
  Platform::Vector3 PrizePosition() const;

  std::string ClassName() const override { return kClassName; }

 protected:
  void OnSetData() override;

 private:
  Platform::Routine SpinRoutine(float from, float to);
  Platform::Routine PrizeRoutine();
  void SetRewards();
  void ShowPrize();

  std::int32_t stopFx_ = -1;
  float timeBeforeSpin_ = 0;
  bool spun_ = false;
  bool prizeShown_ = false;
  Platform::RoutineHandle routine_;
};

// The free spin of a complete wheel.
class WheelOfFortuneDialogMediator : public BaseDialogMediator<WheelOfFortuneDialog, WheelOfFortuneDialogData> {
 public:
  WheelOfFortuneDialogMediator(RouletteManager* rouletteManager, ActionManager* actionManager, RouletteRewardType type,
                               bool isPendingReward, std::int32_t stopFx);

  const WheelOfFortuneDialogData& data() const { return data_; }
  bool Collected() const { return collected_; }

 protected:
  std::string GetName() const override { return isPendingReward_ ? "WheelOfFortunePrizeDialog" : "WheelOfFortuneDialog"; }
  WheelOfFortuneDialogData GetData() override { return data_; }
  void ActionHandler(const std::string& action) override;
  virtual RouletteRewardModels GetRewards();
  virtual void SelectReward();
  bool IsIgnoringActions() const override;

 private:
  void Collect();

  Platform::Handle<RouletteManager> rouletteManager_;
  WheelOfFortuneDialogData data_;
  bool isPendingReward_ = false;
  bool collected_ = false;
  bool adWatched_ = false;
  // What an ad's reward finds when it comes, which may be after the prize was collected and the
  // dialog is gone.
  struct AdBonus {
    bool collected = false;
    bool paid = false;
    RouletteRewardType type = RouletteRewardType::None;  // the collected prize
    Platform::Vector3 position{};
  };
  std::shared_ptr<AdBonus> adBonus_ = std::make_shared<AdBonus>();
};

// The extra spin bought as "paid_wheel_of_fortune". The spin's prize is the one the market's
// success path stored in the wheel record; a purchase confirmed after a failure still spins.
class PaidWheelOfFortuneDialogMediator : public BaseDialogMediator<WheelOfFortuneDialog, WheelOfFortuneDialogData> {
 public:
  PaidWheelOfFortuneDialogMediator(RouletteManager* rouletteManager, ActionManager* actionManager, RouletteRewardType type,
                                   bool isPendingReward, std::function<void()> cancelCallback, std::function<void()> failCallback,
                                   std::int32_t stopFx, std::string from);
  ~PaidWheelOfFortuneDialogMediator() override;

  // The market the spin is bought from (the application's when not set).
  void SetMarket(MarketManager* market);
  void SendCloseEvent() { SendCloseDialogEvent(); }
  void Destroy() override;
  bool PurchaseInProcess() const { return purchaseInProcess_; }
  bool Collected() const { return collected_; }

 protected:
  std::string GetName() const override { return isPendingReward_ ? "PaidWheelOfFortunePrizeDialog" : "PaidWheelOfFortuneDialog"; }
  WheelOfFortuneDialogData GetData() override { return data_; }
  void ActionHandler(const std::string& action) override;
  bool IsIgnoringActions() const override;

 private:
  void Buy();
  void Success();
  void Fail(bool withError);
  void Unsubscribe();
  void Collect();

  Platform::Handle<RouletteManager> rouletteManager_;
  Platform::Handle<MarketManager> market_;
  WheelOfFortuneDialogData data_;
  bool isPendingReward_ = false;
  bool purchaseInProcess_ = false;
  bool hasSuccessfulPurchase_ = false;
  bool collected_ = false;
  std::function<void()> cancelCallback_;
  std::function<void()> failCallback_;
  std::string from_;
  Platform::HandlerId lateSuccess_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// The wheel's stars of its target ("{0}/{1}"); any button closes it.
class WheelOfFortuneInfoDialogMediator : public BaseDialogMediator<InfoDialog, InfoDialog::Data> {
 public:
  WheelOfFortuneInfoDialogMediator(RouletteManager* rouletteManager, bool autoShow);
  std::int32_t CurrentStartAmount() const { return current_; }
  std::int32_t MaxStartAmount() const { return max_; }

 protected:
  std::string GetName() const override { return "WheelOfFortuneInfoDialog"; }
  InfoDialog::Data GetData() override;
  void ActionHandler(const std::string&) override { CloseDialog(); }

 private:
  std::int32_t current_ = 0;
  std::int32_t max_ = 0;
};

namespace WheelDialogTemplates {
// Registers the builder of the wheel view ("Dialog"/"WheelOfFortuneDialog"; the prize and paid
// templates name it with "$template").
void Register();
}  // namespace WheelDialogTemplates

}  // namespace Tillbrook::Game
