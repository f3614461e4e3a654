#include "events/pvp/PvpLoadingCovers.h"

#include "core/StringUtils.h"
#include "events/pvp/PvpDialogViews.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/anim/ClipAsset.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "ui/framework/FrameworkTemplates.h"
#include "ui/framework/ScreenManager.h"
#include "ui/framework/UiServices.h"
#include "ui/views/ClipOps.h"

namespace Tillbrook::Game {
namespace {
namespace FT = FrameworkTemplates;
using Platform::SceneObject;
using BT = LoadingScreenCover::HINT_BACKSTAGE_TYPE;

constexpr float kAppearSeconds = 0.35f;
constexpr float kDisappearSeconds = 0.35f;
constexpr float kLoadingSeconds = 0.6f;

// "Loading": the cover's dots grow and shrink once.
std::shared_ptr<Platform::ClipAsset> LoadingClip() {
  auto clip =
      Platform::ClipAsset::Create(LoadingScreenPvpResultCoverComponent::LOADING, kLoadingSeconds, Platform::ClipWrap::Once);
  if (!clip) return nullptr;
  const float len = clip->length();
  for (const char* axis : {"localScale.x", "localScale.y"})
    clip->AddCurve("Dots", "Transform", axis, Platform::AnimationCurve::Linear({{0, 1}, {len * 0.5f, 1.3f}, {len, 1}}));
  return clip;
}

// The result cover: a full-screen plate with two skewed bands, all in the winner's colour, and a row
// of dots that pulse while the map loads.
void BuildResultCover(LoadingScreenCover& cover, SceneObject& root) {
  auto panel = FT::Ui(&root, "PVP_RESULT_DUEL");
  FT::Stretch(*panel);
  auto* component = panel->AddComponent<LoadingScreenPvpResultCoverComponent>();
  component->_assets.push_back(SceneObject::HandleOf(FT::Shape(*panel, LoadingScreenPvpResultCoverComponent::kDefeatColor)));
  // The bands are drawn lighter by their alpha over the plate, so one colour serves all.
  for (int i = 0; i < 2; ++i) {
    auto band = FT::Ui(panel.get(), "Band" + std::to_string(i));
    FT::Place(*band, i == 0 ? -260.0f : 300.0f, i == 0 ? 380.0f : -420.0f, 2200, 260);
    band->transform().SetLocalEulerAngles({0, 0, -18});
    auto* image = FT::Shape(*band, LoadingScreenPvpResultCoverComponent::kDefeatColor, 0, false);
    component->_assets.push_back(SceneObject::HandleOf(image));
    auto shine = FT::Ui(band.get(), "Shine");
    FT::Stretch(*shine);
    FT::Shape(*shine, {1, 1, 1, 0.14f}, 0, false);
  }
  auto dots = FT::Ui(panel.get(), "Dots");
  FT::Place(*dots, 0, -200, 240, 60);
  for (int i = 0; i < 3; ++i) {
    auto dot = FT::Ui(dots.get(), "Dot" + std::to_string(i));
    FT::Place(*dot, -80.0f + 80.0f * static_cast<float>(i), 0, 44, 44);
    FT::Shape(*dot, {1, 1, 1, 0.9f}, 22, false);
  }
  FT::AddFadeClips(*panel, kAppearSeconds, kDisappearSeconds);
  if (auto* clips = panel->GetComponent<Platform::ClipPlayer>())
    if (auto loading = LoadingClip()) clips->AddClip(loading);
  component->SetColor(LoadingScreenPvpResultCoverComponent::kDefeatColor);
  panel->SetActive(false);
  cover.backs_[BT::PVP_RESULT] = SceneObject::HandleOf(static_cast<LoadingScreenCoverComponent*>(component));
}

// The start cover: a full-screen plate with the search's header; the players it takes over lie in a
// container beside it, so they stay in sight while the plate fades.
void BuildStartCover(LoadingScreenCover& cover, SceneObject& root,
                     std::function<std::pair<SceneObject*, SceneObject*>()> hudAvatars) {
  auto panel = FT::Ui(&root, "PVP_START_DUEL");
  FT::Stretch(*panel);
  FT::Shape(*panel, {0.16f, 0.22f, 0.45f, 1});
  auto* component = panel->AddComponent<LoadingScreenPvpStartCoverComponent>();
  auto header = FT::Ui(panel.get(), "Header");
  FT::Place(*header, 0, 560, 960, 110);
  component->_header = SceneObject::HandleOf(FT::Label(*header, "", 56, {1, 1, 1, 1}, true));
  FT::AddFadeClips(*panel, kAppearSeconds, kDisappearSeconds);
  component->SetAnimation(panel->GetComponent<Platform::ClipPlayer>());
  auto container = FT::Ui(&root, "PvpPlayersContainer");
  FT::Stretch(*container);
  component->_playerBlockContainer = container->handle();
  component->hudAvatars = std::move(hudAvatars);
  panel->SetActive(false);
  cover.backs_[BT::PVP_START] = SceneObject::HandleOf(static_cast<LoadingScreenCoverComponent*>(component));
}

// Takes the cover's plain panel of a kind out, so the duel's own takes its place.
void DropPanel(LoadingScreenCover& cover, BT type) {
  auto it = cover.backs_.find(type);
  if (it == cover.backs_.end()) return;
  if (LoadingScreenCoverComponent* plain = it->second.get()) SceneObject::Destroy(&plain->gameObject());
  cover.backs_.erase(it);
}

}  // namespace

void LoadingScreenPvpResultCoverComponent::SetColor(Platform::Color color) {
  color_ = color;
  for (const auto& asset : _assets)
    if (Platform::Image* image = asset.get()) image->SetColor(color);
}

Platform::Routine LoadingScreenPvpResultCoverComponent::Show(std::function<void()> callback) {
  // 1. A duel left without its result dialog has no winner to show: the defeat's colour.
  callback_ = std::move(callback);
  up_ = false;
  if (!_isNeedWaiting) SetColor(kDefeatColor);
  // 2.
  {
    auto appear = LoadingScreenCoverComponent::Show(nullptr);
    co_await appear;
  }
  up_ = true;
  // 3. The result dialog lets the cover go on.
  if (_isNeedWaiting) {
    _isNeedWaiting = false;
    co_return;
  }
  // 4.
  {
    auto go = Continue();
    co_await go;
  }
  _isNeedWaiting = false;
}

Platform::Routine LoadingScreenPvpResultCoverComponent::Continue() {
  Play(LOADING);
  do {
    co_await Platform::NextFrame{};
  } while (ClipOps::IsPlaying(animation()));
  up_ = false;
  // The showing reports the cover up once, whoever continues first.
  if (auto callback = std::move(callback_)) {
    callback_ = nullptr;
    callback();
  }
}

void InstallDuelCovers(LoadingScreenCover& cover, std::function<std::pair<SceneObject*, SceneObject*>()> hudAvatars) {
  DropPanel(cover, BT::PVP_RESULT);
  BuildResultCover(cover, cover.gameObject());
  DropPanel(cover, BT::PVP_START);
  BuildStartCover(cover, cover.gameObject(), std::move(hudAvatars));
}

LoadingScreenPvpStartCoverComponent* CurrentDuelStartCover() {
  ScreenManager* screens = UiServices::screenManager.get();
  LoadingScreenCover* cover = screens ? screens->CurrentLoadingCover() : nullptr;
  if (!cover) return nullptr;
  auto it = cover->backs_.find(BT::PVP_START);
  if (it == cover->backs_.end()) return nullptr;
  return dynamic_cast<LoadingScreenPvpStartCoverComponent*>(it->second.get());
}

LoadingScreenPvpResultCoverComponent* CurrentDuelResultCover() {
  ScreenManager* screens = UiServices::screenManager.get();
  LoadingScreenCover* cover = screens ? screens->CurrentLoadingCover() : nullptr;
  if (!cover) return nullptr;
  auto it = cover->backs_.find(BT::PVP_RESULT);
  if (it == cover->backs_.end()) return nullptr;
  return dynamic_cast<LoadingScreenPvpResultCoverComponent*>(it->second.get());
}

}  // namespace Tillbrook::Game
