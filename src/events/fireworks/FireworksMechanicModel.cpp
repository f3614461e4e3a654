/*
 * Flies the held fireworks one after another at cards on the field, and holds back the field's
 * actions until they are done. Init collects the selectors and mechanics of the level and fixes
 * the amount. The first deck card, a trigger action or the last awaited lesson then calls
 * TryDropCardByFirework, which picks a card and queues a launch. When the launch animation
 * completes, OnAnimationComplete handles the landing and tries the next firework. Finish gives
 * back the touches, the background and the field; Destroy detaches the two handlers.
 */
#include "events/fireworks/FireworksMechanicModel.h"

#include <algorithm>

#include "core/SceneLockManager.h"
#include "game/cards/CardActionTypes.h"
#include "game/mechanics/BasketMechanic.h"
#include "game/mechanics/BeeMechanic.h"
#include "game/mechanics/BombCardMechanic.h"
#include "game/mechanics/DoorMechanic.h"
#include "game/mechanics/KeylockCardMechanic.h"
#include "game/mechanics/LockMechanic.h"
#include "game/mechanics/MagnetCardMechanic.h"
#include "game/mechanics/MechanicAction.h"
#include "game/mechanics/MultirankCardMechanic.h"
#include "game/mechanics/NetCardMechanic.h"
#include "game/mechanics/OnlysuitCardMechanic.h"
#include "game/table/CardAction.h"
#include "game/table/CardModel.h"
#include "game/table/CardStorage.h"
#include "game/table/GameSessionModel.h"
#include "platform/engine/Log.h"
#include "round/animation/RoundAnimationManagers.h"
#include "round/mechanics/MechanicsManager.h"
#include "round/table/FieldManager.h"

