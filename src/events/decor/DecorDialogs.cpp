/*
 * Builds the four decor dialogs from templates and fills them with localized text. Register ties
 * each dialog's class name to its builder, which makes the frame, adds the view component and,
 * where texts change later, gives the view handles to its labels. The mediators supply the data,
 * and the views' OnSetData methods write it through those handles. The manager is held weakly by
 * the views and mediators that use it, so it is locked at each use and its absence has a fallback.
 */
#include "events/decor/DecorDialogs.h"

#include <algorithm>

#include "core/KeepUnit.h"
#include "core/LocalizedText.h"
#include "core/StringUtils.h"
#include "data/Knowledge.h"
#include "economy/rewards/views/RewardViewItem.h"
#include "events/decor/DecorManager.h"
#include "platform/engine/Engine.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Image.h"
#include "resources/ObjectTemplate.h"
#include "ui/framework/DialogSounds.h"
#include "ui/framework/FrameworkTemplates.h"

namespace Tillbrook::Game {
namespace {
namespace RM = Corvanta::Core::ResourceManagement;
namespace FT = FrameworkTemplates;
using Corvanta::Core::Utils::LocalizeFormat;
using Platform::SceneObject;

constexpr Platform::Color kDecorDialogsInk{0.29f, 0.18f, 0.07f, 1};

using FrameworkTemplates::SetText;

// The frame's text moved under the dialog's picture.
void PlaceText(FT::DialogFrame& f, float y, float w, float h) {
  // Positions count from the middle of the panel with y upwards, so -h / 2 is its lower edge.
  if (f.text) FT::Place(f.text->gameObject(), 0, y, w, h);
}

void LabelButtons(FT::DialogFrame& f, const std::string& key, const std::string& english) {
  for (auto* label : f.buttonLabels)
    if (label) label->SetText(LocalizeFormat(key, english));
}

// A small garden drawn on the dialogs: a lawn, a cottage and a tree.
void DrawPicture(SceneObject& parent, float y, float w, float h, bool finished) {
  // The pieces scale with w and h. At 520 by 340 the sky spans y -25.5 to 161.5 and the lawn
  // -161.5 to -8.5; the overlap of 17 leaves no gap at the horizon, and the 24 taken from the
  // width leaves a margin of 12 on each side.
  auto frame = FT::Ui(&parent, "Photo");
  FT::Place(*frame, 0, y, w, h);
  FT::Shape(*frame, {1, 1, 1, 1}, 12, false)->SetOutline(6, {0.54f, 0.35f, 0.17f, 1});
  auto add = [&](const char* name, float x, float py, float pw, float ph, Platform::Color c, Platform::SpriteShape s) {
    auto o = FT::Ui(frame.get(), name);
    FT::Place(*o, x, py, pw, ph);
    auto* i = o->AddComponent<Platform::Image>();
    i->SetColor(c);
    i->SetShape(s);
    // The pieces are mere decoration and must not catch taps.
    i->SetRaycastTarget(false);
  };
  using S = Platform::SpriteShape;
  add("Sky", 0, h * 0.2f, w - 24, h * 0.55f, {0.70f, 0.87f, 0.98f, 1}, S::Rectangle);
  add("Lawn", 0, -h * 0.25f, w - 24, h * 0.45f,
      finished ? Platform::Color{0.45f, 0.78f, 0.30f, 1} : Platform::Color{0.50f, 0.55f, 0.28f, 1}, S::Rectangle);
  add("House", 0, 0, w * 0.3f, h * 0.3f, {0.96f, 0.86f, 0.66f, 1}, S::Rectangle);
  add("Roof", 0, h * 0.22f, w * 0.38f, h * 0.18f, {0.72f, 0.28f, 0.20f, 1}, S::TriangleUp);
  if (finished) {
    add("Tree", -w * 0.3f, 0, w * 0.2f, h * 0.35f, {0.20f, 0.55f, 0.22f, 1}, S::Ellipse);
    add("Flowers", w * 0.3f, -h * 0.25f, w * 0.22f, h * 0.12f, {0.98f, 0.80f, 0.10f, 1}, S::Ellipse);
  } else {
    add("Stump", -w * 0.3f, -h * 0.12f, w * 0.1f, h * 0.08f, {0.45f, 0.30f, 0.16f, 1}, S::Rectangle);
  }
}

std::shared_ptr<SceneObject> DecorDialogsBuildWelcome(const RM::ObjectTemplate& t, SceneObject* parent) {
  auto f = FT::BuildFrame(t, parent);
  const float w = t.Float("width", 860, 200, 2000);
  const float h = t.Float("height", 1000, 200, 2400);
  const float bh = t.Float("buttonHeight", 110, 20, 400);
  // A round close in the corner: the welcome stays due for the next visit of the map (made before
  // the view, which takes its buttons when it is added).
  Platform::TextLabel* closeLabel = nullptr;
  FT::MakeButton(*f.panel, "CLOSE", w * 0.5f - 70, h * 0.5f - 70, 90, 90, {0.80f, 0.35f, 0.25f, 1}, 44, &closeLabel);
  // This label comes back through closeLabel and the button is made on the panel alone, so
  // LabelButtons, which walks the frame's own labels, does not overwrite the "X".
  if (closeLabel) closeLabel->SetText("X");
  auto* view = f.root->AddComponent<DecorWelcomeDialog>();
  view->_header = SceneObject::HandleOf(f.title);
  if (f.text)
    f.text->SetText(
        LocalizeFormat("decor_welcome_text", "Win three levels in a row to earn garden points, then spend them on the garden."));
  DrawPicture(*f.panel, h * 0.5f - 300, 420, 280, false);
  // At height 1000 and button height 110 the picture covers y 60 to 340, this text -240 to -20 and
  // the timer below -328 to -272. Changing one offset means checking the other two.
  PlaceText(f, -h * 0.5f + bh + 260, w - 100, 220);
  auto timer = FT::Ui(f.panel.get(), "Timer");
  FT::Place(*timer, 0, -h * 0.5f + bh + 90, w - 120, 56);
  // Left empty here; the Timer routine writes the first text once the dialog is shown.
  view->_timerText = SceneObject::HandleOf(FT::Label(*timer, "", t.Float("lineFontSize", 40, 8, 120), kDecorDialogsInk, true));
  LabelButtons(f, "decor_welcome_button", "To the garden");
  return f.root;
}

std::shared_ptr<SceneObject> DecorDialogsBuildInfo(const RM::ObjectTemplate& t, SceneObject* parent) {
  auto f = FT::BuildFrame(t, parent);
  f.root->AddComponent<DecorInfoDialog>();
  // Title and text are set at build time because DecorInfoDialog has no OnSetData of its own to
  // fill them.
  if (f.title) f.title->SetText(LocalizeFormat("decor_info_title", "Your garden"));
  if (f.text)
    f.text->SetText(LocalizeFormat("decor_info_text",
                                   "Every third win in a row brings garden points. Tap a hammer to see a task, and buy it when "
                                   "your points cover it. Each stage you finish opens a chest."));
  LabelButtons(f, "decor_ok", "OK");
  return f.root;
}

std::shared_ptr<SceneObject> BuildPhoto(const RM::ObjectTemplate& t, SceneObject* parent) {
  auto f = FT::BuildFrame(t, parent);
  auto* view = f.root->AddComponent<DecorPhotoDialog>();
  const float w = t.Float("width", 860, 200, 2000);
  const float h = t.Float("height", 1000, 200, 2400);
  PlaceText(f, -h * 0.5f + t.Float("buttonHeight", 100, 20, 400) + 200, w - 100, 200);
  view->_photoHeader = SceneObject::HandleOf(f.title);
  view->_completedDescription = SceneObject::HandleOf(f.text);
  // Each picture gets a stretched holder of its own, so the finished one can be switched on or off
  // as a whole. Both are drawn at the same place and size, so the finished garden, added later,
  // covers the other; keep the two sets of numbers equal.
  auto picture = FT::Ui(f.panel.get(), "Pictures");
  FT::Stretch(*picture);
  DrawPicture(*picture, h * 0.5f - 330, 520, 340, false);
  auto finished = FT::Ui(f.panel.get(), "Finished");
  FT::Stretch(*finished);
  DrawPicture(*finished, h * 0.5f - 330, 520, 340, true);
  view->_finishedPhoto = finished->handle();
  LabelButtons(f, "decor_ok", "OK");
  return f.root;
}

std::shared_ptr<SceneObject> DecorDialogsBuildChest(const RM::ObjectTemplate& t, SceneObject* parent) {
  auto f = FT::BuildFrame(t, parent);
  auto* view = f.root->AddComponent<DecorChestRewardDialog>();
  const float w = t.Float("width", 820, 200, 2000);
  const float h = t.Float("height", 900, 200, 2400);
  PlaceText(f, -60, w - 100, 200);
  view->_header = SceneObject::HandleOf(f.title);
  view->_rewardsText = SceneObject::HandleOf(f.text);
  // The chest: a box with a lid and a lock.
  auto chest = FT::Ui(f.panel.get(), "Chest");
  // Hangs from the panel's top: at height 900 the box spans y 75 to 265, clear of the text, which
  // ends at 40. The lid reaches 60 + 35 = 95 above the box's middle, exactly its upper edge.
  FT::Place(*chest, 0, h * 0.5f - 280, 260, 190);
  FT::Shape(*chest, {0.66f, 0.42f, 0.18f, 1}, 20, false)->SetOutline(6, {0.40f, 0.24f, 0.10f, 1});
  auto lid = FT::Ui(chest.get(), "Lid");
  FT::Place(*lid, 0, 60, 270, 70);
  FT::Shape(*lid, {0.80f, 0.52f, 0.22f, 1}, 20, false);
  auto lock = FT::Ui(chest.get(), "Lock");
  FT::Place(*lock, 0, 20, 50, 60);
  FT::Shape(*lock, {0.98f, 0.80f, 0.20f, 1}, 10, false);
  LabelButtons(f, "decor_collect", "Collect");
  return f.root;
}

}  // namespace

std::string DecorRewardsText(const std::vector<RewardData>& rewards) { return RewardsListText(rewards, "\n"); }

// --- welcome ---

void DecorWelcomeDialog::OnSetData() {
  const auto m = manager.lock();
  // The skin completes the text key, so each skin can have its own header; without a manager the
  // fallback skin's key is used.
  const std::string skin = m ? m->SkinName() : std::string(DecorManager::kFallbackSkin);
  SetText(_header, LocalizeFormat(HEADER_LOCAL + skin, "The garden"));
}

// Writes the time left once a second. The manager is locked anew on each pass; if it is gone, the
// time counts as 0. The text is written before the test for 0, so the label ends on zero rather
// than on the last second before it.
Platform::Routine DecorWelcomeDialog::Timer() {
  for (;;) {
    const auto m = manager.lock();
    const int64_t left = std::max<int64_t>(0, m ? m->GetCurrentMetaGameEventTimer() : 0);
    SetText(_timerText, Tillbrook::Utils::StringUtils::TitleTimeFormat(Tillbrook::Utils::TimeSpan::FromSeconds(left)));
    if (left == 0) co_return;
    co_await Platform::Seconds{1};
  }
}

void DecorWelcomeDialog::Show() {
  TypedBaseDialog<DecorWelcomeDialogData>::Show();
  // Stops a countdown left from an earlier Show, so that two routines do not write to the same
  // label.
  timer_.Stop();
  timer_ = StartRoutine(Timer(), "DecorWelcomeDialog.Timer");
  if (const auto m = manager.lock()) m->SendLearning("DECOR_OPEN");
}

void DecorWelcomeDialog::Destroy() {
  TypedBaseDialog<DecorWelcomeDialogData>::Destroy();
  // The routine reads this dialog's members, so it must not go on after the dialog is destroyed.
  timer_.Stop();
}

void DecorWelcomeDialogMediator::ShowDialog() {
  BaseDialogMediator::ShowDialog();
  if (DecorWelcomeDialog* d = Dialog()) {
    // The manager goes in before the data because OnSetData reads the skin name through it; in the
    // other order the header would use the fallback skin.
    d->manager = manager_;
    d->SetData(GetData());
  }
}

void DecorWelcomeDialogMediator::CloseDialog() {
  BaseDialogMediator::CloseDialog();
  if (const auto m = manager_.lock()) m->LearnKnowledge(Knowledge::DECOR_OPEN);
}

// Closing comes first and goes through the CloseDialog above, so DECOR_OPEN is recorded before the
// garden opens. An empty callback just closes the dialog.
void DecorWelcomeDialogMediator::OpenDecorScene() {
  CloseDialog();
  if (openDecorScene_) openDecorScene_();
}

void DecorWelcomeDialogMediator::ActionHandler(const std::string& action) {
  if (action == "CONTINUE") OpenDecorScene();
}

// --- photo ---

DecorPhotoDialogData DecorPhotoDialogMediator::GetData() {
  // Without a manager the data keeps its defaults and the dialog shows the unfinished garden. The
  // empty skin does no harm then, since only the finished text uses it.
  DecorPhotoDialogData d;
  if (const auto m = manager_.lock()) {
    d.IsEventCompleted = m->Upgrades() && m->Upgrades()->IsEventCompleted();
    d.skin = m->SkinName();
  }
  return d;
}

void DecorPhotoDialog::OnSetData() {
  const bool done = data_.IsEventCompleted;
  SetText(_photoHeader, done ? LocalizeFormat("decor_completed_header", "The garden is finished!")
                             : LocalizeFormat("decor_photo_header", "The garden you are making"));
  SetText(_completedDescription,
          done ? LocalizeFormat(COMPLETED_DESCRIPTION_LOCAL + data_.skin, "Every task is done. Enjoy the view!")
               : LocalizeFormat("decor_photo_text", "Finish every task to make the garden look like this."));
  // Set both ways, so a dialog filled again with an unfinished garden hides the finished picture.
  if (SceneObject* finished = _finishedPhoto.get()) finished->SetActive(done);
}

void DecorPhotoDialog::Show() {
  TypedBaseDialog<DecorPhotoDialogData>::Show();
  // Reads data_ at this moment, so completion data that arrives after Show brings no chime.
  if (data_.IsEventCompleted) DialogSounds::Play(SoundKey::StreakStar);
}

// --- chest ---

void DecorChestRewardDialog::OnSetData() {
  // The {0} takes chestType as it stands, with nothing added: 2 reads "Stage 2 complete!". A
  // caller counting stages from 0 has to add the 1 itself.
  SetText(_header, LocalizeFormat("decor_stage_complete", "Stage {0} complete!", {std::to_string(data_.chestType)}));
  SetText(_rewardsText, DecorRewardsText(data_.rewards));
}

namespace DecorDialogTemplates {
// The key is the view's kClassName, so each builder must add the component of the class it is
// registered under.
void Register() {
  RM::ObjectTemplates::Register("Dialog", DecorWelcomeDialog::kClassName, DecorDialogsBuildWelcome);
  RM::ObjectTemplates::Register("Dialog", DecorInfoDialog::kClassName, DecorDialogsBuildInfo);
  RM::ObjectTemplates::Register("Dialog", DecorPhotoDialog::kClassName, BuildPhoto);
  RM::ObjectTemplates::Register("Dialog", DecorChestRewardDialog::kClassName, DecorDialogsBuildChest);
}
}  // namespace DecorDialogTemplates

}  // namespace Tillbrook::Game

TB_KEEP_UNIT(DecorDialogs)
