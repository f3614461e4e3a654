#pragma once
// Headless rounds with the round's HUD on them, for the tests of the HUD and of the helpers that
// its buttons buy.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/render/TextLabel.h"
#include "round/hud/GameHudFactory.h"
#include "round/hud/RadevoGameHUDManager.h"
#include "src/round/endround/EndRoundTestSupport.h"

namespace Tillbrook::Game::HudTesting {

// Round options that give the round its HUD, built from the HUD's registered templates.
inline EndRoundTesting::RoundOptions WithHud() {
  static const bool registered = [] {
    GameHudFactory::RegisterTemplates();
    return true;
  }();
  (void)registered;
  EndRoundTesting::RoundOptions o;
  o.makeHud = [](RadevoGameScreen& s) -> std::shared_ptr<IRoundHudView> { return RoundHud::Create(s, GameHudFactory::Shared()); };
  return o;
}

inline GameHUDManager& HudOf(EndRoundTesting::Round& round) {
  auto hud = std::dynamic_pointer_cast<RoundHud>(round.screen()->hud());
  EXPECT_TRUE(hud && hud->manager());
  return *hud->manager();
}

inline std::string Text(const Platform::Handle<Platform::TextLabel>& label) { return label ? label->text() : "<no label>"; }

}  // namespace Tillbrook::Game::HudTesting
