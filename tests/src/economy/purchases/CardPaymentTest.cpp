// Card purchases end to end: the store handler switched to the card-payment store, the payment
// page with our web view, the card-payment API stand-in and the purchase-confirmation stand-in, all
// over real HTTP on 127.0.0.1.
#include <gtest/gtest.h>

#include <regex>

#include "PurchaseRig.h"
#include "core/Preferences.h"
#include "economy/purchases/BaseMobilePaymentHandler.h"
#include "economy/purchases/cardpay/YookassaBrowserGui.h"
#include "economy/purchases/cardpay/YookassaPurchasingModule.h"
#include "economy/purchases/cardpay/YookassaStore.h"
#include "platform/codec/Guid.h"
#include "platform/engine/Log.h"
#include "platform/render/TextLabel.h"
#include "platform/storage/TempDir.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/InputField.h"
#include "server/CardPaymentStandIn.h"
#include "server/standin/ValidatePurchaseStandIn.h"

namespace PurchaseTest {
namespace {
using namespace Tillbrook::Game;
using namespace Corvanta::Core::Payments;
using Platform::Purchasing::PurchaseFailureReason;
using Platform::Services::LocalWebView;
using Transaction = MarketManager::Transaction;

constexpr const char* kApp = "Tillbrook";
constexpr const char* kPlayer = "player-7";
constexpr const char* kEmail = "farmer.jane@example.com";

class CardPaymentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Preferences::Use(nullptr);
    // The locale is set through a static call, so a test that switches to Russian would otherwise
    // pass it on to the next one.
    YookassaPurchasingModule::Localization::SetLocale(YookassaLocale::English);
    // Both servers have to be running before Launch, which hands their base addresses to the game.
    ASSERT_GT(validate.Start(), 0);
    api.SetProducts({{kCoinsStoreId, "Монеты", "Coins", 149}, {kStarterStoreId, "Набор", "Starter", 399}});
    // Launch authorizes the player with this same token, so the API knows the bearer of each
    // request.
    api.RegisterPlayer(kPlayer, token);
    ASSERT_GT(api.Start(), 0);
  }

  // The game over the test folder; `registered`: the player has finished the registration.
  void Launch(bool registered = true, bool waitForStore = true) {
    // The old game is destroyed before the new one is built. Assigning the new one directly would
    // construct it first, and two games would work on the same folder for a moment.
    rig.reset();
    rig = std::make_unique<PurchaseRig>(RigOptions{dir.path(), validate.BaseUrl(), signingKey, receiptKey});
    // The platform store prices in roubles: the handler hands over to the card store.
    auto products = TestStoreProducts();
    for (auto& p : products) p.metadata.isoCurrencyCode = "RUB";
    rig->store->SetProducts(products);
    card = std::make_shared<YookassaStore>(kApp);
    // The store's time stands still unless a test moves `now`, so waits between retries pass only
    // when asked for.
    card->SetClock([this] { return now; });
    card->SetPageFactory([this] {
      // The raw pointer is taken before the page receives ownership of the view. It can be used
      // only as long as that page exists.
      auto view = std::make_unique<LocalWebView>();
      webView = view.get();
      page = YookassaBrowserGui::Create(rig->root.get(), {}, std::move(view));
      return page;
    });
    // The store and the API's address are set before the market starts, since the handover to the
    // card store happens during the start.
    rig->market->SetCardStore(card, kApp, api.BaseUrl());
    if (registered) rig->server->SetAuthorization(kPlayer, token);
    if (waitForStore) {
      ASSERT_TRUE(rig->Start());
    } else {
      // Without a registered player the market does not become available, so there is nothing to
      // wait for. The steps of the start are run by hand, followed by some extra time in which an
      // early request would show itself.
      rig->starter->StartRoutine(rig->server->ForceCheckConnection());
      rig->StepUntil([this] { return rig->server->IsOnline(); }, 2000);
      rig->market->StartRoutine(rig->market->Init());
      rig->StepFor(300);
    }
  }

