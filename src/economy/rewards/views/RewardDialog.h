#pragma once
// Reward dialogs: a popup that lists rewards with their pictures and amounts and waits for the
// player to collect them. The dialogs only present; the mediator grants, through a reward granter
// (the dialog is the place the flights start) or through the feature's callback, and only then asks
// the dialog to close.
//
//   auto granter = std::make_shared<SimpleRewardManager>(RewardServices::Default(), rewards, "GladeMiddleReward");
//   auto mediator = std::make_shared<RewardDialogMediator<>>(granter, "RewardDialog", std::nullopt);
//   mediator->ShowDialog();
//
// Granted once, and never lost: "APPLY" grants and closes; a close without it (the back key, the
// close button) grants too, before the dialog has closed; a second "APPLY" grants nothing. When the
// dialog cannot be shown (no dialog module, no template) the rewards are granted at once without a
// flight and the error is logged, so a caller that waits for the dialog is never left waiting.
//
// Layout: the template holds kSlots (8) slots; n rewards take the first n slots, in rows of up to
// four, centred (5 to 8 rewards in two rows, the upper row the fuller). A dialog given more rewards
// than it has slots shows the first kSlots and grants them all.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "data/DataTypes.h"
#include "data/EventRecords.h"
#include "economy/rewards/BaseRewardManager.h"
#include "economy/rewards/IRewardDropContainer.h"
#include "economy/rewards/views/RewardViewItem.h"
#include "platform/engine/Event.h"
#include "platform/engine/Log.h"
#include "platform/ui/LayoutGroup.h"
#include "ui/framework/BaseDialog.h"
#include "ui/framework/BaseDialogMediator.h"
#include "ui/framework/DialogAnalyticsEvents.h"

namespace Platform {
class ClipPlayer;
class TextLabel;
}  // namespace Platform
namespace Corvanta::Core::ResourceManagement {
class ObjectTemplate;
}

namespace Tillbrook::Game {

// Where n rewards sit among the slots: local positions centred on the slots' parent, rows of up to
// `perRow` (the upper rows fuller), `gap` between neighbours.
std::vector<Platform::Vector2> RewardSlotPositions(int count, Platform::Vector2 slotSize, int perRow = 4, float gap = 24);

struct RewardDialogData {
  std::vector<RewardData> rewards;
  std::string analyticsDialogName;
  std::optional<std::string> customHeader;
  std::optional<std::string> customHeaderSubstring;
  bool IsFirstShow = false;
};

class RewardDialog : public TypedBaseDialog<RewardDialogData>, public IRewardDropContainer {
 public:
  static constexpr const char* kClassName = "RewardDialog";
  static constexpr int kSlots = 8;

  std::shared_ptr<const ChestConfig> chestConfig_ = ChestConfig::Placeholder();
  std::vector<Platform::Handle<RewardViewItem>> rewardItems_;
  Platform::Handle<Platform::SceneObject> collectButton;
  Platform::Handle<Platform::TextLabel> headerPart_, headerPartSub_;
  Platform::Handle<Platform::SceneObject> headerImg_, headerImgSub_;
  Platform::Handle<Platform::ClipPlayer> animation_;
  Platform::Vector2 slotSize{180, 200};
  Platform::Vector3 TournamentPointsRewardPosition{};

  // Raised each time a reward flight that started from this dialog ends.
  Platform::Event<> OnItemCollision;

  bool canBeClosedByShadowTap() const override { return false; }
  void Show() override;
  // Fills the slots and plays "ShowReward_" with the number of rewards.
  virtual void ShowGiftsAnimation();
  Platform::Vector3 GetRewardPosition(RewardTypes rewardType) const;

  int64_t TimeBeforeTapOnChest() const override { return 0; }
  Platform::Vector3 CoinsRewardPosition() const override { return GetRewardPosition(RewardTypes::coins); }
  Platform::Vector3 VIPPointsRewardPosition() const { return GetRewardPosition(RewardTypes::VIPPoints); }
  Platform::Vector3 TournamentCurrencyRewardPosition() const override {
    return GetRewardPosition(RewardTypes::tournamentCurrency);
  }
  // Raises OnItemCollision on this dialog while it lives; nothing after it has gone.
  std::function<void()> OnFlyingAnimationCompleted() const override;
  void OnFlyingAnimationComplete() { OnItemCollision.Invoke(); }

