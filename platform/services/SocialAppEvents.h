#pragma once
// The social network's app-events service as the game uses it, and our stand-in for it. Its
// initialisation finishes later and calls back on the main thread; until then events are refused.
// The stand-in can be told how long the initialisation takes and whether it never finishes.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/StandIn.h"

namespace Platform::Social {

class IAppEventsService {
 public:
  virtual ~IAppEventsService() = default;
  virtual bool IsInitialized() const = 0;
  virtual void Init(std::function<void()> onInitComplete) = 0;
  virtual void SetAutoLogAppEventsEnabled(bool enabled) = 0;
  virtual void ActivateApp() = 0;
  virtual void LogAppEvent(const std::string& name, std::optional<float> valueToSum, const Services::ParamMap& parameters) = 0;
  virtual void LogPurchase(float amount, const std::string& currency, const Services::ParamMap& parameters) = 0;
};

class LocalAppEvents final : public IAppEventsService, public Services::StandInService {
 public:
  struct Logged {
    std::string name;  // "fb_mobile_purchase" for a purchase
    std::optional<float> value;
    std::string currency;
    Services::ParamMap parameters;
  };

  int initDelayMs = 0;
  bool initNeverFinishes = false;

  bool IsInitialized() const override { return initialized_; }
  void Init(std::function<void()> onInitComplete) override;
  void SetAutoLogAppEventsEnabled(bool enabled) override;
  void ActivateApp() override;
  void LogAppEvent(const std::string& name, std::optional<float> valueToSum, const Services::ParamMap& parameters) override;
  void LogPurchase(float amount, const std::string& currency, const Services::ParamMap& parameters) override;

  const std::vector<Logged>& logged() const { return logged_; }
  int activations() const { return activations_; }
  std::optional<bool> autoLogging() const { return autoLogging_; }
  int refused() const { return refused_; }

 private:
  bool initialized_ = false;
  bool initializing_ = false;
  std::optional<bool> autoLogging_;
  int activations_ = 0;
  int refused_ = 0;
  std::vector<Logged> logged_;
};

}  // namespace Platform::Social
