#pragma once
// Payment handlers that charge nobody, for builds without real payments. They exist only in builds
// with the developer tools: a release build has no code that could grant a purchase without the
// store and the server, whatever its configuration or remote data say.
#ifdef TILLBROOK_DEV_TOOLS
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "economy/purchases/PaymentHandler.h"
#include "economy/purchases/Products.h"

namespace Tillbrook::Game {

// What both test handlers share: no store, so nothing is ever suspended or waiting to be shown.
class LocalPaymentHandler : public Corvanta::Core::Payments::IPaymentHandler {
 public:
  void SetGrantRecord(GrantRecord) override {}
  bool HasSuspendedCompletedTransactions() const override { return false; }
  std::vector<Corvanta::Core::Payments::Transaction> GetLastSuspendedCompletedTransactions() const override { return {}; }
  void SolveSuspendedPurchase(const std::string&) override {}
  void Destroy() override { routines_.StopAll(); }

 protected:
  uint64_t counter_ = 0;
  Platform::RoutineHost routines_;
};

// Confirms or refuses every purchase by itself one second (real time) after it starts: confirmed
// while the purchase module's test switch is on (a local developer setting, never remote), priced
// from the default prices (store id -> USD) or 0; refused with code 404 otherwise.
class LMDummyPaymentHandler : public LocalPaymentHandler {
 public:
  LMDummyPaymentHandler(std::function<bool()> isSuccessInAdmin,
                        std::shared_ptr<Corvanta::Core::Payments::IProductsContainer> products,
                        std::map<std::string, float> defaultPrices = {});
  ~LMDummyPaymentHandler() override { Destroy(); }

  bool IsInitialized() const override { return initialized_; }
  bool IsAvailable() const override { return true; }
  Platform::Routine Init() override;
  bool StartTransaction(const Corvanta::Core::Payments::Transaction& transaction) override;
  std::string GetInitializedStoreType() const override { return "yookassa"; }

 private:
  Platform::Routine TestPurchase(Corvanta::Core::Payments::Transaction transaction);

  std::function<bool()> isSuccessInAdmin_;
  std::shared_ptr<Corvanta::Core::Payments::IProductsContainer> products_;
  std::map<std::string, float> defaultPrices_;
  bool initialized_ = false;
};

// Confirms every purchase one frame after it starts.
class DummyPaymentHandler : public LocalPaymentHandler {
 public:
  ~DummyPaymentHandler() override { Destroy(); }
  bool IsInitialized() const override { return initialized_; }
  bool IsAvailable() const override { return initialized_; }
  Platform::Routine Init() override;
  bool StartTransaction(const Corvanta::Core::Payments::Transaction& transaction) override;
  std::string GetInitializedStoreType() const override { return {}; }

 private:
  Platform::Routine Confirm(Corvanta::Core::Payments::Transaction transaction);
  bool initialized_ = false;
};

}  // namespace Tillbrook::Game
#endif
