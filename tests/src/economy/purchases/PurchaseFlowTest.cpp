// Purchases end to end: the real store handler against the fake store and the confirmation
// stand-in on 127.0.0.1.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>

#include <nlohmann/json.hpp>

#include "PurchaseRig.h"
#include "platform/codec/Guid.h"
#include "platform/engine/Log.h"
#include "platform/storage/TempDir.h"
#include "server/standin/ValidatePurchaseStandIn.h"

namespace PurchaseTest {
namespace {
using namespace Tillbrook::Game;
using Platform::Purchasing::FakeStore;
using Platform::Purchasing::PurchaseFailureReason;
using Transaction = MarketManager::Transaction;

// Plays whole purchases through the market, the store handler, a fake store and a local
// confirmation server, then compares the balance, the history, the analytics and the store's open
// purchases. A purchase goes from the buy call to the store's charge and report, on to the
// server's confirmation, then to the grant, and last to the finish with the store. Until that
// finish the store keeps it open and reports it again at the next start, which many tests use by
// rebuilding the rig. The rig is the running game and can be replaced; the folder, the keys and
// the server belong to the fixture and outlive it. Nothing moves unless a test steps the rig.
class PurchaseFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_GT(standIn.Start(), 0);
    rig = MakeRig();
    ASSERT_TRUE(rig->Start());
  }
  // An empty key stands for the fixture's own signing key. The rig is returned unstarted, so a
  // test can still change its configuration.
  std::unique_ptr<PurchaseRig> MakeRig(const std::string& key = {}) {
    return std::make_unique<PurchaseRig>(RigOptions{dir.path(), standIn.BaseUrl(), key.empty() ? signingKey : key, receiptKey});
  }
  // Restarts the game on the same folder.
  void Restart() {
    // The old game has to be gone before the new one opens the same folder; assigning directly
    // would build the new rig while the old one still lives. The server is not restarted, so its
    // requests and confirmations keep adding up.
    rig.reset();
    rig = MakeRig();
    ASSERT_TRUE(rig->Start());
  }
  // Gives the position of the first event with this name, or -1 if it was not raised.
  int64_t IndexOf(const std::string& event) const {
    auto names = rig->EventNames();
    auto it = std::find(names.begin(), names.end(), event);
    return it == names.end() ? -1 : it - names.begin();
  }

  // Members are destroyed in reverse order: first the rig, then the server, and the folder last,
  // so the game never outlives what it uses.
  Platform::Testing::TempDir dir;
  std::string signingKey = Platform::NewGuid();  // a deployment's key, made for the run
  std::string receiptKey = Platform::NewGuid();
  ValidatePurchaseStandIn standIn{signingKey, receiptKey};
  std::unique_ptr<PurchaseRig> rig;
};

