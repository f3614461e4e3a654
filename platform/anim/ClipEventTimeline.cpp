/*
 * Reports events one after another through a chain of waits. Start records the start time and
 * calls Next, which starts a routine for one event; when its wait ends, it calls Next again before
 * reporting. The events must come in time order, since each wait begins only when the one before
 * has ended.
 */
#include "platform/anim/ClipEventTimeline.h"

#include "platform/engine/Engine.h"

namespace Platform {
namespace {

Routine WaitThen(std::weak_ptr<ClipEventTimeline> self, double until, std::function<void()> then) {
  const double now = Engine::Current().time().time;
  co_await Seconds{static_cast<float>(until - now)};
  if (self.lock()) then();
}

}  // namespace

std::shared_ptr<ClipEventTimeline> ClipEventTimeline::Start(RoutineHost& host, std::vector<ClipEvent> events,
                                                            EventHandler onEvent) {
  std::shared_ptr<ClipEventTimeline> t(new ClipEventTimeline());
  t->host_ = &host;
  t->events_ = std::move(events);
  t->onEvent_ = std::move(onEvent);
  t->startTime_ = Engine::HasCurrent() ? Engine::Current().time().time : 0;
  t->Next();
  return t;
}

void ClipEventTimeline::AddFinishedListener(FinishedHandler handler) {
  if (handler && !disposed_) finishedHandlers_.push_back(std::move(handler));
}

void ClipEventTimeline::Dispose() {
  disposed_ = true;
  next_ = events_.size();
  onEvent_ = nullptr;
  finishedHandlers_.clear();
}

void ClipEventTimeline::Next() {
  if (disposed_) return;
  if (next_ >= events_.size()) {
    finished_ = true;
    // Works on a copy because a listener may call Dispose or add another listener, which changes
    // the vector during the loop.
    const auto handlers = finishedHandlers_;
    for (const auto& h : handlers) h(*this);
    return;
  }
  const size_t index = next_++;
  // Measured from the start, so frame steps do not add up along the chain.
  const double until = startTime_ + events_[index].time;
  auto keep = shared_from_this();
  host_->Start(WaitThen(weak_from_this(), until,
                        [keep, index] {
                          if (keep->disposed_) return;
                          const ClipEvent e = keep->events_[index];
                          keep->Next();  // the next wait starts (or the timeline finishes) before this report
                          // Checked again because a finished listener run inside Next() may have
                          // disposed the timeline, which clears onEvent_.
                          if (keep->onEvent_) keep->onEvent_(e);
                        }),
               "clip events");
}

}  // namespace Platform
