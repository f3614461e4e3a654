#pragma once
// The purchase module in the first scene: the catalogue from the configuration assets, the
// platform store (the in-process store of this build, its open purchases kept in the data folder),
// the server facade over HTTP when the build allows real payments, and the generic failure dialog.
#include "app/AppContext.h"

namespace Tillbrook::Game {

class MarketManager;

// Adds the purchase module under the root and wires it. The in-process store signs its receipts with
// the deployment setting TILLBROOK_STORE_RECEIPT_KEY (the key the confirmation server checks).
MarketManager* AddPurchaseModule(const AppContext& context);

}  // namespace Tillbrook::Game
