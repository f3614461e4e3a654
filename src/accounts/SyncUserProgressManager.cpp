/*
 * Carries a social login from its dialog to the server link and the choice of progress, and runs
 * the cloud saves and the friends' list beside it. TryToLogin, LoginNow and LinkDevice follow one
 * another, each started by the answer to the step before, while completedLogin_ waits to run where
 * the flow ends. The link reply or the summary may leave a snapshot in availableUserProgress_;
 * SyncProgress asks about it, and ChooseDeviceProgress or ChooseCloudProgress acts on the answer.
 * SwapUserData raises swapping_, which holds back cloud saves until the reload is over. Callbacks
 * given to dialogs and the SDK carry a weak copy of alive_, because they can fire after the module
 * object is gone.
 */
#include "accounts/SyncUserProgressManager.h"

#include <nlohmann/json.hpp>

#include "accounts/CloudProgress.h"
#include "accounts/SocialLoginDialogs.h"
#include "core/Preferences.h"
#include "core/ServerConnectionModule.h"
#include "core/StringUtils.h"
#include "platform/engine/Log.h"
#include "platform/services/SocialNetwork.h"
#include "resources/DataManager.h"
#include "server/BackendServer.h"
#include "services/analytics/AnalyticsEvent.h"
#include "services/summary/BundlesSummaryManager.h"

namespace Tillbrook::Game {
namespace {

constexpr const char* kArea = "SyncUserProgress";
const std::vector<std::string> kEssentialPermissions{"public_profile"};

std::string SyncUserProgressManagerLoc(const char* key) { return Tillbrook::Utils::StringUtils::Localize(key); }

// The "login" event goes out once the name query has answered, not when the token arrives, so a
// cancelled login sends none.
class LoginSocialNetworkEvent : public Corvanta::Analytics::HACustomEvent {
 public:
  explicit LoginSocialNetworkEvent(const std::string& socialId) : HACustomEvent("login") {
    AddParams("socialId", Corvanta::Analytics::AnalyticsValue(socialId));
  }
};

// The settings' and the menu's face of the module, safe to keep past it.
class LoginFaceOf final : public ISocialLogin {
 public:
  explicit LoginFaceOf(SyncUserProgressManager* m) : module_(Platform::SceneObject::HandleOf(m)) {}
  bool IsLoggedIn() const override { return module_ && module_->IsLoggedIn(); }
  void Login() override {
    if (module_) module_->FBLogin();
  }
  void Logout() override {
    if (module_) module_->FBLogout();
  }
  void ForceLogin() override {
    if (module_) module_->FBLoginForced(nullptr);
  }
  void ForceLogout() override {
    if (module_) module_->FBLogoutForced();
  }
  std::string LoginUnavailableReason() const override {
    // A text comes back only when the module exists, nobody is logged in and the server is
    // offline. A logged-in player gets the empty string even offline, since logging out needs no
    // server here.
    return module_ && !module_->IsLoggedIn() && !module_->Online() ? SyncUserProgressManagerLoc("title_no_connection_fb_dialog")
                                                                   : std::string();
  }

