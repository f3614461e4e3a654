#pragma once
// A local stand-in of the game server's purchase confirmation, for tests and local runs: an HTTP
// server on 127.0.0.1 (an ephemeral port unless one is asked for) on a thread of its own.
//
// It answers "validatePurchase" as the game server does: it refuses a body whose "Sign" header is
// not the signature of the (gzip-unpacked) body under the signing key (403), checks that the
// receipt was signed by the store and names the body's productId and transactionId, and confirms a
// transaction id once: a second request for the same id is confirmed again but not counted again.
// The amounts are invariant decimal texts. Any GET answers 200 (the connectivity probe).
//
// Modes: Confirm; Refuse (isConfirmed false); HttpError (the given status); InvalidReply (a reply
// without "usdPrice"); and Stop/Start for "offline" (the same port comes back).
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Tillbrook::Game {

class ValidatePurchaseStandIn {
 public:
  enum class Mode { Confirm, Refuse, HttpError, InvalidReply };

  struct Received {
    std::string productId;
    std::string transactionId;
    std::string store;
    std::string price;
    std::string currency;
    bool signatureValid = false;
    bool receiptValid = false;
  };

  ValidatePurchaseStandIn(std::string signingKey, std::string receiptKey);
  ~ValidatePurchaseStandIn();

  // Listens on 127.0.0.1; 0 picks a free port. The port in use, or 0 when it could not listen.
  int Start(int port = 0);
  void Stop();
  int Port() const { return port_; }
  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

  void SetMode(Mode mode, int httpStatus = 500);
  // The USD amounts it answers with, per store product id (1 USD and 0.7 proceeds otherwise).
  void SetUsdPrice(const std::string& productId, double price);

  std::vector<Received> Requests() const;
  // Transaction ids confirmed, each once.
  int ConfirmedCount() const;
  bool WasConfirmed(const std::string& transactionId) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  int port_ = 0;
};

}  // namespace Tillbrook::Game
