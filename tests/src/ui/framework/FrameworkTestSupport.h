/*
 * Builds a small dialog environment in memory so that tests can drive it frame by frame. World
 * puts a clock, a preferences store and a build configuration into the program's statics, then
 * assembles an app object with its analytics, dialogs manager and shadow. RegisterTemplate gives
 * that manager's factory a named template, and a TestMediator or the manager itself then opens it.
 * Time moves through World::Step, which changes the clock before it runs an engine frame. Parts of
 * a dialog stay pending until FinishParts is called, unless the template asked for instant ones.
 */
#pragma once
// Shared pieces of the framework tests: a headless engine with a manual clock, a dialogs module on an
// application-like object, dialog views whose parts finish their clips when the test says so, and a
// mediator that records what reached it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/AppManager.h"
#include "core/GameConfig.h"
#include "core/Preferences.h"
#include "core/TimeManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "resources/AssetSource.h"
#include "resources/ObjectTemplate.h"
#include "services/BaseAnalyticsManager.h"
#include "ui/framework/BaseDialog.h"
#include "ui/framework/BaseDialogMediator.h"
#include "ui/framework/CustomButtonAction.h"
#include "ui/framework/DialogButton.h"
#include "ui/framework/DialogShadow.h"
#include "ui/framework/DialogsManager.h"
#include "ui/framework/PartOfDialog.h"

namespace FrameworkTest {

namespace RM = Corvanta::Core::ResourceManagement;
using namespace Tillbrook::Game;

// A device clock the tests move with the frames.
class FixedClock : public DeviceClock {
 public:
  // One millisecond is 10'000 ticks, so the clock starts 1'700'000'000 seconds after the epoch
  // constant. Tests may also add to it directly to let time pass without running a frame.
  int64_t utcTicks = Corvanta::Core::Utils::DateTime::kEpochTicks + 1'700'000'000'000LL * 10'000;
  int64_t UtcNowTicks() const override { return utcTicks; }
  int64_t LocalOffsetSeconds() const override { return 0; }
};

// A part whose appear and disappear end only when the test finishes them (or at once, if asked).
class TestPart : public PartOfDialog {
 public:
  // Read at the moment of Show or Hide, so it has to be set before the dialog starts its parts.
  // RegisterTemplate does this while building.
  bool completeAtOnce = false;
  int shows = 0, hides = 0;
  // Replaces the base version without calling it, so the completion event has no source but
  // Finish. The counter goes up first, so code that reacts to the event already sees the new
  // count.
  void Show() override {
    ++shows;
    if (completeAtOnce) Finish();
  }
  void Hide() override {
    ++hides;
    if (completeAtOnce) Finish();
  }
  // Raises the same event for an appear and a disappear. The test therefore has to call it at the
  // right stage.
  void Finish() { OnEvent(LabelsOfAnimation::ANIMATION_COMPLETED); }
  std::string ClassName() const override { return "TestPart"; }
};

struct TestData {
  bool IsFirstShow = false;
  int tag = 0;
};

class TestDialog : public TypedBaseDialog<TestData> {
 public:
  static constexpr const char* kClassName = "TestDialog";
  bool closableByShadow = true;
  bool canBeClosedByShadowTap() const override { return closableByShadow; }
  // Templates with different names can share this class. Returning the template name keeps them
  // apart, for instance "Other" and "TestDialog" in the mediator tests.
  std::string ClassName() const override { return name.empty() ? kClassName : name; }
  std::string name;
  int setDataCalls = 0;

  // Gives the first part below the dialog, or null when the template was built with no parts.
  TestPart* part() const {
    auto parts = gameObject().GetComponentsInChildren<TestPart>(true);
    return parts.empty() ? nullptr : parts.front();
  }

