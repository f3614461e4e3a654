// The scene lock's full-screen locker: shown over everything, hidden once its clip has played, and
// built from the permanent HUD template.
#include <gtest/gtest.h>

#include "FrameworkTestSupport.h"
#include "core/SceneLockManager.h"
#include "platform/render/TextLabel.h"
#include "resources/ObjectTemplate.h"
#include "ui/framework/FrameworkTemplates.h"
#include "ui/framework/PaymentLocker.h"

namespace FrameworkTest {
namespace {

TEST(PaymentLockerTest, ShowsAtOnceHidesAfterItsClipAndKeepsTheTextWhenGivenNone) {
  World w;
  FrameworkTemplates::Register();
  RM::ObjectTemplate templ;
  templ.name = PaymentLocker::kClassName;
  templ.assetType = "PermanentHUD";
  templ.builder = PaymentLocker::kClassName;
  auto root = templ.Instantiate(w.app.get());
  ASSERT_TRUE(root);
  auto* locker = root->GetComponent<PaymentLocker>();
  ASSERT_NE(locker, nullptr);
  EXPECT_FALSE(root->activeSelf());

  locker->Show();
  EXPECT_TRUE(root->activeSelf());
  locker->SetText("Buying", "This takes longer than usual");
  locker->SetText("", "");
  EXPECT_EQ(locker->Text(), "Buying");
  EXPECT_EQ(locker->Warning(), "");
  const auto* labels = root->Find("Text");
  ASSERT_NE(labels, nullptr);
  EXPECT_EQ(labels->GetComponent<Platform::TextLabel>()->text(), "Buying");

  w.Advance(0.3f);  // the appear clip
  locker->Hide();
  EXPECT_TRUE(root->activeSelf());  // the disappear clip plays first
  w.Advance(0.5f);
  EXPECT_FALSE(root->activeSelf());

  // Hidden again with nothing shown: nothing to wait for.
  locker->Hide();
  EXPECT_FALSE(root->activeSelf());
}

}  // namespace
}  // namespace FrameworkTest
