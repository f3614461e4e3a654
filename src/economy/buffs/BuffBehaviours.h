#pragma once
// What a kind of buff asks of the live-ops event it belongs to, and the rules of each kind: its
// multiplier, when it is available (may be offered) and allowed (counts as running), and when the
// event's start or stop ends it. The events give their state through BuffEventState, so that a
// kind works the same whichever module runs its event.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "data/ProfileSubRecords.h"
#include "economy/buffs/BuffsConfig.h"
#include "platform/engine/Event.h"

namespace Tillbrook::Game {

// The state of the event a kind belongs to. The event raises `StartedOrStopped` when it starts or stops.
class BuffEventState {
 public:
  virtual ~BuffEventState() = default;
  virtual bool IsRunning() const = 0;
  // The battle pass: its premium is owned.
  virtual bool HasPremium() const { return false; }
  // The coin slot: a free spin can be taken now.
  virtual bool HasFreeSpin() const { return false; }
  // The gem hunt: when the running event started (Unix ms).
  virtual int64_t StartTimeMs() const { return 0; }
  Platform::Event<> StartedOrStopped;
};

// An event this build does not run: never running, so its buff is never allowed.
class AbsentBuffEvent final : public BuffEventState {
 public:
  bool IsRunning() const override { return false; }
};

class BaseBuffBehaviour {
 public:
  struct Context {
    std::function<int64_t()> nowMs;
    std::function<std::optional<BuffConfig>()> config;  // the kind's configuration
    std::function<void()> deactivate;                   // ends the kind's buff
  };

  explicit BaseBuffBehaviour(std::shared_ptr<BuffEventState> event) : event_(std::move(event)) {}
  virtual ~BaseBuffBehaviour();
  BaseBuffBehaviour(const BaseBuffBehaviour&) = delete;
  BaseBuffBehaviour& operator=(const BaseBuffBehaviour&) = delete;

  void SetContext(Context context) { context_ = std::move(context); }

  virtual BuffType Type() const = 0;
  virtual float Multiplier() const { return multiplier_; }
  virtual bool IsAllowed() const { return true; }
  // Starts listening to the event (a held buff that is still running at start-up).
  virtual void Init() {}
  virtual void Subscribe() {}
  virtual void Unsubscribe() {}
  virtual bool IsAvailable() const = 0;
  virtual void UpdatePresenters() {}

  void RequestCheck() { CheckRequestedEvent.Invoke(); }
  Platform::Event<> CheckRequestedEvent;

 protected:
  // Listens to the event's start and stop: when it no longer runs the kind's buff ends; then a
  // check is requested.
  void ListenToEvent();
  void StopListening();
  virtual void OnEventStartedOrStopped();
  const std::shared_ptr<BuffEventState>& Event() const { return event_; }
  const Context& context() const { return context_; }
  float multiplier_ = 0;

 private:
  std::shared_ptr<BuffEventState> event_;
  Context context_;
  Platform::HandlerId listener_ = 0;
};

// 1.05 on the coins of a harvest, while the battle pass runs and its premium is owned.
class BattlePassHarvestBuffBehaviour final : public BaseBuffBehaviour {
 public:
  static constexpr float kMultiplier = 1.05f;
  using BaseBuffBehaviour::BaseBuffBehaviour;
  BuffType Type() const override { return BuffType::BattlePassHarvest; }
  float Multiplier() const override { return kMultiplier; }
  bool IsAvailable() const override;
  bool IsAllowed() const override;
  void Init() override;
  void Subscribe() override { ListenToEvent(); }
  void Unsubscribe() override { StopListening(); }
};

// Free spins of the coin slot: no multiplier; allowed while the slot runs and no free spin waits.
class FreeSpinBuffBehaviour final : public BaseBuffBehaviour {
 public:
  using BaseBuffBehaviour::BaseBuffBehaviour;
  BuffType Type() const override { return BuffType::FreeSpins; }
  bool IsAvailable() const override;
  bool IsAllowed() const override;
  void Init() override;
  void Subscribe() override { ListenToEvent(); }
  void Unsubscribe() override { StopListening(); }
};

// Twice the gem hunt's points, inside the configured windows after the hunt's start.
class DoubleGemsBuffBehaviour final : public BaseBuffBehaviour {
 public:
  static constexpr float kMultiplier = 2.0f;
  // `dialogAvailable`: whether the buff's dialog can be shown in this build.
  DoubleGemsBuffBehaviour(std::shared_ptr<BuffEventState> event, std::function<bool()> dialogAvailable)
      : BaseBuffBehaviour(std::move(event)), dialogAvailable_(std::move(dialogAvailable)) {}
  BuffType Type() const override { return BuffType::DoubleGems; }
  float Multiplier() const override { return kMultiplier; }
  bool IsAvailable() const override { return dialogAvailable_ && dialogAvailable_(); }
  bool IsAllowed() const override;
  void Init() override { Subscribe(); }
  void Subscribe() override;
  void Unsubscribe() override { StopListening(); }

 protected:
  // The hunt's windows decide the buff: its start or stop only asks for a check.
  void OnEventStartedOrStopped() override { RequestCheck(); }

 private:
  std::function<bool()> dialogAvailable_;
};

}  // namespace Tillbrook::Game
