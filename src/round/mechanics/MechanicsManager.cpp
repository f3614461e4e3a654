/*
 * Connects the round's mechanic models to the action log, the undo manager, the field cards and
 * the views. CreateMechanics makes the views and picks the model list, and Init then hands each
 * valid model the context and listens to its state, so they must run in that order. After that,
 * added actions go to ProcessAction, undone ones to CheckUndoTrigger, and state changes lock or
 * unlock field cards. Destroy takes all of this apart, and the destructor calls it too.
 */
#include "round/mechanics/MechanicsManager.h"

#include <string>

#include "game/cards/CardActionTypes.h"
#include "game/mechanics/Mechanic.h"
#include "game/mechanics/MechanicAction.h"
#include "game/mechanics/MechanicUtils.h"
#include "game/table/CardAction.h"
#include "game/table/CardModel.h"
#include "game/table/CardStorage.h"
#include "game/table/GameSessionModel.h"
#include "game/table/IUndoManager.h"
#include "platform/engine/Log.h"
#include "round/mechanics/BaseMechanicsView.h"

namespace Tillbrook::Game {

namespace {
constexpr const char* kMechanicsManagerArea = "MechanicsManager:";
// Gives MechanicsModels something lasting to refer to before CreateMechanics and after Destroy,
// when there is no list.
const MechanicsList kNoModels;
}  // namespace

const std::vector<std::string>& WildCardMechanicModel::ActionTypesTriggers() const {
  static const std::vector<std::string> t{CardActionTypes::PREPARING_IS_COMPLETED, CardActionTypes::DROP_CARD_FROM_FIELD,
                                          CardActionTypes::OPEN_CARDS, CardActionTypes::APPEAR_CARDS_PATTERN_ANIMATION_COMPLETE};
  return t;
}

MechanicsManager::MechanicsManager(MechanicsRoundContext context, std::shared_ptr<IMechanicsFactory> mechanicsFactory,
                                   LevelModelPtr levelModel, MechanicsParents parents)
    : context_(std::move(context)),
      mechanicsFactory_(std::move(mechanicsFactory)),
      levelModel_(std::move(levelModel)),
      parents_(parents) {
  // The listeners are registered per action type and capture this, so Destroy has to remove both,
  // under the same types, before the manager goes away.
  if (auto* log = context_.actionManager) {
    cardListener_ = log->AddListenerOfAdding<CardAction>([this](const BaseAction::ActionPtr& a) { OnAddedAction(a); });
    mechanicListener_ = log->AddListenerOfAdding<MechanicAction>([this](const BaseAction::ActionPtr& a) { OnAddedAction(a); });
  }
  if (context_.undoManager)
    undoHandler_ = context_.undoManager->OnUndoAction.Add([this](const BaseAction::ActionPtr& a) { OnUndoAction(a); });
  MechanicUtils::ResetCounters();
}

MechanicsManager::~MechanicsManager() { Destroy(); }

const MechanicsList& MechanicsManager::MechanicsModels() const { return mechanics_ ? *mechanics_ : kNoModels; }

// Views are made only for models already in the list, so the wild card model appended further down
// gets none here. That append waits until the first loop is over, because growing the list during
// the walk would invalidate it.
void MechanicsManager::CreateMechanics() {
  if (destroyed_ || !levelModel_) return;
  views_.clear();
  for (const auto& model : levelModel_->mechanics) {
    if (!model || !model->IsValid() || !mechanicsFactory_) continue;
    BaseMechanicsView* view = mechanicsFactory_->CreateMechanics(model, parents_);
    if (!view) continue;
    const Mechanics kind = view->GetFeatureInfo().MechanicsType;
    if (GetView(kind)) {
      // A round has one view per kind: the first model's view stays, this one goes.
      Platform::Log::Error(kMechanicsManagerArea, "a second " + std::string(MechanicUtils::GetValueName(kind)) + " model (id " +
                                                      std::to_string(model->Id) +
                                                      ") has no view of its own; its view is destroyed");
      view->Destroy();
      Platform::SceneObject::Destroy(&view->gameObject());
      continue;
    }
    // Views start hidden, and views_ keeps a handle instead of a raw pointer, so a view destroyed
    // elsewhere reads as null.
    view->Hide();
    views_.emplace_back(kind, Platform::SceneObject::HandleOf(view));
  }
  for (const auto& card : levelModel_->cards) {
    if (card && card->cardType == CARD_TYPE::WILD_CARD) {
      // The wild card's rules, when this build has them; the plain record reacts to nothing.
      std::shared_ptr<BaseMechanicsModel> wild;
      if (Mechanic::RulesMaker make = Mechanic::RulesOf(Mechanics::WILD_CARD)) wild = make();
      levelModel_->mechanics.push_back(wild ? wild : std::make_shared<WildCardMechanicModel>());
      // One model serves the whole round, however many wild cards the level holds.
      break;
    }
  }
  // The session's level model is the round's; the manager feeds its list, so a model added to it
  // later is fed too.
  listOwner_ =
      context_.gameSessionModel && context_.gameSessionModel->LevelModel ? context_.gameSessionModel->LevelModel : levelModel_;
  // Points at the live list, not a copy; listOwner_ keeps the level model, and so the list, alive
  // for as long as the pointer is used.
  mechanics_ = &listOwner_->mechanics;
}

// The animation manager goes into the context first, as the models receive that context in their
// Init. The walk uses a copy of the list, so a model added during an Init is fed actions later but
// is not initialised by this pass.
void MechanicsManager::Init(std::shared_ptr<CardsAnimationManager> cardsAnimationManager) {
  if (destroyed_) return;
  context_.cardsAnimationManager = std::move(cardsAnimationManager);
  if (!mechanics_) return;
  const MechanicsList models = *mechanics_;
  for (const auto& model : models) {
    if (!model || !model->IsValid()) continue;
    model->Init(context_);
    // Added after the model's Init, so a state change raised inside Init does not reach the field
    // cards through this handler.
    const Platform::HandlerId id = model->OnStateChange.Add(
        [this](bool state, Mechanics kind, int32_t itemId) { OnMechanicsStateChange(state, kind, itemId); });
    stateHandlers_.emplace_back(model, id);
  }
}

std::shared_ptr<BaseMechanicsModel> MechanicsManager::GetMechanicsModel(Mechanics type) const {
  if (!mechanics_) return nullptr;
  for (const auto& model : *mechanics_)
    if (model && model->MechanicsType() == type) return model;
  return nullptr;
}

BaseMechanicsView* MechanicsManager::GetView(Mechanics type) const {
  for (const auto& [kind, view] : views_)
    if (kind == type) return view.get();
  return nullptr;
}

std::vector<BaseMechanicsView*> MechanicsManager::AllViews() const {
  std::vector<BaseMechanicsView*> out;
  for (const auto& [kind, view] : views_)
    if (auto* v = view.get()) out.push_back(v);
  return out;
}

// The counters move before the models run, so a model that reports them sees the current action
// included. They also move when there is no model list.
void MechanicsManager::OnAddedAction(const BaseAction::ActionPtr& action) {
  if (!action || destroyed_) return;
  const std::string& type = action->type;
  if (type == CardActionTypes::DROP_CARD_FROM_FIELD || type == CardActionTypes::DROP_BONUS_CARD_FROM_FIELD)
    ++MechanicUtils::dropCardsCounter;
  else if (type == CardActionTypes::MOVE_CARD_FROM_DECK_TO_OPEN_DECK)
    ++MechanicUtils::tookCardsCounter;
  if (!mechanics_) return;
  // A model may add models or log actions that reach here again; walk a copy.
  const MechanicsList models = *mechanics_;
  for (const auto& model : models)
    if (model) model->ProcessAction(action);
}

void MechanicsManager::OnUndoAction(const BaseAction::ActionPtr& action) {
  if (!action || destroyed_ || !mechanics_) return;
  const MechanicsList models = *mechanics_;
  for (const auto& model : models)
    if (model) model->CheckUndoTrigger(action);
}

// A true state means the item has opened, hence the negation: true unlocks the cards it concerns
// and false locks them again.
void MechanicsManager::OnMechanicsStateChange(bool state, Mechanics mechanics, int32_t mechanicsItemId) {
  if (destroyed_ || !context_.cardStorage) return;
  for (const auto& card : context_.cardStorage->CopyCards(TypesOfCardPlaces::FIELD))
    ProcessCardLockState(card, !state, mechanics, mechanicsItemId);
}

// Take a card whose LockedByFeature is LOCK with id 2. A change of LOCK item 1 leaves its lock
// alone, even though LOCK may be in its list; a change of item 2 applies. A card that merely lists
// BEE follows a BEE change of whatever id. The list is searched to the end before Lock or Unlock
// is called, so it is not altered while being walked.
void MechanicsManager::ProcessCardLockState(const CardPtr& card, bool isLockedOrClose, Mechanics mechanics,
                                            int32_t mechanicsItemId) {
  if (!BaseCard::IsPresent(card) || !card->Model()) return;
  Features& f = card->Model()->features;
  const bool lockedByThisItem = f.LockedByFeature.MechanicsType == mechanics && f.LockedByFeature.Id == mechanicsItemId;
  bool concerned = lockedByThisItem;
  // A card held by one item of this kind (a lock area) answers to that item alone; the kind in its
  // list concerns it only when no item of the kind names it (the bee, nets and sliding patterns).
  const bool namesOtherItem = f.LockedByFeature.MechanicsType == mechanics && !lockedByThisItem;
  if (!concerned && !namesOtherItem)
    for (const Mechanics kind : f.lockedByFeatures)
      if (kind == mechanics) concerned = true;
  if (concerned) {
    if (isLockedOrClose)
      f.Lock(mechanics);
    else
      f.Unlock(mechanics);
  }
  // Closing is separate from locking and needs both kind and id to match; one card can be affected
  // by both in the same call.
  if (f.ClosedByFeature.MechanicsType == mechanics && f.ClosedByFeature.Id == mechanicsItemId)
    f.closedByFeatureState = isLockedOrClose;
}

// Logs one step per view, in the order the views were made. The step's data holds the view's
// handle, not a raw pointer, so whoever unpacks it must ask for the handle type and check it for
// null. The copy keeps the walk valid if logging leads to a change of views_.
void MechanicsManager::QueueViewSteps(const char* type) {
  if (destroyed_ || !context_.actionManager) return;
  const ViewMap views = views_;
  for (const auto& [kind, view] : views)
    context_.actionManager->AddAction(CardAction::WithData(std::any(view), type, Priority::MAJOR));
}

void MechanicsManager::OnCardsPlaced() { QueueViewSteps(CardActionTypes::PREPARE_FIELD_MECHANICS_AFTER_CARDS_PLACED); }

void MechanicsManager::OnStartAnimationCompleted() {
  QueueViewSteps(CardActionTypes::PREPARE_FIELD_MECHANICS_AFTER_START_ANIMATION_COMPLETED);
}

void MechanicsManager::OnGameStart() {
  if (destroyed_ || !mechanics_ || !context_.actionManager) return;
  const MechanicsList models = *mechanics_;
  for (const auto& model : models) {
    if (!model || !model->ExecuteOnGameStart()) continue;
    // Read again for each model, since the step logged before may have changed the field. The card
    // is null when there is no storage.
    CardPtr last = context_.cardStorage ? context_.cardStorage->GetLastCard(TypesOfCardPlaces::FIELD) : nullptr;
    context_.actionManager->AddAction(
        std::make_shared<CardAction>(last, MechanicActionTypes::RUN_MECHANIC_ON_GAME_START, Priority::MAJOR));
  }
}

void MechanicsManager::Destroy() {
  if (destroyed_) return;
  // Set before anything is taken down, so callbacks raised by the teardown return early and a
  // second call does nothing.
  destroyed_ = true;
  for (auto& [weak, id] : stateHandlers_)
    if (auto model = weak.lock()) model->OnStateChange.Remove(id);
  stateHandlers_.clear();
  if (mechanics_) {
    // The copy keeps the models alive and the walk valid while they shut down. Clearing the list
    // afterwards empties the level model's own mechanics, not just this manager's view of them.
    const MechanicsList models = *mechanics_;
    for (const auto& model : models)
      if (model) model->Destroy();
    mechanics_->clear();
  }
  if (auto* log = context_.actionManager) {
    log->RemoveListenerOfAdding(typeid(CardAction), cardListener_);
    log->RemoveListenerOfAdding(typeid(MechanicAction), mechanicListener_);
  }
  if (context_.undoManager) context_.undoManager->OnUndoAction.Remove(undoHandler_);
  for (const auto& [kind, handle] : views_) {
    if (auto* view = handle.get()) {
      view->Destroy();
      Platform::SceneObject::Destroy(&view->gameObject());
    }
  }
  views_.clear();
  mechanics_ = nullptr;
  listOwner_.reset();
  // Reset last, because the removals above still need the action log and the undo manager from it.
  context_ = MechanicsRoundContext{};
}

}  // namespace Tillbrook::Game
