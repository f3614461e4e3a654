#include "accounts/PlayerAvatarView.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "platform/render/RenderTextures.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiBuild.h"

namespace Tillbrook::Game {
namespace {

using Platform::UiBuild::Place;
using Platform::UiBuild::Ui;

// The portraits' colours: soft farm colours, readable under a white letter.
constexpr Platform::Color kPortraits[] = {
    {0.36f, 0.62f, 0.33f, 1}, {0.80f, 0.45f, 0.25f, 1}, {0.30f, 0.52f, 0.72f, 1}, {0.67f, 0.38f, 0.60f, 1},
    {0.78f, 0.62f, 0.20f, 1}, {0.26f, 0.60f, 0.58f, 1}, {0.72f, 0.32f, 0.34f, 1}, {0.48f, 0.44f, 0.70f, 1},
};

AvatarContextSource& Default() {
  static AvatarContextSource source;
  return source;
}

}  // namespace

void PlayerAvatar::SetDefaultContext(AvatarContextSource source) { Default() = std::move(source); }

AvatarLoader::Context PlayerAvatar::DefaultContext() {
  const AvatarContextSource& source = Default();
  return source ? source() : AvatarLoader::Context{};
}

PlayerAvatar* PlayerAvatar::Build(Platform::SceneObject& parent, const std::string& name, float side) {
  auto avatar = Ui(&parent, name);
  Place(*avatar, 0, 0, side, side);
  auto* view = avatar->AddComponent<PlayerAvatar>();
  auto* standBy = avatar->AddComponent<Platform::Image>();
  standBy->SetColor(kPortraits[0]);
  standBy->SetShape(Platform::SpriteShape::RoundedRectangle);
  standBy->SetCornerRadius(side * 0.5f);
  standBy->SetRaycastTarget(false);
  view->_standBy = Platform::SceneObject::HandleOf(standBy);
  auto letter = Ui(avatar.get(), "Initial");
  Place(*letter, 0, 0, side, side);
  auto* label = letter->AddComponent<Platform::TextLabel>();
  label->SetFontSize(side * 0.5f);
  label->SetColor({1, 1, 1, 1});
  label->SetBold(true);
  label->SetRaycastTarget(false);
  view->_initial = Platform::SceneObject::HandleOf(label);
  auto picture = Ui(avatar.get(), "Picture");
  Place(*picture, 0, 0, side, side);
  auto* pictureImage = picture->AddComponent<Platform::Image>();
  pictureImage->SetColor({1, 1, 1, 1});
  pictureImage->SetRaycastTarget(false);
  view->_picture = Platform::SceneObject::HandleOf(pictureImage);
  picture->SetActive(false);
  return view;
}

Platform::Color PlayerAvatar::StandByColor(const std::string& name) {
  // FNV-1a: the same name always has the same colour, on every device.
  uint32_t h = 2166136261u;
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  return kPortraits[h % (sizeof kPortraits / sizeof kPortraits[0])];
}

std::string PlayerAvatar::Initial(const std::string& name) {
  size_t i = 0;
  while (i < name.size() && name[i] == ' ') ++i;
  if (i >= name.size()) return "?";
  const unsigned char c = static_cast<unsigned char>(name[i]);
  // One whole UTF-8 letter (a name in Cyrillic starts with two bytes).
  size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
  std::string letter = name.substr(i, std::min(n, name.size() - i));
  if (letter.size() == 1) letter[0] = static_cast<char>(std::toupper(c));
  return letter;
}

void PlayerAvatar::Clear() {
  if (loader_) loader_->Destroy();
  loader_.reset();
  if (Platform::Image* p = _picture.get()) {
    p->SetTexture("");
    p->gameObject().SetActive(false);
  }
  if (!texture_.empty()) Platform::RenderTextures::Release(texture_);
  texture_.clear();
}

void PlayerAvatar::SetData(const PlayerAvatarData& data, const AvatarContextSource& source) {
  Clear();
  data_ = data;
  if (Platform::Image* s = _standBy.get()) s->SetColor(StandByColor(data.UserName));
  if (Platform::TextLabel* l = _initial.get()) l->SetText(Initial(data.UserName));
  if (!source || (!data.HasAvatarLink() && !data.HasSocialId())) return;
  const AvatarLoader::Context context = source();
  if (!context.queue) return;
  // Without a client only a picture already in the cache can come; the portrait stays otherwise.
  const std::string key = data.HasAvatarLink() ? data.AvatarLinkWithSize() : data.SocialLinkWithSize();
  if (!context.http && !(context.cache && context.cache->Has(key))) return;
  const Platform::Handle<PlayerAvatar> self = Platform::SceneObject::HandleOf(this);
  loader_ = std::make_shared<AvatarLoader>(context, [self](const std::string& bytes) {
    if (PlayerAvatar* v = self.get()) v->ShowPicture(bytes);
  });
  loader_->Init(data_);
}

void PlayerAvatar::ShowPicture(const std::string& bytes) {
  const std::string key = Platform::RenderTextures::AddPicture(bytes, 512);
  if (key.empty()) return;  // not a picture we can draw: the portrait stays
  if (!texture_.empty()) Platform::RenderTextures::Release(texture_);
  texture_ = key;
  if (Platform::Image* p = _picture.get()) {
    p->SetTexture(texture_);
    p->gameObject().SetActive(true);
  }
}

}  // namespace Tillbrook::Game