  // The cast is unchecked: it holds only while the market's handler is a BaseMobilePaymentHandler.
  BaseMobilePaymentHandler* Handler() const { return static_cast<BaseMobilePaymentHandler*>(rig->market->handler()); }

  // Buys the product through the page: e-mail, payment page, the player pays on it.
  void PayThroughThePage(const std::string& product, const std::string& email) {
    // A true result only means that the purchase has begun; the outcome arrives later through one
    // of the two callbacks.
    ASSERT_TRUE(rig->market->BuyProduct(
        product, [this](const Transaction& t) { granted.push_back(t); }, [this](const Transaction& t) { failed.push_back(t); }));
    // `page` stays null until the factory runs, and the page must have finished its opening
    // animation before the player's input is played.
    ASSERT_TRUE(rig->StepUntil([this] { return page && page->IsShown() && !page->animating; }));
    auto* input = page->emailInput.get();
    ASSERT_NE(input, nullptr);
    // The field may already hold the e-mail remembered from an earlier purchase, so it is emptied
    // before typing.
    input->SetText("");
    input->Type(email);
    ASSERT_TRUE(page->nextButton.get()->Click());
    // rfind with position 0 is a prefix test: the rest of the title may vary.
    ASSERT_TRUE(rig->StepUntil([this] { return webView->Title().rfind("Card payment", 0) == 0; }));
    // The player taps the page's pay link: the provider sends the browser on to the return address.
    webView->Navigate(api.Origin() + "/pay/" + *page->currentPurchaseTransactionId + "/go");
  }

  Platform::Testing::TempDir dir;
  std::string signingKey = Platform::NewGuid();
  std::string receiptKey = Platform::NewGuid();
  std::string token = Platform::NewGuid();
  ValidatePurchaseStandIn validate{signingKey, receiptKey};
  CardPaymentStandIn api{kApp, receiptKey};
  std::unique_ptr<PurchaseRig> rig;
  std::shared_ptr<YookassaStore> card;
  // The fixture does not own these two: the page belongs to the game's scene and the view to the
  // page.
  YookassaBrowserGui* page = nullptr;
  LocalWebView* webView = nullptr;
  double now = 1000;
  std::vector<Transaction> granted, failed;
};

