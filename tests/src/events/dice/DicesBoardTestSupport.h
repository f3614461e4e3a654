/*
 * Wires a DicesFieldManager to callbacks that a test can inspect, so that whole turns run without
 * waiting for time to pass. Services() lets the manager change the profile's dice record and logs
 * what it sends, and Open() creates and shows it. The actions it adds to the queue reach listeners
 * set up in the constructor, which keep their types, callbacks, steps and dialogs. A turn goes on
 * only when the test calls Play(), or CollectJackpots() for the dialogs.
 */
#pragma once
// A dice board over a real profile and coin ledger, its actions recorded as the main queue hears
// them: the timed callbacks that carry the turn on are kept and run by Play(), as the queue's
// animations would run them.
#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/ActionManager.h"
#include "data/ProfileSubRecords.h"
#include "data/UserProfileData.h"
#include "economy/AccountantManager.h"
#include "events/dice/DicesActionTypes.h"
#include "events/dice/DicesBoard.h"
#include "events/dice/DicesRewardDialogs.h"
#include "liveops/GameEventAction.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneObject.h"
#include "ui/framework/DialogAnimations.h"
#include "ui/views/FXAction.h"
#include "ui/views/TimeIntervalAnimation.h"

namespace Tillbrook::Game::DicesTesting {

struct Sent {
  std::string name;
  std::vector<std::pair<std::string, int64_t>> numbers;
  bool Has(const std::string& key) const {
    for (const auto& [k, v] : numbers)
      if (k == key) return true;
    return false;
  }
  int64_t Of(const std::string& key) const {
    // The first number under the key wins. A missing key gives -1, so Has() is needed where -1
    // could be a real value.
    for (const auto& [k, v] : numbers)
      if (k == key) return v;
    return -1;
  }
};

inline DiceCellReward Cell(int32_t index, DiceCellRewardType type, std::vector<RewardData> rewards) {
  return DiceCellReward{index, type, std::move(rewards)};
}

// Every throw moves `total` cells.
inline std::shared_ptr<DicesConfig> Fixed(int32_t total) {
  auto c = std::make_shared<DicesConfig>();
  c->RollDicePrice = 20;
  c->_pointsPerStep = 10;
  c->betList = {1, 2, 3};
  c->_prizeRollValues.items = {{1, false}};
  // The side must agree with the only total there is: a total of 7 sets the flag to true, a total
  // of 6 to false.
  c->_nonPrizeRoll6PlusValues.items = {{1, total > 6}};
  c->_diceValues.items = {{1, total}};
  return c;
}

// Totals without prize, of both parities and sides, each as likely.
inline std::shared_ptr<DicesConfig> Rules() {
  auto c = std::make_shared<DicesConfig>();
  c->RollDicePrice = 20;
  c->_pointsPerStep = 10;
  c->betList = {1, 2, 3};
  c->_prizeRollValues.items = {{1, false}};
  c->_nonPrizeRoll6PlusValues.items = {{1, false}, {1, true}};
  // The eleven totals cover both sides: 2 to 6 for the false flag above, 7 to 12 for the true one.
  for (int32_t v = 2; v <= 12; ++v) c->_diceValues.items.push_back({1, v});
  return c;
}

// The callbacks below capture this, so a Board must stay where it was built.
struct Board {
  Platform::Engine engine;
  std::shared_ptr<UserProfileData> profile;
  std::shared_ptr<Platform::SceneObject> bank = Platform::SceneObject::Create("Bank");
  AccountantManager* ledger = nullptr;
  ActionManager queue;
  // A fixed seed makes the throws repeat from run to run.
  Platform::RandomGenerator random{17};
  std::shared_ptr<DicesConfig> config = Rules();
  // Kept here and not in the manager, so it carries over when Open() is called again.
  DicesBoardSession session;
  std::set<Knowledge> learned{Knowledge::DICES_TUTORIAL_REWARD};
  std::vector<std::string> types;
  std::deque<std::function<void()>> callbacks;
  std::vector<Sent> sent;
  std::vector<bool> refusals;  // the not-enough reaction's first-time flags
  std::vector<int32_t> gameEvents;
  std::vector<DicesStepData> steps;                // the pointer's steps and their points, in order
  std::vector<ShowDialogAnimation::Data> dialogs;  // the dialogs queued over the board, in order
  int writes = 0;
  int32_t place = 3;
  // Declared last and so destroyed first, while the queue, the profile and the session it was
  // given still exist.
  std::unique_ptr<DicesFieldManager> field;

