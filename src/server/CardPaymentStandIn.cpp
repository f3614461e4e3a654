/*
 * Runs two small HTTP servers over the loopback and keeps their state in memory: one sells
 * products by card, the other names a price grid and takes events. A card payment only moves
 * forward: Created, Paid (the pay page's link or MarkPaid), Completed (Payment/complete) and
 * Confirmed (Payment/confirm). The request handlers and the public setters and getters meet in an
 * Impl, whose mutex lets a caller change or read the state while the server answers. Products and
 * player tokens must be set before a client can buy.
 */
#include "server/CardPaymentStandIn.h"

#include <httplib.h>

#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "platform/services/FakeStore.h"
#include "server/LoopbackHttpServer.h"

namespace Tillbrook::Game {
namespace {
using nlohmann::json;

// Fills in every "{id}": "/return/{id}?done=1" with yk-1 gives "/return/yk-1?done=1". The search
// goes on behind the inserted id, so an id that itself contains "{id}" cannot make the loop
// endless.
std::string Replace(std::string pattern, const std::string& id) {
  for (auto at = pattern.find("{id}"); at != std::string::npos; at = pattern.find("{id}", at + id.size()))
    pattern.replace(at, 4, id);
  return pattern;
}

// A missing member, a member that is not a string and a body that is no object, a failed parse
// included, all read as empty. The handlers rely on this and do not test the parse result
// themselves.
std::string Text(const json& j, const char* key) {
  if (!j.is_object()) return {};
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Returns nothing, so that a handler can refuse and leave in one statement, "return Error(...)".
void Error(httplib::Response& res, int status, int reason, const std::string& message) {
  res.status = status;
  res.set_content(json{{"purchaseFailureReason", reason}, {"errorMessage", message}}.dump(), "application/json");
}

}  // namespace

// The mutex guards what changes while the server runs; applicationId and receiptKey are set in the
// constructor, before any handler exists. PlayerOf, Faulted, Record and Owned take no lock
// themselves: their caller must hold it, and locking again inside them would deadlock.
struct CardPaymentStandIn::Impl {
  std::string applicationId;
  std::string receiptKey;
  LoopbackHttpServer server;
  mutable std::mutex mutex;
  std::vector<ProductInfo> products;
  std::map<std::string, std::string> tokens;  // player -> token
  std::map<std::string, Payment> payments;
  // The ids in order of creation. The payments map sorts them as text, which would put yk-10
  // before yk-2.
  std::vector<std::string> order;
  std::string returnUrl, confirmationUrl, origin;
  std::map<std::string, Fault> faults;
  std::vector<Received> requests;
  int returnLoads = 0;
  int next = 0;

  // The player the bearer token belongs to, or empty.
  std::string PlayerOf(const httplib::Request& req) const {
    const std::string auth = req.get_header_value("Authorization");
    // The scheme is matched exactly, with its one space; the token is whatever follows those 7
    // characters.
    if (auth.rfind("Bearer ", 0) != 0) return {};
    const std::string token = auth.substr(7);
    // An empty token matches nobody, even a player registered with an empty one. If two players
    // share a token, the first by player id is taken.
    for (const auto& [player, t] : tokens)
      if (!token.empty() && t == token) return player;
    return {};
  }

  // True when the fault has already filled the answer and the handler must stop. A positive count
  // runs down with each use, a negative one lasts until it is replaced or cleared, and 0 is spent:
  // with times 2, two calls fail and the third is handled normally.
  bool Faulted(const std::string& endpoint, httplib::Response& res) {
    auto it = faults.find(endpoint);
    if (it == faults.end() || it->second.times == 0) return false;
    if (it->second.times > 0) --it->second.times;
    res.status = it->second.status;
    res.set_content(it->second.body, "application/json");
    return true;
  }

  // The handlers call this before Faulted and before their checks, so refused and faulted requests
  // are listed too.
  void Record(const httplib::Request& req) {
    requests.push_back({req.method, req.path, req.body, req.get_header_value("Authorization")});
  }

