/*
 * Plays what happens to a netted card: the net closing, idling and tearing, the slash across it,
 * and the flights of the cards spent on it. The net and the slash are child objects of the object
 * that draws the card, made at first use, and the net view also keeps the card's own net mark in
 * step with its clips. Steps start a clip on such a view and complete through a callback or, for
 * the two flying steps, through labels raised by the flying card's clip: one label starts the
 * tear, the other settles the cards. The tables at the end map action types to these steps and to
 * instant ones that apply the result without a clip.
 */
#include "round/animation/NetCardAnimations.h"

#include <algorithm>
#include <cmath>

#include "core/KeepUnit.h"
#include "game/cards/CardActionTypes.h"
#include "game/mechanics/LockMechanic.h"
#include "game/mechanics/MechanicAction.h"
#include "game/mechanics/NetCardMechanic.h"
#include "game/table/CardStorage.h"
#include "game/table/Cards.h"
#include "game/table/Layers.h"
#include "platform/anim/SkeletonPlayer.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "round/animation/CardAnimationConfigs.h"
#include "round/animation/CardAnimationFactory.h"
#include "round/animation/CardMoveAnimations.h"
#include "round/animation/CardStepTools.h"
#include "round/animation/CardSteps.h"
#include "ui/framework/DialogSounds.h"
#include "ui/views/AnimationHost.h"
#include "ui/views/DummyAnimation.h"

