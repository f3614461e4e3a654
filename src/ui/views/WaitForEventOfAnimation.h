#pragma once
// A completion gate: waits until every view added to it has reported the awaited label, then raises
// onCompleted. The gate stays subscribed to views that already reported: once nothing is waited
// for, each later report raises onCompleted again. Drop unsubscribes from those still waited for.
#include <functional>
#include <vector>

#include "platform/engine/Event.h"
#include "ui/views/EventableAnimation.h"

namespace Tillbrook::Game {

class WaitForEventOfAnimation : public IDestroyable {
 public:
  explicit WaitForEventOfAnimation(LabelsOfAnimation currentLabel);
  ~WaitForEventOfAnimation() override;
  WaitForEventOfAnimation(const WaitForEventOfAnimation&) = delete;
  WaitForEventOfAnimation& operator=(const WaitForEventOfAnimation&) = delete;

  Platform::Event<> onCompleted;

  void Add(IEventable* content);
  // Unsubscribes from every item still listed, empties the list and clears onCompleted.
  void Drop();
  void Destroy() override { Drop(); }

  size_t WaitingCount() const { return waiting_.size(); }
  LabelsOfAnimation label() const { return label_; }

 private:
  struct Item {
    IEventable* content;
    Platform::Subscription subscription;
  };
  void OnGotEvent(IEventable* source, LabelsOfAnimation label);

  LabelsOfAnimation label_;
  std::vector<IEventable*> waiting_;
  std::vector<Item> subscribed_;
};

}  // namespace Tillbrook::Game
