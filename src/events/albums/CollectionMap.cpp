/*
 * Puts the album event on the level map: the badge with its count of new cards, and the flows for
 * the introduction, the progress, the ending and newly added packs. The presenters append dialogs,
 * waits and badge actions to an ActionManager queue, and the registrations here turn each badge
 * action into a CollectionBadgeStep. One stage leads to the next through callbacks: a dialog's
 * disappearing or a step's end queues what follows. Those callbacks can outlive the presenter that
 * queued them, so the ones that use a presenter check a shared alive flag first. The manager is
 * held weakly, and its record stays the one source of the count on the badge.
 */
#include "events/albums/CollectionMap.h"

#include <algorithm>

#include "core/ActionKind.h"
#include "core/ActionManager.h"
#include "core/KeepUnit.h"
#include "data/Knowledge.h"
#include "events/albums/AlbumLooks.h"
#include "events/albums/AlbumScreens.h"
#include "events/albums/CollectionConfig.h"
#include "events/albums/CollectionManager.h"
#include "events/albums/PackOpening.h"
#include "liveops/presenters/LiveopsPresentersOrder.h"
#include "map/MapAnimationFactory.h"
#include "map/MapHUD.h"
#include "map/MapSteps.h"
#include "platform/anim/Tweens.h"
#include "platform/engine/Log.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "tutorial/LearningActions.h"
#include "tutorial/Narrative.h"
#include "tutorial/Tips.h"
#include "ui/framework/DialogAnimations.h"
#include "ui/framework/DialogsManager.h"
#include "ui/framework/FrameworkTemplates.h"
#include "ui/framework/UiServices.h"
#include "ui/views/BaseAnimation.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {
namespace {
namespace FT = FrameworkTemplates;
namespace L = AlbumLooks;
using CollectionActions = CollectionActionTypes;
using Platform::SceneObject;
constexpr const char* kCollectionMapArea = "CollectionMap";

// Each kind here is queued as an FXAction and has a MapSteps registration of the same kind below,
// so the two lists have to change together.
const ActionKind kCollectionActionKinds[] = {
    {.type = CollectionActions::COLLECTION_BADGE_APPEAR, .neverUndone = true},
    {.type = CollectionActions::COLLECTION_BADGE_FLYING_CARDS, .neverUndone = true},
    {.type = CollectionActions::COLLECTION_BADGE_FLYING_CARDS_FLY, .neverUndone = true},
    {.type = CollectionActions::COLLECTION_BADGE_PROGRESS, .neverUndone = true},
};
const ActionKindRegistrar kRegisterCollectionActionKinds(kCollectionActionKinds);

// The constant exists only to run the declaration during static initialization, before SlotOf or
// the presenters' registration looks the slot up by the same kSlotName.
[[maybe_unused]] const bool kSlot = [] {
  GUILevelMapHUD::DeclareBadgeSlot<CollectionBadgeContainer>(CollectionBadgeContainer::kSlotName);
  return true;
}();

// Returns at once, since the dialog is only queued. The gone callback runs when the dialog
// disappears, which is where the presenters hang their next stage; null means that nothing follows
// from it.
void QueueDialog(ActionManager& queue, std::shared_ptr<IBaseDialogMediator> mediator, std::function<void()> gone,
                 const char* from) {
  ShowDialogAnimation::Data show;
  show.mediator = std::move(mediator);
  show.onDisappearCallback = std::move(gone);
  show.debugFrom = from;
  queue.AddAction(std::make_shared<FXAction>(std::any(std::move(show)), FXAction::SHOW_DIALOG, Priority::MAJOR));
}

void WaitForUi(ActionManager& queue) {
  queue.AddAction(std::make_shared<FXAction>(std::any(), FXAction::WAIT_FOR_UI, Priority::MAJOR));
}

// One of the badge's steps: it starts its work with its own completion, which then calls the
// action's callback; without a badge shown on the map it completes at once (the callback too).
class CollectionBadgeStep : public BaseAnimation {
 public:
  using Work = std::function<void(CollectionBadgeContainer&, std::function<void()> done)>;
  CollectionBadgeStep(Platform::Handle<CollectionBadgeContainer> slot, std::function<void()> callback, Work work)
      : slot_(std::move(slot)), callback_(std::move(callback)), work_(std::move(work)) {}
  std::string_view ClassName() const override { return "CollectionBadgeStep"; }
  // With the slot gone or hidden there would be nothing to animate and no completion to wait for,
  // so the step ends at once and the chain behind its callback still goes on.
  void OnInitialStart() override {
    CollectionBadgeContainer* slot = slot_.get();
    if (!slot || !slot->gameObject().activeInHierarchy() || !work_) {
      Done();
      return;
    }
    // The work may finish long after this call, from a tween or a routine, when the step itself
    // may be destroyed. The lambda therefore holds the flag weakly and touches the step only while
    // the flag is there and true.
    std::weak_ptr<bool> alive = alive_;
    work_(*slot, [this, alive] {
      if (auto a = alive.lock(); a && *a) Done();
    });
  }
  ~CollectionBadgeStep() override { *alive_ = false; }

