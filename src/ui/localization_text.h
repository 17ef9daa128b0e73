#pragma once
// Texts and pictures set up in scenes by key; they follow language changes at once.

#include <string>

#include "platform/scene/component.h"

namespace douse {

class LocalizationText : public eng::Component {
 public:
  std::string key;
  void setLocalizeText();
  void awake() override;
  void onDestroy() override;
  static void reflect(eng::TypeBuilder<LocalizationText>& t);

 private:
  int connection_ = 0;
};

class LocalizationImage : public eng::Component {
 public:
  std::string key;
  void setLocalizeImage();
  void awake() override;
  void onDestroy() override;
  static void reflect(eng::TypeBuilder<LocalizationImage>& t);

 private:
  int connection_ = 0;
};

}  // namespace douse
