/*
 * Shows a finished glade's title and final rewards, and sees to it that closing the dialog grants
 * them once. The mediator gathers the data and names the dialog; the dialog fills its labels and
 * reward items in Show. A button, another close or a teardown all lead to the mediator's Apply,
 * which passes the dialog to the reward manager as the place the rewards come from. The manager
 * then marks the glade's record as rewarded. The template at the end builds the dialog's objects
 * and must be registered under the dialog's class name.
 */
#include "map/GladeCompleteDialog.h"

#include <algorithm>
#include <cctype>

#include "core/StringUtils.h"
#include "data/MapRecords.h"
#include "economy/AccountantManager.h"
#include "economy/rewards/views/RewardDialog.h"
#include "platform/engine/Log.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "resources/ObjectTemplate.h"

namespace Tillbrook::Game {
namespace {

// The area under which the dialog's warnings and errors are logged.
constexpr const char* kGladeCompleteDialogArea = "GladeCompleteDialog:";
using Corvanta::Core::Utils::CStringUtils;

// The localized text of a key; the key's readable form while nothing localizes it.
std::string GladeCompleteDialogText(const std::string& key, const std::string& fallback) {
  std::string text = CStringUtils::Localize(key);
  // An answer equal to the key counts as no translation, so a raw key does not reach the player
  // where a fallback is given.
  return text.empty() || text == key ? fallback : text;
}

std::string Capitalized(std::string s) {
  // The cast matters: toupper is undefined for negative values, which a plain char can hold. Only
  // the first byte changes, so "wheat" becomes "Wheat".
  if (!s.empty()) s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
  return s;
}

}  // namespace

// ---- the dialog ----

std::string GladeCompleteDialog::HarvestName() const {
  // A harvest named "Wheat" gives "wheat", and so the keys "harvest_wheat" and
  // "harvest_fun_fact_wheat". Without a reward the name stays empty, which GetGladeTitleText takes
  // as its sign to use the default title.
  std::string name = data_.reward ? data_.reward->Name : std::string();
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name;
}

// The base dialog is shown first, then the parts are filled. The three parts are virtual, so a
// derived dialog replaces a part and keeps this order.
void GladeCompleteDialog::Show() {
  TypedBaseDialog::Show();
  ShowHeader();
  ShowRewards();
  ShowGladeImage();
}

void GladeCompleteDialog::ShowHeader() {
  if (Platform::TextLabel* title = gladeTypeText_.get()) title->SetText(GetGladeTitleText());
  // A crop with no fact of its own gets an empty text, which also clears whatever the label held
  // before.
  if (Platform::TextLabel* fact = fact_.get()) fact->SetText(GladeCompleteDialogText("harvest_fun_fact_" + HarvestName(), ""));
}

std::string GladeCompleteDialog::GetGladeTitleText() const {
  const std::string name = HarvestName();
  // With a harvest but no translation the capitalized name stands in, so "wheat" is titled
  // "Wheat".
  return name.empty() ? CStringUtils::Localize("glade_complete_default_name")
                      : GladeCompleteDialogText("harvest_" + name, Capitalized(name));
}

void GladeCompleteDialog::ShowRewards() {
  if (Platform::TextLabel* price = priceBehavior_.get()) {
    const int64_t coins = data_.reward ? data_.reward->Coins : 0;
    price->SetText(CStringUtils::FormatTemplate(CStringUtils::LocalizeCount("glade_complete_coins", coins),
                                                {Tillbrook::Utils::StringUtils::ConvertToMoneyFormat(coins)}));
  }
}

void GladeCompleteDialog::ShowGladeImage() {
  // The glade's picture comes with the map's glade art; the plain dialog shows none without it.
  if (Platform::SceneObject* container = containerOfGladePicture_.get()) container->SetActive(true);
}

void RadevoGladeCompleteDialog::ShowHeader() {
  // This form sets the title alone and leaves the fun fact out.
  if (Platform::TextLabel* title = gladeTypeText_.get()) title->SetText(GetGladeTitleText());
}

std::string RadevoGladeCompleteDialog::GetGladeTitleText() const {
  // The base title is put into a pattern: "Wheat" with the built-in pattern gives "Wheat
  // completed!". Only the first placeholder is replaced, 3 being its length, and a translation
  // without a placeholder is shown as it stands.
  const std::string base = GladeCompleteDialog::GetGladeTitleText();
  std::string pattern = CStringUtils::Localize("glade_complete_dialog_text_completed");
  if (pattern.empty() || pattern == "glade_complete_dialog_text_completed") pattern = "{0} completed!";
  const size_t at = pattern.find("{0}");
  if (at != std::string::npos) pattern.replace(at, 3, base);
  return pattern;
}

void RadevoGladeCompleteDialog::ShowRewards() {
  // Every item is hidden first, so a list shorter than the one shown before leaves no old reward
  // on screen.
  for (const auto& h : rewardItems_)
    if (RewardViewItem* item = h.get()) item->gameObject().SetActive(false);
  const auto& rewards = data_.completeRewards;
  // The check also guards the subtraction, which is unsigned and would wrap with fewer rewards
  // than items. With 5 rewards and 4 items the message reports 1 unseen.
  if (rewards.size() > rewardItems_.size())
    Platform::Log::Warning(kGladeCompleteDialogArea, "the dialog holds " + std::to_string(rewardItems_.size()) + " rewards; " +
                                                         std::to_string(rewards.size() - rewardItems_.size()) +
                                                         " more are granted unseen");
  // Keeps the indexes of the items in use, because a skipped reward leaves a gap. Counts of 5, 0
  // and 2 fill items 0 and 2, which then take places 0 and 1 of a row for two.
  std::vector<size_t> shown;
  for (size_t i = 0; i < rewards.size() && i < rewardItems_.size(); ++i) {
    RewardViewItem* item = rewardItems_[i].get();
    if (!item) continue;
    const RewardData& reward = rewards[i];
    item->gameObject().SetActive(reward.Count > 0);
    // An item without a positive count stays hidden and gets no place in the row.
    if (reward.Count <= 0) continue;
    item->SetData(reward);
    if (auto sprite = rewardConfig_ ? rewardConfig_->GetRewardSprite(reward) : std::nullopt)
      item->SetSprite(*sprite, reward.RewardType != RewardTypes::AlbumPack);
    else
      item->ClearSprite();
    shown.push_back(i);
  }
  // The shown items in one centred row.
  const std::vector<Platform::Vector2> places = RewardSlotPositions(static_cast<int>(shown.size()), itemSize, kItems);
  for (size_t k = 0; k < shown.size(); ++k)
    if (RewardViewItem* item = rewardItems_[shown[k]].get())
      if (auto* rect = item->gameObject().GetComponent<Platform::RectTransform>()) rect->SetAnchoredPosition(places[k]);
}

Platform::Vector3 RadevoGladeCompleteDialog::CoinsRewardPosition() const {
  // The coins start from the picture of the first item holding coins; without such an item they
  // start from the dialog's own position.
  for (const auto& h : rewardItems_)
    if (RewardViewItem* item = h.get(); item && item->rewardType == RewardTypes::coins) return item->ImagePosition();
  return gameObject().transform().position();
}

int RadevoGladeCompleteDialog::ItemsShown() const {
  // Counts the items' own active flags, so the result does not depend on whether the dialog itself
  // is on screen.
  int n = 0;
  for (const auto& h : rewardItems_)
    if (RewardViewItem* item = h.get(); item && item->gameObject().activeSelf()) ++n;
  return n;
}

// ---- the granter ----

RadevoGladeCompleteRewardManager::RadevoGladeCompleteRewardManager(std::shared_ptr<UserGladeData> userGladeData,
                                                                   std::vector<RewardData> rewards, RewardServices services)
    : BaseRewardManager(std::move(services)), userGladeData_(std::move(userGladeData)), rewardEntries_(std::move(rewards)) {}

void RadevoGladeCompleteRewardManager::Grant(const IRewardDropContainer* container) {
  bool any = false;
  // One positive count is enough to take the normal path; a list holding only zero counts is
  // treated like an empty one.
  for (const RewardData& r : rewardEntries_) any = any || r.Count > 0;
  if (!any) {
    // Nothing to grant: the reward still counts as given, or the dialog would come on every visit.
    if (userGladeData_ && !userGladeData_->IsRewardApplied()) userGladeData_->SetIsRewardApplied(true);
    return;
  }
  // On this path the record is not marked here but in OnApplyRewardsComplete.
  ApplyRewards(container);
}

void RadevoGladeCompleteRewardManager::OnApplyRewardsComplete(const std::vector<RewardData>&, const IRewardDropContainer*) {
  if (userGladeData_) userGladeData_->SetIsRewardApplied(true);
}

// ---- the mediator ----

GladeCompleteDialogMediator::GladeCompleteDialogMediator(std::shared_ptr<HarvestReward> reward,
                                                         std::vector<RewardData> completeRewards, int32_t mapId,
                                                         std::shared_ptr<BaseRewardManager> rewardManager,
                                                         std::function<AccountantManager*()> ledger)
    : reward_(std::move(reward)),
      completeRewards_(std::move(completeRewards)),
      mapId_(mapId),
      rewardManager_(std::move(rewardManager)),
      ledger_(std::move(ledger)) {
  // The manager's own list wins over the one passed in, so the dialog shows what the manager lists
  // for granting. An empty answer keeps the passed list.
  if (rewardManager_) {
    auto listed = rewardManager_->GetRewards();
    if (!listed.empty()) completeRewards_ = std::move(listed);
  }
  AutoShow = true;
}

std::string GladeCompleteDialogMediator::GetName() const {
  // The name must match a registered dialog template. Without a manager the class name that
  // Register uses is taken.
  return rewardManager_ ? rewardManager_->RewardDialogName() : std::string(RadevoGladeCompleteDialog::kClassName);
}

GladeCompleteDialogData GladeCompleteDialogMediator::GetData() {
  GladeCompleteDialogData data;
  data.reward = reward_;
  data.completeRewards = completeRewards_;
  data.mapId = mapId_;
  data.IsFirstShow = false;
  return data;
}

void GladeCompleteDialogMediator::ActionHandler(const std::string&) {
  // Every button closes the dialog and hands the rewards out.
  Apply();
  // Closing comes after the grant, while the dialog is still there to serve as the container. The
  // OnClose that a close brings finds granted_ set and grants nothing more.
  CloseDialog();
}

void GladeCompleteDialogMediator::Apply() {
  if (granted_) return;
  // Set before anything is granted, so a close or a teardown set off by the grant itself cannot
  // enter a second time.
  granted_ = true;
  const IRewardDropContainer* container = Dialog();
  // The glade's own manager is called through Grant, because that also marks a glade with nothing
  // to give; ApplyRewards called directly would skip this.
  if (auto* granter = dynamic_cast<RadevoGladeCompleteRewardManager*>(rewardManager_.get())) {
    granter->Grant(container);
    return;
  }
  if (rewardManager_) {
    rewardManager_->ApplyRewards(container);
    return;
  }
  // With no manager at all, the coins in the list are booked straight to the ledger, which is
  // looked up only now.
  AccountantManager* ledger = ledger_ ? ledger_() : nullptr;
  for (const RewardData& r : completeRewards_)
    if (r.RewardType == RewardTypes::coins && r.Count > 0) {
      if (ledger)
        ledger->ChangeAmountCoins(r.Count, "", true);
      else
        Platform::Log::Error(kGladeCompleteDialogArea, "no coin ledger: the glade's coins are not booked");
    }
}

void GladeCompleteDialogMediator::Destroy() {
  // Taken away unclosed (a scene switch): what it showed is still handed out.
  if (Dialog() && !granted_) Apply();
  // The base is taken down after the grant, because Apply needs both Dialog() and the manager. The
  // manager is destroyed and released last.
  BaseDialogMediator::Destroy();
  if (rewardManager_) rewardManager_->Destroy();
  rewardManager_.reset();
}

// ---- templates ----

namespace GladeDialogTemplates {
namespace {
namespace RM = Corvanta::Core::ResourceManagement;
using Platform::SceneObject;
using RewardViewLooks::Place;

std::shared_ptr<SceneObject> BuildGladeComplete(const RM::ObjectTemplate& t, SceneObject* parent) {
  const float w = t.Float("width", 900, 300, 1080), h = t.Float("height", 1100, 300, 1900);
  auto root = RewardViewLooks::Ui(parent, t.name);
  Place(*root, 0, 0, w, h);
  auto panel = RewardDialogTemplates::Panel(t, *root);
  auto* view = root->AddComponent<RadevoGladeCompleteDialog>();
  auto title = RewardViewLooks::Ui(panel.get(), "Title");
  // Heights are measured from the panel's half height: for a height of 1100 the title sits at 460
  // and the picture at 220.
  Place(*title, 0, h * 0.5f - 90, w - 80, 100);
  view->gladeTypeText_ = Platform::SceneObject::HandleOf(RewardViewLooks::Label(*title, "", 58, RewardViewLooks::kInk));
  // The glade's picture: a field of the crop's colour with a ribbon.
  auto picture = RewardViewLooks::Ui(panel.get(), "GladePicture");
  Place(*picture, 0, h * 0.5f - 330, w - 200, 300);
  auto* field = picture->AddComponent<Platform::Image>();
  field->SetShape(Platform::SpriteShape::RoundedRectangle);
  field->SetCornerRadius(60);
  field->SetColor(t.ColorValue("pictureColor", {0.80f, 0.72f, 0.36f, 1}));
  field->SetOutline(6, {0.55f, 0.36f, 0.16f, 1});
  // The picture is only for show and takes no touches.
  field->SetRaycastTarget(false);
  view->containerOfGladePicture_ = picture->handle();
  view->harvestImage_ = Platform::SceneObject::HandleOf(field);
  auto items = RewardViewLooks::Ui(panel.get(), "Rewards");
  Place(*items, 0, -90, w - 60, 240);
  // All the items are made up front and hidden; ShowRewards fills and places as many as it needs.
  // More than kItems rewards cannot be shown without raising that number.
  for (int i = 0; i < RadevoGladeCompleteDialog::kItems; ++i) {
    RewardViewItem* item = RewardViewLooks::Item(*items, view->itemSize, "Reward" + std::to_string(i));
    item->gameObject().SetActive(false);
    view->rewardItems_.push_back(Platform::SceneObject::HandleOf(item));
  }
  RewardDialogTemplates::CollectButton(t, *panel, h);
  return root;
}

}  // namespace

void Register() { RM::ObjectTemplates::Register("Dialog", RadevoGladeCompleteDialog::kClassName, BuildGladeComplete); }

}  // namespace GladeDialogTemplates

}  // namespace Tillbrook::Game
