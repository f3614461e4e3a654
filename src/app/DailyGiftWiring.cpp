/*
 * Creates the daily gift module and supplies the map with its puzzles, dialogs and download offer.
 * WireDailyGift adds the module with its sources, while a DailyGiftMapState, owned by the caller,
 * carries what must last from one map visit to the next. Both the map feature and the developer's
 * test dialog draw through LooksOf, so they show puzzles and rewards in the same way. The test
 * dialog finds the state through a weak pointer that MakeDailyGiftMapState fills, so that function
 * must have run first.
 */
#include "app/DailyGiftWiring.h"

#include <optional>

#include "app/AppContext.h"
#include "app/AppManager.h"
#include "data/UserProfileData.h"
#include "economy/dailygift/ProgressiveDailyManager.h"
#include "economy/prices/CoinPricesRewardsManager.h"
#include "economy/rewards/AlbumPacks.h"
#include "economy/rewards/BaseRewardManager.h"
#include "game/progress/RadevoLevelProgressManager.h"
#include "map/RadevoLevelMapScreen.h"
#include "map/WheelMapSteps.h"
#include "map/dailygift/ProgressiveDailyDialog.h"
#include "map/dailygift/ProgressiveDailyMapFeature.h"
#include "platform/ui/Canvas.h"
#include "resources/BaseResourceManager.h"
#include "resources/DataManager.h"
#include "resources/ExtensibleResourceManager.h"
#include "resources/GameConfigsFactory.h"
#include "resources/GameResourceManager.h"
#include "round/start/GameStarter.h"