TEST_F(CardPaymentTest, ACardPurchaseRunsFromTheEmailToTheGrantAndIsConfirmedOnce) {
  // The capture begins before the launch, so the lines written during the start are searched as
  // well.
  Platform::LogCapture log;
  Launch();
  EXPECT_TRUE(Handler()->UsesCardStore());
  EXPECT_EQ(rig->market->GetStoreType(), "yookassa");
  // The catalogue takes the card store's prices.
  EXPECT_EQ(rig->market->GetProduct("coin_pack_s")->price.currencyString, "RUB");
  // The tests compare differences in coins, so they do not depend on the balance a new player
  // starts with.
  const int coins = rig->Coins();

  PayThroughThePage("coin_pack_s", kEmail);
  // Both conditions are needed, because the coins are granted before the API has confirmed the
  // payment.
  ASSERT_TRUE(rig->StepUntil([this] { return !granted.empty() && card->PendingConfirmations() == 0; }));
  // These extra frames give a second grant or confirmation the chance to appear before the counts
  // are checked.
  rig->StepFor(50);

  EXPECT_EQ(rig->Coins(), coins + kCoinsPack);
  EXPECT_EQ(rig->HistoryCount(), 1u);
  EXPECT_FALSE(page->IsShown());
  ASSERT_EQ(api.Payments().size(), 1u);
  const auto payment = api.Payments()[0];
  EXPECT_EQ(payment.state, CardPaymentStandIn::State::Confirmed);
  EXPECT_EQ(payment.confirmations, 1);
  EXPECT_EQ(payment.email, kEmail);
  EXPECT_EQ(payment.language, 1);  // English
  EXPECT_EQ(validate.ConfirmedCount(), 1);
  ASSERT_FALSE(validate.Requests().empty());
  EXPECT_EQ(validate.Requests()[0].store, "yookassa");
  EXPECT_TRUE(validate.Requests()[0].receiptValid);
  // The return address was caught by the web view, never loaded; the page reported the payment as
  // reached, not closed by the player.
  EXPECT_EQ(api.ReturnLoads(), 0);
  // Becomes true only if a completion request was sent and its body says that the player did not
  // close the page.
  bool completedAsReached = false;
  for (const auto& r : api.Requests()) {
    EXPECT_EQ(r.authorization, "Bearer " + token) << r.path;
    if (r.path.find("Payment/complete") != std::string::npos)
      completedAsReached = r.body.find("\"paymentClosedByUser\":false") != std::string::npos;
  }
  EXPECT_TRUE(completedAsReached);
  EXPECT_EQ(Preferences::GetString(YookassaBrowserGui::kEmailPreference), kEmail);

  // Nothing secret or personal in the log: the e-mail, the receipt, the token.
  const std::string receipt = CardPaymentStandIn::Receipt(receiptKey, payment);
  for (const auto& line : log.Lines()) {
    EXPECT_EQ(line.message.find(kEmail), std::string::npos) << line.message;
    // Only the second half of the receipt is searched for, so a line that prints just its end is
    // found too.
    EXPECT_EQ(line.message.find(receipt.substr(receipt.size() / 2)), std::string::npos) << line.message;
    EXPECT_EQ(line.message.find(token), std::string::npos) << line.message;
  }
  EXPECT_TRUE(log.Contains("Yookassa: WebView hooked: "));

  // A restart over the same data: the confirmed payment is not listed again, nothing more is granted,
  // and the page of the next purchase offers the e-mail given last time.
  Launch();
  // Gives the restarted store time to deliver something again before the balance is compared.
  rig->StepFor(100);
  EXPECT_EQ(rig->Coins(), coins + kCoinsPack);
  EXPECT_EQ(validate.ConfirmedCount(), 1);
  ASSERT_TRUE(rig->market->BuyProduct("starter_pack"));
  ASSERT_TRUE(rig->StepUntil([this] { return page && page->IsShown() && !page->animating; }));
  EXPECT_EQ(page->emailInput.get()->text(), kEmail);
  EXPECT_EQ(page->emailPromptText.get()->text(), "Please provide email for the purchase receipt");
}

TEST_F(CardPaymentTest, AConfirmationTheApiRefusesIsRetriedAndAtTheNextStartGrantedOnlyOnce) {
  Launch();
  const int coins = rig->Coins();
  // From here on each confirmation is answered with 503 until ClearFaults() is called below.
  api.SetFault("Payment/confirm", {503, "", -1});
  PayThroughThePage("coin_pack_s", kEmail);
  // The player already has the coins while the confirmation is still open: a refusing API does not
  // hold back the grant.
  ASSERT_TRUE(rig->StepUntil([this] { return !granted.empty() && card->PendingConfirmations() == 1; }));
  // Retried after 2, 4, 8 and 16 s (the store's clock runs a second a frame here), then left to
  // the next start.
  ASSERT_TRUE(rig->StepUntil(
      [this] {
        now += 1;
        return card->PendingConfirmations() == 0;
      },
      20000));
  int confirms = 0;
  // The comparison adds 1 for each request whose path contains the call, and 0 for the others.
  for (const auto& r : api.Requests()) confirms += r.path.find("Payment/confirm") != std::string::npos;
  // One first attempt and four retries make five requests, spread over 2 + 4 + 8 + 16 = 30 s of
  // the store's clock.
  EXPECT_EQ(confirms, 1 + static_cast<int>(std::size(YookassaStore::kConfirmRetryDelays)));
  // The count of pending confirmations fell to 0 because the store gave up, not because it
  // succeeded: the API still holds the payment as completed but unconfirmed.
  EXPECT_EQ(api.Payments()[0].state, CardPaymentStandIn::State::Completed);
  EXPECT_EQ(rig->Coins(), coins + kCoinsPack);

  // The next start: the API lists the payment again; the game, which granted it, only confirms it.
  api.ClearFaults();
  Launch();
  ASSERT_TRUE(rig->StepUntil([this] { return api.Payments()[0].state == CardPaymentStandIn::State::Confirmed; }));
  rig->StepFor(100);
  EXPECT_EQ(rig->Coins(), coins + kCoinsPack);
  EXPECT_EQ(rig->HistoryCount(), 1u);
  // The confirmation server was asked only in the first run. After the restart the game knows the
  // transaction from its saved history and grants nothing.
  EXPECT_EQ(validate.Requests().size(), 1u);
  // The five refused attempts do not count here, only the one that succeeded after the restart.
  EXPECT_EQ(api.Payments()[0].confirmations, 1);
}

