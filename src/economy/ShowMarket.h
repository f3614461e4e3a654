#pragma once
// The request to open the market, carried by the effect action "SHOW_MARKET".
#include <functional>
#include <string>

namespace Tillbrook::Game::ShowMarket {

inline constexpr const char* SHOW_MARKET = "SHOW_MARKET";
// The duel screen's own step for "SHOW_MARKET" (an offer first, no flash offer started), asked of
// the effect creators under this name (FXAnimationCreators::CreateAs).
inline constexpr const char* PVP_SHOW_MARKET_CREATOR = "PvpGameScene/SHOW_MARKET";

struct Data {
  bool autoShow = false;
  std::string from;                          // who asked (a class name)
  std::function<void()> onCompleteCallback;  // may be empty
  std::function<void()> onOfferSelected;     // may be empty: run when the player chooses an offer card
  bool forced = false;                       // shown at once over the dialog on screen
};

}  // namespace Tillbrook::Game::ShowMarket
