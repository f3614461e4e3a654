/*
 * Checks the action queue: actions are posted, get an id, are handled into a history and reach the
 * listeners of their class. When they are handled depends on the mode: at the next clock tick
 * normally, inside the posting call in fast mode or with the immediate flag, and not at a tick
 * while the queue is stopped. Many tests call Start(true) so that results can be read without
 * stepping a frame. Ids are given at posting, so they follow posting order even where the history
 * does not.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "core/ActionManager.h"
#include "core/TimeManager.h"

using namespace AppTest;
using Tillbrook::Game::ActionCounter;
using Tillbrook::Game::ActionManager;
using Tillbrook::Game::BaseAction;
using Tillbrook::Game::Priority;

namespace {

// CardAction and FxAction are siblings, so a listener or query for one must not pick up the other,
// even when their type strings are equal.
struct CardAction : BaseAction {
  explicit CardAction(std::string t, Priority p = Priority::MAJOR) : BaseAction(std::move(t), p) {}
};
struct FxAction : BaseAction {
  explicit FxAction(std::string t, Priority p = Priority::MINOR) : BaseAction(std::move(t), p) {}
};
// Shows that classes are matched exactly: a CardAction listener does not hear this one, although
// it is a CardAction.
struct DerivedCardAction : CardAction {
  using CardAction::CardAction;
};

std::shared_ptr<CardAction> Card(const std::string& t) { return std::make_shared<CardAction>(t); }
std::shared_ptr<FxAction> Fx(const std::string& t) { return std::make_shared<FxAction>(t); }

// Lists the types in the history from oldest to newest. Actions still waiting in the queue are not
// part of it.
std::vector<std::string> Types(const ActionManager& q) {
  std::vector<std::string> out;
  for (int64_t i = 0; i < q.GetActionsCount(); ++i) out.push_back(q.GetActionAt(i)->type);
  return out;
}

// A queue driven by a time module, as in the game.
struct Queue {
  // Needs a World to exist first. The queue subscribes to the time module on construction, so the
  // module is created before it.
  explicit Queue(World& w) {
    root = Platform::SceneObject::Create("Time");
    time = root->AddComponent<Tillbrook::Game::TimeManager>();
    queue = std::make_unique<ActionManager>(time);
  }
  // Members are destroyed in reverse order, so the queue goes first, while the time module it
  // listens to still exists. The time pointer does not own; the scene object holds the component.
  std::shared_ptr<Platform::SceneObject> root;
  Tillbrook::Game::TimeManager* time;
  std::unique_ptr<ActionManager> queue;
};

}  // namespace

TEST(ActionManager, NormalModeHandlesAtTheNextFrameInPostingOrder) {
  World w;
  Queue q(w);
  std::vector<std::string> heard;
  q.queue->AddListenerOfAdding<CardAction>([&](const BaseAction::ActionPtr& a) { heard.push_back(a->type); });
  q.queue->AddAction(Card("A"));
  q.queue->AddAction(Card("B"));
  // Posting alone neither calls a listener nor fills the history; both happen in the step below.
  EXPECT_TRUE(heard.empty());
  EXPECT_FALSE(q.queue->HasActions());
  w.Step();
  EXPECT_EQ(heard, (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(q.queue->GetActionAt(0)->Id, 0);
  EXPECT_EQ(q.queue->GetActionAt(1)->Id, 1);
}

TEST(ActionManager, NormalModeListenerPostingRunsAfterAllListenersOfTheFirst) {
  World w;
  Queue q(w);
  std::vector<std::string> log;
  q.queue->AddListenerOfAdding<CardAction>([&](const BaseAction::ActionPtr& a) {
    log.push_back("1:" + a->type);
    // B is posted while A is being handled. It waits until both listeners have heard A, yet is
    // still handled in the same step.
    if (a->type == "A") q.queue->AddAction(Card("B"));
  });
  q.queue->AddListenerOfAdding<CardAction>([&](const BaseAction::ActionPtr& a) { log.push_back("2:" + a->type); });
  q.queue->AddAction(Card("A"));
  w.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"1:A", "2:A", "1:B", "2:B"}));
  EXPECT_EQ(Types(*q.queue), (std::vector<std::string>{"A", "B"}));
}

TEST(ActionManager, FastModeIsDepthFirstAndTheHistoryKeepsPostingOrder) {
  World w;
  Queue q(w);
  q.queue->Start(true);
  std::vector<std::string> log;
  q.queue->AddListenerOfAdding<CardAction>([&](const BaseAction::ActionPtr& a) {
    log.push_back("1:" + a->type);
    if (a->type == "A") q.queue->AddAction(Card("B"));
  });
  q.queue->AddListenerOfAdding<CardAction>([&](const BaseAction::ActionPtr& a) { log.push_back("2:" + a->type); });
  // The call handles A at once. Listener 1 hears A and posts B, whose handling runs to its end
  // inside that call, so listener 2 hears B before A. The history still reads A, B, because an
  // action enters it before its listeners are called.
  q.queue->AddAction(Card("A"));
  EXPECT_EQ(log, (std::vector<std::string>{"1:A", "1:B", "2:B", "2:A"}));
  EXPECT_EQ(Types(*q.queue), (std::vector<std::string>{"A", "B"}));
}

TEST(ActionManager, StoppedQueueWaitsAndExecuteImmediateBypassesIt) {
  World w;
  Queue q(w);
  q.queue->Stop();
  // Takes id 0 at posting although it is handled last; "now" takes id 1 and overtakes it through
  // the immediate flag.
  q.queue->AddAction(Card("waits"));
  w.Step();
  EXPECT_FALSE(q.queue->HasActions());
  q.queue->AddAction(Card("now"), true);
  EXPECT_EQ(Types(*q.queue), (std::vector<std::string>{"now"}));
  q.queue->Start(false);
  EXPECT_EQ(q.queue->GetActionsCount(), 1);  // Start does not drain
  w.Step();
  EXPECT_EQ(Types(*q.queue), (std::vector<std::string>{"now", "waits"}));
  // History order and id order may differ.
  EXPECT_EQ(q.queue->GetActionAt(0)->Id, 1);
  EXPECT_EQ(q.queue->GetActionAt(1)->Id, 0);
}

TEST(ActionManager, AddedEventFollowsEveryAdd) {
  World w;
  Queue q(w);
  int added = 0;
  bool handledBeforeEvent = false;
  // The handler records whether the history was already filled, which shows that for an immediate
  // action the event comes after the handling.
  q.queue->AddedEvent.Add([&] {
    ++added;
    handledBeforeEvent = q.queue->HasActions();
  });
  q.queue->AddAction(Card("x"), true);
  EXPECT_EQ(added, 1);
  EXPECT_TRUE(handledBeforeEvent);
  // The event is raised once for each action in the list, at posting and without a step: 1 + 2 =
  // 3.
  q.queue->AddActions({Card("a"), Card("b")}, false);
  EXPECT_EQ(added, 3);
}

TEST(ActionManager, ListenerRemovingItselfLetsTheOthersRun) {
  World w;
  Queue q(w);
  q.queue->Start(true);
  int first = 0, second = 0;
  Tillbrook::Game::ListenerId id = 0;
  // The lambda holds id by reference, because the id is known only after this call returns; it is
  // read when the listener runs. Action 1 reaches both listeners, action 2 only the second.
  id = q.queue->AddListenerOfAdding<CardAction>([&](const BaseAction::ActionPtr&) {
    ++first;
    q.queue->RemoveListenerOfAdding(typeid(CardAction), id);
  });
  q.queue->AddListenerOfAdding<CardAction>([&](const BaseAction::ActionPtr&) { ++second; });
  q.queue->AddAction(Card("1"));
  q.queue->AddAction(Card("2"));
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
}

TEST(ActionManager, ListenersMatchTheExactClassOnly) {
  World w;
  Queue q(w);
  q.queue->Start(true);
  int base = 0, card = 0, fx = 0;
  q.queue->AddListenerOfAdding<BaseAction>([&](const BaseAction::ActionPtr&) { ++base; });
  q.queue->AddListenerOfAdding<CardAction>([&](const BaseAction::ActionPtr&) { ++card; });
  q.queue->AddListenerOfAdding<FxAction>([&](const BaseAction::ActionPtr&) { ++fx; });
  q.queue->AddAction(Card("c"));
  // Heard by nobody: neither the BaseAction nor the CardAction listener matches a class derived
  // from its own, so card stays at 1.
  q.queue->AddAction(std::make_shared<DerivedCardAction>("d"));
  q.queue->AddAction(Fx("f"));
  EXPECT_EQ(base, 0);
  EXPECT_EQ(card, 1);
  EXPECT_EQ(fx, 1);
}

TEST(ActionManager, MethodListenersAreRemovedByNamingThemAgain) {
  struct Owner {
    int heard = 0;
    void On(const BaseAction::ActionPtr&) { ++heard; }
  } owner;
  World w;
  Queue q(w);
  q.queue->Start(true);
  q.queue->AddListenerOfAdding<CardAction>(&owner, &Owner::On);
  q.queue->AddListenerOfAdding<CardAction>(&owner, &Owner::On);
  q.queue->AddAction(Card("a"));
  EXPECT_EQ(owner.heard, 2);  // added twice, called twice
  // Each removal takes away one registration of the object and method pair. Of the two, one is
  // left, so "b" raises the count from 2 to 3; the next removal succeeds and the one after finds
  // nothing.
  EXPECT_TRUE(q.queue->RemoveListenerOfAdding<CardAction>(&owner, &Owner::On));
  q.queue->AddAction(Card("b"));
  EXPECT_EQ(owner.heard, 3);
  EXPECT_TRUE(q.queue->RemoveListenerOfAdding<CardAction>(&owner, &Owner::On));
  EXPECT_FALSE(q.queue->RemoveListenerOfAdding<CardAction>(&owner, &Owner::On));
  // Registrations are kept by action class, so naming the same method under another class finds
  // nothing.
  EXPECT_FALSE(q.queue->RemoveListenerOfAdding<FxAction>(&owner, &Owner::On));
}

TEST(ActionManager, RemoveLastActionCallsRemovalListenersOverACopy) {
  World w;
  Queue q(w);
  q.queue->Start(true);
  std::vector<std::string> log;
  // Declared ahead of the first listener, which captures it by reference and removes the second
  // one by it.
  Tillbrook::Game::ListenerId second = 0;
  q.queue->AddListenerOfRemoving<CardAction>([&](const BaseAction::ActionPtr& a) {
    log.push_back("1:" + a->type);
    // Changing the removal listeners of the class while they are called is safe.
    q.queue->RemoveListenerOfRemoving(typeid(CardAction), second);
    q.queue->AddListenerOfRemoving<CardAction>([&](const BaseAction::ActionPtr& b) { log.push_back("late:" + b->type); });
  });
  second = q.queue->AddListenerOfRemoving<CardAction>([&](const BaseAction::ActionPtr& a) { log.push_back("2:" + a->type); });
  q.queue->AddAction(Card("a"));
  q.queue->AddAction(Card("b"));
  // Removes b. Listener 1 drops listener 2 and adds a late one, but the calls run over the list as
  // it was before, so 2 still hears b and the late one does not.
  q.queue->RemoveLastAction();
  EXPECT_EQ(log, (std::vector<std::string>{"1:b", "2:b"}));
  EXPECT_EQ(Types(*q.queue), (std::vector<std::string>{"a"}));
  // Now the changed list applies: listener 1 and the late one hear a. The further late listener
  // added during this removal is not called for it.
  q.queue->RemoveLastAction();
  EXPECT_EQ(log.back(), "late:a");
  q.queue->RemoveLastAction();  // empty: nothing
  EXPECT_FALSE(q.queue->HasActions());
  // Removing actions does not give their ids back: two were posted, so the next id is 2.
  EXPECT_EQ(q.queue->NextId(), 2);
}

TEST(ActionManager, DropForgetsEverythingButTheIds) {
  World w;
  Queue q(w);
  int heard = 0;
  q.queue->AddListenerOfAdding<CardAction>([&](const BaseAction::ActionPtr&) { ++heard; });
  q.queue->AddAction(Card("a"), true);
  q.queue->AddAction(Card("waiting"));
  // Clears the history, the waiting action and the listeners. The step after it therefore handles
  // nothing, and heard stays at the 1 it got from "a".
  q.queue->Drop();
  w.Step();
  EXPECT_FALSE(q.queue->HasActions());
  auto next = Card("next");
  q.queue->AddAction(next, true);
  // The ids go on: "a" took 0, "waiting" took 1 although it was never handled, so this one gets 2.
  EXPECT_EQ(next->Id, 2);
  EXPECT_EQ(heard, 1);
}

TEST(ActionManager, HistoryQueries) {
  World w;
  Queue q(w);
  q.queue->Start(true);
  // The index is 0 when there is no match, the same as for a match at the start, so only the
  // pointer queries tell the two apart.
  EXPECT_EQ(q.queue->GetIndexLastAction<CardAction>(), 0);
  EXPECT_EQ(q.queue->GetLastAction(), nullptr);
  q.queue->AddAction(Card("c0"));
  q.queue->AddAction(Fx("f1"));
  q.queue->AddAction(Card("c2"));
  q.queue->AddAction(Fx("f3"));
  // An index below zero or past the end gives null.
  EXPECT_EQ(q.queue->GetActionAt(-1), nullptr);
  EXPECT_EQ(q.queue->GetActionAt(4), nullptr);
  EXPECT_EQ(q.queue->GetActionAt(3)->type, "f3");
  EXPECT_EQ(q.queue->GetLastAction<CardAction>()->type, "c2");
  EXPECT_EQ(q.queue->GetLastAction<DerivedCardAction>(), nullptr);
  EXPECT_EQ(q.queue->GetIndexLastAction<CardAction>(), 2);
  EXPECT_EQ(q.queue->GetIndexLastAction<DerivedCardAction>(), 0);
  EXPECT_EQ(q.queue->GetAllActions<FxAction>().size(), 2u);
  // Marks c0 as shown, so the search for the next CardAction from -1 passes over it and finds c2
  // at index 2.
  q.queue->GetActionAt(0)->IsAnimationShown = true;
  EXPECT_EQ(q.queue->GetNextAction<CardAction>(-1)->type, "c2");
  EXPECT_EQ(q.queue->GetIndexNextAction<CardAction>(-1), 2);
  EXPECT_EQ(q.queue->GetIndexNextAction<CardAction>(2), 2);  // none after: `last` itself
  EXPECT_EQ(q.queue->GetNextAction<CardAction>(2), nullptr);
}

TEST(ActionManager, OrderTestOverHistoryAndWaitingQueue) {
  World w;
  Queue q(w);
  q.queue->Stop();
  // Only a pending B.
  q.queue->AddAction(Fx("WAIT_FOR_UI"));
  // True needs a B, but no A: with only B waiting nothing stands against the order. Without a B
  // the answer is false.
  EXPECT_TRUE(q.queue->GetExistActionABeforeBOrder({"SHOW_UI"}, {"WAIT_FOR_UI"}));
  EXPECT_FALSE(q.queue->GetExistActionABeforeBOrder({"SHOW_UI"}, {"NOTHING"}));
  // A pending A with a higher id than B.
  q.queue->AddAction(Fx("SHOW_UI"));
  // A has id 1 and B id 0, so A comes after B and the order does not hold.
  EXPECT_FALSE(q.queue->GetExistActionABeforeBOrder({"SHOW_UI"}, {"WAIT_FOR_UI"}));
  // A with a lower id, already in the history.
  q.queue->Drop();
  q.queue->AddAction(Fx("SHOW_UI"), true);
  q.queue->AddAction(Fx("WAIT_FOR_UI"));
  // Drop kept the ids running, so A has 2 and B has 3. The test compares ids across the history
  // and the waiting queue.
  EXPECT_TRUE(q.queue->GetExistActionABeforeBOrder({"SHOW_UI"}, {"WAIT_FOR_UI"}));
  // An animated A does not count.
  q.queue->GetActionAt(0)->IsAnimationShown = true;
  // With A left out only B remains, the same case as the first check, so the answer is still true.
  EXPECT_TRUE(q.queue->GetExistActionABeforeBOrder({"SHOW_UI"}, {"WAIT_FOR_UI"}));
}

TEST(ActionManager, AddImmediateActionsGoJustAfterTheLastAnimatedOfTheirClass) {
  World w;
  Queue q(w);
  q.queue->Start(true);
  std::vector<std::string> heard;
  q.queue->AddListenerOfAdding<FxAction>([&](const BaseAction::ActionPtr& a) { heard.push_back(a->type); });
  // Nothing animated yet: at the very start.
  q.queue->AddAction(Fx("f0"));
  q.queue->AddAction(Card("c1"));
  // Forgets f0, so that the list below holds only what the insertion itself makes the listener
  // hear.
  heard.clear();
  const int added = static_cast<int>(q.queue->AddedEvent.Count());
  // The actions go straight into the history in the order given, ahead of f0, and their listeners
  // are called at once.
  q.queue->AddImmediateActions({Fx("i0"), Fx("i1")});
  EXPECT_EQ(Types(*q.queue), (std::vector<std::string>{"i0", "i1", "f0", "c1"}));
  EXPECT_EQ(heard, (std::vector<std::string>{"i0", "i1"}));
  EXPECT_EQ(q.queue->GetActionAt(0)->Id, 0);  // they get no id
  EXPECT_EQ(static_cast<int>(q.queue->AddedEvent.Count()), added);
  // After the last animated action of the class.
  q.queue->GetActionAt(2)->IsAnimationShown = true;  // f0
  q.queue->AddImmediateActions({Fx("j")});
  // f0 at index 2 is the last shown FxAction, so j goes in at index 3, before c1. The unshown i0
  // and i1 do not affect the place.
  EXPECT_EQ(Types(*q.queue), (std::vector<std::string>{"i0", "i1", "f0", "j", "c1"}));
  // An empty list does nothing.
  q.queue->AddImmediateActions({});
  EXPECT_EQ(q.queue->GetActionsCount(), 5);
}

TEST(ActionManager, CounterCountsOneTypeAndCountsDownOnRemoval) {
  struct Counting : ActionCounter<CardAction> {
    using ActionCounter::ActionCounter;
    // Counts the calls of the hook, which runs once for each counted action.
    int hooks = 0;
    void OnCountIncrease() override { ++hooks; }
  };
  World w;
  Queue q(w);
  q.queue->Start(true);
  Counting counter(*q.queue, "MOVE_CARD_FROM_DECK_TO_OPEN_DECK");
  q.queue->AddAction(Card("MOVE_CARD_FROM_DECK_TO_OPEN_DECK"));
  q.queue->AddAction(Card("OTHER"));
  q.queue->AddAction(Fx("MOVE_CARD_FROM_DECK_TO_OPEN_DECK"));
  q.queue->AddAction(Card("MOVE_CARD_FROM_DECK_TO_OPEN_DECK"));
  // Both class and type must match: "OTHER" has the wrong type and the FxAction the wrong class,
  // so two of the four count.
  EXPECT_EQ(counter.Count, 2);
  EXPECT_EQ(counter.hooks, 2);
  // The last action is a counted one, so its removal takes the count from 2 to 1.
  q.queue->RemoveLastAction();
  EXPECT_EQ(counter.Count, 1);
  // After this the counter no longer follows the queue: the matching action posted next leaves the
  // count at 1.
  counter.Destroy();
  q.queue->AddAction(Card("MOVE_CARD_FROM_DECK_TO_OPEN_DECK"));
  EXPECT_EQ(counter.Count, 1);
}

TEST(ActionManager, DestroyUnsubscribesFromTheClock) {
  World w;
  Queue q(w);
  EXPECT_EQ(q.time->OnUpdate.Count(), 1u);
  q.queue->Destroy();
  EXPECT_EQ(q.time->OnUpdate.Count(), 0u);
  // The clock ticks on with the queue destroyed but its object still there; the tick must not
  // reach it.
  w.Step();
}

TEST(ActionManager, SubActionsByType) {
  auto a = Card("parent");
  a->AddSubAction(Fx("x"));
  a->AddSubAction(Fx("y"));
  a->AddSubAction(Fx("x"));
  // Sub-actions may share a type. The plural query returns all of them, and an unknown type gives
  // an empty list, not an error.
  EXPECT_EQ(a->GetSubActionsByType("x").size(), 2u);
  EXPECT_EQ(a->GetSubActionByType("y")->type, "y");
  EXPECT_TRUE(a->GetSubActionsByType("z").empty());
  EXPECT_EQ(a->GetActions().size(), 3u);
  // A list handed out stays where it is while other types are asked for, and takes the later
  // sub-actions of its type; a type asked for before it had any is found once it has one.
  const auto& xs = a->GetSubActionsByType("x");
  // Asking for and adding other types must not move the list that xs refers to. By now the parent
  // holds x, y, x, y, v, w at indexes 0 to 5.
  for (const char* other : {"y", "v", "w"}) a->AddSubAction(Fx(other));
  EXPECT_EQ(a->GetSubActionsByType("w").size(), 1u);
  EXPECT_EQ(a->GetSubActionsByType("v").size(), 1u);
  a->AddSubAction(Fx("x"));
  a->AddSubAction(Fx("z"));
  EXPECT_EQ(&xs, &a->GetSubActionsByType("x"));
  // Read through the old reference without asking again: the two first x and the one just added at
  // index 6.
  ASSERT_EQ(xs.size(), 3u);
  EXPECT_EQ(xs.back(), a->GetActions()[6]);
  EXPECT_EQ(a->GetSubActionsByType("y").size(), 2u);
  // "z" was asked for above while it had none; that empty answer must not hide the sub-action
  // added later at index 7.
  EXPECT_EQ(a->GetSubActionByType("z"), a->GetActions()[7]);
  EXPECT_EQ(a->GetSubActionsByType("z").size(), 1u);
}

TEST(ActionManager, AQueueWithoutHistoryStillCallsItsListenersAndLetsTheActionsGo) {
  World w;
  Queue q(w);
  q.queue->Start(true);
  q.queue->KeepHistory(false);
  // Without a history and without a listener, nobody would see an action of this class.
  EXPECT_FALSE(q.queue->Heard(typeid(CardAction)));
  std::vector<std::string> heard;
  const auto id = q.queue->AddListenerOfAdding<CardAction>([&](const BaseAction::ActionPtr& a) { heard.push_back(a->type); });
  EXPECT_TRUE(q.queue->Heard(typeid(CardAction)));
  EXPECT_FALSE(q.queue->Heard(typeid(FxAction)));  // by exact class, as the listeners match
  // The only strong reference outside the queue ends with the lambda, so an expired pointer below
  // proves that the queue did not keep the action.
  std::weak_ptr<CardAction> posted = [&] {
    auto a = Card("A");
    q.queue->AddAction(a);
    return std::weak_ptr<CardAction>(a);
  }();
  q.queue->AddAction(Fx("F"));
  EXPECT_EQ(heard, std::vector<std::string>{"A"});
  EXPECT_TRUE(posted.expired());
  EXPECT_FALSE(q.queue->HasActions());
  EXPECT_EQ(q.queue->NextId(), 2);  // the ids run on as with a history
  q.queue->RemoveListenerOfAdding(typeid(CardAction), id);
  EXPECT_FALSE(q.queue->Heard(typeid(CardAction)));
  q.queue->KeepHistory(true);
  EXPECT_TRUE(q.queue->Heard(typeid(FxAction)));  // a kept history reads every class
}

TEST(ActionManager, AnUnheardActionTakesItsIdAndRaisesTheAddedEvent) {
  World w;
  Queue q(w);
  q.queue->Start(true);
  q.queue->KeepHistory(false);
  int added = 0;
  q.queue->AddedEvent.Add([&] { ++added; });
  q.queue->AddAction(Card("A"), true);
  // Takes only a type and no action object, but uses up id 1 and raises the event like a posted
  // action. C then gets id 2, and the event count reaches 3.
  q.queue->AddUnheard("B");
  auto c = Card("C");
  q.queue->AddAction(c, true);
  EXPECT_EQ(c->Id, 2);  // the id a posted B would have left it
  EXPECT_EQ(q.queue->NextId(), 3);
  EXPECT_EQ(added, 3);
  EXPECT_FALSE(q.queue->HasActions());
  q.queue->Destroy();
  q.queue->AddUnheard("D");  // refused on a destroyed queue, as AddAction is
  EXPECT_EQ(q.queue->NextId(), 3);
}
