#pragma once
// One album as a page of cards: every slot shows its card (or an empty slot for a card not owned),
// new cards are marked until the player has looked at them enlarged, a bar counts the cards shown
// in the album, and the album's prize is shown. Arrows go to the previous or next album the player
// has started. Tapping an owned card enlarges it with its description (and the card counts as
// read); tapping an empty slot leads to the info, then to the pack shop. When new cards have just
// completed the album, its prize layer opens; collecting pays the prize with the cards turned
// applied in one write and moves on to the next album whose prize waits.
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

enum class AlbumDialogActions {
  None = 0,
  NextAlbum = 1,
  PreviousAlbum = 2,
  OpenCard = 3,
  OpenPackShop = 4,
  CollectReward = 5,
  CloseCard = 6,
  OpenInfoDialog = 7
};
// The action's value for its name ("OpenCard" for "OpenCard_4"); none for any other text.
std::optional<AlbumDialogActions> AlbumDialogActionOf(const std::string& action);

struct AlbumDialogData {
  bool IsFirstShow = false;
  bool HasAllCollectionCards = false;
  bool CanGoPrevious = false;
  bool CanGoNext = false;
  int32_t AlbumIndex = 0;
  int32_t AllAlbumsCount = 0;
  std::vector<AlbumCardStatus> CardStatusList;
  std::vector<AlbumCardRarity> CardRarities;
  std::vector<RewardData> Rewards;
  std::function<void(const AlbumDialogData&)> SaveCardsGiven;
  std::function<void()> OnProgressShown;
  std::function<void(int32_t)> OnCardEnlargedShown;
  AlbumScreens::Tips tips;
  // The data anew from the saved record: a page that waited in the dialogs' queue takes it as it
  // shows, since a copy made when it was queued may still hold a prize paid meanwhile.
  std::function<std::optional<AlbumDialogData>()> Fresh;
  std::shared_ptr<const CollectionViewConfig> view;
};

class AlbumDialog : public TypedBaseDialog<AlbumDialogData> {
 public:
  using Data = AlbumDialogData;
  static constexpr const char* kClassName = "AlbumDialog";
  static constexpr float kShowSeconds = 0.3f;
  static constexpr float kFlyingCoinTime = 1.f;

  struct AlbumCardButton {
    AlbumLooks::CardLook look;
    Platform::Handle<DialogButton> button;
  };
  std::vector<AlbumCardButton> _cardButtons;
  Platform::Handle<Platform::TextLabel> _albumIndexText, _headerText, _rewardText, _bigCardName, _bigCardDesc;
  Platform::Handle<ProgressBar> _rewardProgressbar;
  Platform::Handle<Platform::SceneObject> _previousButton, _nextButton, _packShopButton, _headerPlate, _cardsGrid;
  Platform::Handle<Platform::SceneObject> _behindCardLayer, _finished, _rewardHintAnchor;
  AlbumLooks::PrizeLayerLook _albumRewardLayer;
  AlbumLooks::CardLook _bigCard;

  bool canBeClosedByShadowTap() const override { return false; }
  std::string ClassName() const override { return kClassName; }
  void Show() override;
  const Data& CurrentData() const { return data_; }
  bool IsShowingCard() const { return isShowingCard_; }
  bool RewardLayerShown() const;
  // A tip of the page has been queued and has not gone yet.
  bool IsWaitingHint() const { return isWaitingHint_; }
  // The prize's coin is on its way into the prize layer.
  bool IsCoinFlying() const { return isWaitingTween_; }
  // Every pending card of the page becomes applied, and the page is saved.
  void SetPendingToApplied();
  void ShowCard(int32_t cardIndex);
  void CloseCard();
  void ChangeAlbum(bool isRight, Data newData);
  // The prize was collected: the layer goes, the page's new cards are applied.
  void CollectReward();

 protected:
  void OnSetData() override;

 private:
  void Fill();
  Platform::Routine Opening();
  Platform::Routine RewardSequence();
  Platform::Routine Showing(int32_t cardIndex);
  Platform::Routine Closing();
  Platform::Routine Changing(bool isRight, Data newData);
  // Queues the page's tip of that knowledge; false when there is no queue to show it on.
  bool QueueTip(Knowledge knowledge);
  bool isShowingCard_ = false;
  bool isWaitingHint_ = false;
  bool tipHoldsPage_ = false;
  bool isWaitingTween_ = false;
  bool rewardLayerUp_ = false;
  int32_t shownCard_ = -1;
  Platform::Vector3 homeOfBig_{};
  Platform::RoutineHandle routine_, card_;
};

class AlbumDialogMediator : public AlbumScreenMediator<AlbumDialog, AlbumDialogData> {
 public:
  static constexpr int32_t TAPS_FOR_INFO_SHOW = 3;
  AlbumDialogMediator(std::weak_ptr<CollectionManager> albums, int32_t albumIndex, bool autoShow);
  ~AlbumDialogMediator() override;
  int32_t albumIndex() const { return albumIndex_; }
  const std::shared_ptr<IBaseDialogMediator>& forced() const { return forced_; }

 protected:
  void ActionHandler(const std::string& action) override;
  AlbumDialogData GetData() override;

 private:
  void SetAlbum(int32_t index);
  void NextAlbum();
  void Previous();
  void TryShowNextPendingAlbum();
  void ShowDialogsOnEmptyCardTap();
  void TryShowPackShopIfNoFtue();
  void SaveCardRead(int32_t cardIndex);
  void ShowForced(std::shared_ptr<IBaseDialogMediator> mediator, bool refresh);
  std::weak_ptr<CollectionManager> albums_;
  int32_t albumIndex_ = 0;
  int32_t infoDialogCounter_ = 1000;
  std::shared_ptr<IBaseDialogMediator> forced_, info_;
};

}  // namespace Tillbrook::Game
