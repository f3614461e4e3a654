// Mediators: "CLOSE" handled by the base, every other action passed on unchanged, the open and close
// events, and the standard info and question dialogs.
#include <gtest/gtest.h>

#include <variant>

#include "FrameworkTestSupport.h"
#include "platform/render/TextLabel.h"
#include "ui/framework/FrameworkTemplates.h"
#include "ui/framework/StandardDialogs.h"
#include "ui/framework/UiServices.h"

namespace FrameworkTest {
namespace {

std::string Text(const Corvanta::Analytics::HACustomEvent* e, const std::string& key) {
  const auto* v = e ? e->Find(key) : nullptr;
  return v && std::holds_alternative<std::string>(*v) ? std::get<std::string>(*v) : std::string("<none>");
}
// The same for numbers, with -1 as the answer for nothing found. Only a value stored as int64_t
// counts; another numeric type also gives -1.
int64_t Int(const Corvanta::Analytics::HACustomEvent* e, const std::string& key) {
  const auto* v = e ? e->Find(key) : nullptr;
  return v && std::holds_alternative<int64_t>(*v) ? std::get<int64_t>(*v) : -1;
}

class MediatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TemplateSpec spec;
    // Parts finish by themselves, so these tests need just a few frames and no FinishParts.
    spec.instantParts = true;
    RegisterTemplate(*w.dialogs, "TestDialog", spec);
    // Builds a TestDialog too, which lets TestMediator open either name. Two names are needed to
    // have one dialog wait for, or cover, another.
    RegisterTemplate(*w.dialogs, "Other", spec);
    w.Step();
  }
  World w;
};

TEST_F(MediatorTest, EveryActionButCloseReachesTheHandlerUnchanged) {
  TestMediator m;
  m.ShowDialog();
  w.Step();
  for (const char* action : {"OK", "YES", "NO", "CANCEL", "APPLY", "COLLECT", "CONTINUE", "COLLECT_2", "NONE", "", "Buy"})
    m.Dialog()->InvokeAction(action);
  EXPECT_EQ(m.actions, (std::vector<std::string>{"OK", "YES", "NO", "CANCEL", "APPLY", "COLLECT", "CONTINUE", "COLLECT_2", "NONE",
                                                 "", "Buy"}));
  EXPECT_FALSE(m.Dialog()->IsClosed()) << "nothing but CLOSE closes";
  EXPECT_EQ(m.closes, 0);
}

TEST_F(MediatorTest, CloseClosesOnceRunsTheForcedCallbackFirstAndSendsOneCloseEvent) {
  // Supplies the "level" value of the event. It is a global, so it is taken back at the end of the
  // test.
  UiServices::completedLevels = [] { return 7; };
  TestMediator m;
  std::vector<std::string> order;
  // The callback runs in the middle of closing, and its own checks fix the order: the view is
  // closed first, then the callback runs, and then the event goes out.
  m.ShowForcedDialog([&] {
    order.push_back("forced-complete");
    EXPECT_TRUE(m.Dialog()->IsClosed()) << "after the view was told to close";
    EXPECT_EQ(w.EventCount("closeDialog"), 0u) << "before closeDialog is sent";
  });
  w.Step();
  TestDialog* d = m.Dialog();
  ASSERT_NE(d, nullptr);
  // The clock is moved directly because a stepped frame would add its own milliseconds and the
  // time in the event would no longer be exactly 1500.
  w.clock->utcTicks += 1500 * 10'000;  // the dialog stays open 1.5 s
  d->InvokeAction("CLOSE");
  // A second CLOSE on a closed dialog must change nothing: one callback, one OnClose and one event
  // in total.
  d->InvokeAction("CLOSE");
  EXPECT_EQ(order, std::vector<std::string>{"forced-complete"});
  EXPECT_EQ(m.closes, 1);
  ASSERT_EQ(w.EventCount("closeDialog"), 1u);
  const auto* e = w.LastEvent("closeDialog");
  EXPECT_EQ(Text(e, "name"), "TestDialog");
  EXPECT_EQ(Int(e, "time"), 1500);
  EXPECT_EQ(Int(e, "level"), 7);
  UiServices::completedLevels = nullptr;
}

TEST_F(MediatorTest, OpenDialogIsSentWhenTheDialogIsShownNotWhileItWaits) {
  // Both requests come before the first frame. The first dialog gets the screen, and the second
  // already has its view but is not started.
  TestMediator first("Other");
  first.ShowDialog();
  TestMediator waiting;
  // Shows up later as the "auto" value of this dialog's openDialog event.
  waiting.SetAutoShow(true);
  waiting.ShowDialog();
  EXPECT_EQ(w.EventCount("openDialog"), 0u) << "nothing is on screen in the frame of the requests";
  w.Step();
  EXPECT_EQ(w.EventCount("openDialog"), 1u);
  EXPECT_EQ(Text(w.LastEvent("openDialog"), "name"), "Other");
  EXPECT_EQ(first.shown, 1);
  ASSERT_FALSE(waiting.Dialog()->IsStarted());
  EXPECT_EQ(waiting.shown, 0) << "a dialog waiting for its turn is not seen yet";

  first.Dialog()->InvokeAction("CLOSE");
  // Several frames give the first dialog time to leave and the waiting one time to start.
  w.Step(5);
  ASSERT_TRUE(waiting.Dialog()->IsStarted());
  ASSERT_EQ(w.EventCount("openDialog"), 2u);
  const auto* e = w.LastEvent("openDialog");
  EXPECT_EQ(Text(e, "name"), "TestDialog");
  const auto* autoValue = e->Find("auto");
  // The type is checked first because std::get throws if the value holds something else.
  ASSERT_TRUE(autoValue && std::holds_alternative<bool>(*autoValue));
  EXPECT_TRUE(std::get<bool>(*autoValue));
  EXPECT_EQ(waiting.shown, 1);
}