  void Products(const httplib::Request& req, httplib::Response& res) {
    std::lock_guard lock(mutex);
    Record(req);
    if (Faulted("Products", res)) return;
    const std::string app = req.matches[1];
    const std::string player = req.matches[2];
    const std::string caller = PlayerOf(req);
    // The caller is checked before the application, so a wrong token gets 401 even when the
    // application is unknown as well.
    if (caller.empty() || caller != player) return Error(res, 401, 0, "Not authorized for this player");
    if (app != applicationId) return Error(res, 404, 0, "Unknown application");
    json list = json::array();
    for (const auto& p : products)
      list.push_back({{"productId", p.productId},
                      {"ruDescription", p.ruDescription},
                      {"enDescription", p.enDescription},
                      {"ruPrice", p.ruPrice}});
    json open = json::array();
    for (const auto& id : order) {
      const Payment& p = payments.at(id);
      // Paid and Completed payments are listed with a receipt until they are confirmed, so a
      // client that was interrupted after paying finds its purchase here again. Created ones are
      // not paid yet, and Confirmed ones are settled.
      if (p.playerId != player || (p.state != State::Paid && p.state != State::Completed)) continue;
      open.push_back({{"productId", p.productId}, {"transactionId", p.transactionId}, {"receipt", Receipt(receiptKey, p)}});
    }
    res.status = 200;
    res.set_content(json{{"products", list}, {"payments", open}}.dump(), "application/json");
  }

  void Create(const httplib::Request& req, httplib::Response& res) {
    std::lock_guard lock(mutex);
    Record(req);
    if (Faulted("Payment/create", res)) return;
    const auto body = json::parse(req.body, nullptr, false);
    const std::string caller = PlayerOf(req);
    // A body that does not parse ends here with 401, since its playerId reads as empty and the
    // caller is not.
    if (caller.empty() || caller != Text(body, "playerId")) return Error(res, 401, 0, "Not authorized for this player");
    if (Text(body, "projectId") != applicationId) return Error(res, 404, 0, "Unknown application");
    const std::string product = Text(body, "productId");
    bool known = false;
    for (const auto& p : products) known = known || p.productId == product;
    if (!known) return Error(res, 400, 2, "Unknown product");
    if (Text(body, "email").find('@') == std::string::npos) return Error(res, 400, 7, "An e-mail is needed for the receipt");
    Payment p;
    p.transactionId = "yk-" + std::to_string(++next);
    p.playerId = caller;
    p.productId = product;
    p.email = Text(body, "email");
    // -1 marks a language that is missing or not a whole number; the payment is created all the
    // same.
    p.language =
        body.is_object() && body.contains("language") && body["language"].is_number_integer() ? body["language"].get<int>() : -1;
    payments[p.transactionId] = p;
    // Must go along with the entry in payments: the listings walk this order and look up each id
    // with at(), which throws for an id that is not there.
    order.push_back(p.transactionId);
    res.status = 200;
    // An empty pattern falls back to this server's own pages, so the first payment gets origin +
    // "/pay/yk-1" to pay on. A pattern that was set is used with its "{id}" filled in.
    res.set_content(
        json{{"transactionId", p.transactionId},
             {"returnUrl", Replace(returnUrl.empty() ? origin + "/return/{id}?done=1" : returnUrl, p.transactionId)},
             {"confirmationUrl", Replace(confirmationUrl.empty() ? origin + "/pay/{id}" : confirmationUrl, p.transactionId)}}
            .dump(),
        "application/json");
  }

  // Finds the payment that the body names, if it belongs to the caller. A missing token, an
  // unknown id and another player's payment get the same 404. Null means that the answer is
  // already written; the pointer leads into the map, so it is for use under the lock only.
  Payment* Owned(const httplib::Request& req, const json& body, httplib::Response& res) {
    const std::string caller = PlayerOf(req);
    auto it = payments.find(Text(body, "transactionId"));
    if (caller.empty() || it == payments.end() || it->second.playerId != caller) {
      Error(res, 404, 7, "Unknown payment");
      return nullptr;
    }
    return &it->second;
  }

  void Complete(const httplib::Request& req, httplib::Response& res) {
    std::lock_guard lock(mutex);
    Record(req);
    if (Faulted("Payment/complete", res)) return;
    const auto body = json::parse(req.body, nullptr, false);
    Payment* p = Owned(req, body, res);
    if (!p) return;
    if (p->state == State::Created) return Error(res, 400, 4, "The payment was not made");
    // Only a Paid payment moves on. A repeated call, or one after the confirmation, changes
    // nothing and still answers with the receipt.
    if (p->state == State::Paid) p->state = State::Completed;
    res.status = 200;
    res.set_content(
        json{{"productId", p->productId}, {"transactionId", p->transactionId}, {"receipt", Receipt(receiptKey, *p)}}.dump(),
        "application/json");
  }

