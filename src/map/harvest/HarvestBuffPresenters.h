#pragma once
// The harvest buff when the map opens: while it runs, its dialog tells the player once a play
// session (and not again within the buffs' dialog limit) that every harvest pays more and for how
// long yet; then the sticker on the harvest button plays its appearance.
#include <memory>
#include <string>

#include "economy/buffs/BuffViews.h"
#include "ui/framework/BaseDialogMediator.h"
#include "ui/framework/StandardDialogs.h"

namespace Tillbrook::Game {

class HarvestBuffDialogMediator : public BaseDialogMediator<InfoDialog, InfoDialog::Data> {
 public:
  static constexpr const char* kTemplateName = "HarvestBuffDialog";
  HarvestBuffDialogMediator(BuffsManager* buffs, BuffType type) : buffs_(Platform::SceneObject::HandleOf(buffs)), type_(type) {}
  void ActionHandler(const std::string&) override { CloseDialog(); }

 protected:
  std::string GetName() const override { return kTemplateName; }
  InfoDialog::Data GetData() override;
  // Counts against the buffs' dialog limit once it is on screen.
  void OnShown() override;

 private:
  Platform::Handle<BuffsManager> buffs_;
  BuffType type_;
};

class HarvestBuffDialogPresenter : public BuffPresenterBase {
 public:
  using BuffPresenterBase::BuffPresenterBase;
  BuffType buffType_() const override { return BuffType::BattlePassHarvest; }
  bool NeedToAutoshow() override;
  void Show() override;
  std::string ClassName() const override { return "Tillbrook.Game.HarvestBuffDialogPresenter"; }

 private:
  bool shown_ = false;
};

class HarvestBuffStickerPresenter : public BuffPresenterBase {
 public:
  HarvestBuffStickerPresenter(BuffsManager* buffs, Platform::Handle<BuffStickerAnimationView> sticker)
      : BuffPresenterBase(buffs), sticker_(std::move(sticker)) {}
  ~HarvestBuffStickerPresenter() override { Destroy(); }
  BuffType buffType_() const override { return BuffType::BattlePassHarvest; }
  bool NeedToAutoshow() override;
  void Show() override;
  void Destroy() override;
  std::string ClassName() const override { return "Tillbrook.Game.HarvestBuffStickerPresenter"; }

 private:
  Platform::Handle<BuffStickerAnimationView> sticker_;
  Platform::HandlerId listener_ = 0;
  bool shown_ = false;
};

}  // namespace Tillbrook::Game