  // What the last reveal played, for tools and tests: the clip name and the slots shown.
  const std::string& revealClip() const { return revealClip_; }
  int SlotsShown() const;
  void Destroy() override;
  std::string ClassName() const override { return kClassName; }

 private:
  std::string revealClip_;
};

// The mediator of a reward dialog. Three ways to make one:
//  (granter, analyticsDialogName): the granter's rewards and dialog name, reported to analytics;
//  (granter, rewardDialogName, rewardFrom): the given template and source, no analytics;
//  (rewards, rewardDialogName, rewardFrom, onApplyReward): no granter; the callback grants.
template <class TDialog = RewardDialog, class TData = RewardDialogData>
class RewardDialogMediator : public BaseDialogMediator<TDialog, TData> {
  using Base = BaseDialogMediator<TDialog, TData>;

 public:
  using OnApply = std::function<void(TDialog* dialog, const std::optional<std::string>& rewardFrom)>;

  RewardDialogMediator(std::shared_ptr<BaseRewardManager> rewardManager, std::string analyticsDialogName)
      : rewardManager_(std::move(rewardManager)), analyticsDialogName_(std::move(analyticsDialogName)) {
    if (rewardManager_) {
      rewards_ = rewardManager_->GetRewards();
      rewardDialogName_ = rewardManager_->RewardDialogName();
    }
    onComplete_ = ThroughTheGranter();
  }
  RewardDialogMediator(std::shared_ptr<BaseRewardManager> rewardManager, std::string rewardDialogName,
                       std::optional<std::string> rewardFrom)
      : rewardManager_(std::move(rewardManager)),
        rewardDialogName_(std::move(rewardDialogName)),
        rewardFrom_(std::move(rewardFrom)) {
    if (rewardManager_) rewards_ = rewardManager_->GetRewards();
    onComplete_ = ThroughTheGranter();
  }
  RewardDialogMediator(std::vector<RewardData> rewards, std::string rewardDialogName, std::optional<std::string> rewardFrom,
                       OnApply onApplyReward)
      : rewards_(std::move(rewards)),
        rewardDialogName_(std::move(rewardDialogName)),
        rewardFrom_(std::move(rewardFrom)),
        onComplete_(std::move(onApplyReward)) {}
  ~RewardDialogMediator() override = default;

  void SetCustomHeaders(std::optional<std::string> customHeader, std::optional<std::string> customHeaderSubstring) {
    customHeader_ = std::move(customHeader);
    customHeaderSubstring_ = std::move(customHeaderSubstring);
  }

  void ShowDialog() override {
    Base::ShowDialog();
    if (!this->Dialog()) CompleteWithoutView();
  }
  void ShowForcedDialog() override {
    Base::ShowForcedDialog();
    if (!this->Dialog()) CompleteWithoutView();
  }
  void ShowForcedDialog(std::function<void()> onComplete) override {
    Base::ShowForcedDialog();
    if (!this->Dialog()) {
      CompleteWithoutView();
      if (onComplete) onComplete();
      return;
    }
    this->onForcedComplete_ = std::move(onComplete);
  }

  void ActionHandler(const std::string& action) override {
    if (action != "APPLY") return;
    Apply();
    this->CloseDialog();
  }

  void Destroy() override {
    // A dialog taken away unclosed (a scene switch) still grants what it showed.
    if (this->Dialog() && !granted_) Apply();
    Base::Destroy();
    rewardManager_.reset();
  }

  const std::vector<RewardData>& rewards() const { return rewards_; }
  bool granted() const { return granted_; }
  const std::shared_ptr<BaseRewardManager>& rewardManager() const { return rewardManager_; }

