#pragma once
// The one way code puts a localized string on screen: picks the display font for the
// current language and writes the text.

#include <string>

namespace eng {
class Text;
}

namespace douse {

class TextExtension {
 public:
  static void SetLocalizedText(eng::Text* text, const std::string& value);
};

}  // namespace douse
