/*
 * Builds the login, logout, reward and progress-choice dialogs from templates and turns the
 * player's answer into callbacks. A builder makes the frame and attaches the view with its
 * handles; the mediator supplies the texts, and its ActionHandler closes the dialog before it
 * calls back. Each mediator guards against a second answer, by a flag or by emptying its callback
 * first. The progress figures take their own path, from the mediator into the dialog's two blocks
 * once the dialog exists.
 */
#include "accounts/SocialLoginDialogs.h"

#include <cstdio>
#include <ctime>

#include "core/StringUtils.h"
#include "platform/codec/Ticks.h"
#include "platform/render/TextLabel.h"
#include "resources/ObjectTemplate.h"
#include "ui/framework/DialogButton.h"
#include "ui/framework/FrameworkTemplates.h"

namespace Tillbrook::Game {
namespace {

namespace RM = Corvanta::Core::ResourceManagement;
using Tillbrook::Utils::StringUtils;

std::string SocialLoginLoc(const char* key) { return StringUtils::Localize(key); }

using FrameworkTemplates::SetText;

// Zero or negative ticks mean no date and give "-". The day is counted in UTC, so it can differ
// from the player's local one.
std::string Day(int64_t ticks) {
  if (ticks <= 0) return "-";
  const std::time_t seconds = static_cast<std::time_t>((ticks - Platform::kUnixEpochTicks) / Platform::kTicksPerSecond);
  std::tm tm{};
  gmtime_r(&seconds, &tm);
  char buffer[40];
  // tm_year counts from 1900 and tm_mon from 0: 124 and 0 print as 2024-01.
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
  return buffer;
}

// The question frame with its view; the first button's label is the "yes" label and the second's
// the "no" label, whatever their actions.
template <class TView>
TView* Finish(FrameworkTemplates::DialogFrame& f, const RM::ObjectTemplate& t) {
  auto* view = f.root->template AddComponent<TView>();
  view->title = Platform::SceneObject::HandleOf(f.title);
  view->text = Platform::SceneObject::HandleOf(f.text);
  view->bottomSpace = static_cast<int32_t>(f.bottomSpace);
  // A frame may have fewer buttons or labels than two; the handles without a counterpart stay
  // empty.
  if (!f.buttons.empty()) view->buttonOk = Platform::SceneObject::HandleOf(f.buttons.front().second);
  if (!f.buttonLabels.empty()) view->buttonYesLabel = Platform::SceneObject::HandleOf(f.buttonLabels[0]);
  if (f.buttonLabels.size() > 1) view->buttonNoLabel = Platform::SceneObject::HandleOf(f.buttonLabels[1]);
  view->ignoreCloseByShadowTimeGap_ = t.Float("closeGapSeconds", BaseDialog::kDefaultIgnoreCloseByShadowTimeGap, 0, 60);
  return view;
}

template <class TView>
std::shared_ptr<Platform::SceneObject> Build(const RM::ObjectTemplate& t, Platform::SceneObject* parent) {
  // One function per view class comes out of this template, so RegisterTemplates can hand each
  // over as a plain builder.
  auto f = FrameworkTemplates::BuildFrame(t, parent);
  Finish<TView>(f, t);
  return f.root;
}

ProgressInfo* Block(Platform::SceneObject& panel, const char* name, float x, float y, float w, const std::string& heading,
                    float size, Platform::Color color) {
  using namespace FrameworkTemplates;
  auto block = Ui(&panel, name);
  // The lines' centres are 1.2 sizes apart and each line is 1.2 sizes high, so they touch without
  // overlapping. At size 34 they sit at 64.6, 23.8, -17 and -57.8 in a block 176.8 high; a further
  // line needs a taller block.
  Place(*block, x, y, w, size * 5.2f);
  Shape(*block, {1, 1, 1, 0.55f}, 24, false);
  auto* info = block->AddComponent<ProgressInfo>();
  auto line = [&](const char* n, float dy, bool bold) {
    auto o = Ui(block.get(), n);
    Place(*o, 0, dy, w - 20, size * 1.2f);
    return Platform::SceneObject::HandleOf(Label(*o, "", size, color, bold));
  };
  auto head = line("Heading", size * 1.9f, true);
  if (Platform::TextLabel* l = head.get()) l->SetText(heading);
  info->_levels = line("Levels", size * 0.7f, false);
  info->_credits = line("Credits", -size * 0.5f, false);
  // The date line goes into _vipLevels, where InitRadevo writes the day. _levelNumber is not set
  // here, so a block has no such label.
  info->_vipLevels = line("Date", -size * 1.7f, false);
  return info;
}

// Needs a builder of its own because the two blocks are added to the frame's panel after the view
// is attached.
std::shared_ptr<Platform::SceneObject> BuildChoice(const RM::ObjectTemplate& t, Platform::SceneObject* parent) {
  auto f = FrameworkTemplates::BuildFrame(t, parent);
  auto* view = Finish<ChooseUserProgressDialog>(f, t);
  const float w = t.Float("width", 900, 200, 2000);
  const float size = t.Float("blockFontSize", 34, 8, 120);
  const Platform::Color color = t.ColorValue("textColor", {0.29f, 0.18f, 0.07f, 1});
  const float y = t.Float("blocksY", -10, -1000, 1000);
  // At a width of 900 each block is 396 wide, centred at -216 and 216, which leaves 36 between
  // them.
  view->_progressDeviceInfo = Platform::SceneObject::HandleOf(
      Block(*f.panel, "DeviceProgress", -w * 0.24f, y, w * 0.44f, SocialLoginLoc("sync_progress_device"), size, color));
  view->_progressCloudInfo = Platform::SceneObject::HandleOf(
      Block(*f.panel, "CloudProgress", w * 0.24f, y, w * 0.44f, SocialLoginLoc("sync_progress_cloud"), size, color));
  return f.root;
}

}  // namespace

// Falls back to the dialog's own position when the frame came without a button.
Platform::Vector3 FBRewardDialog::GetButtonOkPosition() const {
  const DialogButton* b = buttonOk.get();
  return b ? b->gameObject().transform().position() : gameObject().transform().position();
}

// The level count is written twice: as a formatted amount, and as plain digits for _levelNumber.
void ProgressInfo::Init(int32_t levels, int32_t credits) {
  SetText(_levels, StringUtils::ConvertToMoneyFormat(levels));
  SetText(_credits, StringUtils::ConvertToMoneyFormat(credits));
  SetText(_levelNumber, std::to_string(levels));
}

// Here _levels shows stars, not levels, and each amount follows its localized word.
void ProgressInfo::InitRadevo(int32_t stars, int32_t credits, int64_t date) {
  SetText(_levels, SocialLoginLoc("sync_progress_stars") + " " + StringUtils::ConvertToMoneyFormat(stars));
  SetText(_credits, SocialLoginLoc("sync_progress_coins") + " " + StringUtils::ConvertToMoneyFormat(credits));
  SetText(_vipLevels, Day(date));
}

// Keeps the figures as well as writing them, so that Show can write them again; the two may come
// in either order.
void ChooseUserProgressDialog::SetFigures(const ChooseUserProgressData& d) {
  figures_ = d;
  if (ProgressInfo* b = _progressDeviceInfo.get())
    b->InitRadevo(figures_.deviceStars, figures_.deviceCredits, figures_.deviceDate);
  if (ProgressInfo* c = _progressCloudInfo.get()) c->InitRadevo(figures_.cloudStars, figures_.cloudCredits, figures_.cloudDate);
}

void ChooseUserProgressDialog::Show() {
  QuestionDialog::Show();
  if (ProgressInfo* d = _progressDeviceInfo.get())
    d->InitRadevo(figures_.deviceStars, figures_.deviceCredits, figures_.deviceDate);
  if (ProgressInfo* c = _progressCloudInfo.get()) c->InitRadevo(figures_.cloudStars, figures_.cloudCredits, figures_.cloudDate);
}

// ---- mediators ----

InfoDialog::Data FBLoginDialogMediator::GetData() {
  InfoDialog::Data d;
  d.title = SocialLoginLoc("fb_login_title");
  d.text = SocialLoginLoc("fb_login_text");
  d.buttonYesLabel = SocialLoginLoc("fb_login_button");
  d.buttonNoLabel = SocialLoginLoc("standard_text_no");
  return d;
}

// Buttons and a close without an answer both end here, and the first one counts. When CloseDialog
// leads to OnClose, that nested Answer(false) returns at the flag, so a login is not followed by
// the cancel callback.
void FBLoginDialogMediator::Answer(bool login) {
  if (answered_) return;
  answered_ = true;
  // The close below may report the dialog's end at once: the answer is taken first.
  CloseDialog();
  if (login) {
    if (loginCallback_) loginCallback_();
  } else if (cancelCallback_) {
    cancelCallback_();
  }
}

// Any action other than "YES" is taken as a refusal.
void FBLoginDialogMediator::ActionHandler(const std::string& action) { Answer(action == "YES"); }

// A close without an answer (the back key) is a refusal: the login flow's continuation must run.
void FBLoginDialogMediator::OnClose() { Answer(false); }

InfoDialog::Data FBLogoutDialogMediator::GetData() {
  InfoDialog::Data d;
  d.title = SocialLoginLoc("fb_logout_title");
  d.text = SocialLoginLoc("fb_logout_text");
  d.buttonYesLabel = SocialLoginLoc("settings_logout");
  d.buttonNoLabel = SocialLoginLoc("standard_text_no");
  return d;
}

// Every action closes the dialog, but only "APPLY" logs out.
void FBLogoutDialogMediator::ActionHandler(const std::string& action) {
  CloseDialog();
  if (action == "APPLY" && logoutCallback_) {
    // Taken out and emptied before the call, so a second press, or one made from inside the
    // callback, finds nothing to run. The move alone does not promise an empty callback, hence the
    // null.
    auto callback = std::move(logoutCallback_);
    logoutCallback_ = nullptr;
    callback();
  }
}

InfoDialog::Data FBRewardDialogMediator::GetData() {
  InfoDialog::Data d;
  d.title = SocialLoginLoc("fb_reward_title");
  d.text = Corvanta::Core::Utils::CStringUtils::FormatTemplate(SocialLoginLoc("fb_reward_text"),
                                                               {StringUtils::ConvertToMoneyFormat(coinsAmount_)});
  d.buttonYesLabel = SocialLoginLoc("standard_text_collect");
  return d;
}

void FBRewardDialogMediator::ActionHandler(const std::string&) {
  // Read before the close, while the dialog can still tell where its button is; with no dialog the
  // position is a default one.
  const Platform::Vector3 at = Dialog() ? Dialog()->GetButtonOkPosition() : Platform::Vector3{};
  CloseDialog();
  // Checked after the close: a repeated press still closes the dialog but does not hand out the
  // coins again.
  if (claimed_) return;
  claimed_ = true;
  if (callback_) callback_(at, coinsAmount_);
}

ChooseUserProgressData ChooseUserProgressDialogMediator::Figures() const {
  ChooseUserProgressData d;
  d.deviceLevels = device_.levels;
  d.cloudLevels = cloud_.levels;
  d.deviceCredits = device_.credits;
  d.cloudCredits = cloud_.credits;
  d.deviceStars = device_.stars;
  d.cloudStars = cloud_.stars;
  d.deviceDate = device_.date;
  d.cloudDate = cloud_.date;
  return d;
}

InfoDialog::Data ChooseUserProgressDialogMediator::GetData() {
  InfoDialog::Data d;
  d.title = SocialLoginLoc("sync_progress_title");
  // The order of the list matters: the device's levels come first, the cloud's second. The levels
  // appear in this text, while the blocks show stars, coins and the date.
  d.text = Corvanta::Core::Utils::CStringUtils::FormatTemplate(SocialLoginLoc("sync_progress_text"),
                                                               {std::to_string(device_.levels), std::to_string(cloud_.levels)});
  d.buttonYesLabel = SocialLoginLoc("sync_progress_take_cloud");
  d.buttonNoLabel = SocialLoginLoc("sync_progress_keep_device");
  return d;
}

// The base call comes first because the view has to exist before it can take the figures; without
// a view they are skipped.
void ChooseUserProgressDialogMediator::ShowDialog() {
  BaseDialogMediator::ShowDialog();
  if (ChooseUserProgressDialog* d = Dialog()) d->SetFigures(Figures());
}

// The forced way needs the same step, or its blocks would keep the figures they had.
void ChooseUserProgressDialogMediator::ShowForcedDialog() {
  BaseDialogMediator::ShowForcedDialog();
  if (ChooseUserProgressDialog* d = Dialog()) d->SetFigures(Figures());
}

void ChooseUserProgressDialogMediator::ActionHandler(const std::string& action) {
  // Any other action neither closes the dialog nor counts as an answer: the choice has to be made
  // by one of the two buttons.
  if (answered_ || (action != "NO" && action != "APPLY")) return;
  answered_ = true;
  CloseDialog();
  if (action == "NO") {
    if (keepDevice_) keepDevice_();
  } else if (takeCloud_) {
    takeCloud_();
  }
  // Runs after either choice, and last, so that it finds the chosen progress callback already
  // called.
  if (callback_) callback_();
}

// Leaves both button labels empty; the title and text are those the mediator holds.
InfoDialog::Data NoConnectionDialogMediator::GetData() {
  InfoDialog::Data d;
  d.title = title_;
  d.text = text_;
  return d;
}

void NoConnectionDialogMediator::ActionHandler(const std::string&) {
  CloseDialog();
  End();
}

// closed_ is emptied before the call: a second End does nothing, and a new closed_ set from inside
// the callback is not wiped.
void NoConnectionDialogMediator::End() {
  auto closed = std::move(closed_);
  closed_ = nullptr;
  if (closed) closed();
}

namespace SocialLoginDialogs {
void RegisterTemplates() {
  RM::ObjectTemplates::Register("Dialog", FBLoginDialog::kClassName, Build<FBLoginDialog>);
  RM::ObjectTemplates::Register("Dialog", FBLogoutDialog::kClassName, Build<FBLogoutDialog>);
  RM::ObjectTemplates::Register("Dialog", FBRewardDialog::kClassName, Build<FBRewardDialog>);
  // The choice dialog is registered with BuildChoice, since the common Build would leave it
  // without its two blocks.
  RM::ObjectTemplates::Register("Dialog", ChooseUserProgressDialog::kClassName, BuildChoice);
}
}  // namespace SocialLoginDialogs

}  // namespace Tillbrook::Game
