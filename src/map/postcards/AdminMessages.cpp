/*
 * Turns the entries of the start-up summary into presents and support messages, keeps a list of
 * each kind, and shows the unread ones as postcards. Init loads the list and follows later
 * summaries. A presenter takes the next unread item and queues its dialog; once the dialog has
 * gone, Complete hands the item to the manager's Accept. The ids stored in the profile, not the
 * list, decide what counts as unread. A confirmation can reach the server more than once, because
 * Load sends it again for accepted items that are still listed.
 */
#include "map/postcards/AdminMessages.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "core/ActionManager.h"
#include "core/TimeManager.h"
#include "data/UserProfileData.h"
#include "map/postcards/PostcardDialogs.h"
#include "platform/engine/Log.h"
#include "server/BackendServer.h"
#include "services/summary/BundlesSummaryManager.h"
#include "ui/framework/DialogAnimations.h"
#include "ui/views/FXAction.h"

namespace Tillbrook::Game {
namespace {

constexpr const char* kArea = "AdminMessages";

// An absent member and one that is not a string both read as empty. The id checks build on this:
// an empty id refuses the entry.
std::string TextOf(const nlohmann::json& j, const char* name) {
  auto it = j.find(name);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A message entry of one language; false when a member has the wrong type.
bool ReadMessage(const nlohmann::json& j, AdminRewardDataMessage& out) {
  if (!j.is_object()) return false;
  for (auto [name, into] : {std::pair{"title", &out.title}, std::pair{"text", &out.text}, std::pair{"regards", &out.regards},
                            std::pair{"okButtonLabel", &out.okButtonLabel}}) {
    auto it = j.find(name);
    // Absent or null keeps the default, while another type fails the whole entry: a title of null
    // stays empty, a title of 5 returns false.
    if (it == j.end() || it->is_null()) continue;
    if (!it->is_string()) return false;
    *into = it->get<std::string>();
  }
  if (auto it = j.find("icon"); it != j.end() && !it->is_null()) {
    if (!it->is_number_integer()) return false;
    // An icon out of range is pulled to the nearest bound instead of refusing the entry: -3
    // becomes 0 and 5000 becomes 1000.
    out.icon = static_cast<int32_t>(std::clamp<int64_t>(it->get<int64_t>(), 0, 1000));
  }
  return true;
}

// An absent or null list is valid and adds nothing. On false, `out` may already hold the pairs
// read before the bad one, so the caller has to drop the whole record, as AdminReward::Read does.
bool ReadCounts(const nlohmann::json& content, const char* name, std::vector<std::pair<std::string, int32_t>>& out) {
  auto it = content.find(name);
  if (it == content.end() || it->is_null()) return true;
  if (!it->is_object()) return false;
  for (const auto& [key, value] : it->items()) {
    if (!value.is_number_integer()) return false;
    const int64_t count = value.get<int64_t>();
    // Tested on the 64-bit value, before the narrowing: 4294967297 cast to int32_t first would
    // become 1 and pass.
    if (count < 0 || count > kMaxPresentCount) return false;
    out.emplace_back(key, static_cast<int32_t>(count));
  }
  return true;
}

void Refused(const nlohmann::json& element, const std::string& why) {
  Platform::Log::Error(kArea, "Wrong message format (" + why + ") " + TruncatedForLog(element.dump()));
}

}  // namespace

int32_t AdminRewardDataContent::Count(const std::vector<std::pair<std::string, int32_t>>& list, const std::string& name) {
  for (const auto& [key, count] : list)
    if (key == name) return count;
  return 0;
}

std::optional<AdminReward> AdminReward::Read(const nlohmann::json& element) {
  if (!element.is_object()) return std::nullopt;
  auto data = element.find("data");
  // The comma operator logs the refusal and then yields the empty result; the later exits use the
  // same form. An element that is not an object is dropped above without a log line.
  if (data == element.end() || !data->is_object()) return Refused(element, "no data"), std::nullopt;
  AdminReward r;
  r.action = TextOf(element, "action");
  r.data.presentId = TextOf(*data, "presentId");
  // The id is what marks a present as paid in the profile. Without one, nothing could stop a
  // second credit.
  if (r.data.presentId.empty()) return Refused(element, "no present id"), std::nullopt;
  if (auto content = data->find("content"); content != data->end() && !content->is_null()) {
    if (!content->is_object() || !ReadCounts(*content, "currencies", r.data.content.currencies) ||
        !ReadCounts(*content, "entities", r.data.content.entities))
      return Refused(element, "a count is not a number from 0 to " + std::to_string(kMaxPresentCount)), std::nullopt;
  }
  // A message block that is missing or not an object leaves a valid present without texts. A
  // malformed entry in one language refuses the whole present, even when the other languages are
  // well formed.
  if (auto message = data->find("message"); message != data->end() && message->is_object())
    for (const auto& [language, entry] : message->items()) {
      AdminRewardDataMessage m;
      if (!ReadMessage(entry, m)) return Refused(element, "the message of " + language), std::nullopt;
      r.data.message[language] = std::move(m);
    }
  return r;
}

std::optional<AdminMessage> AdminMessage::Read(const nlohmann::json& element) {
  if (!element.is_object()) return std::nullopt;
  auto data = element.find("data");
  if (data == element.end() || !data->is_object()) return Refused(element, "no data"), std::nullopt;
  AdminMessage m;
  m.action = TextOf(element, "action");
  m.data.messageId = TextOf(*data, "messageId");
  if (m.data.messageId.empty()) return Refused(element, "no message id"), std::nullopt;
  if (auto message = data->find("message"); message != data->end() && message->is_object())
    for (const auto& [language, entry] : message->items()) {
      AdminMessageDataMessage e;
      if (!ReadMessage(entry, e)) return Refused(element, "the message of " + language), std::nullopt;
      // ReadMessage has already made sure that `entry` is an object. These three members are read
      // leniently: a wrong type counts as absent, so a url of 5 reads as empty and the postcard
      // gets no link button.
      if (auto f = entry.find("showFeedbackButton"); f != entry.end() && f->is_boolean()) e.showFeedbackButton = f->get<bool>();
      e.feedbackButtonLabel = TextOf(entry, "feedbackButtonLabel");
      e.url = TextOf(entry, "url");
      m.data.message[language] = std::move(e);
    }
  return m;
}

// The time is taken when the request is made, so writing the body twice gives the same clientTime.
// A repeated confirmation is a new request with a new time.
TakePresentRequest::TakePresentRequest(std::string presentId)
    : clientTime_(TimeManager::Now()), presentId_(std::move(presentId)) {}

void TakePresentRequest::WriteBody(nlohmann::json& body) const {
  body["clientTime"] = clientTime_;
  body["presentId"] = presentId_;
}

AcceptMessageRequest::AcceptMessageRequest(std::string messageId)
    : clientTime_(TimeManager::Now()), messageId_(std::move(messageId)) {}

void AcceptMessageRequest::WriteBody(nlohmann::json& body) const {
  body["clientTime"] = clientTime_;
  body["messageId"] = messageId_;
}

// ---- managers ----

template <class TData>
BaseAdminMessageManager<TData>::BaseAdminMessageManager(AdminMessageServices services) : services_(std::move(services)) {}

// Must run on the finished object: Load calls the virtual GetMessages, which during the base
// constructor would resolve to the base version and return an empty list. A second call reloads
// the list, but the check of the handler id prevents a second subscription.
template <class TData>
void BaseAdminMessageManager<TData>::Init() {
  Load();
  if (auto* summary = services_.summary.get(); summary && summaryHandler_ == 0)
    summaryHandler_ = summary->SummaryReceivedEvent.Add([this] {
      // The list is renewed before the event, so listeners that ask for the next message already
      // see the fresh items.
      Load();
      OnUpdated.Invoke();
    });
}

template <class TData>
void BaseAdminMessageManager<TData>::Load() {
  // The list is replaced, not merged: items that the new summary has dropped disappear. Accepted
  // items stay in it and are filtered out on reading.
  messages_ = GetMessages();
  for (const auto& m : messages_)
    if (IsAccepted(m.GetID())) SendAccept(m);
}

template <class TData>
void BaseAdminMessageManager<TData>::Destroy() {
  // The handle is empty once the summary module has gone, and then there is nothing to unsubscribe
  // from. Zeroing the id makes a second Destroy harmless, which matters because the destructor
  // calls it too.
  if (auto* summary = services_.summary.get(); summary && summaryHandler_ != 0)
    summary->SummaryReceivedEvent.Remove(summaryHandler_);
  summaryHandler_ = 0;
}

template <class TData>
bool BaseAdminMessageManager<TData>::IsAccepted(const std::string& id) const {
  // Without a profile, items count as not accepted, so they are offered and not confirmed by Load.
  const auto profile = services_.profile ? services_.profile() : nullptr;
  return profile && profile->HasMessageAccepted(id);
}

template <class TData>
void BaseAdminMessageManager<TData>::SendAccept(const TData& message) const {
  // Without a server the confirmation is simply dropped. A later Load makes up for it if the
  // summary still lists the item.
  BackendServer* server = services_.server ? services_.server() : nullptr;
  if (!server) return;
  if (auto request = GetAcceptRequest(message)) server->Send(std::move(request));
}

template <class TData>
void BaseAdminMessageManager<TData>::Accept(const TData& message) {
  // `message` must not refer into messages_: the erase would move or destroy it before SendAccept
  // reads it. The presenter passes its own copy.
  const std::string id = message.GetID();
  std::erase_if(messages_, [&](const TData& m) { return m.GetID() == id; });
  if (const auto profile = services_.profile ? services_.profile() : nullptr) profile->AcceptAdminMessage(id);
  SendAccept(message);
}

template <class TData>
int32_t BaseAdminMessageManager<TData>::GetNumberOfAvailableMessages() const {
  return static_cast<int32_t>(
      std::count_if(messages_.begin(), messages_.end(), [this](const TData& m) { return !IsAccepted(m.GetID()); }));
}

template <class TData>
std::optional<TData> BaseAdminMessageManager<TData>::GetNextMessage() const {
  // The first unread item in list order, returned as a copy that stays valid when Load replaces
  // the list.
  for (const auto& m : messages_)
    if (!IsAccepted(m.GetID())) return m;
  return std::nullopt;
}

// The member templates are defined in this source file and the header declares these
// instantiations extern, so another item type needs its own pair of lines.
template class BaseAdminMessageManager<AdminReward>;
template class BaseAdminMessageManager<AdminMessage>;

std::vector<AdminMessage> SupportIncomingMessageManager::GetMessages() const {
  std::vector<AdminMessage> out;
  auto* summary = services_.summary.get();
  if (!summary) return out;
  for (const auto& element : summary->Summary().messages)
    if (auto m = AdminMessage::Read(element)) out.push_back(std::move(*m));
  return out;
}

std::shared_ptr<IServerRequest> SupportIncomingMessageManager::GetAcceptRequest(const AdminMessage& message) const {
  return std::make_shared<AcceptMessageRequest>(message.data.messageId);
}

std::shared_ptr<IBaseDialogMediator> SupportIncomingMessageManager::CreateDialogMediator(const AdminMessage& message) {
  return std::make_shared<PostcardMessageDialogMediator>(message, services_.openUrl);
}

AdminRewardManager::AdminRewardManager(AdminMessageServices services, Credit credit)
    : BaseAdminMessageManager(std::move(services)), credit_(std::move(credit)) {}

std::vector<AdminReward> AdminRewardManager::GetMessages() const {
  std::vector<AdminReward> out;
  auto* summary = services_.summary.get();
  if (!summary) return out;
  // A refused element is left out and the rest still load.
  for (const auto& element : summary->Summary().rewards)
    if (auto r = AdminReward::Read(element)) out.push_back(std::move(*r));
  return out;
}

std::shared_ptr<IServerRequest> AdminRewardManager::GetAcceptRequest(const AdminReward& reward) const {
  return std::make_shared<TakePresentRequest>(reward.data.presentId);
}

std::shared_ptr<IBaseDialogMediator> AdminRewardManager::CreateDialogMediator(const AdminReward& reward) {
  return std::make_shared<PostcardWithRewardDialogMediator>(reward, services_.flyCoins);
}

std::vector<RewardData> AdminRewardManager::RewardsOf(const AdminReward& reward) {
  std::vector<RewardData> out;
  const auto& c = reward.data.content;
  if (const int32_t coins = AdminRewardDataContent::Count(c.currencies, "coins"); coins > 0)
    out.push_back({RewardTypes::coins, coins, {}});
  // Names outside these four are not credited. Currencies {coins: 500} with entities {freeLevels:
  // 0, freeUndo: 2} give coins 500 and freeUndo 2.
  for (auto [name, type] :
       {std::pair{"freeLevels", RewardTypes::freeLevels}, std::pair{"freeExtraCards", RewardTypes::freeExtraCards},
        std::pair{"freeWildCard", RewardTypes::freeWildCard}, std::pair{"freeUndo", RewardTypes::freeUndo}})
    if (const int32_t n = AdminRewardDataContent::Count(c.entities, name); n > 0) out.push_back({type, n, {}});
  return out;
}

void AdminRewardManager::Accept(const AdminReward& reward) {
  const std::string id = reward.data.presentId;
  std::erase_if(messages_, [&](const AdminReward& m) { return m.GetID() == id; });
  const auto profile = services_.profile ? services_.profile() : nullptr;
  // The present is neither credited nor confirmed here. It has left the current list, so it is
  // offered again after the next Load that still finds it in the summary.
  if (!profile) {
    Platform::Log::Error(kArea, "no player profile; the present " + id + " is left for later");
    return;
  }
  if (!profile->HasMessageAccepted(id)) {
    // The credit and the id go into one write of the profile: killed at any moment, the player
    // keeps both or neither, and a present is never paid twice.
    DataItem::NotifyHold hold(*profile);
    if (credit_) credit_(RewardsOf(reward));
    profile->AcceptAdminMessage(id);
  }
  // Runs after the block has released its hold on the profile. A present accepted earlier skips
  // the block and comes straight here.
  SendAccept(reward);
}

// ---- presenter ----

template <class TData>
AdminMessagePresenter<TData>::AdminMessagePresenter(std::shared_ptr<BaseAdminMessageManager<TData>> manager)
    : manager_(std::move(manager)) {
  if (manager_)
    updated_ = manager_->OnUpdated.Add([this] {
      // The update just asks for a showing; NeedsToShowView tells whether an unread item exists.
      // The callback is empty before RequestToShow and after Destroy.
      if (callToShow_) callToShow_();
    });
}

template <class TData>
std::string AdminMessagePresenter<TData>::ClassName() const {
  if constexpr (std::is_same_v<TData, AdminReward>)
    return "AdminMessagePresenter<AdminReward>";
  else
    return "AdminMessagePresenter<AdminMessage>";
}

template <class TData>
void AdminMessagePresenter<TData>::Show() {
  wasShown_ = true;
  currentReward_ = manager_ ? manager_->GetNextMessage() : std::nullopt;
  ActionManager* queue = manager_ && manager_->services().actions ? manager_->services().actions() : nullptr;
  // currentReward_ holds an item only if manager_ is set, so the pointer needs no further test
  // here.
  mediator_ = currentReward_ ? manager_->CreateDialogMediator(*currentReward_) : nullptr;
  if (!currentReward_ || !queue || !mediator_) {
    // Nothing to show, or nowhere to show it: the item waits for the next opening.
    currentReward_.reset();
    // With currentReward_ emptied, this accepts nothing and just notifies whoever waits.
    Complete();
    return;
  }
  ShowDialogAnimation::Data show;
  show.mediator = mediator_;
  // The queued dialog can outlive the presenter. The weak pointer expires with alive_, which keeps
  // the callback from using a destroyed `this`.
  show.onDisappearCallback = [this, alive = std::weak_ptr<bool>(alive_)] {
    if (!alive.expired()) Complete();
  };
  show.debugFrom = ClassName();
  queue->AddAction(std::make_shared<FXAction>(std::any(std::move(show)), FXAction::SHOW_DIALOG, Priority::MAJOR));
}

template <class TData>
void AdminMessagePresenter<TData>::Complete() {
  if (currentReward_ && manager_) {
    // The item is copied out and the member cleared before Accept, so a second Complete cannot
    // accept it again.
    const TData item = *currentReward_;
    currentReward_.reset();
    manager_->Accept(item);
  }
  mediator_.reset();
  // Taken out before the call, so the callback may register a new one through WaitComplete without
  // it being wiped afterwards. The explicit null is needed because a moved-from std::function has
  // an unspecified state.
  auto callback = std::move(callToComplete_);
  callToComplete_ = nullptr;
  if (callback) callback(this);
}

template <class TData>
void AdminMessagePresenter<TData>::Destroy() {
  if (manager_ && updated_ != 0) manager_->OnUpdated.Remove(updated_);
  updated_ = 0;
  mediator_.reset();
  callToShow_ = nullptr;
  callToComplete_ = nullptr;
}

template class AdminMessagePresenter<AdminReward>;
template class AdminMessagePresenter<AdminMessage>;

}  // namespace Tillbrook::Game
