#pragma once
// What the store payment handler needs of the card-payment store: it is one more purchasing service
// (products, purchases, finishing), plus the extension that tells it who pays and where the
// card-payment API lives.
//
// The card store is started only for a registered player: the player's id at the game server and
// the server's session token, which every request of the card-payment API carries as
// "Authorization: Bearer", so the API hands a player only that player's open payments. There is no
// shared stand-in id for players without one.
#include <functional>
#include <string>

#include "platform/services/Purchasing.h"

namespace Corvanta::Core::Payments {

enum class YookassaEmailResult { Success = 0, CancelPayment = 1, ContinueAndAskForEmailLater = 2 };
using YookassaEmailCallback = std::function<void(YookassaEmailResult result, const std::string& email)>;
// Optional supplier of the buyer's e-mail; none means the payment page asks for it.
using YookassaEmailProvider = std::function<void(YookassaEmailCallback callback)>;

class IYookassaExtensions {
 public:
  virtual ~IYookassaExtensions() = default;
  // The player, the session token, the e-mail supplier, the application id (the application's own
  // identifier when empty) and the API's base address (ending in "/").
  virtual void Setup(const std::string& playerId, const std::string& token, YookassaEmailProvider emailProvider,
                     const std::string& applicationId, const std::string& storeUrl) = 0;
  // True once the purchase service has asked for the products.
  virtual bool ProductReceived() const = 0;
};

class ICardPaymentStore : public Platform::Purchasing::IPurchasingService, public IYookassaExtensions {};

}  // namespace Corvanta::Core::Payments
