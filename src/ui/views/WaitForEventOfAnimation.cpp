#include "ui/views/WaitForEventOfAnimation.h"

#include <algorithm>

namespace Tillbrook::Game {

WaitForEventOfAnimation::WaitForEventOfAnimation(LabelsOfAnimation currentLabel) : label_(currentLabel) {}

WaitForEventOfAnimation::~WaitForEventOfAnimation() { Drop(); }

void WaitForEventOfAnimation::Add(IEventable* content) {
  if (!content) return;
  waiting_.push_back(content);
  Item item;
  item.content = content;
  item.subscription =
      content->onGotEvent().Subscribe([this](IEventable* source, LabelsOfAnimation label) { OnGotEvent(source, label); });
  subscribed_.push_back(std::move(item));
}

void WaitForEventOfAnimation::OnGotEvent(IEventable* source, LabelsOfAnimation label) {
  auto it = std::find(waiting_.begin(), waiting_.end(), source);
  if (it != waiting_.end() && label == label_) waiting_.erase(it);
  // Once nothing is waited for, every later report of a view the gate still hears completes it
  // again (a dialog part that plays its clip a second time).
  if (waiting_.empty()) onCompleted.Invoke();
}

void WaitForEventOfAnimation::Drop() {
  // Only the items still waited for are let go; an item that reported keeps its subscription,
  // which now hears nothing that matters, until the gate goes.
  for (auto& item : subscribed_)
    if (std::find(waiting_.begin(), waiting_.end(), item.content) != waiting_.end()) item.subscription.Reset();
  waiting_.clear();
  onCompleted.Clear();
}

}  // namespace Tillbrook::Game