 protected:
  std::string GetName() const override { return rewardDialogName_; }
  // A mediator over another data record (the chest dialog's) makes its own.
  TData GetData() override {
    TData d{};
    if constexpr (std::is_same_v<TData, RewardDialogData>) {
      d.rewards = rewards_;
      d.analyticsDialogName = analyticsDialogName_;
      d.customHeader = customHeader_;
      d.customHeaderSubstring = customHeaderSubstring_;
      d.IsFirstShow = false;
    }
    return d;
  }
  void SendOpenDialogEvent() override {
    if (analyticsDialogName_.empty()) return;
    DialogFramework::SendAnalytics(OpenDialogEvent(analyticsDialogName_, true, DialogFramework::ActiveSceneName()));
  }
  void SendCloseDialogEvent() override {
    if (analyticsDialogName_.empty()) return;
    TDialog* d = this->Dialog();
    DialogFramework::SendAnalytics(CloseDialogEvent(analyticsDialogName_, this->AutoShow, d ? d->TimeOpened() : 0));
  }
  // A close that did not come through "APPLY" grants too, before the dialog is gone.
  void OnClose() override { Apply(); }

  // Grants once: the granter or the callback, with the dialog as the place the flights start.
  void Apply() {
    if (granted_) return;
    granted_ = true;
    if (onComplete_) onComplete_(this->Dialog(), rewardFrom_);
  }

  // No view: granted at once (no flight), the close completions run, and the log says why.
  virtual void CompleteWithoutView() {
    Platform::Log::Error("RewardDialogs:",
                         "the reward dialog \"" + rewardDialogName_ + "\" cannot be shown; its rewards are granted without it");
    Apply();
  }

  std::shared_ptr<BaseRewardManager> rewardManager_;
  std::vector<RewardData> rewards_;
  std::string analyticsDialogName_;
  std::string rewardDialogName_;
  std::optional<std::string> rewardFrom_;
  std::optional<std::string> customHeader_, customHeaderSubstring_;
  OnApply onComplete_;
  bool granted_ = false;

 private:
  OnApply ThroughTheGranter() {
    return [granter = rewardManager_](TDialog* dialog, const std::optional<std::string>& from) {
      if (granter) granter->ApplyRewards(dialog, from);
    };
  }
};

// A dialog that makes one reward view per reward from two item templates: a large "primary" one for
// coins and the golden ticket, a small "secondary" one for everything else.
template <class TData>
class RewardDialogBase : public TypedBaseDialog<TData> {
 public:
  using ItemMaker = std::function<RewardViewItem*(Platform::SceneObject& parent)>;

  std::shared_ptr<const RewardImageMapConfig> rewardImageMapConfig_ = RewardImageMapConfig::Placeholder();
  ItemMaker primaryItemTemplate_, secondaryItemTemplate_;
  Platform::Handle<Platform::SceneObject> primaryContainer_, secondaryContainer_;
  std::vector<Platform::Handle<Platform::LayoutGroup>> layoutsToUpdate_;

  bool canBeClosedByShadowTap() const override { return false; }
  void Show() override;
  virtual bool IsRewardPrimal(RewardTypes type) const { return type == RewardTypes::coins || type == RewardTypes::goldenTicket; }
  // A new view under the container of its kind (switched on); not filled and not listed.
  RewardViewItem* GenerateRewardViewItem(const RewardData& rewardData);
  Platform::Vector3 GetViewPosition(RewardTypes type) const;
  void ClearRewards();
  void Destroy() override {
    TypedBaseDialog<TData>::Destroy();
    ClearRewards();
  }
  const std::vector<Platform::Handle<RewardViewItem>>& Rewards() const { return rewardEntries_; }

 protected:
  std::vector<Platform::Handle<RewardViewItem>> rewardEntries_;

