/*
 * Builds the avatar views out of scene objects and fills them from a record. SetData drops the
 * former request and texture, paints the portrait, flag and rank at once, and last may start a
 * loader that waits its turn in the shared download queue. The loader's bytes come back through
 * ShowPicture, which lays the picture over the portrait; if none come, the portrait is what
 * remains. The views with names run the same path and then write the shortened name. Parts are
 * held by handles and checked before use, as a view may lack some of them.
 */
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

// Made at the first call, so it can be set or read at any point of the start-up; until
// SetDefaultContext fills it the source is empty.
AvatarContextSource& Default() {
  static AvatarContextSource source;
  return source;
}

}  // namespace

void PlayerAvatar::SetDefaultContext(AvatarContextSource source) { Default() = std::move(source); }

// The source is asked anew at each call, so a view gets the pointers of that moment. Without a
// source the context has a null queue, and SetData then stops before it makes a loader.
AvatarLoader::Context PlayerAvatar::DefaultContext() {
  const AvatarContextSource& source = Default();
  return source ? source() : AvatarLoader::Context{};
}

PlayerAvatar* PlayerAvatar::Build(Platform::SceneObject& parent, const std::string& name, float side) {
  auto avatar = Ui(&parent, name);
  Place(*avatar, 0, 0, side, side);
  auto* view = avatar->AddComponent<PlayerAvatar>();
  BuildParts(*view, *avatar, side);
  return view;
}

// Takes the view and its object apart from each other so that PlayerAvatarWithName can put the
// same parts on its own root. The picture and both marks start inactive: ShowPicture, ShowFlag and
// ShowRank turn them on when they have something to show.
void PlayerAvatar::BuildParts(PlayerAvatar& view, Platform::SceneObject& avatarObject, float side) {
  Platform::SceneObject* const avatar = &avatarObject;
  auto* standBy = avatar->AddComponent<Platform::Image>();
  standBy->SetColor(kPortraits[0]);
  standBy->SetShape(Platform::SpriteShape::RoundedRectangle);
  // Half the side as radius turns the square into a disc: a side of 84 gives 42.
  standBy->SetCornerRadius(side * 0.5f);
  standBy->SetRaycastTarget(false);
  view._standBy = Platform::SceneObject::HandleOf(standBy);
  auto letter = Ui(avatar, "Initial");
  Place(*letter, 0, 0, side, side);
  auto* label = letter->AddComponent<Platform::TextLabel>();
  label->SetFontSize(side * 0.5f);
  label->SetColor({1, 1, 1, 1});
  label->SetBold(true);
  label->SetRaycastTarget(false);
  view._initial = Platform::SceneObject::HandleOf(label);
  auto picture = Ui(avatar, "Picture");
  Place(*picture, 0, 0, side, side);
  auto* pictureImage = picture->AddComponent<Platform::Image>();
  pictureImage->SetColor({1, 1, 1, 1});
  pictureImage->SetRaycastTarget(false);
  view._picture = Platform::SceneObject::HandleOf(pictureImage);
  picture->SetActive(false);
  // The flag at the foot's left, the rank at its right, each a small plate with its glyph.
  const auto mark = [&](const char* objectName, float x, Platform::Handle<Platform::Image>& image,
                        Platform::Handle<Platform::TextLabel>& text) {
    auto root = Ui(avatar, objectName);
    const float markSide = side * 0.38f;
    // With a side of 100 a mark is 38 wide and its centre lies at -50 + 19 = -31. The first letter
    // of the object's name picks the height: "Flag" gets a plate of 38 by 26.6, "Rank" a square
    // one, so renaming the object changes its shape.
    Place(*root, x, -side * 0.5f + markSide * 0.5f, markSide, markSide * (objectName[0] == 'F' ? 0.7f : 1.0f));
    auto* plate = root->AddComponent<Platform::Image>();
    plate->SetShape(Platform::SpriteShape::RoundedRectangle);
    plate->SetCornerRadius(markSide * 0.2f);
    plate->SetRaycastTarget(false);
    image = Platform::SceneObject::HandleOf(plate);
    auto glyph = Ui(root.get(), "Glyph");
    Place(*glyph, 0, 0, markSide, markSide);
    auto* label = glyph->AddComponent<Platform::TextLabel>();
    label->SetFontSize(markSide * 0.45f);
    label->SetBold(true);
    label->SetRaycastTarget(false);
    text = Platform::SceneObject::HandleOf(label);
    root->SetActive(false);
  };
  mark("Flag", -side * 0.32f, view._flag, view._flagText);
  mark("Rank", side * 0.32f, view._rank, view._rankText);
}

// Also colours the flag's plate. An empty name hashes to the start value, which lands on the sixth
// portrait. Adding or reordering portraits gives existing names other colours.
Platform::Color PlayerAvatar::StandByColor(const std::string& name) {
  // FNV-1a: the same name always has the same colour, on every device.
  uint32_t h = 2166136261u;
  // The bytes are read unsigned and the product wraps at 32 bits; a signed char or a wider type
  // would give another colour for the same name.
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  return kPortraits[h % (sizeof kPortraits / sizeof kPortraits[0])];
}

// Leading spaces are skipped, so "  anna" gives "A"; an empty name or one of spaces alone gives
// "?".
std::string PlayerAvatar::Initial(const std::string& name) {
  size_t i = 0;
  while (i < name.size() && name[i] == ' ') ++i;
  if (i >= name.size()) return "?";
  // Unsigned, because the shifts below and toupper need a value from 0 to 255. The first byte
  // tells the length: 0xD0 >> 5 is 0x6, so two bytes are taken; a byte that can start no letter
  // counts as one.
  const unsigned char c = static_cast<unsigned char>(name[i]);
  // One whole UTF-8 letter (a name in Cyrillic starts with two bytes).
  size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
  std::string letter = name.substr(i, std::min(n, name.size() - i));
  // Only a one-byte letter is raised; a longer one keeps the case it has in the name.
  if (letter.size() == 1) letter[0] = static_cast<char>(std::toupper(c));
  return letter;
}

