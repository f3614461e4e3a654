/*
 * Frame time and tap time are separate: Frame steps the engine and leaves clockTicks alone, while
 * AdvanceClockMs does the reverse, so a test that needs both must call both.
 */
#pragma once
// A headless engine stepped by hand, with the tap clock under the test's control.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "ui/components/TapClock.h"

namespace Tillbrook::Game::TestUi {

struct ComponentsFixture {
  Platform::Engine engine;
  int64_t clockTicks = 1'000'000'000;
  ComponentsFixture() {
    // The function captures this, so the destructor has to clear it before clockTicks is gone.
    TapClock::Set([this] { return clockTicks; });
  }
  ~ComponentsFixture() { TapClock::Set({}); }
  void AdvanceClockMs(int64_t ms) { clockTicks += ms * TapClock::kTicksPerMillisecond; }
  void Frame(int n = 1, float dt = 1.0f / 60) {
    for (int i = 0; i < n; ++i) engine.Step(dt);
  }
  std::shared_ptr<Platform::SceneObject> Object(const std::string& name, Platform::SceneObject* parent = nullptr) {
    return Platform::SceneObject::Create(name, parent);
  }
};

}  // namespace Tillbrook::Game::TestUi
