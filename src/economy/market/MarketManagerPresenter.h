#pragma once
// The start-of-screen presenter of purchases that completed while the game was away (the store
// reported them at its start, or after a restart, with no buy dialog waiting): the purchase module
// has granted them; the presenter shows their rewards together in one purchase-successful dialog
// on the main queue, lets the coins fly to the counter, and marks them shown. A purchase that
// completes that way while the map is shown asks to be shown too.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/EventRecords.h"
#include "platform/engine/Event.h"
#include "ui/framework/BasePresenterWithAutoshow.h"

namespace Tillbrook::Game {

class PurchaseSuccessfulAnimatableDialogMediator;

class MarketManagerPresenter : public BasePresenterWithAutoshow {
 public:
  MarketManagerPresenter();
  ~MarketManagerPresenter() override;
  bool NeedToAutoshow() override;
  void RequestToShow(std::function<void()> callback) override { requestToShowCallback_ = std::move(callback); }
  void RemoveEventListeners() override;
  void Show() override;
  void Destroy() override;
  const std::vector<RewardData>& rewardList() const { return rewardList_; }
  std::string ClassName() const override { return "MarketManagerPresenter"; }

 private:
  void BuildRewardList();
  void SolveAll();
  void OnCollected(int32_t coins);

  std::vector<RewardData> rewardList_;
  std::function<void()> requestToShowCallback_;
  std::shared_ptr<PurchaseSuccessfulAnimatableDialogMediator> infoDialogMediator_;
  Platform::HandlerId paid_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Tillbrook::Game
