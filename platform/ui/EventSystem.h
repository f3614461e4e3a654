#pragma once
// Hands pointer input to the UI first and then to the scene. A touch is offered to the topmost UI
// graphic under it (raycast targets of canvases, in drawing order, respecting canvas groups and
// masks); when no UI takes it, to the scene by raycast against box colliders, highest drawing order
// first. Only the first touch is dispatched; further touches (pinch) are read from Input.
//
// Press, release and click go to the first handler up the parents of the object under the pointer;
// moving past the drag threshold hands the touch to a drag handler (a scroll view) and the click is
// off. Scene touches are also reported through sceneTouch, with the phase, for pick controllers.
#include <vector>

#include "platform/engine/Event.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/DrawList.h"
#include "platform/ui/Input.h"
#include "platform/ui/PointerHandler.h"

namespace Platform {

class Engine;
class Component;
class Button;

struct UiHit {
  SceneObject* object;
  const RenderComponent* graphic;
};

struct SceneHit {
  SceneObject* object;
  const RenderComponent* collider;
};

struct SceneTouch {
  TouchPhase phase;
  Vector2 position;
  Handle<SceneObject> object;         // the top collider's object under the pointer now
  Handle<SceneObject> pressedObject;  // the one under it when the touch began
};

class EventSystem {
 public:
  explicit EventSystem(Engine& engine) : engine_(engine) {}
  static EventSystem& Current();

  bool enabled() const { return enabled_; }
  // A disabled event system hands nothing out (a screen-wide touch lock); a running press is cancelled.
  void SetEnabled(bool e);
  float dragThreshold() const { return dragThreshold_; }
  void SetDragThreshold(float px) { dragThreshold_ = px; }

  // What is under a screen point now, topmost first.
  std::vector<UiHit> RaycastUi(Vector2 screen);
  std::vector<SceneHit> RaycastScene(Vector2 screen);
  bool IsPointerOverUi(Vector2 screen) { return !RaycastUi(screen).empty(); }

  // The object holding the keyboard (a text field), if any.
  SceneObject* selected() const { return selected_.get(); }
  void SetSelected(SceneObject* object);

  Event<const SceneTouch&> sceneTouch;
  // Every button click, with the button's action.
  Event<Button&, const std::string&> buttonClicked;

  // One frame of dispatch; the UI system calls it in the input phase.
  void Process(Input& input);

 private:
  struct Press {
    bool active = false;
    bool ui = false;
    int fingerId = 0;
    Vector2 pressPosition;
    Handle<SceneObject> target;
    Handle<Component> press;
    Handle<Component> drag;
    bool dragging = false;
    bool eligibleForClick = true;
  };
  const DrawList& Frame();
  std::vector<UiHit> UiHits(const DrawList& f, Vector2 screen) const;
  std::vector<SceneHit> SceneHits(const DrawList& f, Vector2 screen) const;
  void Refresh() { frameNumber_ = static_cast<uint64_t>(-1); }
  void Begin(const Touch& t);
  void Move(const Touch& t);
  void End(const Touch& t, bool cancelled);
  void KeyboardFrame(Input& input);
  PointerEventData Data(const Touch& t) const;

  Engine& engine_;
  bool enabled_ = true;
  float dragThreshold_ = 10;
  Press press_;
  Handle<SceneObject> selected_;
  DrawList frame_;
  uint64_t frameNumber_ = static_cast<uint64_t>(-1);
};

}  // namespace Platform