TEST_F(PurchaseFlowTest, AConfirmedPurchaseIsGrantedOnceFinishedWithTheStoreAndReportedInOrder) {
  std::vector<Transaction> outcomes;
  const int coins = rig->Coins();
  // The empty argument is the failure callback. The 1200 comes back below as "timeInBank".
  ASSERT_TRUE(rig->market->BuyProduct(
      "coin_pack_s", [&](const Transaction& t) { outcomes.push_back(t); }, {}, 1200));
  // Both conditions are awaited, because the buyer's callback alone does not show that the store
  // has finished the purchase.
  ASSERT_TRUE(rig->StepUntil([&] { return !outcomes.empty() && rig->store->OpenPurchases().empty(); }));
  // The extra steps give a second callback or a second grant time to show up before the counts are
  // checked.
  rig->StepFor(50);

  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes[0].productGameId, "coin_pack_s");
  EXPECT_EQ(rig->Coins(), coins + kCoinsPack);
  EXPECT_EQ(rig->store->ConsumedCount(kCoinsStoreId), 1);
  EXPECT_EQ(rig->HistoryCount(), 1u);
  EXPECT_FALSE(rig->market->NeedToShow()) << "a purchase confirmed while its buyer waits is not kept for the presenter";

  const auto requests = standIn.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_TRUE(requests[0].signatureValid);
  EXPECT_TRUE(requests[0].receiptValid);
  EXPECT_EQ(requests[0].productId, kCoinsStoreId);
  EXPECT_EQ(requests[0].price, "1.99");
  EXPECT_EQ(requests[0].currency, "USD");
  EXPECT_EQ(requests[0].store, "googleplay");

  // activatedStore at the store start, then the buy, the coins, and the completion.
  EXPECT_LT(IndexOf("activatedStore"), IndexOf("connectionTypeBeforeTransaction"));
  EXPECT_LT(IndexOf("connectionTypeBeforeTransaction"), IndexOf("getCoins"));
  EXPECT_LT(IndexOf("getCoins"), IndexOf("transactionComplete"));
  EXPECT_EQ(IndexOf("transactionFailed"), -1);
  const auto& complete = rig->analytics->SentEvents()[static_cast<size_t>(IndexOf("transactionComplete"))];
  EXPECT_EQ(complete.Find("receipt"), nullptr) << "no receipt goes to analytics";
  EXPECT_EQ(std::get<int64_t>(*complete.Find("coins")), rig->Coins()) << "the balance after the grant";
  EXPECT_EQ(std::get<int64_t>(*complete.Find("index")), 1);
  EXPECT_EQ(std::get<int64_t>(*complete.Find("timeInBank")), 1200);
  EXPECT_DOUBLE_EQ(std::get<double>(*complete.Find("usdPrice")), 1.0);

  // The store handler reports the granted transaction's success once more: nothing more is granted.
  Transaction again = outcomes[0];
  // The event is raised on the handler itself, past the store and the server, so only the game's
  // own record of granted transactions stands between it and a second grant.
  rig->market->handler()->SuccessEvent.Invoke(again);
  rig->StepFor(50);
  EXPECT_EQ(rig->Coins(), coins + kCoinsPack);
  EXPECT_EQ(rig->HistoryCount(), 1u);
  EXPECT_EQ(rig->GrantedCount(), 1u);
  EXPECT_EQ(outcomes.size(), 1u);
}

TEST_F(PurchaseFlowTest, TwoPurchasesAtOnceEachReachTheirOwnBuyer) {
  std::map<std::string, std::vector<std::string>> outcomes;  // buyer -> products it heard of
  const int coins = rig->Coins();
  // With the deliveries held, both purchases are open before either report arrives, so a market
  // that remembered only one buyer would mix them up.
  rig->store->HoldDeliveries(true);
  ASSERT_TRUE(
      rig->market->BuyProduct("coin_pack_s", [&](const Transaction& t) { outcomes["coins"].push_back(t.productGameId); }));
  ASSERT_TRUE(
      rig->market->BuyProduct("starter_pack", [&](const Transaction& t) { outcomes["starter"].push_back(t.productGameId); }));
  rig->StepFor(30);
  rig->store->HoldDeliveries(false);  // both reports in one frame
  // Each callback writes under its own buyer's name, so the map reaches size 2 only when both
  // buyers have heard something.
  ASSERT_TRUE(rig->StepUntil([&] { return outcomes.size() == 2 && rig->store->OpenPurchases().empty(); }));
  rig->StepFor(50);

  // The exact lists rule out a crossed delivery as well as a repeated one.
  EXPECT_EQ(outcomes["coins"], std::vector<std::string>{"coin_pack_s"});
  EXPECT_EQ(outcomes["starter"], std::vector<std::string>{"starter_pack"});
  EXPECT_EQ(rig->Coins(), coins + kCoinsPack + kStarterCoins);
  EXPECT_EQ(rig->Undos(), kStarterUndos);
  EXPECT_EQ(rig->HistoryCount(), 2u);
  EXPECT_EQ(standIn.ConfirmedCount(), 2);
  EXPECT_EQ(rig->market->PurchasesInFlight(), 0u);
}

