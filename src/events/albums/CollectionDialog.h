#pragma once
// The collection dialog, the album event's main screen: one button per album with its progress,
// a bar over all albums, the collection's prize, the time left, the pack shop and the info.
//
// Every time it is shown it replays what happened since the player last looked, on copies of the
// saved albums: albums that got new cards fill their bars one after another, albums whose cards
// are all shown in their album play their completion, the collection's prize is offered once every
// album is complete, and once the run is over its ending pays what is still owed. The copies are
// written back once, when the replay is over. An album's button stores the cards it showed as its
// owned count, so that cards the player looked at (Read) do not replay on the next opening.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/CollectionUserData.h"
#include "data/EventRecords.h"
#include "events/albums/AlbumLooks.h"
#include "events/albums/AlbumScreenMediator.h"
#include "events/albums/AlbumScreens.h"
#include "ui/framework/BaseDialog.h"

namespace Platform {
class TextLabel;
}

namespace Tillbrook::Game {

class CollectionManager;
class CollectionViewConfig;
class DialogButton;
class ProgressBar;

// The rules of the replay on one album copy.
struct AlbumReplay {
  static int32_t OwnedCount(const AlbumData& album);
  static bool ShownComplete(const AlbumData& album);
  static bool ProgressPending(const AlbumData& album);
  static bool CompletionPending(const AlbumData& album);
  // The new-cards pass: the button shows the owned cards.
  static void ApplyProgress(AlbumData& album);
  // The completion pass: the completion is shown; the button keeps the owned count.
  static void ApplyCompletion(AlbumData& album);
  // The ending: every album shown finished with all its cards, the new ones applied.
  static void ApplyEnding(AlbumData& album);
};

enum class CollectionEndingType { None = 0, Half = 1, Full = 2 };

struct CollectionDialogData {
  bool IsFirstShow = false;
  std::vector<AlbumData> AlbumsData;
  std::function<int64_t()> CurTimer;
  std::vector<RewardData> Rewards;
  std::function<void(const std::vector<AlbumData>&)> SaveAlbumAction;
  std::function<CollectionEndingType()> EndingType;
  std::function<std::vector<RewardData>()> AccumulatedRewards;
  std::function<bool()> HasAnyPendingAlbum;
  std::function<bool()> IsAllCardsCollected;
  std::function<void()> OnAfterShowProgressOnAlbums;
  std::function<void()> OnFinishShown;
  // The configured rarity of a card by its key ("<album>_<card>").
  std::function<int32_t(const std::string&)> CardRarity;
  AlbumScreens::Tips tips;
  // The data anew from the saved records: a screen that waited in the dialogs' queue takes it as
  // it shows, since a copy made when it was queued may miss what was paid meanwhile.
  std::function<std::optional<CollectionDialogData>()> Fresh;
  std::shared_ptr<const CollectionViewConfig> view;
};

// The cards an ending lays out for show: each button takes a card drawn at random from the
// albums (the same card may come twice; the player's own cards have nothing to do with it), shown
// as read. Returns the drawn card keys, in button order.
struct CollectionEndCardsHolder {
  static std::vector<std::string> SetRandomCards(std::vector<AlbumLooks::CardLook>& cards, const CollectionViewConfig* view,
                                                 const std::function<int32_t(const std::string&)>& rarityOf);
};

class CollectionDialog : public TypedBaseDialog<CollectionDialogData> {
 public:
  using Data = CollectionDialogData;
  static constexpr const char* kClassName = "CollectionDialog";
  static constexpr float kTimeDelayInSeconds = 0.1f;
  static constexpr float kBarSeconds = 0.5f;
  enum class Layer { None, Reward, EndBigReward, EndReward, NoReward };

  struct AlbumButton {
    Platform::Handle<Platform::SceneObject> root, icon, desaturatedIcon, progressSign, finished;
    Platform::Handle<Platform::TextLabel> name, tooltip;
    Platform::Handle<ProgressBar> progressbar;
    int32_t cur = 0, pending = 0, max = 0;
  };
  static constexpr float kFlyingCoinTime = 1.f;
  std::vector<AlbumButton> _albumButtons;
  Platform::Handle<Platform::TextLabel> _headerText, _rewardText, _timerText;
  Platform::Handle<ProgressBar> _rewardProgressbar;
  Platform::Handle<Platform::SceneObject> _finished, _rewardHintAnchor;
  // The one layer the prize and the three endings show in (their headers and rewards differ; the
  // endings lay out cards of the albums).
  AlbumLooks::PrizeLayerLook _rewardLayer;

