#pragma once
// Local stand-ins of the two outside services of the market, for tests and local runs: HTTP servers
// on 127.0.0.1 (an ephemeral port unless one is asked for), each on a thread of its own.
//
// CardPaymentStandIn speaks the card-payment API under "/api/public/v1/": the product list of an
// application and player (with the player's payments that went through and are not confirmed yet),
// payment creation, completion and confirmation. Every request must carry the player's session token
// ("Authorization: Bearer"); a request for another player's list is refused (401). A payment moves
// created -> paid -> completed -> confirmed and is confirmed once. The payment page it hands out
// ("pay/{id}") has one link that pays and sends the browser on to the payment's return address.
// Receipts are signed like the in-process store's, so the purchase-confirmation stand-in accepts them.
//
// PriceGridStandIn answers the price-grid request with a configured grid and records the event
// reports; both need the "API-KEY" header.
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace Tillbrook::Game {

class CardPaymentStandIn {
 public:
  struct ProductInfo {
    std::string productId;
    std::string ruDescription;
    std::string enDescription;
    int ruPrice = 0;
  };
  enum class State { Created, Paid, Completed, Confirmed };
  struct Payment {
    std::string transactionId;
    std::string playerId;
    std::string productId;
    std::string email;
    int language = 0;
    State state = State::Created;
    int confirmations = 0;  // confirm requests that found it paid
  };
  struct Received {
    std::string method;
    std::string path;
    std::string body;
    std::string authorization;
  };
  // A fault for one endpoint ("Products", "Payment/create", "Payment/complete", "Payment/confirm").
  struct Fault {
    int status = 500;
    std::string body;  // empty: an empty body
    int times = -1;    // how many requests it hits (-1: all)
  };

  CardPaymentStandIn(std::string applicationId, std::string receiptKey);
  ~CardPaymentStandIn();

  int Start(int port = 0);
  void Stop();
  int Port() const { return port_; }
  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/api/public/v1/"; }
  std::string Origin() const { return "http://127.0.0.1:" + std::to_string(port_); }

  void SetProducts(std::vector<ProductInfo> products);
  void RegisterPlayer(const std::string& playerId, const std::string& token);
  // The return address of new payments: "{id}" is replaced by the transaction id (default
  // Origin() + "/return/{id}?done=1").
  void SetReturnUrl(std::string pattern);
  // The payment page of new payments ("{id}" as above; default Origin() + "/pay/{id}").
  void SetConfirmationUrl(std::string pattern);
  void SetFault(const std::string& endpoint, Fault fault);
  void ClearFaults();

  // The player paid on the provider's page (without the page reaching the return address).
  void MarkPaid(const std::string& transactionId);
  std::vector<Payment> Payments() const;
  std::optional<Payment> Find(const std::string& transactionId) const;
  std::vector<Received> Requests() const;
  // Loads of return addresses (a web view that hooks them never loads them).
  int ReturnLoads() const;
  static std::string Receipt(const std::string& receiptKey, const Payment& payment);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  int port_ = 0;
};

class PriceGridStandIn {
 public:
  struct Received {
    std::string path;
    std::string body;
    bool keyValid = false;
  };

  explicit PriceGridStandIn(std::string apiKey);
  ~PriceGridStandIn();

  int Start(int port = 0);
  void Stop();
  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

  // The grid answer: a name and an action id (nullopt leaves the key out).
  void SetGrid(std::optional<std::string> grid, std::optional<std::string> actionId);
  // Whether event reports of that type fail (HTTP 500).
  void FailEvents(const std::string& type, bool fail);

  std::vector<Received> Requests() const;
  // The "type" of every event reported with a valid key, in order.
  std::vector<std::string> EventTypes() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  int port_ = 0;
};

}  // namespace Tillbrook::Game