TEST_F(PurchaseFlowTest, ASecondBuyOfAProductStillOpenIsRefusedAndTheFirstGoesOn) {
  std::vector<std::string> heard;
  rig->store->HoldDeliveries(true);
  ASSERT_TRUE(rig->market->BuyProduct(
      "coin_pack_s", [&](const Transaction&) { heard.push_back("first ok"); },
      [&](const Transaction&) { heard.push_back("first failed"); }));
  // The call returns true although the purchase is refused: the refusal arrives through the
  // failure callback.
  ASSERT_TRUE(rig->market->BuyProduct(
      "coin_pack_s", [&](const Transaction&) { heard.push_back("second ok"); },
      [&](const Transaction& t) { heard.push_back("second failed " + t.error->errorBody); }));
  rig->store->HoldDeliveries(false);
  ASSERT_TRUE(rig->StepUntil([&] { return heard.size() == 2; }));
  // The order counts: the refusal reaches the second buyer before the first purchase completes,
  // and it neither ends that purchase nor takes its callback.
  EXPECT_EQ(heard, (std::vector<std::string>{"second failed PurchaseFailureReason: ExistingPurchasePending", "first ok"}));
  EXPECT_EQ(rig->store->ChargedCount(), 1);
}

// The store reports a purchase again while its confirmation is on its way, and reports one without
// a transaction id: the first reaches its buyer once and is granted once; the second grants nothing.
TEST_F(PurchaseFlowTest, AReportRepeatedInFlightReachesTheBuyerOnceAndOneWithoutAnIdGrantsNothing) {
  // The handler is also the store's listener, so the test can speak to it in the store's place.
  auto* listener = dynamic_cast<Platform::Purchasing::IStoreListener*>(rig->market->handler());
  ASSERT_NE(listener, nullptr);
  const int coins = rig->Coins();
  std::vector<std::string> heard;
  rig->store->HoldDeliveries(true);
  ASSERT_TRUE(rig->market->BuyProduct(
      "coin_pack_s", [&](const Transaction&) { heard.push_back("ok"); }, [&](const Transaction&) { heard.push_back("failed"); }));
  rig->store->HoldDeliveries(false);
  // Only the store is updated, not the whole rig, so the confirmation has no chance to be answered
  // before the repeated report comes in.
  rig->store->Update();  // the store reports the purchase; its confirmation is now on its way
  const auto open = rig->store->OpenPurchases();
  ASSERT_EQ(open.size(), 1u);
  // The copy carries the same receipt and transaction id as the open purchase, which makes it the
  // same purchase to the game.
  Platform::Purchasing::Product again{kCoinsStoreId, true, {}, open[0].receipt, open[0].transactionId};
  listener->ProcessPurchase(again);
  ASSERT_TRUE(rig->StepUntil([&] { return !heard.empty() && rig->store->OpenPurchases().empty(); }));
  rig->StepFor(50);
  EXPECT_EQ(heard, std::vector<std::string>{"ok"});
  EXPECT_EQ(rig->Coins(), coins + kCoinsPack);
  EXPECT_EQ(rig->HistoryCount(), 1u);
  EXPECT_FALSE(rig->market->NeedToShow()) << "its buyer heard of it: it is not kept for the presenter";

  // The receipt is a real one and only the id is empty, so the refusal rests on the id alone.
  Platform::Purchasing::Product withoutId{kCoinsStoreId, true, {}, open[0].receipt, ""};
  listener->ProcessPurchase(withoutId);
  rig->StepFor(200);
  EXPECT_EQ(rig->Coins(), coins + kCoinsPack);
  EXPECT_EQ(rig->HistoryCount(), 1u);
  // The single request also shows that the repeated report above did not ask for a second
  // confirmation.
  EXPECT_EQ(standIn.Requests().size(), 1u) << "nothing without an id goes to the server";
}

