#pragma once
// The card-payment store's module: the store name "yookassa" and the fixed texts of the payment
// page in Russian and English. The store itself is made once per start of the application (the
// composition root hands it to the purchase module).
#include <memory>
#include <string>

#include "economy/purchases/CardPaymentExtensions.h"
#include "economy/purchases/cardpay/YookassaApi.h"

namespace Corvanta::Core::Payments {

class YookassaPurchasingModule {
 public:
  static constexpr const char* YookassaStoreName = "yookassa";

  struct Localization {
    static constexpr const char* ErrorMessageRu = "Произошла ошибка";
    static constexpr const char* ErrorMessageEn = "An error has occured";
    static constexpr const char* EmailPromptRu = "Укажите email, мы отправим на него чек об оплате покупки";
    static constexpr const char* EmailPromptEn = "Please provide email for the purchase receipt";
    static constexpr const char* NextRu = "Далее";
    static constexpr const char* NextEn = "Next";
    static constexpr const char* WebViewNotSupportedMessage =
        "Совершите платеж в открывшемся окне браузера и после этого закройте это окно";
    static constexpr const char* PriceFormat = "{0} ₽";

    // Russian when the system language is Russian (LANGUAGE, LC_ALL, LC_MESSAGES or LANG begins with
    // "ru"), English otherwise, until set.
    static YookassaLocale locale();
    static void SetLocale(YookassaLocale locale);
    static std::string ErrorMessage() { return locale() == YookassaLocale::English ? ErrorMessageEn : ErrorMessageRu; }
    static std::string EmailPrompt() { return locale() == YookassaLocale::English ? EmailPromptEn : EmailPromptRu; }
    static std::string Next() { return locale() == YookassaLocale::English ? NextEn : NextRu; }
    // "149 ₽".
    static std::string FormatPrice(int64_t roubles);
  };
};

}  // namespace Corvanta::Core::Payments