 private:
  Platform::Routine UpdateLayoutGroup(Platform::Handle<Platform::LayoutGroup> group);
};

template <class TData>
void RewardDialogBase<TData>::Show() {
  for (const auto& group : layoutsToUpdate_) this->StartRoutine(UpdateLayoutGroup(group), "RewardDialogBase.Layout");
  TypedBaseDialog<TData>::Show();
}

template <class TData>
Platform::Routine RewardDialogBase<TData>::UpdateLayoutGroup(Platform::Handle<Platform::LayoutGroup> group) {
  co_await Platform::EndOfFrame{};
  if (Platform::LayoutGroup* g = group.get()) g->Layout();
}

template <class TData>
RewardViewItem* RewardDialogBase<TData>::GenerateRewardViewItem(const RewardData& rewardData) {
  const bool primal = IsRewardPrimal(rewardData.RewardType);
  Platform::SceneObject* container = (primal ? primaryContainer_ : secondaryContainer_).get();
  const ItemMaker& make = primal ? primaryItemTemplate_ : secondaryItemTemplate_;
  if (!container || !make) {
    Platform::Log::Error("RewardDialogs:",
                         std::string("no ") + (primal ? "primary" : "secondary") + " reward view in " + this->ClassName());
    return nullptr;
  }
  if (!container->activeSelf()) container->SetActive(true);
  return make(*container);
}

template <class TData>
Platform::Vector3 RewardDialogBase<TData>::GetViewPosition(RewardTypes type) const {
  for (const auto& h : rewardEntries_)
    if (RewardViewItem* item = h.get(); item && item->rewardType == type) return item->ImagePosition();
  return {};
}

template <class TData>
void RewardDialogBase<TData>::ClearRewards() {
  for (const auto& h : rewardEntries_)
    if (RewardViewItem* item = h.get()) Platform::SceneObject::Destroy(&item->gameObject());
  rewardEntries_.clear();
}

struct UniversalRewardDialogData {
  std::vector<RewardData> rewardData;
  LiveOpsEventType activeTournament{};
  std::string headerLocalization;
  std::string subheaderLocalization;
  bool IsFirstShow = false;
};

// A reward dialog whose headers are localization keys and whose event currency shows the picture of
// the running event.
class UniversalRewardDialog : public RewardDialogBase<UniversalRewardDialogData> {
 public:
  static constexpr const char* kClassName = "UniversalRewardDialog";
  std::map<LiveOpsEventType, RewardSprite> currencyImageMap_;
  Platform::Handle<Platform::TextLabel> headerLocSync, subheaderLocSync;

  void Show() override;
  std::string ClassName() const override { return kClassName; }

 protected:
  void OnSetData() override;
};

// The base of the mediators that show a universal reward dialog; each feature supplies the data.
class UniversalRewardDialogMediator : public BaseDialogMediator<UniversalRewardDialog, UniversalRewardDialogData> {
 protected:
  void ActionHandler(const std::string&) override {}
};

namespace RewardDialogTemplates {
// The pieces every reward dialog's template is made of: the panel (a rounded plate with its fade
// clips, which the dialog waits for) and the collect button ("APPLY") near the bottom of a dialog
// `height` high.
std::shared_ptr<Platform::SceneObject> Panel(const Corvanta::Core::ResourceManagement::ObjectTemplate& t,
                                             Platform::SceneObject& root);
Platform::SceneObject* CollectButton(const Corvanta::Core::ResourceManagement::ObjectTemplate& t, Platform::SceneObject& panel,
                                     float height);
// Registers the reward dialog's builder under a template name; `addView` puts the view class on the
// root (a plain RewardDialog when none). Numbers from the template: width, height, slots (8),
// slotWidth, slotHeight, the title key and text, the collect button's key and text.
void Register(const std::string& name, std::function<RewardDialog*(Platform::SceneObject&)> addView = nullptr);
// The universal reward dialog's builder.
void RegisterUniversal(const std::string& name = UniversalRewardDialog::kClassName);
// Every reward dialog template of the game: "RewardDialog", the simple granter's "SimpleRewardDialog",
// "UniversalRewardDialog", "ChestRewardDialog".
void RegisterAll();
}  // namespace RewardDialogTemplates

}  // namespace Tillbrook::Game
