#include "app/DecorWiring.h"

#include "app/AppContext.h"
#include "core/ServiceBag.h"
#include "events/decor/DecorManager.h"
#include "game/balance/strategies/RadevoEconomicManager.h"
#include "game/table/GameSessionModel.h"
#include "platform/engine/SceneObject.h"
#include "resources/DataManager.h"
#include "resources/GameResourceManager.h"

namespace Tillbrook::Game {

void WireDecor(const AppContext& c, RadevoEconomicManager& economics, ServiceBag& events) {
  DecorServices s;
  const auto game = Platform::SceneObject::HandleOf(c.game);
  s.config = [game]() -> std::shared_ptr<const DecorConfig> {
    GameResourceManager* g = game.get();
    return g && g->gameConfigsFactory ? g->gameConfigsFactory->GetConfig<DecorConfig>() : nullptr;
  };
  s.links = [game]() -> std::shared_ptr<const DecorationLinksConfig> {
    GameResourceManager* g = game.get();
    return g && g->gameConfigsFactory ? g->gameConfigsFactory->GetConfig<DecorationLinksConfig>() : nullptr;
  };
  s.profile = [data = Platform::SceneObject::HandleOf(c.data)]() -> std::shared_ptr<UserProfileData> {
    DataManager* d = data.get();
    return d ? d->Profile() : nullptr;
  };
  s.lastRoundResult = [economy = Platform::SceneObject::HandleOf(&economics)]() -> std::optional<GameResultTypes> {
    RadevoEconomicManager* e = economy.get();
    if (!e || !e->lastStartedGame) return std::nullopt;
    return e->lastStartedGame->ResultType;
  };
  events.Provide(std::move(s));
}

}  // namespace Tillbrook::Game
