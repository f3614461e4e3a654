#pragma once
// Small floating labels that confirm what the player just earned (a coin amount rising from a card
// or the streak meter, the coins for unused cards with an optional doubling, event points), an
// animated point counter, a star header and a text row of the server's presents.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "economy/Currency.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace Platform {
class ClipPlayer;
class RectTransform;
class TextLabel;
}  // namespace Platform

namespace Tillbrook::Game {

class IPointPopUp {
 public:
  virtual ~IPointPopUp() = default;
  virtual void Show() = 0;
  virtual void SetCoins(const Currency& currency) = 0;
  virtual Platform::RectTransform* GetRectTransform() const = 0;
  virtual Platform::SceneObject* GetSceneObject() = 0;
};

class BonusPopUpBase : public Platform::Component {
 public:
  std::string ClassName() const override { return "BonusPopUpBase"; }
  virtual std::string assetType() const { return "GameHUD"; }
  Platform::Handle<Platform::ClipPlayer> animation_;
  Platform::Handle<Platform::RectTransform> rectTransform_;
  // Restarts the default clip (the first the player holds).
  virtual void Show();
  // Plays "Show" and lasts while it plays.
  Platform::Routine ShowRoutine();
  Platform::RectTransform* GetRectTransform() const { return rectTransform_.get(); }
  Platform::SceneObject* GetSceneObject() { return &gameObject(); }
};

class BonusPopUp : public BonusPopUpBase, public IPointPopUp {
 public:
  std::string ClassName() const override { return "BonusPopUp"; }
  Platform::Handle<Platform::TextLabel> MeshField;
  void Show() override { BonusPopUpBase::Show(); }
  // The difference new - last in the money format.
  void SetCoins(const Currency& currency) override;
  void SetText(const std::string& text);
  Platform::RectTransform* GetRectTransform() const override { return BonusPopUpBase::GetRectTransform(); }
  Platform::SceneObject* GetSceneObject() override { return BonusPopUpBase::GetSceneObject(); }
};

class PointsPopUp : public BonusPopUp {
 public:
  std::string ClassName() const override { return "PointsPopUp"; }
  std::string assetType() const override { return "TournamentItems"; }
};

struct PopupTournamentPointsPayload {
  CurrencyTypes currencyType = CurrencyTypes::None;
  Currency currency;
  std::string templateName;
};

struct PopupPayload {
  int32_t goldAmountToShow = 0;
  int32_t goldAmountToAdd = 0;
  int32_t startedCoins = 0;
  bool isDoubled = false;
  std::vector<PopupTournamentPointsPayload> tournamentPoints;
};

class PopUpElement : public Platform::Component {
 public:
  static constexpr const char* kAssetType = "TournamentItems";
  std::string ClassName() const override { return "PopUpElement"; }
  virtual std::string assetType() const { return kAssetType; }
  Platform::Handle<Platform::TextLabel> text;
  void SetActive(bool isActive) { gameObject().SetActive(isActive); }
  void SetText(const std::string& value);
};

class BonusPopUpMultiple : public BonusPopUpBase {
 public:
  std::string ClassName() const override { return "BonusPopUpMultiple"; }
  Platform::Handle<Platform::SceneObject> elementsContainer_;
  Platform::Handle<Platform::TextLabel> goldAmountText;
  std::string bonusTemplate = "{0}";
  std::string bonusTemplateX2 = "{0}x2";
  // The events' currencies a card pays beside its coins, one element each under elementsContainer_.
  std::map<CurrencyTypes, Platform::Handle<PopUpElement>> PopUpElementMap;
  void SetPayload(const PopupPayload& payload);

 private:
  PopUpElement* ElementOf(const PopupTournamentPointsPayload& entry);
};

class PopUoTextBackground : public Platform::Component {
 public:
  std::string ClassName() const override { return "PopUoTextBackground"; }
  Platform::Handle<Platform::ClipPlayer> animation_;
  // The template's text clip calls this once its text has been shown.
  void OnTextShowed();
};

class PointsCounterView : public Platform::Component {
 public:
  static constexpr float kCountSeconds = 0.5f;
  std::string ClassName() const override { return "PointsCounterView"; }
  Platform::Handle<Platform::ClipPlayer> animation_;
  Platform::Handle<Platform::TextLabel> points_;
  void SetPoints(int32_t points);
  // Counts from value to newValue over 0.5 s ("Counter" plays); a running count is cut short, its
  // end value shown first.
  void UpdatePointsAnimation(int32_t value, int32_t newValue);
  bool counting() const { return counting_; }

 private:
  Platform::Routine Count(int32_t from, int32_t to);
  void ShowValue(int32_t v);
  Platform::RoutineHandle count_;
  int32_t valueCounter_ = 0, valueTo_ = 0;
  bool counting_ = false;
};

class HeaderWithStars : public Platform::Component {
 public:
  std::string ClassName() const override { return "HeaderWithStars"; }
  Platform::Handle<Platform::ClipPlayer> animation;
  std::vector<std::string> labels_ = {"Progress_0", "Progress_1", "Progress_2", "Progress_3"};
  void SetProgress(int32_t stars);
  const std::string& lastClip() const { return lastClip_; }

 private:
  std::string lastClip_;
};

class AdminRewardItem : public Platform::Component {
 public:
  std::string ClassName() const override { return "AdminRewardItem"; }
  Platform::Handle<Platform::TextLabel> textUI_, textMesh_;
  void SetValue(const std::string& text);
};

}  // namespace Tillbrook::Game
