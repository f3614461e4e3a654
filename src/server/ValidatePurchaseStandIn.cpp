#include "server/ValidatePurchaseStandIn.h"

#include <httplib.h>

#include <charconv>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/codec/Gzip.h"
#include "platform/services/FakeStore.h"
#include "server/BackendConnection.h"
#include "server/LoopbackHttpServer.h"

namespace Tillbrook::Game {
namespace {
std::string Decimal(double value) {
  char buffer[64];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, end) : "0";
}
}  // namespace

struct ValidatePurchaseStandIn::Impl {
  std::string signingKey;
  std::string receiptKey;
  LoopbackHttpServer server;
  mutable std::mutex mutex;
  Mode mode = Mode::Confirm;
  int status = 500;
  std::map<std::string, double> usd;
  std::vector<Received> requests;
  std::set<std::string> confirmed;

  void Handle(const httplib::Request& req, httplib::Response& res) {
    std::string body = req.body;
    // The HTTP library may have unpacked the body already.
    const bool packed =
        body.size() >= 2 && static_cast<unsigned char>(body[0]) == 0x1f && static_cast<unsigned char>(body[1]) == 0x8b;
    if (req.get_header_value("Content-Encoding") == "gzip" && packed) {
      auto unpacked = Platform::GzipDecompress(Platform::AsBytes(body));
      if (!unpacked) {
        res.status = 400;
        return;
      }
      body = Platform::ToString(*unpacked);
    }
    Received r;
    r.signatureValid = !signingKey.empty() && req.get_header_value("Sign") == GetSignature(signingKey, body);
    const auto json = nlohmann::json::parse(body, nullptr, false);
    const auto text = [&](const char* name) {
      if (!json.is_object()) return std::string();
      auto it = json.find(name);
      return it != json.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    r.productId = text("productId");
    r.transactionId = text("transactionId");
    r.store = text("store");
    r.price = text("price");
    r.currency = text("currency");
    r.receiptValid = Platform::Purchasing::FakeStore::VerifyReceipt(receiptKey, text("receipt"), r.productId, r.transactionId);

    std::lock_guard lock(mutex);
    requests.push_back(r);
    if (!r.signatureValid) {
      res.status = 403;
      res.set_content(R"({"error":"forbidden","message":"bad signature","stack":""})", "application/json");
      return;
    }
    if (mode == Mode::HttpError) {
      res.status = status;
      res.set_content(R"({"error":"server","message":"stand-in error","stack":""})", "application/json");
      return;
    }
    const bool confirm = mode != Mode::Refuse && r.receiptValid;
    if (confirm) confirmed.insert(r.transactionId);
    const double price = usd.count(r.productId) ? usd[r.productId] : 1.0;
    nlohmann::json reply{{"localPrice", r.price.empty() ? "0" : r.price},
                         {"localProceed", Decimal(price * 0.7)},
                         {"usdPrice", Decimal(price)},
                         {"usdProceed", Decimal(price * 0.7)},
                         {"isConfirmed", confirm}};
    if (mode == Mode::InvalidReply) reply.erase("usdPrice");
    res.status = 200;
    res.set_content(reply.dump(), "application/json");
  }
};

ValidatePurchaseStandIn::ValidatePurchaseStandIn(std::string signingKey, std::string receiptKey)
    : impl_(std::make_unique<Impl>()) {
  impl_->signingKey = std::move(signingKey);
  impl_->receiptKey = std::move(receiptKey);
}

ValidatePurchaseStandIn::~ValidatePurchaseStandIn() { Stop(); }

int ValidatePurchaseStandIn::Start(int port) {
  const int bound = impl_->server.Start(port, [this](httplib::Server& server) {
    server.Post("/validatePurchase", [this](const httplib::Request& req, httplib::Response& res) { impl_->Handle(req, res); });
    server.Get(".*", [](const httplib::Request&, httplib::Response& res) {
      res.status = 200;
      res.set_content("{}", "application/json");
    });
  });
  if (bound > 0) port_ = bound;
  return bound;
}

void ValidatePurchaseStandIn::Stop() { impl_->server.Stop(); }

void ValidatePurchaseStandIn::SetMode(Mode mode, int httpStatus) {
  std::lock_guard lock(impl_->mutex);
  impl_->mode = mode;
  impl_->status = httpStatus;
}

void ValidatePurchaseStandIn::SetUsdPrice(const std::string& productId, double price) {
  std::lock_guard lock(impl_->mutex);
  impl_->usd[productId] = price;
}

std::vector<ValidatePurchaseStandIn::Received> ValidatePurchaseStandIn::Requests() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->requests;
}

int ValidatePurchaseStandIn::ConfirmedCount() const {
  std::lock_guard lock(impl_->mutex);
  return static_cast<int>(impl_->confirmed.size());
}

bool ValidatePurchaseStandIn::WasConfirmed(const std::string& transactionId) const {
  std::lock_guard lock(impl_->mutex);
  return impl_->confirmed.count(transactionId) != 0;
}

}  // namespace Tillbrook::Game
