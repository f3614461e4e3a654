#pragma once
// The rules every sale follows, apart from any view: the date texts of its window, the start and
// end of a run, whether it is in its window, active or expired, its cool-down, the pick of a
// category's candidate against the player's history (repeat limits, windows, stacking) and the
// payer segment. Everything reads one injected clock and the facts of one player, so each rule can
// be tested as a table.
//
// Sale times are ticks (100 ns since 0001-01-01) of the game's UTC clock; a date text
// "dd.MM.yyyy HH:mm" is UTC wall time.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/TimeTools.h"
#include "data/SaleRecords.h"

namespace Tillbrook::Game {

class PaymentHistoryData;
class SaleList;
class UserTournamentData;

// A catalogue product as the offers price it: its store id (empty: not sellable), the store's price
// value, and its default USD price (none: the product has no default price).
struct SaleProductFacts {
  std::string storeId;
  float price = 0;
  std::optional<float> defaultUsdPrice;
};

// A tournament as the tournament offers see it.
struct TournamentRunFacts {
  std::string eventType;    // the name of its live-ops event type ("Dices")
  bool active = false;      // its event runs and its model is active
  std::string targetScene;  // the scene of its screen; empty without a view configuration
  int64_t secondsLeft = 0;  // of its current run
  int64_t endMs = 0;        // the calendar's end of its current run, Unix milliseconds
};

// The player and the game as the rules see them. Every entry may be empty: an empty entry reads
// as nothing known (no history, no levels, no coins, every dialog available, no market-gift event).
struct SaleFacts {
  std::function<int64_t()> nowMs;  // the game's clock, Unix milliseconds
  std::function<std::shared_ptr<PaymentHistoryData>()> history;
  std::function<int32_t()> completedLevels;
  std::function<int32_t()> coins;
  std::function<int64_t()> installTimeMs;
  std::function<bool(const std::string&)> dialogAvailable;  // a dialog template by name
  std::function<bool()> marketGiftEventRuns;                // the calendar has a market-gift event now
  std::function<std::shared_ptr<SaleList>()> saleList;
  std::function<std::optional<SaleProductFacts>(const std::string&)> product;  // by in-game id
  std::function<std::string()> activeScene;
  std::function<int32_t()> levelPrice;  // the price of the last opened level
  // The running tournaments, in the live-ops module's order.
  std::function<std::vector<TournamentRunFacts>()> runningTournaments;
  // The tournament of the named event type; none when the name is no event type or the type has
  // no manager.
  std::function<std::optional<TournamentRunFacts>(const std::string&)> tournament;
  std::function<std::shared_ptr<UserTournamentData>()> tournamentRecord;
  // A round is being played (its record is between its start and its end).
  std::function<bool()> roundActive;

  int64_t NowMs() const;
  int64_t NowTicks() const;
  Corvanta::Core::Utils::DateTime Now() const { return {NowTicks()}; }
  int32_t CompletedLevels() const { return completedLevels ? completedLevels() : 0; }
  int32_t Coins() const { return coins ? coins() : 0; }
  std::shared_ptr<PaymentHistoryData> History() const { return history ? history() : nullptr; }
  bool DialogAvailable(const std::string& name) const { return !dialogAvailable || dialogAvailable(name); }
};

class SaleRules {
 public:
  static constexpr float FIFTY_DOLLARS = 50.0f;
  static constexpr int32_t FIFTY_THOUSAND_COINS = 50000;
  static constexpr int32_t PAYER_STATUS_DAY_LIMIT = 30;
  static constexpr int64_t kTicksPerMinute = 60 * Corvanta::Core::Utils::DateTime::kTicksPerSecond;

  explicit SaleRules(SaleFacts facts) : facts_(std::move(facts)) {}
  const SaleFacts& facts() const { return facts_; }

  // Date texts. An empty text reads as the zero date-time; an unreadable one is logged and does too.
  static Corvanta::Core::Utils::DateTime ParseDateTime(const BaseSale& sale, const std::string& text);
  static std::string DateToString(Corvanta::Core::Utils::DateTime date);

