#pragma once
// The fireworks in a level: the box that comes up under the field at the first launch, holding as
// many fireworks as the player brought, and each firework flying from it to its card and bursting
// there. The view is the round's view of the fireworks mechanic (made with the level's other
// mechanic views, gone with them); what it draws hangs under the round's top overlay, over the
// cards. Drawn in code.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "events/fireworks/FireworksMechanicModel.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "round/mechanics/BaseMechanicsView.h"
#include "ui/views/BaseAnimation.h"

namespace Tillbrook::Game {

// One firework of the box: it stands in the box until launched, flies to its card on the clip of
// the card's quadrant, then bursts.
class FireworksView : public Platform::Component {
 public:
  static constexpr const char* FLY_LEFT_TOP = "FLY_LEFT_TOP";
  static constexpr const char* FLY_RIGHT_TOP = "FLY_RIGHT_TOP";
  static constexpr const char* FLY_LEFT_DOWN = "FLY_LEFT_DOWN";
  static constexpr const char* FLY_RIGHT_DOWN = "FLY_RIGHT_DOWN";
  static constexpr const char* EXPLODE = "Explode";

  // The flight clip of a launch by where its card lies from the field's middle.
  static const char* GetSegmentAnimation(float x, float y, float z = 0);

  std::string ClassName() const override { return "FireworksView"; }
  void SetVisibility(bool visible);
  bool IsVisible() const;
  // Flies from where it stands to the point (world), arcing up on the way; calls back on arrival.
  void PlayFly(float x, float y, float z, std::function<void()> callback);
  // Bursts where it is, then calls back; the firework is spent.
  void PlayExplode(std::function<void()> callback);
  // The clip it played last ("" before any).
  const std::string& LastClip() const { return clip_; }
  void OnDestroy() override { routine_.Stop(); }

  Platform::Handle<Platform::SceneObject> fireworkTransform;
  Platform::Handle<Platform::SceneObject> _content;
  Platform::Handle<Platform::SceneObject> _burst;
  Platform::Handle<Platform::SceneObject> _flame;

 private:
  Platform::Routine Fly(Platform::Vector3 from, Platform::Vector3 to, std::function<void()> callback);
  Platform::Routine Burst(std::function<void()> callback);
  std::string clip_;
  Platform::RoutineHandle routine_;
};

class FireworksMechanicsView : public BaseMechanicsView {
 public:
  static constexpr const char* kTemplateName = "FireworksMechanicsView";
  static constexpr const char* BOX_APPEAR = "BOX_APPEAR";
  static constexpr const char* BOX_DISAPPEAR = "BOX_DISAPPEAR";
  // The names of what it draws under the round's top overlay.
  static constexpr const char* kBox = "FireworksBox";

  static std::shared_ptr<Platform::SceneObject> Create(Platform::SceneObject* parent);
  std::string ClassName() const override { return "FireworksMechanicsView"; }

  // The box stays on the table to the end of the level, whatever the finale.
  void Hide() override {}
  void ShowLoseAnimation() override {}
  void ShowPrepareAnimationAfterCardsPlaced(std::function<void()> onCompleted) override;
  // Takes the count the player holds, which the box will show.
  void ShowPrepareAnimationAfterStartAnimationCompleted(std::function<void()> onCompleted) override;
  // The box comes into view with the first `_fireworksAmount` fireworks in it.
  void AppearBox(std::function<void()> onCompleted);
  // The model's firework flies to its card and bursts there; `onCompleted` then lets the model land it.
  void LaunchFireworkToCard(const FireworksLaunchActionModel& model, std::function<void()> onCompleted);
  void Destroy() override;
  void OnDestroy() override;

  int32_t FireworksAmount() const { return _fireworksAmount; }
  const std::vector<Platform::Handle<FireworksView>>& Fireworks() const { return _fireworks; }
  Platform::SceneObject* Box() const { return box_.get(); }
  // The clip the box played last ("" before any).
  const std::string& BoxClip() const { return boxClip_; }

 private:
  // Builds the box and its fireworks under the round's top overlay (under the view without one).
  void BuildBox();
  Platform::Vector3 BoxPlace() const;
  Platform::Routine Appear(std::function<void()> onCompleted);
  const MechanicsRoundContext* Context() const;

  int32_t _fireworksAmount = 0;
  std::vector<Platform::Handle<FireworksView>> _fireworks;
  Platform::Handle<Platform::SceneObject> box_;
  std::string boxClip_;
  Platform::RoutineHandle routine_;
};

// "FIREWORKS_SHOW_BOX": the level's fireworks are told once, then the box comes into view.
class FireworksShowBoxAnimation : public BaseAnimation {
 public:
  FireworksShowBoxAnimation(Platform::Handle<FireworksMechanicsView> view, FireworksShowBoxData data)
      : view_(std::move(view)), data_(std::move(data)) {}
  std::string_view ClassName() const override { return "FireworksShowBoxAnimation"; }
  void OnInitialStart() override;

 private:
  Platform::Handle<FireworksMechanicsView> view_;
  FireworksShowBoxData data_;
};

// "FIREWORKS_LAUNCH_TO_CARD": one firework to its card.
class FireworksLaunchToCardAnimation : public BaseAnimation {
 public:
  FireworksLaunchToCardAnimation(Platform::Handle<FireworksMechanicsView> view, FireworksLaunchActionModel model)
      : view_(std::move(view)), model_(std::move(model)) {}
  std::string_view ClassName() const override { return "FireworksLaunchToCardAnimation"; }
  void OnInitialStart() override;

 private:
  Platform::Handle<FireworksMechanicsView> view_;
  FireworksLaunchActionModel model_;
};

}  // namespace Tillbrook::Game
