#pragma once
// The social accounts joined to the application object: the social network's stand-in (steered
// in developer builds by TILLBROOK_SOCIAL, a comma-separated list of the stand-in's words), the
// accounts module with its server, data, summary, ledger and dialogs, the settings' and menu's
// login, the reload of every module that holds records after a cloud swap, and the cloud save
// after every return to the map.
#include <memory>

namespace Platform {
class Prefs;
}
namespace Corvanta::Core::Summary {
class BundlesSummaryManager;
}

namespace Tillbrook::Game {

struct AppContext;
class MapScreenFeature;
class RadevoLevelMapScreen;
class ScreenManager;
class SyncUserProgressManager;

SyncUserProgressManager* AddAccountsModule(AppContext& context, Corvanta::Core::Summary::BundlesSummaryManager* summary,
                                           Platform::Prefs* prefs);
// The accounts' part of one map visit: the cloud copy's choice and the login offer among its
// start-of-screen presenters, and the login badge on its HUD.
std::shared_ptr<MapScreenFeature> MakeAccountsMapFeature(RadevoLevelMapScreen& screen);
// Once the screens exist: the progress is saved on the cloud whenever the map becomes the screen,
// and a swap's reload mark is cleared there; every switch of screens empties the avatar queue.
// A cloud save of the progress for a player linked to the social network (nothing otherwise):
// what the purchase road, the reward granters, the wheel, the harvest and the map's after-round
// steps ask for.
void SaveProgressOnCloudIfLinked();

void WireAccountsScreens(SyncUserProgressManager& accounts, ScreenManager& screens);

}  // namespace Tillbrook::Game
