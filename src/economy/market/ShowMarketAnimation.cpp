/*
 * Runs the market as one step of the animation queue. The registrar turns a SHOW_MARKET action
 * into the step, which opens the market through a mediator it owns and waits for its OnClose.
 * Closing leads to completion a frame later through a routine on the host, or at once when no
 * routine could be started.
 */
#include "economy/market/ShowMarketAnimation.h"

#include "core/KeepUnit.h"
#include "core/SceneLockManager.h"
#include "economy/market/MarketDialog.h"
#include "economy/market/MarketServices.h"
#include "ui/views/FXAnimationCreators.h"

namespace Tillbrook::Game {
namespace {
const FXAnimationCreatorRegistrar kShowMarket(ShowMarket::SHOW_MARKET, [](const BaseAction::ActionPtr& action) {
  // An action without a payload still gives a working step, with the default data.
  const auto* data = action ? action->DataAs<ShowMarket::Data>() : nullptr;
  return std::make_shared<ShowMarketAnimation>(data ? *data : ShowMarket::Data{});
});
}  // namespace

ShowMarketAnimation::~ShowMarketAnimation() {
  // The routine uses this object, so it is stopped before the members go. After DoDestroy the
  // mediator pointer is already empty and nothing is destroyed twice.
  completing_.Stop();
  if (marketMediator_) marketMediator_->Destroy();
}

void ShowMarketAnimation::OnInitialStart() {
  SceneLockManager* locks = MarketServices::Locks();
  if (locks && locks->IsLockedTouch()) {
    OnCompleted();
    return;
  }
  marketMediator_ = std::make_shared<MarketDialogMediator>(payload_.autoShow, payload_.from, payload_.onOfferSelected);
  // The market is left from inside its own handlers: the step completes a frame later, so that the
  // mediator is not destroyed under the handler that closed it.
  marketMediator_->OnClose.Add([this] {
    // A second close while the routine waits, or after the step has completed, must not complete
    // it again.
    if (completing_.IsRunning() || completed) return;
    if (MarketServices::startOnHost) completing_ = MarketServices::startOnHost(CompleteNextFrame());
    if (!completing_.IsRunning()) OnCompleted();
  });
  marketMediator_->ShowDialog();
}

Platform::Routine ShowMarketAnimation::CompleteNextFrame() {
  co_await Platform::NextFrame{};
  OnCompleted();
}

void ShowMarketAnimation::BeforeCompleted() {
  if (callbackRun_) return;
  // Set before the call, so that a callback which leads back here does not run a second time.
  callbackRun_ = true;
  if (payload_.onCompleteCallback) payload_.onCompleteCallback();
}

void ShowMarketAnimation::DoDestroy() {
  BaseAnimation::DoDestroy();
  completing_.Stop();
  if (marketMediator_) marketMediator_->Destroy();
  marketMediator_.reset();
}

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(ShowMarketAnimation)