// Runs before each new record and when the view is destroyed. A second call in a row finds no
// loader and no texture and releases nothing twice.
void PlayerAvatar::Clear() {
  // Destroy comes before the reset: it lets the queue move on if this loader was still waiting.
  if (loader_) loader_->Destroy();
  loader_.reset();
  if (Platform::Image* p = _picture.get()) {
    // The image lets go of the texture before the texture is released below.
    p->SetTexture("");
    p->gameObject().SetActive(false);
  }
  if (!texture_.empty()) Platform::RenderTextures::Release(texture_);
  texture_.clear();
}

void PlayerAvatar::ShowFlag() {
  Platform::Image* flag = _flag.get();
  if (!flag) return;
  // Only two letters name a country; anything else shows no flag.
  const bool shown = IsFlagCode(data_.CountryCode);
  flag->gameObject().SetActive(shown);
  if (!shown) return;
  // Raised before it is hashed, so "de" and "DE" show the same letters on the same colour.
  std::string code = data_.CountryCode;
  for (char& c : code) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  flag->SetColor(StandByColor(code));
  if (Platform::TextLabel* t = _flagText.get()) {
    t->SetText(code);
    t->SetColor({1, 1, 1, 1});
  }
}

void PlayerAvatar::ShowRank(const AvatarLoader::Context& context) {
  Platform::Image* rank = _rank.get();
  if (!rank) return;
  // A negative rank, such as the record's default of -1, is not looked up in the catalogue.
  const auto mark = data_.Rank >= 0 && context.rankMark ? context.rankMark(data_.Rank) : std::nullopt;
  rank->gameObject().SetActive(mark.has_value());
  if (!mark) return;
  rank->SetColor(mark->color);
  if (Platform::TextLabel* t = _rankText.get()) {
    t->SetText(mark->glyph);
    t->SetColor(mark->ink);
  }
}

// The order matters: Clear ends the old player's request before data_ changes, and the portrait,
// flag and rank are painted before the early returns, so a view without a picture source is still
// complete.
void PlayerAvatar::SetData(const PlayerAvatarData& data, const AvatarContextSource& source) {
  Clear();
  data_ = data;
  if (Platform::Image* s = _standBy.get()) s->SetColor(StandByColor(data.UserName));
  if (Platform::TextLabel* l = _initial.get()) l->SetText(Initial(data.UserName));
  ShowFlag();
  const AvatarLoader::Context context = source ? source() : AvatarLoader::Context{};
  ShowRank(context);
  if (!source || (!data.HasAvatarLink() && !data.HasSocialId())) return;
  if (!context.queue) return;
  // Without a client only a picture already in the cache can come; the portrait stays otherwise.
  const std::string key = data.HasAvatarLink() ? data.AvatarLinkWithSize() : data.SocialLinkWithSize();
  // The link wins over the social id when a record has both. The key carries the size, so "abc" at
  // 100 is looked up as "abc_100", apart from the same picture at another size.
  if (!context.http && !(context.cache && context.cache->Has(key))) return;
  const Platform::Handle<PlayerAvatar> self = Platform::SceneObject::HandleOf(this);
  // The callback holds a handle and not `this`, so bytes that arrive after the view is gone find
  // no view and are dropped.
  loader_ = std::make_shared<AvatarLoader>(context, [self](const std::string& bytes) {
    if (PlayerAvatar* v = self.get()) v->ShowPicture(bytes);
  });
  // Called after loader_ is set: the queue keeps weak pointers, so loader_ is what keeps the
  // request alive.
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

PlayerAvatarWithName* PlayerAvatarWithName::Build(Platform::SceneObject& parent, const std::string& name, float side) {
  auto root = Ui(&parent, name);
  Place(*root, 0, 0, side, side);
  auto* view = root->AddComponent<PlayerAvatarWithName>();
  // The avatar's parts, as the plain view has them, then the name under them.
  BuildParts(*view, *root, side);
  auto label = Ui(root.get(), "UserName");
  // With a side of 100 the label is 160 by 30 around -66, so its top edge at -51 lies just under
  // the picture's foot at -50.
  Place(*label, 0, -side * 0.5f - side * 0.16f, side * 1.6f, side * 0.3f);
  auto* text = label->AddComponent<Platform::TextLabel>();
  text->SetFontSize(side * 0.22f);
  text->SetRaycastTarget(false);
  view->_userName = Platform::SceneObject::HandleOf(text);
  return view;
}

// The base's early returns end only its own method, so the name is written with or without a
// picture. trimNameSymbols is read here: a change shows with the next record.
void PlayerAvatarWithName::SetData(const PlayerAvatarData& data, const AvatarContextSource& source) {
  PlayerAvatar::SetData(data, source);
  if (Platform::TextLabel* name = _userName.get()) name->SetText(ShortName(data.UserName, trimNameSymbols));
}

// Shortens the name once and writes it to each label in _userNames; an empty list or an empty
// handle is passed over.
void PlayerAvatarWithMultipleNames::SetData(const PlayerAvatarData& data, const AvatarContextSource& source) {
  PlayerAvatar::SetData(data, source);
  const std::string name = ShortName(data.UserName, trimNameSymbols);
  for (auto& field : _userNames)
    if (Platform::TextLabel* label = field.get()) label->SetText(name);
}

}  // namespace Tillbrook::Game
