// The close notice of an offer's mediator: told once, when the dialog has done its job unless the
// offer goes on, or at once without a dialog; a frame later where a routine host exists, and never
// after the mediator has gone.
#include <gtest/gtest.h>

#include <memory>

#include "core/BaseComponent.h"
#include "economy/market/MarketServices.h"
#include "economy/sales/views/SaleViews.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "ui/framework/BaseDialog.h"

namespace {
using namespace Tillbrook::Game;
using Notice = OfferCloseWatch::Notice;

// The engine is declared first, so it is there before the scene objects are made and outlives
// them. The notices are counted by a listener on the event that the watch is given.
struct Rig {
  Platform::Engine engine;
  std::shared_ptr<Platform::SceneObject> hostObject = Platform::SceneObject::Create("Host");
  Corvanta::Core::Structure::BaseComponent* host = hostObject->AddComponent<Corvanta::Core::Structure::BaseComponent>();
  std::shared_ptr<Platform::SceneObject> dialogObject = Platform::SceneObject::Create("Dialog");
  BaseDialog* dialog = dialogObject->AddComponent<BaseDialog>();
  Platform::Event<> onClosed;
  int notices = 0;

  explicit Rig(bool withHost) {
    onClosed.Add([this] { ++notices; });
    // Left unset without a host, which is how a case gets a notice that cannot wait for a frame.
    if (withHost) MarketServices::startOnHost = [this](Platform::Routine r) { return host->StartRoutine(std::move(r)); };
  }
  // The routine starter captures this rig, so it must not outlast it or leak into the next case.
  ~Rig() { MarketServices::Reset(); }
  void Frame() { engine.Step(1.0f / 60); }
};

TEST(OfferCloseWatch, TellsOnceWhenTheDialogsJobIsDoneUnlessTheOfferGoesOn) {
  struct Case {
    bool host;
    Notice notice;
  };
  for (const Case& c :
       {Case{false, Notice::NextFrame}, Case{true, Notice::NextFrame}, Case{false, Notice::AtOnce}, Case{true, Notice::AtOnce}}) {
    Rig rig(c.host);
    bool goesOn = true;
    OfferCloseWatch watch(rig.onClosed, c.notice);
    // The predicate reads goesOn by reference, so one hook serves both halves: false while the
    // offer goes on, true once it is over.
    watch.Hook(rig.dialog, "Test:", "Offer", [&] { return !goesOn; });
    rig.dialog->onJobCompleted.Invoke(rig.dialog);
    rig.Frame();
    EXPECT_EQ(rig.notices, 0) << "a purchase's dialog is still up";
    goesOn = false;
    rig.dialog->onJobCompleted.Invoke(rig.dialog);
    // Only a host together with NextFrame delays the notice; the other three cases count 1
    // straight away.
    const bool later = c.host && c.notice == Notice::NextFrame;
    EXPECT_EQ(rig.notices, later ? 0 : 1);
    // The first frame lets a delayed notice through, and the second would show up a repeated one.
    rig.Frame();
    rig.Frame();
    EXPECT_EQ(rig.notices, 1);
    rig.dialog->onJobCompleted.Invoke(rig.dialog);
    watch.Close();
    rig.Frame();
    EXPECT_EQ(rig.notices, 1) << "told once";
    EXPECT_EQ(rig.onClosed.Count(), c.notice == Notice::AtOnce ? 0u : 1u) << "told at once, the listeners are dropped";
  }
}

TEST(OfferCloseWatch, WithoutADialogTheOfferIsOverAndAGoneMediatorTellsNothing) {
  {
    Rig rig(false);
    OfferCloseWatch watch(rig.onClosed, Notice::NextFrame);
    // Without a host, even a NextFrame notice is told inside the call.
    watch.Hook(nullptr, "Test:", "Offer");
    EXPECT_EQ(rig.notices, 1);
  }
  {
    Rig rig(true);
    {
      // The inner scope destroys the watch after the job is done but before the frame that would
      // carry its notice.
      OfferCloseWatch watch(rig.onClosed, Notice::NextFrame);
      watch.Hook(rig.dialog, "Test:", "Offer");
      rig.dialog->onJobCompleted.Invoke(rig.dialog);
    }
    rig.Frame();
    rig.Frame();
    EXPECT_EQ(rig.notices, 0) << "the mediator went before its notice";
    rig.dialog->onJobCompleted.Invoke(rig.dialog);
    EXPECT_EQ(rig.notices, 0) << "the dialog's job no longer reaches a gone watch";
  }
  {
    Rig rig(false);
    OfferCloseWatch watch(rig.onClosed, Notice::NextFrame);
    watch.Hook(rig.dialog, "Test:", "Offer");
    // With no host a notice would come at once, so no frame is needed to see that none does.
    watch.Unhook();
    rig.dialog->onJobCompleted.Invoke(rig.dialog);
    EXPECT_EQ(rig.notices, 0) << "unhooked";
  }
}

}  // namespace
