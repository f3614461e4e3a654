#pragma once
// The engine's own analytics service as the game uses it (custom events and in-app purchase
// transactions), and our stand-in for it, which records what it was given.
#include <string>
#include <vector>

#include "platform/services/StandIn.h"

namespace Platform::EngineAnalytics {

struct Transaction {
  std::string context;  // where the purchase was made
  float price = 0;
  std::string itemId;
  std::string itemType;
  std::string level;
  std::string transactionId;
  Services::ParamMap parameters;
};

class IEngineAnalytics {
 public:
  virtual ~IEngineAnalytics() = default;
  virtual void CustomEvent(const std::string& name, const Services::ParamMap& parameters) = 0;
  virtual void Transaction(const Transaction& transaction) = 0;
};

class LocalEngineAnalytics final : public IEngineAnalytics, public Services::StandInService {
 public:
  struct Logged {
    std::string name;
    Services::ParamMap parameters;
  };
  void CustomEvent(const std::string& name, const Services::ParamMap& parameters) override;
  void Transaction(const EngineAnalytics::Transaction& transaction) override;

  const std::vector<Logged>& events() const { return events_; }
  const std::vector<EngineAnalytics::Transaction>& transactions() const { return transactions_; }

 private:
  std::vector<Logged> events_;
  std::vector<EngineAnalytics::Transaction> transactions_;
};

}  // namespace Platform::EngineAnalytics
