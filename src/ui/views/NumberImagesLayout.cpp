/*
 * Turns a number into a row of image objects, one for each character of its decimal text, under
 * the layout group's object or, without a group, under its own. Show removes the earlier digits
 * first, then looks each character up in the config's image map.
 */
#include "ui/views/NumberImagesLayout.h"

#include "platform/engine/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "resources/ConfigAssetJson.h"

namespace Tillbrook::Game {

TB_CONFIG_ASSET_JSON(NumberLayoutImagesConfig)

namespace {
// Also the mark by which Show finds the digits to remove; children with other names stay.
constexpr const char* kDigitName = "NumberImage";
}

bool NumberImagesLayout::Show(long long number) {
  Platform::LayoutGroup* group = layoutGroup_ ? layoutGroup_ : gameObject().GetComponent<Platform::LayoutGroup>();
  Platform::SceneObject& row = group ? group->gameObject() : gameObject();
  // The digits shown before go at once, so that the layout never places old and new together.
  for (const auto& child : std::vector<std::shared_ptr<Platform::SceneObject>>(row.children()))
    if (child->name() == kDigitName) {
      child->SetActive(false);
      Platform::SceneObject::Destroy(child.get());
    }
  // Set before the config check, so shown() gives the requested text even when nothing could be
  // drawn.
  shown_ = std::to_string(number);
  if (!config_) {
    Platform::Log::Error("UI::", "NumberImagesLayout on '" + gameObject().name() + "' has no images to show " + shown_);
    return false;
  }
  bool whole = true;
  // For -105 the keys are "-", "1", "0" and "5". If only "-" has no image, 105 is drawn and the
  // answer is false.
  for (char c : shown_) {
    const std::string key(1, c);
    if (!config_->Images.ContainsKey(key)) {
      Platform::Log::Error("UI::", "NumberImagesLayout: no image for '" + key + "' of " + shown_);
      whole = false;
      continue;
    }
    auto digit = Platform::SceneObject::Create(kDigitName, &row);
    digit->AddComponent<Platform::RectTransform>()->SetSizeDelta(digitSize);
    digit->AddComponent<Platform::Image>()->SetTexture(config_->Images.At(key));
  }
  return whole;
}

}  // namespace Tillbrook::Game