TEST_F(PurchaseFlowTest, ASuspendedPurchaseIsDeliveredAfterARestartAndKeptForThePresenter) {
  // The store takes the money but sends no report in this run, much as if the game had closed in
  // between.
  rig->store->SetPurchaseOutcome(kStarterStoreId, FakeStore::PurchaseOutcome::Suspend);
  bool heard = false;
  ASSERT_TRUE(rig->market->BuyProduct("starter_pack", [&](const Transaction&) { heard = true; }));
  rig->StepFor(200);
  EXPECT_FALSE(heard);
  EXPECT_EQ(rig->store->OpenPurchases().size(), 1u) << "charged and open with the store";
  // Read before the restart, so the later difference is exactly what the second run granted.
  const int coins = rig->Coins();

  Restart();
  // The callback went away with the first rig, so the new run has nobody to tell and keeps the
  // purchase for the presenter.
  ASSERT_TRUE(rig->StepUntil([&] { return rig->market->NeedToShow(); }));
  EXPECT_EQ(rig->Coins(), coins + kStarterCoins);
  EXPECT_TRUE(rig->store->OpenPurchases().empty());
  const auto shown = rig->market->GetLastSuspendedCompletedTransactions();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].productGameId, "starter_pack");
  // An attempt id of 0 goes with a purchase that no buy call of this run started.
  EXPECT_EQ(shown[0].attemptId, 0u);
  // Once the presenter has dealt with the transaction it leaves the list, and with it the reason
  // to show anything.
  rig->market->SolveSuspendedPurchase(shown[0].transactionId);
  EXPECT_FALSE(rig->market->NeedToShow());
  // A transactionComplete of a purchase not started in this run has no decision time.
  const auto& events = rig->analytics->SentEvents();
  auto complete = std::find_if(events.begin(), events.end(), [](const auto& e) { return e.name() == "transactionComplete"; });
  ASSERT_NE(complete, events.end());
  EXPECT_EQ(std::get<int64_t>(*complete->Find("timeInBank")), 0);
}

TEST_F(PurchaseFlowTest, AValidationLostOfflineIsRetriedWhenTheConnectionReturns) {
  std::vector<std::string> heard;
  rig->store->HoldDeliveries(true);
  ASSERT_TRUE(rig->market->BuyProduct(
      "coin_pack_s", [&](const Transaction&) { heard.push_back("ok"); },
      [&](const Transaction& t) { heard.push_back("failed " + std::to_string(t.error->errorCode)); }));
  rig->StepFor(20);
  // The rig was built with the server's address, so the server has to come back on the same port
  // for the retry to find it.
  const int port = standIn.Port();
  standIn.Stop();  // the server goes away before the report is confirmed
  rig->store->HoldDeliveries(false);
  ASSERT_TRUE(rig->StepUntil([&] { return !heard.empty(); }, 15000));
  // No reply came, so there is no HTTP status to pass on and the code is 0.
  EXPECT_EQ(heard[0], "failed 0");
  EXPECT_EQ(rig->store->OpenPurchases().size(), 1u) << "the purchase stays open";
  // Read after the failure and before the server returns, so the check below sees only the late
  // grant.
  const int coins = rig->Coins();

  ASSERT_EQ(standIn.Start(port), port);
  // The connection check is started by hand; finding the server online again is what sets off the
  // retry, with no restart and no new buy.
  rig->starter->StartRoutine(rig->server->ForceCheckConnection());
  ASSERT_TRUE(rig->StepUntil([&] { return rig->store->OpenPurchases().empty(); }, 15000))
      << "online " << rig->server->IsOnline() << ", requests " << standIn.Requests().size();
  EXPECT_EQ(rig->Coins(), coins + kCoinsPack);
  // The failure used up the buyer's callbacks, so the later success adds no entry here.
  EXPECT_EQ(heard.size(), 1u) << "the buyer heard the failure; the late confirmation goes to the presenter";
  EXPECT_TRUE(rig->market->NeedToShow());
}