  void Confirm(const httplib::Request& req, httplib::Response& res) {
    std::lock_guard lock(mutex);
    Record(req);
    if (Faulted("Payment/confirm", res)) return;
    const auto body = json::parse(req.body, nullptr, false);
    Payment* p = Owned(req, body, res);
    if (!p) return;
    if (p->state == State::Created) return Error(res, 400, 7, "The payment was not made");
    // Counts the change to Confirmed and not the calls: a repeated confirm answers 200 but adds
    // nothing. A Paid payment may be confirmed without having been completed.
    if (p->state != State::Confirmed) ++p->confirmations;
    p->state = State::Confirmed;
    res.status = 200;
    res.set_content("{}", "application/json");
  }
};

CardPaymentStandIn::CardPaymentStandIn(std::string applicationId, std::string receiptKey) : impl_(std::make_unique<Impl>()) {
  impl_->applicationId = std::move(applicationId);
  impl_->receiptKey = std::move(receiptKey);
}

// The server has to stop before impl_ goes, because the handlers hold a plain pointer to it.
CardPaymentStandIn::~CardPaymentStandIn() { Stop(); }

std::string CardPaymentStandIn::Receipt(const std::string& receiptKey, const Payment& payment) {
  return Platform::Purchasing::FakeStore::MakeReceipt(receiptKey, payment.productId, payment.transactionId);
}

int CardPaymentStandIn::Start(int port) {
  Impl* impl = impl_.get();
  const int bound = impl_->server.Start(port, [impl](httplib::Server& s) {
    s.Get(R"(/api/public/v1/Products/products/([^/]+)/player/([^/]+))",
          [impl](const httplib::Request& req, httplib::Response& res) { impl->Products(req, res); });
    s.Post("/api/public/v1/Payment/create",
           [impl](const httplib::Request& req, httplib::Response& res) { impl->Create(req, res); });
    s.Post("/api/public/v1/Payment/complete",
           [impl](const httplib::Request& req, httplib::Response& res) { impl->Complete(req, res); });
    s.Post("/api/public/v1/Payment/confirm",
           [impl](const httplib::Request& req, httplib::Response& res) { impl->Confirm(req, res); });
    // Only shows the link and changes nothing, so it needs no lock and answers for an unknown id
    // too. Following the link is what pays.
    s.Get(R"(/pay/([^/]+))", [impl](const httplib::Request& req, httplib::Response& res) {
      const std::string id = req.matches[1];
      res.status = 200;
      res.set_content("<!doctype html><title>Card payment " + id + "</title><a href=\"/pay/" + id + "/go\">Pay</a>", "text/html");
    });
    s.Get(R"(/pay/([^/]+)/go)", [impl](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(impl->mutex);
      auto it = impl->payments.find(req.matches[1]);
      if (it == impl->payments.end()) {
        res.status = 404;
        return;
      }
      // Opening the link again redirects once more but never sets a Completed or Confirmed payment
      // back to Paid.
      if (it->second.state == State::Created) it->second.state = State::Paid;
      res.status = 302;
      res.set_header("Location", Replace(impl->returnUrl.empty() ? impl->origin + "/return/{id}?done=1" : impl->returnUrl,
                                         it->second.transactionId));
    });
    s.Get(R"(/return/.*)", [impl](const httplib::Request&, httplib::Response& res) {
      std::lock_guard lock(impl->mutex);
      ++impl->returnLoads;
      res.status = 200;
      res.set_content("<!doctype html><title>Paid</title>", "text/html");
    });
  });
  // No port was bound: 0 tells the caller so, and port_ keeps its value.
  if (bound <= 0) return 0;
  port_ = bound;
  // The routes are in place by now and a handler may be reading origin, hence the lock.
  std::lock_guard lock(impl_->mutex);
  impl_->origin = Origin();
  return port_;
}

// Takes no lock: a handler that is still running may need the mutex to finish.
void CardPaymentStandIn::Stop() { impl_->server.Stop(); }

void CardPaymentStandIn::SetProducts(std::vector<ProductInfo> products) {
  std::lock_guard lock(impl_->mutex);
  impl_->products = std::move(products);
}
// Registering a player again replaces the token, and the old one is no longer accepted.
void CardPaymentStandIn::RegisterPlayer(const std::string& playerId, const std::string& token) {
  std::lock_guard lock(impl_->mutex);
  impl_->tokens[playerId] = token;
}
void CardPaymentStandIn::SetReturnUrl(std::string pattern) {
  std::lock_guard lock(impl_->mutex);
  impl_->returnUrl = std::move(pattern);
}
void CardPaymentStandIn::SetConfirmationUrl(std::string pattern) {
  std::lock_guard lock(impl_->mutex);
  impl_->confirmationUrl = std::move(pattern);
}
// Replaces an earlier fault of the same endpoint along with what was left of its count. The
// endpoint is the name the handler passes to Faulted, such as "Payment/create", not the full path.
void CardPaymentStandIn::SetFault(const std::string& endpoint, Fault fault) {
  std::lock_guard lock(impl_->mutex);
  impl_->faults[endpoint] = std::move(fault);
}
void CardPaymentStandIn::ClearFaults() {
  std::lock_guard lock(impl_->mutex);
  impl_->faults.clear();
}
// Does what the pay page's link does, without a page load. An unknown id or a payment already past
// Created is left alone.
void CardPaymentStandIn::MarkPaid(const std::string& transactionId) {
  std::lock_guard lock(impl_->mutex);
  auto it = impl_->payments.find(transactionId);
  if (it != impl_->payments.end() && it->second.state == State::Created) it->second.state = State::Paid;
}
std::vector<CardPaymentStandIn::Payment> CardPaymentStandIn::Payments() const {
  std::lock_guard lock(impl_->mutex);
  std::vector<Payment> out;
  for (const auto& id : impl_->order) out.push_back(impl_->payments.at(id));
  return out;
}
std::optional<CardPaymentStandIn::Payment> CardPaymentStandIn::Find(const std::string& transactionId) const {
  std::lock_guard lock(impl_->mutex);
  auto it = impl_->payments.find(transactionId);
  if (it == impl_->payments.end()) return std::nullopt;
  // Hands out a copy, so the caller's value stays as it was while handlers move the payment on.
  return it->second;
}
std::vector<CardPaymentStandIn::Received> CardPaymentStandIn::Requests() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->requests;
}
int CardPaymentStandIn::ReturnLoads() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->returnLoads;
}

