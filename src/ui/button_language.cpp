/*
 * Ties the label to the language signal: start connects and draws once, the signal redraws, and
 * onDestroy disconnects so that the signal cannot call a destroyed button.
 */
#include "ui/button_language.h"

#include "platform/scene/type_builder.h"
#include "ui/localization_manager.h"
#include "ui/text_extension.h"

namespace douse {

ENG_COMPONENT(ButtonLanguage, "ButtonLanguage");

void ButtonLanguage::reflect(eng::TypeBuilder<ButtonLanguage>& t) {
  t.inherit<ButtonBase>().field("label", &ButtonLanguage::label);
}

void ButtonLanguage::start() {
  ButtonBase::start();
  connection_ = LocalizationManager::Instance().onLanguageChanged.connect(this, [this] { refresh(); });
  // The signal reports later changes; the current name has to be drawn here.
  refresh();
}

void ButtonLanguage::onDestroy() { LocalizationManager::Instance().onLanguageChanged.disconnect(connection_); }

void ButtonLanguage::OnClick() { LocalizationManager::Instance().changeLanguage(); }

void ButtonLanguage::refresh() {
  TextExtension::SetLocalizedText(label.get(), LocalizationManager::Instance().getLanguageName());
}

}  // namespace douse