// A confirmation that fails leaves the purchase open, unpaid out, and retried later.
struct ServerFault {
  const char* name;
  ValidatePurchaseStandIn::Mode mode;
  // The HTTP status the server answers with; it is 0 for the modes that do not answer with an HTTP
  // error.
  int status;
  // The code the buyer gets. For HTTP errors it equals the status; the other faults bring a code
  // of their own.
  int32_t code;
  const char* description;
};

// The fixture already derives from the plain Test class, so the parameter comes in through the
// interface class and not through TestWithParam.
class ServerFaultTest : public PurchaseFlowTest, public ::testing::WithParamInterface<ServerFault> {};

TEST_P(ServerFaultTest, LeavesThePurchaseOpenAndUngrantedAndConfirmsItOnTheRetry) {
  const auto& fault = GetParam();
  standIn.SetMode(fault.mode, fault.status);
  std::vector<Transaction> failures;
  const int coins = rig->Coins();
  ASSERT_TRUE(rig->market->BuyProduct("coin_pack_s", {}, [&](const Transaction& t) { failures.push_back(t); }));
  ASSERT_TRUE(rig->StepUntil([&] { return !failures.empty(); }));
  // Stops the test here if there is no error, since the lines below read through it.
  ASSERT_TRUE(failures[0].error);
  EXPECT_EQ(failures[0].error->errorCode, fault.code);
  EXPECT_EQ(failures[0].error->description, fault.description);
  EXPECT_EQ(failures[0].error->title, "error_common_title");
  EXPECT_EQ(rig->failureNotices.size(), 1u) << "the failure dialog is shown";
  EXPECT_GE(IndexOf("transactionFailed"), 0);
  EXPECT_EQ(rig->Coins(), coins);
  EXPECT_EQ(rig->store->OpenPurchases().size(), 1u);

  // The mode has to change before the restart, because the new run sends its confirmation as soon
  // as the store reports the purchase again.
  standIn.SetMode(ValidatePurchaseStandIn::Mode::Confirm);
  Restart();  // the store reports it again
  ASSERT_TRUE(rig->StepUntil([&] { return rig->store->OpenPurchases().empty(); }));
  // Measured against the balance before the buy: the failed attempt and the retry together grant
  // one pack.
  EXPECT_EQ(rig->Coins(), coins + kCoinsPack);
}

// Cases may share a text and still differ in code: a 400 and a reply without an amount both read
// "error_code_wrong_operation", with the codes 400 and 2.
INSTANTIATE_TEST_SUITE_P(
    Faults, ServerFaultTest,
    ::testing::Values(ServerFault{"ServerError", ValidatePurchaseStandIn::Mode::HttpError, 500, 500, "error_code_backend_side"},
                      ServerFault{"BadRequest", ValidatePurchaseStandIn::Mode::HttpError, 400, 400, "error_code_wrong_operation"},
                      ServerFault{"NotConfirmed", ValidatePurchaseStandIn::Mode::Refuse, 0, 52, "error_code_unavailable_product"},
                      ServerFault{"ReplyWithoutAnAmount", ValidatePurchaseStandIn::Mode::InvalidReply, 0, 2,
                                  "error_code_wrong_operation"}),
    [](const auto& info) { return std::string(info.param.name); });

// A confirmed purchase the game cannot grant whole is never finished with the store: the money stays
// open there, nothing is granted or written to the history, and a later start that can grant it
// grants it once.
struct UngrantableCase {
  const char* name;
  std::function<void(MarketManager::Configs&)> spoil;  // the catalogue of the start that cannot grant
};

class UngrantablePurchaseTest : public PurchaseFlowTest, public ::testing::WithParamInterface<UngrantableCase> {};

