/*
 * Gives UI tests a 400 x 800 screen on which they place rectangles and buttons in pixels and send
 * pointer input. The constructor sets up screen, camera and canvas; Rect and MakeButton then add
 * objects, and Tap writes to the engine's Input and steps it with Frame.
 */
#pragma once
// A headless engine with a camera and an overlay canvas of one canvas unit per pixel.
#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace Platform::TestUi {

struct UiFixture {
  // Declared first, so it is built before the objects below and destroyed after them.
  Engine engine;
  std::shared_ptr<SceneObject> camera = SceneObject::Create("camera");
  std::shared_ptr<SceneObject> canvas = SceneObject::Create("canvas");
  UiFixture() {
    engine.SetScreenSize(400, 800);
    auto* cam = camera->AddComponent<Camera>();
    cam->SetOrthographicSize(8);  // 50 pixels per world unit
    camera->transform().SetLocalPosition({0, 0, -10});
    canvas->AddComponent<Canvas>()->SetScaleMode(CanvasScaleMode::ConstantPixelSize);
  }
  Input& input() { return UiSystem::Get(engine).input(); }
  EventSystem& events() { return UiSystem::Get(engine).events(); }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) engine.Step(1.0f / 60);
  }
  // A rectangle centred at (x, y) pixels from the lower-left corner of the screen.
  SceneObject* Rect(const std::string& name, float x, float y, float w, float h, SceneObject* parent = nullptr) {
    auto o = SceneObject::Create(name, parent ? parent : canvas.get());
    auto* rt = o->AddComponent<RectTransform>();
    // Directly on the canvas the anchors go to its lower-left corner, which makes x and y screen
    // pixels. Under a given parent the component keeps the anchors it starts with, and x and y
    // count from there.
    if (!parent) {
      rt->SetAnchors({0, 0}, {0, 0});
      rt->SetAnchoredPosition({x, y});
    } else {
      rt->SetAnchoredPosition({x, y});
    }
    rt->SetSizeDelta({w, h});
    return o.get();
  }
  Button* MakeButton(const std::string& action, float x, float y, float w = 100, float h = 60) {
    SceneObject* o = Rect(action, x, y, w, h);
    o->AddComponent<Image>();
    auto* b = o->AddComponent<Button>();
    b->SetAction(action);
    return b;
  }
  void Tap(Vector2 p) {
    // Press and release fall in separate frames, so one tap takes two steps.
    input().PointerDown(0, p);
    Frame();
    input().PointerUp(0, p);
    Frame();
  }
};

}  // namespace Platform::TestUi