 private:
  // A handle rather than a pointer: it is tested before each use, because the settings or the menu
  // may still hold the face when the module is gone.
  Platform::Handle<SyncUserProgressManager> module_;
};

}  // namespace

std::shared_ptr<ISocialLogin> SyncUserProgressManager::LoginFace() {
  // Made at the first request and shared from then on, so that SetLinked has one face on which to
  // announce a change.
  if (!face_) face_ = std::make_shared<LoginFaceOf>(this);
  return face_;
}

std::vector<Corvanta::Core::Structure::IAppModule*> SyncUserProgressManager::dependencies() const {
  // The profile holds the linked account: the intake and the saves read it.
  return {services_.data};
}

BackendServer* SyncUserProgressManager::Server() const {
  return services_.starter ? services_.starter->backendServer() : nullptr;
}

bool SyncUserProgressManager::Online() const {
  BackendServer* server = Server();
  // True implies that Server() is not null. The routines that send requests rely on this: they
  // check Online() and then dereference Server() without a test of their own.
  return server && server->IsOnline();
}

void SyncUserProgressManager::Send(const Corvanta::Analytics::HACustomEvent& e) const {
  if (services_.analytics) services_.analytics(e);
}

void SyncUserProgressManager::Update() {
  // The SDK and the pictures' downloads deliver their answers into the frame loop.
  if (services_.social) services_.social->Poll();
  // The client exists only after the first AvatarPictures call; until then there are no downloads
  // to poll.
  if (avatarHttp_) avatarHttp_->Poll();
}

AvatarLoader::Context SyncUserProgressManager::AvatarPictures() {
  if (!avatarHttp_) avatarHttp_ = std::make_unique<Platform::HttpClient>();
  if (!avatarCache_ && !services_.avatarFolder.empty()) avatarCache_ = std::make_unique<AvatarCache>(services_.avatarFolder);
  // The context points into this module's own members, so it must not be used after the module is
  // destroyed. The cache pointer is null when no avatar folder was given.
  return AvatarLoader::Context{&avatarQueue_, avatarCache_.get(), avatarHttp_.get(), services_.social.get(),
                               services_.avatarRankMark};
}

void SyncUserProgressManager::OnDestroy() {
  *alive_ = false;
  // The summary's handler captures this without the alive_ token, so it has to be removed here;
  // otherwise the next summary would call into a destroyed module. Zero means that no handler is
  // registered.
  if (services_.summary && summaryHandler_) services_.summary->SummaryReceivedEvent.Remove(summaryHandler_);
  summaryHandler_ = 0;
  // The list holds the mediators shown since the module started, whether or not they have been
  // answered, and destroys them with it.
  for (auto& d : dialogs_) d->Destroy();
  dialogs_.clear();
  avatarQueue_.Drop();
}

Platform::Routine SyncUserProgressManager::Init() {
  isSupported_ = true;
  // Read once before subscribing, so that a snapshot which arrived before this module started is
  // taken as well.
  TakeSummarySnapshot();
  if (services_.summary && !summaryHandler_)
    summaryHandler_ = services_.summary->SummaryReceivedEvent.Add([this] { TakeSummarySnapshot(); });
  // With the SDK still to be initialized, the routine waits frame by frame until the callback sets
  // the flag, because the login state read below depends on the SDK. Without a social service, or
  // with one already initialized, it goes straight on.
  if (services_.social && !services_.social->IsInitialized()) {
    std::weak_ptr<bool> alive = alive_;
    services_.social->Init([this, alive] {
      if (!alive.expired()) SetIsInitialized(true);
    });
    while (!IsInitialized()) co_await Platform::NextFrame{};
  } else {
    SetIsInitialized(true);
  }
  // The starting value for SetLinked: a player whose login was restored counts as linked already,
  // so a later SetLinked(true) does not announce a change to the face.
  linkedShown_ = IsLoggedIn();
  PrepareFriendList();
}

bool SyncUserProgressManager::IsLoggedIn() const {
  // Both sides must agree: an SDK session without a social id in the profile, or an id without a
  // session, counts as logged out.
  if (!services_.social || !services_.social->IsLoggedIn() || !services_.data) return false;
  auto profile = services_.data->Profile();
  return profile && !profile->SocialId().empty();
}

void SyncUserProgressManager::SetLinked(bool linked) {
  if (linked) {
    OnSocialNetworkHasLinked.Invoke();
  } else {
    OnSocialNetworkHasUnlinked.Invoke();
  }
  // The two events above fire at every call, but the face hears only of changes. Linking a second
  // time while linkedShown_ is true invokes OnSocialNetworkHasLinked again and leaves
  // onLoginChanged alone.
  if (linkedShown_ != linked) {
    linkedShown_ = linked;
    if (face_) face_->onLoginChanged.Invoke(linked);
  }
}

// ---- the cloud snapshots the server offers ----

void SyncUserProgressManager::TakeSummarySnapshot() {
  if (!services_.summary) return;
  // Each delivered snapshot is taken once.
  const nlohmann::json save = services_.summary->TakeUserProgress();
  // A null value means that the summary has nothing to hand over; a snapshot already waiting then
  // stays.
  if (!save.is_null()) OfferSnapshot(save, "the summary");
}

bool SyncUserProgressManager::OfferSnapshot(const nlohmann::json& saveData, const char* from) {
  std::string why;
  // FromJson fills why when it refuses the data. A refused copy leaves an earlier waiting snapshot
  // in place, while an accepted one replaces it.
  auto snapshot = CloudProgress::FromJson(saveData, why);
  if (!snapshot) {
    Platform::Log::Warning(kArea, std::string("a cloud copy from ") + from + " is not offered: " + why);
    return false;
  }
  availableUserProgress_ = std::move(*snapshot);
  return true;
}

// ---- dialogs ----

void SyncUserProgressManager::ShowForced(std::shared_ptr<IBaseDialogMediator> mediator) {
  // The copy is stored before the mediator is moved on, so that OnDestroy can reach it whichever
  // way it was shown.
  dialogs_.push_back(mediator);
  if (services_.showForced)
    services_.showForced(std::move(mediator));
  else
    mediator->ShowForcedDialog();
}

void SyncUserProgressManager::ShowQueued(std::shared_ptr<IBaseDialogMediator> mediator) {
  dialogs_.push_back(mediator);
  if (services_.showQueued)
    services_.showQueued(std::move(mediator));
  else
    mediator->ShowDialog();
}

void SyncUserProgressManager::ShowFlowDialog(std::shared_ptr<IBaseDialogMediator> mediator) {
  // forceLogin_ remembers how the login was opened, so the later dialogs of the same flow (reward,
  // choice, failed link) appear the same way: forced after FBLoginForced, queued after FBLogin.
  if (forceLogin_)
    ShowForced(std::move(mediator));
  else
    ShowQueued(std::move(mediator));
}

void SyncUserProgressManager::RunCompletedLogin() {
  // The callback leaves the member before it runs. It may start another login, which stores a
  // callback of its own, and clearing the member afterwards would erase that one. A second call
  // finds nothing and does nothing.
  auto completed = std::move(completedLogin_);
  // A moved-from std::function is in an unspecified state, so it is emptied explicitly.
  completedLogin_ = nullptr;
  if (completed) completed();
}

void SyncUserProgressManager::ShowNoConnection(const char* title, bool forced) {
  std::weak_ptr<bool> alive = alive_;
  // Closing the message is what ends the flow: completedLogin_ waits until the player has
  // dismissed it.
  auto message = std::make_shared<NoConnectionDialogMediator>(SyncUserProgressManagerLoc(title),
                                                              SyncUserProgressManagerLoc(TextNoConnectionDialog), [this, alive] {
                                                                if (!alive.expired()) RunCompletedLogin();
                                                              });
  if (forced)
    ShowForced(std::move(message));
  else
    ShowFlowDialog(std::move(message));
}

// ---- login and logout ----

void SyncUserProgressManager::FBLogin(std::function<void()> completedLogin) {
  forceLogin_ = false;
  // One callback is held at a time, so a new login replaces the one stored before. Cancelling the
  // offer runs it at once; accepting passes it along the flow.
  completedLogin_ = std::move(completedLogin);
  std::weak_ptr<bool> alive = alive_;
  ShowQueued(std::make_shared<FBLoginDialogMediator>(
      [this, alive] {
        if (!alive.expired()) TryToLogin();
      },
      [this, alive] {
        if (!alive.expired()) RunCompletedLogin();
      }));
}

void SyncUserProgressManager::FBLoginForced(std::function<void()> completedLogin) {
  completedLogin_ = std::move(completedLogin);
  // Set before the dialog is shown, because the reward and choice dialogs read it much later, when
  // the server has answered.
  forceLogin_ = true;
  std::weak_ptr<bool> alive = alive_;
  ShowForced(std::make_shared<FBLoginDialogMediator>(
      [this, alive] {
        if (!alive.expired()) TryToLogin();
      },
      [this, alive] {
        if (!alive.expired()) RunCompletedLogin();
      }));
}

void SyncUserProgressManager::FBLogout() {
  std::weak_ptr<bool> alive = alive_;
  // The mediator calls back only on a confirmed logout; a dismissed question leaves the link
  // untouched.
  ShowQueued(std::make_shared<FBLogoutDialogMediator>([this, alive] {
    if (!alive.expired()) LogoutNow();
  }));
}

void SyncUserProgressManager::FBLogoutForced() {
  std::weak_ptr<bool> alive = alive_;
  ShowForced(std::make_shared<FBLogoutDialogMediator>([this, alive] {
    if (!alive.expired()) LogoutNow();
  }));
}

void SyncUserProgressManager::TryToLogin() {
  // Without a social service the flow ends here as a cancelled login does, so the caller still
  // gets its callback.
  if (!services_.social) return RunCompletedLogin();
  if (services_.social->IsInitialized()) return LoginNow();
  std::weak_ptr<bool> alive = alive_;
  // The SDK may not be ready yet, for instance when the login is pressed early; LoginNow then
  // follows from its callback.
  services_.social->Init([this, alive] {
    if (!alive.expired()) LoginNow();
  });
}

void SyncUserProgressManager::LoginNow() {
  // The game server is checked before the network's own login opens, since the account could not
  // be linked without it. From here on services_.social must be set, which TryToLogin has checked.
  if (!Online()) {
    ShowNoConnection(TitleNoConnectionFBDialog, true);
    return;
  }
  std::weak_ptr<bool> alive = alive_;
  services_.social->LogInWithReadPermissions(
      kEssentialPermissions, [this, alive](std::optional<Platform::Services::AccessToken> token) {
        if (alive.expired()) return;
        if (!token || token->userId.empty()) return RunCompletedLogin();  // cancelled or failed: nothing changes
        auto profile = services_.data ? services_.data->Profile() : nullptr;
        // The id goes into the profile before the name is asked for, because LinkDevice and
        // IsLoggedIn read it from there.
        if (profile) profile->SetSocialId(token->userId);
        Preferences::SetString(kSocialIdKey, token->userId);
        Preferences::Save();
        // Copied, because the token is gone by the time the name query answers.
        const std::string socialId = token->userId;
        services_.social->Graph(socialId + "?fields(first_name,last_name)",
                                [this, alive, socialId](const std::string&, const std::map<std::string, std::string>& result) {
                                  if (alive.expired()) return;
                                  auto p = services_.data ? services_.data->Profile() : nullptr;
                                  if (p) {
                                    if (!p->CosmeticData) p->CosmeticData = std::make_shared<CosmeticUserData>();
                                    // The avatar choice that shows the social network's picture.
                                    p->CosmeticData->customAvatarId = kSocialAvatarId;
                                    if (auto name = result.find("name"); name != result.end() && !name->second.empty()) {
                                      p->CosmeticData->customUserName = name->second;
                                      p->SetSocialUserName(name->second);  // saves the profile with both
                                    } else {
                                      // Without a name there is no SetSocialUserName call to save
                                      // the profile, so the new avatar choice has to be announced
                                      // by itself.
                                      p->CosmeticData->Notify();
                                    }
                                  }
                                  StartRoutine(LinkDevice(), "LinkDevice");
                                  SetLinked(true);
                                  Send(LoginSocialNetworkEvent(socialId));
                                });
      });
}

Platform::Routine SyncUserProgressManager::LinkDevice() {
  // The friends are fetched whether or not the link below succeeds; that query goes to the social
  // network.
  PrepareFriendList();
  auto profile = services_.data ? services_.data->Profile() : nullptr;
  if (Online() && profile) {
    if (services_.lockScreen) services_.lockScreen(true);
    // A copy, so that the reward is checked and booked for the account this request was sent for,
    // even if the profile's id changes while the reply is awaited.
    const std::string account = profile->SocialId();
    auto request = std::make_shared<LinkDeviceWithSocialNetworkRequest>(account);
    co_await Server()->SendRoutine(request);
    // Unlocked before the result is looked at, so a failed link releases the screen too.
    if (services_.lockScreen) services_.lockScreen(false);
    if (request->Success()) {
      const auto& reply = request->Response();
      if (reply.rewardCoins >= 1 && profile->HasLinkRewardBooked(account)) {
        Platform::Log::Warning(kArea,
                               "the link reply carries a reward for an account whose reward is booked already; not paid again");
      } else if (reply.rewardCoins >= 1) {
        std::weak_ptr<bool> alive = alive_;
        // The reward is asked about before the choice of progress. Nothing is booked yet: the
        // coins come with ClaimReward, when the player answers.
        ShowFlowDialog(std::make_shared<FBRewardDialogMediator>(reply.rewardCoins,
                                                                [this, alive, account](Platform::Vector3 at, int32_t coins) {
                                                                  if (!alive.expired()) ClaimReward(account, at, coins);
                                                                }));
      }
      // Kept even when no cloud save came along; the cohorts reach the summary only through
      // ChooseCloudProgress.
      abTests_ = reply.abTests;
      if (reply.cloudSave && OfferSnapshot(*reply.cloudSave, "the device link")) {
        // The caller's callback moves on to the choice dialog, which runs it after the answer.
        // Left in the member, it could be run a second time by a later RunCompletedLogin.
        auto completed = std::move(completedLogin_);
        completedLogin_ = nullptr;
        SyncProgress(std::move(completed));
      } else {
        RunCompletedLogin();
      }
      co_return;
    }
  }
  // Offline, or the link failed: the account stays linked on the device; the link goes again at
  // the next login.
  ShowNoConnection(TitleNoConnectionSRVDialog, false);
}

void SyncUserProgressManager::ClaimReward(const std::string& socialId, Platform::Vector3 spawnPosition, int32_t coinsAmount) {
  auto profile = services_.data ? services_.data->Profile() : nullptr;
  // These exits leave the account unmarked, so a claim that could not be paid does not use up its
  // reward. With two open dialogs of 500 coins each, the first claim books 500 and marks the
  // account, and the second stops at the check below.
  if (coinsAmount < 1 || !profile || !services_.bookLinkReward) return;
  // Two links answered before either reward was claimed: only the first claim pays.
  if (profile->HasLinkRewardBooked(socialId)) return;
  // The coins and the mark in one write of the profile.
  DataItem::NotifyHold hold(*profile);
  services_.bookLinkReward(spawnPosition, coinsAmount);
  profile->MarkLinkRewardBooked(socialId);
}

void SyncUserProgressManager::LogoutNow() {
  // The id is cleared first: from here IsLoggedIn is false, and a save loop still running stops at
  // its next check of the profile. The player's progress itself stays on the device.
  if (auto profile = services_.data ? services_.data->Profile() : nullptr) {
    profile->SetSocialId("");
    profile->SetSocialUserName("");
  }
  Preferences::DeleteKey(kSocialIdKey);
  // The stored friends belong to the account that leaves; with the key gone,
  // GetLastActualFriendList has nothing to return.
  Preferences::DeleteKey(FriendProgressList);
  Preferences::Save();
  Send(Corvanta::Analytics::HACustomEvent("logout"));
  if (services_.social) services_.social->LogOut();
  SetLinked(false);
}

// ---- cloud saves ----

void SyncUserProgressManager::SaveProgressOnCloud() {
  auto profile = services_.data ? services_.data->Profile() : nullptr;
  if (!isSupported_ || !profile || profile->SocialId().empty() || !Online() || swapping_) {
    // The player's ids are not logged.
    Platform::Log::Warning(kArea, "the progress is NOT saved on the server (no linked account, or offline)");
    return;
  }
  // However many calls arrive during one request, they add up to a single further save. Three
  // calls while the first save is out set the same flag three times, and the loop goes round once
  // more.
  if (saveInFlight_) {
    saveAgain_ = true;
    return;
  }
  // Raised here and not inside the routine, so that further calls in this same frame already find
  // it and do not start a second routine.
  saveInFlight_ = true;
  StartRoutine(SendProgressOnCloud(), "SendProgressOnCloud");
}

Platform::Routine SyncUserProgressManager::SendProgressOnCloud() {
  // Every call of this frame goes with the snapshot taken at its end.
  co_await Platform::EndOfFrame{};
  for (;;) {
    // Cleared before the snapshot is taken: earlier calls are covered by that snapshot, and a call
    // made while the request is out sets the flag again and is not lost.
    saveAgain_ = false;
    auto profile = services_.data ? services_.data->Profile() : nullptr;
    auto snapshot = services_.data ? CloudProgress::GetCurrentProgress(*services_.data) : std::nullopt;
    // Checked anew in each round, because the player may have logged out, gone offline or started
    // a swap since the save was asked for.
    if (!profile || profile->SocialId().empty() || !snapshot || !Online() || swapping_) break;
    // The sequence is kept before the request goes, so that no two saves of this install share one.
    const int64_t sequence = static_cast<int64_t>(Preferences::GetInt(kSaveSequenceKey, 0)) + 1;
    // With 4 stored, 5 is written and sent. If that save fails, the number is spent and the next
    // one carries 6; gaps do no harm to an order that only has to grow.
    Preferences::SetInt(kSaveSequenceKey, static_cast<int32_t>(sequence));
    auto request = std::make_shared<SaveUserProgressRequest>(profile->SocialId(), CloudProgress::ToJson(*snapshot), sequence);
    co_await Server()->SendRoutine(request);
    if (request->Success()) {
      Send(Corvanta::Analytics::HACustomEvent("saveProgress"));
      Platform::Log::Info(kArea, "the progress is saved on the server");
    }
    if (!saveAgain_) break;
  }
  saveInFlight_ = false;
}

// ---- the choice ----

void SyncUserProgressManager::SyncProgress(std::function<void()> callback) {
  // With nothing to choose between, the callback runs at once, so a caller can always continue
  // from it.
  if (!availableUserProgress_ || !availableUserProgress_->Profile) {
    if (callback) callback();
    return;
  }
  // Without a loaded profile the device's side shows default figures and the question is still
  // asked.
  auto device = services_.data ? services_.data->Profile() : nullptr;
  std::weak_ptr<bool> alive = alive_;
  ShowFlowDialog(std::make_shared<ChooseUserProgressDialogMediator>(
      device ? CloudProgress::FiguresOf(*device) : CloudProgress::Figures{},
      CloudProgress::FiguresOf(*availableUserProgress_->Profile),
      [this, alive] {
        if (!alive.expired()) ChooseDeviceProgress();
      },
      [this, alive] {
        if (!alive.expired()) ChooseCloudProgress();
      },
      std::move(callback)));
}

void SyncUserProgressManager::ChooseDeviceProgress() {
  // Dropped first, so that the refused snapshot no longer counts as waiting and a later swap
  // cannot pick it up.
  availableUserProgress_.reset();
  Corvanta::Analytics::HACustomEvent e("synchronizationProgress");
  e.AddParams("choice", Corvanta::Analytics::AnalyticsValue(std::string(_device)));
  Send(e);
  // The device's progress goes over the cloud copy; the link reply's cohorts are not applied.
  SaveProgressOnCloud();
}

void SyncUserProgressManager::ChooseCloudProgress() {
  if (availableUserProgress_ && availableUserProgress_->Profile) {
    Corvanta::Analytics::HACustomEvent e("synchronizationProgress");
    e.AddParams("choice", Corvanta::Analytics::AnalyticsValue(std::string(_choice)));
    Send(e);
    // Edited in place through a reference: the snapshot stays in availableUserProgress_ until
    // SwapUserData takes it out.
    auto& profile = *availableUserProgress_->Profile;
    // An unset language takes the device's. A snapshot with -1 becomes 0 and then, with 3 saved on
    // the device, 3; a snapshot with 2 keeps 2.
    if (profile.Locale() < 0) profile.locale = 0;
    const int32_t saved = services_.savedLocale ? services_.savedLocale() : 0;
    if (saved > 0 && profile.Locale() == 0) profile.locale = saved;
    // The backstage screen runs the swap once it is the screen, under the loading cover.
    if (services_.showBackstage)
      services_.showBackstage();
    else
      StartRoutine(SwapUserData(), "SwapUserData");
  }
  // Runs also when no snapshot was waiting, and merges the cohorts that came with the last
  // successful link.
  if (abTests_ && services_.summary) services_.summary->MergeAbTests(*abTests_);
}

Platform::Routine SyncUserProgressManager::SwapUserData(std::function<void(int)> afterStep) {
  // A second start while one swap runs ends here, so the stored records are not replaced twice at
  // once.
  if (swapping_) co_return;
  swapping_ = true;
  std::optional<int32_t> locale;
  if (availableUserProgress_) {
    // Taken out before the store is written, so the snapshot is used up even if the swap fails;
    // the player is not offered the same copy again from here.
    UserProgressData snapshot = std::move(*availableUserProgress_);
    availableUserProgress_.reset();
    std::string why;
    // Without a preferences store this counts as a failed swap and the reason stays empty.
    const bool swapped = services_.prefs && CloudProgress::SwapStoredProgress(*services_.prefs, snapshot, why,
                                                                              [&afterStep](CloudProgress::SwapStep s) {
                                                                                if (afterStep) afterStep(static_cast<int>(s));
                                                                              });
    if (!swapped) {
      // The loaded records are the device's, as stored: the map comes back over them.
      Platform::Log::Error(kArea, "the cloud progress was not put in place, the device's stays: " + why);
      // Cleared on this path too, otherwise cloud saves would be refused for the rest of the run.
      swapping_ = false;
      if (services_.showMap) services_.showMap();
      co_return;
    }
    locale = snapshot.Profile->Locale();
    Platform::Log::Info(kArea, "the cloud progress is in place; the modules that hold records start again");
  } else {
    Platform::Log::Info(kArea, "no cloud progress waits: the modules that hold records start again over the same records");
  }
  needToReload = true;
  // Nothing is touched while the modules start again over the new records.
  if (services_.lockScreen) services_.lockScreen(true);
  // swapping_ stays raised across this wait, so no cloud save can take a snapshot while the
  // modules are between the old records and the new.
  if (services_.reloadAfterSwap) co_await services_.reloadAfterSwap();
  // The progress's language once its records are the loaded ones: a language change writes the
  // loaded profile, which before the reload was still the replaced one.
  const int32_t saved = services_.savedLocale ? services_.savedLocale() : 0;
  // A snapshot with language 2 on a device with 3 saved sets 2. Equal values are skipped, and a
  // run without a snapshot has no locale and changes nothing.
  if (locale && *locale != saved && services_.setLocale) services_.setLocale(*locale);
  if (services_.lockScreen) services_.lockScreen(false);
  // The earlier step numbers come from the store's swap; 2 is reported after the reload, while
  // swapping_ is still raised.
  if (afterStep) afterStep(2);
  swapping_ = false;
  if (services_.showMap) services_.showMap();
}

// ---- friends ----

void SyncUserProgressManager::PrepareFriendList() {
  if (!services_.social || !services_.social->IsLoggedIn()) return;
  std::weak_ptr<bool> alive = alive_;
  services_.social->Graph("/me?fields=friends.limit(100).fields(first_name,id)",
                          [this, alive](const std::string& raw, const std::map<std::string, std::string>&) {
                            // An empty reply is treated as a failed query: no list is requested
                            // and no event is sent.
                            if (alive.expired() || raw.empty()) return;
                            // Parsed with exceptions turned off, so broken text gives a discarded
                            // value that the next check catches.
                            const auto j = nlohmann::json::parse(raw, nullptr, false);
                            if (j.is_discarded() || !j.is_object()) return;
                            std::vector<std::string> ids;
                            const auto friends = j.find("friends");
                            if (friends != j.end() && friends->is_object()) {
                              const auto data = friends->find("data");
                              if (data != friends->end() && data->is_array())
                                for (const auto& f : *data)
                                  if (f.is_object() && f.contains("id") && f["id"].is_string())
                                    ids.push_back(f["id"].get<std::string>());
                            }
                            // Entries without a text id are skipped one by one. A reply with no
                            // friends at all still leads to a request, with an empty list.
                            StartRoutine(GetFriendProgressList(std::move(ids)), "GetFriendProgressList");
                          });
}

Platform::Routine SyncUserProgressManager::GetFriendProgressList(std::vector<std::string> socialIds) {
  std::optional<std::vector<FriendProgressData>> list;
  if (Online()) {
    auto request = std::make_shared<GetFriendsRequest>(std::move(socialIds));
    co_await Server()->SendRoutine(request);
    if (request->Success()) {
      list = request->Response().friends;
      // The stored copy changes only after a successful reply, so a refused request keeps the last
      // good list for use offline.
      Preferences::SetString(FriendProgressList, FriendListText(*list));
    }
  } else {
    list = GetLastActualFriendList();
  }
  // An empty list is still a result and is announced. No event is sent when the online request
  // failed, or when the device is offline with nothing stored.
  if (list) OnFriendListUpdated.Invoke(*list);
}

std::optional<std::vector<FriendProgressData>> SyncUserProgressManager::GetLastActualFriendList() const {
  if (!Preferences::HasKey(FriendProgressList)) return std::nullopt;
  // Stored text that does not parse reaches ReadFriendList as a discarded value, not as an
  // exception.
  const auto j = nlohmann::json::parse(Preferences::GetString(FriendProgressList), nullptr, false);
  return ReadFriendList(j);
}

}  // namespace Tillbrook::Game
