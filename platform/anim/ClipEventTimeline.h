#pragma once
// Reports a clip's timed events on a clock of its own: each at its clip time measured from the
// moment Start is called (game time), whatever the clip player does afterwards (speed, pauses and
// stops change nothing). The waits run on a routine host, so they end, silently, when the host
// stops its routines (the view is deactivated or destroyed). The finished listeners are called
// after the last wait, just before the last event is reported; a timeline without events finishes
// inside Start.
#include <functional>
#include <memory>
#include <vector>

#include "platform/anim/ClipAsset.h"
#include "platform/engine/Routine.h"

namespace Platform {

class ClipEventTimeline : public std::enable_shared_from_this<ClipEventTimeline> {
 public:
  using EventHandler = std::function<void(const ClipEvent&)>;
  using FinishedHandler = std::function<void(ClipEventTimeline&)>;

  static std::shared_ptr<ClipEventTimeline> Start(RoutineHost& host, std::vector<ClipEvent> events, EventHandler onEvent);

  void AddFinishedListener(FinishedHandler handler);
  // Drops what is left and both kinds of listener; a running wait ends and reports nothing.
  void Dispose();
  bool finished() const { return finished_; }
  size_t remaining() const { return events_.size() - next_; }

 private:
  ClipEventTimeline() = default;
  void Next();
  RoutineHost* host_ = nullptr;
  std::vector<ClipEvent> events_;
  size_t next_ = 0;
  EventHandler onEvent_;
  std::vector<FinishedHandler> finishedHandlers_;
  double startTime_ = 0;
  bool finished_ = false;
  bool disposed_ = false;
};

}  // namespace Platform