// The state of the price-grid server, under one mutex as above. An empty grid or action leaves its
// member out of the answer, and failing holds the event types to be refused.
struct PriceGridStandIn::Impl {
  std::string apiKey;
  LoopbackHttpServer server;
  mutable std::mutex mutex;
  std::optional<std::string> grid = std::string("default");
  std::optional<std::string> action = std::string("action-1");
  std::set<std::string> failing;
  std::vector<Received> requests;
  std::vector<std::string> types;
};

PriceGridStandIn::PriceGridStandIn(std::string apiKey) : impl_(std::make_unique<Impl>()) { impl_->apiKey = std::move(apiKey); }
PriceGridStandIn::~PriceGridStandIn() { Stop(); }

int PriceGridStandIn::Start(int port) {
  Impl* impl = impl_.get();
  const int bound = impl_->server.Start(port, [impl](httplib::Server& s) {
    s.Post("/actions/best", [impl](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(impl->mutex);
      const bool key = req.get_header_value("API-KEY") == impl->apiKey;
      // Recorded before the key is judged, with the verdict beside it, so requests with a wrong
      // key can be seen as well.
      impl->requests.push_back({req.path, req.body, key});
      if (!key) {
        res.status = 401;
        return;
      }
      // With neither value set the answer is an empty object with status 200, not an error.
      json answer = json::object();
      if (impl->grid) answer["action_type_name"] = *impl->grid;
      if (impl->action) answer["action_id"] = *impl->action;
      res.status = 200;
      res.set_content(answer.dump(), "application/json");
    });
    s.Post("/events", [impl](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(impl->mutex);
      const bool key = req.get_header_value("API-KEY") == impl->apiKey;
      impl->requests.push_back({req.path, req.body, key});
      if (!key) {
        res.status = 401;
        return;
      }
      const auto body = json::parse(req.body, nullptr, false);
      std::string type;
      // The type is read only from a batch of exactly one event. Two events, or none, leave it
      // empty, and the request is still accepted under that empty type unless it is set to fail.
      if (body.is_object() && body.contains("events") && body["events"].is_array() && body["events"].size() == 1)
        type = Text(body["events"][0], "type");
      // A refused event stays out of types, so EventTypes lists the accepted ones only, while
      // Requests has both.
      if (impl->failing.count(type)) {
        res.status = 500;
        return;
      }
      impl->types.push_back(type);
      res.status = 200;
      res.set_content("{}", "application/json");
    });
  });
  if (bound <= 0) return 0;
  port_ = bound;
  return port_;
}

void PriceGridStandIn::Stop() { impl_->server.Stop(); }

// Sets both values at once under the lock, so no answer mixes an old grid with a new action.
void PriceGridStandIn::SetGrid(std::optional<std::string> grid, std::optional<std::string> actionId) {
  std::lock_guard lock(impl_->mutex);
  impl_->grid = std::move(grid);
  impl_->action = std::move(actionId);
}
// The refusal holds for each event of the type until it is switched off with false; there is no
// count as with the card faults.
void PriceGridStandIn::FailEvents(const std::string& type, bool fail) {
  std::lock_guard lock(impl_->mutex);
  if (fail)
    impl_->failing.insert(type);
  else
    impl_->failing.erase(type);
}
std::vector<PriceGridStandIn::Received> PriceGridStandIn::Requests() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->requests;
}
std::vector<std::string> PriceGridStandIn::EventTypes() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->types;
}

}  // namespace Tillbrook::Game
