#pragma once
// The card-payment store's module: the one store of the run, registered under the store name
// "yookassa", and the fixed texts of its payment page in Russian and English.
#include <memory>
#include <string>

#include "economy/purchases/CardPaymentExtensions.h"
#include "economy/purchases/cardpay/YookassaApi.h"

namespace Corvanta::Core::Payments {

class YookassaStore;

class YookassaPurchasingModule {
 public:
  static constexpr const char* YookassaStoreName = "yookassa";

  // The module, made on first call; its store's application id starts as the application's own.
  static YookassaPurchasingModule& GetInstance();
  static IYookassaExtensions* GetExtensions();
  const std::shared_ptr<YookassaStore>& store() const { return _storeInstance; }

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

 private:
  YookassaPurchasingModule();
  std::shared_ptr<YookassaStore> _storeInstance;
};

}  // namespace Corvanta::Core::Payments
