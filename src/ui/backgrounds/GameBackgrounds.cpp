/*
 * Shows, blurs and dims the picture behind a game screen. The manager turns a background id into a
 * template name, the factory runs the builder stored under that name, and the component it answers
 * looks after its own picture, blur and fade tween. The manager's Init has to come first, since it
 * supplies the container that UpdateView builds into; a later change of id empties that container
 * and builds again. The set of fade callers belongs to the manager rather than to the picture, so
 * dimming carries over to a replacement.
 */
#include "ui/backgrounds/GameBackgrounds.h"

#include <algorithm>
#include <cctype>

#include "platform/anim/ClipPlayer.h"
#include "platform/anim/Tweens.h"
#include "platform/render/RenderTextures.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

namespace Tillbrook::Game {

// ---- the background component ----

void Background::OnEnable() {
  if (Platform::Image* picture = normalBackground_.get()) picture->SetColor({1, 1, 1, 1});
}

// Returns the instance to its unblurred state and to its parent's origin, keeping only its depth.
// A template without a blurred variant has its picture's enabled state left alone.
void Background::Init() {
  if (Platform::SceneObject* blur = blurBackground_.get()) {
    blur->SetActive(false);
    if (Platform::Image* picture = normalBackground_.get()) picture->SetEnabled(true);
  }
  Platform::Transform& t = transform();
  const Platform::Vector3 p = t.localPosition();
  t.SetLocalPosition({0, 0, p.z});
}

void Background::Blur() {
  if (paintBlur) {
    // The painter is taken out of the member before it runs, so a second Blur finds nothing to
    // paint. The explicit nullptr is needed because a moved-from std::function is not guaranteed
    // to be empty. Painting comes before the clip, which may show the result at once.
    auto paint = std::move(paintBlur);
    paintBlur = nullptr;
    paint(*this);
  }
  if (Platform::ClipPlayer* player = animation_.get()) player->Play(kBlurClip);
}

void Background::Fade(bool fadeOut) {
  Platform::Image* picture = normalBackground_.get();
  if (!picture) return;
  // A fade still running would write the same colour as the new one. The getter reads the present
  // colour, so a dimming reversed at 0.8 heads back to 1 from 0.8. Both lambdas look the image up
  // through its handle on each call, because the image may go before the tween does.
  fade_.Kill();
  const Platform::Color to = fadeOut ? fadedColor : Platform::Color{1, 1, 1, 1};
  Platform::Handle<Platform::Image> handle = normalBackground_;
  fade_ = Platform::Tweens::To(
      [handle] {
        const Platform::Image* i = handle.get();
        return i ? i->color() : Platform::Color{1, 1, 1, 1};
      },
      [handle](Platform::Color c) {
        if (Platform::Image* i = handle.get()) i->SetColor(c);
      },
      to, kFadeSeconds);
  fade_.SetTarget(gameObject().handle());
}

// The tween stops before the textures go, and the emptied list keeps a key from being released
// twice.
void Background::OnDestroy() {
  fade_.Kill();
  for (const auto& key : ownedTextures) Platform::RenderTextures::Release(key);
  ownedTextures.clear();
}

// ---- the factory ----

namespace {
std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}
}  // namespace

// The filter ignores case but the lookup does not: "Background_1" and "background_1" would be two
// entries. A replaced builder keeps its place in the list, which matters because the manager falls
// back to the last entry. An empty builder is refused here, so CreateBackground can call whatever
// it finds.
void BackgroundFactory::AddAsset(const std::string& name, Builder builder) {
  if (Lower(name).find("background") == std::string::npos || !builder) return;
  for (auto& [known, b] : map_)
    if (known == name) {
      b = std::move(builder);
      return;
    }
  map_.emplace_back(name, std::move(builder));
}

Background* BackgroundFactory::CreateBackground(const std::string& name, Platform::SceneObject& parent, int layerID) const {
  for (const auto& [known, builder] : map_) {
    if (known != name) continue;
    Background* background = builder(parent);
    if (background) background->gameObject().SetLayer(layerID);
    return background;
  }
  return nullptr;
}

std::vector<std::string> BackgroundFactory::GetBackgroundNames() const {
  std::vector<std::string> names;
  for (const auto& [name, b] : map_) names.push_back(name);
  return names;
}

