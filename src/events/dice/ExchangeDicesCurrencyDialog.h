#pragma once
// The tickets an ended dice run left on the balance become coins: the dialog shows the tickets, the
// player taps, the tickets count down to 0 while the coins count up, and once the coins have
// counted the exchange is booked (the tickets given up and the coins granted in one write, the
// coins flying from their counter) and the dialog closes. Until then nothing has changed, so a game
// killed over the dialog shows it again on the next visit of the map. No backdrop tap closes it.
#include <cstdint>
#include <memory>
#include <string>

#include "economy/rewards/IRewardDropContainer.h"
#include "platform/engine/SceneObject.h"
#include "ui/framework/BaseDialog.h"
#include "ui/framework/BaseDialogMediator.h"

namespace Platform {
class ClipPlayer;
}

namespace Tillbrook::Game {

class AnimatedCounter;
class DicesManager;

struct ExchangeDicesCurrencyDialogData {
  int32_t currencyAmount = 0;
  int32_t coinsAmount = 0;
  bool IsFirstShow = false;
};

class ExchangeDicesCurrencyDialog : public TypedBaseDialog<ExchangeDicesCurrencyDialogData>, public IRewardDropContainer {
 public:
  static constexpr const char* kClassName = "ExchangeDicesCurrencyDialog";
  // The player's tap that starts the exchange, and the dialog's word that it has counted.
  static constexpr const char* kTapAction = "TAP";
  static constexpr const char* kOkAction = "OK";

  Platform::Handle<AnimatedCounter> _coins, _currency;
  Platform::Handle<Platform::ClipPlayer> _coinsAnimation, _currencyAnimation, _tapToContinueButtonAnimation;

  std::string ClassName() const override { return kClassName; }
  bool canBeClosedByShadowTap() const override { return false; }
  void Show() override;
  // Counts the tickets down and the coins up; "OK" follows once the coins have counted (again is
  // harmless).
  void OnClick();
  bool Counting() const { return counting_; }
  Platform::Vector3 CoinsRewardPosition() const override;

 protected:
  void OnSetData() override;

 private:
  bool counting_ = false;
  Platform::HandlerId counted_ = 0;
};

class ExchangeDicesCurrencyDialogMediator
    : public BaseDialogMediator<ExchangeDicesCurrencyDialog, ExchangeDicesCurrencyDialogData> {
 public:
  explicit ExchangeDicesCurrencyDialogMediator(std::weak_ptr<DicesManager> manager);
  // The tap counts; "OK" books the exchange and closes the dialog; every other action is ignored,
  // as is any action while the dialog is still appearing.
  void ActionHandler(const std::string& action) override;

 protected:
  std::string GetName() const override { return ExchangeDicesCurrencyDialog::kClassName; }
  ExchangeDicesCurrencyDialogData GetData() override;

 private:
  std::weak_ptr<DicesManager> manager_;
  bool booked_ = false;
};

namespace ExchangeDicesCurrencyDialogTemplates {
// Registers the dialog's template builder (again is harmless).
void Register();
}  // namespace ExchangeDicesCurrencyDialogTemplates

}  // namespace Tillbrook::Game
