/*
 * Turns a clip's timed events into label callbacks, using a coroutine that waits on engine time,
 * not on the clip. Subscribing ends either in a queue that is started straight away or, when no
 * clip is found, in an already disposed one whose completion label has been reported. Run takes
 * tasks from the front one by one; Dispose sets a flag and empties the lists, and Run looks at
 * both after a wait.
 */
#include "round/animation/AnimationEventsQueue.h"

#include "platform/anim/ClipPlayer.h"
#include "platform/engine/Engine.h"
#include "ui/views/EventableAnimation.h"

namespace Tillbrook::Game {

std::string AnimationEventsQueue::LabelOf(int parameter) {
  switch (parameter) {
    case static_cast<int>(LabelsOfAnimation::PREPARING_COMPLETED): return "PREPARING_COMPLETED";
    case static_cast<int>(LabelsOfAnimation::ANIMATION_COMPLETED): return "ANIMATION_COMPLETED";
    default: return std::to_string(parameter);
  }
}

AnimationEventsQueue::AnimationEventsQueue(RoutineHostHandle holder, const std::vector<Platform::ClipEvent>& events,
                                           LabelCallback callback)
    : holder_(std::move(holder)), labelCallback_(std::move(callback)) {
  // The order given here is kept, not sorted: an event listed after a later one gets a negative
  // wait, clamped to zero, and follows right behind it.
  for (const auto& e : events) queue_.push_back(EventTask{e.time, LabelOf(e.intParameter)});
}

AnimationEventsQueue::~AnimationEventsQueue() { routine_.Stop(); }

void AnimationEventsQueue::Start() {
  if (queue_.empty()) {
    Finished();
    return;
  }
  routine_ = StartOnHost(holder_, Run());
}

Platform::Routine AnimationEventsQueue::Run() {
  // Keeps the queue alive across the waits even if the subscriber lets go of it; this needs an
  // owning shared_ptr, which HandleEvents provides.
  const auto self = shared_from_this();
  // Each label is due at its event's time after the start; the waits aim at those instants so
  // that rounding does not pile up from one event to the next.
  const double start = Platform::Engine::HasCurrent() ? Platform::Engine::Current().time().time : 0.0;
  while (!disposed_ && !queue_.empty()) {
    const double now = Platform::Engine::HasCurrent() ? Platform::Engine::Current().time().time : start;
    const double due = start + queue_.front().Time;
    // With start 10 and events at 0.5 and 1.2, a first wake-up at 10.52 makes the second wait
    // 0.68, not 0.7. The subtraction is done in double, so only the small difference is narrowed
    // to float.
    const float wait = static_cast<float>(due - now - 1e-6);
    co_await Platform::Seconds{wait < 0 ? 0.0f : wait};
    // Dispose may have run during the wait and emptied the queue, and front() needs an element.
    if (disposed_ || queue_.empty()) co_return;
    EventTask task = queue_.front();
    queue_.pop_front();
    // The next wait (or the end of the queue) comes before this label, as listeners expect.
    if (queue_.empty()) Finished();
    if (labelCallback_ && !disposed_) {
      // The copy keeps the function alive while it runs, since the handler may call Dispose, which
      // resets the member.
      auto callback = labelCallback_;
      callback(task.Label);
    }
  }
}

void AnimationEventsQueue::Finished() {
  // Iterates over a copy, so a listener may unsubscribe or dispose here; one removed during the
  // raise is still called this time.
  const auto callbacks = finished_;
  for (const auto& [id, cb] : callbacks)
    if (cb) cb(this);
}

uint64_t AnimationEventsQueue::SubscribeOnQueueFinished(FinishedCallback callback) {
  if (!callback) return 0;
  const uint64_t id = nextId_++;
  finished_.emplace_back(id, std::move(callback));
  return id;
}

void AnimationEventsQueue::UnsubscribeOnQueueFinished(uint64_t id) {
  for (auto it = finished_.begin(); it != finished_.end(); ++it)
    if (it->first == id) {
      finished_.erase(it);
      return;
    }
}

void AnimationEventsQueue::Dispose() {
  // The routine is not stopped here: it ends by itself when its current wait is over and it sees
  // the flag.
  disposed_ = true;
  queue_.clear();
  labelCallback_ = nullptr;
  finished_.clear();
}

namespace ViewClipEvents {

namespace {
AnimationEventsQueuePtr CompletedAtOnce(AnimationEventsQueue::LabelCallback& callback) {
  auto empty = std::make_shared<AnimationEventsQueue>(RoutineHostHandle(), std::vector<Platform::ClipEvent>{}, nullptr);
  empty->Dispose();
  // Runs before the caller has received the queue, so a handler cannot count on the caller having
  // stored it yet.
  if (callback) callback(AnimationEventsQueue::LabelOf(static_cast<int>(LabelsOfAnimation::ANIMATION_COMPLETED)));
  return empty;
}
}  // namespace

AnimationEventsQueuePtr HandleEvents(EventableAnimation& view, const std::vector<Platform::ClipEvent>& events,
                                     AnimationEventsQueue::LabelCallback callback) {
  auto queue = std::make_shared<AnimationEventsQueue>(HostOf(&view), events, std::move(callback));
  queue->Start();
  return queue;
}

AnimationEventsQueuePtr Subscribe(EventableAnimation& view, const Platform::ClipAsset& clip,
                                  AnimationEventsQueue::LabelCallback callback) {
  return HandleEvents(view, clip.events(), std::move(callback));
}

AnimationEventsQueuePtr Subscribe(EventableAnimation& view, const std::string& clipName,
                                  AnimationEventsQueue::LabelCallback callback) {
  const auto* events = Platform::ClipPlayer::EventsOf(view.animation(), clipName);
  if (!events) return CompletedAtOnce(callback);
  return HandleEvents(view, *events, std::move(callback));
}

AnimationEventsQueuePtr Subscribe(EventableAnimation& view, AnimationEventsQueue::LabelCallback callback) {
  Platform::ClipPlayer* player = view.animation();
  if (!player || player->defaultClip().empty() || !player->HasClip(player->defaultClip())) return CompletedAtOnce(callback);
  return Subscribe(view, player->defaultClip(), std::move(callback));
}

}  // namespace ViewClipEvents

}  // namespace Tillbrook::Game
