#include "liveops/kits/leaderboards/StarContestDialog.h"

#include <algorithm>

#include "core/StringUtils.h"
#include "platform/render/TextLabel.h"
#include "resources/ObjectTemplate.h"
#include "ui/framework/FrameworkTemplates.h"

namespace Tillbrook::Game {
namespace {
namespace RM = Corvanta::Core::ResourceManagement;
namespace FT = FrameworkTemplates;
using Corvanta::Core::Utils::CStringUtils;
using Platform::SceneObject;
using Tillbrook::Utils::StringUtils;

constexpr Platform::Color kInk{0.18f, 0.2f, 0.36f, 1};

void SetText(const Platform::Handle<Platform::TextLabel>& label, const std::string& text) {
  if (Platform::TextLabel* l = label.get()) l->SetText(text);
}
std::string TextOf(const Platform::Handle<Platform::TextLabel>& label) { return label.get() ? label->text() : std::string(); }

Platform::Handle<Platform::TextLabel> Line(SceneObject& panel, const char* name, float y, float w, float size, bool bold) {
  auto line = FT::Ui(&panel, name);
  FT::Place(*line, 0, y, w, size * 1.6f);
  return SceneObject::HandleOf(FT::Label(*line, "", size, kInk, bold));
}

std::shared_ptr<SceneObject> BuildDialog(const RM::ObjectTemplate& t, SceneObject* parent) {
  auto f = FT::BuildFrame(t, parent);
  auto* view = f.root->AddComponent<EndlessLevelsDialog>();
  view->_titleText = SceneObject::HandleOf(f.title);
  if (f.text) f.text->SetText("");
  const float w = t.Float("width", 900, 200, 2000) - 120;
  const float h = t.Float("height", 1100, 200, 2400);
  const float size = t.Float("lineFontSize", 36, 8, 120);
  float y = h * 0.5f - 170;
  view->_starsText = Line(*f.panel, "Stars", y, w, size, true);
  view->_placeText = Line(*f.panel, "Place", y -= size * 2, w, size, true);
  view->_progressText = Line(*f.panel, "Progress", y -= size * 2, w, size, false);
  view->_topText = Line(*f.panel, "Top", y -= size * 3.5f, w, size, false);
  view->_timerText = Line(*f.panel, "Timer", y -= size * 3.5f, w, size, false);
  return f.root;
}
}  // namespace

void EndlessLevelsDialog::OnSetData() {
  const auto& d = data_;
  SetText(_titleText, StringUtils::Localize(d.TitleKey));
  SetText(_starsText, CStringUtils::FormatTemplate(StringUtils::Localize(d.StarsKey), {std::to_string(d.AllStars)}));
  const bool listed = d.IsScrollViewActive || d.IsGotFirstStars;
  SetText(_placeText,
          listed && d.CurrentPlace > 0
              ? CStringUtils::FormatTemplate(StringUtils::Localize("endless_levels_place"), {std::to_string(d.CurrentPlace)})
              : CStringUtils::FormatTemplate(StringUtils::Localize("endless_levels_enter"), {std::to_string(d.MinStarsToEnter)}));
  const int32_t shown = d.IsAllRewardsGot ? d.MAXProgress : std::min(d.CurProgress + d.PendingProgress, d.MAXProgress);
  SetText(_progressText, CStringUtils::FormatTemplate(StringUtils::Localize("endless_levels_chest"),
                                                      {std::to_string(shown), std::to_string(d.MAXProgress)}));
  std::string top;
  for (size_t i = 0; i < d.PlayerDatas.size() && i < kTopRows; ++i) {
    if (!top.empty()) top += "\n";
    top += std::to_string(i + 1) + ". " +
           (d.PlayerDatas[i].isUser ? StringUtils::Localize("endless_levels_you") : d.PlayerDatas[i].name) + "  " +
           std::to_string(d.PlayerDatas[i].points);
  }
  SetText(_topText, top);
  SetText(_timerText,
          d.NeedToEndTournament
              ? StringUtils::Localize(d.OverKey)
              : CStringUtils::FormatTemplate(
                    StringUtils::Localize(d.TimeLeftKey),
                    {Utils::StringUtils::TitleTimeFormat(Utils::TimeSpan::FromSeconds(std::max<int64_t>(d.CurTimer, 0)))}));
}

std::string EndlessLevelsDialog::Shown() const {
  return TextOf(_starsText) + "\n" + TextOf(_placeText) + "\n" + TextOf(_progressText) + "\n" + TextOf(_topText) + "\n" +
         TextOf(_timerText);
}

namespace EndlessLevelsViewTemplates {
void Register() { RM::ObjectTemplates::Register("Dialog", EndlessLevelsDialog::kClassName, BuildDialog); }
}  // namespace EndlessLevelsViewTemplates

}  // namespace Tillbrook::Game
