// Stored profiles no play can produce, in the game as it ships: the game starts to the map, the
// damaged value is refused or brought back by name, its text is kept aside, and no other record is
// rewritten from it.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "data/UserProfileData.h"
#include "map/MapHUD.h"
#include "map/RadevoLevelMapScreen.h"
#include "map/harvest/GUIHarvestButton.h"
#include "map/harvest/HarvestMapFeature.h"
#include "platform/storage/Prefs.h"
#include "src/app/AssembledGame.h"

namespace {

using namespace Tillbrook::Game;
using TillbrookTest::AssembledGame;

bool MapReady(AssembledGame& game) {
  RadevoLevelMapScreen* map = game.player().Map();
  return map && map->Initialized() && map->map() && map->hud() && !map->hud()->ButtonsLocked();
}

std::unique_ptr<Platform::Prefs> OpenPrefs(const AssembledGame& game) {
  auto prefs = Platform::Prefs::Open(game.dataDir() / Platform::kPrefsFileName);
  return prefs ? std::move(*prefs) : nullptr;
}

int64_t NowSeconds() { return TimeManager::NowInSeconds(); }

TEST(AssembledStoredDamage, AStoredValueNoPlayGivesStartsTheGameAndIsBroughtBackByName) {
  const int64_t begin = NowSeconds() - 100;
  const struct Case {
    const char* what;
    nlohmann::json stored;  // members of the player's profile beside those of a player on the map
    std::function<void(AssembledGame&)> onTheMap;
    std::function<void(Platform::Prefs&)> stays;
    bool keptAside;  // refused by the loader (the map's own repair refuses the others)
  } cases[] = {
      {"a harvest ending in the far future (its timer's text overflowed)",
       {{"Harvest", {{"endTime", 9.3e11}, {"beginTime", begin}, {"growPeriod", 14400}}}},
       [](AssembledGame& game) {
         auto* harvest = dynamic_cast<HarvestMapFeature*>(game.player().Map()->harvest());
         ASSERT_NE(harvest, nullptr);
         ASSERT_NE(harvest->button(), nullptr);
         EXPECT_EQ(harvest->button()->CurrentState(), GUIRadevoHarvestButton::BUTTON_STATE::LOCKED);
         EXPECT_EQ(harvest->button()->TimerText().substr(0, 4), "03:5") << "one period from its begin";
       },
       [begin](Platform::Prefs& prefs) {
         const auto harvest = nlohmann::json::parse(prefs.GetString("UserProfile1"))["Harvest"];
         EXPECT_EQ(harvest["endTime"].get<double>(), static_cast<double>(begin + 14400));
       },
       true},
      {"a current glade beyond the map",
       {{"currentGladeId", 99999}},
       [](AssembledGame& game) { EXPECT_EQ(game.Profile()->CurrentGladeId(), 1); },
       [](Platform::Prefs& prefs) {
         const auto keys = prefs.KeysWithPrefix("UserGlades");
         EXPECT_FALSE(keys.empty());
         for (const auto& key : keys) {
           if (key.find('.') != std::string::npos) continue;
           const auto glade = nlohmann::json::parse(prefs.GetString(key));
           EXPECT_FALSE(glade.value("isComplete", false)) << key;
           EXPECT_FALSE(glade.value("isRewardApplied", false)) << key;
           EXPECT_EQ(glade.value("starsProgress", 0), 0) << key;
         }
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AssembledGame game;
    nlohmann::json profile = {{"Id", 1}, {"completeLevelsAmount", 3}, {"coins", 900}, {"movedToRadevo", true}};
    profile.update(c.stored);
    {
      auto prefs = OpenPrefs(game);
      ASSERT_TRUE(prefs);
      ASSERT_TRUE(prefs->SetString("UserProfile1", profile.dump()));
    }
    for (int start = 0; start < 2; ++start) {
      SCOPED_TRACE(start == 0 ? "the first start" : "the start after");
      ASSERT_TRUE(game.Start());
      ASSERT_TRUE(game.player().StepUntil([&] { return MapReady(game); }, 60 * 60));
      c.onTheMap(game);
      game.Stop();
      auto prefs = OpenPrefs(game);
      ASSERT_TRUE(prefs);
      c.stays(*prefs);
      EXPECT_EQ(prefs->HasKey("UserProfile1.corrupt"), c.keptAside);
      EXPECT_FALSE(prefs->HasKey("UserProfile1.corrupt2")) << "the brought-back record is not damaged again";
    }
  }
}

}  // namespace