namespace Tillbrook::Game {

// Lasts over several map visits. The default puzzle is empty until first needed, and
// downloadOffered never returns to false, so one state makes the download offer at most once.
struct DailyGiftMapState {
  std::shared_ptr<ProgressiveDailyPuzzlesFactory> puzzles = std::make_shared<ProgressiveDailyPuzzlesFactory>();
  std::optional<PuzzleView> defaultPuzzle;
  bool downloadOffered = false;
  // The developer panel's dialog of a chosen day, while it is up.
  std::shared_ptr<ProgressiveDailyMediator> testDialog;
};

namespace {

// The run's state, for the developer panel (which is wired after the map's scene is registered).
std::weak_ptr<DailyGiftMapState>& CurrentState() {
  // Weak, so this does not keep the state alive after its owner drops it. Users must lock it and
  // handle null.
  static std::weak_ptr<DailyGiftMapState> state;
  return state;
}

ProgressiveDailyManager* GiftModule() {
  const auto modules = AppManager::GetInheritorsOf<ProgressiveDailyManager>();
  return modules.empty() ? nullptr : modules.front();
}

ProgressiveDailyLooks LooksOf(DailyGiftMapState& state) {
  ProgressiveDailyLooks looks;
  // Captures the state by reference for its default puzzle, so the looks must not outlive the
  // state they were made from.
  looks.puzzleView = [puzzles = state.puzzles, &state](int32_t index) -> PuzzleView {
    if (auto config = puzzles->GetViewConfig(index)) {
      const PuzzleView& view = config->View();
      // A puzzle whose configuration exists but has an empty view is treated like a missing one
      // and gets the default picture.
      if (!view.Empty()) return view;
    }
    // Painted on first use and then reused for each index that has no picture.
    if (!state.defaultPuzzle) state.defaultPuzzle = MakePuzzleView(DefaultPuzzlePainting());
    return *state.defaultPuzzle;
  };
  looks.shownReward = [](const RewardData& configured) {
    RewardData shown = configured;
    if (shown.RewardType == RewardTypes::AlbumPack) {
      // Shown as it is granted: as packs while the album takes them, else as their coin value.
      const auto& albums = RewardServices::Default().albumPacks;
      const auto album = albums ? albums->Get() : nullptr;
      const auto pack = AlbumPackRegistry::ParsePackIndex(shown.Key);
      // The value is per pack: 3 packs worth 200 each become 600 coins. If the key names no pack
      // or the pack has no coin value, the reward stays a pack.
      if (album && !album->TakesPacks() && pack)
        if (const auto gold = album->PackCoinValue(*pack)) shown = RewardData{RewardTypes::coins, *gold * shown.Count, {}};
    }
    // Must follow the pack conversion, because converted packs go through the coin reward
    // calculation as well. In the example above, GetCoinReward is given 600.
    if (shown.RewardType == RewardTypes::coins) {
      const auto prices = AppManager::GetInheritorsOf<CoinPricesRewardsManager>();
      if (!prices.empty()) shown.Count = prices.front()->GetCoinReward(shown.Count);
    }
    return shown;
  };
  return looks;
}

}  // namespace

std::shared_ptr<DailyGiftMapState> MakeDailyGiftMapState() {
  auto state = std::make_shared<DailyGiftMapState>();
  Corvanta::Core::ResourceManagement::BaseResourceManager::AddFactory(state->puzzles);
  // A newly made state replaces the previous one as the target of the test dialog.
  CurrentState() = state;
  return state;
}

bool ShowTestDailyGiftDialog(int32_t day) {
  // The lock holds the state while the dialog is built. False is returned when the state or the
  // module is missing.
  const auto state = CurrentState().lock();
  ProgressiveDailyManager* gift = GiftModule();
  if (!state || !gift) return false;
  // An earlier test dialog is destroyed first, so two are never kept at once.
  if (state->testDialog) state->testDialog->Destroy();
  state->testDialog = ShowTestProgressiveDailyDialog(*gift, LooksOf(*state), day);
  return state->testDialog != nullptr;
}

bool DailyGiftSuppressed() {
  const ProgressiveDailyManager* gift = GiftModule();
  // Without the module the gift counts as not suppressed, and SuppressDailyGift does nothing.
  return gift && gift->AdminIgnore;
}

void SuppressDailyGift(bool suppressed) {
  if (ProgressiveDailyManager* gift = GiftModule()) gift->AdminIgnore = suppressed;
}

void WireDailyGift(const AppContext& w) {
  if (!w.root) return;
  ProgressiveDailyDialogTemplates::Register();
  auto* gift = w.root->AddComponent<ProgressiveDailyManager>();
  gift->SetProfileSource([h = Platform::SceneObject::HandleOf(w.data)]() -> std::shared_ptr<UserProfileData> {
    DataManager* d = h.get();
    return d ? d->Profile() : nullptr;
  });
  gift->SetConfigSource([game = Platform::SceneObject::HandleOf(w.game)]() -> std::shared_ptr<ProgressiveDailyConfig> {
    GameResourceManager* g = game.get();
    auto* factory = g ? g->gameConfigsFactory.get() : nullptr;
    return factory ? factory->GetConfig<ProgressiveDailyConfig>() : nullptr;
  });
  // Read once here, unlike the profile and configuration sources above, which look their target up
  // at each call.
  gift->SetRewardServices(RewardServices::Default());
  gift->SetAnalytics(w.analytics);
  gift->SetPlayedLevelsInCurrentSession([]() -> int32_t {
    // Zero levels are reported while the round's services have no level progress.
    const auto& progress = GameStarter::Services().levelProgress;
    return progress ? progress->PlayedLevelsInCurrentSession() : 0;
  });
  std::vector<Corvanta::Core::Structure::IAppModule*> deps;
  for (Corvanta::Core::Structure::IAppModule* m : std::initializer_list<Corvanta::Core::Structure::IAppModule*>{w.data, w.game})
    if (m) deps.push_back(m);
  gift->SetDependencies(std::move(deps));
}

std::shared_ptr<MapScreenFeature> MakeDailyGiftMapFeature(RadevoLevelMapScreen& screen, DailyGiftMapState& state) {
  ProgressiveDailyManager* gift = GiftModule();
  if (!gift) return nullptr;
  ProgressiveDailyLooks looks = LooksOf(state);
  // The puzzles' download is offered on the first visit of a run.
  std::shared_ptr<IStartViewPresenter> download;
  if (!state.downloadOffered) {
    // Set before the resource manager is looked up, so a first visit without one also uses up the
    // offer.
    state.downloadOffered = true;
    const auto resources = AppManager::GetInheritorsOf<Corvanta::Core::ResourceManagement::ExtensibleResourceManager>();
    if (!resources.empty())
      download = std::make_shared<LoadAbsentPuzzlesPresenter>(
          &screen, std::make_shared<PuzzlesResourcesLoader>(resources.front()),
          [h = Platform::SceneObject::HandleOf(gift)]() -> int32_t {
            // With the module or its record missing, the days in a row count as 0.
            const ProgressiveDailyManager* g = h.get();
            const auto record = g ? g->ProgressiveDaily() : nullptr;
            return record ? record->daysInARow : 0;
          },
          // The map's conversion results come first: after them the
          // download waits for another run.
          [canvas = screen.mapCanvas] {
            const Platform::Canvas* c = canvas.get();
            const WheelMapPart* wheel = c ? c->gameObject().GetComponent<WheelMapPart>() : nullptr;
            // False when the canvas is gone or has no wheel part, so the download is then not held
            // back.
            return wheel && wheel->ExchangeShown();
          });
  }
  return std::make_shared<ProgressiveDailyMapFeature>(screen.hud(), gift, std::move(looks), std::move(download),
                                                      screen.CoveredByDialog());
}

}  // namespace Tillbrook::Game