TEST_F(CardPaymentTest, APaymentMadeWhileTheGameWasClosedIsDeliveredAtTheNextStart) {
  Launch();
  const int coins = rig->Coins();
  ASSERT_TRUE(rig->market->BuyProduct("coin_pack_s"));
  ASSERT_TRUE(rig->StepUntil([this] { return page && page->IsShown() && !page->animating; }));
  page->emailInput.get()->SetText(kEmail);
  page->EmailSubmit();
  // The id is there once the API has created the payment; before that there is nothing to mark as
  // paid.
  ASSERT_TRUE(rig->StepUntil([this] { return page->currentPurchaseTransactionId.has_value(); }));
  // The player pays on the provider's page; the game is gone before the page reports it.
  api.MarkPaid(*page->currentPurchaseTransactionId);
  // No frame runs between the payment and the restart, so the old page cannot report it and the
  // delivery must come from the API's list.
  Launch();
  ASSERT_TRUE(rig->StepUntil([this] { return api.Payments()[0].state == CardPaymentStandIn::State::Confirmed; }));
  rig->StepFor(50);
  EXPECT_EQ(rig->Coins(), coins + kCoinsPack);
  EXPECT_EQ(validate.ConfirmedCount(), 1);
  // The purchase has no callback in this run, so the market keeps the transaction in this list.
  EXPECT_EQ(rig->market->GetLastSuspendedCompletedTransactions().size(), 1u);  // for the market to show
}

TEST_F(CardPaymentTest, TheCardStoreStartsOnlyAfterTheRegistrationAndWithThePlayersToken) {
  Launch(/*registered=*/false, /*waitForStore=*/false);
  EXPECT_TRUE(Handler()->WaitsForRegistration());
  EXPECT_FALSE(rig->market->IsAvailable());
  EXPECT_TRUE(api.Requests().empty()) << "no request without a registered player";

  // The authorization arrives while the game is running: the waiting handler picks it up without a
  // restart.
  rig->server->SetAuthorization(kPlayer, token);
  ASSERT_TRUE(rig->StepUntil([this] { return rig->market->IsAvailable(); }));
  // The start costs exactly one request, the product list, whose path names the app and the
  // player.
  ASSERT_EQ(api.Requests().size(), 1u);
  EXPECT_EQ(api.Requests()[0].path, std::string("/api/public/v1/Products/products/") + kApp + "/player/" + kPlayer);
  EXPECT_EQ(api.Requests()[0].authorization, "Bearer " + token);
}

