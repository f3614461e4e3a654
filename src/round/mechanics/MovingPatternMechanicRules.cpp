/*
 * Closes the field cards beyond the far edge and lets them in by sliding the field when a played
 * card leaves the near edge clear. A logged action passes through ProcessAction, HandleCard and
 * MoveField to Move, which works out the distance, frees the cards it brings in and logs the
 * slide. Card geometry is measured from fieldAt_, which runs ahead of the drawn field while a
 * slide plays, and slides_ keeps what CheckUndoTrigger needs to take a slide back. Init must come
 * first, because the rules ignore actions until bound. The view only reads the rules, in its
 * Update.
 */
#include "round/mechanics/MovingPatternMechanicRules.h"

#include <algorithm>
#include <limits>

#include "core/ActionManager.h"
#include "core/KeepUnit.h"
#include "game/balance/GameBalanceManager.h"
#include "game/cards/CardActionTypes.h"
#include "game/mechanics/KeylockCardMechanic.h"
#include "game/mechanics/Mechanic.h"
#include "game/mechanics/MechanicClasses.h"
#include "game/mechanics/MovingPatternMechanic.h"
#include "game/table/CardAction.h"
#include "game/table/CardContainer.h"
#include "game/table/CardModel.h"
#include "game/table/CardStorage.h"
#include "game/table/Layers.h"
#include "platform/render/SpriteRenderer.h"
#include "round/mechanics/MechanicEvents.h"

