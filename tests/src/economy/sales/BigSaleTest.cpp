// The big sale is switched off: every question answers no, a purchase (which nothing reports while
// it does not run) only hides it, a dialog that went away anyway keeps when it was last seen, and
// its configuration reads its last day in the one form it has.
#include <gtest/gtest.h>

#include <optional>

#include "core/TimeTools.h"
#include "data/ProfileSubRecords.h"
#include "economy/purchases/Transaction.h"
#include "economy/sales/BigSale.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

namespace {

using namespace Tillbrook::Game;

TEST(BigSale, NeverRunsAndKeepsTheLastTimeItsDialogWentAway) {
  auto record = std::make_shared<BigSaleData>();
  int saves = 0;
  record->OnUpdated.Add([&](DataItem&) { ++saves; });
  Platform::Engine engine;
  auto root = Platform::SceneObject::Create("App");
  auto& sale = *root->AddComponent<BigSaleManager>();
  std::function<void()> disappeared;
  int shown = 0;
  sale.Configure({[&] { return record; }, [] { return int64_t{1'780'000'000'000}; },
                  [&](std::function<void()> onComplete, std::function<void()> gone) {
                    ++shown;
                    disappeared = std::move(gone);
                    if (onComplete) onComplete();
                  }});
  EXPECT_FALSE(sale.IsCurrentMetaGameEventActive());
  EXPECT_FALSE(sale.IsAllowed());
  EXPECT_FALSE(sale.IsAllowedInShortMarket());
  EXPECT_FALSE(sale.NeedsToShowDialog());
  EXPECT_EQ(sale.GetCurrentMetaGameEventTimer(), 0);
  EXPECT_TRUE(sale.GetOfferBundleName().empty());
  EXPECT_TRUE(sale.GetBadgeName().empty());
  EXPECT_TRUE(sale.KindOfOffer().empty());

  // Shown anyway: once it has gone, the record keeps that it was seen, and when, in one write.
  bool completed = false;
  sale.ShowDialog([&] { completed = true; });
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(completed);
  EXPECT_EQ(saves, 0) << "not before it went";
  ASSERT_TRUE(disappeared);
  disappeared();
  EXPECT_TRUE(record->IntroducedForNewUser);
  EXPECT_EQ(record->LastDialogShownDate, 1'780'000'000'000);
  EXPECT_EQ(saves, 1);

  // A purchase of the sale hides it for good and is kept.
  int hidden = 0;
  sale.OnBecomeInvisible.Add([&] { ++hidden; });
  sale.OnPaymentSuccessCallback(Corvanta::Core::Payments::Transaction("big_sale_pack", "com.tillbrook.big_sale_pack"));
  EXPECT_TRUE(record->HasSuccessfulTransaction);
  EXPECT_EQ(saves, 2);
  EXPECT_EQ(hidden, 1);
}

TEST(BigSale, WithoutADialogToShowTheAskIsCompletedAtOnce) {
  Platform::Engine engine;
  auto root = Platform::SceneObject::Create("App");
  auto& sale = *root->AddComponent<BigSaleManager>();
  bool completed = false;
  sale.ShowDialog([&] { completed = true; });
  EXPECT_TRUE(completed) << "a presenter waiting for it would hold the map's queue";
}

TEST(BigSale, TheLastDayIsReadOnlyInItsOwnForm) {
  using Corvanta::Core::Utils::DateTime;
  using Corvanta::Core::Utils::TimeTools;
  struct Row {
    const char* text;
    std::optional<int64_t> day;
  };
  const Row rows[] = {
      {"05.03.2026", TimeTools::GetUnixMilliseconds(DateTime::FromParts(2026, 3, 5))},
      {"29.02.2028", TimeTools::GetUnixMilliseconds(DateTime::FromParts(2028, 2, 29))},
      {"29.02.2027", std::nullopt},
      {"5.3.2026", std::nullopt},
      {"2026-03-05", std::nullopt},
      {"05.13.2026", std::nullopt},
      {"05.03.2026 10:00", std::nullopt},
      {"", std::nullopt},
  };
  for (const Row& r : rows) {
    BigSaleConfig config;
    config._endDay = r.text;
    EXPECT_EQ(config.EndDay(), r.day) << r.text;
  }
}

}  // namespace