 private:
  // Work that reports its end twice has no further effect: the first call sets done_, and later
  // ones return before OnCompleted.
  void Done() {
    if (done_) return;
    done_ = true;
    // The queue may let the step go as it completes: the callback is taken first.
    auto callback = std::move(callback_);
    OnCompleted();
    // Only the local copy is used from here on, no member. What the callback queues, such as the
    // introduction's tip, is added after this step has reported its end.
    if (callback) callback();
  }
  Platform::Handle<CollectionBadgeContainer> slot_;
  std::function<void()> callback_;
  Work work_;
  bool done_ = false;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Without a HUD or a slot the handle is made from nullptr; CollectionBadgeStep then finds no slot
// and completes at once.
Platform::Handle<CollectionBadgeContainer> SlotOf(MapAnimationFactory& f) {
  RadevoLevelMapHUD* hud = f.context().hud.get();
  auto* slot = hud ? GUILevelMapHUD::BadgeSlot<CollectionBadgeContainer>(hud, CollectionBadgeContainer::kSlotName) : nullptr;
  return SceneObject::HandleOf(slot);
}

// An action that is null or carries other data gives an empty callback, which Done skips.
std::function<void()> BadgeCallback(const BaseAction::ActionPtr& action) {
  const auto* data = action ? action->DataAs<CollectionBadgeStepData>() : nullptr;
  return data ? data->OnCompleteCallback : nullptr;
}

const MapSteps::Registration kAppear(CollectionActions::COLLECTION_BADGE_APPEAR, [](MapAnimationFactory& f,
                                                                                    const BaseAction::ActionPtr& action) {
  return std::make_shared<CollectionBadgeStep>(SlotOf(f), BadgeCallback(action),
                                               [](CollectionBadgeContainer& slot, std::function<void()> done) {
                                                 CollectionBadge* badge = slot.CollectionBadgeView();
                                                 if (!badge) return done();
                                                 // The completion travels into the badge's routine,
                                                 // so this step lasts as long as the badge's
                                                 // entrance, and only then does the introduction go
                                                 // on to its tip.
                                                 badge->ShowAppear(std::move(done));
                                               });
});

const MapSteps::Registration kCollectionMapProgress(CollectionActions::COLLECTION_BADGE_PROGRESS,
                                                    [](MapAnimationFactory& f, const BaseAction::ActionPtr& action) {
                                                      return std::make_shared<CollectionBadgeStep>(
                                                          SlotOf(f), BadgeCallback(action),
                                                          [](CollectionBadgeContainer& slot, std::function<void()> done) {
                                                            slot.SetCardsAmountInstant();
                                                            done();
                                                          });
                                                    });

const CollectionFlyingCardsData* FlightOf(const BaseAction::ActionPtr& action) {
  return action ? action->DataAs<CollectionFlyingCardsData>() : nullptr;
}

// The card backs are laid out under the HUD with the badge as their target; the step ends at once.
const MapSteps::Registration kFlyingCards(
    CollectionActions::COLLECTION_BADGE_FLYING_CARDS, [](MapAnimationFactory& f, const BaseAction::ActionPtr& action) {
      const CollectionFlyingCardsData* data = FlightOf(action);
      // The list is asked for when the step is made, not when the action is queued.
      // QueueCardFlight runs before the pack's dialog has shown, when LastShownDupes can still
      // describe the pack before.
      std::vector<bool> dupes = data && data->GetDupesList ? data->GetDupesList() : std::vector<bool>{};
      auto hud = f.context().hud;
      return std::make_shared<CollectionBadgeStep>(
          SlotOf(f), nullptr, [hud, dupes = std::move(dupes)](CollectionBadgeContainer& slot, std::function<void()> done) {
            RadevoLevelMapHUD* h = hud.get();
            if (h) {
              // The number of card backs comes from the duplicates list, one entry per card: five
              // entries with two of them true still lay out five backs.
              FlyingAlbumCards* cards = FlyingAlbumCards::Build(h->gameObject(), static_cast<int32_t>(dupes.size()));
              // Before the badge view exists the cards aim at the slot itself.
              SceneObject* target = slot.CollectionBadgeView() ? &slot.CollectionBadgeView()->gameObject() : &slot.gameObject();
              cards->Init(target, dupes, false);
            }
            done();
          });
    });

const MapSteps::Registration kFly(CollectionActions::COLLECTION_BADGE_FLYING_CARDS_FLY, [](MapAnimationFactory& f,
                                                                                           const BaseAction::ActionPtr& action) {
  const CollectionFlyingCardsData* data = FlightOf(action);
  auto hud = f.context().hud;
  // The name is copied because the work runs later and should not depend on the action's data
  // still being there.
  const std::string name = data ? data->TemplateName : std::string();
  return std::make_shared<CollectionBadgeStep>(
      SlotOf(f), data ? data->OnCompleteCallback : nullptr,
      [hud, name](CollectionBadgeContainer& slot, std::function<void()> done) {
        RadevoLevelMapHUD* h = hud.get();
        FlyingAlbumCards* cards = nullptr;
        // The first set of cards found is taken and gives way to one with the asked name. With
        // sets A and B under the HUD and B's name asked for, B is chosen; if neither name matches,
        // A stays, so a different card count in the name does not stop the flight.
        if (h)
          for (FlyingAlbumCards* c : h->gameObject().GetComponentsInChildren<FlyingAlbumCards>())
            if (!cards || c->gameObject().name() == name) cards = c;
        if (!cards) return done();
        // The slot is captured by handle since it may be destroyed while the cards are in the air.
        // The counter and the bounce are then skipped, but done is still called, or the step would
        // never end.
        cards->ShowFlyAnimation(0, [slot = SceneObject::HandleOf(&slot), done] {
          if (CollectionBadgeContainer* s = slot.get()) {
            s->SetCardsAmountInstant();
            if (CollectionBadge* badge = s->CollectionBadgeView()) badge->ShowReactToCard();
          }
          done();
        });
      });
});

}  // namespace

// Counts the Pending cards over all albums: two in one album and one in another give 3. Applied
// cards do not count, and a duplicate adds nothing because AddCard changes only a card that is
// None. Without a record the count is 0.
int32_t NewCardsCount(const CollectionManager& albums) {
  const CollectionUserData* record = albums.Record();
  if (!record) return 0;
  int32_t n = 0;
  for (const AlbumData& a : record->Albums)
    n += static_cast<int32_t>(std::count(a.Cards.begin(), a.Cards.end(), AlbumCardStatus::Pending));
  return n;
}

// Queues two actions with a wait between them: one lays the card backs out, the other flies them
// to the badge. The cards argument only goes into the name that the second uses to find the first
// one's object (5 gives "FlyingAlbumCards_5"); it does not set how many are drawn.
void QueueCardFlight(ActionManager& queue, const std::shared_ptr<CollectionManager>& albums, int32_t cards,
                     std::function<void()> completed, bool flyAsMajor) {
  CollectionFlyingCardsData data;
  data.TemplateName = "FlyingAlbumCards_" + std::to_string(cards);
  // Queued actions hold the manager weakly, so a waiting flight does not keep it alive; once it is
  // gone the list is empty.
  std::weak_ptr<CollectionManager> weak = albums;
  data.GetDupesList = [weak] {
    const auto a = weak.lock();
    return a ? a->LastShownDupes : std::vector<bool>{};
  };
  // The copy is made before the completion is set, so only the fly action carries it and it cannot
  // be tied to the laying out.
  CollectionFlyingCardsData make = data;
  queue.AddAction(
      std::make_shared<FXAction>(std::any(std::move(make)), CollectionActions::COLLECTION_BADGE_FLYING_CARDS, Priority::MAJOR));
  WaitForUi(queue);
  data.OnCompleteCallback = std::move(completed);
  // The pack presenter asks for MAJOR, as its completion carries the chain on to the next pack;
  // the introduction asks for MINOR and passes no completion.
  queue.AddAction(std::make_shared<FXAction>(std::any(std::move(data)), CollectionActions::COLLECTION_BADGE_FLYING_CARDS_FLY,
                                             flyAsMajor ? Priority::MAJOR : Priority::MINOR));
}

// ---- the badge ----

std::shared_ptr<SceneObject> CollectionBadge::Build(SceneObject* parent) {
  auto root = FT::Ui(parent, "CollectionBadge");
  FT::Place(*root, 0, 0, 120, 120);
  auto* badge = root->AddComponent<CollectionBadge>();
  auto* plate = FT::Shape(*root, {0.98f, 0.9f, 0.62f, 1}, 24);
  plate->SetOutline(4, L::kWood);
  auto* button = root->AddComponent<Platform::Button>();
  button->SetTargetGraphic(plate);
  // The tap goes to the container found among the parents, not straight to the manager, because
  // the container is what refuses taps while the tip shows.
  button->onClick.Add([h = SceneObject::HandleOf(badge)] {
    CollectionBadge* b = h.get();
    if (auto* slot = b ? b->gameObject().GetComponentInParent<CollectionBadgeContainer>() : nullptr) slot->OnClick();
  });
  // An open album: two pages with a card on each.
  auto book = L::Plate(*root, "Book", 0, 14, 84, 58, {0.45f, 0.3f, 0.15f, 1}, 8);
  L::Plate(*book, "Left", -20, 0, 34, 48, {0.3f, 0.55f, 0.25f, 1}, 5);
  L::Plate(*book, "Right", 20, 0, 34, 48, {0.93f, 0.7f, 0.3f, 1}, 5);
  auto time = FT::Ui(root.get(), "Time");
  FT::Place(*time, 0, -40, 104, 30);
  auto* timeLabel = FT::Label(*time, "", 22, {0.35f, 0.26f, 0.12f, 1}, true);
  // One line, drawn smaller where a language's days and hours are longer ("27 д 8 ч" wrapped its
  // hours under the badge's foot).
  timeLabel->SetWrap(false);
  timeLabel->SetShrinkToFit(true);
  timeLabel->SetRaycastTarget(false);
  badge->timeLabel = SceneObject::HandleOf(timeLabel);
  auto counter = L::Plate(*root, "CardsCounter", 46, 46, 46, 46, {0.9f, 0.25f, 0.2f, 1}, 23);
  if (auto* image = counter->GetComponent<Platform::Image>()) image->SetOutline(3, {1, 1, 1, 1});
  badge->_cardsCountText = SceneObject::HandleOf(L::Label(*counter, "Count", 0, 0, 42, 40, 26, {1, 1, 1, 1}));
  badge->_cardsCounter = counter->handle();
  // Stays hidden until SetCounterInstant is given a positive amount.
  counter->SetActive(false);
  return root;
}

// Zero hides the red counter instead of showing "0"; the text is set either way, so it is right
// when the counter comes back.
void CollectionBadge::SetCounterInstant(int32_t amount) {
  shown_ = amount;
  if (SceneObject* c = _cardsCounter.get()) c->SetActive(amount > 0);
  if (Platform::TextLabel* t = _cardsCountText.get()) t->SetText(std::to_string(amount));
}

void CollectionBadge::ShowReactToCard() {
  SceneObject& o = gameObject();
  // The scale jumps to 1.2 and eases back to 1, dipping slightly below it on the way because of
  // OutBack. It is set outright, so a card landing during an earlier bounce starts again from 1.2.
  o.transform().SetLocalScale({1.2f, 1.2f, 1});
  Platform::Tweens::Scale(o, 1.f, 0.25f).SetEase(Platform::Ease::OutBack);
}

void CollectionBadge::ShowAppear(std::function<void()> callback) {
  // Held hidden for the introduction until now.
  gameObject().SetActive(true);
  // The badge has just been activated, so this is false only when a parent is hidden. The callback
  // still has to come, since the appear step waits for it.
  if (!gameObject().activeInHierarchy()) {
    if (callback) callback();
    return;
  }
  StartRoutine(Appear(std::move(callback)), "CollectionBadge.Appear");
}

// The callback is taken by value because the routine is suspended while its caller returns; a
// reference would dangle.
Platform::Routine CollectionBadge::Appear(std::function<void()> callback) {
  SceneObject& o = gameObject();
  o.transform().SetLocalScale({0.1f, 0.1f, 1});
  Platform::Tweens::Scale(o, 1.f, 0.45f).SetEase(Platform::Ease::OutBack);
  // Slightly longer than the 0.45 s tween, so the callback comes about 0.05 s after the badge has
  // reached full size.
  co_await Platform::Seconds{0.5f};
  if (callback) callback();
}

// The manager is stored before the base Init because InitBadge reads it and leaves without setting
// the counter when it is not there.
void CollectionBadgeContainer::Init(const std::shared_ptr<CollectionManager>& manager, TimeManager* timeManager) {
  manager_ = manager;
  const std::string name = manager ? manager->GetBadgeTemplateName() : std::string();
  // Init may run again on the same container; a name already registered keeps its builder, and an
  // empty name registers nothing.
  if (!name.empty() && !badges_.Has(name))
    badges_.Register(name, [](SceneObject* parent) { return CollectionBadge::Build(parent); });
  BaseCalendarEventBadgeContainer::Init(manager, timeManager, &badges_);
}

CollectionBadge* CollectionBadgeContainer::CollectionBadgeView() const { return dynamic_cast<CollectionBadge*>(Badge()); }

void CollectionBadgeContainer::InitBadge() {
  if (SceneObject* content = content_.get()) content->SetActive(true);
  BaseCalendarEventBadgeContainer::InitBadge();
  const auto m = manager_.lock();
  CollectionBadge* badge = CollectionBadgeView();
  if (!badge || !m) return;
  // The introduction brings the badge in itself.
  if (m->NeedToShowStartingFlow()) badge->gameObject().SetActive(false);
  badge->SetCounterInstant(NewCardsCount(*m));
}

// The tip points at the badge's own object, so the badge has to stay while the flag is set. The
// request is simply dropped; nothing is remembered here to hide it afterwards.
void CollectionBadgeContainer::Hide() {
  if (isWaitingFtue_) return;
  BaseCalendarEventBadgeContainer::Hide();
}

void CollectionBadgeContainer::OnClick() {
  if (isWaitingFtue_) return;
  BaseCalendarEventBadgeContainer::OnClick();
}

void CollectionBadgeContainer::SetCardsAmountInstant() {
  const auto m = manager_.lock();
  if (CollectionBadge* badge = CollectionBadgeView(); badge && m) badge->SetCounterInstant(NewCardsCount(*m));
}

// ---- the progress ----

CollectionProgressPresenter::CollectionProgressPresenter(const std::shared_ptr<CollectionManager>& manager,
                                                         CollectionBadgeContainer* slot)
    : BaseEventProgressPresenter(manager, slot,
                                 [weak = std::weak_ptr<CollectionManager>(manager)]() -> std::shared_ptr<IBaseDialogMediator> {
                                   const auto m = weak.lock();
                                   return m ? AlbumScreens::Collection(m, true) : nullptr;
                                 }),
      albums_(manager) {}

void CollectionProgressPresenter::Show() {
  const auto albums = albums_.lock();
  ActionManager* queue = UiServices::mainActionManager.get();
  if (!albums || !queue) return BaseEventProgressPresenter::Show();
  // The album whose prize waits first, then the collection.
  if (albums->HasAnyPendingAlbum()) {
    // The index is asked for only once HasAnyPendingAlbum has said there is one. The member keeps
    // the mediator after this call returns.
    album_ = AlbumScreens::Album(albums, albums->GetFirstPendingAlbum(), true);
    QueueDialog(*queue, album_, nullptr, "CollectionProgressPresenter");
  }
  // Called after the album's dialog has been queued, because the order of queueing decides that
  // the collection comes second.
  BaseEventProgressPresenter::Show();
}

void CollectionProgressPresenter::Complete() {
  // The dialogs may have turned pending cards into applied ones, so the counter is read from the
  // record again before the flow ends.
  if (auto* slot = dynamic_cast<CollectionBadgeContainer*>(BadgeContainer())) slot->SetCardsAmountInstant();
  BaseEventProgressPresenter::Complete();
}

// ---- the introduction ----

CollectionStartingPresenter::CollectionStartingPresenter(const std::shared_ptr<CollectionManager>& manager,
                                                         CollectionBadgeContainer* slot)
    : BaseEventStartingPresenter(manager, slot,
                                 [weak = std::weak_ptr<CollectionManager>(manager)]() -> std::shared_ptr<IBaseDialogMediator> {
                                   const auto m = weak.lock();
                                   return m ? AlbumScreens::Collection(m, true) : nullptr;
                                 }),
      albums_(manager) {}

CollectionStartingPresenter::~CollectionStartingPresenter() { *alive_ = false; }

CollectionBadgeContainer* CollectionStartingPresenter::Slot() const {
  return dynamic_cast<CollectionBadgeContainer*>(BadgeContainer());
}

// Each stage asks for its own Knowledge, so an interrupted introduction resumes instead of
// starting over. If the run stopped after the free pack was added but before its dialog closed,
// COLLECTION_FTUE_PACK is known and COLLECTION_FTUE_PACK_DIALOG is not: the story is told again,
// no second pack is given, and the waiting pack is shown.
void CollectionStartingPresenter::Show() {
  const auto albums = albums_.lock();
  ActionManager* queue = UiServices::mainActionManager.get();
  if (!albums || !queue) return Complete();
  std::weak_ptr<CollectionManager> weak = albums;
  const auto learn = [weak](Knowledge k) {
    if (const auto a = weak.lock()) a->KnowledgeWasGot(k);
  };
  WaitForUi(*queue);
  if (!albums->HasKnowledge(Knowledge::COLLECTION_FTUE_PACK_DIALOG)) {
    NarrativeStory story;
    // A configured story without any lines counts as none, and the built-in three keys are used
    // without setting a speaker.
    if (const auto config = albums->Story(); config && !config->LocalizationKeys.empty()) {
      story.speakerName = config->SpeakerName;
      story.localizationKeys = config->LocalizationKeys;
    } else {
      story.localizationKeys = {"collection_ftue_1", "collection_ftue_2", "collection_ftue_3"};
    }
    ShowNarrative(queue, std::move(story), {}, nullptr);
  }
  if (!albums->HasKnowledge(Knowledge::COLLECTION_FTUE_PACK)) {
    // AddPack does not raise OnPackAdded, unlike the variants that try to show. The introduction
    // queues this pack's dialog itself, so AlbumPackPresenter must not be woken for it.
    albums->AddPack(STARTING_PACK_INDEX, "collectionFtue");
    learn(Knowledge::COLLECTION_FTUE_PACK);
  }
  if (!albums->HasKnowledge(Knowledge::COLLECTION_FTUE_PACK_DIALOG)) {
    // Nothing is waiting, so there is no pack to show; the stage is marked learned, or it would
    // come up again at each start.
    if (albums->PendingPacks().empty()) {
      learn(Knowledge::COLLECTION_FTUE_PACK_DIALOG);
    } else {
      const int32_t cards = albums->Balance() ? albums->Balance()->CardsInPack(albums->PendingPacks().front()) : 0;
      auto pack = AlbumScreens::Pack(albums, nullptr);
      shown_.push_back(pack);
      QueueDialog(
          *queue, pack, [learn] { learn(Knowledge::COLLECTION_FTUE_PACK_DIALOG); }, "CollectionStartingPresenter");
      QueueCardFlight(*queue, albums, cards, nullptr, false);
    }
  }
  // The badge comes (or, already known, its counter is set); the tip follows it on the tips' own
  // queue, and the album and the collection follow the tip: each is queued when the one before is
  // over, since the tips and the dialogs wait on different queues.
  std::weak_ptr<bool> alive = alive_;
  CollectionBadgeStepData appear;
  // Both branches below queue this same callback, so the tip follows whether the badge pops in or
  // only has its counter set. The known flag is read now, at queueing, and decides whether the
  // badge still has to be marked as learned.
  appear.OnCompleteCallback = [this, alive, learn, known = albums->HasKnowledge(Knowledge::COLLECTION_BADGE)] {
    if (auto a = alive.lock(); !a || !*a) return;
    if (!known) learn(Knowledge::COLLECTION_BADGE);
    QueueTip();
  };
  if (!albums->HasKnowledge(Knowledge::COLLECTION_BADGE)) {
    WaitForUi(*queue);
    queue->AddAction(
        std::make_shared<FXAction>(std::any(std::move(appear)), CollectionActions::COLLECTION_BADGE_APPEAR, Priority::MAJOR));
  } else {
    queue->AddAction(
        std::make_shared<FXAction>(std::any(std::move(appear)), CollectionActions::COLLECTION_BADGE_PROGRESS, Priority::MAJOR));
  }
}

void CollectionStartingPresenter::QueueTip() {
  const auto albums = albums_.lock();
  ActionManager* queue = UiServices::mainActionManager.get();
  if (!albums || !queue) return Complete();
  std::weak_ptr<CollectionManager> weak = albums;
  // The badge ignores taps and hides while its tip shows.
  if (CollectionBadgeContainer* slot = Slot()) slot->SetWaitingFtue(true);
  tipShowing_ = true;
  ShowTipToTargetData tip;
  tip.tipByKnowledge = Knowledge::COLLECTION_SPOTLIGHT_ON_WIDGET;
  tip.offsetX = 0.1f;
  // The target is worked out when the hint is asked for, through a handle, because the badge may
  // have gone or a dialog may have opened since the tip was queued.
  tip.GetHintData = [slot = badgeContainer_](const std::string&) {
    auto* s = dynamic_cast<CollectionBadgeContainer*>(slot.get());
    CollectionBadge* badge = s ? s->CollectionBadgeView() : nullptr;
    if (!badge || !badge->gameObject().activeInHierarchy()) return HintData{};
    // A dialog opened meanwhile (a purchase's gift) keeps the map's taps: the tip is not laid over it.
    if (DialogsManager* dialogs = UiServices::dialogsManager.get(); dialogs && dialogs->GetCurrentDialog()) return HintData{};
    return HintData{TipTemplates::kCollectionBadgeHint, badge->gameObject().handle(), "collection_badge_hint"};
  };
  tip.callback = [weak](Knowledge k) {
    if (const auto a = weak.lock()) a->KnowledgeWasGot(k);
  };
  std::weak_ptr<bool> alive = alive_;
  // Taps and hiding are released before the dialogs are queued, so the badge works normally again
  // from the moment the tip ends.
  tip.EndedCallback = [this, alive] {
    if (auto a = alive.lock(); !a || !*a) return;
    tipShowing_ = false;
    if (CollectionBadgeContainer* slot = Slot()) slot->SetWaitingFtue(false);
    QueueDialogs();
  };
  queue->AddAction(std::make_shared<LearningActions>(std::move(tip), Knowledge::COLLECTION_SPOTLIGHT_ON_WIDGET,
                                                     LearningActionTypes::SHOW_TOURNAMENT_BADGE_HINT, Priority::MAJOR));
}

void CollectionStartingPresenter::QueueDialogs() {
  const auto albums = albums_.lock();
  ActionManager* queue = UiServices::mainActionManager.get();
  if (!albums || !queue) return Complete();
  // The first album, index 0, is skipped only when both its lessons are known; a player who has
  // seen the album but not its reward gets it again. The collection below is queued in either
  // case.
  if (!albums->HasKnowledge(Knowledge::COLLECTION_ALBUM) || !albums->HasKnowledge(Knowledge::COLLECTION_ALBUM_REWARD)) {
    auto album = AlbumScreens::Album(albums, 0, true);
    shown_.push_back(album);
    QueueDialog(*queue, album, nullptr, "CollectionStartingPresenter");
  }
  // The collection last; its going completes the introduction.
  auto collection = AlbumScreens::Collection(albums, true);
  shown_.push_back(collection);
  std::weak_ptr<bool> alive = alive_;
  QueueDialog(
      *queue, collection,
      [this, alive] {
        if (auto a = alive.lock(); a && *a) Complete();
      },
      "CollectionStartingPresenter");
}

// Early exits without a manager or a queue end here too, as does the closing of the collection
// dialog. The waiting flag is therefore cleared here as well as in the tip's end, so the badge is
// not left refusing taps.
void CollectionStartingPresenter::Complete() {
  const auto albums = albums_.lock();
  if (CollectionBadgeContainer* slot = Slot()) {
    slot->SetWaitingFtue(false);
    slot->SetCardsAmountInstant();
  }
  if (albums) albums->KnowledgeWasGot(Knowledge::COLLECTION_FTUE_END);
  BaseEventStartingPresenter::Complete();
}

// ---- the ending ----

CollectionEndingPresenter::CollectionEndingPresenter(const std::shared_ptr<CollectionManager>& manager,
                                                     CollectionBadgeContainer* slot)
    : BaseEventEndingPresenter(manager, slot,
                               [weak = std::weak_ptr<CollectionManager>(manager)]() -> std::shared_ptr<IBaseDialogMediator> {
                                 const auto m = weak.lock();
                                 return m ? AlbumScreens::Collection(m, true) : nullptr;
                               }) {}

// ---- the packs ----

AlbumPackPresenter::AlbumPackPresenter(const std::shared_ptr<CollectionManager>& manager, CollectionBadgeContainer* slot,
                                       ActionManager* queue)
    : albums_(manager), slot_(SceneObject::HandleOf(slot)), queue_(queue) {
  // The handler holds a bare this, so it has to be removed before the presenter dies; packAdded_
  // is the token for that, and 0 means not subscribed.
  if (manager) packAdded_ = manager->OnPackAdded.Add([this] { TryShow(); });
}

// Two ways back into the presenter are closed: the flag stops callbacks still waiting in the
// queue, and Destroy ends the event subscription.
AlbumPackPresenter::~AlbumPackPresenter() {
  *alive_ = false;
  Destroy();
}

// Clearing the token makes a second call do nothing, so an explicit Destroy followed by the
// destructor removes the handler once.
void AlbumPackPresenter::Destroy() {
  if (const auto albums = albums_.lock(); albums && packAdded_) albums->OnPackAdded.Remove(packAdded_);
  packAdded_ = 0;
}

// Packs wait while the introduction is still due, since it shows its own pack, and while the
// resources or the balance are not there to show them with.
bool AlbumPackPresenter::WantAutoshow() const {
  const auto albums = albums_.lock();
  return albums && !albums->PendingPacks().empty() && !albums->NeedToShowFtue() && albums->AreResourcesAvailable() &&
         albums->Balance();
}

// One chain runs at a time. If three packs arrive together, the first TryShow starts the chain and
// later ones return here; AfterPackGot then works through the rest.
bool AlbumPackPresenter::NeedToAutoshow() { return WantAutoshow() && !isShowing_; }

void AlbumPackPresenter::TryShow() {
  if (!NeedToAutoshow()) return;
  ForgetShown();
  isShowing_ = true;
  Show();
}

void AlbumPackPresenter::Show() {
  const auto albums = albums_.lock();
  ActionManager* queue = queue_ ? queue_ : UiServices::mainActionManager.get();
  if (!albums || !queue || albums->PendingPacks().empty()) {
    // Left true, the flag would make NeedToAutoshow refuse all later packs.
    isShowing_ = false;
    return Complete();
  }
  // Set here too, since Show can be entered without TryShow.
  isShowing_ = true;
  // The count is taken from the pack at the front now and only names the flight; the backs drawn
  // follow the duplicates list.
  const int32_t cards = albums->Balance() ? albums->Balance()->CardsInPack(albums->PendingPacks().front()) : 0;
  WaitForUi(*queue);
  // The pack is drawn when its dialog shows: the oldest one waiting then.
  auto pack = AlbumScreens::Pack(albums, nullptr);
  shown_.push_back(pack);
  // Keeps the last four mediators: the push makes five, and the oldest is dropped.
  if (shown_.size() > 4) shown_.erase(shown_.begin());
  QueueDialog(*queue, pack, nullptr, "AlbumPackPresenter");
  std::weak_ptr<bool> alive = alive_;
  QueueCardFlight(
      *queue, albums, cards,
      [this, alive] {
        if (auto a = alive.lock(); a && *a) AfterPackGot();
      },
      true);
}

void AlbumPackPresenter::AfterPackGot() {
  // Tests WantAutoshow, not NeedToAutoshow: isShowing_ is still true in the middle of a chain, so
  // the latter would stop after one pack. Show is called directly for the same reason.
  if (WantAutoshow()) {
    Show();
    ForgetShown();
    return;
  }
  // Cleared before the closing step is queued, so a pack added while the album or the counter is
  // still to come can start a chain of its own.
  isShowing_ = false;
  const auto albums = albums_.lock();
  if (albums && albums->HasAnyPendingAlbum())
    ShowAlbumWithPendingReward(albums->GetFirstPendingAlbum());
  else
    ShowBadgeNewCards();
}

void AlbumPackPresenter::ShowAlbumWithPendingReward(int32_t albumIndex) {
  const auto albums = albums_.lock();
  ActionManager* queue = queue_ ? queue_ : UiServices::mainActionManager.get();
  if (!albums || !queue) return Complete();
  auto album = AlbumScreens::Album(albums, albumIndex, true);
  shown_.push_back(album);
  std::weak_ptr<bool> alive = alive_;
  // The counter is refreshed only after the album has gone, because collecting its reward turns
  // the pending cards into applied ones and lowers the count.
  QueueDialog(
      *queue, album,
      [this, alive] {
        if (auto a = alive.lock(); a && *a) {
          if (CollectionBadgeContainer* slot = slot_.get()) slot->SetCardsAmountInstant();
          Complete();
        }
      },
      "AlbumPackPresenter");
}

// The counter is set through a queued step, so Complete comes in its turn after what is already
// waiting. With no badge on the map the step ends at once and Complete still runs.
void AlbumPackPresenter::ShowBadgeNewCards() {
  ActionManager* queue = queue_ ? queue_ : UiServices::mainActionManager.get();
  if (!queue) return Complete();
  CollectionBadgeStepData data;
  std::weak_ptr<bool> alive = alive_;
  data.OnCompleteCallback = [this, alive] {
    if (auto a = alive.lock(); a && *a) Complete();
  };
  queue->AddAction(
      std::make_shared<FXAction>(std::any(std::move(data)), CollectionActions::COLLECTION_BADGE_PROGRESS, Priority::MAJOR));
}

namespace {
const EventPresenterTypes::Registration kCollectionMapFlows(
    "Collection", [](const std::shared_ptr<BaseCalendarEventManager>& manager, const EventPresentersContext& context) {
      EventPresenterSet set;
      auto albums = std::dynamic_pointer_cast<CollectionManager>(manager);
      // A manager of another type gets an empty set, with no presenters.
      if (!albums) return set;
      auto* slot = GUILevelMapHUD::BadgeSlot<CollectionBadgeContainer>(context.hud, CollectionBadgeContainer::kSlotName);
      // The slot gets its manager before the presenters that use it are made. It may be null when
      // the HUD has none; the presenters are still made, and their own slot lookups test for that.
      if (slot) slot->Init(albums, context.timeManager);
      set.progress = std::make_shared<CollectionProgressPresenter>(albums, slot);
      set.starting = std::make_shared<CollectionStartingPresenter>(albums, slot);
      set.ending = std::make_shared<CollectionEndingPresenter>(albums, slot);
      Platform::Log::Info(kCollectionMapArea, "the album's presenters are on the map");
      return set;
    });
}  // namespace

}  // namespace Tillbrook::Game

// Much of this unit works through statics that register themselves. A linker taking objects from a
// static library leaves out one that nothing refers to, and its registrations would go with it.
TB_KEEP_UNIT(CollectionMap)