  bool canBeClosedByShadowTap() const override { return false; }
  std::string ClassName() const override { return kClassName; }
  void Show() override;
  void ShowTooltip(int32_t albumIndex);
  // The player collected or closed the reward layer: it goes and the replay goes on.
  void CollectReward();
  Layer ShownLayer() const { return layerShown_; }
  bool IsTimeOver() const { return isTimeOver_; }
  // Which albums the last replay filled and completed, in order (read by tests and the log).
  const std::vector<int32_t>& ProgressPlayed() const { return progressPlayed_; }
  const std::vector<int32_t>& CompletionsPlayed() const { return completionsPlayed_; }
  bool ReplayDone() const { return replayDone_; }
  // How many replays this screen has ended (one a showing).
  int32_t ReplaysDone() const { return replays_; }
  // The cards the last ending laid out (their keys), and whether the collection's tip is up.
  const std::vector<std::string>& EndCards() const { return endCards_; }
  bool IsWaitingHint() const { return isWaitingHint_; }

 protected:
  void OnSetData() override;
  void Update() override;

 private:
  Platform::Routine Opening();
  Platform::Routine RewardLayer(Layer layer, std::vector<RewardData> rewards, bool finalHeader);
  Platform::Routine Ending(bool progressFlag);
  Platform::Routine ProgressAnimation(int32_t i);
  void CompleteAnimation(int32_t i);
  // The bar over all albums: how many show complete, filled at once or along.
  void ShowCollectionProgress(bool animated);
  void ShowTime();
  // Queues the collection's tip at its prize; false when there is no queue to show it on.
  bool QueueCollectionTip();
  bool wasProgressShown_ = false;
  bool isWaitingHint_ = false;
  std::vector<std::string> endCards_;
  bool isTimeOver_ = false;
  bool replayDone_ = false;
  int32_t replays_ = 0;
  Layer layerShown_ = Layer::None;
  int64_t shownSeconds_ = -1;
  std::vector<int32_t> progressPlayed_, completionsPlayed_;
  Platform::RoutineHandle opening_, ending_;
};

class CollectionDialogMediator : public AlbumScreenMediator<CollectionDialog, CollectionDialogData> {
 public:
  CollectionDialogMediator(std::weak_ptr<CollectionManager> albums, bool autoShow);
  ~CollectionDialogMediator() override;
  CollectionEndingType GetEndingType() const;
  // The dialog opened over this one (an album, the shop, the info), while it lives.
  const std::shared_ptr<IBaseDialogMediator>& forced() const { return forced_; }
  // The album index an "OpenAlbum_<n>" action names; none for any other text or an album the event
  // lacks.
  static std::optional<int32_t> AlbumOf(const std::string& action, int32_t albums);

 protected:
  void ActionHandler(const std::string& action) override;
  CollectionDialogData GetData() override;
  void OnClose() override;

 private:
  void TryShowAlbumWithPendingReward();
  void OnFinishShown();
  void ShowForced(std::shared_ptr<IBaseDialogMediator> mediator, bool refresh, std::function<void()> done = nullptr);
  std::weak_ptr<CollectionManager> albums_;
  std::shared_ptr<IBaseDialogMediator> forced_;
};

// The info: two pages; any button but the close on the first page turns to the second, any on
// the second closes. Its closing, whichever way, is the info seen.
struct CollectionInfoDialogData {
  bool IsFirstShow = false;
  std::string name;
};

class CollectionInfoDialog : public TypedBaseDialog<CollectionInfoDialogData> {
 public:
  using Data = CollectionInfoDialogData;
  static constexpr const char* kClassName = "CollectionInfoDialog";
  Platform::Handle<Platform::SceneObject> _firstPage, _secondPage;
  bool canBeClosedByShadowTap() const override { return false; }
  std::string ClassName() const override { return kClassName; }
  void GoToNextPage();
  int32_t Page() const;

 protected:
  void OnSetData() override;
};

class CollectionInfoDialogMediator : public AlbumScreenMediator<CollectionInfoDialog, CollectionInfoDialogData> {
 public:
  CollectionInfoDialogMediator(std::weak_ptr<CollectionManager> albums, std::function<void()> closed);
  ~CollectionInfoDialogMediator() override;

 protected:
  void ActionHandler(const std::string& action) override;
  CollectionInfoDialogData GetData() override;
  void OnClose() override;

 private:
  std::weak_ptr<CollectionManager> albums_;
  std::function<void()> closed_;
  int32_t page_ = 0;
};

}  // namespace Tillbrook::Game