 protected:
  void OnSetData() override { ++setDataCalls; }
};

// Unrelated to TestDialog except for the common base, so World::Current returns null for it while
// GetCurrentDialog still returns the view.
class OtherDialog : public TypedBaseDialog<TestData> {
 public:
  static constexpr const char* kClassName = "OtherDialog";
  std::string ClassName() const override { return kClassName; }
};

// How a template builds its view.
struct TemplateSpec {
  int parts = 1;              // parts that wait for the test
  bool instantParts = false;  // parts that finish at once
  float gap = BaseDialog::kDefaultIgnoreCloseByShadowTimeGap;
  bool closableByShadow = true;
  bool wrongClass = false;  // builds an OtherDialog
  bool withCloseButton = true;
};

// A template needs two entries: the builder function under its type and name, and an asset in the
// manager's factory that refers to that builder. The lambda copies name and spec because it runs
// later, when the arguments of this call are gone.
inline void RegisterTemplate(DialogsManager& manager, const std::string& name, TemplateSpec spec = {}) {
  RM::ObjectTemplates::Register("Dialog", name, [name, spec](const RM::ObjectTemplate&, Platform::SceneObject* parent) {
    auto root = Platform::SceneObject::Create(name, parent);
    // Returns before the other fields of the spec are read, so a wrong-class view has neither
    // parts nor a close button.
    if (spec.wrongClass) {
      root->AddComponent<OtherDialog>();
      return root;
    }
    // Parts and close button are created before the dialog component, so they are already in the
    // tree when the view is attached to the root.
    for (int i = 0; i < spec.parts; ++i) {
      auto part = Platform::SceneObject::Create("Part" + std::to_string(i), root.get());
      part->AddComponent<TestPart>()->completeAtOnce = spec.instantParts;
    }
    if (spec.withCloseButton) {
      auto close = Platform::SceneObject::Create("Close", root.get());
      close->AddComponent<Platform::Button>();
      close->AddComponent<DialogButtonAction>("CLOSE");
      close->AddComponent<DialogButton>();
    }
    auto* view = root->AddComponent<TestDialog>();
    view->name = name;
    view->closableByShadow = spec.closableByShadow;
    view->ignoreCloseByShadowTimeGap_ = spec.gap;
    return root;
  });
  auto templ = std::make_shared<RM::ObjectTemplate>();
  templ->name = name;
  templ->assetType = "Dialog";
  // Must equal the name given to Register above, since this string is what ties the asset to its
  // builder.
  templ->builder = name;
  templ->SetData(nlohmann::ordered_json::object());
  manager.factory->AddAsset(name, RM::AssetLink<RM::ObjectTemplate>(std::make_shared<RM::EmbedAssetLink>(templ)));
}

class World {
 public:
  World() {
    // Comes first so that nothing a previous test left in the statics is seen while the new
    // objects are built.
    AppManager::ResetStatics();
    clock = std::make_shared<FixedClock>();
    TimeManager::SetDeviceClock(clock);
    prefs = std::make_shared<MemoryPreferencesStore>();
    Preferences::Use(prefs);
    Corvanta::Core::Build::GameConfig::Override(Corvanta::Core::Build::BuildConfig{});
    RM::ObjectTemplates::Clear();

    // The clock, the preferences and the configuration are already in place here, so components
    // read the test's values from their first moment.
    app = Platform::SceneObject::Create("App");
    engine.Scenes().DontDestroyOnLoad(app.get());
    analytics = app->AddComponent<Corvanta::Analytics::BaseAnalyticsManager>();
    AppManager::analyticsManager = Platform::SceneObject::HandleOf(analytics);
    auto dialogsObject = Platform::SceneObject::Create("Dialogs", app.get());
    dialogs = dialogsObject->AddComponent<DialogsManager>();
    auto shadowObject = Platform::SceneObject::Create("Shadow", dialogsObject.get());
    shadow = shadowObject->AddComponent<DialogShadow>();
    shadow->background_ = Platform::SceneObject::HandleOf(shadowObject->AddComponent<Platform::Image>());
    shadowObject->AddComponent<Platform::Button>();
    shadow->button = Platform::SceneObject::HandleOf(shadowObject->AddComponent<DialogButton>());
    // The shadow starts hidden; its components were added while the object was still active.
    shadowObject->SetActive(false);
    auto inactive = Platform::SceneObject::Create("Inactive", dialogsObject.get());
    inactive->SetActive(false);
    // The shadow and the container for inactive dialogs are handed over before Init starts, so the
    // routine finds both set.
    dialogs->SetSnapshot(shadow);
    dialogs->SetInactiveDialogsContainer(inactive.get());
    AppManager::dialogsManager = Platform::SceneObject::HandleOf(dialogs);
    dialogs->StartRoutine(dialogs->Init());
  }
  // Objects go first, while the clock, preferences and configuration they may use are still
  // installed. The globals are put back afterwards, so the next test does not inherit them.
  ~World() {
    app.reset();
    engine.Scenes().DestroyAll();
    RM::ObjectTemplates::Clear();
    AppManager::ResetStatics();
    TimeManager::SetDeviceClock(nullptr);
    Preferences::Use(nullptr);
    Corvanta::Core::Build::GameConfig::Reset();
  }

