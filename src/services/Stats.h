#pragma once
// The frame rate and the memory figures of the running game, measured once for everyone: the
// frame-rate log of the system log, the "systemLog" event and the developer overlay all read them
// here. The collector counts frames and, every quarter second of real time, turns them into the
// current and the average frame rate. The memory in use is read as often as someone looks at it:
// every quarter second where the developer overlay can show it, otherwise once per record of the
// frame-rate log (asking the allocator walks its whole heap).
#include <cstdint>

#include "core/BaseAppModule.h"

namespace Corvanta::Core::Stats {

struct StatsDataFPS {
  float time = 0;        // milliseconds per frame
  float currentFPS = 0;  // over the last measuring interval
  float avgFPS = 0;      // the mean of every interval's rate since start
};

struct StatsDataMemoryInfo {
  int32_t gpuMemory = 0;  // MB, 0 where the device does not say
  int32_t sysMemory = 0;  // MB
};

struct StatsDataMemoryUsage {
  int64_t allocatedMemory = 0;       // whole MB in use by the program's heap
  int64_t reservedMemory = 0;        // whole MB the heap holds from the system
  int64_t unusedReservedMemory = 0;  // whole MB held but not in use
};

struct StatsDataCameraInfo {
  float position[2] = {0, 0};
  float zoom = 0;  // nothing in the game fills it
};

// The latest figures.
struct StatsData {
  static inline StatsDataFPS fps;
  static inline StatsDataMemoryInfo memoryInfo;
  static inline StatsDataMemoryUsage memoryUsage;
  static inline StatsDataCameraInfo cameraInfo;
};

// The heap's totals in bytes, as the allocator tells them.
struct HeapTotals {
  uint64_t allocated = 0;
  uint64_t reserved = 0;
  uint64_t unusedReserved = 0;
};
HeapTotals ReadHeapTotals();

class StatsCollector : public Corvanta::Core::Structure::BaseAppModule {
 public:
  static constexpr float updateInterval = 0.25f;  // seconds
#ifdef TILLBROOK_DEV_TOOLS
  static constexpr double kMemoryInterval = updateInterval;
#else
  static constexpr double kMemoryInterval = 5.0;  // the frame-rate log's period
#endif
  // Seconds of real time between two readings of the memory in use.
  double memoryInterval = kMemoryInterval;

  Platform::Routine Init() override;
  void Update() override;
  std::string ClassName() const override { return "StatsCollector"; }

  // One frame at `now`, seconds of real time since the application started.
  void Collect(double now);
  // The start of measuring at `now`.
  void Begin(double now);

 protected:
  // After each measurement.
  virtual void OnCollect() {}

 private:
  bool begun_ = false;
  double lastInterval_ = 0;
  bool memoryRead_ = false;
  double lastMemory_ = 0;
  float frames_ = 0;
  float framesAvgTick_ = 0;
  float framesAvg_ = 0;
};

}  // namespace Corvanta::Core::Stats
