#pragma once
// The game stand-in server as the purchase tests use it: the confirmation of purchases with the
// store's receipt key. It registers nobody and checks no token: those tests give the player a
// token of their own.
// Modes: Confirm; Refuse (isConfirmed false); HttpError (the given status); InvalidReply (a reply
// without "usdPrice"); and Stop/Start for "offline" (the same port comes back).
#include <string>
#include <vector>

#include "server/standin/GameServerStandIn.h"

namespace Tillbrook::Game {

class ValidatePurchaseStandIn : public GameServerStandIn {
 public:
  using Mode = PurchaseMode;
  using Received = Purchase;

  ValidatePurchaseStandIn(std::string signingKey, std::string receiptKey)
      : GameServerStandIn(Options{std::move(signingKey), std::move(receiptKey), {}, false}) {
    InjectFault("register", Fault{FaultKind::Status, 404}, -1);
  }

  void SetMode(Mode mode, int httpStatus = 500) { SetPurchaseMode(mode, httpStatus); }
  std::vector<Received> Requests() const { return Purchases(); }
};

}  // namespace Tillbrook::Game