TEST_F(CardPaymentTest, ClosingThePageBeforeTheEmailFailsAsCancelledWithoutCreatingAPayment) {
  Launch();
  ASSERT_TRUE(rig->market->BuyProduct("coin_pack_s", {}, [this](const Transaction& t) { failed.push_back(t); }));
  ASSERT_TRUE(rig->StepUntil([this] { return page && page->IsShown(); }));
  page->Close();  // within the opening animation: ignored
  // One frame is run so that a close that had been accepted would be visible in the next check.
  rig->Step();
  EXPECT_TRUE(page->IsShown());
  // Only now does the page take input, so the back key below is not ignored like the first attempt
  // to close.
  ASSERT_TRUE(rig->StepUntil([this] { return !page->animating; }));
  page->emailInput.get()->SetText("no-at-sign");
  page->EmailSubmit();  // refused: the field turns red, nothing is sent
  EXPECT_EQ(page->emailGraphic.get()->color().r, page->colorError.r);
  Platform::Input::Current().KeyDown(Platform::KeyCode::Escape);  // the back key closes
  ASSERT_TRUE(rig->StepUntil([this] { return !failed.empty(); }));
  EXPECT_EQ(failed[0].error->errorCode, static_cast<int>(PurchaseFailureReason::UserCancelled));
  EXPECT_EQ(rig->failureNotices.size(), 1u);
  // The player left before a valid e-mail was sent, so the API must not have been asked to create
  // a payment.
  for (const auto& r : api.Requests()) EXPECT_EQ(r.path.find("Payment/create"), std::string::npos);
}

TEST_F(CardPaymentTest, APlayerWhoPaidAndThenClosedThePageStillGetsTheProduct) {
  Launch();
  const int coins = rig->Coins();
  ASSERT_TRUE(rig->market->BuyProduct("coin_pack_s", [this](const Transaction& t) { granted.push_back(t); }));
  ASSERT_TRUE(rig->StepUntil([this] { return page && page->IsShown() && !page->animating; }));
  page->emailInput.get()->SetText(kEmail);
  page->EmailSubmit();
  ASSERT_TRUE(rig->StepUntil([this] { return webView->Title().rfind("Card payment", 0) == 0; }));
  // The API records the payment, but the page has not seen the return address when the player
  // closes it.
  api.MarkPaid(*page->currentPurchaseTransactionId);
  page->closeButton.get()->Click();
  // The page reports a close by the player, yet the product is granted: what the API knows of the
  // payment counts, not how the page ended.
  ASSERT_TRUE(rig->StepUntil([this] { return !granted.empty() && card->PendingConfirmations() == 0; }));
  EXPECT_EQ(rig->Coins(), coins + kCoinsPack);
  bool closedByUser = false;
  for (const auto& r : api.Requests())
    if (r.path.find("Payment/complete") != std::string::npos)
      closedByUser = r.body.find("\"paymentClosedByUser\":true") != std::string::npos;
  EXPECT_TRUE(closedByUser);
}

TEST_F(CardPaymentTest, APaymentTheApiRefusesToCreateFailsAtOnceWithItsReason) {
  // The 5 in the body is the reason code that must come out as PaymentDeclined, together with
  // status 402.
  api.SetFault("Payment/create", {402, R"({"purchaseFailureReason":5,"errorMessage":"Card declined"})", 1});
  Launch();
  ASSERT_TRUE(rig->market->BuyProduct("coin_pack_s", {}, [this](const Transaction& t) { failed.push_back(t); }));
  ASSERT_TRUE(rig->StepUntil([this] { return page && page->IsShown() && !page->animating; }));
  page->emailInput.get()->SetText(kEmail);
  page->EmailSubmit();
  ASSERT_TRUE(rig->StepUntil([this] { return !failed.empty(); }));
  EXPECT_EQ(failed[0].error->errorCode, static_cast<int>(PurchaseFailureReason::PaymentDeclined));
  EXPECT_TRUE(page->IsShown()) << "the message stays until the player closes the page";
  EXPECT_EQ(page->message.get()->text(), "An error has occured");
  page->Close();
  ASSERT_TRUE(rig->StepUntil([this] { return !page->IsShown(); }));
  // The purchase failed once when the API refused it; closing the page afterwards must not report
  // a second failure.
  EXPECT_EQ(failed.size(), 1u);
}