  void Step(int frames = 1, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < frames; ++i) {
      // The clock moves in whole milliseconds and the fraction is cut off. A default frame of 1/60
      // s adds 16 ms, so 60 frames move the clock by 960 ms while the engine advances one second.
      clock->utcTicks += static_cast<int64_t>(dt * 1000.0f) * 10'000;
      engine.Step(dt);
    }
  }
  void Advance(float seconds, float dt = 0.05f) {
    // The small tolerance absorbs the rounding of repeated additions, which could otherwise add a
    // frame. Advance(10.5, 0.5) runs 21 frames, and zero seconds runs none.
    for (float t = 0; t < seconds - 1e-4f; t += dt) Step(1, dt);
  }
  // The views currently alive under the manager, by name.
  TestDialog* Current() const { return dynamic_cast<TestDialog*>(dialogs->GetCurrentDialog()); }
  std::string CurrentName() const { return dialogs->CurrentDialogType(); }

  size_t EventCount(const std::string& name) const {
    size_t n = 0;
    for (const auto& e : analytics->SentEvents())
      if (e.name() == name) ++n;
    return n;
  }
  // Returns null if no event has that name. The pointer refers into the analytics manager's list,
  // so fetch it again after more events are sent.
  const Corvanta::Analytics::HACustomEvent* LastEvent(const std::string& name) const {
    const Corvanta::Analytics::HACustomEvent* last = nullptr;
    for (const auto& e : analytics->SentEvents())
      if (e.name() == name) last = &e;
    return last;
  }

  // Declared first, so it is built before the shared pointers below and destroyed after them.
  Platform::Engine engine;
  std::shared_ptr<FixedClock> clock;
  std::shared_ptr<MemoryPreferencesStore> prefs;
  std::shared_ptr<Platform::SceneObject> app;
  // These three point at components owned by the tree under app. They are not valid once app has
  // been released.
  Corvanta::Analytics::BaseAnalyticsManager* analytics = nullptr;
  DialogsManager* dialogs = nullptr;
  DialogShadow* shadow = nullptr;
};

// Closes a dialog as its close button would.
inline void ClickClose(BaseDialog* dialog) {
  for (auto& b : dialog->buttons())
    if (DialogButton* button = b.get()) {
      // Takes the first button whose action is CLOSE and goes through OnClick, so the button's own
      // handling is part of the test. A dialog without such a button is left as it is.
      if (CustomButtonAction* a = button->buttonAction(); a && a->GetAction() == "CLOSE") {
        button->OnClick();
        return;
      }
    }
}

// Finishes every waiting part of a dialog (its appear or its disappear).
inline void FinishParts(BaseDialog* dialog) {
  if (!dialog) return;
  // The list of parts is collected before the first one is finished, so the loop does not depend
  // on what a completion changes in the tree.
  for (TestPart* p : dialog->gameObject().GetComponentsInChildren<TestPart>(true)) p->Finish();
}

class TestMediator : public BaseDialogMediator<TestDialog, TestData> {
 public:
  // The name selects the template to open, and the tag travels to the view inside the data from
  // GetData.
  explicit TestMediator(std::string templateName = "TestDialog", int tag = 0)
      : templateName_(std::move(templateName)), tag_(tag) {}
  std::vector<std::string> actions;
  int closes = 0;
  int dataCalls = 0;
  int shown = 0;

  using BaseDialogMediator::UpdateDialogDataAfterForce;

 protected:
  std::string GetName() const override { return templateName_; }
  TestData GetData() override {
    // Counted so that a test can tell a refresh of the data from the first delivery.
    ++dataCalls;
    TestData d;
    d.tag = tag_;
    return d;
  }
  void ActionHandler(const std::string& action) override { actions.push_back(action); }
  void OnClose() override { ++closes; }
  void OnShown() override { ++shown; }

 private:
  std::string templateName_;
  int tag_;
};

}  // namespace FrameworkTest