TEST_P(UngrantablePurchaseTest, StaysOpenWithTheStoreUngrantedAndIsGrantedOnceWhenItCanBe) {
  // Suspending the purchase keeps the first run from granting it, so it is charged and open when
  // the changed catalogue is read.
  rig->store->SetPurchaseOutcome(kStarterStoreId, FakeStore::PurchaseOutcome::Suspend);
  ASSERT_TRUE(rig->market->BuyProduct("starter_pack", [](const Transaction&) {}));
  rig->StepFor(200);
  ASSERT_EQ(rig->store->OpenPurchases().size(), 1u);
  const int coins = rig->Coins();

  // The next start reads a catalogue that cannot grant the purchase.
  rig.reset();
  // Restart is not used here because the configuration source has to be in place before the rig
  // starts.
  rig = MakeRig();
  // The function is copied into the source, and every call edits a fresh catalogue, so the changes
  // stay within this rig.
  rig->market->SetConfigSource([spoil = GetParam().spoil] {
    MarketManager::Configs c = TestCatalogue();
    spoil(c);
    return c;
  });
  ASSERT_TRUE(rig->Start());
  // There is no event to wait for, so the run is given plenty of steps in which a wrong grant or
  // finish could happen.
  rig->StepFor(1500);
  EXPECT_EQ(rig->store->OpenPurchases().size(), 1u) << "not finished: finishing would take the money and give nothing";
  // In the booster case the coins come first in the reward list, so an unchanged balance shows
  // that the list is judged whole before any of it is booked.
  EXPECT_EQ(rig->Coins(), coins) << "no part of it is granted";
  EXPECT_EQ(rig->Undos(), 0);
  EXPECT_EQ(rig->HistoryCount(), 0u);
  EXPECT_EQ(rig->GrantedCount(), 0u);
  const auto names = rig->EventNames();
  EXPECT_EQ(std::count(names.begin(), names.end(), "transactionComplete"), 0);

  // With the whole catalogue again it is granted, once.
  Restart();
  // The rig made by Restart gets no changed source, so the same open purchase now meets the full
  // catalogue.
  ASSERT_TRUE(rig->StepUntil([&] { return rig->store->OpenPurchases().empty(); }, 15000));
  rig->StepFor(50);
  EXPECT_EQ(rig->Coins(), coins + kStarterCoins);
  EXPECT_EQ(rig->Undos(), kStarterUndos);
  EXPECT_EQ(rig->HistoryCount(), 1u);
  EXPECT_EQ(rig->GrantedCount(), 1u);
}

