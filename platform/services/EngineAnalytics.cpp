/*
 * Appends each custom event and purchase transaction to a list in memory, in call order, for later
 * inspection.
 */
#include "platform/services/EngineAnalytics.h"

namespace Platform::EngineAnalytics {

void LocalEngineAnalytics::CustomEvent(const std::string& name, const Services::ParamMap& parameters) {
  Record("CustomEvent " + name);
  events_.push_back({name, parameters});
}

// The parameter's type is qualified because inside the class the plain name means this method.
void LocalEngineAnalytics::Transaction(const EngineAnalytics::Transaction& transaction) {
  Record("Transaction");
  transactions_.push_back(transaction);
}

}  // namespace Platform::EngineAnalytics
