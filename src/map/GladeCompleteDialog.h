#pragma once
// The dialog of a completed glade: its crop with its price, the glade's title and its final rewards.
// A tap on any of its buttons closes it and hands the rewards out through the glade's reward granter
// (the dialog is where their flights start); the glade's record then keeps that its reward was
// given, so the dialog never comes again. A glade whose final-reward list is empty is marked given on
// that tap too: nothing is granted, and the dialog does not come back on every visit.
//
//   auto granter = std::make_shared<RadevoGladeCompleteRewardManager>(record, rewards, RewardServices::Default());
//   auto mediator = std::make_shared<GladeCompleteDialogMediator>(record->Data->Harvest, record->Data->CompletedRewards,
//                                                                 mapId, granter);
//   queue->AddAction(... "SHOW_DIALOG" with the mediator ...);
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/EventRecords.h"
#include "data/HarvestRecords.h"
#include "economy/rewards/BaseRewardManager.h"
#include "economy/rewards/IRewardDropContainer.h"
#include "economy/rewards/views/RewardViewItem.h"
#include "ui/framework/BaseDialog.h"
#include "ui/framework/BaseDialogMediator.h"

namespace Platform {
class TextLabel;
class Image;
}  // namespace Platform

namespace Tillbrook::Game {

class UserGladeData;

struct GladeCompleteDialogData {
  std::shared_ptr<HarvestReward> reward;
  std::vector<RewardData> completeRewards;
  int32_t mapId = 0;
  bool IsFirstShow = false;
};

class GladeCompleteDialog : public TypedBaseDialog<GladeCompleteDialogData>, public IRewardDropContainer {
 public:
  static constexpr const char* kClassName = "GladeCompleteDialog";

  Platform::Handle<Platform::TextLabel> gladeTypeText_;
  Platform::Handle<Platform::TextLabel> fact_;
  Platform::Handle<Platform::TextLabel> priceBehavior_;
  Platform::Handle<Platform::Image> harvestImage_;
  Platform::Handle<Platform::SceneObject> containerOfGladePicture_;

  bool canBeClosedByShadowTap() const override { return false; }
  void Show() override;
  std::string ClassName() const override { return kClassName; }

  int64_t TimeBeforeTapOnChest() const override { return 0; }
  Platform::Vector3 CoinsRewardPosition() const override { return {}; }
  Platform::Vector3 TournamentCurrencyRewardPosition() const override { return {}; }

  // The harvest's name as the texts' keys use it (lower case), "" without a harvest.
  std::string HarvestName() const;
  std::string TitleText() const { return GetGladeTitleText(); }

 protected:
  virtual void ShowGladeImage();
  virtual void ShowHeader();
  virtual std::string GetGladeTitleText() const;
  virtual void ShowRewards();
};

// The form the map shows: the final rewards in a row of fixed items.
class RadevoGladeCompleteDialog : public GladeCompleteDialog {
 public:
  static constexpr const char* kClassName = "RadevoGladeCompleteDialog";
  static constexpr int kItems = 4;

  std::vector<Platform::Handle<RewardViewItem>> rewardItems_;
  std::shared_ptr<const ChestConfig> rewardConfig_ = ChestConfig::Placeholder();
  Platform::Vector2 itemSize{180, 200};

  std::string ClassName() const override { return kClassName; }
  Platform::Vector3 CoinsRewardPosition() const override;
  // The items shown (active), for tools and tests.
  int ItemsShown() const;

 protected:
  void ShowHeader() override;
  std::string GetGladeTitleText() const override;
  void ShowRewards() override;
};

// Grants a glade's final rewards and keeps in the glade's record that they were given.
class RadevoGladeCompleteRewardManager : public BaseRewardManager {
 public:
  RadevoGladeCompleteRewardManager(std::shared_ptr<UserGladeData> userGladeData, std::vector<RewardData> rewards,
                                   RewardServices services);
  std::string RewardDialogName() const override { return RadevoGladeCompleteDialog::kClassName; }
  std::string AnalyticsRewardFrom() const override { return "GladeComplete"; }
  std::vector<RewardData> GetRewards() override { return rewardEntries_; }
  // Grants through the dialog; an empty list grants nothing and still marks the reward given.
  void Grant(const IRewardDropContainer* container);

 protected:
  void OnApplyRewardsComplete(const std::vector<RewardData>& rewards, const IRewardDropContainer* container) override;

 private:
  std::shared_ptr<UserGladeData> userGladeData_;
  std::vector<RewardData> rewardEntries_;
};

class GladeCompleteDialogMediator : public BaseDialogMediator<RadevoGladeCompleteDialog, GladeCompleteDialogData> {
 public:
  GladeCompleteDialogMediator(std::shared_ptr<HarvestReward> reward, std::vector<RewardData> completeRewards, int32_t mapId,
                              std::shared_ptr<BaseRewardManager> rewardManager, std::function<AccountantManager*()> ledger = {});
  void ActionHandler(const std::string& action) override;
  void Destroy() override;
  const std::vector<RewardData>& rewards() const { return completeRewards_; }
  bool granted() const { return granted_; }

 protected:
  std::string GetName() const override;
  GladeCompleteDialogData GetData() override;
  // A close that no button made (the back key, a scene switch) hands the rewards out as well.
  void OnClose() override { Apply(); }

 private:
  void Apply();
  std::shared_ptr<HarvestReward> reward_;
  std::vector<RewardData> completeRewards_;
  int32_t mapId_ = 0;
  std::shared_ptr<BaseRewardManager> rewardManager_;
  std::function<AccountantManager*()> ledger_;
  bool granted_ = false;
};

namespace GladeDialogTemplates {
// The glade-complete dialog's template (the middle reward's dialog is a reward dialog's asset).
void Register();
}  // namespace GladeDialogTemplates

}  // namespace Tillbrook::Game