TEST_F(CardPaymentTest, APaymentPageOnAHostNotAllowedIsNeverOpened) {
  api.SetConfirmationUrl("https://pay.evil.example/checkout/{id}");
  Launch();
  ASSERT_TRUE(rig->market->BuyProduct("coin_pack_s", {}, [this](const Transaction& t) { failed.push_back(t); }));
  ASSERT_TRUE(rig->StepUntil([this] { return page && page->IsShown() && !page->animating; }));
  page->emailInput.get()->SetText(kEmail);
  page->EmailSubmit();
  ASSERT_TRUE(rig->StepUntil([this] { return !failed.empty(); }));
  // The API created the payment and returned an address, but the host is checked before the view
  // is told to navigate, so the view has no navigation at all.
  EXPECT_TRUE(webView->Navigations().empty());
  EXPECT_EQ(page->message.get()->text(), "An error has occured");
  EXPECT_EQ(rig->failureNotices.size(), 1u);
}

TEST_F(CardPaymentTest, InRussianTheTitlesAndTheLanguageAreRussianAndASecondPurchaseWaitsItsTurn) {
  // Comes after SetUp, which chose English, and before the launch, so the products are read with
  // Russian titles.
  YookassaPurchasingModule::Localization::SetLocale(YookassaLocale::Russian);
  Launch();
  EXPECT_EQ(card->FindProduct(kCoinsStoreId)->metadata.localizedTitle, "Монеты");
  EXPECT_EQ(card->FindProduct(kCoinsStoreId)->metadata.localizedPrice, 149);
  // Counts all requests so far, so the comparison below would notice a repeated product list.
  const size_t lists = api.Requests().size();
  card->Setup(kPlayer, token, nullptr, kApp, api.BaseUrl());  // nothing changed: no new list
  rig->StepFor(50);
  EXPECT_EQ(api.Requests().size(), lists);

  ASSERT_TRUE(rig->market->BuyProduct("coin_pack_s"));
  ASSERT_TRUE(rig->StepUntil([this] { return page && page->IsShown() && !page->animating; }));
  EXPECT_EQ(page->emailNextText.get()->text(), "Далее");
  // Another product while the page is open: refused at once, the running purchase goes on.
  ASSERT_TRUE(rig->market->BuyProduct("starter_pack", {}, [this](const Transaction& t) { failed.push_back(t); }));
  // The refusal goes to the second purchase's callback alone; the first one is completed below
  // with the same page.
  ASSERT_TRUE(rig->StepUntil([this] { return !failed.empty(); }));
  EXPECT_EQ(failed[0].error->errorCode, static_cast<int>(PurchaseFailureReason::ExistingPurchasePending));
  page->emailInput.get()->SetText(kEmail);
  page->EmailSubmit();
  ASSERT_TRUE(rig->StepUntil([this] { return !api.Payments().empty(); }));
  // Russian is sent as 0, where the English purchase in the first test sends 1.
  EXPECT_EQ(api.Payments()[0].language, 0);
  EXPECT_EQ(api.Payments()[0].productId, kCoinsStoreId);
}

TEST(CardPaymentPageTest, AReturnAddressMatchesOnlyItselfWhateverMetacharactersItHolds) {
  const std::string base = "https://shop.example/done";
  // Each mark stands in the address twice, once before the `x` and once before the `1`, so
  // escaping just the first occurrence would not be enough.
  for (const std::string mark :
       {"!", "*", "-", ".", ":", "=", "?", "+", "(", ")", "[", "]", "{", "}", "|", "^", "$", "\\", "#", "/"}) {
    const std::string url = base + mark + "x" + mark + "1";
    const std::regex pattern(YookassaBrowserGui::StringToRegExp(url), std::regex::ECMAScript);
    EXPECT_TRUE(std::regex_search(url, pattern)) << mark;
    // An added character at the end, and below at the start, must prevent a match: the pattern is
    // anchored on both sides even though regex_search looks for parts.
    EXPECT_FALSE(std::regex_search(url + "2", pattern)) << mark;
    EXPECT_FALSE(std::regex_search("x" + url, pattern)) << mark;
    std::string other = url;
    // `base.size()` is the index of the first mark. An unescaped dot, for example, would accept
    // the `Q` put there.
    other[base.size()] = 'Q';  // the mark taken literally: another character does not match
    EXPECT_FALSE(std::regex_search(other, pattern)) << mark;
  }
  EXPECT_EQ(YookassaBrowserGui::StringToRegExp("app://pay-done?x=1"), "^app\\:\\/\\/pay\\-done\\?x\\=1$");
}

