#pragma once
// A bought wild card jumping from its HUD button onto the open deck ("GET_WILD_CARD"): it rises
// the round configuration's `Jump` in world units above where it starts, then drops onto the open deck, face up. Without the
// card's path animator or its clip (rounds without real animations) it lands at once.
#include <string>

#include "round/animation/CardAnimationConfigs.h"
#include "round/animation/ManagedCardAnimation.h"

namespace Tillbrook::Game {

class Layers;

class WildCardAnimation : public ManagedCardAnimation {
 public:
  static constexpr const char* kClip = "GetWildCard";

  WildCardAnimation(CardPtr card, std::shared_ptr<Layers> layers, bool isFastAnimation,
                    WildCardConfig config = CardAnimationConfigs::Current().WildCardConfig);
  std::string_view ClassName() const override { return "WildCardAnimation"; }

  void OnInitialStart() override;
  void Stop() override;
  void OnGotSubscriptionEvent(const std::string& label) override;

 protected:
  void DoDestroy() override;

 private:
  void Land();

  CardPtr card_;
  std::shared_ptr<Layers> layers_;
  bool isFastAnimation_;
  WildCardConfig config_;
};

}  // namespace Tillbrook::Game
