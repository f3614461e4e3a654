/*
 * Supplies the language and card back choices and the dialog that lists them. A mediator's GetData
 * pairs each option's id with its text, OnSetData writes the id on a button as its action, and the
 * press brings that id back to the mediator's ActionHandler, which applies it and closes.
 */
#include "ui/settings/SettingsChoices.h"

#include "core/Preferences.h"
#include "platform/render/TextLabel.h"
#include "platform/ui/Button.h"
#include "services/localization/LMLocalizationManager.h"
#include "ui/looks/WidgetLooks.h"
#include "ui/settings/SettingsTexts.h"

namespace Tillbrook::Game {

std::vector<CardBacks::Back> CardBacks::Unlocked() const {
  return {{kClassic, SettingsTexts::Localize("card_back_classic"), {0.16f, 0.35f, 0.62f, 1}}};
}

// A stored id that is no longer among the unlocked backs reads as the classic one; the preference
// itself is left as it was.
std::string CardBacks::Current() const {
  const std::string stored = Preferences::GetString(kCurrentKey, kClassic);
  return Find(stored) ? stored : kClassic;
}

// Returns a copy, since the list from Unlocked is a temporary that ends with the loop.
std::optional<CardBacks::Back> CardBacks::Find(const std::string& id) const {
  for (auto& b : Unlocked())
    if (b.id == id) return b;
  return std::nullopt;
}

bool CardBacks::Select(const std::string& id) {
  if (!Find(id)) return false;
  Preferences::SetString(kCurrentKey, id);
  Preferences::Save();
  return true;
}

void ChoiceDialog::OnSetData() {
  if (auto* t = title.get()) t->SetText(data_.title);
  // With five buttons and three options, buttons 0 to 2 are filled and 3 and 4 hidden. Used
  // buttons are switched on explicitly, as earlier data may have hidden them.
  for (size_t i = 0; i < optionButtons.size(); ++i) {
    Platform::SceneObject* b = optionButtons[i].get();
    if (!b) continue;
    const bool used = i < data_.options.size();
    b->SetActive(used);
    if (!used) continue;
    const auto& [action, text] = data_.options[i];
    if (auto* a = b->GetComponent<DialogButtonAction>()) a->action.field = action;
    if (auto* button = b->GetComponent<Platform::Button>()) button->SetAction(action);
    // The mark compares ids, not shown texts, so `current` must be in the same form as the
    // options' ids.
    if (auto* label = WidgetLooks::LabelOf(*b)) label->SetText(action == data_.current ? "> " + text + " <" : text);
  }
}

// Each language is named in itself, so players can find theirs whatever is set now; an unlisted
// code is shown as it is.
std::string LocaleDisplayName(const std::string& locale) {
  if (locale == "en") return "English";
  if (locale == "de") return "Deutsch";
  if (locale == "fr") return "Français";
  if (locale == "ru") return "Русский";
  return locale;
}

ChoiceDialogData LocalizationDialogMediator::GetData() {
  ChoiceDialogData d;
  d.IsFirstShow = true;
  d.title = SettingsTexts::Localize("settings_language");
  const LMLocalizationManager* localization = localization_.get();
  d.current = LocaleName(localization ? localization->CurrentLocale() : Locale::en);
  // Relies on the Locale values running from 0 to kLocaleCount - 1 without gaps.
  for (int32_t i = 0; i < kLocaleCount; ++i) {
    const std::string name = LocaleName(static_cast<Locale>(i));
    d.options.emplace_back(name, LocaleDisplayName(name));
  }
  return d;
}

void LocalizationDialogMediator::ActionHandler(const std::string& action) {
  LMLocalizationManager* localization = localization_.get();
  // An action that names no locale changes nothing and just closes the dialog.
  if (const auto locale = LocaleFromName(action); locale && localization) localization->SetLocale(*locale);
  CloseDialog();
}

ChoiceDialogData CardBacksDialogMediator::GetData() {
  ChoiceDialogData d;
  d.IsFirstShow = true;
  d.title = SettingsTexts::Localize("settings_card_backs");
  // Without the backs the options stay empty, so the dialog shows its title and hides its option
  // buttons.
  if (!backs_) return d;
  d.current = backs_->Current();
  for (const auto& b : backs_->Unlocked()) d.options.emplace_back(b.id, b.name);
  return d;
}

void CardBacksDialogMediator::ActionHandler(const std::string& action) {
  if (backs_) backs_->Select(action);
  CloseDialog();
}

}  // namespace Tillbrook::Game
