#pragma once
// A purchase set-up as the game runs it: a headless engine, the player's profile in a preferences
// file, the fake store with its journal, the server facade over HTTP to the confirmation stand-in,
// the ledger, analytics and the purchase module with the real store handler. Built again on the
// same folder, it is the game after a restart.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/DataStorage.h"
#include "data/PreferencesDataProxy.h"
#include "data/UserProfileData.h"
#include "economy/AccountantManager.h"
#include "economy/purchases/MarketManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/services/FakeStore.h"
#include "platform/storage/Prefs.h"
#include "server/BackendConnection.h"
#include "server/BackendServerStarter.h"
#include "services/BaseAnalyticsManager.h"

namespace PurchaseTest {

// Store ids and what the catalogue grants for them.
inline constexpr const char* kCoinsStoreId = "tb.coins.s";
inline constexpr const char* kStarterStoreId = "tb.starter";
inline constexpr int kCoinsPack = 1000;
inline constexpr int kStarterCoins = 500;
inline constexpr int kStarterUndos = 2;
inline constexpr int kStarterSlotCoins = 30;  // with RigOptions::slotRun

// The catalogue of the tests: "coin_pack_s" (1000 coins) and "starter_pack" (500 coins, 2 undos, and
// slot coins when a slot run takes them).
Tillbrook::Game::MarketManager::Configs TestCatalogue(bool slotCoins = false);
std::vector<Platform::Purchasing::Product> TestStoreProducts();

struct RigOptions {
  std::filesystem::path folder;  // empty: memory only
  std::string serverUrl;
  std::string signingKey;
  std::string receiptKey;
  bool realPayments = true;
  // A slot run is on: the starter pack holds slot coins too, and the market books them into the
  // run's record as the game's slot event does.
  bool slotRun = false;
};

class PurchaseRig {
 public:
  explicit PurchaseRig(RigOptions options);
  ~PurchaseRig();

  // Brings the server facade online (when it answers) and starts the purchase module; true once the
  // store is ready.
  bool Start(int limitMs = 5000);
  void Step();
  // Steps frames (sleeping a little between them, so the stand-in's thread answers) until `done`.
  bool StepUntil(const std::function<bool()>& done, int limitMs = 5000);
  void StepFor(int ms);

  int32_t Coins() const { return profile->Coins(); }
  int32_t Undos() const { return profile->FreeHelpers ? profile->FreeHelpers->freeUndo.value : 0; }
  size_t HistoryCount() const { return profile->PaymentHistory->completedTransactions.size(); }
  size_t GrantedCount() const { return profile->MarketData->GrantedTransactions.size(); }
  int32_t SlotCoins() const { return profile->SlotsUserData ? profile->SlotsUserData->currentCollectedCurrency : 0; }
  std::vector<std::string> EventNames() const;

  RigOptions options;
  Platform::Engine engine;
  std::shared_ptr<Platform::Prefs> prefs;
  std::shared_ptr<Tillbrook::Game::PreferencesDataProxy> proxy;
  std::unique_ptr<Tillbrook::Game::DataStorage<Tillbrook::Game::UserProfileData>> storage;
  std::shared_ptr<Tillbrook::Game::UserProfileData> profile;
  std::shared_ptr<Platform::Purchasing::FakeStore> store;
  std::shared_ptr<Platform::SceneObject> root;
  Tillbrook::Game::BackendServerStarter* starter = nullptr;
  Tillbrook::Game::HttpBackendServer* server = nullptr;
  Tillbrook::Game::AccountantManager* accountant = nullptr;
  Corvanta::Analytics::BaseAnalyticsManager* analytics = nullptr;
  Tillbrook::Game::MarketManager* market = nullptr;
  std::vector<Tillbrook::Game::MarketManager::Transaction> failureNotices;
};

}  // namespace PurchaseTest
