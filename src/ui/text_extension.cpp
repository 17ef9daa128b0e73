#include "ui/text_extension.h"

#include "platform/ui/text.h"

namespace douse {

namespace {
// The display font; its script fallbacks cover Devanagari (shaped by HarfBuzz) and the
// CJK scripts, so Hindi needs no re-encoding for a legacy font.
const char* kDisplayFont = "fonts/DIN Alternate Bold";
}  // namespace

void TextExtension::SetLocalizedText(eng::Text* text, const std::string& value) {
  if (!text) return;
  text->font = kDisplayFont;
  text->text = value;
}

}  // namespace douse