namespace Tillbrook::Game {

namespace {
constexpr const char* kFireworksMechanicModelArea = "[Fireworks]";

struct LearningRow {
  Mechanics kind;
  Knowledge knowledge;
  const char* action;
};
// A kind missing here has no lesson to wait for: RowOf and LearningActionOf give null and
// KnowledgeOf gives Knowledge::NONE.
constexpr LearningRow kLearning[] = {
    {Mechanics::MULTIRANK_CARD, Knowledge::MULTIRANK_CARD_MECHANIC, MechanicActionTypes::HIDE_MULTIRANK_CARD_RULES},
    {Mechanics::BASKET, Knowledge::BASKET_MECHANIC, MechanicActionTypes::HIDE_BASKET_RULES},
    {Mechanics::MAGNET_CARD, Knowledge::MAGNET_CARD_MECHANIC, MechanicActionTypes::HIDE_MAGNET_CARD_RULES},
    {Mechanics::LOCK, Knowledge::LOCK_MECHANIC, MechanicActionTypes::HIDE_LOCK_MECHANIC_RULES},
    {Mechanics::DOOR, Knowledge::DOOR_MECHANIC, MechanicActionTypes::HIDE_DOOR_AND_KEY_MECHANIC_RULES},
    {Mechanics::BEE, Knowledge::BEE_MECHANIC_START, MechanicActionTypes::SHOW_BEE_MECHANIC_RULES},
    {Mechanics::KEYLOCK_CARD, Knowledge::KEYLOCK_KEY_CARD_MECHANIC, MechanicActionTypes::SHOW_LOCK_KEYLOCK_CARD_RULES},
    {Mechanics::ONLYSUIT_CARD, Knowledge::ONLYSUIT_CARD_MECHANIC, MechanicActionTypes::SHOW_ONLYSUIT_CARD_RULES},
    {Mechanics::NET_CARD, Knowledge::NET_CARD, MechanicActionTypes::SHOW_NET_CARD},
    {Mechanics::BOMB_CARD, Knowledge::BOMB_CARD, MechanicActionTypes::SHOW_BOMB_CARD},
};

const LearningRow* RowOf(Mechanics kind) {
  for (const auto& row : kLearning)
    if (row.kind == kind) return &row;
  return nullptr;
}
}  // namespace

const char* FireworksMechanicModel::LearningActionOf(Mechanics kind) {
  const LearningRow* row = RowOf(kind);
  return row ? row->action : nullptr;
}

Knowledge FireworksMechanicModel::KnowledgeOf(Mechanics kind) {
  const LearningRow* row = RowOf(kind);
  return row ? row->knowledge : Knowledge::NONE;
}

FireworksMechanicModel::FireworksMechanicModel(MechanicsManager* mechanicsManager, FireworksRoundWorld world)
    : mechanicsManager_(mechanicsManager), world_(std::move(world)) {
  // The handler is attached before Init, so a step that completes earlier reaches an unbound model
  // and is ignored there. It captures this, which is why Destroy has to remove it.
  if (world_.learningStepCompleted)
    learningHandler_ = world_.learningStepCompleted->Add([this](const std::string& type) { OnLearningAnimationComplete(type); });
}

FireworksMechanicModel::~FireworksMechanicModel() { Destroy(); }

const std::vector<std::string>& FireworksMechanicModel::ActionTypesTriggers() const {
  static const std::vector<std::string> none;
  return none;
}

int32_t FireworksMechanicModel::LevelToSkip() const {
  return world_.learningLevelOf ? world_.learningLevelOf(Mechanics::DOOR) : 0;
}

void FireworksMechanicModel::Init(const MechanicsRoundContext& context) {
  context_ = context;
  bound_ = true;
  const int32_t level = context_.gameSessionModel ? context_.gameSessionModel->localLevelId : 0;
  const int32_t skip = LevelToSkip();
  // Zero stands for no such level. Without the first test, a round without a session, whose level
  // reads as 0, would match and lose its fireworks.
  if (skip > 0 && level == skip) {
    // The door-and-key lesson plays as it is taught: no firework, nothing blocked.
    finished_ = true;
    return;
  }
  if (world_.cardSelectionManager) _cardSelectors = world_.cardSelectionManager->GetCardSelectors(CardSelectorType::Fireworks);
  if (world_.send) {
    Corvanta::Analytics::HACustomEvent e("mechanicActivated");
    e.AddParams("name", "none");
    e.AddParams("index", 0);
    e.AddParams("type", "");
    e.AddParams("repeated", Corvanta::Analytics::AnalyticsValue(false));
    world_.send(e);
  }
  if (mechanicsManager_)
    for (const auto& model : mechanicsManager_->MechanicsModels())
      if (model) _sortedMechanicsSet.insert(model->MechanicsType());
  _sortedMechanicsSet.insert(Mechanics::FIREWORKS);
  // Only-suit cards can lie on the field without a mechanic model of that kind, so the cards
  // themselves are searched; otherwise their selector would not be asked.
  if (context_.cardStorage && !_sortedMechanicsSet.count(Mechanics::ONLYSUIT_CARD)) {
    const CardList& field = context_.cardStorage->GetCards(TypesOfCardPlaces::FIELD);
    if (std::any_of(field.begin(), field.end(),
                    [](const CardPtr& c) { return c && c->Model() && c->Model()->cardType == CARD_TYPE::ONLY_SUIT_CARD; }))
      _sortedMechanicsSet.insert(Mechanics::ONLYSUIT_CARD);
  }
  mechanicsManager_ = nullptr;
  InitLearningHideActions(level);
  if (context_.cardsAnimationManager)
    animationHandler_ = context_.cardsAnimationManager->onNotifierOfAnimationComplete.Add(
        [this](const BaseAction::ActionPtr& action) { OnAnimationComplete(action); });
  fireworksAmount = std::clamp(world_.savedCount ? world_.savedCount() : 0, 0, kMaxFireworks);
  // Stays in force until Finish sets it back to NONE.
  if (context_.fieldManager) context_.fieldManager->BlackListOfActions = TypesOfCardPlaces::ALL;
}

// Lists the steps to wait for: the given lock actions, plus the lesson of the first kind in the
// set if this level teaches it and the player does not know it yet. If BASKET comes first, is
// taught in level 12 and this is level 12, HIDE_BASKET_RULES is added.
void FireworksMechanicModel::InitLearningHideActions(int32_t localLevelId) {
  for (const auto& type : world_.lockActions) _pendingLearningHideActionTypes.push_back(type);
  if (!_sortedMechanicsSet.empty()) {
    const Mechanics first = *_sortedMechanicsSet.begin();
    // The test for a positive level matters because a lookup of 0 means that no level teaches the
    // kind, and level 0 would equal it.
    const bool taughtHere = world_.learningLevelOf && localLevelId > 0 && world_.learningLevelOf(first) == localLevelId;
    const LearningRow* row = RowOf(first);
    if (taughtHere && row && !(world_.knows && world_.knows(row->knowledge)))
      _pendingLearningHideActionTypes.push_back(row->action);
  }
  if (_pendingLearningHideActionTypes.empty()) return;
  if (!world_.learningStepCompleted) {
    // A round that shows no tips cannot complete them: nothing to wait for.
    Platform::Log::Warning(kFireworksMechanicModelArea,
                           "the round has no learning steps to wait for; the fireworks fly at the first draw");
    _pendingLearningHideActionTypes.clear();
    return;
  }
  // This set doubles as a mark for waiting: OnAnimationComplete compares its address and lets the
  // first deck card pass without a launch. TryDropCardByFirework clears it.
  _overridenActionTriggersSet = &ActionTriggersSet::EmptyTriggerSet();
}

// Strikes off one entry per completed step, so a type listed twice has to complete twice. A type
// not listed returns before the empty check; otherwise any later step would start another attempt
// once the list is empty.
void FireworksMechanicModel::OnLearningAnimationComplete(const std::string& type) {
  if (!bound_ || finished_) return;
  const auto it = std::find(_pendingLearningHideActionTypes.begin(), _pendingLearningHideActionTypes.end(), type);
  if (it == _pendingLearningHideActionTypes.end()) return;
  _pendingLearningHideActionTypes.erase(it);
  if (_pendingLearningHideActionTypes.empty()) TryDropCardByFirework();
}

void FireworksMechanicModel::OnAnimationComplete(const std::shared_ptr<BaseAction>& action) {
  if (!bound_ || finished_ || !action) return;
  if (_overridenActionTriggersSet == &ActionTriggersSet::EmptyTriggerSet()) return;
  if (action->type == CardActionTypes::FIRST_TAKE_CARD_FROM_DECK) {
    TryDropCardByFirework();
  } else if (action->type == MechanicActionTypes::FIREWORKS_LAUNCH_TO_CARD) {
    // Landing comes first, because it moves currentFirework on and may open cards that the next
    // choice can aim at.
    if (const auto* launch = action->DataAs<FireworksLaunchActionModel>()) OnFireworkLandedToCard(*launch);
    TryDropCardByFirework();
  }
}

void FireworksMechanicModel::ProcessAction(const std::shared_ptr<BaseAction>& action) {
  if (!bound_ || finished_ || !action) return;
  const ActionTriggersSet& set = _overridenActionTriggersSet ? *_overridenActionTriggersSet : _defaultActionTriggersSet;
  if (std::find(set.ActionTriggers.begin(), set.ActionTriggers.end(), action->type) != set.ActionTriggers.end())
    TryDropCardByFirework();
}

void FireworksMechanicModel::TryDropCardByFirework() {
  if (!bound_ || finished_) return;
  // Has to be cleared before a card is chosen, since the chosen selector may set its own triggers
  // for this launch alone.
  _overridenActionTriggersSet = nullptr;
  if (currentFirework == 0) {
    if (context_.actionManager) {
      FireworksShowBoxData box{fireworksAmount, nullptr};
      // The model outlives the round's queue only with the round torn down: the box then tells nobody.
      box.onShown = [this, alive = std::weak_ptr<const int>(lifetime_)] {
        if (!alive.expired()) OnBoxShown();
      };
      context_.actionManager->AddAction(std::make_shared<CardAction>(nullptr, std::any(std::move(box)),
                                                                     MechanicActionTypes::FIREWORKS_SHOW_BOX, Priority::MAJOR));
    }
    // The table dims under the fireworks until the last has landed.
    if (!fadeHeld_ && world_.fadeBackground) {
      world_.fadeBackground(true, this);
      fadeHeld_ = true;
    }
  }
  // With 2 fireworks, indexes 0 and 1 launch, and the call at index 2 falls through to Finish.
  if (currentFirework < std::min(fireworksAmount, kMaxFireworks)) {
    // The lock may have been given back during the last launch by its selector's triggers, so it
    // is checked anew for each firework.
    if (!touchLocked_)
      if (SceneLockManager* lock = context_.sceneLockManager.get()) {
        lock->LockTouch(this);
        touchLocked_ = true;
      }
    // The index decides which kind of card is tried first, and the other kind is the fallback.
    // Short-circuiting keeps it to one launch per call. If neither finds a card, the remaining
    // fireworks do not fly and the launches are over.
    const bool launched = TargetOf(currentFirework) == FireworksTarget::Mechanic ? TryFindSuitableMechanicCard() || TryRegular()
                                                                                 : TryRegular() || TryFindSuitableMechanicCard();
    if (launched) return;
  }
  Finish();
}

bool FireworksMechanicModel::TryRegular() {
  CardSelectorBase* regular = _cardSelectors.Get(Mechanics::NONE);
  CardPtr card;
  if (!regular || !regular->TryFindSuitableCard(card) || !card) return false;
  DropCardByFirework(card, RemovingBehaviour::Default());
  return true;
}

// Asks the selectors in the order of the set, and the first one that finds a card takes the
// firework; a kind without a selector is passed over.
bool FireworksMechanicModel::TryFindSuitableMechanicCard() {
  for (const Mechanics kind : _sortedMechanicsSet) {
    if (kind == Mechanics::NONE) continue;
    CardSelectorBase* selector = _cardSelectors.Get(kind);
    if (!selector) continue;  // the wild card, the reward card, the patterns, the fireworks
    CardPtr card;
    if (!selector->TryFindSuitableCard(card) || !card) continue;
    // Keep this order: the preparation may change what the selector then reports as its behaviour
    // and triggers.
    selector->PrepareCardForDrop(card);
    const RemovingBehaviour behaviour = selector->GetRemovingBehaviour();
    if (const ActionTriggersSet* own = selector->OverridenActionTypesTriggers()) {
      _overridenActionTriggersSet = own;
      // A selector whose triggers call for the player's touch gets it back here. Clearing
      // touchLocked_ keeps Finish from releasing the lock a second time and lets the next launch
      // take it again.
      if (own->isTouchUnlocked && touchLocked_)
        if (SceneLockManager* lock = context_.sceneLockManager.get()) {
          lock->UnlockTouch(this);
          touchLocked_ = false;
        }
    }
    DropCardByFirework(card, behaviour);
    return true;
  }
  return false;
}

void FireworksMechanicModel::DropCardByFirework(const CardPtr& card, const RemovingBehaviour& behaviour) {
  if (!context_.actionManager) return;
  FireworksLaunchActionModel launch{card, currentFirework, behaviour};
  context_.actionManager->AddAction(
      std::make_shared<CardAction>(card, std::any(launch), MechanicActionTypes::FIREWORKS_LAUNCH_TO_CARD, Priority::MAJOR));
}

void FireworksMechanicModel::OnFireworkLandedToCard(const FireworksLaunchActionModel& launch) {
  // Counted before any early return: a firework is used up even if its card has gone, and the next
  // attempt moves to the next index.
  ++currentFirework;
  const RemovingBehaviour& behaviour = launch.removingBehaviour;
  // The selector's own step (a curtain's, a net's) takes the card: it stays where it is.
  if (behaviour.IsEmpty()) return;
  const CardPtr& card = launch.card;
  if (!card || !card->Model() || !context_.cardStorage) return;
  // The card may have left the field while the firework was in the air; then it is neither removed
  // again nor reported.
  if (!context_.cardStorage->HasCardID(card->Model()->id, TypesOfCardPlaces::FIELD)) return;
  context_.cardStorage->PopCard(card, behaviour.popCardPlace);
  if (world_.send) {
    Corvanta::Analytics::HACustomEvent e("fireworksActivated");
    e.AddParams("type", std::string(CardTypeName(card->Model()->cardType)).c_str());
    world_.send(e);
  }
  // Made ahead of the rest because OpenCards takes it, but added last, after whatever
  // OpenBonusCard puts in the list.
  auto removal = std::make_shared<CardAction>(card, std::any(CardActionData{DropCardReason::Firework, behaviour.popCardPlace}),
                                              behaviour.cardActionType, Priority::MINOR);
  std::vector<BaseAction::ActionPtr> actions;
  if (context_.fieldEditor) {
    const CardList freed = context_.fieldEditor->GetUnlockedCardsByIds(card->Model()->locks, card->Model()->id, Mechanics::NONE);
    const CardList opened = context_.fieldEditor->OpenCards(freed, removal);
    context_.fieldEditor->OpenBonusCard(actions, opened, nullptr);
  }
  actions.push_back(removal);
  if (context_.actionManager) context_.actionManager->AddActions(actions);
}

void FireworksMechanicModel::OnBoxShown() {
  if (!world_.send) return;
  Corvanta::Analytics::HACustomEvent e("fireworksLevelStart");
  e.AddParams("amount", fireworksAmount);
  world_.send(e);
}

// Acts once per dimming: fadeHeld_ is cleared, so a Destroy after Finish does not release the
// background again. It passes the same this as the dimming did, so both calls name one holder.
void FireworksMechanicModel::ReleaseBackground() {
  if (fadeHeld_ && world_.fadeBackground) world_.fadeBackground(false, this);
  fadeHeld_ = false;
}

void FireworksMechanicModel::Finish() {
  if (finished_) return;
  // Set before the releases below, so that anything they trigger finds the model already finished
  // and starts no launch.
  finished_ = true;
  _overridenActionTriggersSet = nullptr;
  ReleaseBackground();
  if (context_.fieldManager) context_.fieldManager->BlackListOfActions = TypesOfCardPlaces::NONE;
  if (touchLocked_)
    if (SceneLockManager* lock = context_.sceneLockManager.get()) lock->UnlockTouch(this);
  touchLocked_ = false;
}

void FireworksMechanicModel::Destroy() {
  // Uses the context, so it comes before Unbind. Zeroing the handler numbers makes a second call,
  // from the destructor, skip the removal.
  if (animationHandler_ && context_.cardsAnimationManager)
    context_.cardsAnimationManager->onNotifierOfAnimationComplete.Remove(animationHandler_);
  animationHandler_ = 0;
  if (learningHandler_ && world_.learningStepCompleted) world_.learningStepCompleted->Remove(learningHandler_);
  learningHandler_ = 0;
  world_.learningStepCompleted = nullptr;
  if (bound_) {
    // A round torn down mid-launch gives its touches back.
    if (touchLocked_)
      if (SceneLockManager* lock = context_.sceneLockManager.get()) lock->UnlockTouch(this);
    touchLocked_ = false;
    ReleaseBackground();
    Unbind(bound_, context_);
  }
  BaseMechanicsModel::Destroy();
}

}  // namespace Tillbrook::Game
