#pragma once
// Declares the fields and by-name methods of a component type (see component_type.h).

#include <functional>
#include <string>
#include <type_traits>
#include <variant>

#include "platform/scene/component.h"
#include "platform/scene/field_codec.h"
#include "platform/scene/game_object.h"

namespace eng {

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(ComponentType& type) : type_(type) {}

  /// A field read from and written to files under `name`. The member may belong to a base
  /// class of T.
  template <class M, class Owner>
  TypeBuilder& field(const char* name, M Owner::*member) {
    return field(name, member, nullptr, nullptr);
  }

  /// A field whose by-name reads go through `getter` (a const member function returning
  /// the value) and whose by-name writes, clones and tweens go through `setter`; either
  /// may be nullptr, and the member is used instead. Files still write the member.
  template <class M, class Owner, class G, class S>
  TypeBuilder& field(const char* name, M Owner::*member, G getter, S setter) {
    static_assert(std::is_base_of_v<Owner, T>, "the member must belong to T or a base of T");
    std::function<M(const Component&)> get;
    if constexpr (std::is_null_pointer_v<G>) {
      get = [member](const Component& c) -> M { return static_cast<const T&>(c).*member; };
    } else {
      get = [getter](const Component& c) -> M {
        return std::invoke(getter, static_cast<const T&>(c));
      };
    }
    std::function<void(Component&, const M&)> set;
    if constexpr (std::is_null_pointer_v<S>) {
      if constexpr (std::is_copy_assignable_v<M>)
        set = [member](Component& c, const M& v) { static_cast<T&>(c).*member = v; };
    } else {
      set = [setter](Component& c, const M& v) { std::invoke(setter, static_cast<T&>(c), v); };
    }
    FieldInfo f;
    f.name = name;
    f.typeName = FieldCodec<M>::typeName();
    f.read = [member](Component& c, const JsonNode& n, FieldReader& r) {
      FieldCodec<M>::read(n, static_cast<T&>(c).*member, r);
    };
    f.write = [member](const Component& c, JsonWriter& w) {
      FieldCodec<M>::write(static_cast<const T&>(c).*member, w);
    };
    if (set) f.copy = [get, set](Component& to, const Component& from) { set(to, get(from)); };
    if constexpr (std::is_constructible_v<FieldValue, M> &&
                  (std::is_same_v<M, bool> || std::is_same_v<M, int> || std::is_same_v<M, float> ||
                   std::is_same_v<M, std::string> || std::is_same_v<M, Vec2> ||
                   std::is_same_v<M, Vec3> || std::is_same_v<M, Color>)) {
      f.get = [get](const Component& c) { return FieldValue(get(c)); };
      if (set) {
        f.set = [set](Component& c, const FieldValue& v) {
          const M* m = std::get_if<M>(&v);
          if (m) set(c, *m);
          return m != nullptr;
        };
      }
    }
    type_.fields_.push_back(std::move(f));
    return *this;
  }

  /// The templates the last field declared names are built when first used, not on a trial
  /// build when the file naming them loads (see FieldInfo::templatesCheckedWhenUsed).
  TypeBuilder& templatesCheckedWhenUsed() {
    type_.fields_.back().templatesCheckedWhenUsed = true;
    return *this;
  }

  /// Takes over every field and method registered for the base type B.
  template <class B>
  TypeBuilder& inherit() {
    static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>);
    // Copied closures still cast to B, which is valid because T derives from B. Entries land where
    // the call stands, so inherit before field puts the base's fields first.
    const ComponentType& base = ComponentType::of<B>();
    for (const FieldInfo& f : base.fields()) type_.fields_.push_back(f);
    for (const MethodInfo& m : base.methods()) type_.methods_.push_back(m);
    return *this;
  }

  TypeBuilder& method(const char* name, void (T::*fn)()) {
    add(name, MethodArg::Kind::None,
        [fn](Component& c, const MethodArg&) { (static_cast<T&>(c).*fn)(); });
    return *this;
  }
  TypeBuilder& method(const char* name, void (T::*fn)(float)) {
    // The kind tells the caller which part of MethodArg to fill: this closure reads only a.f.
    add(name, MethodArg::Kind::Float,
        [fn](Component& c, const MethodArg& a) { (static_cast<T&>(c).*fn)(a.f); });
    return *this;
  }
  TypeBuilder& method(const char* name, void (T::*fn)(int)) {
    add(name, MethodArg::Kind::Int,
        [fn](Component& c, const MethodArg& a) { (static_cast<T&>(c).*fn)(a.i); });
    return *this;
  }
  TypeBuilder& method(const char* name, void (T::*fn)(const std::string&)) {
    add(name, MethodArg::Kind::String,
        [fn](Component& c, const MethodArg& a) { (static_cast<T&>(c).*fn)(a.s); });
    return *this;
  }

 private:
  void add(const char* name, MethodArg::Kind kind,
           std::function<void(Component&, const MethodArg&)> call) {
    type_.methods_.push_back({name, kind, std::move(call)});
  }
  ComponentType& type_;
};

template <class T>
bool ComponentType::registerType(const char* name) {
  ComponentType& t = of<T>();
  t.name_ = name;
  // An abstract T, or one without a default constructor, gets no factory here; make_unique<T>()
  // would not compile for it.
  if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
    t.factory_ = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
  }
  if constexpr (requires(TypeBuilder<T> & b) { T::reflect(b); }) {
    // Only stored here; T::reflect runs when the hook is called with the type's record.
    t.reflect_ = [](ComponentType& ct) {
      TypeBuilder<T> b(ct);
      T::reflect(b);
    };
  }
  addToRegistry(&t);
  return true;
}

}  // namespace eng
