/*
 * Checks how a text field gains and loses focus, edits at its caret, filters what is typed and
 * reports changes. The tests share a fixture holding one field and the label that shows its text.
 * Input goes in by two routes: taps and keys sent through the input object take effect when a
 * frame runs, while Type and OnKey called on the field act at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/InputField.h"

namespace Platform {
namespace {

using TestUi::UiFixture;

struct FieldFixture : UiFixture {
  InputField* field;
  TextLabel* label;
  FieldFixture() {
    SceneObject* o = Rect("name", 200, 400, 300, 60);
    o->AddComponent<Image>();
    field = o->AddComponent<InputField>();
    auto text = SceneObject::Create("text", o);
    text->AddComponent<RectTransform>()->StretchToParent();
    label = text->AddComponent<TextLabel>();
    field->SetTextComponent(label);
    // Runs last, so a test starts with the field and its label already set up and stepped once.
    Frame();
  }
};

TEST(InputField, ClickSelectsAndTypedTextGoesInAtTheCaret) {
  FieldFixture f;
  EXPECT_FALSE(f.field->isFocused());
  f.Tap({200, 400});
  EXPECT_TRUE(f.field->isFocused());
  EXPECT_TRUE(f.input().wantsText());
  f.input().TextTyped("Tom");
  f.Frame();
  // Two steps left take the caret from 3 to 1, so the "i" goes in after the "T" and leaves the
  // caret at 2. Backspace then removes that same "i".
  f.input().KeyDown(KeyCode::LeftArrow);
  f.input().KeyDown(KeyCode::LeftArrow);
  f.Frame();
  f.input().TextTyped("i");
  f.Frame();
  EXPECT_EQ(f.field->text(), "Tiom");
  EXPECT_EQ(f.field->caretPosition(), 2);
  f.input().KeyDown(KeyCode::Backspace);
  f.Frame();
  EXPECT_EQ(f.field->text(), "Tom");
  f.Tap({10, 10});
  EXPECT_FALSE(f.field->isFocused()) << "a tap elsewhere lets go of the keyboard";
  EXPECT_EQ(f.label->text(), "Tom");
}

TEST(InputField, ValidatorRefusesOrReplacesEachCharacter) {
  FieldFixture f;
  // Returning 0 refuses the character; another value goes in instead of the one typed. "ab c1"
  // loses its space and becomes "ABC1", reported as one change for the whole call.
  f.field->SetValidator([](const std::string&, int, char32_t c) -> char32_t {
    if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
    return c == ' ' ? 0 : c;
  });
  std::vector<std::string> changes;
  auto sub = f.field->onValueChanged.Subscribe([&](const std::string& s) { changes.push_back(s); });
  f.field->Type("ab c1");
  EXPECT_EQ(f.field->text(), "ABC1");
  EXPECT_EQ(changes, (std::vector<std::string>{"ABC1"}));
  f.field->Type("   ");
  EXPECT_EQ(changes.size(), 1u) << "nothing accepted, nothing changed";
}

struct ContentCase {
  InputContentType type;
  const char* typed;
  const char* expected;
};

class ContentTypes : public ::testing::TestWithParam<ContentCase> {};

TEST_P(ContentTypes, Filter) {
  FieldFixture f;
  f.field->SetContentType(GetParam().type);
  f.field->Type(GetParam().typed);
  EXPECT_EQ(f.field->text(), GetParam().expected);
}

// A minus counts at the start alone, a second decimal point is dropped, and a name loses its
// leading space, its doubled space and its digit.
INSTANTIATE_TEST_SUITE_P(Table, ContentTypes,
                         ::testing::Values(ContentCase{InputContentType::IntegerNumber, "-12a-3", "-123"},
                                           ContentCase{InputContentType::DecimalNumber, "1.5.2", "1.52"},
                                           ContentCase{InputContentType::Alphanumeric, "ab_1 Z!", "ab1Z"},
                                           ContentCase{InputContentType::Name, " Ann  Lee7", "Ann Lee"},
                                           ContentCase{InputContentType::Standard, "x\ty", "x\ty"}));

TEST(InputField, CharacterLimitAndMultibyteText) {
  FieldFixture f;
  f.field->SetCharacterLimit(4);
  // The limit counts characters, not bytes: "ë" takes two bytes in UTF-8, yet "Zoë'" is four
  // characters.
  f.field->Type("Zoë's farm");
  EXPECT_EQ(f.field->text(), "Zoë'");
  // The caret now stands right after the "ë". Backspace must remove both its bytes together, and
  // Delete then takes the apostrophe that follows.
  f.field->SetCaretPosition(3);
  f.field->OnKey(KeyCode::Backspace);
  EXPECT_EQ(f.field->text(), "Zo'");
  f.field->OnKey(KeyCode::Delete);
  EXPECT_EQ(f.field->text(), "Zo");
}

TEST(InputField, ReturnSubmitsAndEndsTheEdit) {
  FieldFixture f;
  std::vector<std::string> trace;
  // Both handlers write to one list, so the comparison also proves that the submit comes before
  // the end of the edit.
  auto a = f.field->onSubmit.Subscribe([&](const std::string& s) { trace.push_back("submit " + s); });
  auto b = f.field->onEndEdit.Subscribe([&](const std::string& s) { trace.push_back("end " + s); });
  f.field->ActivateInputField();
  f.field->Type("ok");
  f.input().KeyDown(KeyCode::Return);
  f.Frame();
  EXPECT_EQ(trace, (std::vector<std::string>{"submit ok", "end ok"}));
  EXPECT_FALSE(f.field->isFocused());
}

}  // namespace
}  // namespace Platform
