#pragma once
// Flights of coins, stars and points from a place on the screen to a counter. The view is a pooled
// particle effect: a particle system emits the items from its start container, a force field that
// code moves to the target pulls them there, a trigger collider at the target reports each report
// of particles entering it as one arrival, and the view's run ends with ANIMATION_COMPLETED after
// its duration (the time-out for items that never arrived). The animation places the view, aims
// it, starts it after an optional delay, reacts to arrivals and to the end, and gives the view back.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/ParticleSystem.h"
#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"
#include "ui/framework/DialogSounds.h"
#include "ui/views/AnimationHost.h"
#include "ui/views/BaseAnimation.h"
#include "ui/views/EventableAnimation.h"

namespace Platform {
class BoxCollider2D;
}

namespace Tillbrook::Game {

enum class CurrencyTypes : int32_t;

struct FlyingStarsConfig {
  float repeatInterval = 0.05f;
  float burstDelay = 0.15f;  // kept with the asset; the emission does not use it
  float totalDuration = 3.0f;
};

// The flying view. Built by FlyingPointsViews (the particle stand-in of the templates) or by a
// template; Destroy gives it back to its pool.
class BaseFlyingPoints : public EventableAnimation, public Platform::ParticleTriggerReceiver {
 public:
  std::string ClassName() const override { return "BaseFlyingPoints"; }

  SoundKey spawnSoundKey = SoundKey::CoinsSpawn;
  SoundKey targetSoundKey = SoundKey::CoinsCount;
  std::string assetType = "GameHUD";
  // Seconds from activation to ANIMATION_COMPLETED: the length of the view's run.
  float runDuration = 2.0f;

  // One raise per trigger report, whatever the number of particles in it.
  Platform::Event<> OnTrigger;

  // Parts, set by the builder.
  void SetParts(Platform::ParticleSystem* particles, Platform::ForceField* field, Platform::BoxCollider2D* collider,
                Platform::SceneObject* startContainer);
  Platform::ParticleSystem* GetParticleSystem() const { return particles_.get(); }
  Platform::SceneObject* coinsStartContainer() const { return startContainer_.get(); }

  void SetTargetPosition(Platform::Vector3 world);
  Platform::Vector3 TargetPosition() const;
  // The size of the view's area; the trigger collider is switched off and on so its shape follows.
  void SetSizeDelta(Platform::Vector2 size);
  virtual void SetItemsAmount(int16_t itemsAmount) { (void)itemsAmount; }
  virtual float GetDuration() const { return 0; }

  void Show() override;
  void Hide() override;
  // Back to the pool: the items go, the listeners go, the view is switched off.
  void Destroy() override;

  void OnParticleTrigger(Platform::ParticleSystem& system) override;
  // Re-aimed every frame while set (a target that moves).
  std::function<Platform::Vector3()> followTarget;
  // Called by the pool when the view is handed out again.
  void OnTakenFromPool();
  std::function<void(BaseFlyingPoints*)> returnToPool;

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  Platform::Handle<Platform::ParticleSystem> particles_;
  Platform::Handle<Platform::ForceField> field_;
  Platform::Handle<Platform::BoxCollider2D> collider_;
  Platform::Handle<Platform::SceneObject> startContainer_;
  std::vector<Platform::Particle> entered_;
  float elapsed_ = 0;
  bool running_ = false;
};

class FlyingCoins : public BaseFlyingPoints {
 public:
  std::string ClassName() const override { return "FlyingCoins"; }
};

class CardFlyingCoins : public FlyingCoins {
 public:
  std::string ClassName() const override { return "CardFlyingCoins"; }
};

// Emits `n` items one after another, the last no later than the configured total after the first.
class FlyingStars : public FlyingCoins {
 public:
  std::string ClassName() const override { return "FlyingStars"; }
  FlyingStarsConfig config;
  void SetItemsAmount(int16_t itemsAmount) override;
  float GetDuration() const override { return config.totalDuration; }

