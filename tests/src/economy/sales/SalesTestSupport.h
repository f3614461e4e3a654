#pragma once
// A sale world on a hand-moved clock: one player's purchase history, completed levels, coins and
// install time, the sale list the categories copy, and the sale module over them.
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "core/TimeTools.h"
#include "data/ProfileSubRecords.h"
#include "data/StoredJson.h"
#include "economy/purchases/Transaction.h"
#include "economy/sales/SaleList.h"
#include "economy/sales/SaleManagers.h"
#include "economy/sales/SaleRules.h"

namespace SalesTest {

using namespace Tillbrook::Game;
using Corvanta::Core::Utils::DateTime;
using Corvanta::Core::Utils::TimeTools;

constexpr int64_t kMinuteMs = 60'000;
constexpr int64_t kHourMs = 60 * kMinuteMs;
constexpr int64_t kDayMs = 24 * kHourMs;

inline int64_t Ms(int year, int month, int day, int hour = 0, int minute = 0) {
  return TimeTools::GetUnixMilliseconds(DateTime::FromParts(year, month, day, hour, minute));
}

inline BaseSale Sale(const std::string& kind, std::vector<std::string> products = {"first_time_offer"}) {
  BaseSale s;
  s.kind = kind;
  s.ProductIds = std::move(products);
  s.segments = {PayerSegments::None};
  s.totalTimeInMinutes = 60;
  s.maxRepeatTimes = 3;
  return s;
}

struct SaleWorld {
  int64_t now = Ms(2025, 1, 1, 12);
  int32_t levels = 5;
  int32_t coins = 1000;
  int64_t install = Ms(2025, 1, 1, 10);
  std::shared_ptr<PaymentHistoryData> history = std::make_shared<PaymentHistoryData>();
  std::shared_ptr<SaleList> list = std::make_shared<SaleList>();
  // The catalogue as the offers price it, by in-game id, and the scene on show.
  std::map<std::string, SaleProductFacts> products;
  std::string scene = "RadevoLevelMap";

  SaleFacts Facts() {
    SaleFacts f;
    f.nowMs = [this] { return now; };
    f.history = [this] { return history; };
    f.completedLevels = [this] { return levels; };
    f.coins = [this] { return coins; };
    f.installTimeMs = [this] { return install; };
    f.saleList = [this] { return list; };
    f.product = [this](const std::string& id) -> std::optional<SaleProductFacts> {
      auto it = products.find(id);
      return it == products.end() ? std::nullopt : std::optional<SaleProductFacts>(it->second);
    };
    f.activeScene = [this] { return scene; };
    return f;
  }
  SaleRules Rules() { return SaleRules(Facts()); }
  std::unique_ptr<CommonSaleManager> Module() {
    auto m = std::make_unique<CommonSaleManager>();
    m->SetFacts(Facts());
    m->InitNow();
    return m;
  }
  void Purchase(const std::string& product, float usd, int64_t at) {
    Corvanta::Core::Payments::Transaction t(product, "com.tillbrook." + product);
    t.setUsdPrice(usd);
    t.timestamp = static_cast<double>(at);
    history->completedTransactions.push_back(t.ToJson());
  }
  // The history as the profile stores it, read back into a new record (a restart).
  void Restart() {
    const Json stored = StoredJson::Encode(*history);
    auto again = std::make_shared<PaymentHistoryData>();
    JsonReadReport report;
    StoredJson::Decode(stored, *again, report);
    history = again;
  }
};

}  // namespace SalesTest