TEST_F(MediatorTest, ADialogClearedWithItsScreenBeforeItsTurnWasNeverOpenedNorSeen) {
  TestMediator first("Other");
  first.ShowDialog();
  TestMediator waiting;
  waiting.ShowDialog();
  w.Step();
  ASSERT_EQ(w.EventCount("openDialog"), 1u);
  // Drops the dialog on screen together with the one in the queue. The frames after it would
  // reveal a waiting dialog that still started.
  w.dialogs->Clear();
  w.Step(5);
  EXPECT_EQ(w.EventCount("openDialog"), 1u) << "only the dialog that was on screen was opened";
  EXPECT_EQ(waiting.shown, 0);
  EXPECT_EQ(waiting.GetDialog(), nullptr);
}

TEST_F(MediatorTest, ADialogBackAfterAForcedOneIsNotOpenedAgain) {
  TestMediator m;
  m.ShowDialog();
  w.Step();
  TestMediator over("Other");
  // A forced dialog goes over the current one instead of waiting for it, and the covered dialog
  // returns when it closes.
  over.ShowForcedDialog();
  w.Step();
  over.Dialog()->InvokeAction("CLOSE");
  w.Step(5);
  ASSERT_TRUE(m.Dialog()->IsStarted());
  // The two events belong to m and to over. A third would mean that the return of m was counted as
  // a new opening.
  EXPECT_EQ(w.EventCount("openDialog"), 2u) << "one for each showing: the dialog and the one over it";
  EXPECT_EQ(m.shown, 1);
}

TEST_F(MediatorTest, AMissingTemplateLeavesNoDialogAndSendsNothing) {
  // No template has this name, so there is no view. The later calls check that closing and
  // destroying a mediator also work without one.
  TestMediator m("Nowhere");
  m.ShowDialog();
  EXPECT_EQ(m.GetDialog(), nullptr);
  EXPECT_EQ(w.EventCount("openDialog"), 0u);
  m.CloseDialog();  // nothing to close, nothing happens
  m.Destroy();
  EXPECT_TRUE(m.Destroyed());
}

TEST_F(MediatorTest, ADialogBackAfterAForcedOneGetsFreshData) {
  TestMediator m;
  m.ShowDialog();
  w.Step();
  // Asks for new data after a forced dialog. The count is read after this call, so the difference
  // of one belongs to the return alone.
  m.UpdateDialogDataAfterForce();
  const int dataBefore = m.dataCalls;
  TestMediator over("Other");
  over.ShowForcedDialog();
  w.Step();
  over.Dialog()->InvokeAction("CLOSE");
  w.Step();
  EXPECT_EQ(m.dataCalls, dataBefore + 1);
  // One delivery when the dialog opened and one when it came back.
  EXPECT_EQ(m.Dialog()->setDataCalls, 2);
}

TEST_F(MediatorTest, ADestroyedMediatorHearsNothingMore) {
  TestMediator m;
  m.ShowDialog();
  w.Step();
  // Cuts the link between mediator and view, but the view stays alive, so the actions below are
  // really invoked on it.
  m.Destroy();
  m.Dialog()->InvokeAction("OK");
  m.Dialog()->InvokeAction("CLOSE");
  EXPECT_TRUE(m.actions.empty());
  EXPECT_EQ(m.closes, 0);
}

class StandardDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FrameworkTemplates::Register();
    // Three templates share two builders: "WheelQuestion" has its own name but is built by the
    // question dialog's builder.
    for (const char* name : {"InfoDialog", "QuestionDialog", "WheelQuestion"}) {
      auto templ = std::make_shared<RM::ObjectTemplate>();
      templ->name = name;
      templ->assetType = "Dialog";
      templ->builder = std::string(name) == "InfoDialog" ? "InfoDialog" : "QuestionDialog";
      // With zero durations the appear and disappear do not hold up the tests, and the three
      // frames of Settle are enough.
      nlohmann::ordered_json data = {{"appearSeconds", 0}, {"disappearSeconds", 0}};
      data["buttons"] = std::string(name) == "InfoDialog" ? nlohmann::ordered_json::array({"OK"})
                                                          : nlohmann::ordered_json::array({"YES", "NO"});
      templ->SetData(data);
      w.dialogs->factory->AddAsset(name, RM::AssetLink<RM::ObjectTemplate>(std::make_shared<RM::EmbedAssetLink>(templ)));
    }
    w.Step();
  }
  void Settle() { w.Step(3); }
  World w;
};

