#pragma once
// The registry of component types. Each type registers once, in its own .cpp file:
//
//   ENG_COMPONENT(Water, "Water");
//   void Water::reflect(eng::TypeBuilder<Water>& t) {
//     t.field("delay", &Water::delay).field("particleTemplate", &Water::particleTemplate);
//     t.method("onFail", &Water::onFail);
//   }
//   t.field("anchoredPosition", &RectTransform::anchoredPosition_)
//       .getter(&RectTransform::anchoredPosition).setter(&RectTransform::setAnchoredPosition);
//
// The same field list serves scene files, templates, inspectors, by-name messages, clones
// (copyFields) and tweens by field name. Files write a field's member directly (the object
// is not awake yet); by-name gets and sets, clones and tweens go through its getter and
// setter when it declares them.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <variant>
#include <vector>

#include "platform/base/math.h"

namespace eng {

class Component;
class JsonNode;
class FieldReader;
class JsonWriter;
template <class T>
class TypeBuilder;

/// A field's value by name: the kinds that tweens and inspectors handle. Empty (monostate)
/// for other kinds.
using FieldValue = std::variant<std::monostate, bool, int, float, std::string, Vec2, Vec3, Color>;

/// One serialised field of a component type.
struct FieldInfo {
  std::string name;
  std::string typeName;  // "float", "Vec3", "list<Ref<GameObject>>", "DialogType", ...
  std::function<void(Component&, const JsonNode&, FieldReader&)> read;
  std::function<void(const Component&, JsonWriter&)> write;
  /// Copies the value from one component of the type to another (references are copied as
  /// they are: they point at the same objects).
  std::function<void(Component& to, const Component& from)> copy;
  /// By-name access; empty for kinds that FieldValue does not hold. `set` returns false
  /// for a value of another kind.
  std::function<FieldValue(const Component&)> get;
  std::function<bool(Component&, const FieldValue&)> set;
  /// Templates the field names are checked to exist when the file loads, and built (their
  /// errors reported) only when first instantiated: for fields naming many templates of
  /// which a run uses few, such as a scene's dialogs.
  bool templatesCheckedWhenUsed = false;
};

/// Copies every registered field of `from` to `to`, which must be of the same type.
void copyFields(const Component& from, Component& to);

/// Argument of a by-name method call (animation events, sendMessage).
struct MethodArg {
  enum class Kind { None, Float, Int, String };
  Kind kind = Kind::None;
  float f = 0;
  int i = 0;
  std::string s;
};

struct MethodInfo {
  std::string name;
  MethodArg::Kind arg = MethodArg::Kind::None;
  std::function<void(Component&, const MethodArg&)> call;
};

/// A C++ type's name as written in code ("douse::Water"), for messages.
std::string readableTypeName(const std::type_info& t);

namespace detail {
int nextCastKey();
/// A small number per type a component is looked up as (getComponent<T>).
template <class T>
int castKey() {
  static const int key = nextCastKey();
  return key;
}
}  // namespace detail

class ComponentType {
 public:
  enum Callback : uint32_t { kUpdate = 1, kLateUpdate = 2, kFixedUpdate = 4 };

  /// The record of type T; exists for every component type, registered or not.
  template <class T>
  static ComponentType& of();
  /// Registers T under `name` for scene files; returns true (for static initialisers).
  template <class T>
  static bool registerType(const char* name);

  static const ComponentType* byName(std::string_view name);
  /// Every registered type, sorted by name.
  static std::vector<const ComponentType*> all();

  /// The registered name, or the C++ name for unregistered types.
  const std::string& name() const { return name_.empty() ? cppName_ : name_; }
  bool registered() const { return !name_.empty(); }
  /// Whether files can create it (registered, concrete and default-constructible).
  bool creatable() const { return factory_ != nullptr; }
  uint32_t callbacks() const { return callbacks_; }
  std::unique_ptr<Component> create() const;

  const std::vector<FieldInfo>& fields() const;
  const FieldInfo* field(std::string_view name) const;
  const std::vector<MethodInfo>& methods() const;
  const MethodInfo* method(std::string_view name) const;

  /// `c` (a component of exactly this type) as a T, or null: a typed lookup that does the
  /// dynamic_cast once per pair of types and then reuses where T sits in this type.
  template <class T>
  T* castTo(Component* c) const;

 private:
  template <class T>
  friend class TypeBuilder;
  friend class Component;
  template <class T, class M>
  static constexpr bool overrides();
  void reflectOnce() const;
  static void addToRegistry(ComponentType* t);

  std::string name_;
  std::string cppName_;
  uint32_t callbacks_ = 0;
  std::unique_ptr<Component> (*factory_)() = nullptr;
  void (*reflect_)(ComponentType&) = nullptr;
  mutable bool reflected_ = false;
  mutable std::vector<FieldInfo> fields_;
  mutable std::vector<MethodInfo> methods_;
  // By cast key: the offset of the T inside a component of this type, or one of these.
  static constexpr std::ptrdiff_t kCastUnknown = PTRDIFF_MAX;
  static constexpr std::ptrdiff_t kCastNone = PTRDIFF_MIN;
  mutable std::vector<std::ptrdiff_t> casts_;
};

#define ENG_CONCAT_INNER(a, b) a##b
#define ENG_CONCAT(a, b) ENG_CONCAT_INNER(a, b)
/// Registers a component type under a name used in scene files. Put it in the type's .cpp.
#define ENG_COMPONENT(Type, Name)                                   \
  static const bool ENG_CONCAT(engComponentRegistered_, __LINE__) = \
      ::eng::ComponentType::registerType<Type>(Name)

}  // namespace eng
