/*
 * Builds and runs a purchase sheet with its own touch handling. Create lays out the canvas, shade,
 * panel and two buttons and leaves the sheet hidden; Ask stores the callback, writes the texts and
 * shows it. Update then follows the first finger and the back key until one of them gives an
 * answer. Every way out goes through Answer, which hides the sheet and calls the stored callback,
 * so a non-empty answer_ means that a purchase is still waiting.
 */
#include "economy/market/TestStoreSheet.h"

#include "core/LocalizedText.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/RectTransformUtility.h"
#include "ui/framework/FrameworkTemplates.h"

namespace Tillbrook::Game {

namespace FT = FrameworkTemplates;
using Corvanta::Core::Utils::LocalizeFormat;

namespace {

// The caption is made empty and its label handed back through the last parameter, because Ask
// writes the text later. At 300 wide and 340 apart, the two buttons leave a gap of 40.
Platform::Button* MakeSheetButton(Platform::SceneObject& panel, const char* name, float x, float y, Platform::Color color,
                                  Platform::TextLabel*& label) {
  auto object = FT::Ui(&panel, name);
  FT::Place(*object, x, y, 300, 110);
  auto* button = object->AddComponent<Platform::Button>();
  button->SetTargetGraphic(FT::Shape(*object, color, 30));
  auto caption = FT::Ui(object.get(), "Caption");
  FT::Stretch(*caption);
  label = FT::Label(*caption, "", 44, {1, 1, 1, 1}, true);
  label->SetAlignment(Platform::TextAlign::MiddleCenter);
  return button;
}

}  // namespace

TestStoreSheet* TestStoreSheet::Create(Platform::SceneObject& parent) {
  auto root = FT::Ui(&parent, kObjectName);
  // Over the dialogs and their backdrop, as the store's page lies over the game.
  FT::MakeCanvas(*root, "UIOverDialogs", 210);
  auto* sheet = root->AddComponent<TestStoreSheet>();
  // A shade over the screen takes every touch: the game's UI under it gets none, and as a "Locker"
  // it keeps the round's cards from the finger too.
  auto shade = FT::Ui(root.get(), "Shade");
  FT::Stretch(*shade);
  FT::Shape(*shade, {0, 0, 0, 0.55f});
  shade->SetTag("Locker");
  auto panel = FT::Ui(root.get(), "Panel");
  FT::Place(*panel, 0, 0, 880, 700);
  FT::Shape(*panel, {1, 1, 1, 1}, 36)->SetOutline(8, {0.24f, 0.44f, 0.69f, 1});
  const Platform::Color ink{0.12f, 0.16f, 0.22f, 1};
  auto title = FT::Ui(panel.get(), "Title");
  FT::Place(*title, 0, 270, 800, 90);
  auto* titleLabel = FT::Label(*title, "", 54, ink, true);
  titleLabel->SetAlignment(Platform::TextAlign::MiddleCenter);
  auto text = FT::Ui(panel.get(), "Text");
  FT::Place(*text, 0, 40, 800, 330);
  auto* textLabel = FT::Label(*text, "", 40, ink);
  textLabel->SetAlignment(Platform::TextAlign::MiddleCenter);
  Platform::TextLabel* buyLabel = nullptr;
  Platform::TextLabel* cancelLabel = nullptr;
  Platform::Button* buy = MakeSheetButton(*panel, "Buy", -170, -255, {0.36f, 0.69f, 0.26f, 1}, buyLabel);
  Platform::Button* cancel = MakeSheetButton(*panel, "Cancel", 170, -255, {0.85f, 0.33f, 0.31f, 1}, cancelLabel);
  // Kept as handles, which the rest of the code checks for null before use, so a part that is gone
  // is skipped.
  sheet->title_ = Platform::SceneObject::HandleOf(titleLabel);
  sheet->text_ = Platform::SceneObject::HandleOf(textLabel);
  sheet->buyLabel_ = Platform::SceneObject::HandleOf(buyLabel);
  sheet->cancelLabel_ = Platform::SceneObject::HandleOf(cancelLabel);
  sheet->buy_ = Platform::SceneObject::HandleOf(buy);
  sheet->cancel_ = Platform::SceneObject::HandleOf(cancel);
  // Hidden until the first Ask; IsShown reads this same active state, so no separate flag has to
  // be kept.
  root->SetActive(false);
  return sheet;
}

void TestStoreSheet::Ask(const std::string& productTitle, const std::string& price, std::function<void(bool)> answer) {
  // Must come before the new callback is stored: overwriting answer_ would leave the earlier
  // purchase without any answer.
  Answer(false);
  answer_ = std::move(answer);
  // A touch that began before this purchase was asked must not count as a press on its buttons.
  pressed_ = 0;
  // The texts are taken now, in the language the player plays in.
  if (auto* t = title_.get()) t->SetText(LocalizeFormat("test_store_title", "Test purchase"));
  if (auto* t = text_.get())
    t->SetText(LocalizeFormat("test_store_text", "{0}\n{1}\n\nThis is a test store: no money is taken.", {productTitle, price}));
  if (auto* t = buyLabel_.get()) t->SetText(LocalizeFormat("test_store_buy", "Buy"));
  if (auto* t = cancelLabel_.get()) t->SetText(LocalizeFormat("standard_text_cancel", "Cancel"));
  gameObject().SetActive(true);
}

bool TestStoreSheet::IsShown() const { return gameObject().activeSelf(); }

int TestStoreSheet::ButtonAt(Platform::Vector2 screen) const {
  auto inside = [screen](const Platform::Button* button) {
    const auto* rect = button ? button->GetComponent<Platform::RectTransform>() : nullptr;
    return rect && Platform::RectTransformUtility::RectangleContainsScreenPoint(*rect, screen);
  };
  if (inside(buy_.get())) return 1;
  if (inside(cancel_.get())) return 2;
  return 0;
}

void TestStoreSheet::Update() {
  if (!IsShown()) return;
  const Platform::Input& input = Platform::Input::Current();
  // The back key is looked at before the touches, so it wins when both come in the same frame.
  if (input.backPressed()) {
    Answer(false);
    return;
  }
  if (input.touchCount() == 0) return;
  const Platform::Touch& touch = input.GetTouch(0);
  if (touch.phase == Platform::TouchPhase::Began) {
    // Touching down beside the buttons stores 0, and such a touch can no longer press anything,
    // wherever it lifts.
    pressed_ = ButtonAt(touch.position);
  } else if (touch.phase == Platform::TouchPhase::Ended) {
    const int lifted = ButtonAt(touch.position);
    // Copied and cleared before Answer, whose callback may open the sheet again.
    const int pressed = pressed_;
    pressed_ = 0;
    // Down on Buy and up on Cancel compares 1 with 2 and does nothing; down and up on Buy answers
    // true, on Cancel false.
    if (pressed != 0 && lifted == pressed) Answer(pressed == 1);
  } else if (touch.phase == Platform::TouchPhase::Canceled) {
    pressed_ = 0;
  }
}

// A purchase still open when the sheet is destroyed is answered as cancelled, so its caller is not
// left waiting.
void TestStoreSheet::OnDestroy() { Answer(false); }

void TestStoreSheet::Answer(bool buy) {
  if (!answer_) return;
  // The callback is taken out and the sheet hidden before the call. A callback may ask for the
  // next purchase at once: Ask then finds nothing to cancel, and the sheet it shows is not hidden
  // again afterwards.
  auto answer = std::move(answer_);
  answer_ = nullptr;
  gameObject().SetActive(false);
  answer(buy);
}

}  // namespace Tillbrook::Game
