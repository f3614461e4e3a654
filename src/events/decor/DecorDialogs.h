#pragma once
// The garden decor's dialogs: the welcome of a run on the map (its "CONTINUE" records the welcome
// and opens the garden, its close leaves it due), the information on how the garden works, the
// photo of the garden (the finished garden's own words once every upgrade is bought) and the chest
// of a completed stage, which shows what the purchase paid (the purchase pays it in its own write).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/EventRecords.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "ui/framework/BaseDialog.h"
#include "ui/framework/BaseDialogMediator.h"

namespace Platform {
class TextLabel;
}

namespace Tillbrook::Game {

class DecorManager;

namespace DecorDialogTemplates {
// The dialogs' builders (again is harmless).
void Register();
}  // namespace DecorDialogTemplates

struct DecorWelcomeDialogData {
  bool IsFirstShow = false;
};

class DecorWelcomeDialog : public TypedBaseDialog<DecorWelcomeDialogData> {
 public:
  static constexpr const char* kClassName = "DecorWelcomeDialog";
  static constexpr const char* HEADER_LOCAL = "decor_welcome_header_";
  Platform::Handle<Platform::TextLabel> _timerText, _header;
  std::weak_ptr<DecorManager> manager;
  void Show() override;
  void Destroy() override;
  std::string ClassName() const override { return kClassName; }

 protected:
  void OnSetData() override;

 private:
  Platform::Routine Timer();
  Platform::RoutineHandle timer_;
};

class DecorWelcomeDialogMediator : public BaseDialogMediator<DecorWelcomeDialog, DecorWelcomeDialogData> {
 public:
  DecorWelcomeDialogMediator(std::weak_ptr<DecorManager> manager, bool autoShow, std::function<void()> openDecorScene)
      : manager_(std::move(manager)), openDecorScene_(std::move(openDecorScene)) {
    AutoShow = autoShow;
  }
  void ShowDialog() override;
  void ActionHandler(const std::string& action) override;
  // Closes the dialog and records the run's welcome as seen.
  void CloseDialog() override;
  void OpenDecorScene();

 protected:
  DecorWelcomeDialogData GetData() override { return {}; }

 private:
  std::weak_ptr<DecorManager> manager_;
  std::function<void()> openDecorScene_;
};

struct DecorInfoDialogData {
  bool IsFirstShow = false;
};

class DecorInfoDialog : public TypedBaseDialog<DecorInfoDialogData> {
 public:
  static constexpr const char* kClassName = "DecorInfoDialog";
  std::string ClassName() const override { return kClassName; }
};

class DecorInfoDialogMediator : public BaseDialogMediator<DecorInfoDialog, DecorInfoDialogData> {
 public:
  explicit DecorInfoDialogMediator(bool autoShow) { AutoShow = autoShow; }
  void ActionHandler(const std::string&) override { CloseDialog(); }

 protected:
  DecorInfoDialogData GetData() override { return {}; }
};

struct DecorPhotoDialogData {
  bool IsFirstShow = false;
  bool IsEventCompleted = false;
  std::string skin;
};

class DecorPhotoDialog : public TypedBaseDialog<DecorPhotoDialogData> {
 public:
  static constexpr const char* kClassName = "DecorPhotoDialog";
  static constexpr const char* COMPLETED_DESCRIPTION_LOCAL = "decor_completed_description_";
  Platform::Handle<Platform::TextLabel> _photoHeader, _completedHeader, _completedDescription;
  Platform::Handle<Platform::SceneObject> _finishedPhoto;
  // The finished garden's photo comes with the star's chime.
  void Show() override;
  std::string ClassName() const override { return kClassName; }

 protected:
  void OnSetData() override;
};

class DecorPhotoDialogMediator : public BaseDialogMediator<DecorPhotoDialog, DecorPhotoDialogData> {
 public:
  DecorPhotoDialogMediator(std::weak_ptr<DecorManager> manager, bool autoShow) : manager_(std::move(manager)) {
    AutoShow = autoShow;
  }
  void ActionHandler(const std::string&) override { CloseDialog(); }

 protected:
  // Taken anew: the garden may have been finished since the mediator was made.
  DecorPhotoDialogData GetData() override;

 private:
  std::weak_ptr<DecorManager> manager_;
};

struct DecorChestRewardDialogData {
  bool IsFirstShow = false;
  int32_t chestType = 1;
  std::vector<RewardData> rewards;
};

class DecorChestRewardDialog : public TypedBaseDialog<DecorChestRewardDialogData> {
 public:
  static constexpr const char* kClassName = "DecorChestRewardDialog";
  Platform::Handle<Platform::TextLabel> _rewardsText, _header;
  std::string ClassName() const override { return kClassName; }

 protected:
  void OnSetData() override;
};

class DecorChestRewardDialogMediator : public BaseDialogMediator<DecorChestRewardDialog, DecorChestRewardDialogData> {
 public:
  DecorChestRewardDialogMediator(std::vector<RewardData> rewards, int32_t chestType)
      : rewards_(std::move(rewards)), chestType_(chestType) {}
  void ActionHandler(const std::string&) override { CloseDialog(); }

 protected:
  DecorChestRewardDialogData GetData() override { return {false, chestType_, rewards_}; }

 private:
  std::vector<RewardData> rewards_;
  int32_t chestType_;
};

// The rewards in words ("500 coins").
std::string DecorRewardsText(const std::vector<RewardData>& rewards);

}  // namespace Tillbrook::Game
