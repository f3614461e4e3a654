#pragma once
// Auxiliary motions: a clip drives normalised progress values held by scene components, and code
// maps them onto start and end points chosen at run time. An auxiliary animation owns such value
// holders for its target's position, rotation and scale; the manager applies every registered
// one once a frame, after the clips have been evaluated (late in the frame).
//
// The point of a holder: between its ends by progress, or, when both ends are the same, around
// that value by progress times its amplitude (a jump, a bounce, a scale pulse). A progress that
// makes no number (a total of 0) leaves the point at its start.
#include <memory>
#include <vector>

#include "core/BaseAppModule.h"
#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"
#include "ui/views/EventableAnimation.h"

namespace Tillbrook::Game {

// The one rule of a holder's point, for every auxiliary motion of the game.
float AuxiliaryPoint(float startedPoint, float endedPoint, float amplitude, float progress, float totalProgress = 1.0f);

class AuxiliaryAnimationFloatValues : public Platform::Component {
 public:
  static constexpr float TOTAL_PROGRESS = 1.0f;
  std::string ClassName() const override { return "AuxiliaryAnimationFloatValues"; }
  float AMPLITUDE = 0;
  float Progress = 0;
  float StartedPoint = 0;
  float EndedPoint = 0;
  float Point() const;
  // Whether the holder writes: its object active and the component enabled.
  bool Writes() const;
};

class AuxiliaryAnimationVectorValues : public Platform::Component {
 public:
  static constexpr float TOTAL_PROGRESS = 1.0f;
  std::string ClassName() const override { return "AuxiliaryAnimationVectorValues"; }
  float AMPLITUDE = 0;
  Platform::Vector3 Progress;
  Platform::Vector3 StartedPoint;
  Platform::Vector3 EndedPoint;
  Platform::Vector3 Point() const;
  bool Writes() const;
};

class AuxiliaryAnimationManager;

class AuxiliaryAnimation : public EventableAnimation {
 public:
  std::string ClassName() const override { return "AuxiliaryAnimation"; }
  bool IsDestroyed() const { return isDestroyed_; }

  Platform::Handle<Platform::SceneObject> target;
  Platform::Handle<AuxiliaryAnimationVectorValues> position, rotation, scale;
  Platform::Handle<AuxiliaryAnimationFloatValues> positionX, positionY, positionZ, localRotationY;
  Platform::Handle<AuxiliaryAnimationVectorValues> extraRotation;
  Platform::Handle<AuxiliaryAnimationFloatValues> extraPositionX, extraPositionY, extraPositionZ;

  // The manager this animation registers with while shown; the application's when none is set.
  void SetManager(AuxiliaryAnimationManager* manager);
  // The application's manager, for every animation that was set none (the application sets it when
  // it is assembled).
  static void UseApplicationManager(Platform::Handle<AuxiliaryAnimationManager> manager);
  // Readies the object for a new motion: every holder switched off (the next clip switches on
  // those it drives), the rotation's amplitude 1 and the scale's 0.
  void Drop();
  // Registers and applies once at once.
  void Show() override;
  void Hide() override;
  // From now on the manager skips it (it stays registered).
  void Destroy() override;
  void DoUpdate();

 protected:
  virtual void UpdateParams();
  virtual void UpdatePosition();
  void OnDestroy() override;

 private:
  AuxiliaryAnimationManager* Manager() const;
  Platform::Handle<AuxiliaryAnimationManager> manager_;
  bool isDestroyed_ = false;
};

// An application module: it is ready one frame after its start, and from then on applies, late in
// every frame, every auxiliary animation shown.
class AuxiliaryAnimationManager : public Corvanta::Core::Structure::BaseAppModule {
 public:
  std::string ClassName() const override { return "AuxiliaryAnimationManager"; }
  // Clips drive the holders' progress ("Progress", "Progress.x" ...); named before any clip loads.
  static void RegisterClipProperties();
  void Prepare() override { RegisterClipProperties(); }
  Platform::Routine Init() override;
  void Add(AuxiliaryAnimation* item);
  void Remove(AuxiliaryAnimation* item);
  bool IsRegistered(const AuxiliaryAnimation* item) const;
  size_t Count() const { return items_.size(); }
  // Applies every registered item that is not destroyed, in registration order.
  void ApplyAll();

 protected:
  void LateUpdate() override { ApplyAll(); }

 private:
  std::vector<Platform::Handle<AuxiliaryAnimation>> items_;
};

}  // namespace Tillbrook::Game
