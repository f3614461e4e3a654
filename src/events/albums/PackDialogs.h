#pragma once
// The pack dialog and the pack shop dialog (their logic is PackOpening and PackShop).
//
// The pack dialog shows one pack coming into view; a tap on it ("Open", taken once and only after
// the pack has appeared) opens it: the cards come out face down and turn one after another, new
// cards get their "new" mark and duplicates the coins they paid, then the collect button comes
// ("Claim", taken once). Collecting turns the new cards back and closes the dialog; a pack bought
// in the shop then flies its new cards into a badge drawn over the dialogs itself.
//
// The shop lists one product per pack kind with its card count, its price (the coins it charges)
// and, on its information side ("OpenInfo" turns every product), the least count of each rarity
// the pack holds. "Buy_<pack>" buys; without enough coins the market opens instead.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/EventRecords.h"
#include "events/albums/AlbumLooks.h"
#include "events/albums/AlbumScreenMediator.h"
#include "events/albums/PackOpening.h"
#include "ui/framework/BaseDialog.h"

namespace Platform {
class TextLabel;
}

namespace Tillbrook::Game {

class CollectionManager;
class CollectionViewConfig;

struct PackDialogData {
  bool IsFirstShow = false;
  int32_t chestType = 0;  // the pack index
  std::vector<RewardData> rewards;
  std::vector<bool> dupesList;
  std::vector<int32_t> rarities;
  std::string packName;
  bool IsFakeBadge = false;
  std::shared_ptr<const CollectionViewConfig> view;
};

class PackDialog : public TypedBaseDialog<PackDialogData> {
 public:
  using Data = PackDialogData;
  static constexpr const char* kClassName = "PackDialog";
  static constexpr float kTurnSeconds = 0.18f;
  static constexpr float kBetweenCards = 0.2f;

  Platform::Handle<Platform::SceneObject> _tapToOpen, _pack, _cardsRow;
  Platform::Handle<DialogButton> _openButton, _collectButton;
  Platform::Handle<Platform::TextLabel> _packName;
  std::vector<AlbumLooks::CardLook> _cardRewardItems;

  bool canBeClosedByShadowTap() const override { return false; }
  std::string ClassName() const override { return kClassName; }
  void Show() override;
  // The cards open, with the coins each duplicate paid.
  void ShowGifts(std::vector<int32_t> dupeCoins);
  // The collect sequence; `done` when the cards are back.
  void ApplyCoinsForDupe(std::function<void()> done);
  // The new cards fly into a badge drawn over the dialogs (a bought pack's).
  void ShowFlyingCards();
  bool IsWaitingForDupes() const { return isWaitingForDupes_; }
  bool CollectShown() const;

 protected:
  void OnSetData() override;

 private:
  Platform::Routine Gifts(std::vector<int32_t> dupeCoins);
  Platform::Routine Collect(std::function<void()> done);
  Platform::Routine PackAppear();
  void ShowCollect(bool shown);
  bool isWaitingForDupes_ = false;
  std::vector<int32_t> dupeCoins_;
  Platform::RoutineHandle routine_;
};

class PackDialogMediator : public AlbumScreenMediator<PackDialog, PackDialogData> {
 public:
  PackDialogMediator(std::weak_ptr<CollectionManager> albums, std::unique_ptr<PackOpening> opening, std::function<void()> closed);
  ~PackDialogMediator() override;
  PackOpening* opening() const { return opening_.get(); }
  // Shown only with a pack to open (the oldest waiting one when none was given).
  void ShowDialog() override;
  void ShowForcedDialog() override;
  using BaseDialogMediator::ShowForcedDialog;

 protected:
  bool IsIgnoringActions() const override;
  void ActionHandler(const std::string& action) override;
  PackDialogData GetData() override;

 private:
  void OnClaimAnimFinished();
  bool Ready();
  std::weak_ptr<CollectionManager> albums_;
  std::unique_ptr<PackOpening> opening_;
  std::function<void()> closed_;
  bool prepared_ = false;
  bool isAlreadyClaiming_ = false;
};

struct PackShopDialogData {
  bool IsFirstShow = false;
  PackShop::Data shop;
  std::vector<std::string> names;
};

class PackShopDialog : public TypedBaseDialog<PackShopDialogData> {
 public:
  using Data = PackShopDialogData;
  static constexpr const char* kClassName = "PackShopDialog";
  struct PackProduct {
    Platform::Handle<Platform::SceneObject> root, normalSide, infoSide;
    Platform::Handle<Platform::TextLabel> name, cardsAmount, price, rarityNotGuarantee;
    std::vector<Platform::Handle<Platform::TextLabel>> rarityCounts;
    Platform::Handle<DialogButton> buy;
  };
  std::vector<PackProduct> _products;

  bool canBeClosedByShadowTap() const override { return false; }
  std::string ClassName() const override { return kClassName; }
  void OpenInfo();
  void CloseInfo();
  bool InfoOpen() const { return infoOpen_; }

 protected:
  void OnSetData() override;

 private:
  bool infoOpen_ = false;
};

class PackShopDialogMediator : public AlbumScreenMediator<PackShopDialog, PackShopDialogData> {
 public:
  explicit PackShopDialogMediator(std::weak_ptr<CollectionManager> albums);
  ~PackShopDialogMediator() override;
  // The bought pack's dialog (none until a pack was bought).
  const std::shared_ptr<IBaseDialogMediator>& packDialog() const { return pack_; }

 protected:
  void ActionHandler(const std::string& action) override;
  PackShopDialogData GetData() override;

 private:
  std::weak_ptr<CollectionManager> albums_;
  std::unique_ptr<PackShop> shop_;
  std::shared_ptr<IBaseDialogMediator> pack_;
};

}  // namespace Tillbrook::Game
