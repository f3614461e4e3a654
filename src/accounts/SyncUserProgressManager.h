#pragma once
// The social accounts module: the social network's login and logout with their dialogs, the link
// of this device to the account at the game server (and its one-time coin reward, booked once per
// account on this side too, whatever later replies say), the cloud copy
// of the progress (the saves and the snapshots the server offers), the choice between the device's
// progress and the cloud's, and the friends' progress.
//
// Cloud saves. At most one save is in flight. A call while none is in flight sends at the end of
// the frame, so that every call of one frame goes as one request with the snapshot of that moment;
// a call while one is in flight asks for one more save, sent with the then current snapshot when
// the first has answered. Each save carries a sequence that grows over the life of the install (kept
// in the preferences), which the server compares, so that an older snapshot never lands after a
// newer one. A refused or failed save is not retried: the next call sends the current snapshot.
//
// A snapshot from the server (the summary's "CloudSave" action, the link reply's "cloudSave") is
// checked before the player is offered it (CloudProgress::FromJson); one that fails is dropped
// with a log line. Taking the cloud progress switches to the backstage scene (BackstageScreen),
// whose screen has this module swap the stored records (CloudProgress), have every module that
// holds records started again through the composition root's reload, switch to the progress's
// language, and bring the map back.
//
// Secrets: the social network's access token and the server's token are never logged, nor the
// player's ids.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "accounts/AccountRequests.h"
#include "accounts/PlayerAvatar.h"
#include "core/BaseAppModule.h"
#include "data/UserProgressData.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"
#include "ui/settings/ISocialLogin.h"

namespace Platform {
class HttpClient;
class Prefs;
}  // namespace Platform
namespace Platform::Services {
class ISocialNetwork;
}
namespace Corvanta::Analytics {
class HACustomEvent;
}
namespace Corvanta::Core::Summary {
class BundlesSummaryManager;
}

namespace Tillbrook::Game {

class BackendServer;
class DataManager;
class IBaseDialogMediator;
class ServerConnectionModule;

class SyncUserProgressManager : public Corvanta::Core::Structure::BaseAppModule {
 public:
  static constexpr const char* TitleNoConnectionFBDialog = "title_no_connection_fb_dialog";
  static constexpr const char* TitleNoConnectionSRVDialog = "title_no_connection_srv_dialog";
  static constexpr const char* TextNoConnectionDialog = "text_no_connection_dialog";
  static constexpr const char* FriendProgressList = "friendProgress";
  static constexpr const char* kSocialIdKey = "SocialId";
  static constexpr const char* kSaveSequenceKey = "CloudSaveSequence";
  static constexpr const char* kRewardSource = "LinkDeviceToSocialNetwork";
  // The cosmetics' avatar choice of the social network's picture, which a login makes.
  static constexpr int32_t kSocialAvatarId = 1;
  static constexpr const char* _device = "Device";
  static constexpr const char* _choice = "Cloud";

  struct Services {
    ServerConnectionModule* starter = nullptr;
    std::shared_ptr<Platform::Services::ISocialNetwork> social;
    DataManager* data = nullptr;
    Corvanta::Core::Summary::BundlesSummaryManager* summary = nullptr;
    // The store the swap writes (the player's preferences).
    Platform::Prefs* prefs = nullptr;
    std::function<void(const Corvanta::Analytics::HACustomEvent&)> analytics;
    // Books the link reward's coins and flies them from the position to the counter.
    std::function<void(Platform::Vector3 position, int32_t coins)> bookLinkReward;
    // The full-screen lock with its message while the link waits for the server.
    std::function<void(bool locked)> lockScreen;
    // The device's saved language (0 or below: none) and setting it.
    std::function<int32_t()> savedLocale;
    std::function<void(int32_t)> setLocale;
    // Taking the cloud progress: the switch to the backstage scene, whose screen then runs the
    // swap (none: the swap runs at once).
    std::function<void()> showBackstage;
    // After a swap: every module that holds records started again; the routine ends when they all
    // have. Then the map is shown anew.
    std::function<Platform::Routine()> reloadAfterSwap;
    std::function<void()> showMap;
    // Where the avatars' pictures are cached (none: no cache).
    std::filesystem::path avatarFolder;
    // The rank icons the avatars show (none: no rank icon).
    std::function<std::optional<AvatarMark>(int32_t rank)> avatarRankMark;
    // Where a forced dialog is shown (over the dialog that opened the flow) and where a queued one
    // waits; none: the dialogs module's own.
    std::function<void(std::shared_ptr<IBaseDialogMediator>)> showForced;
    std::function<void(std::shared_ptr<IBaseDialogMediator>)> showQueued;
  };
  void SetServices(Services services) { services_ = std::move(services); }