// The buyer of a purchase that cannot be granted is not left waiting under the scene lock.
TEST_F(PurchaseFlowTest, AWaitingBuyerOfAPurchaseThatCannotBeGrantedHearsTheFailureAndTheLockGoes) {
  rig.reset();
  rig = MakeRig();
  rig->market->SetConfigSource([] {
    MarketManager::Configs c = TestCatalogue();
    // The starter pack's rewards become its usual coins plus one item of type 13, which the game
    // cannot place, so the purchase gets confirmed but cannot be granted.
    c.productRewards->Rewards.Set("1", "[{\"t\":4,\"c\":" + std::to_string(kStarterCoins) + "},{\"t\":13,\"c\":1}]");
    return c;
  });
  ASSERT_TRUE(rig->Start());
  const int coins = rig->Coins();
  std::vector<std::string> heard;
  // Here the buyer is present in the same run, so the failure has to come back through this
  // callback and not merely leave the purchase open.
  ASSERT_TRUE(rig->market->BuyProduct(
      "starter_pack", [&](const Transaction&) { heard.push_back("ok"); },
      [&](const Transaction& t) { heard.push_back("failed " + t.error->description); }));
  ASSERT_TRUE(rig->StepUntil([&] { return !heard.empty(); }, 15000)) << "the buyer is told";
  rig->StepFor(200);
  EXPECT_EQ(heard, std::vector<std::string>{"failed error_code_other"});
  EXPECT_EQ(rig->failureNotices.size(), 1u) << "the failure dialog is shown";
  // Nothing is left in flight: the attempt is closed for the game even though the store still
  // holds the purchase.
  EXPECT_EQ(rig->market->PurchasesInFlight(), 0u);
  EXPECT_EQ(rig->store->OpenPurchases().size(), 1u) << "the money stays open with the store";
  EXPECT_EQ(rig->Coins(), coins);
  EXPECT_EQ(rig->HistoryCount(), 0u);

  Restart();
  ASSERT_TRUE(rig->StepUntil([&] { return rig->store->OpenPurchases().empty(); }, 15000));
  // The balance was read before the buy, so this also shows that the failed run booked no coins of
  // its own.
  EXPECT_EQ(rig->Coins(), coins + kStarterCoins);
  EXPECT_EQ(rig->HistoryCount(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Catalogues, UngrantablePurchaseTest,
    ::testing::Values(UngrantableCase{"ABoosterWithNoStockToGoTo",
                                      [](MarketManager::Configs& c) {
                                        // Entry "1" holds the starter pack's rewards. The coins
                                        // stay valid, so only the second item stands in the way of
                                        // the grant.
                                        c.productRewards->Rewards.Set(
                                            "1", "[{\"t\":4,\"c\":" + std::to_string(kStarterCoins) + "},{\"t\":13,\"c\":1}]");
                                      }},
                      UngrantableCase{"AProductWithoutItsStoreId",
                                      [](MarketManager::Configs& c) {
                                        // The grid names the coin pack alone. The store still
                                        // reports the starter pack by its store id, but the
                                        // catalogue no longer leads from that id to a product.
                                        const nlohmann::json grid{{"m_keys", {"coin_pack_s"}}, {"m_values", {kCoinsStoreId}}};
                                        c.productIds->Variants.Set("default", grid.dump());
                                      }}),
    [](const auto& info) { return std::string(info.param.name); });

// The store's refusals: nothing is charged, and each has its text.
struct StoreRefusal {
  const char* name;
  PurchaseFailureReason reason;
  const char* description;
};

class StoreRefusalTest : public PurchaseFlowTest, public ::testing::WithParamInterface<StoreRefusal> {};

TEST_P(StoreRefusalTest, ReachesTheBuyerWithItsTextAndShowsTheFailureDialog) {
  // The outcome is set for one store id, and the store answers the next buy of that product with
  // the given reason.
  rig->store->SetPurchaseOutcome(kCoinsStoreId, FakeStore::PurchaseOutcome::Fail, GetParam().reason);
  std::vector<Transaction> failures;
  ASSERT_TRUE(rig->market->BuyProduct("coin_pack_s", {}, [&](const Transaction& t) { failures.push_back(t); }));
  ASSERT_TRUE(rig->StepUntil([&] { return !failures.empty(); }));
  // The enum's own number serves as the error code, so store refusals and server faults share one
  // field with different meanings.
  EXPECT_EQ(failures[0].error->errorCode, static_cast<int32_t>(GetParam().reason));
  EXPECT_EQ(failures[0].error->description, GetParam().description);
  EXPECT_EQ(failures[0].error->errorBody,
            std::string("PurchaseFailureReason: ") + Platform::Purchasing::PurchaseFailureReasonName(GetParam().reason));
  ASSERT_EQ(rig->failureNotices.size(), 1u);
  EXPECT_EQ(rig->failureNotices[0].productGameId, "coin_pack_s");
  EXPECT_EQ(rig->store->ChargedCount(), 0);
  // A refused purchase has no receipt to confirm, so the server must not be asked at all.
  EXPECT_TRUE(standIn.Requests().empty());
  EXPECT_EQ(rig->market->PurchasesInFlight(), 0u);
}

// "Unknown" takes the general text "error_code_other", the same one a confirmed purchase gets when
// it cannot be granted.
INSTANTIATE_TEST_SUITE_P(
    Reasons, StoreRefusalTest,
    ::testing::Values(StoreRefusal{"Cancelled", PurchaseFailureReason::UserCancelled, "error_code_payment_cancelled"},
                      StoreRefusal{"Declined", PurchaseFailureReason::PaymentDeclined, "error_code_payment_declined"},
                      StoreRefusal{"Duplicate", PurchaseFailureReason::DuplicateTransaction, "error_code_duplicate_transaction"},
                      StoreRefusal{"Unavailable", PurchaseFailureReason::ProductUnavailable, "error_code_unavailable_product"},
                      StoreRefusal{"Unknown", PurchaseFailureReason::Unknown, "error_code_other"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PurchaseFlowTest, ARequestSignedWithAnotherKeyIsRefusedAndNothingIsGranted) {
  rig.reset();
  // Only the signing key differs; the receipt key is still the right one, so the 403 can come only
  // from the signature.
  rig = MakeRig("not-the-deployment-key");
  ASSERT_TRUE(rig->Start());
  std::vector<Transaction> failures;
  ASSERT_TRUE(rig->market->BuyProduct("coin_pack_s", {}, [&](const Transaction& t) { failures.push_back(t); }));
  ASSERT_TRUE(rig->StepUntil([&] { return !failures.empty(); }));
  EXPECT_EQ(failures[0].error->errorCode, 403);
  ASSERT_EQ(standIn.Requests().size(), 1u);
  EXPECT_FALSE(standIn.Requests()[0].signatureValid);
  EXPECT_EQ(standIn.ConfirmedCount(), 0);
  // The store had already charged when the server refused, so the purchase must stay open for a
  // later start with the right key.
  EXPECT_EQ(rig->store->OpenPurchases().size(), 1u);
}

TEST_F(PurchaseFlowTest, TheSigningKeyComesFromTheDeploymentSetting) {
  rig.reset();
  // The setting has to be there before the rig is built, and it is removed right after, so the key
  // must be read during construction and cannot reach later tests.
  setenv("TILLBROOK_BACKEND_SECRET_KEY", signingKey.c_str(), 1);
  // MakeRig would replace the empty key with the fixture's own, so the rig is built directly here.
  rig = std::make_unique<PurchaseRig>(RigOptions{dir.path(), standIn.BaseUrl(), "", receiptKey});  // no key in the build record
  unsetenv("TILLBROOK_BACKEND_SECRET_KEY");
  ASSERT_TRUE(rig->Start());
  bool granted = false;
  ASSERT_TRUE(rig->market->BuyProduct("coin_pack_s", [&](const Transaction&) { granted = true; }));
  ASSERT_TRUE(rig->StepUntil([&] { return granted; }));
  ASSERT_EQ(standIn.Requests().size(), 1u);
  // The server checks against the fixture's key, which the rig could have learned only from the
  // environment.
  EXPECT_TRUE(standIn.Requests()[0].signatureValid);
}

TEST_F(PurchaseFlowTest, NoReceiptReachesTheLogs) {
  Platform::LogCapture log;
  rig->store->HoldDeliveries(true);
  bool done = false;
  // The server error keeps the purchase open, so its receipt can still be read from the store
  // afterwards; a finished purchase would no longer be listed.
  standIn.SetMode(ValidatePurchaseStandIn::Mode::HttpError, 503);
  ASSERT_TRUE(rig->market->BuyProduct("coin_pack_s", {}, [&](const Transaction&) { done = true; }));
  rig->store->HoldDeliveries(false);
  ASSERT_TRUE(rig->StepUntil([&] { return done; }));
  ASSERT_EQ(rig->store->OpenPurchases().size(), 1u);
  const auto open = rig->store->OpenPurchases()[0];
  // The capture began before the buy, so the lines cover the charge, the report and the failed
  // confirmation.
  for (const auto& line : log.Lines()) {
    EXPECT_EQ(line.message.find(open.receipt), std::string::npos) << line.message;
    // The word itself is searched for, so a logged request or receipt body with a field of that
    // name fails too, whatever its value.
    EXPECT_EQ(line.message.find("signature"), std::string::npos) << line.message;
  }
}

}  // namespace
}  // namespace PurchaseTest
