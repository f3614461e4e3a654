#pragma once
// What the round tests of the mechanics share: the starter levels (read, checked and started), the
// round as the regular screen plays it (with the mechanics' views and real card moves when asked),
// and a bot that knows the values.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/ActionManager.h"
#include "game/mechanics/MechanicAction.h"
#include "game/table/CardAction.h"
#include "game/table/CardStorage.h"
#include "game/table/LevelLoader.h"
#include "round/mechanics/DoorMechanicsView.h"
#include "round/mechanics/MechanicsFactory.h"
#include "round/mechanics/MechanicsManager.h"
#include "round/table/GameScreen.h"
#include "round/table/RoundDriver.h"
#include "src/round/endround/EndRoundTestSupport.h"

namespace Tillbrook::Game::MechanicRoundTesting {

inline nlohmann::json ReadMechanicLevel(const std::string& name) {
  std::ifstream in(std::string(TB_SOURCE_DIR) + "/assets/mechaniclevels/" + name + ".json");
  std::stringstream text;
  text << in.rdbuf();
  return nlohmann::json::parse(text.str());
}

// A starter level as the level runs take it: it passes the level check and a round of `world` is
// started over it. None, with the failure recorded, when either fails.
inline std::unique_ptr<EndRoundTesting::Round> StartStarterLevel(EndRoundTesting::World& world, const std::string& name,
                                                                 EndRoundTesting::RoundOptions options = {}) {
  const nlohmann::json level = ReadMechanicLevel(name);
  const auto loaded = LevelLoader::Load(level.dump(), name);
  EXPECT_TRUE(loaded.ok()) << loaded.ErrorText();
  if (!loaded.ok()) return nullptr;
  auto round = std::make_unique<EndRoundTesting::Round>(world, level, std::move(options));
  EXPECT_TRUE(round->started) << [&] {
    std::string all;
    for (const auto& l : round->driver->LogLines()) all += l + "\n";
    return all;
  }();
  if (!round->started) return nullptr;
  return round;
}

// The mechanic views as the game ships them.
inline std::shared_ptr<MechanicsFactory> ShippedViews() { return MechanicsFactory::WithShippedViews(); }

// A round of the regular screen over a level, with the views and real card moves.
struct ViewRound {
  explicit ViewRound(const nlohmann::json& level, uint32_t seed = 1, CardAnimationMode mode = CardAnimationMode::Real)
      : world(100000) {
    RoundDriverOptions o;
    o.seed = seed;
    o.frameSeconds = 0.05f;
    o.animationMode = mode;
    o.profile = world.profile;
    o.mechanicsFactory = ShippedViews();
    auto* w = &world;
    o.makeScreen = [w](Platform::SceneObject& object) -> GameScreen* {
      auto* screen = object.AddComponent<RadevoGameScreen>();
      RadevoRoundServices s;
      s.end.accountantManager = w->accountant;
      s.end.economicManager = w->economics;
      s.end.leave.switchScene = [](const std::string&) {};
      s.end.addProgress = [](const GameSessionModel&) {};
      s.end.leave.addStarsToRoulette = [](int32_t) {};
      s.cardCoinsBalance = std::make_shared<CardCoinsBalance>();
      screen->SetRoundServices(std::move(s));
      return screen;
    };
    driver = std::make_unique<RoundDriver>(o);
    std::string error;
    loaded = driver->LoadLevelText(level.dump(), "test_level", &error);
    EXPECT_TRUE(loaded) << error;
    if (loaded) started = driver->Start();
  }
  ~ViewRound() { driver.reset(); }
  RadevoGameScreen* screen() const { return static_cast<RadevoGameScreen*>(driver->screen()); }
  void Undo() {
    screen()->radevoUndoManager()->DetectUndoCardActions();
    driver->Settle();
  }
  CardStorage& storage() const { return *screen()->cardStorage(); }
  template <class T>
  std::shared_ptr<T> Model(Mechanics kind) const {
    return std::dynamic_pointer_cast<T>(screen()->mechanicsManager()->GetMechanicsModel(kind));
  }
  template <class T>
  T* View(Mechanics kind) const {
    return dynamic_cast<T*>(screen()->mechanicsManager()->GetView(kind));
  }
  EndRoundTesting::World world;
  std::unique_ptr<RoundDriver> driver;
  bool loaded = false;
  bool started = false;
};

template <class T, class R>
std::shared_ptr<T> ModelOf(R& round, Mechanics kind) {
  return std::dynamic_pointer_cast<T>(round.screen()->mechanicsManager()->GetMechanicsModel(kind));
}

// One move of a bot that knows the values: the playable field card with the lowest id (the starter
// levels lay their runs out so), else a draw.
template <class R>
std::optional<TapResult> KnowingStep(R& round) {
  const TableState t = round.driver->Table();
  int32_t best = -1;
  for (const auto& c : t.field)
    if (c.playable && (best < 0 || c.id < best)) best = c.id;
  if (best >= 0) return round.driver->TapCard(best);
  if (!t.deck.empty()) return round.driver->TapDeck();
  return std::nullopt;
}

// The table as the player sees it, by card id: face-up values, what can be played, the piles.
inline std::string Snapshot(RoundDriver& driver) {
  TableState t = driver.Table();
  std::sort(t.field.begin(), t.field.end(), [](const TableCard& a, const TableCard& b) { return a.id < b.id; });
  std::ostringstream out;
  for (const auto& c : t.field) out << c.id << (c.faceUp ? ":" + c.value : ":down") << (c.playable ? "+" : "") << ' ';
  out << "| deck " << t.deck.size() << " open " << (t.openCard ? t.openCard->value : "-") << " x" << t.openDeckCount << " next "
      << t.nextPatternCount;
  return out.str();
}

inline std::vector<std::shared_ptr<BaseAction>> Logged(RoundDriver& driver, const std::string& type) {
  std::vector<std::shared_ptr<BaseAction>> out;
  for (const auto& a : driver.actionManager().GetAllActions<CardAction>())
    if (a && a->type == type) out.push_back(a);
  for (const auto& a : driver.actionManager().GetAllActions<MechanicAction>())
    if (a && a->type == type) out.push_back(a);
  return out;
}

}  // namespace Tillbrook::Game::MechanicRoundTesting
