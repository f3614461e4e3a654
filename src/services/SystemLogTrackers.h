#pragma once
// Frame-rate telemetry. FpsTracker reports, every `interval` seconds, the frame rate and the memory
// in use as the stats collector measured them, as system-log records of kind fps. SystemLogsTracker
// sends the "systemLog" analytics event with the last frame's rate at every change of the active
// scene and once a period.
#include <functional>
#include <string>

#include "platform/engine/Event.h"
#include "platform/engine/SceneObject.h"
#include "services/BaseLogHandler.h"
#include "services/analytics/AnalyticsEvent.h"

namespace Corvanta::Core::Logs {

class FpsTracker : public BaseLogHandler {
 public:
  // The payload of a record.
  struct State {
    float fps = 0;
    float currentRam = 0;  // MiB in use
    float maxRam = 0;      // MiB held
  };

  Tillbrook::Game::RequestType eventName() const override { return Tillbrook::Game::RequestType::fps; }
  std::string ClassName() const override { return "FpsTracker"; }
  Platform::Routine Init() override;

  // The figures of the stats collector now.
  static State Sample();
  static nlohmann::ordered_json ToJson(const State& state);

 private:
  Platform::Routine SamplingRoutine();
};

class SystemLogsTracker : public Platform::Component {
 public:
  float period = 60;  // seconds

  // Where the events go.
  void SetSend(std::function<void(const Corvanta::Analytics::HACustomEvent&)> send) { send_ = std::move(send); }
  void Start() override;
  void Update() override;
  std::string ClassName() const override { return "SystemLogsTracker"; }

  float lastFps() const { return fps_; }

 protected:
  void OnDestroy() override;

 private:
  void SendEvent();
  Platform::Routine PeriodRoutine();

  std::function<void(const Corvanta::Analytics::HACustomEvent&)> send_;
  float fps_ = 0;
  Platform::Subscription sceneChanged_;
  Platform::RoutineHandle routine_;
};

}  // namespace Corvanta::Core::Logs
