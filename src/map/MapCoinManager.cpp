/*
 * Routes the ledger's coin notices through the action queue instead of touching the counter at
 * once. The manager subscribes on construction and queues one MINOR action per notice; the factory
 * turns such an action into an animation that refreshes the counter. The two share no state, and
 * the amount carried by the action is not what gets drawn.
 */
#include "map/MapCoinManager.h"

#include "core/ActionManager.h"
#include "economy/AccountantManager.h"
#include "economy/Currency.h"
#include "map/MapHUD.h"
#include "ui/views/DummyAnimation.h"

namespace Tillbrook::Game {
namespace {

class CounterChangeAnimation : public BaseAnimation {
 public:
  explicit CounterChangeAnimation(Platform::Handle<GUICoinsCounterManager> counter) : counter_(std::move(counter)) {}
  std::string_view ClassName() const override { return "CounterChangeAnimation"; }
  void OnInitialStart() override {
    // The counter shows the balance as it stands when the queue reaches the change.
    if (auto* c = counter_.get()) c->RefreshCoins();
    // Completes in the same call even when the counter is gone, so the step never holds up the
    // queue.
    OnCompleted();
  }

 private:
  Platform::Handle<GUICoinsCounterManager> counter_;
};

}  // namespace

MapCoinManager::MapCoinManager(ActionManager* actionManager, AccountantManager* ledger) : actionManager_(actionManager) {
  if (!ledger) return;
  ledger_ = Platform::SceneObject::HandleOf<Platform::Component>(ledger);
  // The handler captures this, so Destroy must remove it before the manager dies.
  subscription_ = ledger->OnNeedUpdateCoinsView.Add([this](const Currency* c) { OnNeedUpdateCoinsView(c); });
}

MapCoinManager::~MapCoinManager() { Destroy(); }

void MapCoinManager::Destroy() {
  // Zero means nothing is subscribed, which lets the destructor repeat an explicit Destroy.
  if (subscription_ != 0)
    if (auto* ledger = dynamic_cast<AccountantManager*>(ledger_.get())) ledger->OnNeedUpdateCoinsView.Remove(subscription_);
  subscription_ = 0;
  actionManager_ = nullptr;
}

void MapCoinManager::OnNeedUpdateCoinsView(const Currency* currency) {
  if (!actionManager_ || !currency) return;
  actionManager_->AddAction(
      std::make_shared<CurrencyAction>(*currency, CurrencyAction::TO_CHANGE_AMOUNT_OF_COINS, std::any(), Priority::MINOR));
}

AnimationPtr MapCoinAnimationFactory::CreateAnimationByAction(const BaseAction::ActionPtr& action) {
  const auto* currency = dynamic_cast<const CurrencyAction*>(action.get());
  if (!currency || currency->type != CurrencyAction::TO_CHANGE_AMOUNT_OF_COINS) return std::make_shared<DummyAnimation>();
  return std::make_shared<CounterChangeAnimation>(counter_);
}

}  // namespace Tillbrook::Game
