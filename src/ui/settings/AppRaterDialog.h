#pragma once
// The app rater's dialog: it first asks how the player feels (four moods and a best one). The best
// mood leads to the rate page with the store button; any other to a feedback page whose text goes
// to analytics. The backdrop does not close it.
//
//   auto mediator = std::make_shared<AppRaterDialogMediator>(onRated, /*autoOpen=*/true, context, services);
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "data/DataTypes.h"
#include "ui/framework/BaseDialog.h"
#include "ui/framework/BaseDialogMediator.h"

namespace Platform {
class ClipPlayer;
class InputField;
}  // namespace Platform

namespace Tillbrook::Game {

struct AppRaterDialogData {
  bool IsFirstShow = false;
};

// The dialog's action strings (compared without regard to case).
enum class AppRaterActions { NONE = 0, SAD = 1, UPSET = 2, FINE = 3, GREAT = 4, SEND_FEEDBACK = 5, GO_TO_STORE = 6, CLOSE = 7 };
std::optional<AppRaterActions> ParseAppRaterAction(const std::string& action);
const char* EmotionName(Emotion emotion);

class AppRaterDialog : public TypedBaseDialog<AppRaterDialogData> {
 public:
  static constexpr const char* kClassName = "AppRaterDialog";
  static constexpr const char* SHOW_FEEDBACK = "ShowFeedback";
  static constexpr const char* SHOW_RATE_GAME = "ShowRateGame";

  std::string ClassName() const override { return kClassName; }
  bool canBeClosedByShadowTap() const override { return false; }
  // The feedback page of the mood (when it has one) in place of the page shown before.
  void ShowFeedback(Emotion emotion);
  void ShowRateGame();
  std::string GetFeedback() const;
  // The page on show: the moods, a mood's feedback, or the rate page.
  Platform::SceneObject* shownPage() const { return lastEmotionObject_.get(); }

  std::map<Emotion, Platform::Handle<Platform::SceneObject>> emotions_;
  Platform::Handle<Platform::SceneObject> lastEmotionObject_;
  Platform::Handle<Platform::SceneObject> rateGamePage_;
  Platform::Handle<Platform::InputField> inputField_;
  Platform::Handle<Platform::ClipPlayer> animations_;

 private:
  void ShowPage(Platform::SceneObject* page, const char* clip);
};

// What the dialog reaches outside itself: the player's last mood, the store's address and the way
// to open it.
struct AppRaterDialogServices {
  std::function<void(Emotion)> setLastEmotion;
  std::function<Emotion()> lastEmotion;
  std::function<std::string()> storeUrl;
  std::function<bool(const std::string& url)> openUrl;
};

class AppRaterDialogMediator : public BaseDialogMediator<AppRaterDialog, AppRaterDialogData> {
 public:
  AppRaterDialogMediator(std::function<void()> rated, bool autoOpen, std::string context, AppRaterDialogServices services);
  void ActionHandler(const std::string& action) override;

 protected:
  AppRaterDialogData GetData() override { return {}; }
  void SendOpenDialogEvent() override;

 private:
  std::function<void()> rated_;
  std::string context_;
  AppRaterDialogServices services_;
};

}  // namespace Tillbrook::Game
