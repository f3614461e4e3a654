/*
 * Measures frame rate and heap use and leaves the results in the static StatsData for others to
 * read. Begin sets the starting point, Update passes each frame's time to Collect, and Collect
 * only counts the frame until the interval has passed, then computes the figures and starts the
 * next interval.
 */
#include "services/Stats.h"

#include <malloc.h>
#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
// The checking allocator's own totals (its runtime exports them).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
extern "C" size_t __sanitizer_get_heap_size();
#endif

#include <algorithm>

#include "platform/engine/Engine.h"
#include "services/DeviceInfo.h"

namespace Corvanta::Core::Stats {
namespace {
constexpr uint64_t kMb = 1024ull * 1024ull;
}

HeapTotals ReadHeapTotals() {
  HeapTotals t;
#if defined(__SANITIZE_ADDRESS__)
  // The checking allocator keeps the heap itself; the system allocator's figures are empty.
  t.allocated = __sanitizer_get_current_allocated_bytes();
  t.reserved = __sanitizer_get_heap_size();
  // The figures are unsigned, so a plain subtraction would wrap to a huge number if allocated were
  // the larger.
  t.unusedReserved = t.reserved > t.allocated ? t.reserved - t.allocated : 0;
#elif defined(__GLIBC__)
  const struct mallinfo2 info = mallinfo2();
  // Large blocks are mapped on their own; they are both held and in use.
  t.allocated = info.uordblks + info.hblkhd;
  t.reserved = info.arena + info.hblkhd;
  t.unusedReserved = info.fordblks;
#endif
  // Where neither branch above is compiled in, all three totals stay 0.
  return t;
}

Platform::Routine StatsCollector::Init() {
  Begin(Platform::Engine::HasCurrent() ? Platform::Engine::Current().time().unscaledTime : 0.0);
  SetIsInitialized(true);
  return {};
}

void StatsCollector::Begin(double now) {
  begun_ = true;
  lastInterval_ = now;
  frames_ = 0;
  framesAvg_ = 0;
  framesAvgTick_ = 0;
  memoryRead_ = false;
  StatsData::memoryInfo.gpuMemory = 0;
  StatsData::memoryInfo.sysMemory = Corvanta::Core::Device::SystemMemoryMb();
}

void StatsCollector::Update() {
  if (begun_ && Platform::Engine::HasCurrent()) Collect(Platform::Engine::Current().time().unscaledTime);
}

void StatsCollector::Collect(double now) {
  frames_ += 1;
  if (!(now > lastInterval_ + updateInterval)) return;
  // The real length of the interval is used, not the nominal one: 20 frames over 0.5 s give 40 FPS
  // and 25 ms per frame.
  const float rate = static_cast<float>(frames_ / (now - lastInterval_));
  framesAvgTick_ += 1;
  framesAvg_ += rate;
  StatsData::fps.time = 1000.0f / std::max(rate, 0.00001f);
  StatsData::fps.currentFPS = rate;
  StatsData::fps.avgFPS = framesAvg_ / framesAvgTick_;
  // The first measurement after Begin reads the memory at once, as lastMemory_ holds no reading's
  // time yet.
  if (!memoryRead_ || !(now < lastMemory_ + memoryInterval)) {
    memoryRead_ = true;
    lastMemory_ = now;
    const HeapTotals heap = ReadHeapTotals();
    StatsData::memoryUsage.allocatedMemory = static_cast<int64_t>(heap.allocated / kMb);
    StatsData::memoryUsage.reservedMemory = static_cast<int64_t>(heap.reserved / kMb);
    StatsData::memoryUsage.unusedReservedMemory = static_cast<int64_t>(heap.unusedReserved / kMb);
  }
  OnCollect();
  frames_ = 0;
  lastInterval_ = now;
}

}  // namespace Corvanta::Core::Stats
