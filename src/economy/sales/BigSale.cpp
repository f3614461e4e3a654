/*
 * Reads the end day of the sale's configuration and keeps the sale's record up to date. ShowDialog
 * passes a callback that marks the record once the dialog has gone, and a purchase marks it as
 * paid and tells listeners to hide the sale. The services may be unset, and a missing record is
 * skipped.
 */
#include "economy/sales/BigSale.h"

#include <charconv>

#include "core/TimeTools.h"
#include "data/ProfileSubRecords.h"
#include "resources/ConfigAssetJson.h"

namespace Tillbrook::Game {

TB_CONFIG_ASSET_JSON(BigSaleConfig)

std::optional<int64_t> BigSaleConfig::EndDay() const {
  // Exactly "dd.MM.yyyy".
  const std::string& t = _endDay;
  if (t.size() != 10 || t[2] != '.' || t[5] != '.') return std::nullopt;
  int day = 0, month = 0, year = 0;
  const auto number = [&t](size_t from, size_t length, int& out) {
    // from_chars stops at the first character that is no digit, so the end must be checked too:
    // "1x" would otherwise pass as 1.
    const auto [end, ec] = std::from_chars(t.data() + from, t.data() + from + length, out);
    return ec == std::errc() && end == t.data() + from + length;
  };
  if (!number(0, 2, day) || !number(3, 2, month) || !number(6, 4, year)) return std::nullopt;
  using Corvanta::Core::Utils::DateTime;
  using Corvanta::Core::Utils::TimeTools;
  const DateTime date = DateTime::FromParts(year, month, day);
  // A day the calendar does not have (31.02) is no date.
  if (date.IsZero() || date.Day() != day || date.Month() != month || date.Year() != year) return std::nullopt;
  return TimeTools::GetUnixMilliseconds(date);
}

void BigSaleManager::ShowDialog(std::function<void()> onComplete) {
  if (!services_.showDialog) {
    // With no dialog to show, the caller is still answered, so whatever waits on it can go on.
    if (onComplete) onComplete();
    return;
  }
  // The dialog may outlive this module, so the callback holds a handle and does nothing once the
  // module is gone.
  auto handle = Platform::SceneObject::HandleOf(this);
  services_.showDialog(std::move(onComplete), [handle] {
    if (BigSaleManager* m = handle.get()) m->OnDialogDisappeared();
  });
}

void BigSaleManager::OnDialogDisappeared() {
  const auto record = services_.record ? services_.record() : nullptr;
  if (!record) return;
  record->IntroducedForNewUser = true;
  record->LastDialogShownDate = services_.nowMs ? services_.nowMs() : 0;
  record->Notify();
}

void BigSaleManager::OnPaymentSuccessCallback(const Corvanta::Core::Payments::Transaction&) {
  if (const auto record = services_.record ? services_.record() : nullptr) {
    record->HasSuccessfulTransaction = true;
    record->Notify();
  }
  // Raised after the record is changed, so listeners find the purchase in it; raised without a
  // record too.
  OnBecomeInvisible.Invoke();
}

}  // namespace Tillbrook::Game