 protected:
  virtual int16_t Clamp(int16_t n) const { return n; }
};

class AmountedFlyingObjects : public FlyingStars {
 public:
  static constexpr int16_t kMaxItems = 20;
  AmountedFlyingObjects() { assetType = "MainHUD"; }
  std::string ClassName() const override { return "AmountedFlyingObjects"; }

 protected:
  int16_t Clamp(int16_t n) const override;
};

class FlyingEventPoints : public AmountedFlyingObjects {
 public:
  FlyingEventPoints() { assetType = "TournamentItems"; }
  std::string ClassName() const override { return "FlyingEventPoints"; }
};

// The particle stand-in of the flying-points templates ("GameScreenFlyingCoins", "CardFlyingCoins",
// "FlyingCoins", "FlyingStars", "LevelMapFlyingStars"), pooled by name: a view given back is handed
// out again for the same name.
class FlyingPointsViews {
 public:
  ~FlyingPointsViews();
  // A view of the template under the parent, activated; none for an unknown name.
  BaseFlyingPoints* CreateView(const std::string& name, Platform::SceneObject* parent);
  static bool Knows(const std::string& name);
  size_t PooledCount() const { return pool_.size(); }

 private:
  struct Entry {
    std::string name;
    Platform::Handle<BaseFlyingPoints> view;
  };
  std::vector<Entry> pool_;
  std::vector<std::shared_ptr<Platform::SceneObject>> made_;
};

// ---- the animations ---------------------------------------------------------------------------

class BaseFlyingPointsAnimation : public BaseAnimation {
 public:
  struct Data {
    Platform::Vector3 worldDropPosition;
    Platform::Handle<Platform::SceneObject> worldDropPositionTransform;
    Platform::Vector3 worldTargetPosition;
    Platform::Handle<Platform::SceneObject> worldTargetPositionTransform;
    // The target as a HUD view reports it (a counter that slides in); used before the two above.
    std::function<Platform::Vector3()> worldTargetPositionProvider;
    float delay = 0;
    std::string type;
    Platform::SceneObject* parent = nullptr;
    std::function<void()> startCallback;
    std::function<void()> collisionCallback;
    std::function<void()> timeoutCallback;
    CurrencyTypes currencyType{};
    int32_t valueFrom = 0;
    int32_t valueTo = 0;

    Platform::Vector3 WorldDropPosition() const;
    Platform::Vector3 WorldTargetPosition() const;
  };

  BaseFlyingPointsAnimation(Data data, Platform::Handle<BaseFlyingPoints> view, RoutineHostHandle host, bool dynamicTarget);
  ~BaseFlyingPointsAnimation() override;
  std::string_view ClassName() const override { return "BaseFlyingPointsAnimation"; }
  void OnInitialStart() override;

  const Data& data() const { return data_; }
  BaseFlyingPoints* view() const { return view_.get(); }

 protected:
  virtual SoundKey spawnSound() const { return SoundKey::StreakCoins; }
  virtual void OnParticleTrigger();
  virtual void OnTargetDestination(bool timeout) = 0;
  virtual void TimeAnimationIsOver() = 0;
  void DestroyParticles();
  void PlayDestinationSound();
  void DoDestroy() override;

  Data data_;
  Platform::Handle<BaseFlyingPoints> view_;
  RoutineHostHandle host_;
  bool destroyParticlesWithAnimation_ = true;
  bool dynamicTarget_;

 private:
  void StartView();
  void Aim();
  void StopListening();
  Platform::Routine Delay();
  Platform::RoutineHandle delayRoutine_;
  Platform::HandlerId labelHandler_ = 0, triggerHandler_ = 0;
};

// Runs its arrival once: at the first arrival, or at the end when none arrived.
class SingleArrivalFlyingAnimation : public BaseFlyingPointsAnimation {
 public:
  using BaseFlyingPointsAnimation::BaseFlyingPointsAnimation;

