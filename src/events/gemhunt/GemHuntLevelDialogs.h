#pragma once
// The gem hunt's dialogs around a level.
//
// The gem chest ("TournamentGemChestDialog") opens over the table when a level's gem cards are laid
// out: the chest of the win-streak level appears with the gems the level can give (their sum at the
// bet, doubled under the double-gems buff), throws one gem onto each gem card and closes itself; it
// has no backdrop and no close by tap.
//
// The double-gems offer ("DoubleGemsActionDialog") tells that every gem counts twice for a while
// and leads to the market ("YES"); any other answer only closes it. Opened from the level-start
// dialog's gem hunt badge it closes first and opens the level-start dialog's market.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "ui/framework/BaseDialog.h"
#include "ui/framework/BaseDialogMediator.h"
#include "ui/framework/StandardDialogs.h"

namespace Platform {
class TextLabel;
class Image;
}  // namespace Platform

namespace Tillbrook::Game {

struct TournamentGemChestDialogData {
  // The win-streak level, which picks the chest.
  int32_t chestType = 0;
  // Where the gem cards lie (the world's points).
  std::vector<Platform::Vector3> positions;
  int32_t gemCount = 0;
  bool IsFirstShow = false;
  bool isDoubleGemsBuffActive = false;
};

class TournamentGemChestDialog : public TypedBaseDialog<TournamentGemChestDialogData> {
 public:
  static constexpr const char* kClassName = "TournamentGemChestDialog";
  static constexpr const char* FINISH = "Finish";
  static constexpr const char* FLYING_ITEM = "FlyItem";
  static constexpr const char* GEMS_ANIMATION = "gems";
  static constexpr const char* POINTER_CONTAINER_PREFIX = "points_container_";
  static constexpr float kAppearSeconds = 0.5f;
  static constexpr float kFlySeconds = 0.6f;
  static constexpr float kFinishSeconds = 0.4f;
  Platform::Handle<Platform::SceneObject> _mainContainer;
  Platform::Handle<Platform::TextLabel> _titleText;
  Platform::Handle<Platform::Image> _doubleMark;
  std::string ClassName() const override { return kClassName; }
  bool canBeClosedByShadowTap() const override { return false; }
  bool SupportDialogShadow() const override { return false; }
  bool HideOnForcedDialogShow() const override { return false; }
  void Show() override;
  // The gems thrown so far, and the chest's look ("points_container_" and its type).
  int32_t FlownGems() const { return flown_; }
  std::string ChestName() const { return chest_; }
  std::string Shown() const;

 protected:
  void OnSetData() override { chest_ = std::string(POINTER_CONTAINER_PREFIX) + std::to_string(data_.chestType); }
  void OnDestroy() override;

 private:
  Platform::Routine Play();
  Platform::RoutineHandle routine_;
  std::vector<Platform::Handle<Platform::SceneObject>> gems_;
  std::string chest_;
  int32_t flown_ = 0;
  bool started_ = false;
};

class TournamentGemChestDialogMediator : public BaseDialogMediator<TournamentGemChestDialog, TournamentGemChestDialogData> {
 public:
  TournamentGemChestDialogMediator(TournamentGemChestDialogData data) : data_(std::move(data)) { AutoShow = true; }
  // It closes itself; nothing the player does changes it.
  void ActionHandler(const std::string&) override {}

 protected:
  std::string GetName() const override { return TournamentGemChestDialog::kClassName; }
  TournamentGemChestDialogData GetData() override { return data_; }

 private:
  TournamentGemChestDialogData data_;
};

// The offer: "YES" opens the market (`openMarket`), every answer closes it; `closed` when it is gone.
class DoubleGemsDialogMediator : public BaseDialogMediator<InfoDialog, InfoDialog::Data> {
 public:
  static constexpr const char* kTemplateName = "DoubleGemsActionDialog";
  DoubleGemsDialogMediator(std::string name, std::function<void()> openMarket, bool autoOpen)
      : name_(std::move(name)), openMarket_(std::move(openMarket)) {
    AutoShow = autoOpen;
  }
  void ShowDialog() override;
  void ActionHandler(const std::string& action) override;
  Platform::Event<> DialogClosedEvent;

 protected:
  std::string GetName() const override { return name_; }
  InfoDialog::Data GetData() override;
  std::function<void()>& OpenMarket() { return openMarket_; }

 private:
  std::string name_;
  std::function<void()> openMarket_;
  Platform::HandlerId closed_ = 0;
};

// From the level-start dialog: closes first, then "YES" opens the level start's market.
class DoubleGemsDialogLevelStartMediator : public DoubleGemsDialogMediator {
 public:
  DoubleGemsDialogLevelStartMediator(std::string name, std::function<void()> openMarket)
      : DoubleGemsDialogMediator(std::move(name), std::move(openMarket), false) {}
  void ActionHandler(const std::string& action) override;
};

namespace GemHuntLevelDialogTemplates {
void Register();
}  // namespace GemHuntLevelDialogTemplates

}  // namespace Tillbrook::Game
