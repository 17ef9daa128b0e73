#pragma once
// Typed paths under assets/ that fields can hold.

#include <string>

namespace eng {

/// A template file (a saved object tree) to instantiate at run time, e.g. "Templates/Man".
struct TemplateRef {
  std::string path;
  bool empty() const { return path.empty(); }
  bool operator==(const TemplateRef&) const = default;
};

/// Any shipped resource (text, picture, sound), addressed without its file extension.
struct ResourcePath {
  std::string path;
  bool empty() const { return path.empty(); }
  bool operator==(const ResourcePath&) const = default;
};

}  // namespace eng
