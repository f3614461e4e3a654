#pragma once
// The analytics reports the running game has sent in this launch, read as the tests check them: how
// many of a name, and the coins the ledger's "getCoins" reports booked.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "app/AppManager.h"
#include "services/BaseAnalyticsManager.h"

namespace TillbrookTest {

// How many reports of that name were sent.
inline size_t SentCount(const std::string& name) {
  size_t n = 0;
  for (const auto& e : Tillbrook::Game::AppManager::analyticsManager->SentEvents()) n += e.name() == name;
  return n;
}

// The ledger's "getCoins" reports: (amount, source).
using CoinBookings = std::vector<std::pair<int64_t, std::string>>;

inline CoinBookings CoinBookingsSent() {
  CoinBookings out;
  for (const auto& e : Tillbrook::Game::AppManager::analyticsManager->SentEvents()) {
    if (e.name() != "getCoins") continue;
    const auto* amount = e.Find("amount");
    const auto* from = e.Find("from");
    if (amount && from && std::holds_alternative<int64_t>(*amount) && std::holds_alternative<std::string>(*from))
      out.emplace_back(std::get<int64_t>(*amount), std::get<std::string>(*from));
  }
  return out;
}

inline int64_t Sum(const CoinBookings& bookings) {
  int64_t sum = 0;
  for (const auto& b : bookings) sum += b.first;
  return sum;
}

// The coins booked from that source.
inline int64_t Booked(const std::string& source) {
  int64_t sum = 0;
  for (const auto& [amount, from] : CoinBookingsSent())
    if (from == source) sum += amount;
  return sum;
}

}  // namespace TillbrookTest