 protected:
  void OnTargetDestination(bool timeout) override;
  void TimeAnimationIsOver() override { OnTargetDestination(false); }
  virtual void Arrived();
  bool arrived_ = false;
};

// Coins: the coin views are refreshed on arrival.
class FlyingCoinsAnimation : public SingleArrivalFlyingAnimation {
 public:
  FlyingCoinsAnimation(Data data, Platform::Handle<BaseFlyingPoints> view, RoutineHostHandle host, bool dynamicTarget,
                       std::function<void()> updateCoinsView = {})
      : SingleArrivalFlyingAnimation(std::move(data), std::move(view), std::move(host), dynamicTarget),
        updateCoinsView_(std::move(updateCoinsView)) {}
  std::string_view ClassName() const override { return "FlyingCoinsAnimation"; }

 protected:
  void Arrived() override;

 private:
  std::function<void()> updateCoinsView_;
};

class FlyingPointsCoinsAnimation : public SingleArrivalFlyingAnimation {
 public:
  using SingleArrivalFlyingAnimation::SingleArrivalFlyingAnimation;
  std::string_view ClassName() const override { return "FlyingPointsCoinsAnimation"; }
};

class FlyingGamePointsAnimation : public SingleArrivalFlyingAnimation {
 public:
  FlyingGamePointsAnimation(Data data, Platform::Handle<BaseFlyingPoints> view, RoutineHostHandle host)
      : SingleArrivalFlyingAnimation(std::move(data), std::move(view), std::move(host), false) {}
  std::string_view ClassName() const override { return "FlyingGamePointsAnimation"; }
};

// Counts every arrival up to `stars`; the end of the run settles the ones that never came.
class FlyingStarsAnimation : public BaseFlyingPointsAnimation {
 public:
  FlyingStarsAnimation(Data data, int32_t stars, Platform::Handle<BaseFlyingPoints> view, RoutineHostHandle host,
                       bool autoDestroy);
  std::string_view ClassName() const override { return "FlyingStarsAnimation"; }
  void OnInitialStart() override;
  int32_t Arrivals() const { return counter_; }

 protected:
  SoundKey spawnSound() const override { return SoundKey::StreakStar; }
  void OnParticleTrigger() override { OnTargetDestination(false); }
  void OnTargetDestination(bool timeout) override;
  void TimeAnimationIsOver() override;

 private:
  int32_t stars_;
  int32_t counter_ = 0;
  bool autoDestroy_;
};

class LevelMapFlyingpointsAnimation : public BaseFlyingPointsAnimation {
 public:
  // The flight's data, also what the map's star flight step ("FLYING_LEVEL_MAP_STARS") carries.
  struct Data : BaseFlyingPointsAnimation::Data {
    int32_t points = 0;
    std::string templateName;
  };
  // `lockTouch` / `unlockTouch`: the scene lock's touch lock, taken while the points fly.
  LevelMapFlyingpointsAnimation(Data data, Platform::Handle<BaseFlyingPoints> view, RoutineHostHandle host,
                                std::function<void()> lockTouch, std::function<void()> unlockTouch,
                                std::function<void()> onCompleteCallback);
  ~LevelMapFlyingpointsAnimation() override;
  std::string_view ClassName() const override { return "LevelMapFlyingpointsAnimation"; }
  void OnInitialStart() override;
  void Stop() override;
  int32_t Arrivals() const { return counter_; }

 protected:
  SoundKey spawnSound() const override { return SoundKey::StarsSpawn; }
  void OnParticleTrigger() override { OnTargetDestination(false); }
  void OnTargetDestination(bool timeout) override;
  void TimeAnimationIsOver() override;
  void DoDestroy() override;

 private:
  Platform::Routine DestroyParticlesLater();
  void Unlock();
  int32_t points_;
  int32_t counter_ = 0;
  std::function<void()> lockTouch_, unlockTouch_, onCompleteCallback_;
  bool locked_ = false;
  Platform::RoutineHandle later_;
};

}  // namespace Tillbrook::Game
