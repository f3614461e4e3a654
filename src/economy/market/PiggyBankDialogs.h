#pragma once
// How the piggy bank is shown and sold: its buy dialog (the balance, the capacity, the price; after
// a purchase the jar breaks open: "Continue" shows the amount, "Collect" lets the coins fly and
// closes), the introduction and explanation dialogs, and the presenter of the map that introduces
// the jar once and opens the buy dialog by itself when the jar is full.
#include <functional>
#include <memory>
#include <string>

#include "economy/market/OfferableProductSource.h"
#include "economy/market/PaymentDialogMediator.h"
#include "platform/engine/Event.h"
#include "platform/engine/SceneObject.h"
#include "ui/framework/BasePresenterWithAutoshow.h"
#include "ui/framework/StandardDialogs.h"

namespace Platform {
class ClipPlayer;
class TextLabel;
}  // namespace Platform

namespace Tillbrook::Game {

class BaseBadgeContainer;

class PiggyBankManager;

// The builders of the jar's dialog templates (again is harmless).
void RegisterPiggyBankTemplates();

enum class PiggyBankDialogActions {
  None = 0,
  Buy = 1,
  CloseMainDialog = 2,
  OpenInfoDialog = 3,
  CloseInfoDialog = 4,
  Continue = 5,
  Collect = 6
};
// The action's value by its name; none for a text that names no value.
std::optional<PiggyBankDialogActions> PiggyBankDialogActionByName(const std::string& name);

struct PiggyBankDialogData {
  int32_t currentCoins = 0;
  int32_t maxCoins = 0;
  std::shared_ptr<Corvanta::Core::Payments::CustomProduct> product;
  bool IsFirstShow = false;
};

class PiggyBankDialog : public TypedBaseDialog<PiggyBankDialogData> {
 public:
  using Data = PiggyBankDialogData;
  static constexpr const char* kClassName = "PiggyBankDialog";
  static constexpr const char* kPrepareToBreakClip = "PrepareToBreak";
  static constexpr const char* kBreakClip = "Break";

  Platform::Handle<Platform::TextLabel> priceText, balanceText, rewardText, fullLabel;
  Platform::Handle<Platform::SceneObject> fill, buyButton, continueButton, collectButton, coinsSpawn;
  // The jar's clips: "PrepareToBreak" once bought, "Break" when the player goes on.
  Platform::Handle<Platform::ClipPlayer> jarAnimation;
  // The explanation inside the dialog, and the parts it stands in for while it shows.
  Platform::Handle<Platform::SceneObject> infoView;
  std::vector<Platform::Handle<Platform::SceneObject>> mainParts;
  float fillWidth = 600;

  void Show() override;
  bool canBeClosedByShadowTap() const override { return false; }
  bool HideUiUnderDialog() const override { return true; }
  std::string ClassName() const override { return kClassName; }
  // After the purchase: the jar is ready to break; the player continues.
  void PrepareToBreak();
  // The jar breaks: the amount shows; the player collects.
  void BreakBreak();
  // The explanation in place of the main parts, and back (each part as it was).
  void ShowInfoLayer();
  void HideInfoLayer();
  bool InfoLayerShown() const;
  Platform::Vector3 GetCoinPosition() const;

 private:
  std::vector<bool> partsWereOn_;
};

class PiggyBankDialogMediator : public PaymentDialogMediator<PiggyBankDialog, PiggyBankDialog::Data> {
 public:
  static constexpr const char* kProductId = "piggy_bank";
  PiggyBankDialogMediator(PiggyBankManager& manager, bool autoShow);
  ~PiggyBankDialogMediator() override;
  void ShowDialog() override;
  void Destroy() override;
  bool PurchaseSucceeded() const { return succeeded_; }

 protected:
  void ActionHandler(const std::string& action) override;
  PiggyBankDialog::Data GetData() override;
  void Success(const Transaction& transaction) override;
  void Fail(const Transaction& transaction) override;

 private:
  void OnLateSuccess(const Transaction& transaction);
  void Unlisten();
  Platform::Handle<PiggyBankManager> manager_;
  int32_t coins_ = 0;
  bool purchaseInProcess_ = false;
  bool succeeded_ = false;
  Platform::HandlerId late_ = 0;
};

// The introduction ("IntroducePiggyBankDialog") and the explanation ("PiggyBankInfoDialog").
class PiggyBankInfoDialog : public InfoDialog {
 public:
  static constexpr const char* kClassName = "PiggyBankInfoDialog";
  static constexpr const char* kIntroduceName = "IntroducePiggyBankDialog";
  // Its title and text are the template's own: the data record carries none, so the info
  // dialog's show, which writes the record's texts, would leave both blank.
  void Show() override { ElasticDialog<InfoDialogData>::Show(); }
  std::string ClassName() const override { return kClassName; }
};

class PiggyBankInfoDialogMediator : public UniversalInfoDialogMediator<PiggyBankInfoDialog, InfoDialog::Data> {
 public:
  PiggyBankInfoDialogMediator(bool autoShow, bool introduce, std::function<void()> callback)
      : UniversalInfoDialogMediator(autoShow, std::move(callback)), introduce_(introduce) {}

 protected:
  std::string GetName() const override {
    return introduce_ ? PiggyBankInfoDialog::kIntroduceName : PiggyBankInfoDialog::kClassName;
  }

 private:
  bool introduce_;
};

// The presenter of the map: the introduction once, the buy dialog when the jar asks for it.
// The jar as an offer card of the market: shown while the jar is open and introduced (in the
// short list only when it is full); a tap on its card opens the buy dialog over the market.
class PiggyBankOfferSource : public IOfferableProductSource {
 public:
  explicit PiggyBankOfferSource(PiggyBankManager& manager);
  std::string KindOfOffer() const override;
  bool IsAllowed() const override;
  bool IsAllowedInShortMarket() const override;
  std::string ProductId() const override { return PiggyBankDialogMediator::kProductId; }
  std::shared_ptr<IBaseDialogMediator> GetDialogMediator(const std::string& showFrom) override;
  void FillCard(BaseMarketProductView& card) const override;

 private:
  Platform::Handle<PiggyBankManager> manager_;
};

class PiggyBankPresenter : public BasePresenterWithAutoshow {
 public:
  explicit PiggyBankPresenter(PiggyBankManager& manager);
  ~PiggyBankPresenter() override;
  bool NeedToAutoshow() override;
  void RequestToShow(std::function<void()>) override {}
  void Show() override;
  void Complete() override;
  void Destroy() override;
  // The jar's badge slot on the map: a tap on the badge opens the buy dialog (or the jar's
  // introduction, while it is due); after the jar was bought here, the new jar's badge introduces
  // itself a second after the dialog.
  void SetBadgeContainer(BaseBadgeContainer* container);
  void OnBadgeClick();
  std::string ClassName() const override { return "PiggyBankPresenter"; }

 private:
  Platform::Handle<PiggyBankManager> manager_;
  Platform::Handle<BaseBadgeContainer> container_;
  Platform::Subscription click_;
  bool autoShowDialog_ = true;
};

}  // namespace Tillbrook::Game