TEST(CardPaymentPageTest, ThePaymentPageOpensOnlyOverHttpsOnAnAllowedHost) {
  const std::vector<std::string> allowed{"yoomoney.example", "api.tillbrook.example"};
  struct Case {
    const char* url;
    bool opens;
  };
  // Https needs an allowed host or one of its subdomains, compared without regard to case or a
  // final dot; plain http passes only for the loopback address. A name that merely ends in or
  // begins with an allowed one is refused, and text before an `@` is not the host. The function
  // returns the reason for refusal, so an empty string means that the page may open.
  for (const Case& c : std::vector<Case>{{"https://yoomoney.example/checkout?id=1", true},
                                         {"https://pay.yoomoney.example/checkout", true},
                                         {"https://YooMoney.Example./x", true},
                                         {"http://127.0.0.1:8080/pay/1", true},
                                         {"http://yoomoney.example/checkout", false},
                                         {"https://evilyoomoney.example/", false},
                                         {"https://yoomoney.example.evil.example/", false},
                                         {"https://yoomoney.example@evil.example/", false},
                                         {"http://127.0.0.1:80@evil.example/", false},
                                         {"javascript:alert(1)", false},
                                         {"ftp://yoomoney.example/", false},
                                         {"", false}})
    EXPECT_EQ(YookassaBrowserGui::RefusalOfPaymentPage(c.url, allowed).empty(), c.opens) << c.url;
}

TEST(CardPaymentApiTest, AnswersAreReadAsTheApiMeansThem) {
  using Platform::HttpError;
  struct Case {
    long status;
    HttpError error;
    const char* body;
    bool ok;
    PurchaseFailureReason reason;
    const char* message;
  };
  // A 200 alone is not a success: an empty or unreadable body fails too. The error text comes from
  // the body if there is one, and otherwise names the transport result, as in "ConnectionError". A
  // body without a reason gives Unknown. The first case finds PurchasingUnavailable even on
  // success, so the reason says something only when the call returned false.
  for (const Case& c : std::vector<Case>{
           {200, HttpError::None, R"({"transactionId":"t1","returnUrl":"r","confirmationUrl":"c"})", true,
            PurchaseFailureReason::PurchasingUnavailable, ""},
           {200, HttpError::None, "", false, PurchaseFailureReason::Unknown, "Success"},
           {400, HttpError::None, R"({"purchaseFailureReason":5,"errorMessage":"Declined"})", false,
            PurchaseFailureReason::PaymentDeclined, "Declined"},
           {500, HttpError::None, R"({"errorMessage":"Down"})", false, PurchaseFailureReason::Unknown, "Down"},
           {0, HttpError::Connection, "", false, PurchaseFailureReason::Unknown, "ConnectionError"},
           {200, HttpError::None, "not json", false, PurchaseFailureReason::Unknown, nullptr},
       }) {
    Platform::HttpResponse response;
    response.status = c.status;
    response.error = c.error;
    response.body = c.body;
    std::optional<YookassaPaymentCreateResponse> answer;
    YookassaFailure failure;
    EXPECT_EQ(YookassaWebRequestFactory::ParseResponse(response, answer, failure), c.ok) << c.body;
    EXPECT_EQ(answer.has_value(), c.ok) << c.body;
    EXPECT_EQ(failure.reason, c.reason) << c.body;
    // A null message marks the case where only the failure counts, not the wording for a body that
    // cannot be parsed.
    if (c.message) {
      EXPECT_EQ(failure.message, c.message) << c.body;
    }
    if (c.ok) {
      // Read only on success, since the answer is empty in the failing cases.
      EXPECT_EQ(answer->confirmationUrl, "c");
    }
  }
  EXPECT_EQ(YookassaPurchasingModule::Localization::FormatPrice(149), "149 ₽");
}

}  // namespace
}  // namespace PurchaseTest