  explicit Board(std::shared_ptr<UserProfileData> p = nullptr) : profile(p ? std::move(p) : std::make_shared<UserProfileData>()) {
    if (!p) {
      profile->installTime = 1;
      profile->InjectChildData();
    }
    ledger = bank->AddComponent<AccountantManager>();
    ledger->SetProfileSource([this] { return profile; });
    profile->OnUpdated.Add([this](DataItem&) { ++writes; });
    queue.Start(true);
    // Shared by the three listeners below. It copies the callback or dialog data out of the
    // action, so what is kept does not depend on the action living on.
    auto record = [this](const ActionManager::ActionPtr& a) {
      types.push_back(a->Type());
      if (a->Type() == FXAction::TIME_INTERVAL_CALLBACK)
        if (auto* d = a->DataAs<TimeIntervalCallbackAnimation::Data>()) callbacks.push_back(d->callback);
      if (a->Type() == FXAction::SHOW_DIALOG)
        if (auto* d = a->DataAs<ShowDialogAnimation::Data>()) dialogs.push_back(*d);
    };
    queue.AddListenerOfAdding<FXAction>(record);
    queue.AddListenerOfAdding<OverlayAction>(record);
    // The common recorder runs first, so a step's type also lands in types and Count() sees it.
    queue.AddListenerOfAdding<DicesFieldAction>([this, record](const ActionManager::ActionPtr& a) {
      record(a);
      if (a->Type() == DicesActionTypes::DICES_STEP_REWARD)
        if (auto* d = a->DataAs<DicesStepData>()) steps.push_back(*d);
    });
    queue.AddListenerOfAdding<GameEventAction>(
        [this](const ActionManager::ActionPtr& a) { gameEvents.push_back(static_cast<GameEventAction&>(*a).Payload().amount); });
  }
  DicesUserData& Record() { return *profile->DicesUserData; }

  DicesBoardServices Services() {
    DicesBoardServices s;
    s.record = [this] { return profile->DicesUserData.get(); };
    s.eventId = [] { return std::string("dices_1"); };
    s.holdWrites = [this] { profile->HoldNotify(); };
    s.releaseWrites = [this] { profile->ReleaseNotify(); };
    // Each change notifies the record and is logged with its amount, so a test can find it through
    // Last("getTournamentCurrency").
    s.changeCurrency = [this](int32_t v) {
      ChangeDicesTickets(Record(), v);
      Record().Notify();
      sent.push_back({"getTournamentCurrency", {{"amount", v}}});
    };
    s.addPoints = [this](int32_t p) {
      Record().currentCollectedPoints += p;
      Record().Notify();
    };
    s.userPlace = [this] { return place; };
    s.refreshOnlyPlayer = [this] { Record().leaderboardPlace = place; };
    s.isLearned = [this](Knowledge k) { return learned.count(k) > 0; };
    s.learn = [this](Knowledge k) { learned.insert(k); };
    // Only the name and the numbers are kept; the middle argument is dropped.
    s.send = [this](const std::string& name, const auto&, const std::vector<std::pair<std::string, int64_t>>& numbers) {
      sent.push_back({name, numbers});
    };
    s.actions = [this] { return &queue; };
    s.notEnoughTickets = [this](bool first) { refusals.push_back(first); };
    s.rewards = RewardServices{}.WithLedger(ledger);
    s.random = &random;
    s.session = &session;
    return s;
  }
  DicesFieldManager& Open() {
    // On a second call the new manager is built before the old one is destroyed, over the same
    // record, session and config.
    field = std::make_unique<DicesFieldManager>(Services(), config);
    field->Show();
    return *field;
  }
  // Runs the waiting callbacks, and those they queue, in order.
  void Play() {
    while (!callbacks.empty()) {
      // The callback leaves the queue before it runs, and whatever it adds goes to the back. The
      // loop therefore ends only when a callback adds nothing more.
      auto next = std::move(callbacks.front());
      callbacks.pop_front();
      // Calling an empty std::function would throw, so an action without a callback is skipped.
      if (next) next();
    }
  }
  // The player opens and collects each jackpot queued so far, and each goes away.
  void CollectJackpots() {
    // The list is taken over first, so dialogs queued while these are handled wait for the next
    // call.
    auto queued = std::move(dialogs);
    dialogs.clear();
    for (auto& d : queued) {
      // Any other dialog is not answered, but its disappearance is still reported below.
      if (auto jackpot = std::dynamic_pointer_cast<DicesJackpotRewardDialogMediator>(d.mediator)) {
        jackpot->ActionHandler(DicesJackpotRewardDialog::kOpenAction);
        jackpot->ActionHandler(DicesJackpotRewardDialog::kCollectAction);
      }
      if (d.onDisappearCallback) d.onDisappearCallback();
    }
    // Closing a dialog may queue further timed callbacks, and these carry the turn on.
    Play();
  }
  int Count(const std::string& type) const { return static_cast<int>(std::count(types.begin(), types.end(), type)); }
  const Sent* Last(const std::string& name) const {
    // Searched from the back for the newest entry. The pointer leads into sent, so it must not be
    // kept past the next send, which may move the entries.
    for (auto it = sent.rbegin(); it != sent.rend(); ++it)
      if (it->name == name) return &*it;
    return nullptr;
  }
};

}  // namespace Tillbrook::Game::DicesTesting