TEST_F(StandardDialogsTest, TheInfoDialogClosesOnAnyActionAndCallsBackOnlyForYes) {
  for (const char* action : {"OK", "YES", "NO"}) {
    int calls = 0;
    bool closedBeforeCallback = false;
    InfoDialogMediator m("Title", "Text", [&] {
      ++calls;
      // Evaluated inside the callback, because after InvokeAction the dialog is closed either way
      // and the order could no longer be seen.
      closedBeforeCallback = w.dialogs->GetCurrentDialog() == nullptr || w.dialogs->GetCurrentDialog()->IsClosed();
    });
    m.ShowDialog();
    Settle();
    ASSERT_NE(m.GetDialog(), nullptr);
    m.GetDialog()->InvokeAction(action);
    EXPECT_TRUE(m.GetDialog()->IsClosed()) << action;
    EXPECT_EQ(calls, std::string(action) == "YES" ? 1 : 0) << action;
    if (calls) {
      EXPECT_TRUE(closedBeforeCallback);
    }
    // Lets the closed dialog leave while its mediator still exists, so the next pass starts
    // without it.
    Settle();
  }
}

TEST_F(StandardDialogsTest, TheQuestionDialogCallsBackBeforeClosingAndNeverClosesByTheBackdrop) {
  int accepted = 0, denied = 0;
  bool openAtAccept = false;
  // The accept callback needs the mediator, which does not exist yet while its own arguments are
  // built. The pointer is filled in before ShowDialog, well before an action can arrive.
  QuestionDialogMediator* self = nullptr;
  QuestionDialogMediator m(
      "Sure?", "Really?", std::string("Yes!"), std::string("No!"),
      [&] {
        ++accepted;
        openAtAccept = !self->GetDialog()->IsClosed();
      },
      [&] { ++denied; });
  self = &m;
  m.ShowDialog();
  Settle();
  auto* q = dynamic_cast<QuestionDialog*>(m.GetDialog());
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(q->buttonYesLabel->text(), "Yes!");
  EXPECT_EQ(q->title->text(), "Sure?");
  // Moves the clock by 10 seconds, so the tap on the backdrop is not refused merely for coming
  // right after the opening.
  w.clock->utcTicks += 10'000 * 10'000;
  w.shadow->button->OnClick();
  EXPECT_FALSE(q->IsClosed());
  q->InvokeAction("YES");
  EXPECT_EQ(accepted, 1);
  // The reverse of the info dialog: here the callback still finds the dialog open, and the closing
  // follows it.
  EXPECT_TRUE(openAtAccept);
  EXPECT_TRUE(q->IsClosed());
  EXPECT_EQ(denied, 0);
}

TEST_F(StandardDialogsTest, AQuestionWithoutCallbacksClosesAndTheNameChoosesTheTemplate) {
  // With no button texts and no callbacks, the NO action must still close the dialog without
  // calling anything.
  QuestionDialogMediator plain(std::string(), "T", "X", std::nullopt, std::nullopt, nullptr, nullptr);
  plain.ShowDialog();
  ASSERT_NE(plain.GetDialog(), nullptr);
  EXPECT_EQ(plain.GetDialog()->gameObject().name(), "QuestionDialog");
  Settle();
  plain.GetDialog()->InvokeAction("NO");
  EXPECT_TRUE(plain.GetDialog()->IsClosed());
  Settle();
  // The object carries the name of the template, which shows that the given name was used although
  // the builder is the same.
  QuestionDialogMediator named(std::string("WheelQuestion"), "T", "X", std::nullopt, std::nullopt, nullptr, nullptr);
  named.ShowDialog();
  ASSERT_NE(named.GetDialog(), nullptr);
  EXPECT_EQ(named.GetDialog()->gameObject().name(), "WheelQuestion");
}

TEST_F(StandardDialogsTest, TheInfoDialogSizesItselfToItsLabels) {
  InfoDialogMediator m("Title", "Text", nullptr);
  m.ShowDialog();
  auto* info = dynamic_cast<InfoDialog*>(m.GetDialog());
  ASSERT_NE(info, nullptr);
  info->title->GetComponent<Platform::RectTransform>()->SetSizeDelta({600, 80});
  info->text->GetComponent<Platform::RectTransform>()->SetSizeDelta({600, 200});
  info->bottomSpace = 60;
  // Read before GetSize to show that the width is the dialog's own and is not taken from the 600
  // wide labels.
  const float width = info->GetComponent<Platform::RectTransform>()->rect().width;
  const auto size = info->GetSize();
  // Title, text and bottom space added up: 80 + 200 + 60.
  EXPECT_FLOAT_EQ(size.y, 340);
  EXPECT_FLOAT_EQ(size.x, width);
}

}  // namespace
}  // namespace FrameworkTest