  std::vector<Corvanta::Core::Structure::IAppModule*> dependencies() const override;
  Platform::Routine Init() override;
  std::string ClassName() const override { return "SyncUserProgressManager"; }

  Platform::Event<> OnSocialNetworkHasLinked;
  Platform::Event<> OnSocialNetworkHasUnlinked;
  Platform::Event<const std::vector<FriendProgressData>&> OnFriendListUpdated;

  bool isSupported() const { return isSupported_; }
  bool needToReload = false;

  // Linked: the SDK reports a logged-in user and the profile holds the social id.
  bool IsLoggedIn() const;
  // Whether the game server can be reached now (a login needs it).
  bool Online() const;
  // The login as the settings and the menu use it (the menu's forms queue their dialogs, the
  // settings' forms force them); it may outlive the module, and then does nothing.
  std::shared_ptr<ISocialLogin> LoginFace();

  void FBLogin(std::function<void()> completedLogin = nullptr);
  void FBLoginForced(std::function<void()> completedLogin);
  void FBLogout();
  void FBLogoutForced();
  void TryToLogin();
  void LoginNow();
  void LogoutNow();
  // Books the link reward of that account once: a reward for an account booked before (a replayed
  // link reply, or a second dialog of two links) pays nothing.
  void ClaimReward(const std::string& socialId, Platform::Vector3 spawnPosition, int32_t coinsAmount);

  void SaveProgressOnCloud();
  // Whether a save is in flight, and one more is asked for after it.
  bool SaveInFlight() const { return saveInFlight_; }

  // The snapshot that waits for the player's choice.
  bool HasDifferentUserProgress() const { return availableUserProgress_.has_value(); }
  const std::optional<UserProgressData>& AvailableUserProgress() const { return availableUserProgress_; }
  // Takes a snapshot from the server (checked; dropped with a log line when it fails). True when
  // it now waits for the player's choice.
  bool OfferSnapshot(const nlohmann::json& saveData, const char* from);
  void SyncProgress(std::function<void()> callback);
  void ChooseDeviceProgress();
  void ChooseCloudProgress();
  // The swap of the stored progress for the waiting snapshot, then the reload of the modules that
  // hold records (also with no snapshot waiting), the snapshot's language, and the switch to the
  // map. `afterStep` lets a test stop the process between the steps.
  Platform::Routine SwapUserData(std::function<void(int step)> afterStep = {});
  bool Swapping() const { return swapping_; }

  void PrepareFriendList();
  Platform::Routine GetFriendProgressList(std::vector<std::string> socialIds);
  std::optional<std::vector<FriendProgressData>> GetLastActualFriendList() const;
  // The run's avatar pictures: one queue over the cache, downloads through the module's client
  // (polled in its frame) and the social network's picture address while logged in.
  AvatarLoader::Context AvatarPictures();
  // Empties the pictures' queue: a screen that goes takes its views' requests with it (a download
  // in flight ends on its own).
  void DropAvatarQueue() { avatarQueue_.Drop(); }

  // The cohorts of the last link reply.
  const std::optional<std::map<std::string, int32_t>>& AbTests() const { return abTests_; }

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  BackendServer* Server() const;
  void TakeSummarySnapshot();
  void ShowFlowDialog(std::shared_ptr<IBaseDialogMediator> mediator);
  void ShowForced(std::shared_ptr<IBaseDialogMediator> mediator);
  void ShowQueued(std::shared_ptr<IBaseDialogMediator> mediator);
  void RunCompletedLogin();
  // Forced (at login), or by the flow's rule (after a failed link).
  void ShowNoConnection(const char* title, bool forced);
  Platform::Routine LinkDevice();
  Platform::Routine SendProgressOnCloud();
  void Send(const Corvanta::Analytics::HACustomEvent& e) const;
  void SetLinked(bool linked);

  Services services_;
  bool isSupported_ = false;
  std::optional<UserProgressData> availableUserProgress_;
  std::optional<std::map<std::string, int32_t>> abTests_;
  std::function<void()> completedLogin_;
  bool forceLogin_ = false;
  bool saveInFlight_ = false;
  bool saveAgain_ = false;
  bool swapping_ = false;
  bool linkedShown_ = false;
  Platform::HandlerId summaryHandler_ = 0;
  std::vector<std::shared_ptr<IBaseDialogMediator>> dialogs_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
  std::shared_ptr<ISocialLogin> face_;
  AvatarDownloadManager avatarQueue_;
  std::unique_ptr<AvatarCache> avatarCache_;
  std::unique_ptr<Platform::HttpClient> avatarHttp_;
};

}  // namespace Tillbrook::Game
