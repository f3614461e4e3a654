/*
 * Checks the rules of Event: the order of handlers, duplicates, removal, changes made while a
 * raise is running, and lifetimes. Handlers write to a log or count their calls, and the tests
 * compare the result after each Invoke.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Event.h"

using namespace Platform;

namespace {
// Two methods of the same signature let removal be tested by method as well as by object. The log
// is borrowed and must outlive the listener.
struct Listener {
  std::vector<std::string>* log;
  std::string name;
  void OnValue(int v) { log->push_back(name + std::to_string(v)); }
  void Other(int v) { log->push_back(name + "other" + std::to_string(v)); }
};
}  // namespace

TEST(Events, HandlersRunInOrderAddedAndDuplicatesRunTwice) {
  Event<int> e;
  std::vector<std::string> log;
  Listener a{&log, "a"}, b{&log, "b"};
  e.Add(&a, &Listener::OnValue);
  e.Add(&b, &Listener::OnValue);
  e.Add(&a, &Listener::OnValue);
  e.Add([&](int v) { log.push_back("lambda" + std::to_string(v)); });
  e.Invoke(1);
  EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "a1", "lambda1"}));
}

TEST(Events, RemovalByObjectAndMethodTakesTheFirstRegistration) {
  Event<int> e;
  std::vector<std::string> log;
  Listener a{&log, "a"}, b{&log, "b"};
  e.Add(&a, &Listener::OnValue);
  e.Add(&b, &Listener::OnValue);
  e.Add(&a, &Listener::OnValue);
  EXPECT_FALSE(e.Remove(&a, &Listener::Other));  // another operation of the same object is not equal
  EXPECT_TRUE(e.Remove(&a, &Listener::OnValue));
  e.Invoke(2);
  // With the first of a's two registrations gone, b runs ahead of a. Removing the later one would
  // have given a2, b2.
  EXPECT_EQ(log, (std::vector<std::string>{"b2", "a2"}));
  EXPECT_TRUE(e.Remove(&a, &Listener::OnValue));
  EXPECT_FALSE(e.Remove(&a, &Listener::OnValue));
  EXPECT_EQ(e.Count(), 1u);
}

TEST(Events, ARaiseWorksOnASnapshot) {
  Event<> e;
  std::vector<std::string> log;
  // Declared ahead of the first handler, which captures it by reference and reads it only during
  // the raise, when it already holds the id assigned below.
  HandlerId second = 0;
  e.Add([&] {
    log.push_back("first");
    e.Add([&] { log.push_back("added during raise"); });
    e.Remove(second);
  });
  second = e.Add([&] { log.push_back("second"); });
  e.Add([&] { log.push_back("third"); });
  e.Invoke();
  // The added handler waits for the next raise; the removed one is not called after its removal.
  EXPECT_EQ(log, (std::vector<std::string>{"first", "third"}));
  log.clear();
  // The first handler adds one more handler in this raise too, but that one again has to wait, so
  // the text appears once.
  e.Invoke();
  EXPECT_EQ(log, (std::vector<std::string>{"first", "third", "added during raise"}));
}

TEST(Events, AHandlerMayRemoveItselfAndTheEventMayDieInARaise) {
  auto e = std::make_unique<Event<>>();
  int calls = 0;
  HandlerId self = 0;
  self = e->Add([&] {
    ++calls;
    e->Remove(self);
  });
  // Destroys the event from inside its own raise. The walk therefore cannot depend on the event
  // still existing, and the handler after this one brings the count from 1 to 2.
  e->Add([&] { e.reset(); });
  e->Add([&] { ++calls; });  // the snapshot is still walked
  e->Invoke();
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(e, nullptr);
}

TEST(Events, SubscriptionRemovesItsHandlerAndOutlivesTheEvent) {
  int calls = 0;
  // Declared outside the event's scope so that it is still there after the event has been
  // destroyed.
  Subscription outer;
  {
    Event<int> e;
    {
      auto s = e.Subscribe([&](int) { ++calls; });
      e.Invoke(1);
    }
    // The inner subscription has ended with its scope, so this raise leaves the count at 1.
    e.Invoke(1);
    EXPECT_EQ(calls, 1);
    outer = e.Subscribe([&](int) { ++calls; });
    EXPECT_TRUE(outer.Active());
  }
  EXPECT_FALSE(outer.Active());
  outer.Reset();  // the event is gone: nothing to do, no crash
}