namespace Tillbrook::Game {

namespace {

// The net's clips, timed as its art plays them.
std::shared_ptr<Platform::SkeletonData> NetSkeleton() {
  // One set of clip data serves all net views. It is built on the first call and holds clip names
  // and lengths, which is enough to time the callbacks.
  static const std::shared_ptr<Platform::SkeletonData> data =
      Platform::SkeletonData::Create("Net", {{NetAnimation::LOCK, NetAnimation::kLockSeconds, {}},
                                             {NetAnimation::UNLOCK, NetAnimation::kUnlockSeconds, {}},
                                             {NetAnimation::IDLE, NetAnimation::kIdleSeconds, {}}});
  return data;
}

// The slash's one clip.
std::shared_ptr<Platform::SkeletonData> SliceSkeleton() {
  static const std::shared_ptr<Platform::SkeletonData> data =
      Platform::SkeletonData::Create("Slice", {{SliceAnimation::SLICE, SliceAnimation::kSliceSeconds, {}}});
  return data;
}

// The object that draws the card, which carries the card's own views; none in the instant mode.
Platform::SceneObject* CardObjectOf(const CardPtr& card) {
  // A null result is a normal case, and callers must have a path for it: no card, no auxiliary
  // animation on the card, or one without an owner object.
  if (!card) return nullptr;
  AuxiliaryCardAnimation* aux = AuxiliaryCardAnimation::Of(*card);
  if (!aux || !aux->HasOwner()) return nullptr;
  return &aux->gameObject();
}

using CardMoves::TouchByLock;

// Closes the card's net, which then idles; the animation completes when the net has closed.
void CloseNetThenComplete(const CardPtr& card, const std::shared_ptr<BaseAnimation>& animation) {
  // Without a view there is no clip to wait for, so the mark is set directly and the animation
  // completes inside this call. A null card takes the same path and completes too.
  NetAnimation* net = NetAnimation::Of(card);
  if (!net) {
    if (auto marked = std::dynamic_pointer_cast<NetCard>(card)) marked->ShowNet(true);
    animation->OnCompleted();
    return;
  }
  // The net may outlive the step that waits for it, so the callback holds the step weakly and
  // completes it only if it is still there and not destroyed. The net is looked up again when the
  // clip ends, not kept as a raw pointer.
  std::weak_ptr<BaseAnimation> self = animation;
  net->ShowLockAnimation([self, card] {
    if (NetAnimation* n = NetAnimation::Of(card)) n->ShowIdleAnimation();
    if (auto a = self.lock(); a && !a->IsDestroyed()) a->OnCompleted();
  });
}

// Tears the card's net; the animation completes when the tear has ended.
void TearNetThenComplete(const CardPtr& card, const std::shared_ptr<BaseAnimation>& animation) {
  // Mirrors CloseNetThenComplete, but nothing idles after a tear. With a view the mark falls when
  // the clip ends; without one it falls here.
  NetAnimation* net = NetAnimation::Of(card);
  if (!net) {
    if (auto marked = std::dynamic_pointer_cast<NetCard>(card)) marked->ShowNet(false);
    animation->OnCompleted();
    return;
  }
  std::weak_ptr<BaseAnimation> self = animation;
  net->ShowUnlockAnimation([self] {
    if (auto a = self.lock(); a && !a->IsDestroyed()) a->OnCompleted();
  });
}

}  // namespace

// ---- the net's view ----

NetAnimation* NetAnimation::Of(const CardPtr& card) {
  // Finds the card's net view or makes it, so asking twice gives the same view. A new view starts
  // with no clip playing: the caller must show one.
  Platform::SceneObject* object = CardObjectOf(card);
  if (!object) return nullptr;
  if (Platform::SceneObject* existing = object->Find("Net"))
    if (auto* net = existing->GetComponent<NetAnimation>()) return net;
  auto child = Platform::SceneObject::Create("Net", object);
  auto* net = child->AddComponent<NetAnimation>();
  net->card_ = card;
  net->Build();
  return net;
}

// The placeholder is switched off, so the skeleton player only supplies clip timing for this view.
void NetAnimation::Build() {
  skeleton_ = gameObject().AddComponent<Platform::SkeletonPlayer>();
  skeleton_->SetSkeletonData(NetSkeleton());
  skeleton_->drawPlaceholder = false;
}

void NetAnimation::Mark(bool shown) {
  if (auto card = card_.lock()) card->ShowNet(shown);
}

// The callback is moved out and the field cleared before the call, because the callback may come
// back here. ShowIdleAnimation, for one, calls CallPending when the net already idles, and would
// otherwise run the same callback again.
void NetAnimation::CallPending() {
  auto callback = std::move(onComplete_);
  onComplete_ = nullptr;
  if (callback) callback();
}

// Callers put their callback in onComplete_ first. The mark covers the whole time a net can be
// seen: it rises when LOCK starts and falls when UNLOCK ends.
void NetAnimation::PlayOnce(const char* clip) {
  // The wait for the previous clip must end here, or it would later fire the callback that belongs
  // to the new clip.
  routine_.Stop();
  if (std::string(clip) == LOCK) Mark(true);
  // Asking for the clip that was started last does not replay it: the request counts as done at
  // once. A view without a skeleton behaves the same way, so no caller is left waiting.
  if (currentAnimation_ == clip || !skeleton_) {
    if (std::string(clip) == UNLOCK) Mark(false);
    CallPending();
    return;
  }
  currentAnimation_ = clip;
  auto entry = skeleton_->SetAnimation(0, clip, false);
  routine_ = StartOnHost(CardAnimationConfigs::Routines(), WaitFor(std::move(entry)));
  // Without a routine host the clip counts as played.
  if (!routine_.IsRunning()) {
    if (std::string(clip) == UNLOCK) Mark(false);
    CallPending();
  }
}

Platform::Routine NetAnimation::WaitFor(std::shared_ptr<Platform::TrackEntry> entry) {
  // The name is copied because currentAnimation_ can change while this waits. The entry is a
  // by-value parameter and lives in the coroutine's frame, so the lambda may refer to it across
  // the wait. A null entry counts as played.
  const std::string clip = currentAnimation_;
  auto done = [&entry] { return !entry || entry->IsComplete(); };
  co_await Platform::Until{done};
  // The mark falls before the callback runs, so whatever the callback starts already finds the
  // card free of its net.
  if (clip == UNLOCK) Mark(false);
  CallPending();
}

void NetAnimation::ShowPreparingAnimation() {
  // A callback still waiting for an earlier clip is called before it is replaced, so the step
  // behind it is not left hanging. The two methods below keep the same rule.
  CallPending();
  onComplete_ = [this] { ShowIdleAnimation(); };
  PlayOnce(LOCK);
}

void NetAnimation::ShowLockAnimation(std::function<void()> onComplete) {
  CallPending();
  onComplete_ = std::move(onComplete);
  PlayOnce(LOCK);
}

void NetAnimation::ShowUnlockAnimation(std::function<void()> onComplete) {
  CallPending();
  onComplete_ = std::move(onComplete);
  PlayOnce(UNLOCK);
}

void NetAnimation::ShowIdleAnimation() {
  // Idling loops and has no end to wait for, so no routine is started. If the net idles already,
  // the loop is not restarted and only the waiting callback is served.
  if (currentAnimation_ == IDLE || !skeleton_) {
    CallPending();
    return;
  }
  currentAnimation_ = IDLE;
  skeleton_->SetAnimation(0, IDLE, true);
}

void NetAnimation::Stop() {
  // The callback is dropped, not called: stopping the net does not complete the step that waited
  // on it. The card's mark stays as it was, so a tear stopped halfway leaves the card marked as
  // netted.
  onComplete_ = nullptr;
  routine_.Stop();
  if (!skeleton_) return;
  skeleton_->ClearTracks();
  skeleton_->SetToSetupPose();
  skeleton_->ClearListenerNotifications();
}

void NetAnimation::OnDestroy() {
  onComplete_ = nullptr;
  routine_.Stop();
}

// ---- the slash ----

SliceAnimation* SliceAnimation::Of(const CardPtr& card) {
  // Found or made in the same way as the net, under the same card object, but it needs no link to
  // the card since it changes no mark.
  Platform::SceneObject* object = CardObjectOf(card);
  if (!object) return nullptr;
  if (Platform::SceneObject* existing = object->Find("Slice"))
    if (auto* slice = existing->GetComponent<SliceAnimation>()) return slice;
  auto child = Platform::SceneObject::Create("Slice", object);
  auto* slice = child->AddComponent<SliceAnimation>();
  slice->Build();
  return slice;
}

void SliceAnimation::Build() {
  skeleton_ = gameObject().AddComponent<Platform::SkeletonPlayer>();
  skeleton_->SetSkeletonData(SliceSkeleton());
  skeleton_->drawPlaceholder = false;
  // The stroke: a long thin blade of light over the card's face and everything on it.
  auto stroke = Platform::SceneObject::Create("Stroke", &gameObject());
  stroke_ = stroke->AddComponent<Platform::SpriteRenderer>();
  stroke_->SetShape(Platform::SpriteShape::Diamond);
  stroke_->SetSize({kStrokeLength, kStrokeWidth});
  // The stroke starts with alpha 0 here and with width scale 0 below, so nothing shows until
  // Update reads a running slash.
  stroke_->SetColor({kStrokeColor.r, kStrokeColor.g, kStrokeColor.b, 0});
  stroke_->SetOutline(kStrokeWidth * 0.12f, {kEdgeColor.r, kEdgeColor.g, kEdgeColor.b, 0});
  stroke_->SetSortingOrder(40);
  stroke_->SetCullBackFace(true);
  stroke->transform().SetLocalScale({0, 1, 1});
}

float SliceAnimation::StrokeShown() const {
  // Gives the share of the stroke's length that is drawn, 0 when no slash is running. A quarter of
  // the way through the clip it is 0.25 / 0.5 = 0.5; from the halfway point on it stays at 1.
  const auto entry = skeleton_ ? skeleton_->GetCurrent(0) : nullptr;
  if (!entry || entry->animationName() != SLICE || entry->duration() <= 0 || entry->IsComplete()) return 0;
  // It cuts across in the first half of the clip and stays drawn while it fades.
  return std::min(1.0f, entry->trackTime() / (entry->duration() * 0.5f));
}

float SliceAnimation::StrokeAlpha() const {
  const auto entry = skeleton_ ? skeleton_->GetCurrent(0) : nullptr;
  if (!entry || entry->animationName() != SLICE || entry->duration() <= 0 || entry->IsComplete()) return 0;
  // The stroke is opaque for the first half and then fades in a straight line: at t = 0.75 alpha
  // is 1 - 0.25 * 2 = 0.5, and it reaches 0 at the end.
  const float t = entry->trackTime() / entry->duration();
  return t < 0.5f ? 1.0f : std::max(0.0f, 1.0f - (t - 0.5f) * 2.0f);
}

void SliceAnimation::Update() {
  if (!stroke_) return;
  // Length and alpha are both read from the current track and no timer is kept here, so clearing
  // the track is enough to make the stroke vanish on the next call.
  const float shown = StrokeShown();
  const float alpha = StrokeAlpha();
  stroke_->gameObject().transform().SetLocalScale({shown, 1, 1});
  Platform::Color fill = stroke_->color();
  fill.a = alpha;
  stroke_->SetColor(fill);
  stroke_->SetOutline(stroke_->outlineWidth(), {kEdgeColor.r, kEdgeColor.g, kEdgeColor.b, alpha});
}

void SliceAnimation::ShowSliceAnimation(std::function<void()> onComplete, float angle) {
  // The angle is in degrees, and turning the whole object turns the stroke with it. Unlike the
  // net, a callback still waiting from an earlier slash is replaced without being called.
  gameObject().transform().SetRotation(Platform::Quaternion::Euler(Platform::Vector3(0, 0, angle)));
  onComplete_ = std::move(onComplete);
  if (!skeleton_) {
    auto callback = std::move(onComplete_);
    onComplete_ = nullptr;
    if (callback) callback();
    return;
  }
  // The old listener goes first, so one slash never has two listeners. The new one is in place
  // before the clip starts.
  Unlisten();
  listener_ = skeleton_->complete.Add([this](Platform::TrackEntry& entry) { OnTrackComplete(entry); });
  skeleton_->SetAnimation(0, SLICE, false);
  // Refreshed at once so that the stroke does not keep the look of an earlier slash until the next
  // Update.
  Update();
}

void SliceAnimation::OnTrackComplete(Platform::TrackEntry& entry) {
  if (!entry.IsComplete()) return;
  // The listener is removed before the callback runs. If the callback starts another slash,
  // removing it afterwards would take away the new slash's listener.
  Unlisten();
  auto callback = std::move(onComplete_);
  onComplete_ = nullptr;
  if (callback) callback();
}

void SliceAnimation::Unlisten() {
  if (skeleton_ && listener_) skeleton_->complete.Remove(listener_);
  // Zero means no listener, so a second call does nothing.
  listener_ = 0;
}

void SliceAnimation::Stop() {
  onComplete_ = nullptr;
  if (!skeleton_) return;
  Unlisten();
  skeleton_->ClearTracks();
  skeleton_->SetToSetupPose();
  skeleton_->ClearListenerNotifications();
  // With the tracks cleared both stroke values are 0, so this hides a stroke that was stopped
  // midway.
  Update();
}

void SliceAnimation::OnDestroy() {
  onComplete_ = nullptr;
  Unlisten();
}

// ---- the level start's nets ----

void PrepareNetCardAnimation::OnInitialStart() {
  // The step only sets the net going and completes at once. The closing clip and the idle loop
  // after it run on in the view, so the level start does not wait for them.
  if (NetAnimation* net = net_.get()) net->ShowPreparingAnimation();
  OnCompleted();
}

PrepareExtraLockCards::PrepareExtraLockCards(CardList cards) : cards_(std::move(cards)) {
  // Orders the nets by column from low x to high, and by rising y within a column: (2,1), (1,5),
  // (1,3) become (1,3), (1,5), (2,1). Equal positions keep their given order.
  std::stable_sort(cards_.begin(), cards_.end(), [](const CardPtr& a, const CardPtr& b) {
    const auto& ma = a ? a->Model() : nullptr;
    const auto& mb = b ? b->Model() : nullptr;
    // Cards without a model go last. Two of them compare false both ways, as the sort needs of
    // equal items.
    if (!ma || !mb) return static_cast<bool>(ma) && !mb;
    if (ma->x != mb->x) return ma->x < mb->x;
    return ma->y < mb->y;
  });
}

void PrepareExtraLockCards::OnInitialStart() {
  // Subscribed before any child starts, because the children complete inside their own Start. The
  // subscription resets itself, so this step completes once.
  done_ = OnChildrenAnimationCompleted.Subscribe([this] {
    done_.Reset();
    OnCompleted();
  });
  float delay = 0;
  std::vector<std::pair<CardPtr, std::shared_ptr<BaseAnimation>>> steps;
  // All children are registered in this loop before the next one starts any. If one were started
  // straight after being registered, it could complete while it was the only child, and the whole
  // step would end after the first net.
  for (const auto& card : cards_) {
    if (!CardMoves::Alive(card) || !card->Model()) continue;
    NetAnimation* net = NetAnimation::Of(card);
    auto child = std::make_shared<PrepareNetCardAnimation>(Platform::SceneObject::HandleOf(net));
    children_.push_back(child);
    WaitComplete(child);
    steps.emplace_back(card, child);
  }
  // With no child there is nothing to raise the children's event, so an empty list completes here.
  if (steps.empty()) {
    done_.Reset();
    OnCompleted();
    return;
  }
  for (auto& [card, child] : steps) {
    // The delay adds up, so the nets come one after another: the first after one kStepSeconds, the
    // third after three.
    delay += kStepSeconds;
    auto routine = StartOnHost(CardAnimationConfigs::Routines(), After(delay, card, child));
    // A routine that is not running has either never started or already finished. The check on the
    // child tells the two apart, so a net is not started twice.
    if (!routine.IsRunning() && !child->Completed() && !IsDestroyed()) {
      // No routine host: every net comes at once.
      if (card->LockedByItself()) card->TouchEnable();
      child->Start();
    }
    routines_.push_back(std::move(routine));
  }
}

Platform::Routine PrepareExtraLockCards::After(float seconds, CardPtr card, std::shared_ptr<BaseAnimation> child) {
  // The shared pointer keeps this step alive across the wait, so the check after it reads a valid
  // object. The card and the child are held by value for the same reason.
  const auto self = weak_from_this().lock();
  co_await Platform::Seconds{seconds};
  // The step may have been destroyed during the wait; in that case neither the card nor the child
  // is touched.
  if (IsDestroyed() || !child) co_return;
  if (CardMoves::Alive(card) && card->LockedByItself()) card->TouchEnable();
  child->Start();
}

void PrepareExtraLockCards::Stop() {
  BaseAnimation::Stop();
  for (auto& r : routines_) r.Stop();
}

void PrepareExtraLockCards::DoDestroy() {
  // The subscription goes before the children are destroyed, so nothing they raise on the way out
  // can complete this step.
  done_.Reset();
  for (auto& r : routines_) r.Stop();
  BaseAnimation::DoDestroy();
  for (auto& c : children_)
    if (c) c->Destroy();
  children_.clear();
  cards_.clear();
}

// ---- closing and tearing ----

AddNetToOpenCardAnimation::AddNetToOpenCardAnimation(std::shared_ptr<NetCard> card) : card_(std::move(card)) {
  // A null card is accepted: nothing is registered as animating, and both start and undo still
  // complete.
  if (card_) AddCardsAreAnimating(CardPtr(card_));
}

void AddNetToOpenCardAnimation::OnInitialStart() {
  BaseCardAnimation::OnInitialStart();
  CloseNetThenComplete(card_, shared_from_this());
}

void AddNetToOpenCardAnimation::Undo() {
  BaseAnimation::Undo();
  TearNetThenComplete(card_, shared_from_this());
}

RemoveNetFromCardAnimation::RemoveNetFromCardAnimation(std::shared_ptr<NetCard> card) : card_(std::move(card)) {
  if (card_) AddCardsAreAnimating(CardPtr(card_));
}

void RemoveNetFromCardAnimation::OnInitialStart() {
  BaseCardAnimation::OnInitialStart();
  TearNetThenComplete(card_, shared_from_this());
}

void RemoveNetFromCardAnimation::Undo() {
  // Undo does not bring the net back, it just completes. NetAtOnce keeps the same rule for
  // REMOVE_NET.
  BaseCardAnimation::Undo();
  OnCompleted();
}

NetCardAnimation::NetCardAnimation(std::shared_ptr<NetCard> card) : card_(std::move(card)) {
  if (card_) AddCardsAreAnimating(CardPtr(card_));
}

void NetCardAnimation::OnInitialStart() {
  BaseCardAnimation::OnInitialStart();
  TearNetThenComplete(card_, shared_from_this());
}

void NetCardAnimation::Undo() {
  BaseAnimation::Undo();
  // A tear still running must be stopped before the net closes. ShowLockAnimation calls any
  // waiting callback, and the tear's callback would complete this undo before the net had closed.
  if (NetAnimation* net = NetAnimation::Of(card_)) net->Stop();
  CloseNetThenComplete(card_, shared_from_this());
}

// ---- the cut ----

float RemoveNetAndDropOpenCardAnimation::SliceAngle(Platform::Vector3 openDeck, Platform::Vector3 netCard) {
  // The direction from the open deck to the net card in degrees; 57.29578 turns radians into
  // degrees. From (0,-4) to (3,-1) both differences are 3, which gives 45. Two equal points give
  // 0.
  const float dx = netCard.x - openDeck.x;
  const float dy = netCard.y - openDeck.y;
  if (dx == 0 && dy == 0) return 0;
  return std::atan2(dy, dx) * 57.29578f;
}

float RemoveNetAndDropOpenCardAnimation::EndAngle(float netAngle, bool openDeckRight) {
  // The result is the net's angle rounded up to a whole degree, plus or minus full turns, so the
  // card ends aligned with the net after spinning. An angle of 10.2 becomes 11, then 371 with the
  // deck on the right or -349 otherwise; 300 stays 300 or becomes -420.
  const float r = std::ceil(std::fmod(netAngle, 360.0f));
  if (openDeckRight) return (r >= 0 && r < 90) ? r + 360.0f : r;
  return r < 270 ? r - 360.0f : r - 720.0f;
}

RemoveNetAndDropOpenCardAnimation::RemoveNetAndDropOpenCardAnimation(std::shared_ptr<NetCard> netCard, CardPtr spent,
                                                                     std::shared_ptr<CardStorage> storage,
                                                                     std::shared_ptr<Layers> layers)
    : net_(std::move(netCard)), spent_(std::move(spent)), storage_(std::move(storage)), layers_(std::move(layers)) {
  // The position is taken at construction and used later for the slash, which therefore points at
  // where the net card was at that time.
  if (net_) netPosition_ = net_->WorldPosition();
  if (net_) AddCardsAreAnimating(CardPtr(net_));
  if (spent_) AddCardsAreAnimating(spent_);
  TakeAuxiliary(spent_);
}

void RemoveNetAndDropOpenCardAnimation::TouchAll(bool enabled) {
  // Turning touch back on goes through TouchByLock, so a card's lock still decides whether it can
  // be touched. The card below is empty until a start or undo has looked it up, and is skipped
  // until then.
  for (const CardPtr& c : {CardPtr(net_), spent_, below_}) {
    if (!CardMoves::Alive(c)) continue;
    if (enabled)
      TouchByLock(c);
    else
      c->TouchDisable();
  }
}

void RemoveNetAndDropOpenCardAnimation::OnInitialStart() {
  BaseCardAnimation::OnInitialStart();
  DialogSounds::Play(SoundKey::MechanicLockUnlock);
  // Going forward, the last card of the open deck in storage is taken as the one that the spent
  // card uncovers. Undo takes the last but one, as the spent card then counts as the top.
  if (storage_ && !storage_->IsDestroyed() && !storage_->GetCards(TypesOfCardPlaces::OPEN_DECK).empty())
    below_ = storage_->GetCards(TypesOfCardPlaces::OPEN_DECK).back();
  auto* a = Aux();
  // Nothing flies without the spent card: the net alone tears.
  if (!CardMoves::Alive(spent_) || !CardMoves::Alive(net_) || !layers_ || !a || !a->State(kForwardClip)) {
    if (NetAnimation* net = NetAnimation::Of(net_)) net->ShowUnlockAnimation(nullptr);
    // The tear would lower the mark only at the end of its clip, but the step completes in this
    // call, so the mark is lowered now.
    if (net_) net_->ShowNet(false);
    if (CardMoves::Alive(spent_)) spent_->Hide();
    if (CardMoves::Alive(below_)) below_->Show();
    openDeckKeeper_.RemoveCardOpenDeck(spent_);
    OnCompleted();
    return;
  }
  openDeckKeeper_.RemoveCardOpenDeck(spent_);
  // The card flies out above the table.
  CardMoves::Reparent(spent_, layers_->overlay);
  spent_->Show();
  spent_->SetOrderIndex(orderKeeper_.GetNextOrderInOpenDeckLayer());
  if (CardMoves::Alive(below_)) below_->Show();
  a->Drop();
  const float zDistance = CardAnimationConfigs::Current().dropCardAnimationConfig.zDistance;
  const Platform::Vector3 p = spent_->WorldPosition();
  const Platform::Vector3 n = net_->WorldPosition();
  // The path runs in a straight line from the card through the net, at height zDistance, and 12
  // units beyond. If the card starts at (0,-4) at that same height and the net is at (3,0), the
  // unit direction is (0.6, 0.8) and the end is (10.2, 9.6).
  Platform::Vector3 d(n.x - p.x, n.y - p.y, zDistance - p.z);
  const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  // A card already at the meeting point has no direction. The vector then stays zero, which avoids
  // a division by zero and makes the end equal to the meeting point.
  if (length > 0) d = d * (1.0f / length);
  const Platform::Vector3 at(n.x, n.y, zDistance);
  SetAuxiliaryAnimationParameters(p, at + d * 12.0f, at);
  const bool deckRight = layers_->openDeck->origin.x > n.x;
  a->SetChannel(AuxiliaryCardAnimation::rotation, Platform::Vector3(0, 0, spent_->RotationZ()),
                Platform::Vector3(0, 0, EndAngle(net_->RotationZ(), deckRight)));
  TouchAll(false);
  // Listening begins before the clip plays, so its first labels are not missed. The step depends
  // on them for both the tear and its completion.
  Listen(a);
  a->Play(kForwardClip);
  a->Show();
}

void RemoveNetAndDropOpenCardAnimation::Undo() {
  BaseCardAnimation::Undo();
  DialogSounds::Play(SoundKey::MechanicLockUnlock);
  if (NetAnimation* net = NetAnimation::Of(net_)) {
    // The net closes alongside the flight and does not hold up the undo, which completes with the
    // card's clip. The callback holds the card and not the step, so the net goes on to idle even
    // if the step is gone.
    net->ShowLockAnimation([card = net_] {
      if (NetAnimation* n = NetAnimation::Of(card)) n->ShowIdleAnimation();
    });
  } else if (net_) {
    net_->ShowNet(true);
  }
  const CardList open = storage_ && !storage_->IsDestroyed() ? storage_->GetCards(TypesOfCardPlaces::OPEN_DECK) : CardList{};
  if (open.size() >= 2) below_ = open[open.size() - 2];
  auto* a = Aux();
  if (!CardMoves::Alive(spent_) || !layers_ || !a || !a->State(kBackwardClip)) {
    // Without a clip the spent card is put straight onto the open deck, upright, and the card it
    // covers is hidden below.
    if (CardMoves::Alive(spent_) && layers_) {
      spent_->Show();
      CardMoves::Reparent(spent_, layers_->openDeck);
      CardMoves::SetWorldPosition(spent_, layers_->openDeck->origin);
      spent_->SetRotationZ(0);
    }
    if (CardMoves::Alive(below_)) below_->Hide();
    OnCompleted();
    return;
  }
  // This call needs its counterpart: Finish reports the flight as completed, and Interrupt takes
  // the card out of the keeper if the undo is cut short.
  openDeckKeeper_.StartFlyingAnimationForCard(spent_);
  CardMoves::Reparent(spent_, layers_->openDeck);
  spent_->Show();
  spent_->SetOrderIndex(orderKeeper_.GetNextOrderInOpenDeckLayer());
  a->Drop();
  const float zDistance = CardAnimationConfigs::Current().dropCardAnimationConfig.zDistance;
  const Platform::Vector3 deck = layers_->openDeck->origin;
  // On the way back the card does not retrace its path: it comes in from a fixed point at the side
  // and lands on the deck.
  SetAuxiliaryAnimationParameters(Platform::Vector3(12, -4, zDistance), deck);
  a->SetChannel(AuxiliaryCardAnimation::rotation, Platform::Vector3(0, 0, 0), Platform::Vector3(0, 0, 0));
  // Around 0 by the clip's wobble, which the channel's amplitude of 0 keeps flat.
  TouchAll(false);
  Listen(a);
  a->Play(kBackwardClip);
  a->Show();
}

void RemoveNetAndDropOpenCardAnimation::OnGotSubscriptionEvent(const std::string& label) {
  if (completed) return;
  if (CardMoves::IsLabel(label, LabelsOfAnimation::PREPARING_COMPLETED)) {
    // The meeting label counts once and only going forward. On undo the net is already being
    // closed, and a tear here would work against it.
    if (isUndo || prepared_) return;
    prepared_ = true;
    // Neither the tear nor the slash holds the cut back.
    if (NetAnimation* net = NetAnimation::Of(net_)) net->ShowUnlockAnimation(nullptr);
    if (SliceAnimation* slice = SliceAnimation::Of(net_); slice && layers_)
      slice->ShowSliceAnimation(nullptr, SliceAngle(layers_->openDeck->origin, netPosition_));
    return;
  }
  if (CardMoves::IsLabel(label, LabelsOfAnimation::ANIMATION_COMPLETED)) Finish();
}

void RemoveNetAndDropOpenCardAnimation::Finish() {
  // Reached from the clip's end label in both directions. The cards are set to their final places
  // here and do not rely on where the clip left them.
  Clear();
  if (auto* a = Aux()) a->Drop();
  if (isUndo) {
    if (CardMoves::Alive(spent_) && layers_) {
      CardMoves::SetWorldPosition(spent_, layers_->openDeck->origin);
      spent_->SetRotationZ(0);
    }
    if (CardMoves::Alive(below_)) below_->Hide();
    openDeckKeeper_.CompleteFlyingAnimationForCard(spent_);
  } else {
    // A cut that ends before the tear still tears the net.
    if (!prepared_)
      if (NetAnimation* net = NetAnimation::Of(net_)) net->ShowUnlockAnimation(nullptr);
    // Without a net view no tear clip will lower the mark, so it is done here.
    if (net_ && !NetAnimation::Of(net_)) net_->ShowNet(false);
    if (CardMoves::Alive(spent_) && layers_) {
      spent_->Hide();
      CardMoves::Reparent(spent_, layers_->cloud);
    }
  }
  TouchAll(true);
  OnCompleted();
}

void RemoveNetAndDropOpenCardAnimation::Stop() {
  BaseCardAnimation::Stop();
  Clear();
  if (auto* a = Aux()) {
    a->StopClips();
    a->Drop();
  }
}

void RemoveNetAndDropOpenCardAnimation::Interrupt() {
  // Only an undo enters the card in the keeper as flying, so only an unfinished undo has something
  // to take back.
  if (isUndo && !completed) openDeckKeeper_.RemoveCardOpenDeck(spent_);
}

void RemoveNetAndDropOpenCardAnimation::DoDestroy() {
  Clear();
  ManagedCardAnimation::DoDestroy();
  net_.reset();
  spent_.reset();
  below_.reset();
  storage_.reset();
  layers_.reset();
}

// ---- the throw at an extra lock ----

Platform::Vector3 DropLockerCardByCard::EndPoint(Platform::Vector3 c, Platform::Vector3 h, Platform::Vector3 corner) {
  constexpr float kDegrees = 57.29578f;
  // The angle runs from the thrown card at h to the netted card at c. It picks the borders the
  // path may leave by, each kBorderMargin outside the visible corner so that the card is fully
  // gone at its end.
  const float a = std::atan2(c.y - h.y, c.x - h.x) * kDegrees;
  const float borderX = (a > -90.0f && a < 90.0f) ? std::fabs(corner.x) + kBorderMargin : -(std::fabs(corner.x) + kBorderMargin);
  const float borderY = a >= 180.0f ? -(std::fabs(corner.y) + kBorderMargin) : std::fabs(corner.y) + kBorderMargin;
  // The card glances off the net: its direction is turned by kGlanceRadians, counterclockwise if
  // the net lies to the left of the throw and clockwise otherwise. Thrown straight up from (0,-4)
  // at (0,0), with the top border at 6 and a small glance g, it leaves at (6 tan g, 6).
  const float b = a / kDegrees + (c.x < h.x ? kGlanceRadians : -kGlanceRadians);
  // These are the points where the line through c at angle b crosses each border: x follows from
  // the height to cover, y from the width.
  const Platform::Vector3 onY(std::tan(1.5707964f - b) * (borderY - c.y) + c.x, borderY, c.z);
  const Platform::Vector3 onX(borderX, std::tan(b) * (borderX - c.x) + c.y, c.z);
  auto distance = [&c](Platform::Vector3 p) { return (p.x - c.x) * (p.x - c.x) + (p.y - c.y) * (p.y - c.y); };
  // The nearer crossing is the one the card reaches first. Squared distances are enough to compare
  // them, and a tie goes to the horizontal border.
  return distance(onY) <= distance(onX) ? onY : onX;
}

DropLockerCardByCard::DropLockerCardByCard(CardPtr netted, CardPtr thrown, CardPtr previous, std::shared_ptr<Layers> layers,
                                           Platform::Camera* camera)
    : netted_(std::move(netted)),
      thrown_(std::move(thrown)),
      previous_(std::move(previous)),
      layers_(std::move(layers)),
      camera_(camera) {
  if (netted_) AddCardsAreAnimating(netted_);
  if (thrown_) AddCardsAreAnimating(thrown_);
  TakeAuxiliary(thrown_);
}

void DropLockerCardByCard::TearNet() {
  // Called when the card meets the net, again at the end of the clip, and from a start without a
  // clip; only the first call tears.
  if (prepared_) return;
  prepared_ = true;
  std::weak_ptr<BaseAnimation> self = weak_from_this();
  NetAnimation* net = NetAnimation::Of(netted_);
  if (!net) {
    if (CardMoves::Alive(netted_)) netted_->ShowNet(false);
    OnNetTorn();
    return;
  }
  net->ShowUnlockAnimation([self] {
    if (auto a = std::static_pointer_cast<DropLockerCardByCard>(self.lock()); a && !a->IsDestroyed()) a->OnNetTorn();
  });
}

void DropLockerCardByCard::OnNetTorn() {
  // An existing open_ means that the card's turn has begun or that an undo has taken over, so a
  // late or repeated call must not start another.
  if (IsDestroyed() || netDone_ || open_) return;
  // Free now, the card turns face up with its value.
  open_ = std::make_shared<OpenCardAnimation>(netted_, 0.0f, true, false);
  std::weak_ptr<BaseAnimation> self = weak_from_this();
  // Subscribed before Start, so a turn that completes inside Start is still counted.
  openDone_ = open_->OnCompletedCallback.Subscribe([self](BaseAnimation*) {
    auto a = std::static_pointer_cast<DropLockerCardByCard>(self.lock());
    if (!a || a->IsDestroyed()) return;
    a->netDone_ = true;
    a->TryComplete();
  });
  open_->Start();
}

void DropLockerCardByCard::OnInitialStart() {
  BaseCardAnimation::OnInitialStart();
  if (CardMoves::Alive(previous_)) previous_->Show();
  if (CardMoves::Alive(netted_)) netted_->TouchDisable();
  auto* a = Aux();
  openDeckKeeper_.RemoveCardOpenDeck(thrown_);
  // Without the thrown card's clip the net tears at once and the card is gone.
  if (!CardMoves::Alive(thrown_) || !CardMoves::Alive(netted_) || !a || !a->State(kClip)) {
    if (CardMoves::Alive(thrown_)) thrown_->Hide();
    // The flight is marked done before the tear. Without a net view the tear can run through to
    // TryComplete in this same call, and no later event would try again if the flight still
    // counted as open.
    flightDone_ = true;
    TearNet();
    return;
  }
  thrown_->TouchDisable();
  thrown_->SetRotationZ(0);
  thrown_->Show();
  // Above the table while it flies.
  thrown_->SetOrderIndex(orderKeeper_.GetNextOrderInOpenDeckLayer());
  a->Drop();
  const Platform::Vector3 h = thrown_->WorldPosition();
  const Platform::Vector3 c = netted_->WorldPosition();
  Platform::Camera* camera = camera_ ? camera_ : Platform::Camera::main();
  // Without a camera the table is taken as 10 units high, centred on the origin.
  const Platform::Vector3 corner = camera ? camera->ViewportToWorldPoint(Platform::Vector3(1, 1, 0)) : Platform::Vector3(3, 5, 0);
  Platform::Vector3 end = EndPoint(c, h, corner);
  end.z = -0.5f;
  // The path goes through the netted card and on to the end point, both at depth -0.5.
  SetAuxiliaryAnimationParameters(h, end, Platform::Vector3(c.x, c.y, -0.5f));
  a->SetChannel(AuxiliaryCardAnimation::rotation, Platform::Vector3(0, 0, 0), Platform::Vector3(0, 0, 0));
  Listen(a);
  a->Play(kClip);
  a->Show();
}

void DropLockerCardByCard::OnGotSubscriptionEvent(const std::string& label) {
  if (completed || isUndo) {
    // During an undo the only label that matters is the end of the returning flight, which is one
    // of the two parts that FinishUndo counts.
    if (isUndo && !completed && CardMoves::IsLabel(label, LabelsOfAnimation::ANIMATION_COMPLETED)) FinishUndo();
    return;
  }
  if (CardMoves::IsLabel(label, LabelsOfAnimation::PREPARING_COMPLETED)) {
    TearNet();
    return;
  }
  if (CardMoves::IsLabel(label, LabelsOfAnimation::ANIMATION_COMPLETED)) {
    // A clip that ends before it met the net still tears it.
    TearNet();
    FinishFlight();
  }
}

void DropLockerCardByCard::FinishFlight() {
  // Going forward, the step ends when both the flight and the card's turn are done, in either
  // order. This sets the first flag, the turn's callback sets the second, and both then call
  // TryComplete.
  if (flightDone_) return;
  Clear();
  if (auto* a = Aux()) {
    a->Hide();
    a->Drop();
  }
  if (CardMoves::Alive(thrown_) && layers_) {
    thrown_->Hide();
    CardMoves::Reparent(thrown_, layers_->cloud);
  }
  flightDone_ = true;
  TryComplete();
}

void DropLockerCardByCard::TryComplete() {
  // Whichever half finishes last gets past this check. Touch on the netted card, off since the
  // start, comes back here through its lock.
  if (completed || IsDestroyed() || !flightDone_ || !netDone_) return;
  if (CardMoves::Alive(netted_)) TouchByLock(netted_);
  OnCompleted();
}

void DropLockerCardByCard::Undo() {
  BaseCardAnimation::Undo();
  if (CardMoves::Alive(netted_)) netted_->TouchDisable();
  // The net closes over the card again and idles; the card turns face down under it.
  if (NetAnimation* net = NetAnimation::Of(netted_)) {
    // Stopping first drops a tear callback that may still wait. ShowLockAnimation would call it,
    // and it would start turning the card face up in the middle of the undo.
    net->Stop();
    net->ShowLockAnimation([card = netted_] {
      if (NetAnimation* n = NetAnimation::Of(card)) n->ShowIdleAnimation();
    });
  } else if (netted_) {
    netted_->ShowNet(true);
  }
  // The two parts are the card turning face down and the thrown card flying back. The count must
  // be set before the turn is undone, since the turn may complete inside that call. The net's
  // closing is not counted.
  undoParts_ = 2;
  open_ = std::make_shared<OpenCardAnimation>(netted_, 0.0f, false, false);
  std::weak_ptr<BaseAnimation> self = weak_from_this();
  openDone_ = open_->OnCompletedCallback.Subscribe([self](BaseAnimation*) {
    auto a = std::static_pointer_cast<DropLockerCardByCard>(self.lock());
    if (a && !a->IsDestroyed()) a->FinishUndo();
  });
  open_->Undo();
  auto* a = Aux();
  if (!CardMoves::Alive(thrown_) || !layers_ || !a || !a->State(kBackwardClip)) {
    // With no flight to wait for, its part is counted off at once and the undo ends with the
    // card's turn.
    FinishUndo();
    return;
  }
  openDeckKeeper_.StartFlyingAnimationForCard(thrown_);
  CardMoves::Reparent(thrown_, layers_->openDeck);
  thrown_->TouchDisable();
  thrown_->Show();
  thrown_->SetOrderIndex(orderKeeper_.GetNextOrderInOpenDeckLayer());
  a->Drop();
  const float zDistance = CardAnimationConfigs::Current().dropCardAnimationConfig.zDistance;
  SetAuxiliaryAnimationParameters(Platform::Vector3(12, -4, zDistance), layers_->openDeck->origin);
  a->SetChannel(AuxiliaryCardAnimation::rotation, Platform::Vector3(0, 0, 0), Platform::Vector3(0, 0, 0));
  Listen(a);
  a->Play(kBackwardClip);
  a->Show();
}

void DropLockerCardByCard::FinishUndo() {
  // Each finished part takes one off the count: the first brings it from 2 to 1 and returns, the
  // second brings it to 0 and settles the cards.
  if (completed || IsDestroyed() || --undoParts_ > 0) return;
  Clear();
  if (auto* a = Aux()) {
    a->Hide();
    a->Drop();
  }
  if (CardMoves::Alive(thrown_) && layers_) {
    CardMoves::Reparent(thrown_, layers_->openDeck);
    CardMoves::SetWorldPosition(thrown_, layers_->openDeck->origin);
    thrown_->SetRotationZ(0);
    thrown_->Show();
    TouchByLock(thrown_);
  }
  // The card back on the open deck covers the one that was under it.
  if (CardMoves::Alive(previous_) && previous_ != thrown_) previous_->Hide();
  openDeckKeeper_.CompleteFlyingAnimationForCard(thrown_);
  if (CardMoves::Alive(netted_)) TouchByLock(netted_);
  OnCompleted();
}

void DropLockerCardByCard::Stop() {
  BaseCardAnimation::Stop();
  Clear();
  if (auto* a = Aux()) {
    a->StopClips();
    a->Hide();
    a->Drop();
  }
  if (open_) open_->Stop();
  if (CardMoves::Alive(netted_)) TouchByLock(netted_);
}

void DropLockerCardByCard::Interrupt() {
  // An unfinished turn has to be told as well, since this step owns it.
  if (open_ && !open_->Completed()) open_->Interrupt();
  if (isUndo && !completed) openDeckKeeper_.RemoveCardOpenDeck(thrown_);
}

void DropLockerCardByCard::DoDestroy() {
  Clear();
  // The subscription is dropped before the turn is destroyed, so the turn can no longer report
  // back into this step.
  openDone_.Reset();
  if (open_) open_->Destroy();
  open_.reset();
  ManagedCardAnimation::DoDestroy();
  netted_.reset();
  thrown_.reset();
  previous_.reset();
  layers_.reset();
}

namespace {

using AnimationPtr = std::shared_ptr<BaseAnimation>;
using namespace CardStepTools;
using CardMoves::Alive;

AnimationPtr AddNetToFieldCardStep(const CardStepParts& p, const std::shared_ptr<CardAction>& action) {
  const std::string& type = action->type;
  auto net = std::dynamic_pointer_cast<NetCard>(action->GetFirstCard());
  // A first card that is not a NetCard yields no step. Of the four types registered with this
  // maker, REMOVE_NET_BY_FIREWORK has no test of its own and gets NetCardAnimation, whose undo
  // closes the net again.
  if (!net) return nullptr;
  if (type == MechanicActionTypes::ADD_NET_TO_FIELD_CARD) return std::make_shared<AddNetToOpenCardAnimation>(net);
  if (type == MechanicActionTypes::REMOVE_NET) return std::make_shared<RemoveNetFromCardAnimation>(net);
  if (type != MechanicActionTypes::REMOVE_NET_FROM_FIELD_CARD) return std::make_shared<NetCardAnimation>(net);
  // The cut's own record names the card it spent, whatever has gone to the cloud since.
  CardPtr spent;
  if (const auto* cut = action->DataAs<NetCutData>(); cut && p.cardStorage)
    spent = p.cardStorage->GetCardByCardID(cut->spentCardId);
  // The spent card may be null here, when the action has no cut data or the storage does not find
  // the card; the step then tears the net without a flight.
  return std::make_shared<RemoveNetAndDropOpenCardAnimation>(net, spent, p.cardStorage, p.layers);
}

AnimationPtr DropExtraLockStep(const CardStepParts& p, const std::shared_ptr<CardAction>& action) {
  // The action's first card is the netted one, and its data lists the hand: the thrown card first,
  // then the card beneath it if there is one. An empty or missing list gives no step.
  const auto* inHand = action->DataAs<CardList>();
  if (!inHand || inHand->empty()) return nullptr;
  return std::make_shared<DropLockerCardByCard>(action->GetFirstCard(), inHand->front(),
                                                inHand->size() >= 2 ? (*inHand)[1] : nullptr, p.layers, p.camera);
}

AnimationPtr NetAtOnce(const CardStepParts& p, const std::shared_ptr<CardAction>& action) {
  auto net = std::dynamic_pointer_cast<NetCard>(action->GetFirstCard());
  if (!net) return std::make_shared<DummyAnimation>();
  const bool adds = action->type == MechanicActionTypes::ADD_NET_TO_FIELD_CARD;
  // A cut spends the open card: it leaves for the cloud and the open deck shows the card below.
  CardPtr spent;
  if (const auto* cut = action->DataAs<NetCutData>(); cut && p.cardStorage)
    spent = p.cardStorage->GetCardByCardID(cut->spentCardId);
  // The effects run later and hold the storage weakly, so they do not keep it alive and skip
  // settling the deck once it is gone.
  std::weak_ptr<CardStorage> storage = p.cardStorage;
  NextFrameAnimation::Effects e;
  // The end effect applies the whole result at once: the mark, then the spent card, then the open
  // deck, which is settled last so that it sees the spent card already hidden.
  e.onEnd = [net, adds, spent, storage] {
    if (!Alive(net)) return;
    net->ShowNet(adds);
    if (Alive(spent)) spent->Hide();
    if (auto s = storage.lock()) CardAnimationFactory::SettleOpenDeck(*s);
  };
  // Nothing nets the card again when a net taken alone is undone.
  const bool netsAgain = !adds && action->type != MechanicActionTypes::REMOVE_NET;
  e.onUndoEnd = [net, netsAgain, storage] {
    if (!Alive(net)) return;
    net->ShowNet(netsAgain);
    if (auto s = storage.lock()) CardAnimationFactory::SettleOpenDeck(*s);
  };
  CardList animated{CardPtr(net)};
  if (spent) animated.push_back(spent);
  return Placing(animated, std::move(e), p);
}

AnimationPtr ThrowAtNetAtOnce(const CardStepParts& p, const std::shared_ptr<CardAction>& action) {
  // The thrown card is spent; the net goes and the card it held turns face up.
  const CardPtr netted = action->GetFirstCard();
  const auto* inHand = action->DataAs<CardList>();
  const CardPtr thrown = inHand && !inHand->empty() ? inHand->front() : nullptr;
  std::weak_ptr<CardStorage> storage = p.cardStorage;
  NextFrameAnimation::Effects e;
  e.onStart = [netted] {
    if (Alive(netted)) netted->TouchDisable();
  };
  // The thrown card and the deck are settled before the netted card is checked, so they come out
  // right even if that card is gone. The net goes before the card is turned face up.
  e.onEnd = [netted, thrown, storage] {
    if (Alive(thrown)) thrown->Hide();
    if (auto s = storage.lock()) CardAnimationFactory::SettleOpenDeck(*s);
    if (!Alive(netted)) return;
    netted->ShowNet(false);
    OpenCards(CardList{netted});
  };
  // The order is kept on undo as well: the net is put back first and the card is then turned face
  // down beneath it. The thrown card is left to the settling of the open deck.
  e.onUndoEnd = [netted, storage] {
    if (auto s = storage.lock()) CardAnimationFactory::SettleOpenDeck(*s);
    if (!Alive(netted)) return;
    netted->ShowNet(true);
    CloseCards(CardList{netted});
  };
  CardList animated{netted};
  if (thrown) animated.push_back(thrown);
  return Placing(animated, std::move(e), p);
}

const CardSteps::Registration kNetSteps[] = {
    {MechanicActionTypes::ADD_NET_TO_FIELD_CARD, AddNetToFieldCardStep},
    {MechanicActionTypes::REMOVE_NET, AddNetToFieldCardStep},
    {MechanicActionTypes::REMOVE_NET_BY_FIREWORK, AddNetToFieldCardStep},
    {MechanicActionTypes::REMOVE_NET_FROM_FIELD_CARD, AddNetToFieldCardStep},
    {MechanicActionTypes::DROP_EXTRA_LOCK, DropExtraLockStep},
};

// These are the same five types as in the table above. A type added to one table needs its entry
// in the other, or it will have only one of the two ways to play.
const InstantCardSteps::Registration kNetStandIns[] = {
    {MechanicActionTypes::ADD_NET_TO_FIELD_CARD, NetAtOnce},  {MechanicActionTypes::REMOVE_NET, NetAtOnce},
    {MechanicActionTypes::REMOVE_NET_BY_FIREWORK, NetAtOnce}, {MechanicActionTypes::REMOVE_NET_FROM_FIELD_CARD, NetAtOnce},
    {MechanicActionTypes::DROP_EXTRA_LOCK, ThrowAtNetAtOnce},
};

}  // namespace

}  // namespace Tillbrook::Game

// Both tables register through static objects, whose constructors run only if this unit is part of
// the linked program.
TB_KEEP_UNIT(NetCardSteps)
