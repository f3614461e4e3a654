// The event system: UI first, then scene colliders by drawing order; clicks, drags, locks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/render/RenderComponent.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/BoxCollider2D.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/ScrollRect.h"

namespace Platform {
namespace {

using TestUi::UiFixture;

// A card in the world: a sorting group with a sprite and a collider, 1 x 1.4 units.
SceneObject* Card(const std::string& name, Vector3 at, int order, std::vector<std::shared_ptr<SceneObject>>& keep) {
  auto o = SceneObject::Create(name);
  o->transform().SetPosition(at);
  o->AddComponent<SortingGroup>()->SetSortingOrder(order);
  o->AddComponent<SpriteRenderer>()->SetSize({1, 1.4f});
  o->AddComponent<BoxCollider2D>()->SetSize({1, 1.4f});
  // The caller's vector holds the reference that keeps the card, so the raw pointer returned is
  // good for as long as the vector keeps its entry.
  keep.push_back(o);
  return o.get();
}

// Writes each scene touch down as its phase and the pressed object's name, or "-" when there is
// none, so that a test can compare the whole sequence at once. The handler holds this object's
// address, so a log must stay where it was built while it listens.
struct SceneLog {
  std::vector<std::string> lines;
  Subscription sub;
  explicit SceneLog(EventSystem& es) {
    sub = es.sceneTouch.Subscribe([this](const SceneTouch& t) {
      // The phase's number is the index here, so the names must stand in the order of the enum's
      // values.
      static const char* phases[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
      SceneObject* o = t.pressedObject.get();
      lines.push_back(std::string(phases[static_cast<int>(t.phase)]) + " " + (o ? o->name() : "-"));
    });
  }
};

TEST(EventSystem, ButtonClickReportsItsAction) {
  UiFixture f;
  Button* buy = f.MakeButton("Buy_1", 200, 400);
  std::vector<std::string> actions;
  auto sub = buy->clicked.Subscribe([&](const std::string& a) { actions.push_back(a); });
  std::vector<std::string> all;
  // The same click is heard in two places: on the button itself and on the event system, which
  // also passes the button along. Both report the object's name as the action.
  auto any = f.events().buttonClicked.Subscribe([&](Button&, const std::string& a) { all.push_back(a); });
  f.Frame();
  f.Tap({210, 410});
  EXPECT_EQ(actions, (std::vector<std::string>{"Buy_1"}));
  EXPECT_EQ(all, (std::vector<std::string>{"Buy_1"}));
  f.Tap({10, 10});
  EXPECT_EQ(actions.size(), 1u) << "a tap beside the button is not a click";
}

TEST(EventSystem, ReleasingOutsideTheButtonIsNoClick) {
  UiFixture f;
  Button* b = f.MakeButton("Close", 200, 400);
  int clicks = 0;
  auto sub = b->onClick.Subscribe([&] { ++clicks; });
  f.Frame();
  f.input().PointerDown(0, {200, 400});
  f.Frame();
  EXPECT_TRUE(b->pressed());
  // The pointer leaves the button while still down and is released out there, so the press ends
  // without a click.
  f.input().PointerMove(0, {300, 700});
  f.Frame();
  f.input().PointerUp(0, {300, 700});
  f.Frame();
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(b->pressed());
}

TEST(EventSystem, UiTakesTheTouchBeforeTheScene) {
  UiFixture f;
  std::vector<std::shared_ptr<SceneObject>> keep;
  Card("card", {0, 0, 0}, 1, keep);  // at the screen's centre (200, 400)
  SceneLog log(f.events());
  f.Frame();
  f.Tap({200, 400});
  EXPECT_EQ(log.lines, (std::vector<std::string>{"Began card", "Ended card"}));
  // Cleared so that the check below sees the second tap alone.
  log.lines.clear();
  Button* cover = f.MakeButton("Backdrop", 200, 400, 400, 800);
  int clicks = 0;
  auto sub = cover->onClick.Subscribe([&] { ++clicks; });
  f.Tap({200, 400});
  EXPECT_TRUE(log.lines.empty()) << "the dialog's backdrop catches the tap";
  EXPECT_EQ(clicks, 1);
}

TEST(EventSystem, SceneRaycastPicksTheHighestDrawingOrder) {
  UiFixture f;
  std::vector<std::shared_ptr<SceneObject>> keep;
  Card("under", {0, 0, 0}, 2, keep);
  SceneObject* over = Card("over", {0.3f, 0, 0}, 5, keep);
  Card("side", {-3, 0, 0}, 9, keep);
  f.Frame();
  // At 50 pixels a unit, 210 is 0.2 units right of the centre. That is inside "under" (-0.5..0.5)
  // and "over" (-0.2..0.8). "side" has the highest order but lies around x -3, so it must not
  // appear.
  auto hits = f.events().RaycastScene({210, 400});
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].object->name(), "over");
  EXPECT_EQ(hits[1].object->name(), "under");
  // Order 1 now falls below the other card's 2. No frame runs before the next query, so the new
  // order has to count at once.
  over->GetComponent<SortingGroup>()->SetSortingOrder(1);
  hits = f.events().RaycastScene({210, 400});
  EXPECT_EQ(hits[0].object->name(), "under");
  over->GetComponent<BoxCollider2D>()->SetEnabled(false);
  hits = f.events().RaycastScene({210, 400});
  ASSERT_EQ(hits.size(), 1u);
}

TEST(EventSystem, ARotatedCardIsPickedByItsTurnedBox) {
  UiFixture f;
  std::vector<std::shared_ptr<SceneObject>> keep;
  SceneObject* card = Card("card", {0, 0, 0}, 1, keep);
  card->transform().SetLocalEulerAngles({0, 0, 90});  // now 1.4 wide, 1 high
  f.Frame();
  // Turned, the box reaches 0.7 units sideways and 0.5 upwards. A point 0.65 to the side is a hit
  // and one 0.65 up is a miss; for the unturned box it would be the other way round.
  EXPECT_EQ(f.events().RaycastScene({200 + 0.65f * 50, 400}).size(), 1u);
  EXPECT_EQ(f.events().RaycastScene({200, 400 + 0.65f * 50}).size(), 0u);
}

TEST(EventSystem, CanvasGroupThatDoesNotBlockLetsTouchesThrough) {
  UiFixture f;
  Button* b = f.MakeButton("Play", 200, 400);
  int clicks = 0;
  auto sub = b->onClick.Subscribe([&] { ++clicks; });
  // The veil is made after the button and covers the whole screen, so it lies on top and takes the
  // tap until its group stops blocking.
  SceneObject* veil = f.Rect("veil", 200, 400, 400, 800);
  veil->AddComponent<Image>();
  auto* group = veil->AddComponent<CanvasGroup>();
  f.Tap({200, 400});
  EXPECT_EQ(clicks, 0) << "the veil is on top";
  group->SetBlocksRaycasts(false);
  f.Tap({200, 400});
  EXPECT_EQ(clicks, 1);
  // This group sits on the button's own object, while the veil still lets touches through. The
  // count staying at 1 is therefore due to the interactable switch alone.
  auto* outer = b->gameObject().AddComponent<CanvasGroup>();
  outer->SetInteractable(false);
  f.Tap({200, 400});
  EXPECT_EQ(clicks, 1) << "a group that is not interactable keeps its buttons still";
}

TEST(EventSystem, DisabledEventSystemHandsNothingOut) {
  UiFixture f;
  Button* b = f.MakeButton("Play", 200, 400);
  int clicks = 0;
  auto sub = b->onClick.Subscribe([&] { ++clicks; });
  f.input().PointerDown(0, {200, 400});
  f.Frame();
  // The press is dropped within this call, before another frame runs.
  f.events().SetEnabled(false);
  EXPECT_FALSE(b->pressed()) << "the running press is cancelled";
  f.input().PointerUp(0, {200, 400});
  f.Frame();
  // A tap made while the system is off is lost, not kept for later: after it is enabled, one more
  // tap brings the count to 1, not 2.
  f.Tap({200, 400});
  EXPECT_EQ(clicks, 0);
  f.events().SetEnabled(true);
  f.Tap({200, 400});
  EXPECT_EQ(clicks, 1);
}

TEST(EventSystem, SceneTouchReportsEveryPhaseOfTheFirstTouch) {
  UiFixture f;
  std::vector<std::shared_ptr<SceneObject>> keep;
  Card("card", {0, 0, 0}, 1, keep);
  SceneLog log(f.events());
  f.Frame();
  f.input().PointerDown(0, {200, 400});
  f.Frame();
  // A frame without new input still reports the held touch, as Stationary. The four frames after
  // the press thus give one line each: Began, Stationary, Moved, Canceled.
  f.Frame();
  f.input().PointerMove(0, {205, 400});
  f.input().PointerDown(1, {50, 50});  // a second finger is not dispatched
  f.Frame();
  f.input().PointerCancel(0);
  f.Frame();
  EXPECT_EQ(log.lines, (std::vector<std::string>{"Began card", "Stationary card", "Moved card", "Canceled card"}));
}

TEST(EventSystem, DraggingAScrollViewTakesTheTouchFromAButton) {
  UiFixture f;
  SceneObject* view = f.Rect("view", 200, 400, 300, 300);
  view->AddComponent<Image>();
  auto* scroll = view->AddComponent<ScrollRect>();
  auto content = SceneObject::Create("content", view);
  auto* crt = content->AddComponent<RectTransform>();
  // The content is tied to the view's top edge and as wide as the view, with its pivot at its own
  // top. Its anchored y is therefore 0 at the start of the list and grows as the list is scrolled
  // down.
  crt->SetAnchors({0, 1}, {1, 1});
  crt->SetPivot({0.5f, 1});
  crt->SetSizeDelta({0, 900});
  scroll->SetContent(crt);
  auto item = SceneObject::Create("item", content.get());
  item->AddComponent<RectTransform>()->SetSizeDelta({100, 100});
  item->AddComponent<Image>();
  auto* b = item->AddComponent<Button>();
  int clicks = 0;
  auto sub = b->onClick.Subscribe([&] { ++clicks; });
  f.Frame();
  Vector3 corners[4];
  item->GetComponent<RectTransform>()->GetWorldCorners(corners);
  // Corners 0 and 2 are opposite, so their average is the button's centre.
  const Vector2 p{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
  f.input().PointerDown(0, p);
  f.Frame();
  // The content follows the pointer up by 80 and carries the button with it, so the release is
  // still over the button. That no click comes shows that the drag took the touch, not that the
  // release missed.
  f.input().PointerMove(0, {p.x, p.y + 80});
  f.Frame();
  f.input().PointerUp(0, {p.x, p.y + 80});
  f.Frame();
  EXPECT_EQ(clicks, 0);
  EXPECT_NEAR(crt->anchoredPosition().y, 80, 1e-3f);
  // The normalized position runs from 1 at the top to 0 at the bottom; here it is (600 - 80) /
  // 600, about 0.87.
  EXPECT_LT(scroll->verticalNormalizedPosition(), 1);
  scroll->SetVerticalNormalizedPosition(0);
  EXPECT_NEAR(crt->anchoredPosition().y, 600, 1e-3f) << "900 of content in 300 of view: 600 to scroll";
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4f);
  scroll->MoveContent({0, 1000});
  EXPECT_NEAR(crt->anchoredPosition().y, 600, 1e-3f) << "clamped at the bottom";
}

TEST(Physics2D, RaycastAllNearestFirstAndFromInside) {
  Engine engine;
  std::vector<std::shared_ptr<SceneObject>> keep;
  // The boxes are made out of order, so a nearest-first result must come from sorting by distance
  // and not from the order of creation.
  for (float x : {4.0f, 1.0f, 7.0f}) {
    auto o = SceneObject::Create("box" + std::to_string(static_cast<int>(x)));
    o->transform().SetPosition({x, 0, 0});
    o->AddComponent<BoxCollider2D>()->SetSize({1, 1});
    keep.push_back(o);
  }
  auto hits = Physics2D::RaycastAll({1, 0}, {1, 0}, 20);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].collider->gameObject().name(), "box1");
  EXPECT_EQ(hits[0].distance, 0) << "the origin lies inside";
  // The boxes are 1 wide, so those at 4 and 7 begin at 3.5 and 6.5, which is 2.5 and 5.5 from the
  // origin at 1. A ray of length 3 therefore reaches two of the three.
  EXPECT_FLOAT_EQ(hits[1].distance, 2.5f);
  EXPECT_FLOAT_EQ(hits[2].distance, 5.5f);
  EXPECT_EQ(Physics2D::RaycastAll({1, 0}, {1, 0}, 3).size(), 2u);
  EXPECT_EQ(Physics2D::RaycastAll({0, 5}, {1, 0}, 20).size(), 0u);
  EXPECT_EQ(Physics2D::OverlapPointAll({4.2f, 0.3f}).size(), 1u);
}

}  // namespace
}  // namespace Platform