  // A copy to work on: the flash mark and the shown count start cleared, and a window authored
  // relative to the install time is written out as date texts of this player.
  BaseSale Clone(const BaseSale& configured) const;
  // Begins a run now (a dummy never starts).
  void Start(BaseSale& sale) const;
  // The end, in ticks, of a run that starts at `startTicks`.
  int64_t RunEnd(const BaseSale& sale, int64_t startTicks) const;
  // The end of the run in ticks (a market gift's window end, moved by the install offset).
  int64_t ExpiredTime(BaseSale& sale) const;
  int64_t ExpiredTime(const BaseSale& sale) const;
  // Days a market gift's window moves for this player: (days from the window start to the install
  // time) mod (window days + 2), with the sign of the first. The gift has two shift rules: whether
  // it runs follows the live-ops calendar's market-gift entry (moved by the player's install time
  // of day), while its run's end, which its timer shows, follows this install-day offset. They can
  // disagree, so the market gift opens only while the calendar has its entry: a build without the
  // market-gift event never opens it, and the timer never counts towards an end the calendar does
  // not share.
  double MarketGiftOffsetDays(const BaseSale& sale) const;

  bool IsDateAvailable(const BaseSale& sale, Corvanta::Core::Utils::DateTime date) const;
  // In its window and offered to the player's stored payer segment (or to every segment).
  bool CheckAvailable(const BaseSale& sale, Corvanta::Core::Utils::DateTime date) const;
  static bool IsValidStoreId(const BaseSale& sale);
  // The in-game id of the product a sale sells: its first product, or for a dynamic offer the bonus
  // variant of it (the first id, "-" and the bonus step plus one). Empty without products.
  static std::string SaleProductId(const BaseSale& sale);
  // An id up to its first "-": the offer a purchase of any bonus variant belongs to.
  static std::string BaseProductId(const std::string& id) { return id.substr(0, id.find('-')); }
  // The last shown sale whose first product is that offer (any bonus variant of it), or none.
  static const BaseSale* LastShownSaleOf(const std::vector<BaseSale>& shown, const std::string& productId) {
    const std::string id = BaseProductId(productId);
    const BaseSale* found = nullptr;
    for (const BaseSale& s : shown)
      if (!s.ProductIds.empty() && !s.ProductIds.front().empty() && BaseProductId(s.ProductIds.front()) == id) found = &s;
    return found;
  }
  // Real, not stopped, of an active kind, with valid store ids, started (when asked), its dialog
  // available, and not expired or still owing its last chance.
  bool IsActiveSale(const BaseSale* sale, bool checkIfStarted) const;
  bool IsExpiredSale(const BaseSale* sale) const;
  bool IsAvailableTobeShowedAgain(const BaseSale& sale) const;
  // Unix seconds from now to the run's end (negative once past).
  int64_t GetSaleTimer(const BaseSale& sale) const;
  // The seconds a run has left when its dialog shows now: a started run's timer; a run not yet
  // started would start now, so the time to its end once started (its window's end, else its whole
  // length). A run never started has no end of its own yet, so its timer alone would read far past.
  int64_t SecondsLeftIfShownNow(const BaseSale& sale) const;
  // The tutorial start: the first run of a kind starts at once when the player reached the kind's
  // level, its window written from now (the candidate is changed).
  bool CheckTutorialStart(BaseSale& candidate) const;

  // The pick of one candidate of a category (the walk of the category managers): the stored run of
  // its kind while it is active, else a fresh copy, unless its history rules it out or a running
  // dynamic offer hides its kind.
  bool CheckMainSaleAvailable(const BaseSale& candidate, bool& anySaleHasMoreRepeat, std::optional<BaseSale>& result) const;

  // The coins under which the offers for lack of coins come: the sale list's step and the player's
  // moving part (raised by pack purchases, lowered by packs that ran out unbought).
  int32_t OfferCoinThreshold() const;

  // The payer segment from the purchases of the last 30 whole days and the coins.
  PayerSegments GetPayerSegment() const;

 private:
  SaleFacts facts_;
};

}  // namespace Tillbrook::Game
