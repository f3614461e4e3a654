/*
 * Keeps one locale for the whole process, taken from the environment at first use unless set
 * earlier, and formats rouble prices.
 */
#include "economy/purchases/cardpay/YookassaPurchasingModule.h"

#include <cstdlib>
#include <optional>

namespace Corvanta::Core::Payments {
namespace {
std::optional<YookassaLocale>& SetLocaleSlot() {
  static std::optional<YookassaLocale> locale;
  return locale;
}

YookassaLocale SystemLocale() {
  // The first variable that isn't empty decides alone: LANGUAGE=en with LANG=ru_RU gives English.
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (!value || !*value) continue;
    const std::string v = value;
    return v.rfind("ru", 0) == 0 ? YookassaLocale::Russian : YookassaLocale::English;
  }
  return YookassaLocale::English;
}
}  // namespace

YookassaLocale YookassaPurchasingModule::Localization::locale() {
  if (!SetLocaleSlot()) SetLocaleSlot() = SystemLocale();
  return *SetLocaleSlot();
}

void YookassaPurchasingModule::Localization::SetLocale(YookassaLocale locale) { SetLocaleSlot() = locale; }

std::string YookassaPurchasingModule::Localization::FormatPrice(int64_t roubles) {
  std::string text = PriceFormat;
  // PriceFormat must keep its "{0}"; without it find returns npos and replace throws
  // std::out_of_range.
  text.replace(text.find("{0}"), 3, std::to_string(roubles));
  return text;
}

}  // namespace Corvanta::Core::Payments
