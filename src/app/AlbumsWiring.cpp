/*
 * Joins the album event to the rest of the game. WireAlbums hands the event its callbacks for the
 * profile, the configs and the market, then puts two further callbacks into the default services
 * of the reward texts and views. Those two share one registry and ask it for the current album on
 * each call, so what is shown follows the album's state. MakeAlbumsMapFeature goes the other way:
 * it finds the running collection manager through the live-ops module and builds the map's pack
 * presenter on it.
 */
#include "app/AlbumsWiring.h"

#include "app/AppContext.h"
#include "app/AppManager.h"
#include "core/ActionManager.h"
#include "core/ServiceBag.h"
#include "core/StringUtils.h"
#include "economy/ShowMarket.h"
#include "economy/rewards/AlbumPacks.h"
#include "economy/rewards/BaseRewardManager.h"
#include "economy/rewards/views/RewardViewItem.h"
#include "events/albums/CollectionManager.h"
#include "events/albums/CollectionMap.h"
#include "liveops/LiveOpsManager.h"
#include "map/MapHUD.h"
#include "map/MapScreenFeature.h"
#include "map/RadevoLevelMapScreen.h"
#include "platform/engine/SceneObject.h"
#include "resources/DataManager.h"
#include "resources/GameResourceManager.h"
#include "ui/framework/UiServices.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {

namespace {
// The returned getter looks the config up on every call, so it can be handed out before the config
// has arrived. It gives null while there is no manager or no config factory, and its users must
// expect that.
template <class T>
std::function<std::shared_ptr<const T>()> AlbumConfig(GameResourceManager* game) {
  return [handle = Platform::SceneObject::HandleOf(game)]() -> std::shared_ptr<const T> {
    GameResourceManager* g = handle.get();
    return g && g->gameConfigsFactory ? g->gameConfigsFactory->GetConfig<T>() : nullptr;
  };
}

class AlbumsMapFeature final : public MapScreenFeature {
 public:
  explicit AlbumsMapFeature(std::shared_ptr<AlbumPackPresenter> presenter) : presenter_(std::move(presenter)) {}
  std::vector<std::shared_ptr<IStartViewPresenter>> PlacedPresenters() override { return {presenter_}; }
  void Destroy() override { presenter_->Destroy(); }

 private:
  std::shared_ptr<AlbumPackPresenter> presenter_;
};
}  // namespace

// Null means the map gets no album feature: either no live-ops module exists, or its "Collection"
// manager is absent or of another type, since the cast turns both cases into null. If there are
// several live-ops modules, the first one is asked.
std::shared_ptr<MapScreenFeature> MakeAlbumsMapFeature(RadevoLevelMapScreen& screen) {
  const auto modules = AppManager::GetInheritorsOf<LiveOpsManager>();
  if (modules.empty()) return nullptr;
  auto albums = std::dynamic_pointer_cast<CollectionManager>(modules.front()->ManagerOfType("Collection"));
  if (!albums) return nullptr;
  auto* slot = GUILevelMapHUD::BadgeSlot<CollectionBadgeContainer>(screen.hud(), CollectionBadgeContainer::kSlotName);
  return std::make_shared<AlbumsMapFeature>(
      std::make_shared<AlbumPackPresenter>(albums, slot, UiServices::mainActionManager.get()));
}

void WireAlbums(const AppContext& c, ServiceBag& events) {
  CollectionServices s;
  s.profile = [data = Platform::SceneObject::HandleOf(c.data)]() -> std::shared_ptr<UserProfileData> {
    DataManager* d = data.get();
    return d ? d->Profile() : nullptr;
  };
  s.balance = AlbumConfig<CollectionBalanceConfig>(c.game);
  s.view = AlbumConfig<CollectionViewConfig>(c.game);
  s.story = AlbumConfig<NarrativeCollectionFtue>(c.game);
  // The queue is looked up when the market is asked for, not at wiring time. Without a queue the
  // request is dropped, not kept for later.
  s.openMarket = [](const std::string& source) {
    ActionManager* queue = AppManager::mainActionManager.get();
    if (!queue) return;
    ShowMarket::Data market;
    market.autoShow = true;
    market.forced = true;
    market.from = source;
    // The action carries its own market data, moved into the std::any, so nothing in it refers
    // back to this call's locals.
    queue->AddAction(std::make_shared<FXAction>(std::any(std::move(market)), ShowMarket::SHOW_MARKET, Priority::MAJOR));
  };
  events.Provide(std::move(s));

  // Texts and views show a pack as it is granted: as the pack while the album takes packs, else as
  // its coins.
  const std::shared_ptr<AlbumPackRegistry> registry = RewardServices::Default().albumPacks;
  // No registry or no registered album counts as not taking packs, so a pack is then shown as
  // coins.
  auto takesPacks = [registry] {
    const auto album = registry ? registry->Get() : nullptr;
    return album && album->TakesPacks();
  };
  // An empty result means that there is no album to price the pack, which is different from a
  // value of 0 coins.
  auto coinValue = [registry](int32_t pack) -> std::optional<int32_t> {
    const auto album = registry ? registry->Get() : nullptr;
    return album ? album->PackCoinValue(pack) : std::nullopt;
  };
  // The current set is copied, two callbacks are replaced and the whole set is put back. Starting
  // from an empty set would lose the callbacks other wiring has placed there. The views below are
  // handled the same way.
  Tillbrook::Utils::RewardTextServices texts = Tillbrook::Utils::StringUtils::GetRewardTextServices();
  texts.isAlbumEventActive = takesPacks;
  texts.packGoldEquivalent = coinValue;
  Tillbrook::Utils::StringUtils::SetRewardTextServices(std::move(texts));
  RewardViewServices views = RewardViewServices::Default();
  views.isAlbumEventActive = takesPacks;
  views.packGoldEquivalent = coinValue;
  RewardViewServices::SetDefault(std::move(views));
}

}  // namespace Tillbrook::Game