namespace Tillbrook::Game {

namespace {
// Both the horizontal and the vertical pattern report under this one name.
constexpr const char* kAnalyticsName = "moving_pattern";
}

// Where the field is drawn now, which differs from fieldAt_ while a slide plays; 0 when the round
// has no layers or no field.
template <class Base>
float MovingPatternRules<Base>::FieldOrigin() const {
  if (!context_.layers || !context_.layers->field) return 0;
  return Axis(context_.layers->field->origin);
}

// A missing field or a scale of 0 counts as 1, since a factor of 0 would collapse both edges onto
// the same point.
template <class Base>
float MovingPatternRules<Base>::FieldScale() const {
  if (!context_.layers || !context_.layers->field || context_.layers->field->scale == 0) return 1;
  return context_.layers->field->scale;
}

template <class Base>
Platform::Vector3 MovingPatternRules<Base>::SettledPosition(const CardPtr& card) const {
  Platform::Vector3 p = card->WorldPosition();
  // A slide may still be playing: where the field will be, not where it is on its way.
  const float shift = fieldAt_ - FieldOrigin();
  (Vertical() ? p.y : p.x) += shift;
  return p;
}

template <class Base>
std::array<Platform::Vector2, 4> MovingPatternRules<Base>::GetCardVertexPosition(const CardPtr& card) const {
  const Platform::Vector3 p = SettledPosition(card);
  float scale = card->Scale();
  // The box is sized in world units, so the scale of the card's parent counts too; only the direct
  // parent is taken in.
  if (auto parent = card->Parent()) scale *= parent->scale;
  return Platform::OrientedBoxes::Corners({{p.x, p.y},
                                           {kCardWidth * scale, BaseCard::HEIGHT_OF_CARD * scale},
                                           card->RotationZ(),
                                           card->Model() ? card->Model()->id : 0});
}

// The hits carry card ids as owners, which lets HandleCard tell the played card from the others.
// Boxes are taken at their settled positions, so a play made during a slide is judged by where the
// cards will end up.
template <class Base>
std::vector<Platform::OrientedBoxHit> MovingPatternRules<Base>::GetIntersections() const {
  std::vector<Platform::OrientedBox2D> boxes;
  if (context_.cardStorage)
    for (const auto& card : context_.cardStorage->GetCards(TypesOfCardPlaces::FIELD)) {
      if (!BaseCard::IsPresent(card) || !card->Model()) continue;
      const Platform::Vector3 p = SettledPosition(card);
      float scale = card->Scale();
      if (auto parent = card->Parent()) scale *= parent->scale;
      boxes.push_back({{p.x, p.y}, {kCardWidth * scale, BaseCard::HEIGHT_OF_CARD * scale}, card->RotationZ(), card->Model()->id});
    }
  // Across the near edge over the whole field: down from above (horizontal), or from the left
  // along the bottom edge (vertical).
  const float near = NearEdgeWorld();
  // The ray starts at -10 (or at 10, going down) and is 20 long, so it meets cards between -10 and
  // 10 across the axis and none beyond.
  if (Vertical()) return Platform::OrientedBoxes::RaycastAll({-10, near}, {1, 0}, 20, boxes);
  return Platform::OrientedBoxes::RaycastAll({near, 10}, {0, -1}, 20, boxes);
}

template <class Base>
bool MovingPatternRules<Base>::IsCardOutside(const CardPtr& card) const {
  if (!card || !card->Model()) return false;
  const CardModel& m = *card->Model();
  // Layout coordinates are compared with the unscaled edge here, unlike the world tests elsewhere.
  // With the default edge a card at 5.6 is inside and one at 5.7 is outside.
  if ((Vertical() ? m.y : m.x) > farEdge) return true;
  // A card that already carries this mechanic's hold in its features counts as outside wherever it
  // lies.
  return m.features.LockedByFeature.MechanicsType == this->MechanicsType();
}

// The distance is negative for a slide towards the near edge. With the far edge at 5.6, a card at
// 7 opens on a slide of -2 (it lands at 5) but stays held on one of -1.
template <class Base>
bool MovingPatternRules<Base>::IsCardMovedToOpen(const CardPtr& card, float distance) const {
  return FarEdgeWorld() >= Axis(SettledPosition(card)) + distance;
}

// Used by both Init and undo, so it must cope with a card that is locked already: the lock is
// added only when missing, while the closed flag and the notification are repeated. The card must
// have a model.
template <class Base>
void MovingPatternRules<Base>::Lock(const CardPtr& card) {
  Features& f = card->Model()->features;
  if (!f.IsLockedBy(this->MechanicsType())) f.Lock(this->MechanicsType());
  f.closedByFeatureState = true;
  card->StateChanged();
}

// Sorted along the axis, ties broken across it, so front() is the card nearest the near edge and
// back() the last of the pattern. Move and Init rely on that order. Cards without a model are left
// out, so callers may dereference it.
template <class Base>
CardList MovingPatternRules<Base>::SortedFieldCards() const {
  CardList cards;
  if (!context_.cardStorage) return cards;
  for (const auto& c : context_.cardStorage->GetCards(TypesOfCardPlaces::FIELD))
    if (BaseCard::IsPresent(c) && c->Model()) cards.push_back(c);
  const bool vertical = Vertical();
  std::stable_sort(cards.begin(), cards.end(), [vertical](const CardPtr& a, const CardPtr& b) {
    const CardModel &ma = *a->Model(), &mb = *b->Model();
    if (vertical) return ma.y != mb.y ? ma.y < mb.y : ma.x < mb.x;
    return ma.x != mb.x ? ma.x < mb.x : ma.y < mb.y;
  });
  return cards;
}

template <class Base>
void MovingPatternRules<Base>::Init(const MechanicsRoundContext& context) {
  context_ = context;
  bound_ = true;
  fieldAt_ = FieldOrigin();
  const CardList cards = SortedFieldCards();
  for (const auto& card : cards) {
    // Asked before the card's features are touched, because IsCardOutside reads the hold stored in
    // them.
    const bool outside = IsCardOutside(card);
    card->Model()->features.Unlock(this->MechanicsType());
    if (!outside) continue;
    outsideCards_.push_back(card->Model()->id);
    Lock(card);
    FeatureInfo held;
    held.MechanicsType = this->MechanicsType();
    card->Model()->features.LockedByFeature = held;
  }
  if (!cards.empty()) {
    const CardModel& last = *cards.back()->Model();
    // The horizontal marker stands 2 layout units past the last card's centre (a last card at 12
    // gives 14), the vertical one at the card's own coordinate. An empty field leaves finishAt as
    // it was.
    finishAt = Vertical() ? last.y : last.x + 2;
  }
  MechanicEvents::SendActivated(kAnalyticsName, 0, std::nullopt, false);
}

template <class Base>
void MovingPatternRules<Base>::ProcessAction(const std::shared_ptr<BaseAction>& base) {
  if (!bound_ || !base) return;
  // The border shows once the level start has dealt the field (while cards wait outside).
  if (base->type == CardActionTypes::PREPARING_IS_COMPLETED) {
    borderShown_ = !outsideCards_.empty();
    // The private flag drives the rules and the public copy is what the view reads; they have to
    // change together.
    borderShown = borderShown_;
    return;
  }
  // An opened keylock can clear the near edge as well, so it passes whatever CheckActionType would
  // answer.
  const bool keylock = base->type == MechanicActionTypes::OPEN_KEYLOCK;
  if (!keylock && !this->CheckActionType(base->type)) return;
  if (CardPtr card = GetCardFromAction(base)) HandleCard(card);
}

// An action that is not a card action gives null, which ProcessAction drops.
template <class Base>
CardPtr MovingPatternRules<Base>::GetCardFromAction(const std::shared_ptr<BaseAction>& base) const {
  auto* action = dynamic_cast<CardAction*>(base.get());
  return action ? action->GetFirstCard() : nullptr;
}

template <class Base>
void MovingPatternRules<Base>::HandleCard(const CardPtr& card) {
  if (!card || !card->Model()) return;
  const auto hits = GetIntersections();
  // The played card may still be found on the edge, so a single hit is ignored when it is that
  // card. If card 7 is played, hits of {7} allow the slide and hits of {7, 9} do not.
  if (hits.empty() || (hits.size() == 1 && hits.front().owner == card->Model()->id)) MoveField(card);
}

template <class Base>
void MovingPatternRules<Base>::MoveField(const CardPtr& card) {
  const CardList sorted = SortedFieldCards();
  if (sorted.empty()) return;
  CardList unlocked;
  if (Move(card, sorted, unlocked)) return;
  // The border can only have become needless if this slide freed a card; after that, one outside
  // card still locked is enough to keep it.
  if (unlocked.empty() || !context_.cardStorage) return;
  for (int32_t id : outsideCards_)
    if (context_.cardStorage->GetCardByCardID(id)->Model()->features.IsLockedBy(this->MechanicsType())) return;
  if (borderShown_) {
    borderShown_ = borderShown = false;
    MechanicEvents::SendCompleted(kAnalyticsName, 0);
  }
}

// Works out a signed distance d, negative towards the near edge, and cuts it short near the
// pattern's end. A positive d would push the field back and ends the call with nothing changed.
template <class Base>
bool MovingPatternRules<Base>::Move(const CardPtr& card, const CardList& sorted, CardList& unlocked) {
  float d = 0;
  const float nearEdge = NearEdgeWorld(), farEdge = FarEdgeWorld();
  if (!Vertical()) {
    float left = 1000;
    for (const auto& v : GetCardVertexPosition(sorted.front())) left = std::min(left, v.x);
    // Brings the first card's leftmost corner onto the near edge: with the edge at -5.6 and the
    // corner at -3.2, d is -2.4.
    d = nearEdge - left;
    const float lastX = SettledPosition(sorted.back()).x;
    // The full slide would bring the last card inside the far edge, so it is cut to leave that
    // card's centre 0.01 short of the edge. With the last card at 7 and d at -2.4, 4.6 is within
    // 5.6 and d becomes -1.41. If even that would move the field forward or past its starting
    // side, d is 0.
    if (lastX + d <= farEdge) {
      d = farEdge - (lastX + 0.01f);
      if (d > 0 || d + fieldAt_ > EdgesOrigin()) d = 0;
    }
  } else {
    float bottomFirst = std::numeric_limits<float>::max(), bottomLast = std::numeric_limits<float>::max();
    for (const auto& v : GetCardVertexPosition(sorted.front())) bottomFirst = std::min(bottomFirst, v.y);
    for (const auto& v : GetCardVertexPosition(sorted.back())) bottomLast = std::min(bottomLast, v.y);
    d = nearEdge - bottomFirst;
    const float edge = EndGameEdgeWorld();
    if (bottomLast + d <= edge) {
      d = edge - (bottomLast + 0.01f);
      // Here the fallback may stay positive, unlike the horizontal case. With the stop at -2.6 and
      // the last bottom already at -3, d becomes 0.4 and the check below ends without a slide.
      if (d > 0 || d + fieldAt_ > EdgesOrigin()) d = edge - bottomLast;
    }
  }
  if (d > 0) return true;
  // Must run before fieldAt_ moves: IsCardMovedToOpen adds the distance itself, and would count it
  // twice afterwards.
  UnlockMovedCards(unlocked, d);
  if (!context_.makeMoveField || !context_.actionManager) return false;
  MoveFieldRequest request{card, fieldAt_, fieldAt_ + d, unlocked, Vertical(), 0, {}};
  if (Vertical()) {
    float scale = 1;
    if (context_.layers && context_.layers->field) scale = context_.layers->field->scale;
    request.fieldSize = this->FieldSize * scale - kEndGameEdge * scale;
    // The flag, not the handle, records the lookup, so an empty answer is kept too and not asked
    // for again.
    if (!backgroundLooked_) {
      backgroundLooked_ = true;
      if (context_.findBackground) background_ = context_.findBackground();
    }
    request.background = background_;
  }
  auto action = context_.makeMoveField(request);
  if (!action) return false;
  slides_.erase(std::remove_if(slides_.begin(), slides_.end(), [](const Slide& s) { return s.action.expired(); }), slides_.end());
  // The slide is stored with the old fieldAt_ as its way back, then fieldAt_ advances, and only
  // then is the action logged, so whatever the log sets off already sees the new state.
  slides_.push_back({action, fieldAt_, unlocked});
  fieldAt_ += d;
  context_.actionManager->AddAction(action);
  return false;
}

template <class Base>
void MovingPatternRules<Base>::UnlockMovedCards(CardList& unlocked, float distance) {
  if (!context_.cardStorage) return;
  for (int32_t id : outsideCards_) {
    CardPtr card = context_.cardStorage->GetCardByCardID(id);
    if (!BaseCard::IsPresent(card) || !card->Model() || !card->Model()->features.IsLockedBy(this->MechanicsType())) continue;
    if (!IsCardMovedToOpen(card, distance)) continue;
    card->Model()->features.Unlock(this->MechanicsType());
    card->Model()->features.closedByFeatureState = false;
    card->StateChanged();
    unlocked.push_back(card);
    // A card that undo held again may still have its values; only one without any gets them dealt,
    // and only after its lock is gone.
    const auto& value = card->Model()->cardValue;
    if ((!value || !value->HasValues()) && context_.gameBalanceManager) context_.gameBalanceManager->OpenCardsOnField(card);
  }
}

// Finds the slide by the identity of its action, closes the cards it freed and puts back the
// stored coordinate instead of subtracting the distance, so no rounding builds up.
template <class Base>
void MovingPatternRules<Base>::CheckUndoTrigger(const std::shared_ptr<BaseAction>& base) {
  if (!bound_ || !base || base->type != CardActionTypes::MOVE_FIELD) return;
  for (auto it = slides_.begin(); it != slides_.end(); ++it) {
    if (it->action.lock() != base) continue;
    for (const auto& card : it->unlocked)
      if (BaseCard::IsPresent(card) && card->Model()) Lock(card);
    fieldAt_ = it->from;
    // The border returns only if this slide had freed cards, mirroring the condition under which
    // MoveField hid it.
    if (!it->unlocked.empty() && !borderShown_) {
      borderShown_ = borderShown = true;
      MechanicEvents::SendActivated(kAnalyticsName, 0, std::nullopt, true);
    }
    slides_.erase(it);
    return;
  }
}

// Clearing bound_ makes later ProcessAction and CheckUndoTrigger calls return at once, which
// matters because the context they would use is emptied here.
template <class Base>
void MovingPatternRules<Base>::Destroy() {
  bound_ = false;
  slides_.clear();
  context_ = MechanicsRoundContext{};
  Base::Destroy();
}

// The template's members are defined in this source file, so a further base class needs its own
// instantiation here to link.
template class MovingPatternRules<MovingPatternMechanicsModel>;
template class MovingPatternRules<VerticalMovingPatternMechanicsModel>;

// ---- the view ------------------------------------------------------------------------------------

std::shared_ptr<Platform::SceneObject> MovingPatternMechanicsView::Create(Platform::SceneObject* parent) {
  auto object = Platform::SceneObject::Create(kTemplateName, parent);
  object->AddComponent<MovingPatternMechanicsView>();
  return object;
}

namespace {
// Returns a handle that does not own the bar, so the view tests get() before each use.
Platform::Handle<Platform::SceneObject> Bar(Platform::SceneObject& parent, const char* name, Platform::Vector2 size,
                                            Platform::Color color) {
  auto object = Platform::SceneObject::Create(name, &parent);
  auto* sprite = object->AddComponent<Platform::SpriteRenderer>();
  sprite->SetShape(Platform::SpriteShape::RoundedRectangle);
  sprite->SetSize(size);
  sprite->SetCornerRadius(0.05f);
  sprite->SetColor(color);
  sprite->SetSortingOrder(40);
  return object->handle();
}
}  // namespace

void MovingPatternMechanicsView::SetModel(std::shared_ptr<BaseMechanicsModel> model) {
  BaseMechanicsView::SetModel(model);
  // A second SetModel replaces the bars, so the earlier pair is destroyed first.
  if (auto* o = border_.get()) Platform::SceneObject::Destroy(o);
  if (auto* o = finish_.get()) Platform::SceneObject::Destroy(o);
  const bool vertical = model && model->MechanicsType() == Mechanics::VERTICAL_MOVING_PATTERN;
  const Platform::Vector2 bar = vertical ? Platform::Vector2(12, 0.08f) : Platform::Vector2(0.08f, 8);
  border_ = Bar(gameObject(), "Border", bar, {0.95f, 0.85f, 0.3f, 0.8f});
  finish_ = Bar(gameObject(), "Finish", bar, {0.3f, 0.8f, 0.35f, 0.8f});
  // Places the new bars straight away instead of leaving them at their creation position until the
  // next update.
  Update();
}

// Polls the rules rather than listening to them. The two instantiations share no rules type below
// the model, hence the two casts; any other model leaves the bars alone. The border stays at the
// far edge while the finish bar follows the field.
void MovingPatternMechanicsView::Update() {
  float far = 0, finish = 0;
  bool shown = false, vertical = false;
  if (auto h = std::dynamic_pointer_cast<MovingPatternMechanicRules>(model_)) {
    far = h->FarEdgeWorld(), finish = h->FinishWorld(), shown = h->borderShown;
  } else if (auto v = std::dynamic_pointer_cast<VerticalMovingPatternMechanicRules>(model_)) {
    far = v->FarEdgeWorld(), finish = v->FinishWorld(), shown = v->borderShown, vertical = true;
  } else {
    return;
  }
  borderShown_ = shown;
  if (auto* b = border_.get()) {
    if (b->activeSelf() != shown) b->SetActive(shown);
    b->transform().SetPosition(vertical ? Platform::Vector3(0, far, -0.6f) : Platform::Vector3(far, 0, -0.6f));
  }
  if (auto* f = finish_.get())
    f->transform().SetPosition(vertical ? Platform::Vector3(0, finish, -0.6f) : Platform::Vector3(finish, 0, -0.6f));
}

// Nothing is played, but the callback must still run, or a caller waiting for completion would
// never go on.
void MovingPatternMechanicsView::ShowPrepareAnimationAfterCardsPlaced(std::function<void()> onCompleted) {
  if (onCompleted) onCompleted();
}

void MovingPatternMechanicsView::ShowPrepareAnimationAfterStartAnimationCompleted(std::function<void()> onCompleted) {
  if (onCompleted) onCompleted();
}

namespace {
// These constants register both kinds during static initialization, each with a factory that makes
// a fresh rules object per call.
const MechanicRulesRegistration kMovingPatternMechanicRulesRules(Mechanics::MOVING_PATTERN,
                                                                 []() -> std::shared_ptr<BaseMechanicsModel> {
                                                                   return std::make_shared<MovingPatternMechanicRules>();
                                                                 });
const MechanicRulesRegistration kVerticalRules(Mechanics::VERTICAL_MOVING_PATTERN, []() -> std::shared_ptr<BaseMechanicsModel> {
  return std::make_shared<VerticalMovingPatternMechanicRules>();
});
const MechanicClasses::Registration kMovingPatternMechanicRulesRuns(Mechanics::MOVING_PATTERN);
const MechanicClasses::Registration kVerticalRuns(Mechanics::VERTICAL_MOVING_PATTERN);
}  // namespace

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(MovingPatternMechanicRules)
