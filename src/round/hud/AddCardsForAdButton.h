#pragma once
// The round's cards for an ad: a button beside "+5 cards" when the draw deck is empty. It is
// offered while the extra-cards placement can show an ad and its views of the play session are not
// used up, and only to a player who never paid or cannot pay to go on. A tap plays the ad; when no
// ad can be shown at that moment the player is told so (the no-connection dialog) and the round
// goes on. After a watched ad the placement's number of cards goes into the deck; once the round's
// ad views reach the placement's number for a round, the button goes for the rest of the round.
#include <cstdint>
#include <memory>

#include "platform/engine/Event.h"
#include "round/endround/GUIHelperManagers.h"
#include "ui/components/Buttons.h"

namespace Tillbrook::Game {

class ExtraCardsForAdMediator;

class GUIAddCardsForAdManager : public GUIAddCardsManager {
 public:
  GUIAddCardsForAdManager();
  ~GUIAddCardsForAdManager() override;
  // Before the base's InjectInto; none: the button never shows.
  void SetPlacement(std::shared_ptr<ExtraCardsForAdMediator> placement);
  void ChangeButtonVisibility() override;
  bool OnClick() override;
  void Destroy() override;
  // Whether the ad is offered now, the deck aside.
  bool IsOffered() const;
  const std::shared_ptr<ExtraCardsForAdMediator>& placement() const { return placement_; }

 private:
  void OnWatched();

  std::shared_ptr<ExtraCardsForAdMediator> placement_;
  Platform::Subscription stateChanged_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class GUIAddCardsForAdButton : public GUIButton {
 public:
  void InjectInto(std::shared_ptr<GUIAddCardsForAdManager> rules);
  void OnClick() override;
  void Destroy() override;
  bool visible() const { return gameObject().activeSelf(); }
  const std::shared_ptr<GUIAddCardsForAdManager>& rules() const { return rules_; }
  std::string ClassName() const override { return "GUIAddCardsForAdButton"; }

 private:
  std::shared_ptr<GUIAddCardsForAdManager> rules_;
  Platform::HandlerId visibility_ = 0;
  Platform::HandlerId click_ = 0;
};

}  // namespace Tillbrook::Game
