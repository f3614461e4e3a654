#pragma once
// "SHOW_MARKET": opens the market and completes when the market is left. While the scene's touch
// lock is on, the market does not open and the step completes at once. The completion callback of
// the request runs when the step completes, in either case.
#include <memory>

#include "economy/ShowMarket.h"
#include "platform/engine/Routine.h"
#include "ui/views/BaseAnimation.h"

namespace Tillbrook::Game {

class MarketDialogMediator;

class ShowMarketAnimation : public BaseAnimation {
 public:
  explicit ShowMarketAnimation(ShowMarket::Data data) : payload_(std::move(data)) {}
  ~ShowMarketAnimation() override;
  std::string_view ClassName() const override { return "ShowMarket"; }
  void OnInitialStart() override;
  MarketDialogMediator* mediator() const { return marketMediator_.get(); }

 protected:
  void BeforeCompleted() override;
  void DoDestroy() override;

 private:
  Platform::Routine CompleteNextFrame();
  ShowMarket::Data payload_;
  std::shared_ptr<MarketDialogMediator> marketMediator_;
  Platform::RoutineHandle completing_;
  bool callbackRun_ = false;
};

}  // namespace Tillbrook::Game
