#pragma once
// The moving patterns' rules in a round: a layout longer than the screen. Cards beyond the far
// edge start closed and held; when a played card leaves the near edge clear (nothing on the field
// crosses it), the field slides so that its first card comes to the near edge, and the cards the
// slide brings inside the far edge open and get their values. The horizontal pattern slides left;
// the vertical one slides down and stops when its last card reaches the end-of-game edge. Slides
// are worked out from where the last posted slide leaves the field, not from a slide still
// playing. Undo holds the cards a slide brought in again; the slide's animation takes the field back.
#include <memory>
#include <utility>
#include <vector>

#include "game/mechanics/MechanicModels.h"
#include "game/table/BaseCard.h"
#include "platform/engine/OrientedBoxes.h"
#include "round/mechanics/BaseMechanicsView.h"
#include "round/mechanics/MechanicsRoundContext.h"

namespace Tillbrook::Game {

template <class Base>
class MovingPatternRules : public Base {
 public:
  // The card's touch box as the card view draws it.
  static constexpr float kCardWidth = 1.6f;
  // Where the edges lie (world, along the pattern's axis) until a view sets them.
  static constexpr float kDefaultNearEdge = -5.6f;
  static constexpr float kDefaultFarEdge = 5.6f;
  // How far above the near edge a vertical slide stops.
  static constexpr float kEndGameEdge = 3.0f;

  // The edges in the field's layout units (they scale with the field, as the screen shows it).
  float nearEdge = kDefaultNearEdge;  // the left edge (horizontal) or the bottom edge (vertical)
  float farEdge = kDefaultFarEdge;    // beyond it cards are outside
  bool borderShown = false;
  float finishAt = 0;  // the finish marker's coordinate along the axis, in the field's space

  void Init(const MechanicsRoundContext& context) override;
  void ProcessAction(const std::shared_ptr<BaseAction>& action) override;
  void CheckUndoTrigger(const std::shared_ptr<BaseAction>& action) override;
  void Destroy() override;

  bool Vertical() const { return this->MechanicsType() == Mechanics::VERTICAL_MOVING_PATTERN; }
  const std::vector<int32_t>& OutsideCards() const { return outsideCards_; }
  // The field's coordinate along the axis once the last posted slide is done.
  float FieldAt() const { return fieldAt_; }
  // Where the finish marker is now, along the axis (it moves with the field).
  float FinishWorld() const { return FieldOrigin() + finishAt * FieldScale(); }
  float NearEdgeWorld() const { return EdgesOrigin() + nearEdge * FieldScale(); }
  float FarEdgeWorld() const { return EdgesOrigin() + farEdge * FieldScale(); }

  // Geometry, overridable for tests with made-up shapes.
  virtual std::vector<Platform::OrientedBoxHit> GetIntersections() const;
  virtual std::array<Platform::Vector2, 4> GetCardVertexPosition(const CardPtr& card) const;
  virtual bool IsCardOutside(const CardPtr& card) const;
  virtual bool IsCardMovedToOpen(const CardPtr& card, float distance) const;

 protected:
  // The card's world position where the last posted slide leaves it.
  Platform::Vector3 SettledPosition(const CardPtr& card) const;
  float Axis(Platform::Vector3 p) const { return Vertical() ? p.y : p.x; }
  float FieldOrigin() const;
  float FieldScale() const;
  // Where along the axis the edges are measured from: the round's table lies at the world's
  // origin; a table drawn elsewhere measures from where its field rests.
  virtual float EdgesOrigin() const { return 0; }
  // Where a vertical slide stops: the last card's bottom comes no lower (world y).
  virtual float EndGameEdgeWorld() const { return NearEdgeWorld() + kEndGameEdge * FieldScale(); }
  // The played card a logged action carries (a card action's first card), or none.
  virtual CardPtr GetCardFromAction(const std::shared_ptr<BaseAction>& action) const;
  // A played card left the field: the field slides when nothing else crosses the near edge.
  virtual void HandleCard(const CardPtr& card);
  void MoveField(const CardPtr& card);

 private:
  // False after posting a slide; true when no slide is to be made.
  bool Move(const CardPtr& card, const CardList& sorted, CardList& unlocked);
  void UnlockMovedCards(CardList& unlocked, float distance);
  void Lock(const CardPtr& card);
  CardList SortedFieldCards() const;

  bool bound_ = false;
  MechanicsRoundContext context_;
  std::vector<int32_t> outsideCards_;
  float fieldAt_ = 0;
  struct Slide {
    std::weak_ptr<BaseAction> action;
    float from = 0;
    CardList unlocked;
  };
  std::vector<Slide> slides_;
  bool borderShown_ = false;
  // A vertical pattern looks its background up once, at its first slide, and keeps it.
  bool backgroundLooked_ = false;
  Platform::Handle<Platform::SceneObject> background_;
};

using MovingPatternMechanicRules = MovingPatternRules<MovingPatternMechanicsModel>;
using VerticalMovingPatternMechanicRules = MovingPatternRules<VerticalMovingPatternMechanicsModel>;

// The pattern's view: the near and far edges, the border marker (shown while cards wait outside)
// and the finish marker behind the last card.
class MovingPatternMechanicsView : public BaseMechanicsView {
 public:
  static constexpr const char* kTemplateName = "MovingPatternMechanicsView";
  static constexpr const char* kVerticalTemplateName = "VerticalMovingPatternMechanicsView";
  std::string ClassName() const override { return "MovingPatternMechanicsView"; }
  static std::shared_ptr<Platform::SceneObject> Create(Platform::SceneObject* parent);

  void SetModel(std::shared_ptr<BaseMechanicsModel> model) override;
  void Hide() override {}
  void ShowPrepareAnimationAfterCardsPlaced(std::function<void()> onCompleted) override;
  void ShowPrepareAnimationAfterStartAnimationCompleted(std::function<void()> onCompleted) override;
  bool BorderShown() const { return borderShown_; }

 protected:
  void Update() override;

 private:
  Platform::Handle<Platform::SceneObject> border_;
  Platform::Handle<Platform::SceneObject> finish_;
  bool borderShown_ = false;
};

}  // namespace Tillbrook::Game
