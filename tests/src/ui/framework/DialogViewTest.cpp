// The dialog view: backdrop taps and their time gap, a closed dialog ignoring actions, buttons wired
// once, parts shown by their delays.
#include <gtest/gtest.h>

#include "FrameworkTestSupport.h"

namespace FrameworkTest {
namespace {

class DialogViewTest : public ::testing::Test {
 protected:
  // One frame first, so that the manager's Init has run before a dialog is asked for.
  void SetUp() override { w.Step(); }

  // A dialog through a mediator (which handles "CLOSE"), shown to the end of its appear.
  TestDialog* Open(const std::string& name, TemplateSpec spec) {
    // The template must be known under this name before the mediator asks for it, and the frame
    // that follows runs the show step. With instantParts the appear is over on return; otherwise
    // the parts wait for FinishParts.
    RegisterTemplate(*w.dialogs, name, spec);
    mediator = std::make_shared<TestMediator>(name);
    mediator->ShowDialog();
    w.Step();
    return mediator->Dialog();
  }
  void TapBackdrop() { w.shadow->button->OnClick(); }

  World w;
  // Holds the mediator of the latest Open; the next Open replaces it.
  std::shared_ptr<TestMediator> mediator;
};

TEST_F(DialogViewTest, ABackdropTapClosesOnlyAfterTheGapAndOnlyWhereAllowed) {
  struct Case {
    float gap;
    float tapAfter;
    bool closable;
    bool closes;
  };
  // Both gaps are tried 0.1 s short of and 0.1 s past their end. The last case taps long after the
  // gap, so that closableByShadow alone keeps the dialog open.
  const Case cases[] = {{0.5f, 0.4f, true, false},
                        {0.5f, 0.6f, true, true},
                        {2.0f, 1.9f, true, false},
                        {2.0f, 2.1f, true, true},
                        {0.5f, 3.0f, false, false}};
  int i = 0;
  for (const Case& c : cases) {
    TemplateSpec spec;
    spec.instantParts = true;
    spec.gap = c.gap;
    spec.closableByShadow = c.closable;
    // Each case registers its own spec, so each gets its own template name: Tap0, Tap1 and so on.
    TestDialog* d = Open("Tap" + std::to_string(i++), spec);
    ASSERT_NE(d, nullptr);
    ASSERT_FALSE(d->IsAppearing());
    // The open time is the time of the show; advance the clock to just that far after it.
    w.clock->utcTicks =
        (d->TimeOpened() + static_cast<int64_t>(c.tapAfter * 1000)) * 10'000 + Corvanta::Core::Utils::DateTime::kEpochTicks;
    // The clock now reads the show time plus tapAfter: 0.6 s is 600 ms, or 6'000'000 ticks at
    // 10'000 per millisecond. No frame runs in between that could move it.
    TapBackdrop();
    EXPECT_EQ(d->IsClosed(), c.closes) << "gap " << c.gap << " tap after " << c.tapAfter << " closable " << c.closable;
    // Removes the dialog whether or not the tap closed it, so the next case starts with an empty
    // queue.
    w.dialogs->Clear();
    w.Step();
  }
}

TEST_F(DialogViewTest, ATapWhileAppearingClosesOnceTheAppearIsOver) {
  TemplateSpec spec;  // parts wait for the test
  TestDialog* d = Open("Slow", spec);
  ASSERT_TRUE(d->IsAppearing());
  w.Advance(0.7f);
  TapBackdrop();
  TapBackdrop();
  EXPECT_FALSE(d->IsClosed()) << "held until the appear has completed";
  int closes = 0;
  // Added before the parts finish, because the held close goes through inside FinishParts.
  d->onJobCompleted.Add([&](BaseDialog*) { ++closes; });
  FinishParts(d);
  EXPECT_TRUE(d->IsClosed());
  EXPECT_EQ(closes, 1) << "several taps lead to one close";
  EXPECT_EQ(mediator->closes, 1);
}

TEST_F(DialogViewTest, AClosedDialogIgnoresEveryAction) {
  // Parts that wait: the closed dialog stays while its disappear runs.
  TestDialog* d = Open("Closing", TemplateSpec{});
  FinishParts(d);
  int actions = 0;
  d->onDialogAction.Add([&](const std::string&) { ++actions; });
  ClickClose(d);
  EXPECT_TRUE(d->IsClosed());
  EXPECT_EQ(actions, 1);
  // Three ways in are tried on the closed dialog: a named action, a close request and a real
  // button click.
  d->ButtonClicked("OK");
  d->RequestToClose(true);
  ClickClose(d);
  EXPECT_EQ(actions, 1) << "nothing reaches the mediator after the close";
  EXPECT_EQ(mediator->closes, 1);
  // The mediator handles "CLOSE" itself and records here what it passes on, so an entry would mean
  // that "OK" got through.
  EXPECT_TRUE(mediator->actions.empty());
}

TEST_F(DialogViewTest, ButtonsAreWiredOnceAcrossARepeatedShow) {
  TemplateSpec spec;
  spec.instantParts = true;
  TestDialog* d = Open("Again", spec);
  RegisterTemplate(*w.dialogs, "Over", spec);
  auto over = std::make_shared<TestMediator>("Over");
  // Forcing a second dialog over the first and closing it makes the first one show again. Wiring
  // the buttons on each show would then give them two handlers, and the count below would be 2.
  over->ShowForcedDialog();
  w.Step();
  ClickClose(over->Dialog());
  w.Step();
  ASSERT_EQ(w.dialogs->GetCurrentDialog(), d);
  ASSERT_TRUE(d->IsStarted() && !d->IsClosed());
  int actions = 0;
  d->onDialogAction.Add([&](const std::string&) { ++actions; });
  // An action the mediator passes on (not a close): every wired handler hears it once.
  for (auto& b : d->buttons()) {
    // Renamed because "CLOSE" would make the mediator close the dialog at the first click, and a
    // second handler would then go unheard.
    if (auto* a = dynamic_cast<DialogButtonAction*>(b->buttonAction())) a->action.field = "OK";
    b->OnClick();
  }
  EXPECT_EQ(actions, 1);
  EXPECT_EQ(mediator->actions, std::vector<std::string>{"OK"});
}

TEST_F(DialogViewTest, PartsShowByTheirDelays) {
  RM::ObjectTemplates::Register("Dialog", "Delays", [](const RM::ObjectTemplate&, Platform::SceneObject* parent) {
    auto root = Platform::SceneObject::Create("Delays", parent);
    // The parts are created in order of delay, and the checks below rely on that order: parts[0],
    // [1] and [2] wait 0, 0.3 and 0.5 s.
    for (float delay : {0.0f, 0.3f, 0.5f}) {
      auto p = Platform::SceneObject::Create("Part", root.get());
      p->AddComponent<TestPart>()->delay = delay;
    }
    root->AddComponent<TestDialog>();
    return root;
  });
  auto templ = std::make_shared<RM::ObjectTemplate>();
  templ->name = templ->builder = "Delays";
  templ->assetType = "Dialog";
  w.dialogs->factory->AddAsset("Delays", RM::AssetLink<RM::ObjectTemplate>(std::make_shared<RM::EmbedAssetLink>(templ)));
  TestDialog* d = w.dialogs->ShowDialog<TestDialog, TestData>("Delays", TestData{});
  w.Step();
  auto parts = d->gameObject().GetComponentsInChildren<TestPart>(true);
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_EQ(parts[0]->shows, 1) << "in the frame of the show";
  EXPECT_EQ(parts[1]->shows + parts[2]->shows, 0);
  w.Step();  // the sequence's next frame starts the delays
  // 0.35 s is past the delay of 0.3 but short of 0.5; the further 0.2 s makes 0.55 and brings in
  // the last part.
  w.Advance(0.35f);
  EXPECT_EQ(parts[1]->shows, 1);
  EXPECT_EQ(parts[2]->shows, 0);
  w.Advance(0.2f);
  EXPECT_EQ(parts[2]->shows, 1);
  EXPECT_TRUE(d->IsAppearing()) << "waits for every part";
  // The parts have been shown but not finished, and the appear ends once they all report that they
  // are done.
  for (auto* p : parts) p->Finish();
  EXPECT_FALSE(d->IsAppearing());
}

TEST_F(DialogViewTest, RequestToCloseRaisesCloseAndKeepsTheAutoFlag) {
  TestDialog* d = Open("Auto", TemplateSpec{});
  FinishParts(d);
  std::vector<std::string> seen;
  d->onDialogAction.Add([&](const std::string& a) { seen.push_back(a); });
  d->RequestToClose(true);
  EXPECT_EQ(seen, std::vector<std::string>{"CLOSE"});
  EXPECT_TRUE(d->AutoClosed());
  // The mediator closed the dialog on the first request, so this one finds it closed and raises
  // nothing.
  d->RequestToClose(false);
  EXPECT_EQ(seen.size(), 1u);
}

TEST_F(DialogViewTest, ACloseRequestBeforeTheFirstShowIsIgnored) {
  RegisterTemplate(*w.dialogs, "Early");
  // Shown directly through the manager, because Open would run a frame and with it the show step.
  // The request below has to arrive before that step.
  TestDialog* d = w.dialogs->ShowDialog<TestDialog, TestData>("Early", TestData{});
  int actions = 0;
  d->onDialogAction.Add([&](const std::string&) { ++actions; });
  d->RequestToClose(false);
  EXPECT_EQ(actions, 0);
  EXPECT_FALSE(d->IsClosed());
}

}  // namespace
}  // namespace FrameworkTest
