#pragma once
// The "+N" pop-up of earned XP: it rises from where the player tapped and fades by itself. The
// "XP_GAIN" overlay action plays it (AddXpAnimation) from a pool of the HUD on screen: the round's
// HUD ("GameXpGain") in a round, the main HUD ("MainXpGain") on the map and every other screen.
#include <cstdint>
#include <memory>
#include <string>

#include "economy/rewards/views/BonusPopUps.h"
#include "game/status/XpAnimationModel.h"
#include "platform/engine/SceneObject.h"
#include "ui/views/BaseAnimation.h"

namespace Platform {
class TextLabel;
}

namespace Tillbrook::Game {

class PoolableAnimationsFactory;

class PlayerStatusXpGainFx : public BonusPopUpBase {
 public:
  std::string ClassName() const override { return "PlayerStatusXpGainFx"; }
  std::string assetType() const override { return customAssetType_; }
  // Shows "+{amount}" and plays "Show"; the view goes back to its pool once the clip has ended.
  void SetXpAmount(int32_t amount);
  std::string text() const;

  std::string customAssetType_ = "GameHUD";
  Platform::Handle<Platform::TextLabel> xpText_;

 private:
  Platform::Routine BackToPoolAfterShow();
  Platform::RoutineHandle show_;
};

namespace PlayerStatusXpGainTemplates {
// Registers the pop-up's template under the name for the asset type (once per pair).
void Register(const std::string& assetType, const std::string& name);
}  // namespace PlayerStatusXpGainTemplates

class AddXpAnimation : public BaseAnimation {
 public:
  // `pool` and `overlay` may be missing (no HUD on screen): the XP is pending all the same, only
  // nothing shows.
  AddXpAnimation(const XpAnimationModel& model, std::shared_ptr<PoolableAnimationsFactory> pool, std::string templateName,
                 Platform::SceneObject* overlay);
  std::string_view ClassName() const override { return "AddXpAnimation"; }
  // Places the pooled pop-up at the gain's screen point and completes at once: the queue does not
  // wait for the pop-up, which plays on by itself.
  void OnInitialStart() override;
  void Stop() override;
  PlayerStatusXpGainFx* view() const { return fx_.get(); }

 private:
  XpAnimationModel model_;
  std::shared_ptr<PoolableAnimationsFactory> pool_;
  std::string templateName_;
  Platform::Handle<Platform::SceneObject> overlay_;
  Platform::Handle<PlayerStatusXpGainFx> fx_;
};

}  // namespace Tillbrook::Game
