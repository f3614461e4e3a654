#pragma once
// The features' badges in the round's win dialog: every feature that shows one (the star wheel's
// filling, an event's progress) adds its record when the dialog's data is made, the dialog creates
// each badge from the template the record names, and the badges count their progress one after
// another. A tap on a badge, once they have all counted, opens its feature's info dialog.
#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "ui/components/Badges.h"

namespace Tillbrook::Game {

class GameSessionModel;
class IBaseDialogMediator;
struct RadevoLevelEndDialogData;

// One badge of the win dialog.
struct EventBadgeInDialogData {
  std::string templateName;
  int32_t prevMultiplier = 0;
  int32_t newMultiplier = 0;
  std::any additionalData;
  BadgeContainerType badgeContainerType = BadgeContainerType::Right;
  // The feature that added the badge: a tap on the badge reports its name as the dialog's action.
  std::string provider;
};

// A badge of the win dialog: shown with its old value, then counting to the new one.
class BaseEventBadgeEndLevel : public BaseEventBadgeInDialog {
 public:
  virtual void Init(const EventBadgeInDialogData& data, int32_t bet, bool isWin) = 0;
  virtual void AnimateProgress() = 0;
  std::string ClassName() const override { return "BaseEventBadgeEndLevel"; }
};

// A badge that counts an event's balance in the win dialog: shown with the balance before the
// level (prevMultiplier), then counting up to the balance after it (newMultiplier) in steps. The
// events draw the balance their own way.
class CountingEventBadgeEndLevel : public BaseEventBadgeEndLevel {
 public:
  static constexpr float kCountSeconds = 0.6f;
  void Init(const EventBadgeInDialogData& data, int32_t bet, bool isWin) override;
  void AnimateProgress() override;
  void Show() override { gameObject().SetActive(true); }
  void Hide() override { gameObject().SetActive(false); }
  int32_t ShownBalance() const { return shown_; }

 protected:
  // The balance shown; and, once at Init, what the level brought.
  virtual void ShowBalance(int32_t value) = 0;
  virtual void ShowGain(int32_t gain) = 0;
  const EventBadgeInDialogData& data() const { return data_; }

 private:
  Platform::Routine Count();
  void Display(int32_t value);
  EventBadgeInDialogData data_;
  int32_t shown_ = 0;
};

// A feature with a badge in the win dialog.
class IHasLevelEndBadge {
 public:
  virtual ~IHasLevelEndBadge() = default;
  // The badges' order: the highest first.
  virtual int32_t BadgePriority() const = 0;
  // The name a tap on the feature's badge reports.
  virtual std::string ProviderName() const = 0;
  // Adds the feature's badges to the dialog's data (before the round's results are booked).
  virtual void AddBadgeToWinDialog(const GameSessionModel& model, RadevoLevelEndDialogData& data) = 0;
  // The info dialog a tap on the badge opens.
  virtual std::shared_ptr<IBaseDialogMediator> GameLevelEndInfoDialogMediator() = 0;
};

// The badge templates by name (the features register theirs at start-up).
class LevelEndBadgeTemplates {
 public:
  using Builder = std::function<std::shared_ptr<Platform::SceneObject>(Platform::SceneObject* parent)>;
  static void Register(const std::string& name, Builder builder);
  static bool Has(const std::string& name);
  // None for an unknown name.
  static std::shared_ptr<Platform::SceneObject> Create(const std::string& name, Platform::SceneObject* parent);
  static void Clear();
};

}  // namespace Tillbrook::Game
