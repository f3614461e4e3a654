#pragma once
// A curtain over a card: two drapes on the card's face that the curtain's clips draw together
// ("Inactive", "Closed") and apart ("Active", "Opened"), and fade in and out ("Appear",
// "Disappear", "DisappearClosed"). The clips drive the drapes' "cover" (0 apart, 1 together) and
// "alpha"; they come with the card clips of the main bundle. The drapes show only while the card
// lies face up (the curtain hangs on its face). Without its clips a curtain takes each state at once.
#include <memory>
#include <string>

#include "game/mechanics/Mechanics.h"
#include "game/table/BaseCard.h"
#include "platform/engine/SceneObject.h"
#include "round/mechanics/MechanicsRoundContext.h"

namespace Platform {
class ClipPlayer;
class SpriteRenderer;
}  // namespace Platform

namespace Tillbrook::Game {

class CurtainDrapes : public Platform::Component {
 public:
  std::string ClassName() const override { return "CurtainDrapes"; }
  // Clip curves name "CurtainDrapes.cover" and "CurtainDrapes.alpha"; registered before card clips load.
  static void RegisterClipChannels();

  void Build(const CardPtr& card, Mechanics kind);
  void SetCover(float cover);
  void SetAlpha(float alpha);
  float cover() const { return cover_; }
  float alpha() const { return alpha_; }
  // Shown: the card is face up and the curtain has not faded away.
  bool DrapesShown() const;

 protected:
  void LateUpdate() override;

 private:
  void Apply();

  std::weak_ptr<BaseCard> card_;
  Platform::Handle<Platform::SceneObject> left_, right_;
  float cover_ = 1;
  float alpha_ = 1;
  bool faceUp_ = true;
};

class CurtainCardView : public ICurtainCardView {
 public:
  // The curtain view on the card's object; none for a card without one (a round in the instant mode).
  static std::shared_ptr<ICurtainCardView> Make(const CardPtr& card, Mechanics kind);

  explicit CurtainCardView(Platform::Handle<Platform::SceneObject> object) : object_(std::move(object)) {}

  void ShowAppear() override { Play("Appear", -1, 1); }
  void ShowDisappear(bool isActive) override { Play(isActive ? "Disappear" : "DisappearClosed", -1, 0); }
  void ShowActivated() override { Play("Active", 0, -1); }
  void ShowDeactivated() override { Play("Inactive", 1, -1); }
  void ShowOpenAnimation(bool isOpened) override { Play(isOpened ? "Opened" : "Closed", isOpened ? 0.0f : 1.0f, -1); }

  CurtainDrapes* drapes() const;

 private:
  // Plays the clip; without it the drapes take the clip's end (a negative value: left as it is).
  void Play(const char* clip, float coverAtEnd, float alphaAtEnd);

  Platform::Handle<Platform::SceneObject> object_;
};

}  // namespace Tillbrook::Game
