/*
 * Two independent reporters of the frame rate. FpsTracker loops on a timer, reads the shared
 * StatsData figures and passes them as JSON to the inherited Log. SystemLogsTracker works out the
 * rate itself in Update and sends it through SendEvent, which the scene subscription and the
 * period routine both call.
 */
#include "services/SystemLogTrackers.h"

#include <nlohmann/json.hpp>

#include "platform/codec/Json.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "services/Stats.h"

namespace Corvanta::Core::Logs {

FpsTracker::State FpsTracker::Sample() {
  using Corvanta::Core::Stats::StatsData;
  State s;
  s.fps = StatsData::fps.currentFPS;
  s.currentRam = static_cast<float>(StatsData::memoryUsage.allocatedMemory);
  s.maxRam = static_cast<float>(StatsData::memoryUsage.reservedMemory);
  return s;
}

nlohmann::ordered_json FpsTracker::ToJson(const State& s) {
  nlohmann::ordered_json j;
  j["fps"] = Platform::JsonFloat(s.fps);
  j["currentRam"] = Platform::JsonFloat(s.currentRam);
  j["maxRam"] = Platform::JsonFloat(s.maxRam);
  return j;
}

Platform::Routine FpsTracker::Init() {
  StartRoutine(SamplingRoutine(), "FpsTracker.SamplingRoutine");
  // Cached samples are uploaded like every other record, never left behind.
  return BaseLogHandler::Init();
}

Platform::Routine FpsTracker::SamplingRoutine() {
  for (;;) {
    // The interval is read anew each round and waited out before the sample. Zero or less means
    // one sample per frame; that wait also keeps the endless loop from blocking.
    if (interval > 0) {
      co_await Platform::RealSeconds{interval};
    } else {
      co_await Platform::NextFrame{};
    }
    Log(ToJson(Sample()));
  }
}

void SystemLogsTracker::Start() {
  if (!Platform::Engine::HasCurrent()) return;
  auto& scenes = Platform::Engine::Current().Scenes();
  sceneChanged_ = scenes.activeSceneChanged.Subscribe([this](Platform::Scene*, Platform::Scene*) { SendEvent(); });
  routine_ = StartRoutine(PeriodRoutine(), "SystemLogsTracker.PeriodRoutine");
}

void SystemLogsTracker::Update() {
  if (!Platform::Engine::HasCurrent()) return;
  const float dt = Platform::Engine::Current().time().unscaledDeltaTime;
  // A frame of 0.02 s gives 50. A zero delta keeps the previous rate instead of dividing by zero.
  if (dt > 0) fps_ = 1.0f / dt;
}

void SystemLogsTracker::OnDestroy() {
  // Both the routine and the scene handler use `this`, so both end with the component.
  routine_.Stop();
  sceneChanged_.Reset();
}

void SystemLogsTracker::SendEvent() {
  if (send_) send_(Corvanta::Analytics::SystemLogEvent(fps_));
}

Platform::Routine SystemLogsTracker::PeriodRoutine() {
  for (;;) {
    co_await Platform::RealSeconds{period};
    SendEvent();
  }
}

}  // namespace Corvanta::Core::Logs
