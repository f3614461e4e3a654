#pragma once
// The first lines of every UI built in code: a child object with a UI rectangle, and the rectangle
// placed by one point of its parent's (both anchors there), a position from that point and a size.
#include <memory>
#include <string>

#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"

// A namespace of its own, so that argument-dependent look-up on a SceneObject does not bring these
// into every file that has a Place or Ui of its own.
namespace Platform::UiBuild {

// A child of `parent` (a root without one) with a UI rectangle, as the rectangle comes.
std::shared_ptr<SceneObject> Ui(SceneObject* parent, const std::string& name);
// The same, placed at once as Place places it.
std::shared_ptr<SceneObject> Ui(SceneObject* parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size);

// Both anchors at `anchor` in the parent's rectangle, the size, and the pivot at (x, y) from the
// anchor; an object without a rectangle is given one.
void Place(SceneObject& o, Vector2 anchor, float x, float y, float w, float h);
// The same from the parent's centre.
void Place(SceneObject& o, float x, float y, float w, float h);

}  // namespace Platform::UiBuild
