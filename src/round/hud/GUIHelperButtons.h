#pragma once
// The HUD buttons of the round's two bought helpers: "+5 cards" beside the empty deck and the
// wild card. Each shows the count of free uses the player holds, else the current price, and
// passes taps to its rules (GUIAddCardsManager, GUIUseWildCardManager), which decide when the
// button shows and what a tap does.
#include <functional>
#include <memory>
#include <optional>

#include "platform/engine/Math.h"
#include "round/hud/GUIHudViews.h"

namespace Tillbrook::Game {

class GUIUseWildCardManager;

class GUIAddCardsButton : public GUIRuledButtonWithPrice<GUIAddCardsManager> {
 public:
  void InjectInto(std::shared_ptr<GUIAddCardsManager> rules, std::shared_ptr<CoinsManager> coinsManager,
                  std::shared_ptr<UserProfileData> profile, AccountantManager* ledger);
  // Leaving the round: the rules add no more cards and the button goes.
  void DisableAddingCards();
  std::string ClassName() const override { return "GUIAddCardsButton"; }
};

class GUIWildCardButton : public GUIButtonWithPrice {
 public:
  static constexpr const char* SHOW_NEXT_CARD = "ShowNextCard";
  static constexpr const char* HINT_ON_ME = "HintOnMe";

  // `tablePoint` turns the button's screen point into the table's point where a bought card
  // starts its jump.
  void InjectInto(std::shared_ptr<GUIUseWildCardManager> rules, std::shared_ptr<CoinsManager> coinsManager,
                  std::shared_ptr<UserProfileData> profile, AccountantManager* ledger,
                  std::function<std::optional<Platform::Vector3>(Platform::Vector2)> tablePoint);
  void Show();
  void OnClick() override;
  void ShowHintOnMeAnimation();
  void Destroy() override;
  bool visible() const { return gameObject().activeSelf(); }
  // The button's centre on the screen, if it has a rectangle.
  std::optional<Platform::Vector2> ScreenPoint() const;
  std::string ClassName() const override { return "GUIWildCardButton"; }

 private:
  std::shared_ptr<GUIUseWildCardManager> rules_;
  Platform::HandlerId click_ = 0;
  Platform::HandlerId bought_ = 0;
};

}  // namespace Tillbrook::Game
