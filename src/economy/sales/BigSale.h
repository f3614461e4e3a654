#pragma once
// The big sale: a market-wide offer with its own module, record, configuration, map badge, dialog
// and market card, which the game does not run. Every question features ask of it answers that it
// is not running and not allowed: it offers no product in the market, its badge stays hidden, its
// presenter never shows by itself, and its dialog, when opened anyway (a badge tap), closes at once,
// keeping when it was last seen. The switch is in the module's answers alone; everything around it
// is wired as for a sale that runs.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/BaseAppModule.h"
#include "data/SerializableDictionary.h"
#include "platform/engine/Event.h"
#include "resources/BaseConfigAsset.h"
#include "ui/components/MetaGameEventManager.h"

namespace Corvanta::Core::Payments {
class Transaction;
}

namespace Tillbrook::Game {

class BigSaleData;

struct BigSaleProductData {
  std::string SaleBasePrice;  // the price before the sale, as shown
  int32_t SalePercent = 0;

  template <class V>
  void Fields(V& v) {
    TB_F(SaleBasePrice);
    TB_F(SalePercent);
  }
};

// The sale's configuration as a bundle delivers it ("GameConfigs"); the module does not read it.
class BigSaleConfig : public Corvanta::Core::ResourceManagement::BaseConfigAsset {
  TB_CONFIG_ASSET(BigSaleConfig)
 public:
  std::string AssetType() const override { return "GameConfigs"; }
  std::string OfferKind;
  std::string OfferBundleName;
  int32_t GladeThreshold = 0;
  std::string BadgeTemplateName;
  int32_t ShowOncePerDays = 0;
  std::string _endDay;  // "dd.MM.yyyy"
  SerializableDictionary<std::string, BigSaleProductData> ProductDatasMap;

  // The last day of the sale, Unix milliseconds of its midnight (UTC); none when the text is not a
  // date of exactly that form.
  std::optional<int64_t> EndDay() const;

  template <class V>
  void Fields(V& v) {
    TB_F(OfferKind);
    TB_F(OfferBundleName);
    TB_F(GladeThreshold);
    TB_F(BadgeTemplateName);
    TB_F(ShowOncePerDays);
    TB_F(_endDay);
    TB_F(ProductDatasMap);
  }
};

// The market sees it through its offer source (economy/sales/views/BigSaleViews.h).
class BigSaleManager : public Corvanta::Core::Structure::BaseAppModule, public IMetaGameEventManager {
 public:
  static constexpr const char* kDialogName = "BigSaleDialog";

  struct Services {
    std::function<std::shared_ptr<BigSaleData>()> record;
    std::function<int64_t()> nowMs;
    // Queues the sale's dialog on the main queue; `disappeared` runs when it has gone, `onComplete`
    // after the player's answer (none: no dialog can be shown).
    std::function<void(std::function<void()> onComplete, std::function<void()> disappeared)> showDialog;
  };
  void Configure(Services services) { services_ = std::move(services); }
  // The resource module and the data module.
  void SetDependencies(std::vector<Corvanta::Core::Structure::IAppModule*> modules) { dependencies_ = std::move(modules); }
  std::vector<Corvanta::Core::Structure::IAppModule*> dependencies() const override { return dependencies_; }
  std::string ClassName() const override { return "BigSaleManager"; }

  // Raised when a purchase made the sale's badge and icons go away.
  Platform::Event<> OnBecomeInvisible;

  // The switch: the sale never runs.
  bool IsCurrentMetaGameEventActive() const override { return false; }
  bool IsAllowed() const { return false; }
  bool IsAllowedInShortMarket() const { return false; }
  bool NeedsToShowDialog() const { return false; }
  int64_t GetCurrentMetaGameEventTimer() override { return 0; }
  std::string GetBadgeName() const override { return {}; }
  std::string GetOfferBundleName() const { return {}; }
  std::string KindOfOffer() const { return {}; }

  // Queues the dialog; once it has gone the record keeps that it was seen, and when.
  void ShowDialog(std::function<void()> onComplete);
  // The dialog went away: introduced, and the time it was last seen.
  void OnDialogDisappeared();
  // A purchase of the sale (no source reports one while it does not run).
  void OnPaymentSuccessCallback(const Corvanta::Core::Payments::Transaction& transaction);

 private:
  Services services_;
  std::vector<Corvanta::Core::Structure::IAppModule*> dependencies_;
};

}  // namespace Tillbrook::Game
