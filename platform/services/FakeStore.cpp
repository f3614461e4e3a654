/*
 * Simulates a store whose charged purchases stay open until the game confirms them. Listener
 * answers are queued in due_ and delivered by Update, so the owner must keep calling it.
 * InitiatePurchase charges and journals a purchase, Report offers it to the listener, and
 * ConfirmPendingPurchase consumes it. Open purchases, consumed counts and the number of charges
 * are kept in the journal, so a purchase left unconfirmed is reported again after the next
 * successful Initialize.
 */
#include "platform/services/FakeStore.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "platform/codec/Base64.h"
#include "platform/codec/Digest.h"
#include "platform/codec/Guid.h"
#include "platform/engine/Log.h"
#include "platform/storage/Files.h"

namespace Platform::Purchasing {
namespace {
constexpr const char* kArea = "FakeStore";

// An empty result means the digest could not be made; VerifyReceipt refuses an empty signature, so
// two failures do not pass as a match.
std::string Signature(const std::string& key, const std::string& productId, const std::string& transactionId) {
  const std::string message = productId + "|" + transactionId;
  auto digest = HmacSha256(AsBytes(key), AsBytes(message));
  if (!digest) return {};
  return Base64Encode(ByteSpan(digest->data(), digest->size()));
}
}  // namespace

FakeStore::FakeStore(Options options) : options_(std::move(options)) { Load(); }

std::string FakeStore::MakeReceipt(const std::string& key, const std::string& productId, const std::string& transactionId) {
  nlohmann::json receipt{
      {"productId", productId}, {"transactionId", transactionId}, {"signature", Signature(key, productId, transactionId)}};
  return receipt.dump();
}

bool FakeStore::VerifyReceipt(const std::string& key, const std::string& receipt, const std::string& productId,
                              const std::string& transactionId) {
  const auto json = nlohmann::json::parse(receipt, nullptr, false);
  if (!json.is_object()) return false;
  // A missing or non-text field reads as empty, which then fails the comparisons for any non-empty
  // id.
  const auto text = [&](const char* name) {
    auto it = json.find(name);
    return it != json.end() && it->is_string() ? it->get<std::string>() : std::string();
  };
  const std::string signature = text("signature");
  return !signature.empty() && text("productId") == productId && text("transactionId") == transactionId &&
         signature == Signature(key, productId, transactionId);
}

void FakeStore::SetPurchaseOutcome(const std::string& productId, PurchaseOutcome outcome, PurchaseFailureReason reason) {
  // The outcome holds for each later purchase of the product until it is set again.
  outcomes_[productId] = {outcome, reason};
}

int FakeStore::ConsumedCount(const std::string& productId) const {
  auto it = consumed_.find(productId);
  return it == consumed_.end() ? 0 : it->second;
}

void FakeStore::Load() {
  if (options_.journal.empty() || !std::filesystem::exists(options_.journal)) return;
  auto text = ReadFile(options_.journal);
  if (!text) {
    Log::Error(kArea, "The store's journal cannot be read: " + text.error);
    return;
  }
  const auto json = nlohmann::json::parse(*text, nullptr, false);
  if (!json.is_object()) {
    Log::Error(kArea, "The store's journal is damaged; its open purchases are kept in " + options_.journal.string());
    return;
  }
  const auto open = json.value("open", nlohmann::json::array());
  const auto consumed = json.value("consumed", nlohmann::json::object());
  for (const auto& p : open) {
    if (!p.is_object()) continue;
    // Loaded purchases start out suspended; Initialize clears the mark when it reports them.
    OpenPurchase entry{p.value("productId", ""), p.value("transactionId", ""), p.value("receipt", ""), true};
    // An entry without both ids is dropped, since confirming a purchase finds it by the pair.
    if (!entry.productId.empty() && !entry.transactionId.empty()) open_.push_back(std::move(entry));
  }
  for (const auto& [id, count] : consumed.items())
    if (count.is_number_integer()) consumed_[id] = count.get<int>();
  charged_ = json.value("charged", 0);
}

// The whole state is rewritten each time. The suspended mark is left out, because a restart
// reports open purchases whatever their mark was.
void FakeStore::Persist() {
  if (options_.journal.empty()) return;
  nlohmann::json json{{"open", nlohmann::json::array()}, {"consumed", consumed_}, {"charged", charged_}};
  for (const auto& p : open_)
    json["open"].push_back({{"productId", p.productId}, {"transactionId", p.transactionId}, {"receipt", p.receipt}});
  if (auto status = WriteFileAtomic(options_.journal, json.dump()); !status)
    Log::Error(kArea, "The store's journal cannot be written: " + status.error);
}

void FakeStore::Initialize(IStoreListener* listener, const ConfigurationBuilder& builder) {
  listener_ = listener;
  registered_ = builder.Products();
  if (productSource_) products_ = productSource_(registered_);
  // Purchases are refused from here until the queued start succeeds, also when a store that was
  // already running is initialised again.
  ready_ = false;
  if (initOutcome_ == InitOutcome::NeverAnswer) return;
  // Outcome and reason are captured now, so changing them before the next Update does not affect
  // this start.
  due_.push_back([this, outcome = initOutcome_, reason = initFailure_] {
    if (!listener_) return;
    if (outcome == InitOutcome::Fail) {
      listener_->OnInitializeFailed(reason, "the store refused to start");
      return;
    }
    // Has to be set before the reports below, because Report does nothing while the store is not
    // ready.
    ready_ = true;
    listener_->OnInitialized(this, this);
    // Every purchase still open is reported again after a start.
    for (auto& p : open_) p.suspended = false;
    // The loop runs over a copy because Report may confirm a purchase at once, which erases it
    // from open_.
    for (const auto& p : std::vector<OpenPurchase>(open_)) Report(p);
  });
}

void FakeStore::Detach(IStoreListener* listener) {
  // Only the current listener can detach itself, so a late call from an earlier one leaves its
  // successor in place. Queued steps check for null before they call.
  if (listener_ == listener) listener_ = nullptr;
}

void FakeStore::Update() {
  // While held, the steps stay queued in their order and run at the first Update after the hold
  // ends.
  if (hold_) return;
  // What a callback queues waits for the next Update.
  std::deque<std::function<void()>> now;
  now.swap(due_);
  for (auto& step : now) step();
}

// A product is found only if the store offers it and the game registered it. The pointer leads
// into products_, which Initialize may replace, so it should not be kept.
const Product* FakeStore::FindProduct(const std::string& id) const {
  for (const auto& p : products_)
    if (p.storeSpecificId == id) {
      for (const auto& r : registered_)
        if (r == id) return &p;
      return nullptr;
    }
  return nullptr;
}

// The list follows the order of registration and leaves out ids the store does not offer.
std::vector<Product> FakeStore::AllProducts() const {
  std::vector<Product> out;
  for (const auto& r : registered_)
    if (const Product* p = FindProduct(r)) out.push_back(*p);
  return out;
}

void FakeStore::InitiatePurchase(const std::string& id) {
  const Product* product = FindProduct(id);
  // The queued callbacks need their own copy, as products_ may be replaced before they run. An
  // unknown id gets a bare product marked unavailable.
  Product copy = product ? *product : Product{id, false, {}, {}, {}};
  if (!ready_ || !product || !product->availableToPurchase) {
    const auto reason = !ready_ ? PurchaseFailureReason::PurchasingUnavailable : PurchaseFailureReason::ProductUnavailable;
    due_.push_back([this, copy, reason] {
      if (listener_) listener_->OnPurchaseFailed(copy, reason);
    });
    return;
  }
  // A product can have one open purchase at a time, a suspended one included. A second attempt
  // fails without a charge until the first is confirmed.
  for (const auto& p : open_)
    if (p.productId == id) {
      due_.push_back([this, copy] {
        if (listener_) listener_->OnPurchaseFailed(copy, PurchaseFailureReason::ExistingPurchasePending);
      });
      return;
    }
  auto outcome = outcomes_.count(id) ? outcomes_[id] : std::pair{PurchaseOutcome::Deliver, PurchaseFailureReason::Unknown};
  if (outcome.first == PurchaseOutcome::Fail) {
    due_.push_back([this, copy, reason = outcome.second] {
      if (listener_) listener_->OnPurchaseFailed(copy, reason);
    });
    return;
  }
  // Charged: from here the purchase is the player's until it is consumed.
  OpenPurchase open{id, "GPA." + NewGuid(), {}, outcome.first == PurchaseOutcome::Suspend};
  open.receipt = MakeReceipt(options_.receiptKey, open.productId, open.transactionId);
  open_.push_back(open);
  ++charged_;
  // Journalled before the delivery is queued, so a program that ends before the next Update still
  // finds the purchase at its next start.
  Persist();
  if (!open.suspended)
    due_.push_back([this, open] {
      // The purchase may have been reported and confirmed by a new start in the meantime; only one
      // still open is reported.
      for (const auto& p : open_)
        if (p.transactionId == open.transactionId) return Report(open);
    });
}

// Clearing the mark first means a second call does not queue the same purchase again.
void FakeStore::ReleaseSuspended() {
  for (auto& p : open_)
    if (p.suspended) {
      p.suspended = false;
      due_.push_back([this, p] { Report(p); });
    }
}

void FakeStore::Report(const OpenPurchase& purchase) {
  if (!listener_ || !ready_) return;
  const Product* product = FindProduct(purchase.productId);
  // A purchase from the journal may name a product that is no longer offered or registered; it is
  // still reported, as a bare product with its id.
  reported_ = product ? *product : Product{purchase.productId, false, {}, {}, {}};
  reported_.receipt = purchase.receipt;
  reported_.transactionID = purchase.transactionId;
  // Complete consumes the purchase immediately. With any other result it stays open until the game
  // calls ConfirmPendingPurchase itself.
  if (listener_->ProcessPurchase(reported_) == PurchaseProcessingResult::Complete)
    ConfirmPendingPurchase(purchase.productId, purchase.transactionId);
}

void FakeStore::ConfirmPendingPurchase(const std::string& productId, const std::string& transactionId) {
  for (auto it = open_.begin(); it != open_.end(); ++it)
    if (it->transactionId == transactionId && it->productId == productId) {
      open_.erase(it);
      ++consumed_[productId];
      Persist();
      return;
    }
}

}  // namespace Platform::Purchasing
