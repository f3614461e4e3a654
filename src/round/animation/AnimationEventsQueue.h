#pragma once
// Reports the timed events of a view's clip as label strings, on the queue's own clock from the
// moment of subscribing: each label arrives at its event's time after the subscription, whatever
// the clip itself does (its speed, a pause or a stop change nothing). A missing clip or clip
// player reports "ANIMATION_COMPLETED" at once, so that a caller waiting for it goes on.
//
// The usual pattern of a clip-driven step: play the clip, dispose of the previous subscription,
// subscribe with a handler that acts on "ANIMATION_COMPLETED", keep the returned queue, and
// dispose of it when the step stops or is destroyed.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/ClipAsset.h"
#include "ui/views/AnimationHost.h"

namespace Tillbrook::Game {

class EventableAnimation;

class IAnimationEventsQueue {
 public:
  using FinishedCallback = std::function<void(IAnimationEventsQueue*)>;
  virtual ~IAnimationEventsQueue() = default;
  // Returns an id for UnsubscribeOnQueueFinished; an absent callback is ignored (id 0).
  virtual uint64_t SubscribeOnQueueFinished(FinishedCallback callback) = 0;
  virtual void UnsubscribeOnQueueFinished(uint64_t id) = 0;
  virtual void Dispose() = 0;
};

class AnimationEventsQueue : public IAnimationEventsQueue, public std::enable_shared_from_this<AnimationEventsQueue> {
 public:
  struct EventTask {
    float Time = 0;
    std::string Label;
  };
  using LabelCallback = std::function<void(const std::string&)>;

  // The label text of an event's integer parameter: the label's name, or the number itself.
  static std::string LabelOf(int parameter);

  AnimationEventsQueue(RoutineHostHandle holder, const std::vector<Platform::ClipEvent>& events, LabelCallback callback);
  ~AnimationEventsQueue() override;

  // Runs the queue; started once by HandleEvents.
  void Start();
  uint64_t SubscribeOnQueueFinished(FinishedCallback callback) override;
  void UnsubscribeOnQueueFinished(uint64_t id) override;
  void Dispose() override;

  size_t Remaining() const { return queue_.size(); }

 private:
  Platform::Routine Run();
  void Finished();

  RoutineHostHandle holder_;
  std::deque<EventTask> queue_;
  LabelCallback labelCallback_;
  std::vector<std::pair<uint64_t, FinishedCallback>> finished_;
  uint64_t nextId_ = 1;
  Platform::RoutineHandle routine_;
  bool disposed_ = false;
};

using AnimationEventsQueuePtr = std::shared_ptr<IAnimationEventsQueue>;

// The subscriptions of a view, over its clip player.
namespace ViewClipEvents {
// The events given, with the view as holder of the waits.
AnimationEventsQueuePtr HandleEvents(EventableAnimation& view, const std::vector<Platform::ClipEvent>& events,
                                     AnimationEventsQueue::LabelCallback callback);
AnimationEventsQueuePtr Subscribe(EventableAnimation& view, const Platform::ClipAsset& clip,
                                  AnimationEventsQueue::LabelCallback callback);
// The clip of that name in the view's clip player.
AnimationEventsQueuePtr Subscribe(EventableAnimation& view, const std::string& clipName,
                                  AnimationEventsQueue::LabelCallback callback);
// The clip player's default clip.
AnimationEventsQueuePtr Subscribe(EventableAnimation& view, AnimationEventsQueue::LabelCallback callback);
}  // namespace ViewClipEvents

}  // namespace Tillbrook::Game