bool BackgroundFactory::HasBackground(const std::string& name) const {
  return std::any_of(map_.begin(), map_.end(), [&](const auto& entry) { return entry.first == name; });
}

// ---- the manager ----

BackgroundManager::BackgroundManager(std::shared_ptr<BackgroundFactory> factory) : factory_(std::move(factory)) {}

std::string BackgroundManager::GetBackgroundName() const { return "Background_" + std::to_string(backgroundId_); }

// Answers the cached component, or searches the container and caches the first live, enabled one.
// The enabled test is what passes over pictures Clear has switched off but which still exist until
// the frame ends.
Background* BackgroundManager::background() {
  if (Background* cached = background_.get()) return cached;
  Platform::SceneObject* container = container_.get();
  if (!container) return nullptr;
  const auto found = container->GetComponentsInChildren<Background>(true);
  for (Background* b : found)
    if (b->IsAlive() && b->enabled()) {
      background_ = Platform::SceneObject::HandleOf(b);
      return b;
    }
  return nullptr;
}

void BackgroundManager::Init(Platform::SceneObject* container, int32_t backgroundId, float aspect,
                             Platform::Canvas* canvasScaler) {
  container_ = container ? container->handle() : Platform::Handle<Platform::SceneObject>{};
  canvasScaler_ = Platform::SceneObject::HandleOf(canvasScaler);
  const bool otherPicture = backgroundId != backgroundId_ || lastBackgroundName_ != GetBackgroundName();
  if (isInited_ && otherPicture && factory_) factory_->Unload(lastBackgroundName_);
  if (Background* shown = background()) shown->Init();
  // Wide screens keep the whole width in view, tall ones the whole height.
  if (Platform::Canvas* scaler = canvasScaler_.get()) scaler->SetMatchWidthOrHeight(aspect >= 1.7f ? 0.0f : 1.0f);
  if (!isInited_ || otherPicture) {
    // The id is stored before the name is asked for, because the base GetBackgroundName builds it
    // from the stored id: 3 gives "Background_3".
    backgroundId_ = backgroundId;
    lastBackgroundName_ = GetBackgroundName();
    UpdateView(lastBackgroundName_);
  }
  isInited_ = true;
}

// Clear runs ahead of the checks, so the old picture goes even when the factory has no template to
// offer.
void BackgroundManager::UpdateView(const std::string& asset) {
  Clear();
  Platform::SceneObject* container = container_.get();
  if (!factory_ || !container) return;
  const auto names = factory_->GetBackgroundNames();
  if (names.empty()) return;
  const std::string name = std::find(names.begin(), names.end(), asset) != names.end() ? asset : names.back();
  Background* made = factory_->CreateBackground(name, *container, kUnselectableLayer);
  background_ = Platform::SceneObject::HandleOf(made);
  if (made) made->Init();
  // A picture made while holders keep the screen dimmed comes in dimmed.
  if (made && !fadeCallers_.empty()) made->Fade(true);
}

void BackgroundManager::Clear() {
  background_ = {};
  Platform::SceneObject* container = container_.get();
  if (!container) return;
  for (size_t i = container->childCount(); i > 0; --i) {
    Platform::SceneObject* child = container->GetChild(i - 1);
    // Destruction waits for the end of the frame: the old picture must not be found again.
    for (Background* b : child->GetComponentsInChildren<Background>(true)) b->SetEnabled(false);
    child->SetActive(false);
    Platform::SceneObject::Destroy(child);
  }
}

void BackgroundManager::BlurBackground() {
  if (Background* shown = background()) shown->Blur();
}

// With holders A and B, A's call dims (one key), B's changes nothing (two keys), A's release
// changes nothing (one key left) and B's restores the colour. The set counts a holder once however
// often it dims, so one release is enough. Keys are recorded even while no background exists, for
// UpdateView to apply later.
void BackgroundManager::FadeBackground(bool fadeOut, const void* caller) {
  if (fadeOut)
    fadeCallers_.insert(caller);
  else
    fadeCallers_.erase(caller);
  Background* shown = background();
  if (!shown) return;
  if (fadeOut && fadeCallers_.size() <= 1)
    shown->Fade(true);
  else if (!fadeOut && fadeCallers_.empty())
    shown->Fade(false);
}

void NarrativeBackgroundManager::UpdateView(const std::string& asset) {
  (void)asset;
  BackgroundManager::UpdateView(kBackgroundName);
}

}  // namespace Tillbrook::Game
